// A small real window that works itself with the X server's mouse and keyboard, and prints what it
// finds, one line a step. With any argument it just stays open, for trying drops and dialogs by hand.

#include <fmt/format.h>
#include <gtk/gtk.h>

#include "base/json.h"
#include "base/text.h"
#include "platform/process.h"
#include "webui/gtk/gtk_host.h"
#include "webui/script.h"
#include "webui/webui.h"

using namespace webui;
using namespace std::chrono_literals;

namespace {

// The button's tooltip: long, with long stretches that have no blank, so that near the window's
// edge it could run out of the window.
constexpr std::string_view kLongTitle =
    "Runs rsync -avz --delete public/ deploy@server.example.com:/var/www/example.com/htdocs/blog/ && "
    "curl -fsS -X POST https://hooks.example.com/deploy/finished/notify-the-team-channel, after asking";

// Flushed line by line, so that a reader at the other end of a pipe sees each step as it happens
// and loses none in a crash.
void say(const std::string& line) {
  fmt::print("{}\n", line);
  std::fflush(stdout);
}

// Gives what the script returns as JSON text: a string comes in quotes, a boolean as the bare word
// true. A script that fails gives its message as text and does not end the task.
Task<std::string> ask(std::string source) {
  ScriptValue value = AWAIT(evaluate(source).result());
  co_return value ? value->dump() : "failed: " + value.error().message;
}

Task<> report(std::string name, std::string source) {
  std::string answer = AWAIT(ask(source));
  say(name + ": " + answer);
}

// Asks every 20 ms and has no time limit, so the last line printed tells which step did not come
// about. The condition must be an expression that gives a real true, not just a truthy value. One
// that throws counts as not met yet, so it may name things that the page does not have so far.
Task<> wait_until(std::string condition) {
  while (true) {
    std::string met = AWAIT(ask("return " + condition));
    if (met == "true") co_return;
    AWAIT(sleep_for(20ms));
  }
}

// The arguments pass through a shell: text with blanks needs quotes, and && can chain a second
// command. The outcome is dropped, so callers wait for the effect in the page instead.
Task<> xdotool(std::string arguments) {
  AWAIT(blocking([arguments] { return platform::run_shell("xdotool " + arguments, "."); }));
}

/// The click must not overtake the keys, which the page gets one at a time.
Task<> type_and_click_at_once() {
  for (int round = 1; round <= 3; ++round) {
    std::string typed =
        fmt::format("round {} of keys that the click must not overtake, typed at full speed", round);
    // Both xdotool runs share one shell line, so nothing waits for the page between the last key
    // and the click. From the second click on, count_click prints the text that the program holds,
    // which shows whether all the keys came first.
    AWAIT(xdotool("mousemove 110 60 click 1 key ctrl+a type --delay 0 '" + typed +
                  "' && xdotool mousemove 110 25 click 1"));
    // The button was clicked once before the rounds, so round 1 ends at 'Clicked 2' and round 3 at
    // 'Clicked 4'.
    AWAIT(wait_until(fmt::format("count.textContent === 'Clicked {}'", round + 1)));
  }
  AWAIT(xdotool("mousemove 110 60 click 1 key ctrl+a type end"));
  AWAIT(wait_until("echo.textContent === 'end'"));
}

void copy_picture() {
  // The 8 is the number of bits per sample; the picture is 3 pixels wide and 2 high.
  g_autoptr(GdkPixbuf) picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, false, 8, 3, 2);
  gdk_pixbuf_fill(picture, 0);
  gtk_clipboard_set_image(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), picture);
}

Task<> paste_picture() {
  // The listener must be in place before the key press. The reader finishes after the event, so
  // window.pasted is both the result and the sign that it is there. For a PNG, 22 of the 30
  // characters kept are the prefix 'data:image/png;base64,'.
  AWAIT(ask(R"(document.addEventListener('paste', ({target, clipboardData}) => {
    for (const item of clipboardData.items) {
      const reader = new FileReader();
      reader.onload = () => window.pasted = [target.id, reader.result.slice(0, 30)];
      if (item.kind === 'file') reader.readAsDataURL(item.getAsFile());
    }
  }))"));
  copy_picture();
  AWAIT(xdotool("key ctrl+v"));
  AWAIT(wait_until("'pasted' in window"));
  AWAIT(report("picture", "return pasted"));
}

/// The program trims the field on Enter and on leaving it: the page's own change event, which comes with
/// both, must not keep the program's value out of the field.
Task<> trimmed_when_taken() {
  AWAIT(xdotool("mousemove 110 60 click 1 key ctrl+a type --delay 0 '  taken on Enter  '"));
  // Waiting for the untrimmed text first shows that the keys have reached the program, so the
  // trimmed text seen later is the work of Enter.
  AWAIT(wait_until("echo.textContent === '  taken on Enter  '"));
  AWAIT(xdotool("key Return"));
  AWAIT(wait_until("echo.textContent === 'taken on Enter'"));
  AWAIT(report("after Enter", "return field.value"));
  AWAIT(xdotool("key ctrl+a type --delay 0 '  taken on leaving  '"));
  AWAIT(wait_until("echo.textContent === '  taken on leaving  '"));
  AWAIT(xdotool("key Tab"));
  AWAIT(wait_until("echo.textContent === 'taken on leaving'"));
  AWAIT(report("after leaving", "return field.value"));
}

/// The button's right end is near the window's; its tooltip is long.
Task<> tooltip_stays_inside() {
  AWAIT(xdotool("mousemove 490 25 mousemove 495 26"));
  AWAIT(wait_until("document.querySelector('.webui-tooltip')?.hidden === false"));
  AWAIT(report("tooltip", R"(const box = document.querySelector('.webui-tooltip').getBoundingClientRect();
    return [document.querySelector('.webui-tooltip').textContent.length,
            box.left >= 0 && box.right <= innerWidth && box.top > 25 && box.bottom <= innerHeight])"));
  // Shift hides the tooltip without typing anything into the page.
  AWAIT(xdotool("key shift"));
  AWAIT(wait_until("document.querySelector('.webui-tooltip').hidden"));
}

/// Types into the text area until it holds `value`; the input's event, and its line, come before.
Task<> typed(std::string keys, std::string value) {
  // The value ends up in a single-quoted JavaScript string, so it must hold no single quote or
  // backslash.
  AWAIT(xdotool(keys));
  AWAIT(wait_until("document.querySelector('textarea').value === '" + value + "'"));
}

/// The page tells what a field held before each input by the part the input changed, counted in UTF-16
/// units: the program puts the rest back from the new value, characters of two units among it.
Task<> before_each_input() {
  AWAIT(typed("mousemove 110 110 click 1 key ctrl+End type --delay 0 y", "é😀 a😀by"));
  // Two steps left from the end pass y and b, so z lands right behind the second emoji. The five
  // characters before it count as seven units, since each emoji takes two.
  AWAIT(typed("key Left Left type --delay 0 z", "é😀 a😀zby"));
  AWAIT(typed("key ctrl+a type --delay 0 w", "w"));
}

Task<> work_the_window(Signal<std::string> text) {
  // The mouse positions below fit only a page that is shown at its full width.
  AWAIT(wait_until("innerWidth === 600 && document.visibilityState === 'visible'"));
  AWAIT(report("rendered",
               "return [count.textContent, document.querySelector('rect') instanceof SVGElement,"
               " choice.value, document.activeElement.id]"));

  // xdotool counts from the screen's corner, so these positions hold while the window lies at the
  // top left without a frame.
  AWAIT(xdotool("mousemove 110 25 click 1"));
  AWAIT(wait_until("count.textContent === 'Clicked 1'"));
  AWAIT(type_and_click_at_once());

  AWAIT(xdotool("mousemove 110 60 click 1 key Home type --delay 0 'typed at full speed '"));
  AWAIT(wait_until("echo.textContent === 'typed at full speed end'"));
  // The typed part has 20 characters, so the selection starts at 20 if the program's updates leave
  // the caret where typing put it.
  AWAIT(report("caret", "return [field.value, field.selectionStart]"));

  bool copied = set_clipboard_text("päste ").has_value();
  if (copied) AWAIT(xdotool("key ctrl+v"));
  AWAIT(wait_until("echo.textContent === 'typed at full speed päste end'"));
  // Undo has to take back the paste alone: the text waited for still has what was typed before it.
  AWAIT(xdotool("key ctrl+z"));
  AWAIT(wait_until("echo.textContent === 'typed at full speed end'"));
  AWAIT(xdotool("key ctrl+shift+z"));
  AWAIT(wait_until("echo.textContent === 'typed at full speed päste end'"));
  AWAIT(paste_picture());
  // Written by the program into the focused field, before the cursor.
  text.set("Oh, " + text.peek());
  AWAIT(wait_until("field.value.startsWith('Oh, ')"));
  // The caret stood at 26, behind 20 typed and 6 pasted characters. If it keeps its place in the
  // text, the four new ones in front move it to 30.
  AWAIT(report("caret after a change before it", "return [field.value, field.selectionStart]"));

  AWAIT(trimmed_when_taken());
  AWAIT(tooltip_stays_inside());
  AWAIT(before_each_input());

  AWAIT(report("thrown", "throw new Error('no')"));
  // The wording of the message is the engine's own, so only the error's name is looked for; other
  // text is printed as it is.
  std::string unparsed = AWAIT(ask("return ("));
  say(unparsed.contains("SyntaxError") ? "syntax error reported" : unparsed);
  // The message is sent 10 ms after the script has run, so the channel must still take it then. It
  // holds half of a surrogate pair, which has no UTF-8 form of its own.
  Script channel = evaluate("setTimeout(() => send({late: '\\ud800é'}), 10)");
  ScriptValue message = AWAIT(channel.receive());
  say("sent: " + message->dump());

  AWAIT(ask("document.querySelector('#preview a').click(); location.href = 'about:blank?elsewhere'"));
  // A navigation that does not happen gives no sign to wait for, hence a fixed pause. The report
  // after it shows that the page is still there, and what became of the raw markup.
  AWAIT(sleep_for(200ms));
  AWAIT(report("preview", "return preview.innerHTML"));
  close_window();
}

void trim(const Signal<std::string>& text) { text.set(std::string(base::trim(text.peek()))); }

void say_files(Event& event) { say("files: " + base::join(event.files, " ")); }

Task<> say_folder() {
  auto folder = AWAIT(choose_folder("Folder"));
  say("folder: " + folder.value_or("none").string());
}

Node Demo(const bool& by_hand) {
  auto clicks = use_signal(0);
  auto text = use_signal("end");
  auto area = use_signal("é😀 a😀b");
  // The steps are spawned because they wait for the page, which needs the window to go on running.
  // With by_hand set, nothing is spawned.
  use_effect([by_hand, text] {
    if (!by_hand) spawn(work_the_window(text));
  });
  use_drop([] { say("unmounted"); });
  use_link_opener([](std::string address) { say("link: " + address); });
  auto count_click = [=](Event& event) {
    if (clicks.peek() == 0) {
      say(fmt::format("click: {},{} in {},{}", event.client.x, event.client.y, event.element.x,
                      event.element.y));
    } else {
      say("seen at the click: " + text.peek());
    }
    clicks.set(clicks.peek() + 1);
  };
  // The positions given to xdotool rest on this layout. Below a margin of 10, each element is 40
  // high: the button spans y 10 to 50, the field 50 to 90 and the text area 90 to 130, which the
  // clicks at 25, 60 and 110 hit. All span x 100 to 500, so the pointer at 495 is near the
  // button's right end. A new element above them, or another height, means new positions.
  return fragment(
      style_sheet("body { margin: 10px 100px } body > :not(style) { display: block; margin: 0; "
                  "box-sizing: border-box; width: 400px; height: 40px }"),
      button(id("count"), title(kLongTitle), on_click(count_click), fmt::format("Clicked {}", clicks.read())),
      input(id("field"), autofocus(), bind_value(text), on_keydown([text](Event& event) {
              if (event.key == "Enter") trim(text);
            }),
            on(EventType::focusout, [text] { trim(text); })),
      textarea(prevent_default(EventType::dragover), prevent_default(EventType::drop), on_drop(say_files),
               placeholder("Drop files here"), value(area.read()), on_input([area](Event& event) {
                 say(fmt::format("{} after {}", event.value, event.value_before.value_or("nothing")));
                 area.set(event.value);
               })),
      label("Choose files",
            input(type("file"), flag("hidden"), multiple(), attr("accept", ".png"), on_change(say_files))),
      button("Choose a folder", on_click([] { spawn(say_folder()); })),
      select(id("choice"), value("b"), option("a"), option("b")), p(id("echo"), text.read()),
      svg(element("rect", attr("width", "20"), attr("height", "20"))),
      div(id("preview"),
          raw_html("<a href='https://example.com/' onclick='x()'>link</a><script>x()</script>")));
}

}  // namespace

int main(int argument_count, char**) {
  WindowOptions options{.title = "Demo", .width = 600, .height = 400};
  // Demo has a link opener of its own; the different wording here tells which of the two got a
  // link.
  options.open_url = [](const std::string& address) { say("link, with nobody to take it: " + address); };
  Result<> outcome = run_window(options, component(Demo, argument_count > 1));
  if (!outcome) say(outcome.error().full());
  return outcome ? 0 : 1;
}

/*
 * Draws the dialog that walks the user through registering the application with Claude Desktop,
 * Claude Code and Codex, and ends with a request to try. ConnectWindow takes the registered
 * identity, derives the snippets from its id and hands both to the helpers that build the steps.
 * The window owns the signal for a failed attempt to open Claude's config file, while the first
 * step writes and reads it. Every snippet is a component of its own, so its Copy caption changes
 * without touching the others.
 */
#include "hearthframe/src/ui/connect.h"

#include <fmt/core.h>

#include "hearthframe/src/connect.h"
#include "hearthframe/src/ui/opening.h"
#include "hearthframe/src/identity.h"
#include "hearthframe/src/ui/escape.h"
#include "hearthframe/src/ui/styles.h"
#include "webui/webui.h"

namespace hearthframe {
namespace {

using namespace webui;

// Takes attributes as well as content, which is how the closing note adds its class and the error
// message its alert role.
template <class... Parts>
Node hint(Parts&&... parts) {
  return p(cls("hearth-dialog-hint"), std::forward<Parts>(parts)...);
}

template <class... Content>
Node step(std::string_view number, std::string_view heading, Content&&... content) {
  return div(cls("hearth-connect-step"), h3(span(cls("hearth-connect-num"), number), heading),
             std::forward<Content>(content)...);
}

// The config file is opened in the background and the outcome comes back through the signal:
// success clears an earlier message, failure shows the full error text under the button.
Node claude_desktop_step(const AppIdentity& app, const ConnectSnippets& snippets,
                         const Signal<std::optional<std::string>>& open_config_message) {
  const auto on_open_config_click = [=] {
    open_in_background(open_claude_desktop_config, [open_config_message](const Result<>& opened) {
      open_config_message.set(opened ? std::nullopt : std::optional(opened.error().full()));
    });
  };
  // This is a plain function, not a component, so the read counts for ConnectWindow, which renders
  // again when the message changes.
  const auto& message = open_config_message.read();
  return step(
      "1", "Claude Desktop – Chat",
      hint(fmt::format(
               "Open Claude’s config file, paste this in and save, then quit Claude completely and open "
               "it again. {} then shows under Connectors. If the file already has an ",
               app.name),
           code("mcpServers"), " section, add just the ", code(app.id), " entry to it."),
      component(Snippet, snippets.claude_desktop_entry),
      hint(fmt::format("The file: {} ", snippets.config_file_label),
           button(cls("hearth-connect-copy"), on_click(on_open_config_click), "Open config file")),
      message ? hint(attr("role", "alert"), *message) : nothing);
}

Node claude_code_step(const ConnectSnippets& snippets) {
  return step(
      "2", "Claude Code – terminal and the desktop app’s Code tab",
      hint("Run this once in a terminal. It connects the claude command and the Code tab, not the Chat "
           "side above. If it says the server already exists, it is already connected there."),
      component(Snippet, snippets.claude_code_command));
}

Node closing_note(const std::optional<std::string>& prefix, const AppIdentity& app,
                  const ConnectSnippets& snippets) {
  return hint(
      cls("hearth-connect-note"), prefix ? *prefix + " " : "",
      fmt::format("Claude in the browser (claude.ai) can’t use this: it only connects to servers on the "
                  "internet, and {} runs on your computer. Any other app that speaks MCP can, with the "
                  "same command: ",
                  app.name),
      code(snippets.program + " mcp"));
}

}  // namespace

Node ConnectWindow(const ConnectWindowProps& props) {
  // Without a registered application the window still renders, from a default identity.
  const AppIdentity app = registered_app() ? *registered_app() : AppIdentity{};
  const ConnectSnippets snippets = connect_snippets(app.id);
  const auto open_config_message = use_signal<std::optional<std::string>>();
  use_escape(props.on_close);
  // Shared by the × button and the backdrop. The window inside the backdrop stops its clicks from
  // travelling further up, so a click on a step or a snippet does not close the dialog, while one
  // beside the window does.
  const Attr closes = on_click([on_close = props.on_close] { on_close(); });

  Node head = div(cls("hearth-dialog-head"), h2(fmt::format("Use {} from Claude or Codex", app.name)),
                  button(cls("hearth-dialog-close"), title("Close"), closes, "×"));
  Node body = div(
      cls("hearth-dialog-body"), p(props.intro), props.extra,
      claude_desktop_step(app, snippets, open_config_message), claude_code_step(snippets),
      step("3", "Codex", hint("Run this once in a terminal:"), component(Snippet, snippets.codex_command)),
      step("4", "Try it", hint("Ask: " + props.example)), closing_note(props.note_prefix, app, snippets));
  return fragment(style_sheet(dialog_styles), style_sheet(connect_styles),
                  div(cls("hearth-dialog-backdrop"), closes,
                      div(cls("hearth-dialog-window hearth-connect-window"),
                          stop_propagation(EventType::click), std::move(head), std::move(body))));
}

Node Snippet(const std::string& snippet_text) {
  // Holds the outcome of the last click, and stays that way until the next click or until the
  // snippet is shown afresh.
  const auto caption = use_signal("Copy");
  const auto on_snippet_copy = [=] {
    caption.set(set_clipboard_text(snippet_text) ? "Copied ✓" : "Not copied");
  };
  return div(cls("hearth-connect-snippet"), pre(snippet_text),
             button(cls("hearth-connect-copy"), on_click(on_snippet_copy), caption.read()));
}

}  // namespace hearthframe

/*
 * Renders markup into a HeadlessHost and checks the resulting page, the edits sent to it and the
 * events that come back. Several tests put a piece of markup in a Signal read by Shown, so that
 * setting the signal changes the page from inside that component. Where edits are checked,
 * take_edits is called beforehand so that those of the earlier renders do not count.
 */
#include <gmock/gmock.h>

#include <random>

#include "webui/headless/headless_host.h"
#include "webui/webui.h"

namespace webui {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;

Node Shown(const Signal<Node>& markup) { return markup.read(); }

/// Random markup, with components whose cells are collected in `cells`.
Node random_markup(std::mt19937& random, int depth, std::vector<Signal<Node>>& cells) {
  // Five letters for up to five siblings make repeated keys common, so the renders also have to
  // cope with duplicates.
  auto letter = [&] { return std::string(1, 'a' + random() % 5); };
  auto children = [&] {
    std::vector<Node> nodes(depth > 0 ? random() % 6 : 0);
    for (Node& node : nodes) {
      node = random_markup(random, depth - 1, cells);
      if (random() % 2) node = node.key(letter());
    }
    return nodes;
  };
  switch (random() % 7) {
    case 0: return nothing;
    case 1: return letter();
    case 2: return div(random() % 2 ? cls(letter()) : nothing, children());
    case 3: return div(raw_html("<b>" + letter() + "</b>"));
    // children() runs before emplace_back, so the cells of nested components are already in the
    // vector and cannot move the new one while its reference is in use.
    case 4: return component(Shown, cells.emplace_back(Signal<Node>(children())));
    default: return children();
  }
}

TEST(Tree, AnySequenceOfRendersEndsInThePageOfAFreshRender) {
  std::mt19937 random(1);
  Signal<Node> markup;
  HeadlessHost page(component(Shown, markup));
  for (int round = 0; round < 500; ++round) {
    std::vector<Signal<Node>> cells, unused;
    markup.set(fragment(random_markup(random, 3, cells), random_markup(random, 3, cells)));
    ASSERT_EQ(page.html(), HeadlessHost(markup.peek()).html()) << round;
    // Nested cells come before the cells around them, so a component may change and then be
    // removed by a later set in the same loop.
    for (const auto& cell : cells) {
      if (random() % 2) cell.set(random_markup(random, 2, unused));
    }
    ASSERT_EQ(page.html(), HeadlessHost(markup.peek()).html()) << round;
  }
}

TEST(Tree, KeyedChildrenKeepTheirElementsAndAsFewAsPossibleMove) {
  Signal<std::string> order("abcde");
  HeadlessHost page([=] {
    return ul(each(order.read(), [](char c) {
      std::string name(1, c);
      return li(id(name), c == 'c' ? autofocus() : nothing, name).key(name);
    }));
  });
  Element c = page.find("#c");
  // Moving e alone is enough each time: to the front for eabcd, back to the end for abcde. Moving
  // the other four would give the same text with four edits.
  for (auto next : {"eabcd", "abcde"}) {
    page.take_edits();
    order.set(next);
    EXPECT_THAT(page.take_edits(), ElementsAre(Field(&Edit::op, Edit::Op::insert)));
    EXPECT_EQ(page.text(), next);
  }
  // Of the old rows just c survives, with new neighbours on both sides; it would lose the focus if
  // it were made again or taken out on the way.
  order.set("xcy");
  EXPECT_TRUE(c.focused());
}

TEST(Tree, AChangeInOneRowSendsOnlyItsEdit) {
  std::vector<Signal<Node>> rows(50);
  for (const auto& row : rows) row.set(li(cls("row"), on_click([] {}), "old"));
  HeadlessHost page(ul(each(rows, [](const auto& row) { return component(Shown, row); })));
  page.take_edits();
  // The new click handler is another closure, yet the text is the one edit expected.
  rows[20].set(li(cls("row"), on_click([] {}), "new"));
  EXPECT_THAT(page.take_edits(), ElementsAre(Field(&Edit::value, "new")));
}

TEST(Tree, SvgNamespaceReachesThroughComponents) {
  HeadlessHost page(div(svg(component(Shown, Signal<Node>(element("rect")))), span()));
  EXPECT_TRUE(page.find("svg > rect").is_svg());
  EXPECT_FALSE(page.find("span").is_svg());
}

TEST(Events, BubbleThroughComponentsUntilStopped) {
  std::vector<std::string> log;
  auto note = [&](EventType type, std::string name) {
    return on(type, [&log, name] { log.push_back(name); });
  };
  using enum EventType;
  Signal<Node> inner(fragment(button(id("plain"), note(click, "plain"), note(mouseenter, "enter"), span("x")),
                              button(id("stop"), note(click, "stop"), stop_propagation(click)),
                              button(id("off"), disabled(), note(click, "off"))));
  HeadlessHost page(div(note(click, "outer"), note(mouseenter, "outer enter"), component(Shown, inner)));

  page.find_text("x").click();
  page.find("#stop").click();
  page.find("#off").click();
  page.find("#plain").mouse(mouseenter);
  // The click on x bubbles to plain and outer. The one on stop goes no further than its button,
  // the disabled button tells not even its ancestors, and mouseenter does not bubble.
  EXPECT_THAT(log, ElementsAre("plain", "outer", "stop", "enter"));
}

TEST(Events, CarryTheirData) {
  Event seen;
  auto keep = [&](Event& event) { seen = event; };
  HeadlessHost page(div(on_keydown(keep), on_mousedown(keep), on_drop(keep),
                        prevent_default(EventType::dragover),
                        span(raw_html("<a href='https://example.com/?a&amp;b'>link</a>"))));
  page.find("span").press("Enter", {.ctrl = true});
  EXPECT_TRUE(seen.key == "Enter" && seen.modifiers.ctrl);
  page.find("span").drop_files({"/b.png", "/a.png"});
  EXPECT_THAT(seen.files, ElementsAre("/b.png", "/a.png"));
  // No click listener is set here: the point is seen by on_mousedown, as a click begins with a
  // mouse press.
  page.find("a[href*=example]").click({.client = {30, 40}, .element = {3, 4}});
  EXPECT_EQ(seen.element, (Point{3, 4}));
  EXPECT_THAT(page.opened_urls(), ElementsAre("https://example.com/?a&b"));
}

TEST(ControlledField, IsNotWrittenToWhileItShowsWhatTheMarkupSays) {
  Signal<std::string> text("a");
  HeadlessHost page([=] { return input(bind_value(text)); });
  page.take_edits();
  page.find("input").type("bç");
  EXPECT_EQ(text.peek(), "abç");
  // The page already shows what the signal now holds, so the render that follows typing has
  // nothing to send.
  EXPECT_THAT(page.take_edits(), IsEmpty());
  text.set("");
  EXPECT_EQ(page.find("input").value(), "");
}

TEST(ControlledField, GoesBackWhenItsListenerDoesNotTakeTheChange) {
  Signal<bool> on;
  HeadlessHost page([=] {
    return fragment(input(id("text"), value("kept"), on_input([] {})),
                    input(id("fixed"), type("checkbox"), checked(true), on_change([] {})),
                    label("Free", input(id("free"), type("checkbox"), bind_checked(on))),
                    select(value("b"), on_change([] {}), option("a"), option("b")));
  });
  page.find("#text").fill("typed");
  page.find("#fixed").click();
  page.find("select").fill("a");
  page.find_text("Free").click();
  EXPECT_EQ(page.find("#text").value(), "kept");
  EXPECT_TRUE(page.find("#fixed").checked());
  EXPECT_EQ(page.find("select").value(), "b");
  EXPECT_TRUE(on.peek() && page.find("#free").checked());
}

}  // namespace
}  // namespace webui

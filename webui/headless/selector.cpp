/*
 * Parses a selector into steps and filters an element's descendants by them. A step holds the
 * tests that one element must pass together. Matching begins with the last step, at the candidate
 * itself, and climbs the parents for the earlier steps.
 */
#include "webui/headless/selector.h"

#include <algorithm>
#include <stdexcept>

#include "base/text.h"

namespace webui::headless {
namespace {

using Test = Function<bool(const DomNode&)>;

/// The tests on one element, and how it stands to the element of the step before.
struct Step {
  // In the first step this refers to the scope: `> li` wants a child of the scope itself.
  bool direct_child = false;
  std::vector<Test> tests;
};

class Parser {
 public:
  explicit Parser(std::string_view selector) : selector_(selector), rest_(base::trim(selector)) {}

  // Reads `ul > li.on` as two steps: one with the test for ul, and a direct child with the tests
  // for li and .on.
  std::vector<Step> steps() {
    std::vector<Step> steps;
    do {
      Step& step = steps.emplace_back(Step{.direct_child = skip(">")});
      rest_ = base::trim_start(rest_);
      // A step has at least one test, so an empty selector or one that ends in `>` gets as far as
      // name() and is rejected there.
      do step.tests.push_back(test());
      while (!rest_.empty() && !rest_.starts_with(' ') && !rest_.starts_with('>'));
      rest_ = base::trim_start(rest_);
    } while (!rest_.empty());
    return steps;
  }

 private:
  Test test() {
    if (skip("*")) return [](const DomNode&) { return true; };
    if (skip(".")) return [wanted = name()](const DomNode& node) { return node.has_class(wanted); };
    if (skip("#")) return [wanted = name()](const DomNode& node) { return node.attribute("id") == wanted; };
    if (skip("[")) return attribute_test();
    return [wanted = name()](const DomNode& node) { return node.tag == wanted; };
  }

  Test attribute_test() {
    std::string attribute = name();
    if (skip("]")) return [=](const DomNode& node) { return node.attribute(attribute).has_value(); };
    bool partial = skip("*");
    if (!skip("=")) reject();
    // The opening quote becomes part of the terminator, so a quoted value may hold a bracket:
    // `[title='a]b']` looks for a]b.
    std::string_view end = skip("'") ? "']" : skip("\"") ? "\"]" : "]";
    auto parts = base::split_once(rest_, end);
    if (!parts) reject();
    rest_ = parts->second;
    return [=, wanted = std::string(parts->first)](const DomNode& node) {
      auto value = node.attribute(attribute);
      return value && (partial ? value->contains(wanted) : *value == wanted);
    };
  }

  std::string name() {
    std::string name;
    for (; !rest_.empty() && (base::is_ascii_alphanumeric(rest_[0]) || rest_[0] == '-' || rest_[0] == '_');
         rest_.remove_prefix(1)) {
      name += rest_[0];
    }
    if (name.empty()) reject();
    return name;
  }

  bool skip(std::string_view token) {
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  [[noreturn]] void reject() {
    throw std::invalid_argument("unsupported selector: " + std::string(selector_));
  }

  std::string_view selector_;
  std::string_view rest_;
};

// Needs at least one step. The climb does not stop at the scope, so in `body li` the body may lie
// above it; only a leading `>` ties the match to the scope.
bool matches(const DomNode& node, std::span<const Step> steps, const DomNode& scope) {
  const Step& last = steps.back();
  if (!std::ranges::all_of(last.tests, [&](const Test& test) { return test(node); })) return false;
  if (steps.size() == 1) return !last.direct_child || node.parent == &scope;
  // Without `>`, each ancestor is tried in turn: in `a > b c` the nearest b may have the wrong
  // parent while one further up fits.
  for (const DomNode* above = node.parent; above; above = last.direct_child ? nullptr : above->parent) {
    if (matches(*above, steps.first(steps.size() - 1), scope)) return true;
  }
  return false;
}

}  // namespace

std::vector<DomNode*> select_all(const DomNode& scope, std::string_view selector) {
  std::vector<Step> steps = Parser(selector).steps();
  std::vector<DomNode*> found = scope.descendants();
  std::erase_if(found, [&](const DomNode* node) { return !matches(*node, steps, scope); });
  return found;
}

}  // namespace webui::headless

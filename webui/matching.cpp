#include "webui/matching.h"

#include <algorithm>
#include <unordered_map>

#include "webui/node_data.h"

namespace webui::detail {
namespace {

/// Clears `moves` along the longest run of matches whose old indices rise.
void pin_longest_run(std::vector<Match>& matches) {
  std::vector<size_t> run_ends;  // For each length, the match that ends the best such run.
  std::vector<size_t> previous(matches.size(), Match::none);
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].old_index == Match::none) continue;
    auto end = std::ranges::lower_bound(run_ends, matches[i].old_index, {},
                                        [&](size_t match) { return matches[match].old_index; });
    if (end != run_ends.begin()) previous[i] = end[-1];
    if (end == run_ends.end()) {
      run_ends.push_back(i);
    } else {
      *end = i;
    }
  }
  if (run_ends.empty()) return;
  for (size_t i = run_ends.back(); i != Match::none; i = previous[i]) matches[i].moves = false;
}

}  // namespace

bool continues(const Node& before, const Node& after) {
  const NodeData& a = before.data();
  const NodeData& b = after.data();
  if (a.kind != b.kind || a.key != b.key) return false;
  if (a.kind == NodeData::Kind::element) return a.text == b.text;
  if (a.kind == NodeData::Kind::component) return a.call->identity == b.call->identity;
  return true;
}

std::vector<Match> match_children(std::span<const Node> before, std::span<const Node> after) {
  // A key given twice is a caller's slip, but the lists come from files: each old child is used once.
  std::unordered_map<std::string_view, std::vector<size_t>> by_key;
  for (size_t i = before.size(); i-- > 0;) {
    if (const auto& key = before[i].data().key) by_key[*key].push_back(i);
  }

  std::vector<Match> matches(after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    size_t candidate = i;
    if (const auto& key = after[i].data().key) {
      auto found = by_key.find(*key);
      if (found == by_key.end() || found->second.empty()) continue;
      candidate = found->second.back();
      found->second.pop_back();
    }
    if (candidate < before.size() && continues(before[candidate], after[i])) matches[i] = {candidate, true};
  }
  pin_longest_run(matches);
  return matches;
}

}  // namespace webui::detail

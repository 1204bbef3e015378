#include "platform/containment.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/descriptor.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

bool is_link(const Path& path) {
  struct stat status;
  return !is_cut_short(path) && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

/// Folders of one enclosure mostly share the start of their paths, each part of which is looked at once.
class LinkLooks {
 public:
  bool operator()(const Path& path) {
    const auto [at, fresh] = links_.try_emplace(path.native(), false);
    if (fresh) at->second = is_link(path);
    return at->second;
  }

 private:
  std::unordered_map<std::string, bool> links_;
};

template <class IsLink>
Path real_path_with(const Path& path, IsLink& is_link);

}  // namespace

Path real_path(const Path& path) { return real_path_with(path, is_link); }

namespace {

template <class IsLink>
Path real_path_with(const Path& path, IsLink& is_link) {
  // As the system counts: more links than this on one path make it give up.
  constexpr int kMostLinks = 40;
  std::error_code error;
  const Path whole = path.is_absolute() ? path : fs::absolute(path, error);
  // The components still to walk, the next one last.
  std::vector<std::string> pending;
  const auto walk_later = [&](const Path& more) {
    std::vector<std::string> components;
    for (const auto& component : more.relative_path()) components.push_back(component.native());
    pending.insert(pending.end(), components.rbegin(), components.rend());
  };
  walk_later(whole);

  Path resolved = "/";
  int links = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      resolved = resolved.parent_path();
      continue;
    }
    Path next = resolved / name;
    if (links == kMostLinks || !is_link(next)) {
      resolved = std::move(next);
      continue;
    }
    ++links;
    const Path target = fs::read_symlink(next, error);
    if (error) {
      resolved = std::move(next);
      continue;
    }
    if (target.is_absolute()) resolved = "/";
    walk_later(target);
  }
  return resolved;
}

}  // namespace

Enclosure::Enclosure(const std::vector<Path>& folders) {
  LinkLooks looks;
  for (const Path& folder : folders) {
    Path root = real_path_with(folder, looks);
    if (std::ranges::find(roots_, root) == roots_.end()) roots_.push_back(std::move(root));
  }
}

bool Enclosure::holds(const Path& path) const { return holds_real(real_path(path)); }

bool Enclosure::holds_real(const Path& real) const {
  // Real paths have no "." or ".." and no doubled or trailing separator, so whole components compare
  // as text.
  const std::string_view inner = real.native();
  return std::ranges::any_of(roots_, [&](const Path& root) {
    const std::string_view outer = root.native();
    return inner.starts_with(outer) &&
           (inner.size() == outer.size() || outer.ends_with('/') || inner[outer.size()] == '/');
  });
}

bool Enclosure::holds_entry(const Path& entry) const { return !is_link(entry) || holds(entry); }

}  // namespace platform

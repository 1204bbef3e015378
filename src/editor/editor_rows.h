#pragma once

// The editor's rows about the selected post beyond its text. Each is a component.

#include "src/screens/app_state.h"
#include "webui/node.h"

namespace inkharbour {

/// A post by its name, without the text that every keystroke changes.
struct PostRowProps {
  Workspace workspace;
  Path site;
  std::string lang;
  std::string filename;

  bool operator==(const PostRowProps&) const = default;
};

struct MetaRowProps {
  PostRowProps post;
  Entry planned;

  bool operator==(const MetaRowProps&) const = default;
};

/// A draft's stage and publish time.
webui::Node editor_meta_row(const MetaRowProps& props);

/// A button for every platform that is set up, and links to the copies already made.
webui::Node editor_crosspost_row(const PostRowProps& props);

/// The findings of the pre-publish checks, and the link check, which ends with the row.
webui::Node editor_checks_row(const Workspace& workspace);

}  // namespace inkharbour

#pragma once

// The two bars at the top of every application's window.

#include <optional>
#include <string>

#include "webui/callback.h"
#include "webui/node.h"

namespace hearthframe {

struct HeaderProps {
  webui::Node settings_element;  ///< Shown in place of the Settings button.
  webui::Node end_element;       ///< Shown after the Feedback link.
  webui::Callback<> on_settings;
  webui::Callback<> on_connect;  ///< Without it there is no MCP button.

  bool operator==(const HeaderProps&) const = default;
};
webui::Node Header(const HeaderProps& props);

struct ToolbarProps {
  /// header.css has classes for them: hearth-tabs, hearth-tab, hearth-btn, hearth-detail, hearth-spacer.
  webui::Node children;

  bool operator==(const ToolbarProps&) const = default;
};
webui::Node Toolbar(const ToolbarProps& props);

struct ModelBadgeProps {
  std::string label;   ///< The button's accessible name, and the start of its tooltip.
  std::string detail;  ///< The rest of the tooltip.
  webui::Callback<> onclick;
  std::optional<std::string> region;

  bool operator==(const ModelBadgeProps&) const = default;
};
/// A button with the flag of the region that the model calls go to.
webui::Node ModelBadge(const ModelBadgeProps& props);

/// The maker's contact page, told which application and version the user comes from.
std::string feedback_url();

}  // namespace hearthframe

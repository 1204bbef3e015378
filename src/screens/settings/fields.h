#pragma once

// The pieces of markup that the settings window's sections are made of.

#include <string_view>

#include "webui/html.h"

namespace inkharbour::settings_ui {

template <class... Content>
webui::Node field(std::string_view name, Content&&... content) {
  return webui::div(webui::cls("settings-field"), webui::label(name), std::forward<Content>(content)...);
}

template <class... Content>
webui::Node hint(Content&&... content) {
  return webui::p(webui::cls("settings-hint"), std::forward<Content>(content)...);
}

/// `state` gives the box its tick and its listener.
template <class... State>
webui::Node check(std::string_view name, State&&... state) {
  return webui::label(webui::cls("settings-check"),
                      webui::input(webui::type("checkbox"), std::forward<State>(state)...), name);
}

inline webui::Node side_by_side(webui::Node left, webui::Node right) {
  using namespace webui;
  return div(cls("meta-row"), div(cls("field meta-tags"), std::move(left)),
             div(cls("field meta-tags"), std::move(right)));
}

}  // namespace inkharbour::settings_ui

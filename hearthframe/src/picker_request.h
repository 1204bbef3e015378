#pragma once

// What a screen asks the file picker for. The setters take and give a request by value, so calls nest.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hearthframe/src/library/item.h"

namespace hearthframe {

struct FilePickerProps {
  std::string title;
  std::vector<library::Role> roles;       ///< Most wanted first; empty for any.
  std::vector<std::string> extensions;    ///< In lower case, without the dot; empty for any.
  std::vector<std::string> keywords;      ///< Items that mention these rank higher.
  std::vector<platform::Path> exclude;    ///< Never offered.
  std::string app;                        ///< The application that asks.
  std::optional<platform::Path> related;  ///< Chosen before; the other files of its item rank first.
  bool multiple = false;

  bool operator==(const FilePickerProps&) const = default;
};

FilePickerProps picker_props_new(std::string app, std::string title);
FilePickerProps picker_with_roles(FilePickerProps request, std::vector<library::Role> roles);
FilePickerProps picker_with_extensions(FilePickerProps request, std::vector<std::string> extensions);
/// Adds the text's keywords to those already there.
FilePickerProps picker_with_context_text(FilePickerProps request, std::string_view text);

/// The `accept` attribute of a file input: ".png,.jpg".
std::string picker_accept_list(const FilePickerProps& request);

/// The text's distinct words in lower case, without short ones and common English and French ones.
std::vector<std::string> text_keywords(std::string_view text);

}  // namespace hearthframe

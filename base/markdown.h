#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

/// CommonMark with tables and strikethrough, as an HTML fragment. HTML written in the text passes
/// through, so the result must be sanitised before a page of ours shows it.
std::string render_markdown(std::string_view markdown);

/// The same for a preview: a generator's shortcode written in the text (`{{< name … >}}`,
/// `{{% name … %}}`) becomes `<span class="shortcode">` naming it, since no page of ours can run it.
/// Code keeps what is written in it.
std::string render_markdown_preview(std::string_view markdown);

/// A stretch of a text, in bytes; `end` is not part of it.
struct TextSpan {
  size_t begin = 0;
  size_t end = 0;

  bool operator==(const TextSpan&) const = default;
};

/// A link or an image, as the renderer reads it.
struct MarkdownLink {
  bool image = false;
  std::string text;         ///< As plain text: for an image, its description.
  std::string destination;  ///< With its escapes and character references resolved.
  std::string title;
  /// Where the destination is written (within its angle brackets): in the link itself, or in the
  /// definition that a reference link names. None for an autolink, and where it could not be found.
  std::optional<TextSpan> written;

  bool operator==(const MarkdownLink&) const = default;
};

/// What of a Markdown text points elsewhere, as the renderer reads it: code is never part of it.
struct MarkdownOutline {
  std::vector<MarkdownLink> links;  ///< In the order of the text; a link comes before an image in it.
  std::vector<TextSpan> html;       ///< Where HTML is written, in blocks and within paragraphs.
};

/// Without `locate`, no link is `written` anywhere and no HTML is listed, which is quicker.
MarkdownOutline outline_markdown(std::string_view markdown, bool locate = true);

}  // namespace base

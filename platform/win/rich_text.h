#pragma once
// Rich text: the part of the RTF format that our help files use, read into paragraphs of
// runs. Understood: groups, \par and \line, \pard, \plain, bold (\b, \b0), font size (\fsN,
// half-points), colour (\cfN with a \colortbl), \tab, the escapes \\ \{ \} \'hh \~ \_ and
// \uN. Destinations we do not show (\fonttbl, \stylesheet, \info, \*...) are skipped whole;
// any other control word is ignored. Texts are Windows-1252.
//
//   RichDocument doc = parse_rich_text(bytes);   // throws RichTextError on a malformed text
//   for (const auto& paragraph : doc.paragraphs) for (const auto& run : paragraph.runs) ...

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/draw.h"

namespace platform::win {

class RichTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RichRun {
  std::string text;  // Windows-1252; '\n' is a line break inside the paragraph, '\t' a tab
  bool bold = false;
  double points = 12;                   // \fs24, the format's default
  std::optional<draw::Colour> colour;   // none: the box's text colour
  bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
  std::vector<RichRun> runs;
  bool operator==(const RichParagraph&) const = default;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
  // The text alone, paragraphs separated by "\r\n" (as a rich text box gives it).
  std::string plain_text() const;
  bool empty() const { return paragraphs.empty(); }
};

// Largest file read_rich_text_file accepts, and the deepest group nesting of any text.
inline constexpr std::uintmax_t kMaxRichTextBytes = 4 * 1024 * 1024;
inline constexpr int kMaxRichTextDepth = 100;

// Reads a text that begins with "{\rtf" and whose groups balance; throws RichTextError
// saying what is wrong otherwise.
RichDocument parse_rich_text(std::string_view rtf);
// Reads a file; throws RichTextError naming the file when it cannot be read or parsed.
RichDocument read_rich_text_file(const std::filesystem::path& file);

}  // namespace platform::win

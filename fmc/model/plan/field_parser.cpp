/*
 * Cuts a text into numbered pieces once, when it is set, so reading a field is just a checked
 * lookup.
 */
#include "fmc/model/plan/field_parser.h"

#include <stdexcept>

namespace lunavex {

void Parser::Text(std::string_view text) {
  text_ = std::string(text);
  count_ = 0;
  fields_.assign(1, text_);
  if (text_.empty()) return;
  if (delimiter_.empty()) {
    count_ = 1;
    fields_.push_back(text_);
    return;
  }
  // Pieces between delimiters, the text's end counting as one; empty pieces take no number.
  const char delimiter = delimiter_[0];
  std::size_t start = 0;
  // For "a,b" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
  while (start <= text_.size()) {
    std::size_t end = text_.find(delimiter, start);
    if (end == std::string::npos) end = text_.size();
    if (end > start) {
      fields_.push_back(text_.substr(start, end - start));
      ++count_;
    }
    start = end + 1;
  }
}

void Parser::Parse(std::string_view delimiter) { delimiter_ = std::string(delimiter.substr(0, 1)); }

const std::string& Parser::Field(std::int16_t index) const {
  // Before the first text count_ is 0 as well, so without the empty check index 0 would pass.
  if (fields_.empty() || index < 0 || index > count_) throw std::out_of_range("subscript out of range");
  return fields_[static_cast<std::size_t>(index)];
}

}  // namespace lunavex

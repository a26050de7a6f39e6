#pragma once
// A line of delimited text split into numbered fields: field 0 is the whole text, fields 1 to
// NumberOfFields() the non-empty pieces between delimiters, unchanged (blanks kept).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lunavex {

class Parser {
 public:
  // Stores the text and splits it with the delimiter in force.
  void Text(std::string_view text);
  const std::string& Text() const { return text_; }

  // The delimiter becomes the first character of `delimiter` (none for an empty text); the
  // stored text is not split again.
  void Parse(std::string_view delimiter);
  const std::string& Parse() const { return delimiter_; }

  // Field 0 to NumberOfFields(). Any other index, or any index before a text was set, throws
  // std::out_of_range (subscript out of range).
  const std::string& Field(std::int16_t index) const;
  std::int16_t NumberOfFields() const { return count_; }

 private:
  std::string text_;
  std::string delimiter_ = ",";
  std::vector<std::string> fields_;  // empty until a text is set
  std::int16_t count_ = 0;
};

}  // namespace lunavex

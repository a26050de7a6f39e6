#pragma once
// Every field of the six blocks by name, for tools that show or change one field of a live
// block and for code that copies a field chosen by name. Arrays of records are listed entry by
// entry ("wpt[3].lat"); arrays of words stay one field with a count ("eta", 99 words).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "link/protocol.h"

namespace fmlink {

enum class FieldKind { I32, F32, Ident };

struct Field {
  std::string name;
  std::size_t offset;  // bytes from the start of the block
  FieldKind kind;
  std::size_t count;   // words in the field (1 for a single word or an identifier)

  std::size_t bytes() const { return kind == FieldKind::Ident ? sizeof(BlockIdent) : 4 * count; }
};

// The fields of a block in layout order.
std::vector<Field> block_fields(BlockId block);

// One word or identifier of a block by name: a field of `block_fields`, or one word of an
// array field written "name[i]". nullopt when the block has no such field or index.
std::optional<Field> find_field(BlockId block, std::string_view name);

// The value of one word or identifier as text: whole numbers in decimal, floats in the
// shortest form that reads back the same, identifiers as their text up to the first zero byte.
std::string format_word(std::span<const std::byte> block, const Field& word, std::size_t index = 0);

// Writes one word or identifier from text. An identifier takes at most 8 characters and is
// zero-padded. False, with the block unchanged, when the text does not fit the field.
bool parse_word(std::span<std::byte> block, const Field& word, std::string_view text);

}  // namespace fmlink

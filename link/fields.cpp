/*
 * Turns the compile-time layout tables into run-time field lists and converts single words between
 * block bytes and text. The lists are flattened once per block, with records expanded entry by
 * entry; find_field picks a word from them, and parse_word and format_word then work on the offset
 * and kind it returns. The block printers walk the same lists, so printed names are also names
 * that can be looked up, arrays of words needing an index.
 */
#include "link/fields.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "runtime/strings.h"

namespace fmlink {
namespace {

// Links a record member to the table of its entries by member name. A record member without a line
// here gets an empty layout, and append_fields then adds no fields for it.
std::span<const LayoutField> record_layout(std::string_view member) {
  if (member == "wpt") return kPlanWaypointLayout;
  if (member == "rwy") return kPlanRunwayLayout;
  if (member == "hold_pt") return kPlanHoldLayout;
  return {};
}

// Appends the word fields of a layout that sits at `base`, each name prefixed; arrays of
// records are expanded entry by entry.
void append_fields(std::vector<Field>& out, std::span<const LayoutField> layout, const std::string& prefix,
                   std::size_t base) {
  for (const LayoutField& f : layout) {
    if (f.kind == FieldKind::Record) {
      // The row holds the size of the whole array, so one entry is size / count. For wpt that is
      // 5148 / 99 = 52 bytes, which puts wpt[3].lat at 52 + 3 * 52 + 8 = 216.
      const std::size_t each = f.size / f.count;
      for (std::size_t n = 0; n < f.count; ++n)
        append_fields(out, record_layout(f.name), prefix + std::string(f.name) + "[" + std::to_string(n) + "].",
                      base + f.offset + n * each);
    } else {
      out.push_back(Field{prefix + std::string(f.name), base + f.offset, f.kind, f.count});
    }
  }
}

std::string json_text(std::string_view s) {
  std::string out = "\"";
  // Iterating as unsigned char keeps bytes from 0x80 up out of the control-character branch; a
  // signed char would make them negative and so less than 0x20.
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity: they show as null.
std::string json_number(const std::string& text) {
  return text == "nan" || text == "inf" || text == "-inf" ? "null" : text;
}

std::vector<Field> flattened(BlockId block) {
  std::vector<Field> out;
  append_fields(out, layout_fields(block), "", 0);
  return out;
}

}  // namespace

std::span<const LayoutField> layout_fields(BlockId block) {
  switch (block) {
    case BlockId::FlightPlan: return kFlightPlanLayout;
    case BlockId::Panel: return kPanelLayout;
    case BlockId::Performance: return kPerformanceLayout;
    case BlockId::Change: return kChangeLayout;
    case BlockId::FS2K: return kFs2kLayout;
    case BlockId::Autopilot: return kAutopilotLayout;
  }
  return {};
}

// The pointer leads into a constant table, so it stays valid for the whole run.
const LayoutField* layout_field(BlockId block, std::string_view name) {
  for (const auto& f : layout_fields(block))
    if (f.name == name) return &f;
  return nullptr;
}

std::optional<BlockId> find_block(std::string_view name) {
  for (const auto& b : kBlocks)
    for (auto n : {b.mapping_name, b.atom_name, b.fmc_key, b.queue_code})
      if (!n.empty() && runtime::iequals(n, name)) return b.id;
  return std::nullopt;
}

std::span<const Field> block_fields(BlockId block) {
  // Built once: the tables are constant.
  static const std::array<std::vector<Field>, 6> tables = {flattened(BlockId::FlightPlan), flattened(BlockId::Panel),
                                                           flattened(BlockId::Performance), flattened(BlockId::Change),
                                                           flattened(BlockId::FS2K), flattened(BlockId::Autopilot)};
  // The enum value is the index, so the order of the initialisers above has to follow the numeric
  // values of BlockId. The returned span stays valid because the tables are static.
  return tables[static_cast<std::size_t>(block)];
}

// Only a name ending in ']' is split into base and index; "hold_pt[4].speed" is compared whole.
// "eta[5]" becomes one word at 36 + 4 * 5 = 56. "wpt[3]" splits too, but no flattened field is
// called "wpt", so the search ends without a match.
std::optional<Field> find_field(BlockId block, std::string_view name) {
  std::string_view base = name;
  std::optional<std::size_t> index;
  if (!name.empty() && name.back() == ']') {
    const auto open = name.rfind('[');
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t i = 0;
    const auto digits = name.substr(open + 1, name.size() - open - 2);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
      // Not a word index: a record index such as "wpt[3]" names no single word.
      return std::nullopt;
    }
    base = name.substr(0, open);
    index = i;
  }
  for (const auto& f : block_fields(block)) {
    // An array named without an index is not returned, since it stands for several words.
    if (f.name == name && f.count == 1) return f;
    if (index && f.name == base && f.count > 1) {
      if (*index >= f.count) return std::nullopt;
      // The index is folded into the offset and the count becomes 1, which is what parse_word
      // requires.
      return Field{std::string(name), f.offset + 4 * *index, f.kind, 1};
    }
  }
  return std::nullopt;
}

// The index counts words within an array field and is ignored for identifiers. A word that would
// reach past the end of the block gives an empty string.
std::string format_word(std::span<const std::byte> block, const Field& word, std::size_t index) {
  const std::size_t at = word.offset + 4 * index;
  if (word.kind == FieldKind::Ident) {
    if (word.offset + sizeof(BlockIdent) > block.size()) return {};
    const char* p = reinterpret_cast<const char*>(block.data() + word.offset);
    // An identifier of full length has no zero byte, so the search is bounded by the field size.
    return std::string(p, strnlen(p, sizeof(BlockIdent)));
  }
  if (at + 4 > block.size()) return {};
  char buf[32];
  if (word.kind == FieldKind::I32) {
    std::int32_t v;
    // memcpy is used because the span promises no alignment for its bytes.
    std::memcpy(&v, block.data() + at, 4);
    return std::to_string(v);
  }
  float v;
  std::memcpy(&v, block.data() + at, 4);
  // Without a precision, to_chars writes the shortest text that reads back to the same float,
  // whatever the locale.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

std::string format_block(BlockId id, std::span<const std::byte> block) {
  std::string out;
  for (const auto& f : block_fields(id)) {
    out += f.name + " =";
    if (f.kind == FieldKind::Ident) {
      out += " \"" + format_word(block, f) + '"';
    } else {
      for (std::size_t i = 0; i < f.count; ++i) out += ' ' + format_word(block, f, i);
    }
    out += '\n';
  }
  return out;
}

std::string format_block_json(BlockId id, std::span<const std::byte> block) {
  const auto& info = block_info(id);
  std::string out = "{\"block\":" + json_text(info.mapping_name) + ",\"size\":" + std::to_string(info.size) +
                    ",\"fields\":{";
  bool first = true;
  for (const auto& f : block_fields(id)) {
    out += (first ? "" : ",") + json_text(f.name) + ':';
    first = false;
    if (f.kind == FieldKind::Ident) {
      out += json_text(format_word(block, f));
    } else if (f.count == 1) {
      out += json_number(format_word(block, f));
    } else {
      out += '[';
      for (std::size_t i = 0; i < f.count; ++i) out += (i ? "," : "") + json_number(format_word(block, f, i));
      out += ']';
    }
  }
  return out + "}}\n";
}

// Each case validates the text completely before copying, which is why a refusal leaves the block
// as it was. An array field is refused until find_field has narrowed it to one word.
bool parse_word(std::span<std::byte> block, const Field& word, std::string_view text) {
  if (word.offset + word.bytes() > block.size() || word.count != 1) return false;
  std::byte* at = block.data() + word.offset;
  switch (word.kind) {
    case FieldKind::Ident: {
      if (text.size() > sizeof(BlockIdent)) return false;
      BlockIdent ident(text);
      // Copies the padding as well, so the end of a longer earlier identifier does not show
      // through.
      std::memcpy(at, ident.bytes.data(), sizeof ident);
      return true;
    }
    case FieldKind::I32: {
      std::int32_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // The number must use up the whole text: "2x" and "1.5" both stop early and are refused.
      if (ec != std::errc{} || end != text.data() + text.size()) return false;
      std::memcpy(at, &v, 4);
      return true;
    }
    case FieldKind::F32: {
      float v = 0;
      // Exponents, "inf" and "nan" are accepted here too, as from_chars reads them.
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc{} || end != text.data() + text.size()) return false;
      std::memcpy(at, &v, 4);
      return true;
    }
    case FieldKind::Record:
      break;  // never a word of `block_fields`
  }
  return false;
}

}  // namespace fmlink

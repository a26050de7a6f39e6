#pragma once
// The packed image of a record that plan files hold: the listed fields back to back in the
// order given, each at its own width, little-endian, no gaps. In memory the record keeps its
// fields at their natural alignment; the image type turns it into bytes and back and knows at
// compile time its size and the offset of every field, so the layout can be asserted.
//
//   using LegsListImage = PackedImage<&LegsList::last_row, &LegsList::ident, ...>;
//   static_assert(LegsListImage::kSize == 10902);
//   static_assert(LegsListImage::offset_of<&LegsList::name>() == 702);

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace lunavex {

namespace packed_image_detail {

template <auto Field>
struct FieldOf;
template <class Record, class T, T Record::*Field>
struct FieldOf<Field> {
  using record = Record;
  using type = T;
};

template <auto Field>
using field_type = typename FieldOf<Field>::type;

template <auto A, auto B>
constexpr bool same_field() {
  if constexpr (std::is_same_v<decltype(A), decltype(B)>)
    return A == B;
  else
    return false;
}

}  // namespace packed_image_detail

template <auto First, auto... Rest>
struct PackedImage {
  using Record = typename packed_image_detail::FieldOf<First>::record;
  static_assert((std::is_same_v<Record, typename packed_image_detail::FieldOf<Rest>::record> && ...),
                "every field belongs to one record");
  static_assert(std::is_trivially_copyable_v<packed_image_detail::field_type<First>> &&
                    (std::is_trivially_copyable_v<packed_image_detail::field_type<Rest>> && ...),
                "a field's bytes are its image");

  static constexpr std::size_t kSize =
      sizeof(packed_image_detail::field_type<First>) + (sizeof(packed_image_detail::field_type<Rest>) + ... + 0);
  using Bytes = std::array<std::byte, kSize>;

  // Where a field starts in the image; naming a field the image does not list does not compile.
  template <auto Field>
  static constexpr std::size_t offset_of() {
    constexpr std::size_t sizes[] = {sizeof(packed_image_detail::field_type<First>),
                                     sizeof(packed_image_detail::field_type<Rest>)...};
    constexpr bool match[] = {packed_image_detail::same_field<Field, First>(),
                              packed_image_detail::same_field<Field, Rest>()...};
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
      if (match[i]) return at;
      at += sizes[i];
    }
    throw "the field is not part of this image";
  }

  static Bytes write(const Record& r) {
    Bytes out{};
    std::size_t at = 0;
    auto put = [&](const auto& field) {
      std::memcpy(out.data() + at, &field, sizeof field);
      at += sizeof field;
    };
    put(r.*First);
    (put(r.*Rest), ...);
    return out;
  }

  static void read(const Bytes& in, Record& r) {
    std::size_t at = 0;
    auto take = [&](auto& field) {
      std::memcpy(static_cast<void*>(&field), in.data() + at, sizeof field);
      at += sizeof field;
    };
    take(r.*First);
    (take(r.*Rest), ...);
  }
};

}  // namespace lunavex

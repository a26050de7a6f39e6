#pragma once
// The one rule for records with a byte layout: in memory a record is an ordinary struct whose
// members sit at their natural alignment (so they may be referenced, compared and passed
// freely); the bytes a file or a shared block holds are its image, written and read by one
// codec per layout. The codec lists the record's members in image order:
//
//   using FlightDataImage = runtime::RecordImage<&FlightDataRecord::panel_active, ...>;
//   static_assert(FlightDataImage::size == 1174);
//   static_assert(FlightDataImage::offset_of<&FlightDataRecord::gw>() == 266);
//
// Each member goes into the image as its own bytes, little-endian, with nothing between
// members. A member whose type has an image of its own (`ImageOf<T>` names its codec) goes in
// through that codec, arrays of such members entry by entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace runtime {

// Specialise with `using type = RecordImage<...>;` for a record that is itself a member of an
// image and is laid out apart from its image.
template <class T>
struct ImageOf {};

template <class T>
concept HasImage = requires { typename ImageOf<T>::type; };

// The image codec of one member's type.
template <class T>
struct MemberCodec {
  static constexpr std::size_t size = sizeof(T);
  static void write(const T& value, std::byte* out) { std::memcpy(out, &value, sizeof value); }
  static void read(const std::byte* in, T& value) { std::memcpy(static_cast<void*>(&value), in, sizeof value); }
};

// A flag kept as `bool` in memory goes into an image as a 16-bit word: -1 for true, 0 for
// false; any word other than 0 reads as true.
template <>
struct MemberCodec<bool> {
  static constexpr std::size_t size = 2;
  static void write(const bool& value, std::byte* out) {
    const std::int16_t word = value ? -1 : 0;
    std::memcpy(out, &word, sizeof word);
  }
  static void read(const std::byte* in, bool& value) {
    std::int16_t word = 0;
    std::memcpy(&word, in, sizeof word);
    value = word != 0;
  }
};

template <HasImage T>
struct MemberCodec<T> {
  using Image = typename ImageOf<T>::type;
  static constexpr std::size_t size = Image::size;
  static void write(const T& value, std::byte* out) { Image::write(value, out); }
  static void read(const std::byte* in, T& value) { Image::read(in, value); }
};

template <HasImage T, std::size_t N>
struct MemberCodec<T[N]> {
  static constexpr std::size_t size = N * MemberCodec<T>::size;
  static void write(const T (&values)[N], std::byte* out) {
    for (std::size_t i = 0; i < N; ++i) MemberCodec<T>::write(values[i], out + i * MemberCodec<T>::size);
  }
  static void read(const std::byte* in, T (&values)[N]) {
    for (std::size_t i = 0; i < N; ++i) MemberCodec<T>::read(in + i * MemberCodec<T>::size, values[i]);
  }
};

template <HasImage T, std::size_t N>
struct MemberCodec<std::array<T, N>> {
  static constexpr std::size_t size = N * MemberCodec<T>::size;
  static void write(const std::array<T, N>& values, std::byte* out) {
    for (std::size_t i = 0; i < N; ++i) MemberCodec<T>::write(values[i], out + i * MemberCodec<T>::size);
  }
  static void read(const std::byte* in, std::array<T, N>& values) {
    for (std::size_t i = 0; i < N; ++i) MemberCodec<T>::read(in + i * MemberCodec<T>::size, values[i]);
  }
};

template <auto Member>
struct MemberPointer;
template <class Record, class T, T Record::*Member>
struct MemberPointer<Member> {
  using record = Record;
  using type = T;
};

template <auto First, auto... Rest>
struct RecordImage {
  using Record = typename MemberPointer<First>::record;
  static_assert((std::is_same_v<Record, typename MemberPointer<Rest>::record> && ...),
                "every member of an image belongs to one record");

  // Bytes of the image.
  static constexpr std::size_t size =
      (MemberCodec<typename MemberPointer<First>::type>::size + ... +
       MemberCodec<typename MemberPointer<Rest>::type>::size);

  // Where a member's bytes start in the image.
  template <auto Member>
  static constexpr std::size_t offset_of() {
    std::size_t at = 0;
    bool found = false;
    const auto step = [&]<auto M>() {
      if (found) return;
      if constexpr (std::is_same_v<decltype(M), decltype(Member)>) {
        if (M == Member) {
          found = true;
          return;
        }
      }
      at += MemberCodec<typename MemberPointer<M>::type>::size;
    };
    step.template operator()<First>();
    (step.template operator()<Rest>(), ...);
    return found ? at : static_cast<std::size_t>(-1);
  }

  static void write(const Record& record, std::byte* out) {
    std::size_t at = 0;
    put<First>(record, out, at);
    (put<Rest>(record, out, at), ...);
  }
  static void read(const std::byte* in, Record& record) {
    std::size_t at = 0;
    get<First>(in, record, at);
    (get<Rest>(in, record, at), ...);
  }

  using Bytes = std::array<std::byte, size>;
  static Bytes write(const Record& record) {
    Bytes image{};
    write(record, image.data());
    return image;
  }

 private:
  template <auto M>
  static void put(const Record& record, std::byte* out, std::size_t& at) {
    using Codec = MemberCodec<typename MemberPointer<M>::type>;
    Codec::write(record.*M, out + at);
    at += Codec::size;
  }
  template <auto M>
  static void get(const std::byte* in, Record& record, std::size_t& at) {
    using Codec = MemberCodec<typename MemberPointer<M>::type>;
    Codec::read(in + at, record.*M);
    at += Codec::size;
  }
};

}  // namespace runtime

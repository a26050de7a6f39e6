#pragma once
// The route as the RTE pages show it: lines of an airway (VIA) and the waypoint reached (TO).
// A run of points along one airway is one line. Route line j sits at display index j + 3;
// display index n is shown on RTE page n / 5 + 1 in row n % 5 + 1, so indices 0 to 2 (the
// rows of ORIGIN, DEST and the rest of page 1) are never used.

#include <array>
#include <cstdint>
#include <cstring>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

inline constexpr int kDisplayLines = 200;
inline constexpr int kFirstRouteLine = 3;  // display index of route line 0
inline constexpr int kRouteLineSlots = 100;

// The cells the RTE pages show and their keys edit; not saved with a plan.
struct RouteLines {
  std::array<runtime::FixedText<8>, kDisplayLines> via{};  // blank when never written
  std::array<runtime::FixedText<5>, kDisplayLines> to{};
  // The first display index whose TO was blank when ACTIVATE last took the RTE backups;
  // ERASE blanks the lines from here on.
  std::int16_t backup_line_end = 0;
};

// What each route line stands for in the flight plan; saved whole with a plan.
struct RouteLineIndex {
  // A new index is all zero bytes, as clear route leaves it.
  RouteLineIndex() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

  std::array<runtime::FixedText<12>, kRouteLineSlots> airway;   // the whole VIA of line j
  std::array<runtime::FixedText<7>, kRouteLineSlots> end_ident;  // the whole ident of its last point
  std::int16_t last_line;                                       // -1 when the route has no line
  std::array<std::int16_t, kRouteLineSlots> end_point;          // plan index of its last point
};

using RouteLineIndexImage = runtime::RecordImage<&RouteLineIndex::airway, &RouteLineIndex::end_ident,
                                                 &RouteLineIndex::last_line, &RouteLineIndex::end_point>;

static_assert(RouteLineIndexImage::size == 2102);
static_assert(RouteLineIndexImage::offset_of<&RouteLineIndex::end_ident>() == 1200);
static_assert(RouteLineIndexImage::offset_of<&RouteLineIndex::last_line>() == 1900);
static_assert(RouteLineIndexImage::offset_of<&RouteLineIndex::end_point>() == 1902);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::RouteLineIndex> {
  using type = lunavex::RouteLineIndexImage;
};

namespace lunavex {

inline RouteLineIndexImage::Bytes write_route_line_index_image(const RouteLineIndex& index) {
  return RouteLineIndexImage::write(index);
}
inline RouteLineIndex read_route_line_index_image(const RouteLineIndexImage::Bytes& image) {
  RouteLineIndex index;
  RouteLineIndexImage::read(image.data(), index);
  return index;
}

}  // namespace lunavex

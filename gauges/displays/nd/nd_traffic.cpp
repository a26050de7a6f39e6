// The ND's traffic layer: the simulator's other aircraft around ours from the interface's
// traffic table, each as a symbol of its threat class with its relative altitude and trend,
// and the four traffic calls raised for the sound output.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gauges/displays/nd/nd_layer.h"
#include "gauges/displays/nd/nd_placement.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "platform/os.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

namespace offsets = platform::fsuipc::offsets;

// One entry of the traffic table as it lies in the interface.
#pragma pack(push, 1)
struct TrafficEntry {
  std::uint32_t id;
  float latitude;
  float longitude;
  float altitude;
  std::uint8_t unused_16[4];
  std::int16_t vertical_speed;
  std::uint8_t unused_22[18];
};
#pragma pack(pop)
static_assert(sizeof(TrafficEntry) == offsets::kTrafficEntryBytes);
static_assert(offsetof(TrafficEntry, latitude) == offsets::kTrafficLatitude);
static_assert(offsetof(TrafficEntry, longitude) == offsets::kTrafficLongitude);
static_assert(offsetof(TrafficEntry, altitude) == offsets::kTrafficAltitude);
static_assert(offsetof(TrafficEntry, vertical_speed) == offsets::kTrafficVerticalSpeed);
static_assert(sizeof(TrafficEntry) * offsets::kTrafficEntries == offsets::kTrafficTable.size);

// The widest range knob position the layer draws at.
constexpr std::uint32_t kMostRange = 40;
// Below this height above ground no call is raised.
constexpr double kLowestCallHeight = 300;
// Vertical speeds (the table's and the own, ft/min) counted as level, and those shown as a trend.
constexpr double kLevel = 25, kTrend = 100;

enum class Threat { Resolution, Traffic, Proximate, Other };

Threat classify(double distance, double height_difference) {
  if (distance < 1.0 && height_difference <= 500) return Threat::Resolution;
  if (distance < 3.0 && height_difference <= 700) return Threat::Traffic;
  if (distance < 10.0 && height_difference <= 1000) return Threat::Proximate;
  return Threat::Other;
}

// The whole table in one read; false when it fails.
bool read_traffic(Module& module, TrafficEntry (&table)[offsets::kTrafficEntries]) {
  platform::fsuipc::Client* link = module.os.fsuipc;
  if (link == nullptr || !module.fsuipc_open) return false;
  platform::fsuipc::Result result{};
  if (!link->read(offsets::kTrafficTable.at, offsets::kTrafficTable.size, table, result)) return false;
  return link->process(result);
}

// The calls the table raises: climb or descend once per resolution advisory, traffic once per
// episode, clear of conflict when a resolution advisory has ended (the traffic still close
// then not announced again at once). Only traffic within half the range counts.
void raise_traffic_calls(Module& module, const TrafficEntry (&table)[offsets::kTrafficEntries]) {
  const StateStore& s = module.state;
  const AircraftDataSnapshot& own = nd_snapshot(module);
  const AircraftPlace aircraft = nd_aircraft_place(module.panel);
  DisplayState& latches = module.displays;
  SoundRequests& calls = module.sound_requests;
  const bool above_call_height = own.radio_height > kLowestCallHeight;
  bool any_resolution = false, any_traffic = false;
  for (const TrafficEntry& e : table) {
    if (e.id == 0) continue;
    const double distance = nd_distance_from_aircraft(aircraft, e.latitude, e.longitude);
    if (!(distance <= s.nd_DisplayRange / 2)) continue;
    const Threat threat = classify(distance, std::fabs(own.altitude - e.altitude));
    any_resolution = any_resolution || threat == Threat::Resolution;
    any_traffic = any_traffic || threat == Threat::Traffic;
    if (threat == Threat::Resolution && !latches.tcas_ra_latched && above_call_height) {
      latches.tcas_ra_latched = true;
      const bool intruder_level = e.vertical_speed >= -kLevel && e.vertical_speed <= kLevel;
      const bool own_moving = std::abs(runtime::truncate_to_int32(own.vertical_speed)) >= kLevel;
      if (e.vertical_speed > kLevel || (intruder_level && own_moving && e.altitude > own.altitude)) {
        ++calls.tcas_descend;
      } else {
        ++calls.tcas_climb;
      }
    }
    if (threat == Threat::Traffic && !latches.tcas_ra_latched && !latches.tcas_ta_latched && above_call_height) {
      latches.tcas_ta_latched = true;
      ++calls.tcas_traffic;
    }
  }
  if (!any_resolution && latches.tcas_ra_latched) {
    ++calls.tcas_clear;
    latches.tcas_ra_latched = false;
    latches.tcas_ta_latched = true;
  } else if (!any_traffic) {
    latches.tcas_ta_latched = false;
  }
}

}  // namespace

void NdDisplay::nd_traffic_calls() {
  if (static_cast<std::uint32_t>(module.state.nd_DisplayRange) > kMostRange) return;
  TrafficEntry table[offsets::kTrafficEntries];
  if (read_traffic(module, table)) raise_traffic_calls(module, table);
}

void NdDisplay::nd_draw_traffic(draw::Graphics& g) {
  const StateStore& s = module.state;
  if (static_cast<std::uint32_t>(s.nd_DisplayRange) > kMostRange) return;
  const double units_per_nm = 60.0 / nd_range_nm(true);

  // Nothing drawn and the latches kept when the read fails.
  TrafficEntry table[offsets::kTrafficEntries];
  if (!read_traffic(module, table)) return;
  raise_traffic_calls(module, table);

  const AircraftDataSnapshot& own = nd_snapshot(module);
  const AircraftPlace aircraft = nd_aircraft_place(module.panel);
  const Painter p{g};
  const draw::StringFormat near_format{};
  const ClipTest clip{g};

  // Up to 96 of the same few small symbols, texts and arrows in every frame: drawn from masks.
  g.set_figure_cache(true);
  for (const TrafficEntry& e : table) {
    if (e.id == 0) continue;
    const double distance = nd_distance_from_aircraft(aircraft, e.latitude, e.longitude);
    if (!(distance <= s.nd_DisplayRange / 2)) continue;
    const NdPoint at = nd_place(aircraft, e.latitude, e.longitude, units_per_nm, own.mag_heading);
    const double x = at.x, y = at.y;
    const std::int32_t relative =
        runtime::truncate_to_int32((own.altitude - runtime::truncate_to_int32(e.altitude)) * -0.01);
    const Threat threat = classify(distance, std::fabs(own.altitude - e.altitude));

  // What the clip hides entirely is not drawn: the symbol, its text and its arrow.
    if (!clip.may_show(x - 14, y - 3, x + 16, y + 18)) continue;

    // The symbol and the colour pen of its class.
    const draw::SolidBrush* text_brush = white_brush.get();
    switch (threat) {
      case Threat::Resolution:
        if (red_brush) g.fill_rectangle(*red_brush, x - 3, y - 3, 6, 6);
        set_colour_pen(efis_colour::kRed);
        text_brush = red_brush.get();
        break;
      case Threat::Traffic:
        if (yellow_brush) g.fill_ellipse(*yellow_brush, x - 3, y - 3, 6, 6);
        set_colour_pen(efis_colour::kYellow);
        text_brush = yellow_brush.get();
        break;
      case Threat::Proximate:
        p.fill_polygon(white_brush.get(), {{x, y - 3}, {x - 3, y}, {x, y + 3}, {x + 3, y}});
        set_colour_pen(efis_colour::kWhite);
        break;
      case Threat::Other:
        p.polygon(white_pen.get(), {{x, y - 3}, {x - 3, y}, {x, y + 3}, {x + 3, y}});
        set_colour_pen(efis_colour::kWhite);
        break;
    }

    // The relative altitude in hundreds of feet and the trend arrow, within +-99.
    if (relative < -99 || relative > 99) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%+03d", relative);
    if (relative >= 0) {
      p.text(text, small_font.get(), {x - 14, y + 4}, &near_format, text_brush);
    } else {
      p.text(text, small_font.get(), {x + 4, y + 4}, centre_format.get(), text_brush);
    }
    draw::GraphicsPen* pen = colour_pen.get();
    if (e.vertical_speed > kTrend) {
      p.line(pen, x + 6, y + 3, x + 6, y - 3);
      p.line(pen, x + 4, y - 1, x + 6, y - 3);
      p.line(pen, x + 8, y - 1, x + 6, y - 3);
    } else if (e.vertical_speed < -kTrend) {
      p.line(pen, x + 6, y + 3, x + 6, y - 3);
      p.line(pen, x + 4, y + 1, x + 6, y + 3);
      p.line(pen, x + 8, y + 1, x + 6, y + 3);
    }
  }
  g.set_figure_cache(false);
}

}  // namespace pellwick::displays

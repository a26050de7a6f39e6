/*
 * Plain data without functions: LinkState gathers the block images, the export values and the
 * queue of changes, and its users read and write the members directly.
 */
#pragma once
// TEMPORARY stand-in until the link lands: the block images and export values the pages use.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lunavex {

struct ExportValues {
  float crz_altitude = 0;
  std::int16_t clbspd = 0, crzspd = 0, desspd = 0, destype = 0;
  float clbmach = 0, crzmach = 0, desmach = 0;
  std::int32_t eng_rating = 0, clbtype = 0, tr_alt = 0;
  std::int32_t step_trigger = 0;
  float step_altitude = 0;
  std::int32_t perf_change = 0, fltplan_change = 0, route_status = 0;
  std::int32_t climb_status = 0, cruise_status = 0, descent_status = 0, descent_capture = 0;
};

struct PanelImage {
  std::int32_t MapCtrMode = 0;
  // These two start at 1 while the other numbers here start at 0, so filling the state with zeros
  // is not the same as building it anew.
  std::int32_t cdu_power_1 = 1, cdu_power_2 = 1;
};
struct Fs2kImage {
  float altitude = 0, lat = 0, lon = 0, height_agl = 0;
};
struct PerformanceImage {
  float crz_altitude = 0;
};

struct ChangeQueueEntry {
  std::string block;
  std::string field;
};

struct LinkState {
  std::array<std::int16_t, 5> link_flags{};
  PanelImage panel_in;
  Fs2kImage fs2k;
  PerformanceImage performance_in;
  ExportValues export_values;
  std::vector<ChangeQueueEntry> change_queue;
};

}  // namespace lunavex

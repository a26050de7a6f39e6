#pragma once
// Performance and vertical navigation: the values the models (flight data, vertical profile)
// and the performance pages (their modification copies) keep for the whole program.

#include <cstdint>

#include "fmc/model/aircraft/flight_data.h"
#include "fmc/model/plan/performance_models.h"
#include "fmc/model/plan/vnav_profile.h"
#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

// The CLB page's modification copy: EXEC makes it the active climb values.
struct ClimbPageData {
  std::int16_t status = 0;      // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t speed_mode = 0;  // 0 ECON, 1 MAX RATE, 2 MAX ANGLE, 3 entered speed
  float mach = 0;
  std::int16_t speed = 0;
  std::int32_t crz_altitude = 0;
};

// The CRZ page's modification copy: EXEC makes it the active cruise values.
struct CruisePageData {
  std::int16_t status = 0;      // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t speed_mode = 0;  // 0 ECON, 1 entered speed, 2 LRC
  float mach = 0;
  std::int16_t speed = 0;
  std::int32_t crz_altitude = 0;
  runtime::Bool16 crz_altitude_known = 0;
  runtime::Bool16 step_entered = 0;
  std::int32_t step_to_altitude = 0;
  runtime::Bool16 savings_shown = 0;
  float savings = 0;
  float step_distance = 0;
  float step_eta = 0;
};

// The DES page's modification copy: EXEC makes it the active descent values.
struct DescentPageData {
  std::int16_t status = 0;      // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t speed_mode = 0;  // 0 ECON, 1 entered speed
  std::int16_t destype = 0;     // 0 PATH DES, 1 SPD DES
  float mach = 0;
  std::int16_t speed = 0;
};

// The three copies' images in a saved plan.
using ClimbPageDataImage = runtime::RecordImage<&ClimbPageData::status, &ClimbPageData::speed_mode, &ClimbPageData::mach,
                                                &ClimbPageData::speed, &ClimbPageData::crz_altitude>;
using CruisePageDataImage = runtime::RecordImage<
    &CruisePageData::status, &CruisePageData::speed_mode, &CruisePageData::mach, &CruisePageData::speed,
    &CruisePageData::crz_altitude, &CruisePageData::crz_altitude_known, &CruisePageData::step_entered,
    &CruisePageData::step_to_altitude, &CruisePageData::savings_shown, &CruisePageData::savings,
    &CruisePageData::step_distance, &CruisePageData::step_eta>;
using DescentPageDataImage = runtime::RecordImage<&DescentPageData::status, &DescentPageData::speed_mode,
                                                  &DescentPageData::destype, &DescentPageData::mach,
                                                  &DescentPageData::speed>;
static_assert(ClimbPageDataImage::size == 14);
static_assert(ClimbPageDataImage::offset_of<&ClimbPageData::crz_altitude>() == 10);
static_assert(CruisePageDataImage::size == 36);
static_assert(CruisePageDataImage::offset_of<&CruisePageData::step_to_altitude>() == 18);
static_assert(CruisePageDataImage::offset_of<&CruisePageData::step_eta>() == 32);
static_assert(DescentPageDataImage::size == 12);
static_assert(DescentPageDataImage::offset_of<&DescentPageData::speed>() == 10);

struct PerfState {
  FlightDataRecord flight_data;   // initialisation and performance data, saved whole with a plan
  EntryFlags entry_flags;         // which values of flight_data were entered
  VnavProfile vnav_profile;       // top of climb and top of descent
  ClimbPageData clb_mod_copy;     // the CLB page's modification copy
  CruisePageData crz_mod_copy;    // the CRZ page's
  DescentPageData des_mod_copy;   // the DES page's
  bool descent_capture_armed = false;  // DES 6R "CAPTURE >": the next EXEC asks for the capture
  PerformanceModels models;            // what the route predictions integrate
  float des_vertical_bearing = 0;  // degrees down to the descent constraint, the DES page's V/B
  bool tc_passed = false;  // the climb reached the cruise altitude: the CLB prediction shows dashes
  // The speed restriction of the CLB and DES pages and the waypoint speeds: speed (kt) at or
  // below altitude (ft).
  std::int32_t spd_rest_speed = 250;
  std::int32_t spd_rest_altitude = 10000;
};

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::ClimbPageData> {
  using type = lunavex::ClimbPageDataImage;
};
template <>
struct runtime::ImageOf<lunavex::CruisePageData> {
  using type = lunavex::CruisePageDataImage;
};
template <>
struct runtime::ImageOf<lunavex::DescentPageData> {
  using type = lunavex::DescentPageDataImage;
};

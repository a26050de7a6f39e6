#pragma once
// The simulator's variables as the gauge module looks them up: one row per variable the module
// reads, with the meaning, unit and sign its readers take it in, the type the look-up delivers,
// and who writes it (the model as it flies, a key event, or nothing, for a reason given). A look-up fills a
// record's value and previous value; an id without a row reads 0 and is counted. A pinned
// variable keeps the value it was pinned to whatever the host's model writes, until released.
// Texts (the radio station idents) are owned by the host; a look-up hands out their pointer.
// The same table holds the offsets of the simulator's interface, with how each is coded and
// how the host follows a client's write to it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fsapi/fsapi.h"
#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/offsets.h"

namespace simhost {

namespace var {
inline constexpr std::int32_t tick18 = 0x01;        // the 18 Hz frame counter
inline constexpr std::int32_t ground_alt = 0x02;    // ground altitude, 1/256 m
inline constexpr std::int32_t second = 0x05, hour = 0x06, minute = 0x07, day = 0x08;
inline constexpr std::int32_t adf_ident = 0x13, nav1_ident = 0x2F, nav2_ident = 0x38;
inline constexpr std::int32_t on_ground = 0x3C, ias = 0x3D, mach = 0x40, vertical_speed = 0x41;
inline constexpr std::int32_t latitude = 0x47, longitude = 0x48, altitude_m = 0x49, altitude_ft = 0x4A;
inline constexpr std::int32_t attitude_pitch = 0x4D;  // degrees, nose down positive
inline constexpr std::int32_t pitch = 0x4E, mag_heading = 0x51, mag_var = 0x52;
// The bank: 0x4F and the director's 0x31A left wing down positive, 0x50 right wing down positive.
inline constexpr std::int32_t bank = 0x4F, attitude_bank = 0x50;
inline constexpr std::int32_t true_heading = 0x56;
inline constexpr std::int32_t parking_brake = 0x143, spoiler_position = 0x146;
inline constexpr std::int32_t flap_handle = 0x148, flap_position = 0x149;
inline constexpr std::int32_t oat = 0x155, wind_speed = 0x157, wind_direction = 0x158, tat = 0x15E, sat = 0x320;
inline constexpr std::int32_t battery_master = 0x16C, radio_height = 0x266, decision_height = 0x267;
inline constexpr std::int32_t avionics_master = 0x2E4, display_power = 0x2F3;
inline constexpr std::int32_t elevator = 0x30E, elevator_trim = 0x30F, aileron = 0x310, rudder = 0x312;
inline constexpr std::int32_t rudder_trim = 0x313, director_bank = 0x31A;
inline constexpr std::int32_t nav1_bearing = 0x226, nav2_bearing = 0x3B, adf_bearing = 0x27;
inline constexpr std::int32_t ground_speed = 0x340;
}  // namespace var

// Factors the module decodes position by: degrees per unit of 0x47 and of 0x48.
inline constexpr double kLatitudeFactor = 8.998430543236016e-06;
inline constexpr double kLongitudeFactor = 1.2789763768842566e-12;

struct Host;

// Who moves a row's value.
enum class Writer : std::uint8_t {
  model,     // the host's aircraft model, every frame, from its own state
  events,    // the key events' effects (switches, knobs, levers): the row's `event` is one
  constant,  // nothing: the row's `why` says why the value does not change
  host,      // the host itself: its frame counter, its clock, its interface
  client,    // a client of the interface: the gauge module or the FMC program; the host follows
};

// How a row's interface offset holds its value.
enum class Codec : std::uint8_t {
  none,       // the row has no offset
  flag16,     // 16-bit integer, non-zero set
  int16,      // 16-bit signed integer
  int32,      // 32-bit signed integer
  float64,    // 64-bit float
  latitude,   // 64-bit position word, degrees north (position_words.h)
  longitude,  // 64-bit position word, degrees east
  heading,    // 32-bit heading word, degrees
  angle,      // 32-bit unsigned, 2^32 units per turn, degrees
  bytes,      // kept as written
};

// One row of the simulator's state: a variable the gauge module looks up (id non-zero), an
// offset of the interface (size non-zero), or both. `name` says what the module's readers take
// the value for and `unit` its unit and, where it has one, its sign. `initial` is the value
// when the host starts, in `unit`. A client's write to a row's offset is followed by its
// `follow` routine.
struct VariableRow {
  std::int32_t id;
  std::string_view name;
  std::int32_t type;
  std::string_view unit;
  double initial;
  Writer writer = Writer::model;
  platform::fsuipc::offsets::Offset offset{};
  Codec codec = Codec::none;
  void (*follow)(Host&) = nullptr;
  std::int32_t event = 0;  // Writer::events: a key event whose effect writes the row
  std::string_view why{};  // Writer::constant: why the value stays as it starts
  // An offset row without an id that the model writes: the offset holds `factor` times the
  // variable `shows`, the same quantity in the sign of the offset's reader.
  std::int32_t shows = 0;
  double factor = 1.0;
};
// Every row: the host's first (pause, slew, position, heading, clock), then the module's
// variables by id, then the other offsets.
const std::vector<VariableRow>& sim_rows();
// The rows the gauge module looks up, one per id.
const std::vector<VariableRow>& variable_rows();

// A row's value as its offset holds it (degrees for the position and angle codecs), and the
// value written into it.
double decode(const platform::fsuipc::OffsetSpace& space, const VariableRow& row);
void encode(platform::fsuipc::OffsetSpace& space, const VariableRow& row, double value);

class Variables {
 public:
  Variables();

  // The model's write: ignored while the variable is pinned. An id without a row gets one
  // (a number).
  void set(std::int32_t id, double value);
  // A write that pins the variable to `value` until release(id).
  void pin(std::int32_t id, double value);
  void release(std::int32_t id);
  bool pinned(std::int32_t id) const;

  double get(std::int32_t id) const;
  bool known(std::int32_t id) const { return rows_.count(id) != 0; }
  std::int32_t type(std::int32_t id) const;

  // A text variable's text (the host keeps it; look-ups hand out its address).
  void set_text(std::int32_t id, std::string text);
  const std::string& text(std::int32_t id) const;

  // Fills `record` from its variable (value and previous value); an unknown id reads 0.
  void look_up(platform::fsapi::VariableRecord& record);
  std::uint64_t unknown_look_ups() const { return unknown_; }
  // What the host did with a variable since it started: how often it was written (pins not
  // counted: the model's, the events' and the texts' writes), and whether a client looked it
  // up; and the ids looked up that have no row.
  std::uint64_t writes(std::int32_t id) const;
  bool looked_up(std::int32_t id) const;
  std::vector<std::int32_t> looked_up_ids() const;
  const std::set<std::int32_t>& unknown_ids() const { return unknown_ids_; }

  // Where the aircraft is, in the variables' own units: degrees north and east, metres above
  // sea level, degrees true and magnetic.
  void put_position(double latitude_deg, double longitude_deg, double altitude_m);
  void put_heading(double true_deg, double magnetic_deg);
  // Outside air temperature, degrees C (0x155, 0x15E and the static air temperature 0x320).
  void put_outside_temperature(double celsius);

 private:
  struct Row {
    std::int32_t type = platform::fsapi::variable_type::number;
    double value = 0.0;
    double previous = 0.0;
    bool pinned = false;
    bool looked_up = false;
    std::uint64_t writes = 0;
    std::string text;
  };
  void store(std::int32_t id, Row& row, double value);
  std::map<std::int32_t, Row> rows_;
  std::uint64_t unknown_ = 0;
  std::set<std::int32_t> unknown_ids_;
};

}  // namespace simhost

// The simulator's rows, their look-up and the coding of their offsets.
#include "sim/vars.h"

#include <cmath>
#include <cstring>

#include "platform/fsuipc/position_words.h"
#include "sim/fsuipc.h"

namespace simhost {

namespace fsapi = platform::fsapi;
namespace offsets = platform::fsuipc::offsets;

namespace {

constexpr std::int32_t N = fsapi::variable_type::number;
constexpr std::int32_t I = fsapi::variable_type::integer;
constexpr std::int32_t T = fsapi::variable_type::text;

// A row the key events move: `event` is one whose effect writes it.
VariableRow switched(VariableRow row, std::int32_t event) {
  row.writer = Writer::events;
  row.event = event;
  return row;
}
// A row that stays as it starts, for the reason given.
VariableRow fixed(VariableRow row, std::string_view why) {
  row.writer = Writer::constant;
  row.why = why;
  return row;
}
// An offset row holding `factor` times the model's variable `id`.
VariableRow showing(VariableRow row, std::int32_t id, double factor) {
  row.writer = Writer::model;
  row.shows = id;
  row.factor = factor;
  return row;
}

// Starting values stand for a parked aircraft, cold, at sea level, 15 degrees C.
const std::vector<VariableRow> kRows = {
    // The host's own rows: the pause, slew, position and heading that clients move, and the
    // frame counter and clock the host moves.
    {0, "PAUSE", N, "flag", 0, Writer::client, offsets::kPause, Codec::flag16, follow_pause},
    {0, "SLEW", N, "flag", 0, Writer::client, offsets::kSlew, Codec::flag16, follow_slew},
    {0x47, "PLANE LATITUDE", N, "1/8.998e-6 deg", 0, Writer::client, offsets::kLatitude, Codec::latitude, follow_position},
    {0x48, "PLANE LONGITUDE", N, "1/1.279e-12 deg", 0, Writer::client, offsets::kLongitude, Codec::longitude, follow_position},
    {0x56, "TRUE HEADING", N, "deg", 0, Writer::client, offsets::kHeading, Codec::heading, follow_position},
    {0x01, "TICK18", N, "18 Hz ticks", 0, Writer::host},
    {0x05, "CLOCK SECOND", N, "s", 0, Writer::host},
    {0x06, "CLOCK HOUR", N, "h", 0, Writer::host},
    {0x07, "CLOCK MINUTE", N, "min", 0, Writer::host},
    {0x08, "CLOCK DAY OF YEAR", N, "day of year", 1, Writer::host},
    // The module's variables, by id: what its readers take each for, in their unit and sign.
    // The model writes a row every frame unless the row names the key event that moves it or
    // says why it stays as it starts.
    {0x02, "GROUND ALTITUDE", N, "1/256 m", 0},
    switched({0x0B, "STROBE LIGHTS", N, "switch", 0}, 0x10018),
    switched({0x0D, "ELECTRICAL SWITCH", N, "flag", 1}, 0x10218),  // kept non-zero by the module
    switched({0x0E, "LANDING LIGHTS", N, "switch", 0}, 0x100D7),
    switched({0x10, "ADF FREQUENCY", I, "BCD", 0x0300}, 0x10082),
    fixed({0x12, "ADF FREQUENCY EXTENDED", I, "BCD", 0x0000}, "the ADF tunes whole kHz: no extension digits"),
    {0x13, "ADF IDENT", T, "text", 0},
    {0x14, "ADF SIGNAL", N, "signal", 0},
    switched({0x17, "COM1 FREQUENCY", I, "BCD", 0x1800}, 0x10344),
    switched({0x18, "NAV1 FREQUENCY", I, "BCD", 0x1100}, 0x100AC),
    switched({0x1B, "NAV2 FREQUENCY", I, "BCD", 0x1100}, 0x100AD),
    {0x1F, "NAV1 DME DISTANCE", N, "NM", 0},
    {0x23, "NAV2 DME DISTANCE", N, "NM", 0},
    switched({0x26, "TRANSPONDER CODE", I, "BCD", 0x2000}, 0x10397),
    // Bearings to the stations: degrees clockwise from the nose, 0 up to 360 (90, the needle's
    // parking place, without a station).
    {0x27, "ADF RELATIVE BEARING", N, "deg", 90},
    {0x28, "NAV1 COURSE DEVIATION", N, "-127..127, the course to the right positive", 0},
    {0x29, "NAV1 GLIDE SLOPE DEVIATION", N, "-127..127, below the path negative", 0},
    {0x2B, "NAV1 TO FROM", N, "to/from", 0},
    {0x2C, "NAV1 GLIDE SLOPE FLAG", N, "flag", 0},
    switched({0x2D, "NAV1 OBS", N, "deg", 0}, 0x100B4),
    {0x2E, "NAV1 FLAGS", I, "flag word", 0},
    {0x2F, "NAV1 IDENT", T, "text", 0},
    {0x31, "NAV1 SIGNAL", N, "signal", 0},
    {0x37, "NAV2 FLAGS", I, "flag word", 0},
    {0x38, "NAV2 IDENT", T, "text", 0},
    {0x3A, "NAV2 SIGNAL", N, "signal", 0},
    {0x3B, "NAV2 RELATIVE BEARING", N, "deg", 90},
    {0x3C, "ON GROUND", N, "flag", 1},
    {0x3D, "INDICATED AIRSPEED", N, "kt", 0},
    fixed({0x3F, "MAXIMUM SPEED", N, "kt x 128", 350 * 128}, "the aircraft's maximum operating speed, 350 kt at every altitude"),
    {0x40, "MACH", N, "Mach x 20480", 0},
    {0x41, "VERTICAL SPEED", N, "1/256 m/s", 0},
    // 1 in the air below the stall-warning speed (the model's angle of attack at 10 degrees for
    // its weight and flaps).
    {0x43, "STALL WARNING", N, "flag", 0},
    fixed({0x45, "TURN BALL", N, "ball", 0}, "the model's turns are coordinated: the ball stays centred"),
    {0x49, "PLANE ALTITUDE METRES", N, "m", 0},
    {0x4A, "PLANE ALTITUDE FEET", N, "ft", 0},
    switched({0x4B, "KOHLSMAN HPA", N, "hPa", 1013.25}, 0x101F8),
    switched({0x4C, "KOHLSMAN INHG", N, "inHg", 29.92}, 0x101F8),
    // The primary display's horizon moves up the screen as this grows: nose down positive.
    {0x4D, "ATTITUDE PITCH", N, "deg, nose down positive", 0},
    {0x4E, "PITCH", N, "deg, nose down positive", 0, Writer::model, offsets::kPitch, Codec::angle, follow_attitude},
    // The bank, in each reader's sign (the model's own is right wing down positive). The
    // primary display turns its picture clockwise as 0x4F grows, which is a left bank's picture:
    // left wing down positive. The standby attitude's picture turns against 0x50: right wing
    // down positive. The fly-by-wire's offset, below, is right wing down positive as well.
    {0x4F, "BANK", N, "deg, left wing down positive", 0},
    {0x50, "ATTITUDE INDICATOR BANK", N, "deg, right wing down positive", 0},
    {0x51, "MAGNETIC HEADING", N, "deg, 0 up to 360", 0},
    {0x52, "MAGNETIC VARIATION", N, "deg, east positive", 0},
    switched({0x67, "AUTOPILOT MASTER", N, "flag", 0}, 0x10100),
    switched({0x6A, "AUTOPILOT HEADING HOLD", N, "flag", 0}, 0x1010F),
    switched({0x70, "AUTOPILOT APPROACH HOLD", N, "flag", 0}, 0x10110),
    switched({0x73, "AUTOPILOT AIRSPEED HOLD", N, "flag", 0}, 0x1022D),
    switched({0x75, "AUTOPILOT MACH HOLD", N, "flag", 0}, 0x10230),
    switched({0x7B, "AUTOTHROTTLE ARM", N, "flag", 0}, 0x10144),
    switched({0x7C, "TAKE-OFF/GO-AROUND", N, "flag", 0}, 0x10145),
    {0x80, "ENGINE 1 THROTTLE LEVER", N, "-4096..16383", 0},
    {0x8A, "ENGINE 1 FUEL FLOW", N, "lb/h", 0},
    {0xA3, "ENGINE 2 THROTTLE LEVER", N, "-4096..16383", 0},
    {0xAD, "ENGINE 2 FUEL FLOW", N, "lb/h", 0},
    fixed({0x122, "CENTRE TANK CAPACITY", N, "gal", 2160}, "the aircraft's tanks"),
    fixed({0x124, "LEFT TANK CAPACITY", N, "gal", 1130}, "the aircraft's tanks"),
    fixed({0x12A, "RIGHT TANK CAPACITY", N, "gal", 1130}, "the aircraft's tanks"),
    {0x12F, "RIGHT TANK QUANTITY", N, "gal", 800},
    {0x130, "LEFT TANK QUANTITY", N, "gal", 800},
    {0x131, "CENTRE TANK QUANTITY", N, "gal", 600},
    fixed({0x132, "FUEL WEIGHT PER GALLON", N, "lb/gal", 6.7}, "the fuel's density"),
    switched({0x134, "CROSSFEED", N, "flag", 0}, 0x10160),
    {0x142, "AUTOBRAKE DECELERATION", N, "flag", 0},  // 1 while the autobrake brakes
    // 0 released, 32767 set: the door page's parked test (above 16000), the memo (above 16384),
    // the handle, the autobrake's light and the ground power read it so.
    {0x143, "PARKING BRAKE POSITION", N, "0..32767", 32767},
    switched({0x144, "SPOILERS ARMED", N, "flag", 0}, 0x1013D),
    switched({0x145, "SPEED BRAKE LEVER", N, "0..16384", 0}, 0x100FA),
    // The spoilers' deflection in the lever's unit: extended above 8191 on the flight controls
    // page, deployed above 4000 in the memo.
    {0x146, "SPOILER POSITION", N, "0..16384", 0},
    switched({0x148, "FLAPS HANDLE", N, "fifths of 16384", 0}, 0x100A2),
    {0x149, "FLAPS POSITION", N, "0..16384", 0},
    switched({0x14B, "GEAR HANDLE", N, "lever", 1}, 0x10022),
    {0x14C, "GEAR NOSE POSITION", N, "0..16383", 16383},
    {0x14D, "GEAR LEFT POSITION", N, "0..16383", 16383},
    {0x14E, "GEAR RIGHT POSITION", N, "0..16383", 16383},
    {0x155, "OUTSIDE AIR TEMPERATURE", N, "deg C", 15},
    {0x157, "WIND SPEED", N, "m/s", 0},
    {0x158, "WIND DIRECTION", N, "deg true, from", 0},
    fixed({0x15B, "WIND SHEAR", N, "wind shear", 0}, "the winds are steady layers: no shear"),
    // The speed protection's source: 27000 at 42 kt above the stall-warning speed, 205 less a
    // knot slower, within 0..32767, and 32767 on the ground; the speed tape's low-speed bands
    // start 20, 10 and 0 kt above the warning speed, the protection (below 16384) about 10 kt
    // below it.
    {0x15D, "SPEED PROTECTION SOURCE", N, "0..32767", 32767},
    {0x15E, "TOTAL AIR TEMPERATURE", N, "deg C / 256", 15.0 / 256.0},
    {0x162, "MARKER BEACON", N, "marker", 0},
    switched({0x16C, "BATTERY MASTER", N, "switch", 0}, 0x102C1),
    switched({0x170, "BEACON LIGHTS", N, "switch", 0}, 0x102BF),
    switched({0x171, "TAXI LIGHTS", N, "switch", 0}, 0x102C0),
    {0x226, "NAV1 RELATIVE BEARING", N, "deg", 90},
    switched({0x230, "ENGINE 1 COMBUSTION", N, "switch", 0}, 0x101BF),
    {0x231, "ENGINE 1 OIL TEMPERATURE", N, "deg R", 518.67},
    {0x232, "ENGINE 1 OIL PRESSURE", N, "1/0.0048828125", 0},
    {0x237, "ENGINE 1 EGT", N, "deg R", 518.67},
    switched({0x23A, "ENGINE 2 COMBUSTION", N, "switch", 0}, 0x101C4),
    {0x23B, "ENGINE 2 OIL TEMPERATURE", N, "deg R", 518.67},
    {0x23C, "ENGINE 2 OIL PRESSURE", N, "1/0.0048828125", 0},
    {0x241, "ENGINE 2 EGT", N, "deg R", 518.67},
    {0x266, "RADIO HEIGHT", N, "m", 0},
    fixed({0x267, "DECISION HEIGHT", N, "m", 0}, "the simulator has no decision height control"),
    switched({0x269, "COM1 STANDBY FREQUENCY", I, "BCD", 0x1800}, 0x10064),
    switched({0x26B, "NAVIGATION LIGHTS", N, "switch", 0}, 0x1034B),
    switched({0x26C, "CABIN LIGHTS", N, "switch", 0}, 0x10348),
    switched({0x26D, "WING LIGHTS", N, "switch", 0}, 0x1034A),
    switched({0x26E, "LOGO LIGHTS", N, "switch", 0}, 0x10349),
    // N1 at idle rises with the altitude and the Mach number (idle_n1 in sim/model.h).
    {0x270, "ENGINE 1 N1", N, "percent", 0},
    {0x271, "ENGINE 1 N2", N, "percent", 0},
    {0x272, "ENGINE 1 N1 AS DELIVERED", N, "as delivered", 0},
    {0x27E, "ENGINE 1 FUEL FLOW PPH", N, "lb/h", 0},
    {0x281, "THRUST REVERSERS", N, "0..1 deployed, either engine", 0},
    {0x282, "ENGINE 1 VIBRATION", N, "vibration", 0},
    {0x283, "ENGINE 2 N1", N, "percent", 0},
    {0x284, "ENGINE 2 N2", N, "percent", 0},
    {0x285, "ENGINE 2 N1 AS DELIVERED", N, "as delivered", 0},
    {0x291, "ENGINE 2 FUEL FLOW PPH", N, "lb/h", 0},
    {0x295, "ENGINE 2 VIBRATION", N, "vibration", 0},
    switched({0x2E4, "AVIONICS MASTER", N, "switch", 0}, 0x102F5),
    switched({0x2E7, "AUTOBRAKE SETTING", I, "position", 0}, 0x102FA),
    switched({0x2F3, "DISPLAY POWER", N, "flag", 0}, 0x102C1),  // follows the battery master
    // The control surfaces follow the control inputs: the elevator nose up positive, the
    // ailerons rolling right positive (the left one down), the rudder right positive.
    {0x30E, "ELEVATOR POSITION", N, "rad", 0},
    switched({0x30F, "ELEVATOR TRIM", N, "1/46945.5587", 0}, 0x100AA),
    {0x310, "AILERON POSITION", N, "rad", 0},
    {0x312, "RUDDER POSITION", N, "rad, right positive", 0},
    switched({0x313, "RUDDER TRIM", N, "rad, right positive", 0}, 0x102E7),
    switched({0x318, "FLIGHT DIRECTOR", N, "flag", 0}, 0x102F0),
    // The bank the simulator's autopilot commands (wings level without a lateral hold), in
    // 0x4F's sign: the primary display's roll bar stands 0x4F less 0x31A right of the centre,
    // on the side the director asks the aircraft to roll to.
    {0x31A, "FLIGHT DIRECTOR BANK", N, "deg, left wing down positive", 0},
    {0x320, "STATIC AIR TEMPERATURE", N, "deg C", 15},
    {0x340, "GROUND SPEED", N, "m/s", 0},
    fixed({0x350, "GPS DRIVES NAV1", N, "flag", 0}, "the simulator has no GPS: the radios drive the navigation"),
    fixed({0x358, "GPS COURSE", N, "deg", 0}, "read only while 0x350 says a GPS drives the navigation"),
    switched({0x362, "PUSHBACK STATE", N, "flag", 0}, 0x10356),
    switched({0x366, "COM2 FREQUENCY", I, "BCD", 0x1800}, 0x1038C),
    switched({0x367, "COM2 STANDBY FREQUENCY", I, "BCD", 0x1800}, 0x10384),
    switched({0x368, "NAV1 STANDBY FREQUENCY", I, "BCD", 0x1100}, 0x10068),
    switched({0x369, "NAV2 STANDBY FREQUENCY", I, "BCD", 0x1100}, 0x1006C),
    switched({0x36A, "AUDIO PANEL 1", N, "flag", 0}, 0x1039F),
    switched({0x36B, "AUDIO PANEL 2", N, "flag", 0}, 0x103A0),
    switched({0x36C, "AUDIO PANEL 3", N, "flag", 0}, 0x103A1),
    switched({0x36D, "AUDIO PANEL 4", N, "flag", 0}, 0x10132),
    switched({0x36E, "AUDIO PANEL 5", N, "flag", 0}, 0x10133),
    switched({0x36F, "AUDIO PANEL 6", N, "flag", 0}, 0x10134),
    switched({0x370, "AUDIO PANEL 7", N, "flag", 0}, 0x10136),
    switched({0x371, "AUDIO PANEL 8", N, "flag", 0}, 0x103AD),
    // The other offsets the gauge module uses: its pause control, the control inputs (a
    // client's write is that frame's input: the pilot's stick, or the fly-by-wire's), the
    // stick's axes and the trim kept as written, the bank in the fly-by-wire's sign, pushback
    // and the traffic the host writes.
    {0, "PAUSE CONTROL", N, "flag", 0, Writer::client, offsets::kPauseControl, Codec::int16, follow_pause_control},
    {0, "ELEVATOR INPUT", N, "-16383..16383, nose up positive", 0, Writer::client, offsets::kElevatorInput, Codec::int16,
     follow_elevator_input},
    {0, "AILERON INPUT", N, "-16383..16383, rolling right positive", 0, Writer::client, offsets::kAileronInput,
     Codec::int16, follow_aileron_input},
    {0, "ELEVATOR AXIS", N, "signed", 0, Writer::client, offsets::kElevatorAxis, Codec::int16, follow_elevator_axis},
    {0, "AILERON AXIS", N, "signed", 0, Writer::client, offsets::kAileronAxis, Codec::int16, follow_aileron_axis},
    {0, "AILERON TRIM", N, "as written", 0, Writer::client, offsets::kAileronTrim, Codec::float64},
    // The fly-by-wire's bank: 0x4F's bank the other way round, right wing down positive. Its
    // protection sets the aileron input against this bank and its hold steps the trim against
    // the error in it; with the input rolling right positive and the trim rolling left
    // positive, both bring the bank back.
    showing({0, "BANK", N, "deg, right wing down positive", 0, Writer::model, offsets::kBank, Codec::angle,
             follow_attitude},
            var::bank, -1.0),
    {0, "PUSHBACK STATUS", N, "0..3", 3, Writer::host, offsets::kPushbackStatus, Codec::int32},
    {0, "PUSHBACK COMMAND", N, "0..3", 0, Writer::client, offsets::kPushbackCommand, Codec::int32, follow_pushback},
    {0, "PEDESTAL BYTE", N, "as written", 0, Writer::client, offsets::kPedestalByte, Codec::bytes},
    {0, "TRAFFIC TABLE", N, "as written", 0, Writer::host, offsets::kTrafficTable, Codec::bytes},
};

// Degrees as the attitude offsets hold them: 2^32 units per turn, unsigned.
std::uint32_t angle_word(double degrees) {
  double turns = std::fmod(degrees / 360.0, 1.0);
  if (turns < 0) turns += 1.0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(turns * 4294967296.0)) & 0xFFFFFFFFu);
}

}  // namespace

const std::vector<VariableRow>& sim_rows() { return kRows; }

const std::vector<VariableRow>& variable_rows() {
  static const std::vector<VariableRow> rows = [] {
    std::vector<VariableRow> with_id;
    for (const VariableRow& row : kRows)
      if (row.id != 0) with_id.push_back(row);
    return with_id;
  }();
  return rows;
}

double decode(const platform::fsuipc::OffsetSpace& space, const VariableRow& row) {
  namespace fsuipc = platform::fsuipc;
  const std::uint32_t at = row.offset.at;
  switch (row.codec) {
    case Codec::flag16: return space.get<std::int16_t>(at) != 0 ? 1.0 : 0.0;
    case Codec::int16: return space.get<std::int16_t>(at);
    case Codec::int32: return space.get<std::int32_t>(at);
    case Codec::float64: return space.get<double>(at);
    case Codec::latitude: return fsuipc::latitude_of(space.get<std::int64_t>(at));
    case Codec::longitude: return fsuipc::longitude_of(space.get<std::int64_t>(at));
    case Codec::heading: return fsuipc::heading_of(space.get<std::uint32_t>(at));
    case Codec::angle: return space.get<std::uint32_t>(at) * (360.0 / 4294967296.0);
    case Codec::none:
    case Codec::bytes: break;
  }
  return 0.0;
}

void encode(platform::fsuipc::OffsetSpace& space, const VariableRow& row, double value) {
  namespace fsuipc = platform::fsuipc;
  const std::uint32_t at = row.offset.at;
  switch (row.codec) {
    case Codec::flag16: space.set(at, static_cast<std::int16_t>(value != 0.0 ? 1 : 0)); break;
    case Codec::int16: space.set(at, static_cast<std::int16_t>(value)); break;
    case Codec::int32: space.set(at, static_cast<std::int32_t>(value)); break;
    case Codec::float64: space.set(at, value); break;
    case Codec::latitude: space.set(at, fsuipc::latitude_word(value)); break;
    case Codec::longitude: space.set(at, fsuipc::longitude_word(value)); break;
    case Codec::heading: space.set(at, fsuipc::heading_word(value)); break;
    case Codec::angle: space.set(at, angle_word(value)); break;
    case Codec::none:
    case Codec::bytes: break;
  }
}

Variables::Variables() {
  for (const VariableRow& r : variable_rows()) {
    Row& row = rows_[r.id];
    row.type = r.type;
    row.value = row.previous = r.initial;
  }
}

void Variables::store(std::int32_t id, Row& row, double value) {
  row.previous = row.value;
  row.value = value;
  // The displays' power follows the battery master.
  if (id == var::battery_master) set(var::display_power, value != 0.0 ? 1.0 : 0.0);
}

void Variables::set(std::int32_t id, double value) {
  Row& row = rows_[id];
  ++row.writes;
  if (!row.pinned) store(id, row, value);
}

void Variables::pin(std::int32_t id, double value) {
  Row& row = rows_[id];
  store(id, row, value);
  row.pinned = true;
}

void Variables::release(std::int32_t id) {
  auto it = rows_.find(id);
  if (it != rows_.end()) it->second.pinned = false;
}

bool Variables::pinned(std::int32_t id) const {
  auto it = rows_.find(id);
  return it != rows_.end() && it->second.pinned;
}

double Variables::get(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? 0.0 : it->second.value;
}

std::uint64_t Variables::writes(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? 0 : it->second.writes;
}

bool Variables::looked_up(std::int32_t id) const {
  auto it = rows_.find(id);
  return it != rows_.end() && it->second.looked_up;
}

std::vector<std::int32_t> Variables::looked_up_ids() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, row] : rows_)
    if (row.looked_up) ids.push_back(id);
  return ids;
}

std::int32_t Variables::type(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? fsapi::variable_type::number : it->second.type;
}

void Variables::set_text(std::int32_t id, std::string text) {
  Row& row = rows_[id];
  ++row.writes;
  row.type = fsapi::variable_type::text;
  row.text = std::move(text);
}

const std::string& Variables::text(std::int32_t id) const {
  static const std::string none;
  auto it = rows_.find(id);
  return it == rows_.end() ? none : it->second.text;
}

void Variables::look_up(fsapi::VariableRecord& record) {
  auto it = rows_.find(record.id);
  record.value.bits = 0;
  record.previous.bits = 0;
  if (it == rows_.end()) {
    ++unknown_;
    unknown_ids_.insert(record.id);
    return;
  }
  Row& row = it->second;
  row.looked_up = true;
  record.type = row.type;
  switch (row.type) {
    case fsapi::variable_type::integer:
      record.value.integer = static_cast<std::int32_t>(row.value);
      record.previous.integer = static_cast<std::int32_t>(row.previous);
      break;
    case fsapi::variable_type::text:
      record.value.text = row.text.c_str();
      record.previous.text = row.text.c_str();
      break;
    default:
      record.value.number = row.value;
      record.previous.number = row.previous;
  }
}

void Variables::put_position(double latitude_deg, double longitude_deg, double altitude_m) {
  set(var::latitude, latitude_deg / kLatitudeFactor);
  // Delivered from 0 up to 360 degrees east; the reader takes 360 off above 180.
  const double east = longitude_deg < 0.0 ? longitude_deg + 360.0 : longitude_deg;
  set(var::longitude, east / kLongitudeFactor);
  set(var::altitude_m, altitude_m);
  set(var::altitude_ft, altitude_m * 3.28084);
}

void Variables::put_heading(double true_deg, double magnetic_deg) {
  set(var::true_heading, true_deg);
  set(var::mag_heading, magnetic_deg);
}

void Variables::put_outside_temperature(double celsius) {
  set(var::oat, celsius);
  set(var::tat, celsius / 256.0);
  set(var::sat, celsius);
}

}  // namespace simhost

// paneltool's steps.
#include "tools/paneltool/steps.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/frame/state_store.h"
#include "gauges/testing/panel.h"
#include "link/fields.h"
#include "link/gauge_blocks.h"
#include "platform/fsuipc/client.h"
#include "tools/cdutool/cdu_screen.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/route_flight.h"

namespace paneltool {

namespace {

// Reads a whole decimal or 0x-prefixed hex integer, or gives nullopt. The count of characters used
// must match the text, so "12a" is refused, and so is a bare "0x": it is too short for the hex
// branch, and base 10 stops after the 0. A leading zero does not mean octal: "010" is 10.
std::optional<std::int64_t> integer(const std::string& text) {
  if (text.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const long long v = std::stoll(hex ? text.substr(2) : text, &used, hex ? 16 : 10);
    if (used != (hex ? text.size() - 2 : text.size())) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Tries integer() first, so hex ids and values work wherever a number is taken: "0x10" gives 16.0.
// "1.5" fails there and goes to stod. Text such as "inf" or "nan", which stod accepts, is turned
// down by the isfinite test.
std::optional<double> number(const std::string& text) {
  if (auto i = integer(text)) return static_cast<double>(*i);
  try {
    std::size_t used = 0;
    const double v = std::stod(text, &used);
    if (used != text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Accepts 1 to 0xFFFF, and leaves id unchanged on failure. The range is what makes the later casts
// of a variable's id to int32 lossless.
bool variable_id(const std::string& text, std::int64_t& id) {
  auto v = integer(text);
  if (!v || *v <= 0 || *v > 0xFFFF) return false;
  id = *v;
  return true;
}

const char* sound_event_name(platform::sound::SoundEventKind kind) {
  using K = platform::sound::SoundEventKind;
  // There is no default case, so a compiler can warn when an enumerator is added without a name
  // here. The "?" below is for a value outside the enumerators.
  switch (kind) {
    case K::OpenDevice: return "OpenDevice";
    case K::CloseDevice: return "CloseDevice";
    case K::CooperativeLevel: return "CooperativeLevel";
    case K::SpeakerConfig: return "SpeakerConfig";
    case K::Load: return "Load";
    case K::Duplicate: return "Duplicate";
    case K::Release: return "Release";
    case K::Play: return "Play";
    case K::Stop: return "Stop";
    case K::Position: return "Position";
    case K::Volume: return "Volume";
    case K::Pan: return "Pan";
    case K::Frequency: return "Frequency";
  }
  return "?";
}

// A sound's source as the layer names it (a file's path, a resource's name), without folders.
std::string source_name(const std::string& name) {
  // Both separators are searched, so "a\b/c.wav" gives "c.wav". A name without a folder comes back
  // whole.
  const auto slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A negative value prints as its 64-bit two's complement, so -1 becomes 0x and sixteen F's. That
// longest form takes 19 bytes with its terminator, within the buffer.
std::string hex(std::int64_t v) {
  char t[24];
  std::snprintf(t, sizeof t, "0x%llX", static_cast<unsigned long long>(v));
  return t;
}

// 17 significant digits are enough to read the same double back, at the price of output such as
// 0.10000000000000001 for 0.1.
std::string shown(double v) {
  char t[40];
  std::snprintf(t, sizeof t, "%.17g", v);
  return t;
}

// "NAME=VALUE" split at the first '='.
bool split(const std::string& text, char at, std::string& left, std::string& right) {
  // The separator is the caller's choice. Later ones stay in the right part, so "a=b=c" gives "a"
  // and "b=c". Either part may come out empty, which callers must check where it matters. Without
  // a separator both outputs keep their old values.
  const auto p = text.find(at);
  if (p == std::string::npos) return false;
  left = text.substr(0, p);
  right = text.substr(p + 1);
  return true;
}

// "GAUGE@X,Y" into the step's gauge and point.
bool gauge_point(const std::string& text, Step& s) {
  // The step's key is filled before the point is checked, so a false return can leave the step
  // half filled. parse_step then drops the step. The limit of 100000 either way keeps the casts to
  // int exact, and negative coordinates are allowed.
  std::string point, xs, ys;
  if (!split(text, '@', s.key, point) || s.key.empty() || !split(point, ',', xs, ys)) return false;
  auto x = integer(xs), y = integer(ys);
  if (!x || !y || std::llabs(*x) > 100000 || std::llabs(*y) > 100000) return false;
  s.x = static_cast<int>(*x);
  s.y = static_cast<int>(*y);
  return true;
}

// Panel steps fetch the panels through here, so a module without them ends the step with a message
// that begins with the step's own text.
simhost::Panels& panels_of(simhost::Headless& sim, const Step& step) {
  if (sim.panels() == nullptr)
    throw std::runtime_error(step.text + ": the module has no panel configuration");
  return *sim.panels();
}

// Gauge names are not checked by parse_step, which has no simulator to ask. Steps that use a gauge
// call this before they touch it, so an unknown name gives a clear error.
void need_gauge(simhost::Panels& panels, const Step& step) {
  if (panels.gauge_surface(step.key) == nullptr) throw std::runtime_error(step.text + ": no gauge " + step.key + " on the panels");
}

const char* kind_name(std::int32_t kind) {
  switch (kind) {
    case platform::fsapi::element_kind::static_image: return "image";
    case platform::fsapi::element_kind::icon: return "icon";
    case platform::fsapi::element_kind::string: return "string";
    case platform::fsapi::element_kind::needle: return "needle";
    case platform::fsapi::element_kind::slider: return "slider";
    case platform::fsapi::element_kind::sprite: return "sprite";
    default: return "element";
  }
}

// The module's state, when it is paneltool's own and connected.
pellwick::Module& module_state(const Step& step) {
  // The reference returned is to the live module, so a change made through it acts on the running
  // state and not on a copy.
  pellwick::Module* m = pellwick::current_module();
  if (m == nullptr)
    throw std::runtime_error(step.text + ": the module's state is not at hand (paneltool's own module, "
                             "without --module, while it is connected)");
  return *m;
}

// Lets parse_step refuse an unknown key in a "print:state:" list before anything runs.
bool is_state_key(const std::string& key) {
  for (const auto& k : pellwick::state_keys())
    if (k.key == key) return true;
  return false;
}

// The session's block of the step, mapped; a block that does not exist stops the run.
platform::ipc::BlockView mapped_block(simhost::Headless& sim, const Step& step) {
  // parse_step can only check that the block's name is known. Whether the block exists in this
  // session is settled here, when the step runs.
  auto view = fmlink::open_block(sim.os().session(), step.block);
  if (!view.valid())
    throw std::runtime_error(step.text + ": block " + std::string(fmlink::block_info(step.block).mapping_name) +
                             " does not exist");
  return view;
}

// "NAME.FIELD=VALUE": the block, a field it has, and a value that field takes.
bool block_write(const std::string& text, Step& s) {
  std::string target, name;
  // The '=' is split off first, so the value may contain dots: "NAME.F=1.5" gives the target
  // "NAME.F" and the word "1.5". The target is then split at its first dot, and any further dots
  // belong to the field's name.
  if (!split(text, '=', target, s.word) || !split(target, '.', name, s.key)) return false;
  const auto block = fmlink::find_block(name);
  if (!block) return false;
  s.block = *block;
  const auto field = fmlink::find_field(s.block, s.key);
  if (!field) return false;
  // A zeroed buffer of the block's size takes the trial write, so the value is checked against the
  // field without touching the live block. run_step parses the same word again into the mapped
  // one.
  std::vector<std::byte> scratch(fmlink::block_info(s.block).size);
  return fmlink::parse_word(scratch, *field, s.word);
}

}  // namespace

// Turns one step's text into a Step, or nullopt when the form is unknown or a part is out of
// range. The limits checked here are what run_step relies on for its casts and indexing. It needs
// no simulator, so windows, gauges and blocks are looked up only when the step runs.
std::optional<Step> parse_step(const std::string& text) {
  using K = Step::Kind;
  Step s;
  // The original text is kept because run_step puts it at the front of its errors and in the
  // "step" member of its JSON entries.
  s.text = text;
  // The two bare words have no colon, so they must be matched before the split below would refuse
  // them. The comma operator sets the kind and then returns the step.
  if (text == "reload") return s.kind = K::Reload, s;
  if (text == "reconnect") return s.kind = K::Reconnect, s;
  std::string kind, rest, left, right;
  // Only the first colon is taken, so the rest may hold more of them, as in a size, a mouse button
  // or a file path with a drive letter.
  if (!split(text, ':', kind, rest)) return std::nullopt;
  if (kind == "state") {
    if (!split(rest, '=', s.key, s.value_text)) return std::nullopt;
    // The value must fit its key's type: tried on a store of its own.
    pellwick::StateStore scratch;
    if (!pellwick::testing::set_state_text(scratch, s.key, s.value_text)) return std::nullopt;
    s.kind = K::State;
    return s;
  }
  if (kind == "set" || kind == "event") {
    if (!split(rest, '=', left, right)) return std::nullopt;
    // Both forms read their value as a double. A set may keep a fraction, while an event is tested
    // below for a whole number.
    auto v = number(right);
    if (!v) return std::nullopt;
    s.value = *v;
    if (kind == "set") {
      s.kind = K::Set;
      if (!variable_id(left, s.id)) return std::nullopt;
    } else {
      s.kind = K::Event;
      auto id = integer(left);
      // run_step casts the id and value of an event to int32, so both must fit exactly.
      // "event:5=3" passes and "event:5=2.5" is refused. The test on the absolute value is
      // symmetric, so -2147483648 is refused too.
      if (!id || *id < 0 || *id > 0x7FFFFFFF || std::trunc(*v) != *v || std::fabs(*v) > 2147483647.0) return std::nullopt;
      s.id = *id;
    }
    return s;
  }
  if (kind == "release") {
    s.kind = K::Release;
    if (!variable_id(rest, s.id)) return std::nullopt;
    return s;
  }
  if (kind == "fsuipc") {
    std::string value_size, value, size;
    // The form is OFFSET=VALUE:SIZE. "fsuipc:0x100=-1:2" gives the offset 0x100, the value -1 and
    // a size of 2 bytes.
    if (!split(rest, '=', left, value_size) || !split(value_size, ':', value, size)) return std::nullopt;
    auto offset = integer(left);
    auto v = integer(value);
    auto n = integer(size);
    if (!offset || !v || !n || (*n != 1 && *n != 2 && *n != 4 && *n != 8)) return std::nullopt;
    // The write must end within 64 KB. Two bytes at 0xFFFE end exactly at 0x10000 and pass, while
    // two bytes at 0xFFFF are refused.
    if (*offset < 0 || *offset + *n > 0x10000) return std::nullopt;
    // The value must fit the offset's bytes, read signed or unsigned: a wider one was cut to
    // its low bytes without a word.
    if (*n < 8) {
      const long long bits = 8 * *n;
      if (*v < -(1LL << (bits - 1)) || *v > (1LL << bits) - 1) return std::nullopt;
    }
    s.kind = K::Fsuipc;
    s.id = *offset;
    s.integer = *v;
    s.size = static_cast<std::uint32_t>(*n);
    return s;
  }
  if (kind == "traffic") {
    std::string field;
    std::size_t from = 0;
    // The test is <= so that a trailing comma still gives one more, empty field, which number()
    // refuses. An empty list fails the same way.
    while (from <= rest.size()) {
      const std::size_t comma = rest.find(',', from);
      field = rest.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      auto v = number(field);
      if (!v || !std::isfinite(*v)) return std::nullopt;
      s.numbers.push_back(*v);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    // Exactly six numbers are needed, because run_step indexes 0 to 5 without a check. The first
    // two are latitude and longitude in degrees and the last is the speed, which may not be
    // negative.
    if (s.numbers.size() != 6 || std::fabs(s.numbers[0]) > 90 || std::fabs(s.numbers[1]) > 180 ||
        s.numbers[5] < 0)
      return std::nullopt;
    s.kind = K::Traffic;
    return s;
  }
  if (kind == "wait") {
    auto ms = integer(rest);
    // The wait is in milliseconds and runs from 0 to one day, 86400000.
    if (!ms || *ms < 0 || *ms > 24LL * 3600 * 1000) return std::nullopt;
    s.kind = K::Wait;
    s.integer = *ms;
    return s;
  }
  if (kind == "click" || kind == "hold" || kind == "drag") {
    std::string where = rest, tail;
    const auto colon = rest.find(':');
    // Whatever follows the first colon is the tail: a button for a click, a duration for a hold,
    // an end point for a drag.
    if (colon != std::string::npos) where = rest.substr(0, colon), tail = rest.substr(colon + 1);
    if (!gauge_point(where, s)) return std::nullopt;
    if (kind == "click") {
      s.kind = K::Click;
      if (tail == "right") s.right = true;
      else if (colon != std::string::npos) return std::nullopt;
      return s;
    }
    if (kind == "hold") {
      // The duration is required. Without a colon the tail is empty, and integer() refuses empty
      // text. The most allowed is one hour.
      auto ms = integer(tail);
      if (!ms || *ms < 0 || *ms > 3600 * 1000) return std::nullopt;
      s.kind = K::Hold;
      s.integer = *ms;
      return s;
    }
    std::string xs, ys;
    // The end point is in the same gauge as the start, and has the same limit so that its casts to
    // int are exact.
    if (!split(tail, ',', xs, ys)) return std::nullopt;
    auto x2 = integer(xs), y2 = integer(ys);
    if (!x2 || !y2 || std::llabs(*x2) > 100000 || std::llabs(*y2) > 100000) return std::nullopt;
    s.kind = K::Drag;
    s.x2 = static_cast<int>(*x2);
    s.y2 = static_cast<int>(*y2);
    return s;
  }
  if (kind == "open" || kind == "close") {
    auto n = integer(rest);
    if (!n || *n < 0 || *n > 0x7FFFFFFF) return std::nullopt;
    s.kind = kind == "open" ? K::Open : K::Close;
    s.integer = *n;
    return s;
  }
  if (kind == "png") {
    // The key may be a gauge's name or a window's number, which run_step tells apart. The split is
    // at the first colon, so "png:G:C:\a.png" keeps "C:\a.png" as the file.
    if (!split(rest, ':', s.key, s.file) || s.key.empty() || s.file.empty()) return std::nullopt;
    s.kind = K::Png;
    return s;
  }
  if (kind == "cdu") {
    try {
      // The CDU tool has its own step syntax and reports errors by throwing. Here they become
      // nullopt like other bad input.
      s.cdu = cdutool::parse_step(rest);
    } catch (const cdutool::StepError&) {
      return std::nullopt;
    }
    // Time passes with the simulator's wait step.
    if (s.cdu.kind == cdutool::Step::Kind::Wait) return std::nullopt;
    s.kind = K::Cdu;
    return s;
  }
  if (kind == "fly") {
    std::string what, altitude;
    // "route" is the one thing that can be flown, and the altitude after it is required.
    if (!split(rest, ':', what, altitude) || what != "route") return std::nullopt;
    const auto a = integer(altitude);
    if (!a) return std::nullopt;
    s.kind = K::FlyRoute;
    s.integer = *a;
    return s;
  }
  if (kind == "block") {
    s.kind = K::WriteBlock;
    if (!block_write(rest, s)) return std::nullopt;
    return s;
  }
  if (kind == "print") {
    // rfind from position 0 can match only at the start, so this is a prefix test that does not
    // search the whole text.
    if (rest.rfind("block:", 0) == 0) {
      const auto block = fmlink::find_block(rest.substr(6));
      if (!block) return std::nullopt;
      s.kind = K::PrintBlock;
      s.block = *block;
      return s;
    }
    // The size test refuses "gauge:" with no name after it.
    if (rest.rfind("gauge:", 0) == 0 && rest.size() > 6) {
      s.kind = K::PrintGauge;
      s.key = rest.substr(6);
      return s;
    }
    if (rest == "events") return s.kind = K::PrintEvents, s;
    if (rest == "gauges") return s.kind = K::PrintGauges, s;
    if (rest == "windows") return s.kind = K::PrintWindows, s;
    if (rest == "shell") return s.kind = K::PrintShell, s;
    if (rest == "desktop") return s.kind = K::PrintDesktop, s;
    if (rest == "sounds") return s.kind = K::PrintSounds, s;
    if (rest.rfind("state:", 0) == 0) {
      std::string list = rest.substr(6);
      std::size_t at = 0;
      // Keys are kept in the order given, repeats included. One unknown key refuses the whole
      // step, so run_step can look each of them up without an error path.
      for (;;) {
        const auto comma = list.find(',', at);
        std::string key = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!is_state_key(key)) return std::nullopt;
        s.keys.push_back(std::move(key));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      s.kind = K::PrintState;
      return s;
    }
    if (rest == "fsuipc") return s.kind = K::PrintFsuipc, s;
    if (rest == "env") return s.kind = K::PrintEnv, s;
    // An empty key means the whole environment to run_step. "env:" with no name is therefore not
    // accepted here, as it would print everything.
    if (rest.rfind("env:", 0) == 0 && rest.size() > 4) {
      s.kind = K::PrintEnv;
      s.key = rest.substr(4);
      return s;
    }
    if (rest.rfind("vars:", 0) == 0) {
      s.kind = K::PrintVars;
      std::string list = rest.substr(5);
      if (list.empty()) return std::nullopt;
      std::size_t at = 0;
      for (;;) {
        const auto comma = list.find(',', at);
        std::int64_t id = 0;
        // An empty item, as in "vars:5,,6", fails in variable_id and refuses the whole step.
        if (!variable_id(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at), id))
          return std::nullopt;
        s.ids.push_back(static_cast<std::int32_t>(id));
        if (comma == std::string::npos) break;
        at = comma + 1;
      }
      return s;
    }
  }
  // Reached by an unknown kind and by a "print:" whose subject matched nothing above.
  return std::nullopt;
}

// Carries out one parsed step. A step with output adds one entry to json when it is given,
// otherwise text to out, never both. Failures found here are thrown as runtime_error with the
// step's text in front. fmc may be null, which only the route and CDU steps reject.
void run_step(simhost::Headless& sim, const Step& step, std::string& out, nlohmann::json* json, HeadlessFmc* fmc) {
  using K = Step::Kind;
  switch (step.kind) {
    case K::FlyRoute: {
      if (fmc == nullptr || fmc->cockpit() == nullptr)
        throw std::runtime_error(step.text + ": the FMC is not running" + (fmc == nullptr ? " (no --fmc)" : ""));
      // Only an activated route (ACT or MOD RTE) is flown; without one nothing would end the flight.
      pellwick::Module* m = pellwick::current_module();
      // Both pointers stay null when there is no module, so the test below covers a missing
      // module, an unmapped block and an inactive route together. The message then gives status 0
      // if the change block is the one missing.
      const auto* change = m != nullptr ? m->fmc_blocks.mapped<fmlink::FM_Change>() : nullptr;
      const auto* plan = m != nullptr ? m->fmc_blocks.mapped<fmlink::FM_Flight_Plan>() : nullptr;
      if (change == nullptr || plan == nullptr || (change->route_status != 1 && change->route_status != 2) ||
          plan->num_wpt < 1)
        throw std::runtime_error(step.text + ": the FMC has no active route (route status " +
                                 std::to_string(change != nullptr ? change->route_status : 0) + ")");
      // The time limit ends a flight that does not finish by itself.
      const RouteFlight flight =
          fly_route(sim, *fmc, static_cast<std::int32_t>(step.integer), std::chrono::seconds(kRouteFlightLimit));
      const nlohmann::json table = route_table_json(flight);
      if (json)
        json->push_back({{"step", step.text}, {"route", table}});
      else
        out += table.dump(2) + "\n";
      break;
    }
    case K::Cdu: {
      lunavex::testing::Cockpit* cockpit = fmc != nullptr ? fmc->cockpit() : nullptr;
      if (cockpit == nullptr)
        throw std::runtime_error(step.text + ": the FMC is not running" + (fmc == nullptr ? " (no --fmc)" : ""));
      using C = cdutool::Step::Kind;
      switch (step.cdu.kind) {
        case C::Press: cockpit->press(step.cdu.key); break;
        case C::Type: cockpit->type(step.cdu.text); break;
        case C::Hold: cockpit->hold(step.cdu.key, step.cdu.time); break;
        // parse_step refuses a CDU wait, so a step it made does not come here. For a step built
        // another way, simulated time passes as with the wait step.
        case C::Wait: sim.advance(step.cdu.time); break;
        case C::Screen: {
          const auto screen = cdutool::read_screen(*cockpit);
          if (json)
            json->push_back({{"step", step.text}, {"screen", nlohmann::json::parse(cdutool::screen_json(screen).dump())}});
          else
            out += cdutool::screen_text(screen);
          break;
        }
      }
      break;
    }
    case K::Set:
      sim.pin(static_cast<std::int32_t>(step.id), step.value);
      break;
    case K::Release:
      sim.release(static_cast<std::int32_t>(step.id));
      break;
    case K::Event:
      // Both casts are exact because parse_step admitted only whole values in the int32 range.
      sim.key_events().send(static_cast<std::int32_t>(step.id), static_cast<std::int32_t>(step.value));
      break;
    case K::Fsuipc: {
      // Written as a client writes, so the host reacts and records it.
      platform::fsuipc::Client client(sim.host().offsets);
      platform::fsuipc::Result result;
      // The client is given the address of this int64 and step.size bytes to take. On
      // little-endian Windows those are the low bytes, so 0x1234 with size 2 goes out as 34 12.
      const std::int64_t value = step.integer;
      client.open(platform::fsuipc::kSimulator2004, result);
      client.write(static_cast<std::uint32_t>(step.id), step.size, &value, result);
      client.process(result);
      break;
    }
    case K::Wait:
      sim.advance(std::chrono::milliseconds(step.integer));
      break;
    case K::Traffic: {
      // The order is latitude, longitude, altitude, vertical speed, track, speed.
      // "traffic:47,8,9000,-500,270,250" is an aircraft at 9000 ft, descending at 500 ft per
      // minute on track 270 at 250 knots.
      const std::vector<double>& n = step.numbers;
      simhost::Intruder intruder;
      intruder.lat = n[0], intruder.lon = n[1], intruder.altitude_ft = n[2];
      intruder.vertical_speed_fpm = n[3], intruder.track_deg = n[4], intruder.speed_kt = n[5];
      sim.host().aircraft.traffic.add(intruder);
      break;
    }
    case K::PrintVars: {
      nlohmann::json vars = nlohmann::json::object();
      for (std::int32_t id : step.ids) {
        // A text variable has to be read through text(), since get() gives a number. The
        // variable's current type decides, so the step itself need not say.
        const bool text = sim.variables().type(id) == platform::fsapi::variable_type::text;
        if (json) {
          // The hex id is the object's key, so an id listed twice appears once in JSON but on two
          // lines in text.
          vars[hex(id)] = text ? nlohmann::json(sim.variables().text(id)) : nlohmann::json(sim.get(id));
        } else {
          out += hex(id) + " " + (text ? sim.variables().text(id) : shown(sim.get(id))) + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"vars", vars}});
      break;
    }
    case K::PrintEvents: {
      nlohmann::json events = nlohmann::json::array();
      for (const auto& e : sim.key_events().log()) {
        if (json) {
          events.push_back({{"id", hex(e.id)}, {"value", e.value}, {"time_ms", e.time.count()}});
        } else {
          out += hex(e.id) + " " + std::to_string(e.value) + " @" + std::to_string(e.time.count()) + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"events", events}});
      break;
    }
    case K::PrintFsuipc: {
      nlohmann::json writes = nlohmann::json::array();
      for (const auto& w : sim.host().offsets.writes()) {
        std::string bytes;
        // Bytes are shown in the order they were written, two digits each without spaces: 34 12
        // becomes "3412". The buffer holds two digits and the terminator.
        for (std::uint8_t b : w.bytes) {
          char two[3];
          std::snprintf(two, sizeof two, "%02X", b);
          bytes += two;
        }
        if (json) {
          writes.push_back({{"offset", hex(w.offset)}, {"bytes", bytes}});
        } else {
          out += hex(w.offset) + " " + bytes + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"fsuipc", writes}});
      break;
    }
    case K::PrintEnv: {
      nlohmann::json env = nlohmann::json::object();
      for (const auto& [name, value] : sim.process().environment()) {
        // The name must match exactly, case included. If no variable matches, the text is empty
        // and the JSON entry has an empty object.
        if (!step.key.empty() && name != step.key) continue;
        if (json) {
          env[name] = value;
        } else {
          out += name + "=" + value + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"env", env}});
      break;
    }
    case K::Click: {
      auto& panels = panels_of(sim, step);
      need_gauge(panels, step);
      // No simulated time passes between press and release. A gauge that reacts to a button being
      // held needs the hold step.
      panels.press(step.key, step.x, step.y, step.right);
      panels.release(step.key, step.x, step.y, step.right);
      break;
    }
    case K::Hold: {
      auto& panels = panels_of(sim, step);
      need_gauge(panels, step);
      panels.press(step.key, step.x, step.y);
      // Time must advance between press and release, so that the module's updates run while the
      // button is down.
      sim.advance(std::chrono::milliseconds(step.integer));
      panels.release(step.key, step.x, step.y);
      break;
    }
    case K::Drag: {
      auto& panels = panels_of(sim, step);
      need_gauge(panels, step);
      // The pointer pressed, then moved from where it was pressed to the end.
      panels.press(step.key, step.x, step.y);
      panels.move(step.key, step.x, step.y);
      panels.move(step.key, step.x2, step.y2);
      panels.release(step.key, step.x2, step.y2);
      break;
    }
    case K::Open:
    case K::Close: {
      auto& panels = panels_of(sim, step);
      const auto id = static_cast<std::int32_t>(step.integer);
      // Checked for closing as well as opening, so a wrong number is reported and not passed on to
      // the panels.
      if (!panels.has_window(id)) throw std::runtime_error(step.text + ": no panel window " + std::to_string(id));
      step.kind == K::Open ? panels.open_window(id) : panels.close_window(id);
      break;
    }
    case K::PrintGauge: {
      auto& panels = panels_of(sim, step);
      need_gauge(panels, step);
      // Drawing comes before the elements are read, so they reflect the steps run so far and not
      // an earlier picture.
      sim.draw();
      nlohmann::json elements = nlohmann::json::array();
      // The result is dereferenced without a test, which relies on need_gauge having found the
      // gauge above.
      for (const auto& d : *panels.drawn(step.key)) {
        namespace kind = platform::fsapi::element_kind;
        if (d.kind == kind::static_image) continue;
        // The JSON object and the text line are built side by side, and only one of them is used
        // at the end. A new property has to be added to both.
        nlohmann::json e = {{"kind", kind_name(d.kind)}, {"x", d.box.left}, {"y", d.box.top}};
        std::string line = std::string(kind_name(d.kind)) + " @" + std::to_string(d.box.left) + "," + std::to_string(d.box.top);
        if (d.kind == kind::string) {
          e["text"] = d.text;
          line += " \"" + d.text + "\"";
        } else if (d.kind == kind::icon) {
          e["image"] = d.image;
          line += " image " + std::to_string(d.image);
        } else {
          e["value"] = d.value;
          line += " value " + shown(d.value);
          // A slider is shown by its value alone. Needles, sprites and unknown kinds get the angle
          // as well.
          if (d.kind != kind::slider) {
            e["angle"] = d.angle;
            line += " angle " + shown(d.angle);
          }
        }
        if (json) {
          elements.push_back(e);
        } else {
          out += line + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"gauge", step.key}, {"elements", elements}});
      break;
    }
    case K::PrintGauges: {
      nlohmann::json gauges = nlohmann::json::array();
      for (const platform::fsapi::GaugeHeader* g : sim.gauges().gauges()) {
        // The header's name is a C string that may be null, and building a std::string from null
        // is undefined.
        const std::string name = g->name != nullptr ? g->name : "";
        if (json) {
          gauges.push_back({{"name", name}, {"width", g->width}});
        } else {
          out += name + " " + std::to_string(g->width) + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"gauges", gauges}});
      break;
    }
    case K::PrintWindows: {
      auto& panels = panels_of(sim, step);
      nlohmann::json open = nlohmann::json::array();
      std::string line;
      // Open windows are found by trying the ids 0 to 99 in turn, so the list is in ascending
      // order and a higher id is not reported.
      for (std::int32_t id = 0; id < 100; ++id) {
        if (!panels.has_window(id) || !panels.window_open(id)) continue;
        open.push_back(id);
        line += (line.empty() ? "" : " ") + std::to_string(id);
      }
      if (json) {
        json->push_back({{"step", step.text}, {"windows", open}});
      } else {
        // This line is written even when no window is open, so the output shows that the step ran.
        out += "windows " + line + "\n";
      }
      break;
    }
    case K::PrintShell: {
      nlohmann::json requests = nlohmann::json::array();
      for (const auto& r : sim.process().shell_requests()) {
        if (json) {
          requests.push_back({{"program", r.program}, {"parameters", r.parameters}, {"folder", r.folder.string()}});
        } else {
          out += "shell " + r.program + " " + r.parameters + " in " + r.folder.string() + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"shell", requests}});
      break;
    }
    case K::PrintSounds: {
      nlohmann::json sounds = nlohmann::json::array();
      // A buffer is named by the source it was loaded from (a duplicate by its original's).
      std::map<platform::sound::BufferId, std::string> names;
      for (const auto& e : sim.sound().events()) {
        // Events are read in order, so a buffer's name is known by the time it is played. A later
        // load into the same id replaces the name.
        if (e.kind == platform::sound::SoundEventKind::Load) names[e.buffer] = source_name(e.name);
        // For a duplicate, buffer is the new id and value is the original's. If buffer 1 loaded
        // "snd/a.wav" and buffer 2 duplicates it with value 1, both show as "a.wav". An original
        // without a name gives an empty one.
        if (e.kind == platform::sound::SoundEventKind::Duplicate)
          names[e.buffer] = names[static_cast<platform::sound::BufferId>(e.value)];
        const auto found = names.find(e.buffer);
        // Buffer 0 is treated as no buffer, so such an event has an empty source in JSON and no
        // name in the text.
        const std::string name = e.buffer != 0 && found != names.end() ? found->second : "";
        if (json) {
          sounds.push_back({{"time_ms", e.at.count()}, {"kind", sound_event_name(e.kind)}, {"source", name}});
        } else {
          out += "sound @" + std::to_string(e.at.count()) + " " + sound_event_name(e.kind) + (name.empty() ? "" : " " + name) +
                 "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"sounds", sounds}});
      break;
    }
    case K::PrintDesktop: {
      auto& win = sim.win();
      nlohmann::json windows = nlohmann::json::array();
      // The desktop's direct children are the top-level windows. Windows nested inside those are
      // not listed.
      for (const auto w : win.child_windows(win.desktop_window())) {
        if (json) {
          windows.push_back({{"class", win.window_class(w)}, {"title", win.title(w)}});
        } else {
          out += "window " + win.window_class(w) + " \"" + win.title(w) + "\"\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"desktop", windows}});
      break;
    }
    case K::PrintState: {
      const pellwick::Module& m = module_state(step);
      nlohmann::json values = nlohmann::json::object();
      for (const auto& key : step.keys) {
        // The keys were checked by parse_step, so the empty fallback is for a key that yields no
        // text.
        const std::string value = pellwick::testing::state_text(m.state, key).value_or("");
        if (json) {
          values[key] = value;
        } else {
          out += key + "=" + value + "\n";
        }
      }
      if (json) json->push_back({{"step", step.text}, {"state", values}});
      break;
    }
    case K::State:
      // The result is not tested because parse_step already tried this key and value on a scratch
      // store. What can still fail is reaching the module, and module_state throws for that.
      pellwick::testing::set_state_text(module_state(step).state, step.key, step.value_text);
      break;
    case K::Reload:
      sim.gauges().reload();
      break;
    case K::Reconnect:
      sim.gauges().reconnect();
      break;
    case K::PrintBlock: {
      const auto view = mapped_block(sim, step);
      // The block is shared memory, so it is copied first and both formats work from a fixed image
      // of it.
      const std::vector<std::byte> image(view.data(), view.data() + view.size());
      if (json) {
        json->push_back({{"step", step.text}, {"block", nlohmann::json::parse(fmlink::format_block_json(step.block, image))}});
      } else {
        out += fmlink::format_block(step.block, image);
      }
      break;
    }
    case K::WriteBlock: {
      auto view = mapped_block(sim, step);
      // The step holds the field's name and not its description, so the field is looked up again.
      const auto field = fmlink::find_field(step.block, step.key);
      // The order matters: the word is parsed into the mapped bytes, and only if that succeeds is
      // the view flushed. A failure in either ends the step with the same message.
      if (!field || !fmlink::parse_word({view.data(), view.size()}, *field, step.word) || !view.flush())
        throw std::runtime_error(step.text + ": the field could not be written");
      break;
    }
    case K::Png: {
      auto& panels = panels_of(sim, step);
      sim.draw();
      const platform::draw::Surface* picture = nullptr;
      // A key that reads as an integer is a window number, in decimal or hex, and anything else is
      // a gauge's name. "png:3:out.png" saves window 3. Each branch makes sure the surface exists
      // before it is used below.
      if (auto n = integer(step.key)) {
        picture = panels.window_surface(static_cast<std::int32_t>(*n));
        if (picture == nullptr) throw std::runtime_error(step.text + ": no panel window " + step.key);
      } else {
        need_gauge(panels, step);
        picture = panels.gauge_surface(step.key);
      }
      try {
        picture->write_png(step.file);
      } catch (const platform::draw::DrawError& e) {
        // A drawing error is rethrown as runtime_error, so the caller gets the same type and the
        // step's text as with other failures.
        throw std::runtime_error(step.text + ": " + e.what());
      }
      break;
    }
  }
}

}  // namespace paneltool

// navdata: builds the FMC's navigation data files from the readable text format, and reads
// them back through the program's own loaders for people and tests.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/magnetic_model.h"
#include "fmc/navdb/navdata_writer.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "platform/sys/paths.h"
#include "runtime/cp1252.h"
#include "runtime/strings.h"
#include "tools/navdata/stations_command.h"
#include "tools/navdata/tiles_command.h"
#include "tools/navdata/xplane_command.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace lunavex;

namespace {

// Printed exactly as it stands, so the line breaks and indentation here are what the user sees.
// The default date is written out here and again in build(); the two have to be changed together.
const char* const kHelp = R"(usage:
  navdata build --text FILE... --out DIR [--wmm COF [--date YYYY-MM-DD] [--bgl FILE]]
      Writes the Data folder files (fmcapt1, fmcapt3, fmcvor, fmcndb, fmcisc, fmcids,
      fmcrte; letters.txt and fmcvspd.fmc when the text gives take-off tables; SID\ and
      STAR\ files when it gives procedures) into DIR. With --wmm, also writes magdec.fmc
      into DIR from World Magnetic Model coefficients at --date (default 2026-01-01), and
      the same grid to --bgl (the simulator's SCENERY\magdec.bgl) when given.
  navdata build --xplane SRC --out DIR [--box S,W,N,E] [--text FILE...] [--wmm COF [--date D] [--bgl FILE]]
      Builds the Data folder from navigation data in the X-Plane text formats that FlightGear
      ships (apt.dat 1000, nav.dat 810, fix.dat 600, awy.dat 640, plain or .gz, directly in SRC
      or in SRC/Airports and SRC/Navaids, as in /usr/share/games/flightgear). Airports with a
      4-character ident and a land runway; one runway record per runway end, with the ident,
      frequency and course (magnetic with --wmm) of its localizer; VORs, NDBs, fixes; airways
      chained from their segments, one entry per chain. --box keeps one region (S,W,N,E in
      degrees; W greater than E crosses the 180th meridian). --text adds text sources (take-off
      tables, procedures); --wmm, --date and --bgl as for build --text. Lines the data files
      cannot hold (an ident too long for its field) are skipped and counted in the summary.
  navdata extract --xplane SRC --box S,W,N,E --out FILE [--wmm COF [--date D]]
      Writes the same records of one region as a text source, with the source's licence.
  navdata dump DIR --json [--ident X]...
      One JSON object: counts, database name and period, and every record of each ident.
  navdata dump DIR --magvar LAT,LON
      The magnetic variation the program reads for that position, in degrees.
  navdata find DIR IDENT [--json]
      The candidates the program's identifier search returns, one a line ("vor 12 BOS
      42.3574 -70.9895 BOSTON"), or a JSON list of {kind, index, ident, name, lat, lon}.
  navdata airway DIR NAME [--json]
      The airway's fix list as the program gets it (the points of every entry of the name
      in turn, at most 201), one a line ("ident lat lon"); with several entries each starts
      under a "# NAME entry i of n" line. JSON: a list of {entry, ident, lat, lon}.
  navdata stations --text FILE... --out FILE
      Writes the simulator's station file (SCENERY/stations.txt): airports and runway ends,
      VORs, NDBs, and per ILS runway end a localizer beyond the far end, a 3-degree glide
      slope 1000 ft past the threshold and markers 4.5 and 0.5 NM before it. A record whose
      line simhost's reader would refuse (a runway longer than it takes, a localizer outside
      the localizer band, an ident too long) is left out, and the count left out is printed.
  navdata tiles DIR --out DIR2
      Writes the ND's map tiles from the Data folder DIR into DIR2 (the simulator's
      Aircraft/Morvik/MapData): for each of the 72 tiles of 30 by 30 degrees the files
      AP<tile>.MMP, VOR<tile>.MMP, NDB<tile>.MMP and FIX<tile>.MMP, empty tiles with no
      records. Value 1 and value 2 of a record: airports their elevation in feet and runway
      count; VOR and NDB stations their frequency in kHz and 0; fixes 0 and 0.
  navdata procedures DIR ICAO
      The SIDs and STARs of an airport: each procedure, then per transition and runway
      ("TRANS.RWY:") its legs with their constraints (ident/A11000, B, T, M).

text format: one record a line, fields separated by blanks; '#' starts a comment; a name
at the end of a line takes the rest of the line. Latitudes and longitudes are decimal
degrees, north and east positive.
  DATABASE <name> <yy> <MMM> <dd> <MMM> <dd>     database name (up to 10) and active period
  AIRPORT  <icao> <lat> <lon> <elevation-ft>
  RUNWAY   <icao> <ident> <lat> <lon> <heading> <front-course> <length-ft> <ils-MHz|-> [<aid text>]
           (after its AIRPORT line; the aid text defaults to ILS, up to 7 characters)
  VOR      <ident> <lat> <lon> <frequency> <name>
  NDB      <ident> <lat> <lon> <frequency> <name>
  FIX      <ident> <lat> <lon>
  AIRWAY   <name> <part> <ident> <lat> <lon>
           one point; the points of one name and part make one airway entry, in line order
           (one name may have several parts, for airways of one name in different regions)
  REGIONS  <thousands-ft 0..9> <14 letters A..F>  take-off region by 5-degree step of OAT
  SPEEDS   <region A..F> <weight column 0..6> <v1> <vr> <v2>   column 0 is the heaviest
  SID      <icao> <name> <transition> <runway|ALL>   a procedure record; its LEG lines follow
  STAR     <icao> <name> <transition> <runway|ALL>
  LEG      <ident> <lat> <lon> <alt1> <alt2> <constraint A|B|T|M|->
)";

// Ends the process with 2 on the spot, without unwinding to the handler in main, which gives 1 for
// failures during the work. Being noreturn, it lets callers use their optionals right after a
// check.
[[noreturn]] void usage_error(const std::string& why) {
  std::cerr << "navdata: " << why << "\n(navdata --help shows the usage)\n";
  std::exit(2);
}

// The data files hold Windows-1252 text. The JSON library throws on invalid UTF-8 when it writes a
// string, so text from a record passes through here before it is put into JSON or printed.
std::string utf8(std::string_view cp1252) { return runtime::cp1252_to_utf8(cp1252); }

// Without a precision, to_chars gives the shortest text that reads back to the same float. It
// writes no closing zero, so the string is cut at the returned pointer.
std::string float_text(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A 32-bit value as the shortest decimal that reads back to it (51.4706, not 51.47060012817383).
double json_number(float v) { return std::stod(float_text(v)); }

// A file the user names written whole (a device or a FIFO that is read takes it as it stands);
// a failure throws naming the file and what the system said.
void write_output(const fs::path& file, const std::string& bytes) {
  const auto written = platform::write_file(file, bytes, platform::WriteTarget::or_device);
  if (!written.ok()) throw NavDataError(file, written.error);
}

// Works in the order options, magnetic model, text sources, source check and only then output, so
// input that is refused along the way leaves the target folder untouched.
int build(const std::vector<std::string>& args) {
  std::vector<fs::path> texts;
  std::optional<fs::path> out, wmm, bgl;
  std::string date = "2026-01-01";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves i onto it, so the loop goes on behind
    // the value.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) usage_error(a + " needs a value");
      return args[++i];
    };
    // Takes every argument up to the next one that starts with "--": "--text a.txt b.txt --out d"
    // gives two sources. The option may be repeated, and its files are added to the list.
    if (a == "--text") {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) texts.emplace_back(args[++i]);
    } else if (a == "--out") out = value();
    else if (a == "--wmm") wmm = value();
    else if (a == "--date") date = value();
    else if (a == "--bgl") bgl = value();
    else usage_error("unknown option " + a);
  }
  // Needs that span several options are checked after the loop, since the options may come in any
  // order.
  if (texts.empty()) usage_error("build needs --text FILE...");
  if (!out) usage_error("build needs --out DIR");
  if (bgl && !wmm) usage_error("--bgl needs --wmm");
  // The model and its date are checked before anything is written.
  std::optional<MagneticModel> model;
  double year = 0;
  if (wmm) {
    model = read_magnetic_model(*wmm);
    // Only a date the model cannot take is reported as a usage error. An unreadable model file
    // throws outside this block and reaches main, which exits with 1.
    try {
      year = model_decimal_year(*model, date);
    } catch (const std::invalid_argument& e) {
      usage_error("--date needs YYYY-MM-DD within the model's years: " + std::string(e.what()));
    }
  }
  // All the files go into one source in the order given, and the check then sees them together as
  // one set of records.
  NavDataSource source;
  for (const auto& t : texts) read_navdata_file(source, t);
  check_source_loadable(source);
  write_data_folder(source, *out);
  if (model) {
    // Built once and written to both places, so the FMC's grid and the simulator's are the same
    // bytes.
    const std::string grid = build_magvar_grid(*model, year, "Lunavex magnetic variation grid, " + model->name + " at " + date);
    write_output(*out / "magdec.fmc", grid);
    if (bgl) {
      // A bare file name has an empty parent path, and then there is no folder to make.
      if (bgl->has_parent_path()) fs::create_directories(bgl->parent_path());
      write_output(*bgl, grid);
    }
  }
  return 0;
}

// Fills the tables that dump, find and airway search. The folder is also stored in nav, because
// later calls such as load_departure_runways and load_airway_fixes are given nav but no folder.
void load_for_dump(NavDatabase& nav, const fs::path& dir) {
  load_airports(nav, dir);
  load_vors(nav, dir);
  load_ndbs(nav, dir);
  load_intersections(nav, dir);
  load_nav_index(nav, dir);
  load_airway_data(nav, dir);
  nav.data_folder = dir;
}

// Used for VORs and NDBs alike. Elevation is null here so that the objects of all kinds have the
// same basic keys; only airports carry a number in it.
json navaid_json(const char* kind, const NavaidRecord& r) {
  return {{"kind", kind},         {"ident", utf8(r.ident.trimmed())}, {"name", utf8(r.name.trimmed())},
          {"lat", json_number(r.lat)},         {"lon", json_number(r.lon)},                     {"frequency", utf8(r.frequency.trimmed())},
          {"elevation", nullptr}};
}

// Returns every record with this identifier: airports first, then VORs, NDBs and intersections,
// each in table order. The padding of the stored identifier is trimmed, but the comparison is
// exact, so upper and lower case matter. An identifier found nowhere gives an empty list.
json records_json(NavDatabase& nav, const std::string& ident) {
  json list = json::array();
  for (const auto& a : nav.airports) {
    if (a.ident.trimmed() != ident) continue;
    json runways = json::array();
    // The runways are read on demand into the one list nav.departure_runways, so they are copied
    // into the JSON before the next airport is looked at. If they cannot be read, the airport is
    // still listed, with an empty runway list.
    if (load_departure_runways(nav, a.runway_position, a.runway_count)) {
      for (const auto& r : nav.departure_runways)
        runways.push_back({{"ident", utf8(r.ident.trimmed())},
                           {"lat", json_number(r.lat)},
                           {"lon", json_number(r.lon)},
                           {"course", json_number(r.front_course)},
                           {"length", r.length},
                           {"ils", utf8(r.ils_text.str())},
                           {"ils_frequency", json_number(r.ils_frequency)}});
    }
    list.push_back({{"kind", "airport"}, {"ident", utf8(a.ident.trimmed())}, {"name", ""}, {"lat", json_number(a.lat)},
                    {"lon", json_number(a.lon)}, {"frequency", ""}, {"elevation", a.elevation}, {"runways", runways}});
  }
  // Identifiers are not unique, so the search goes on after a match and lists every station that
  // has it.
  for (const auto& v : nav.vors)
    if (v.ident.trimmed() == ident) list.push_back(navaid_json("vor", v));
  for (const auto& n : nav.ndbs)
    if (n.ident.trimmed() == ident) list.push_back(navaid_json("ndb", n));
  for (const auto& i : nav.intersections)
    if (i.ident.trimmed() == ident)
      list.push_back({{"kind", "intersection"}, {"ident", utf8(i.ident.trimmed())}, {"name", ""}, {"lat", json_number(i.lat)},
                      {"lon", json_number(i.lon)}, {"frequency", ""}, {"elevation", nullptr}});
  return list;
}

// Has two modes: --magvar prints one number and returns before any table is loaded, even when
// --json is given too; otherwise --json is required and the tables are loaded.
int dump(const std::vector<std::string>& args) {
  if (args.empty()) usage_error("dump needs a Data folder");
  const fs::path dir = args[0];
  bool as_json = false;
  std::vector<std::string> idents;
  std::optional<std::string> magvar;
  // An option that lacks its value fails its own condition and ends in the last branch, which is
  // why the message there says "unknown or incomplete".
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--json") as_json = true;
    else if (args[i] == "--ident" && i + 1 < args.size()) idents.push_back(args[++i]);
    else if (args[i] == "--magvar" && i + 1 < args.size()) magvar = args[++i];
    else usage_error("unknown or incomplete option " + args[i]);
  }
  if (magvar) {
    // "42.5,-71" splits into 42.5 and -71; without a comma both halves stay empty and are refused
    // below. The range tests are written as a negated "at most", so a value that is not a number
    // fails them as well.
    const auto comma = magvar->find(',');
    const auto lat = comma == std::string::npos ? std::nullopt : parse_single(magvar->substr(0, comma), '.', '.');
    const auto lon = comma == std::string::npos ? std::nullopt : parse_single(magvar->substr(comma + 1), '.', '.');
    // A place on the globe only: past 90 degrees of latitude the grid has no row, and it gave 0.
    if (!lat || !lon || !(std::fabs(*lat) <= 90) || !(std::fabs(*lon) <= 180))
      usage_error("--magvar needs LAT,LON: latitude -90 to 90, longitude -180 to 180");
    // The variation is looked up with nothing but the folder set; the navigation tables are not
    // needed for it.
    NavDatabase nav;
    nav.data_folder = dir;
    std::cout << float_text(get_magnetic_variation(nav, *lat, *lon)) << "\n";
    return 0;
  }
  if (!as_json) usage_error("dump needs --json or --magvar");
  NavDatabase nav;
  load_for_dump(nav, dir);
  json out;
  // The *_last members are the index of the last record, so 1 is added to get a count: a last
  // index of 4 means 5 records. The airway index is counted by its length, 9 to an entry, so a
  // length of 27 means 3 entries. The runway count is filled in below.
  out["counts"] = {{"airports", nav.airport_last + 1},
                   {"runways", 0},
                   {"vors", nav.vor_last + 1},
                   {"ndbs", nav.ndb_last + 1},
                   {"intersections", nav.isc_last + 1},
                   {"airways", nav.airway_index_length / 9}};
  // Adds up the counts stated in the airport records without reading the runways themselves, so
  // runways that cannot be read are still counted.
  std::int64_t runways = 0;
  for (const auto& a : nav.airports) runways += a.runway_count;
  out["counts"]["runways"] = runways;
  // The period is put together as month, day, month, day, a slash and the year: JAN, 22, FEB, 18
  // and 26 give JAN22FEB18/26.
  out["database"] = {{"name", utf8(runtime::upper(nav.nav_db_name.trimmed()))},
                     {"period", utf8(nav.nav_db_month1.str() + nav.nav_db_day1.str() + nav.nav_db_month2.str() +
                                     nav.nav_db_day2.str() + "/" + nav.nav_db_year.str())}};
  // Records follow the order of the --ident options. An identifier without a match adds nothing,
  // and one given twice is listed twice.
  json records = json::array();
  for (const auto& ident : idents)
    for (auto& r : records_json(nav, ident)) records.push_back(std::move(r));
  out["records"] = records;
  std::cout << out.dump(2) << "\n";
  return 0;
}

const char* kind_name(std::int16_t kind) {
  switch (kind) {
    case table_kind::kVor: return "vor";
    case table_kind::kNdb: return "ndb";
    case table_kind::kIntersection: return "intersection";
    default: return "other";
  }
}

// The arguments go by position: the folder, the identifier and then, at most, --json.
int find(const std::vector<std::string>& args) {
  if (args.size() < 2) usage_error("find needs a Data folder and an identifier");
  const bool as_json = args.size() > 2 && args[2] == "--json";
  if (args.size() > 3 || (args.size() == 3 && !as_json)) usage_error("unknown option " + args.back());
  NavDatabase nav;
  load_for_dump(nav, args[0]);
  // The search returns its result inside nav: selection_count, and that many leading elements of
  // selection_list.
  find_ident_in_databases(nav, args[1]);
  // A negative count means the identifier itself was refused. A count of 0 is a valid search
  // without a match, which prints nothing, or an empty list in JSON, and exits with 0.
  if (nav.selection_count < 0) {
    std::cerr << "navdata: an identifier has 1 to 5 characters\n";
    return 1;
  }
  json list = json::array();
  for (std::int32_t i = 0; i < nav.selection_count; ++i) {
    // A candidate holds only a kind and an index, and the index counts within the table of that
    // kind. It is checked against the table's size before use and the candidate is skipped if it
    // lies outside; a negative index would become a huge number in the cast and be skipped as
    // well.
    const auto& c = nav.selection_list[static_cast<std::size_t>(i)];
    const auto at = static_cast<std::size_t>(c.record_index);
    std::string ident, name;
    float lat = 0, lon = 0;
    // Intersections have no name, so name stays empty and the text line ends after the longitude.
    if (c.table_kind == table_kind::kIntersection) {
      if (at >= nav.intersections.size()) continue;
      const auto& r = nav.intersections[at];
      ident = r.ident.trimmed();
      lat = r.lat;
      lon = r.lon;
    } else {
      const auto& table = c.table_kind == table_kind::kVor ? nav.vors : nav.ndbs;
      if (at >= table.size()) continue;
      ident = table[at].ident.trimmed();
      name = table[at].name.trimmed();
      lat = table[at].lat;
      lon = table[at].lon;
    }
    if (as_json) {
      list.push_back({{"kind", kind_name(c.table_kind)}, {"index", c.record_index}, {"ident", utf8(ident)},
                      {"name", utf8(name)}, {"lat", json_number(lat)}, {"lon", json_number(lon)}});
    } else {
      std::cout << kind_name(c.table_kind) << " " << c.record_index << " " << utf8(ident) << " " << float_text(lat)
                << " " << float_text(lon) << (name.empty() ? "" : " " + utf8(name)) << "\n";
    }
  }
  if (as_json) std::cout << list.dump(2) << "\n";
  return 0;
}

// Works in two passes. The first takes the flat fix list as the program builds it, which does not
// say where an entry ends; the second reads the entries again only to count their points and so
// label each fix with its entry.
int airway(const std::vector<std::string>& args) {
  if (args.size() < 2) usage_error("airway needs a Data folder and an airway name");
  const bool as_json = args.size() > 2 && args[2] == "--json";
  if (args.size() > 3 || (args.size() == 3 && !as_json)) usage_error("unknown option " + args.back());
  NavDatabase nav;
  load_for_dump(nav, args[0]);
  // The fix list exactly as the route pages get it: every entry of the name in turn, up to
  // the program's capacity.
  if (!load_airway_fixes(nav, args[1]))
    throw NavDataError(nav.data_folder / "fmcrte.fmc", "an entry of airway " + args[1] + " lies outside the file");
  const auto count = static_cast<std::size_t>(nav.airway_fix_count);
  // The directory entry each fix of the list came from (1-based), for the labels.
  std::vector<std::size_t> entry_of;
  const auto entries = find_airway_entries(nav, args[1]);
  // Adds one label for each point of an entry. With room for 5 fixes and entries of 3 and 4
  // points, the labels are 1 1 1 2 2 2 2, and the loop stops there because 5 are reached.
  for (std::size_t e = 0; e < entries.size() && entry_of.size() < count; ++e) {
    std::string name;
    std::vector<AirwayFix> points;
    if (read_airway_entry(nav, entries[e], name, points)) entry_of.insert(entry_of.end(), points.size(), e + 1);
  }
  // Brings the labels to exactly one per fix, since both lists are indexed together below. The 7
  // labels of the example are cut to 1 1 1 2 2; if there were too few, the last label, or 1 when
  // there is none, would fill the rest.
  entry_of.resize(count, entry_of.empty() ? 1 : entry_of.back());
  // The label of the last fix, so entries that begin beyond the capacity are not counted: if two
  // of three entries already fill the list, the headings say "of 2".
  const std::size_t shown_entries = entry_of.empty() ? 0 : entry_of.back();
  json list = json::array();
  for (std::size_t i = 0; i < count; ++i) {
    const AirwayFix& p = nav.airway_fixes[i];
    if (as_json) {
      list.push_back({{"entry", entry_of[i]}, {"ident", utf8(p.ident.trimmed())}, {"lat", json_number(p.lat)}, {"lon", json_number(p.lon)}});
      continue;
    }
    // A heading comes before the first fix and wherever the label changes, with an empty line
    // ahead of all but the first. If all the fixes carry label 1, the output stays a plain list.
    if (shown_entries > 1 && (i == 0 || entry_of[i] != entry_of[i - 1]))
      std::cout << (i ? "\n" : "") << "# " << utf8(runtime::trim(args[1])) << " entry " << entry_of[i] << " of " << shown_entries << "\n";
    std::cout << utf8(p.ident.trimmed()) << " " << float_text(p.lat) << " " << float_text(p.lon) << "\n";
  }
  if (as_json) std::cout << list.dump(2) << "\n";
  return 0;
}

// Reads only the procedure files, so nav gets its folder and none of the tables are loaded. A
// failure that is reported sets the exit code to 1, but the listing goes on with whatever else can
// be read.
int procedures(const std::vector<std::string>& args) {
  if (args.size() != 2) usage_error("procedures needs a Data folder and an airport");
  NavDatabase nav;
  nav.data_folder = args[0];
  ProcedureSide side;
  side.airport = args[1];
  int status = 0;
  // SIDs come first, then STARs; a failure in one does not keep the other from being listed.
  for (const bool sids : {true, false}) {
    const ProcedureResult listed = sids ? get_sids(nav, side.airport) : get_stars(nav, side.airport);
    if (!listed.ok()) {
      std::cerr << "navdata: " << listed.error << "\n";
      status = 1;
      continue;
    }
    // A reference, not a copy: the calls below put the transitions and legs into this same object,
    // and they are read through it after each call.
    const ProcedureLists& lists = sids ? nav.sids : nav.stars;
    for (std::int16_t i = 0; i < lists.procedure_count; ++i) {
      const std::string full_name = lists.procedures[static_cast<std::size_t>(i)].full_name.trimmed();
      std::cout << (sids ? "SID " : "STAR ") << utf8(full_name) << "\n";
      const ProcedureResult t = sids ? get_transition_sid(nav, side, full_name) : get_transition(nav, side, full_name);
      if (!t.ok()) {
        std::cerr << "navdata: " << t.error << "\n";
        status = 1;
        continue;
      }
      // Copied so that the loop runs over a fixed list while the segment calls inside it work on
      // nav again.
      const std::vector<ProcedureTransition> transitions = lists.transitions;
      for (const auto& tr : transitions) {
        // Joins transition and runway with a dot: BOS and 04R give "BOS.04R". The same text is the
        // printed label and the key for looking up the legs.
        const std::string key = tr.transition.trimmed() + "." + tr.runway.trimmed();
        std::cout << "  " << utf8(key) << ":";
        // Has to be set before the legs are fetched, because the key names only the transition and
        // the runway, not the procedure.
        side.selected_procedure = full_name;
        bool found = false;
        // Success and found are separate answers, and legs are printed only when both hold.
        // Otherwise the line ends after the colon.
        const ProcedureResult legs = sids ? get_sid_segments(nav, side, key, found) : get_star_segments(nav, side, key, found);
        if (legs.ok() && found)
          for (const auto& leg : lists.segment) {
            std::cout << " " << utf8(leg.ident.trimmed());
            // A leg without a constraint is printed as its identifier alone. Constraint A with
            // 11000 adds "/A11000"; a second altitude that is not 0 follows after a dash, so B
            // with 12000 and 10000 adds "/B12000-10000".
            const std::string c = runtime::trim(leg.constraint.str());
            if (!c.empty()) std::cout << "/" << c << leg.alt1 << (leg.alt2 ? "-" + std::to_string(leg.alt2) : "");
          }
        std::cout << "\n";
      }
    }
  }
  return status;
}

}  // namespace

// Prints the help both when asked and when there are no arguments, but only the request counts as
// success: no arguments give 2.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kHelp;
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  // The command's name is dropped, so each command finds its own first argument at index 0.
  args.erase(args.begin());
  try {
    // Must come before the plain build below, whose option loop does not know --xplane and would
    // refuse it as an unknown option.
    if (command == "build" && navdata::xplane::names_xplane_source(args)) return navdata::xplane::build_command(args);
    if (command == "extract") return navdata::xplane::extract_command(args);
    if (command == "build") return build(args);
    if (command == "dump") return dump(args);
    if (command == "find") return find(args);
    if (command == "airway") return airway(args);
    if (command == "procedures") return procedures(args);
    if (command == "stations") return navdata::stations_command(args);
    if (command == "tiles") {
      // Wrong arguments to tiles come back as an exception. It is caught here so that the exit
      // code is 2, as for other usage errors; the outer handler would catch it too, but gives 1.
      try {
        return navdata::tiles_command(args);
      } catch (const std::invalid_argument& e) {
        usage_error(e.what());
      }
    }
    // Does not return, so no path leaves the try block without an exit code.
    usage_error("unknown command " + command);
  } catch (const std::exception& e) {
    std::cerr << "navdata: " << e.what() << "\n";
    return 1;
  }
}

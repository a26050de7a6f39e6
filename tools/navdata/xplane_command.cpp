/*
 * Carries out the two commands in one pass: the arguments become Options, an optional magnetic
 * model is read, the source folder becomes Data, and that is converted to a NavDataSource, which
 * build writes as a Data folder and extract as a commented text file. Usage mistakes are thrown as
 * UsageError while parsing or checking the date and turn into status 2 inside each command. Other
 * exceptions pass through to the caller. Options are checked before the source is read, and output
 * is written only after reading and converting have succeeded.
 */
#include "tools/navdata/xplane_command.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "fmc/navdb/magnetic_model.h"
#include "fmc/navdb/navdata_writer.h"
#include "platform/sys/paths.h"
#include "tools/navdata/xplane.h"
#include "tools/navdata/xplane_source.h"

namespace navdata::xplane {

namespace fs = std::filesystem;

namespace {

// date takes effect only together with --wmm. box_text keeps the region as typed, so that extract
// can quote it in its header.
struct Options {
  std::optional<fs::path> xplane, out, wmm, bgl;
  std::optional<Box> box;
  std::vector<fs::path> texts;
  std::string date = "2026-01-01";
  std::string box_text;
};

// Not derived from std::exception, so a handler for that type would not see it; each command has
// to catch it itself.
struct UsageError {
  std::string why;
};

Options parse_options(const std::vector<std::string>& args, bool texts_allowed) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own i onto the value, so a branch must call it exactly once. The value is
    // taken as it stands, even with a leading dash, which lets --box accept -1,-1,1,1.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--xplane") {
      o.xplane = value();
    } else if (a == "--out") {
      o.out = value();
    } else if (a == "--box") {
      o.box_text = value();
      o.box = parse_box(o.box_text);
      if (!o.box) throw UsageError{"--box needs S,W,N,E: four numbers, latitudes -90..90 with S <= N, longitudes -180..180"};
    } else if (a == "--wmm") {
      o.wmm = value();
    } else if (a == "--date") {
      o.date = value();
    } else if (a == "--bgl" && texts_allowed) {
      o.bgl = value();
    } else if (a == "--text" && texts_allowed) {
      while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.texts.emplace_back(args[++i]);
      // The files run up to the next word starting with "--", so other options can follow the
      // list.
      if (o.texts.empty()) throw UsageError{"--text needs FILE..."};
    } else {
      throw UsageError{"unknown option " + a};
    }
  }
  if (!o.xplane) throw UsageError{"--xplane SRC is needed"};
  if (!o.out) throw UsageError{"--out is needed"};
  if (o.bgl && !o.wmm) throw UsageError{"--bgl needs --wmm"};
  return o;
}

int usage(const UsageError& e) {
  std::cerr << "navdata: " << e.why << "\n(navdata --help shows the usage)\n";
  return 2;
}

struct Magnetic {
  lunavex::MagneticModel model;
  double year = 0;
};

// Reading the model stands outside the try, so its failures are not turned into usage errors; a
// date the model rejects is.
std::optional<Magnetic> read_magnetic(const Options& o) {
  if (!o.wmm) return std::nullopt;
  Magnetic m{lunavex::read_magnetic_model(*o.wmm), 0};
  try {
    m.year = lunavex::model_decimal_year(m.model, o.date);
  } catch (const std::invalid_argument& e) {
    throw UsageError{"--date needs YYYY-MM-DD within the model's years: " + std::string(e.what())};
  }
  return m;
}

// The returned function refers to the caller's m, so that object must outlive it; both commands
// keep it in a local until add_to_source is done.
Declination declination_of(const std::optional<Magnetic>& m) {
  if (!m) return {};
  return [&m](double lat, double lon) { return lunavex::magnetic_declination(m->model, m->year, lat, lon); };
}

// Counts runway ends, not strips: an airport with two strips prints as 4 runways.
void print_summary(const Data& data) {
  std::size_t runways = 0;
  for (const Airport& a : data.airports) runways += a.runways.size();
  std::cout << "navdata: " << data.airports.size() << " airports, " << runways << " runways, " << data.vors.size()
            << " VORs, " << data.ndbs.size() << " NDBs, " << data.fixes.size() << " intersections, "
            << data.airways.size() << " airways; " << skipped_summary(data.skipped) << "\n";
}

void write_or_fail(const fs::path& file, const std::string& bytes) {
  if (!file.parent_path().empty()) fs::create_directories(file.parent_path());
  const auto written = platform::write_file(file, bytes, platform::WriteTarget::or_device);
  if (!written.ok()) throw lunavex::NavDataError(file, written.error);
}

// A source line as a comment: printable ASCII only, wrapped.
void add_wrapped(std::vector<std::string>& lines, const std::string& text) {
  std::string clean;
  // The unsigned type matters: as a signed char the byte 0xA9 would be negative and never match.
  for (unsigned char c : text) {
    if (c == 0xA9) clean += "(C)";
    else clean += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  std::string line;
  std::size_t at = 0;
  while (at < clean.size()) {
    std::size_t end = clean.find(' ', at);
    if (end == std::string::npos) end = clean.size();
    const std::string word = clean.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    // The 1 is the joining blank: 87 + 1 + 4 = 92 still fits, while 88 + 1 + 4 starts a new line.
    // A word longer than 92 stands uncut on a line of its own.
    if (!line.empty() && line.size() + 1 + word.size() > 92) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

bool names_xplane_source(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--xplane") != args.end();
}

int build_command(const std::vector<std::string>& args) {
  try {
    const Options o = parse_options(args, true);
    const std::optional<Magnetic> magnetic = read_magnetic(o);
    const Data data = read_source(*o.xplane, o.box.value_or(Box{}));
    lunavex::NavDataSource source;
    add_to_source(data, source, declination_of(magnetic));
    for (const fs::path& t : o.texts) lunavex::read_navdata_file(source, t);
    // Runs before anything is written, so a source refused here leaves the output folder
    // untouched.
    lunavex::check_source_loadable(source);
    lunavex::write_data_folder(source, *o.out);
    if (magnetic) {
      const std::string grid = lunavex::build_magvar_grid(
          magnetic->model, magnetic->year, "Lunavex magnetic variation grid, " + magnetic->model.name + " at " + o.date);
      write_or_fail(*o.out / "magdec.fmc", grid);
      if (o.bgl) write_or_fail(*o.bgl, grid);
    }
    print_summary(data);
    return 0;
  } catch (const UsageError& e) {
    return usage(e);
  }
}

int extract_command(const std::vector<std::string>& args) {
  try {
    const Options o = parse_options(args, false);
    if (!o.box) throw UsageError{"extract needs --box S,W,N,E"};
    const std::optional<Magnetic> magnetic = read_magnetic(o);
    const Data data = read_source(*o.xplane, *o.box);
    lunavex::NavDataSource source;
    add_to_source(data, source, declination_of(magnetic));
    std::vector<std::string> header = {
        "Navigation data of the region " + o.box_text + " (south, west, north, east), extracted with",
        "navdata extract from the X-Plane-format files of FlightGear" +
            (data.data_cycle.empty() ? std::string(".") : " (data cycle " + data.data_cycle + ")."),
        "NOT FOR REAL-WORLD NAVIGATION.",
        magnetic ? "Front courses are magnetic (" + magnetic->model.name + " at " + o.date + ")."
                 : std::string("Front courses are true."),
        "SPDX-License-Identifier: GPL-2.0-or-later, like its source, whose notice follows:",
        ""};
    if (!data.version_lines.empty()) add_wrapped(header, data.version_lines.front());
    header.push_back("");
    add_wrapped(header, "Left out: " + skipped_summary(data.skipped) + ".");
    write_or_fail(*o.out, format_navdata_text(source, header));
    print_summary(data);
    return 0;
  } catch (const UsageError& e) {
    return usage(e);
  }
}

}  // namespace navdata::xplane

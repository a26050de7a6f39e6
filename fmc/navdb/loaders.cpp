/*
 * Fills a NavDatabase from the binary and text files of a data folder, and reads the runways of
 * one airport on demand. The table loaders read a whole file, check it, build the result in local
 * variables and assign it to the database last, so a NavDataError leaves the table being loaded as
 * it was. Airports, VORs, NDBs and intersections must be loaded before the name index, whose entry
 * counts are checked against them, and airports before the runway check. Damage that merely
 * disables some airways or runways does not throw but is added to load_problems. Runway and
 * magnetic variation lookups later find their files through the stored data_folder.
 */
#include "fmc/navdb/loaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "aero/magnetic_variation.h"
#include "fmc/navdb/data_files.h"
#include "fmc/navdb/geodesy.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {
namespace fs = std::filesystem;
namespace {

// Goes through resolve_path instead of joining the parts directly, so the loaders share one way of
// finding a name in the folder.
fs::path data_file(const fs::path& folder, std::string_view name) { return platform::resolve_path(folder, name); }

// The whole file; a missing, empty or oversized one, or one that is no regular file (a FIFO or
// a device is never opened to wait on), is refused by name.
std::string read_data_file(const fs::path& path) {
  runtime::FileRead read = runtime::read_regular_file(path, runtime::kDataFileLimit);
  std::error_code ec;
  // Asked of the directory entry itself, without following a link. A link whose target is gone
  // therefore counts as present and is reported as unreadable, not as missing.
  if (!read.ok() && fs::symlink_status(path, ec).type() == fs::file_type::not_found)
    throw NavDataError(path, "the file is missing");
  if (!read.ok()) throw NavDataError(path, "the file cannot be read: it " + read.error);
  if (read.bytes.empty()) throw NavDataError(path, "the file is empty");
  // The bytes are a member of a local object, which a plain return would copy; the move avoids
  // duplicating a whole file.
  return std::move(read.bytes);
}

// Whole-table load: the last index is the length over the record size minus one, rounded
// halves to even; a trailing fragment counted by the rounding reads its missing bytes as 0.
template <class Image>
void load_table(const fs::path& path, std::vector<typename Image::Record>& table, std::int32_t& last) {
  std::string bytes = read_data_file(path);
  // With a record size of 10, 25 bytes give 1.5, rounded to 2: three records, the last padded with
  // five zero bytes. 35 bytes give 2.5, also rounded to 2: three records, the last five bytes
  // dropped. Exactly half a record gives -0.5, which rounds to zero and still loads one padded
  // record.
  const double last_index = runtime::round_half_even(static_cast<double>(bytes.size()) / Image::size - 1.0);
  if (last_index < 0) throw NavDataError(path, "the file holds no whole record");
  // Keeps the last index within the 32-bit integer it is stored in.
  if (last_index > 2e9) throw NavDataError(path, "the file is too large");
  const auto n = static_cast<std::size_t>(last_index) + 1;
  // Pads or cuts the buffer to whole records, so the reads below stay inside it.
  bytes.resize(n * Image::size, '\0');
  std::vector<typename Image::Record> loaded;
  loaded.reserve(n);
  for (std::size_t i = 0; i < n; ++i) loaded.push_back(files::read_image<Image>(bytes.data() + i * Image::size));
  // Table and last index change together and only once every record is read; the other loaders
  // rely on last being the table size minus one.
  table = std::move(loaded);
  last = static_cast<std::int32_t>(n) - 1;
}

// The same for a table of places: a file with a record off the globe (or not a number) is
// damaged and refused whole, as no search or leg could use that place.
template <class Image>
void load_places(const fs::path& path, std::vector<typename Image::Record>& table, std::int32_t& last) {
  std::vector<typename Image::Record> loaded;
  std::int32_t loaded_last = -1;
  // Loads into local variables first, so a file refused for one bad position leaves the caller's
  // table and last index alone.
  load_table<Image>(path, loaded, loaded_last);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    const auto& r = loaded[i];
    // The record number in the message counts from 1, while the table counts from 0.
    if (!position_on_globe(r.lat, r.lon))
      throw NavDataError(path, "record " + std::to_string(i + 1) + " lies off the globe");
  }
  table = std::move(loaded);
  last = loaded_last;
}

// Reads bytes of the index file with every length checked against what is left.
struct IndexReader {
  // References to the caller's path and bytes: both must outlive the reader.
  const fs::path& path;
  const std::string& bytes;
  // Offset of the next unread byte. i32 and slots advance it; need only checks and leaves it in
  // place.
  std::size_t at = 0;

  void need(std::size_t n, const char* what) const {
    // Compares with the bytes left instead of adding n to the offset, as that sum could wrap for a
    // huge n. The first test keeps the subtraction from going below zero.
    if (at > bytes.size() || bytes.size() - at < n)
      throw NavDataError(path, std::string("the file ends inside ") + what);
  }
  std::int32_t i32(const char* what) {
    need(4, what);
    std::int32_t v;
    // Copied byte by byte because a value in the file need not be aligned; the bytes are taken in
    // the machine's own order.
    std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  }
  // An index string of (count_minus_one + 1) slots of `width` characters.
  std::string slots(std::int32_t count_minus_one, std::size_t width, const char* what) {
    // The file stores the last index, not the count: -1 is a valid empty list and yields an empty
    // string, and anything lower is damage.
    if (count_minus_one < -1) throw NavDataError(path, std::string("negative count of the ") + what);
    // Widened to 64 bits before 1 is added, since the largest 32-bit value would overflow. A count
    // of 9 with width 5 asks for 50 bytes.
    const std::size_t n = (static_cast<std::size_t>(static_cast<std::int64_t>(count_minus_one) + 1)) * width;
    need(n, what);
    std::string s = bytes.substr(at, n);
    at += n;
    return s;
  }
};

// An index slot stands for the table record of the same number, so an index longer than its table
// would lead to records that do not exist. A shorter index is accepted.
void check_index_fits(const fs::path& path, const std::string& index, std::size_t width, std::int32_t table_last,
                      const char* what) {
  const auto slots = static_cast<std::int64_t>(index.size() / width);
  if (slots > static_cast<std::int64_t>(table_last) + 1)
    throw NavDataError(path, std::string("the ") + what + " index has " + std::to_string(slots) +
                                 " entries but the table holds " + std::to_string(table_last + 1));
}

// Whether a record of fmcapt3.fmc is a runway: an ident of printable characters and a place on
// the globe. A record of zeros has no ident; one of 0xFF no number for a place.
bool runway_record_usable(const RunwayRecord& r) {
  const std::string ident = r.ident.trimmed();
  if (ident.empty()) return false;
  for (const char c : ident)
    if (c < 0x20 || c > 0x7E) return false;
  return position_on_globe(r.lat, r.lon);
}

// The most runway ends an airport's list is sorted for as the program sorts it; a longer list
// (a damaged count, never an airport) is sorted in n log n, the same order for distinct idents.
constexpr std::size_t kSelectionSortedRunways = 256;

// Sorts by ident in character-code order, taking the first of equal idents, as a selection sort.
void sort_runways(std::vector<RunwayRecord>& list) {
  if (list.size() > kSelectionSortedRunways) {
    // Idents are compared as strings in both branches. Only equal idents can end up in a different
    // order: the selection sort turns B1, B2, A (both B the same ident) into A, B2, B1 by its
    // swap, while the stable sort keeps B1 ahead of B2.
    std::stable_sort(list.begin(), list.end(),
                     [](const RunwayRecord& a, const RunwayRecord& b) { return a.ident.str() < b.ident.str(); });
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A start value above idents made of digits and capital letters. If no entry compares lower,
    // minimum_index is still i and the swap leaves the entry in place.
    std::string minimum = "zzzzzzzzzz";
    std::size_t minimum_index = i;
    for (std::size_t j = i; j < list.size(); ++j) {
      const std::string ident = list[j].ident.str();
      // A strict comparison, so a later equal ident does not replace the one already found.
      if (minimum > ident) {
        minimum = ident;
        minimum_index = j;
      }
    }
    std::swap(list[i], list[minimum_index]);
  }
}

// Reads the runway records of one airport straight from the file and reports trouble by returning
// false, not by throwing. On false the caller's list keeps its former contents; a count of 0 is a
// success that empties it.
bool load_runways(const NavDatabase& nav, std::vector<RunwayRecord>& list, std::int32_t position, std::int32_t count) {
  if (count < 0) return false;
  if (count == 0) {
    list.clear();
    return true;
  }
  // Relies on nav.data_folder, which load_airports sets, so the airports must have been loaded
  // first.
  const fs::path path = data_file(nav.data_folder, "fmcapt3.fmc");
  // Positions in the file count bytes from 1: position 1 is offset 0, hence the subtraction below.
  if (position < 1) return false;
  // Multiplied in 64 bits, so a damaged count cannot wrap to a small size that would pass the
  // length check.
  const std::uint64_t bytes_needed = static_cast<std::uint64_t>(count) * files::RunwayImage::size;
  const runtime::FileRead read =
      runtime::read_regular_file_part(path, static_cast<std::uint64_t>(position) - 1, bytes_needed);
  // A part shorter than asked for means that the list runs past the end of the file; nothing is
  // taken from it.
  if (!read.ok() || read.bytes.size() != bytes_needed) return false;
  const std::string& bytes = read.bytes;

  static const runtime::FixedText<7> kNoAidText("       ");
  std::vector<RunwayRecord> loaded;
  loaded.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(i) * files::RunwayImage::size;
    auto r = files::read_image<files::RunwayImage>(bytes.data() + at);
    // A runway without an ident or off the globe (or not a number) marks damaged records: none
    // is taken.
    if (!runway_record_usable(r)) return false;
    // A field of seven blanks becomes a visible text of the same seven characters; other texts
    // stay as read.
    if (r.ils_text == kNoAidText) r.ils_text = "NO ILS ";
    loaded.push_back(r);
  }
  // Sorted before it is handed over, so an index into the list follows ident order and not the
  // order in the file.
  sort_runways(loaded);
  list = std::move(loaded);
  return true;
}

}  // namespace

// Copies the simulator's variation file into the data folder unless an entry of that name, in
// whatever letter case, is there already. An existing file is kept without a look at its contents.
// To have an effect on a load, this must run before load_magnetic_variation.
void install_magdec_file(const fs::path& data_folder, const fs::path& sim_root) {
  const fs::path existing = platform::find_entry_nocase(data_folder, "magdec.fmc");
  if (!existing.empty() && runtime::upper(runtime::trim(existing.filename().string())) == "MAGDEC.FMC") return;
  const fs::path source = platform::resolve_path(sim_root, "SCENERY\\magdec.bgl");
  const runtime::FileRead read = runtime::read_regular_file(source, runtime::kDataFileLimit);
  // Unlike read_data_file, an empty source is not refused here; only a failed read throws.
  if (!read.ok()) throw NavDataError(source, "the simulator's magnetic variation file " + read.error);
  const std::string& bytes = read.bytes;
  const fs::path target = data_folder / "magdec.fmc";
  if (const auto written = platform::write_file(target, bytes); !written.ok()) throw NavDataError(target, written.error);
}

// These records are not places, so they go through load_table without the globe check.
// load_navigation_tables does not call this one.
void load_mouse_list(NavDatabase& nav, const fs::path& data_folder) {
  load_table<files::CduKeyImage>(data_file(data_folder, "mouse_list.fmc"), nav.cdu_keys, nav.cdu_key_last);
}

void load_airports(NavDatabase& nav, const fs::path& data_folder) {
  load_places<files::AirportImage>(data_file(data_folder, "fmcapt1.fmc"), nav.airports, nav.airport_last);
  // Set after the load succeeded: runway reads use this folder with positions taken from the
  // airport table, so the two must belong together.
  nav.data_folder = data_folder;
}

void load_vors(NavDatabase& nav, const fs::path& data_folder) {
  load_places<files::NavaidImage>(data_file(data_folder, "fmcvor.fmc"), nav.vors, nav.vor_last);
}

void load_ndbs(NavDatabase& nav, const fs::path& data_folder) {
  load_places<files::NavaidImage>(data_file(data_folder, "fmcndb.fmc"), nav.ndbs, nav.ndb_last);
}

void load_intersections(NavDatabase& nav, const fs::path& data_folder) {
  load_places<files::IntersectionImage>(data_file(data_folder, "fmcisc.fmc"), nav.intersections, nav.isc_last);
}

// Reads the index file front to back: a 16-bit length, that many bytes to skip, the database name
// and dates, then four lists, each a stored last index followed by fixed-width slots. The order of
// the reads is the file format. The four tables must be loaded beforehand, since their last
// indexes bound the lists.
void load_nav_index(NavDatabase& nav, const fs::path& data_folder) {
  const fs::path path = data_file(data_folder, "fmcids.fmc");
  const std::string bytes = read_data_file(path);
  IndexReader r{path, bytes};
  r.need(2, "the header length");
  std::int16_t h;
  std::memcpy(&h, bytes.data(), 2);
  // Tested while still signed; converted to an unsigned size, a negative length would become an
  // enormous one.
  if (h < 0) throw NavDataError(path, "negative header length");
  r.at = 2;
  r.need(static_cast<std::size_t>(h), "the header");
  r.at += static_cast<std::size_t>(h);
  r.need(files::NavIndexHeaderImage::size, "the database name and dates");
  const auto header = files::read_image<files::NavIndexHeaderImage>(bytes.data() + r.at);
  r.at += files::NavIndexHeaderImage::size;
  // The inner call reads the count and moves the offset past it before slots takes the characters
  // that follow.
  std::string airports = r.slots(r.i32("the airport count"), 5, "airport index");
  std::string iscs = r.slots(r.i32("the intersection count"), 6, "intersection index");
  std::string vors = r.slots(r.i32("the VOR count"), 4, "VOR index");
  std::string ndbs = r.slots(r.i32("the NDB count"), 4, "NDB index");
  check_index_fits(path, airports, 5, nav.airport_last, "airport");
  check_index_fits(path, iscs, 6, nav.isc_last, "intersection");
  check_index_fits(path, vors, 4, nav.vor_last, "VOR");
  check_index_fits(path, ndbs, 4, nav.ndb_last, "NDB");

  // Reached when all four indexes have passed, so a refused file leaves the former name, dates and
  // indexes together.
  nav.nav_db_name = header.nav_db_name;
  nav.nav_db_year = header.nav_db_year;
  nav.nav_db_month1 = header.nav_db_month1;
  nav.nav_db_day1 = header.nav_db_day1;
  nav.nav_db_month2 = header.nav_db_month2;
  nav.nav_db_day2 = header.nav_db_day2;
  nav.airport_index = std::move(airports);
  nav.isc_index = std::move(iscs);
  nav.vor_index = std::move(vors);
  nav.ndb_index = std::move(ndbs);
}

// Reads a 10 by 14 grid of letters from a text file and the speed records from a binary one. Both
// are complete before either is stored, so regions and speeds change as a pair.
void load_takeoff_speed_tables(NavDatabase& nav, const fs::path& data_folder) {
  const fs::path letters_path = data_file(data_folder, "letters.txt");
  const std::string text = read_data_file(letters_path);
  TakeoffRegionGrid grid{};
  int item = 0;
  std::size_t at = 0;
  // The bound includes the end of the text: a last pass there sees an empty field, which is not
  // counted. Anything after 140 items is ignored.
  while (at <= text.size() && item < 140) {
    std::size_t end = text.find_first_of(",\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string field = runtime::trim(text.substr(at, end - at));
    // Tells a field ended by a line break from one ended by a comma. In "A,B" and a line break, B
    // counts as an item; after a trailing comma the empty field before the break does not.
    const bool line_break = end < text.size() && (text[end] == '\r' || text[end] == '\n');
    // A line break directly after an item, or an empty line, separates nothing further.
    if (!(field.empty() && line_break)) {
      if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
      // Items fill the grid row by row: item 30 goes to row 2, column 2. A letter C is stored as
      // 2. Any other text, or an empty field between commas, still uses up its cell and leaves it
      // at 0, the same value as A.
      if (field.size() == 1 && field[0] >= 'A' && field[0] <= 'F') grid[item / 14][item % 14] = static_cast<std::int16_t>(field[0] - 'A');
      if (!(field.empty() && end == text.size())) ++item;
    }
    // Steps over the second character of a CR LF pair, so that the pair counts as one break.
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    at = end + 1;
  }
  if (item < 140)
    throw NavDataError(letters_path, "the file holds " + std::to_string(item) + " of the 140 take-off regions");

  const fs::path speeds_path = data_file(data_folder, "fmcvspd.fmc");
  const std::string bytes = read_data_file(speeds_path);
  // The loop below does not check lengths, so the whole size is tested here. Bytes beyond the
  // records are ignored.
  if (bytes.size() < files::kTakeoffSpeedFileSize)
    throw NavDataError(speeds_path, "the file is shorter than its 42 speed records");
  TakeoffSpeedTable speeds{};
  std::size_t p = 0;
  // Records follow one another row by row, so the loop order decides which cell each one lands in.
  for (auto& row : speeds)
    for (auto& cell : row) {
      cell = files::read_image<files::TakeoffSpeedsImage>(bytes.data() + p);
      p += files::TakeoffSpeedsImage::size;
    }
  nav.takeoff_regions = grid;
  nav.takeoff_speeds = speeds;
}

// Keeps the airway names and the place of the directory; the points themselves are not stored
// here. A bad name index or directory refuses the file, whereas airways with points beyond the end
// are only counted and reported.
void load_airway_data(NavDatabase& nav, const fs::path& data_folder) {
  const fs::path path = data_file(data_folder, "fmcrte.fmc");
  const std::string bytes = read_data_file(path);
  if (bytes.size() < files::AirwayFileHeaderImage::size) throw NavDataError(path, "the file ends inside its header");
  const auto header = files::read_image<files::AirwayFileHeaderImage>(bytes.data());
  const std::size_t after_header = bytes.size() - files::AirwayFileHeaderImage::size;
  // The sign is tested first, as the conversion to an unsigned size would hide it.
  if (header.airway_index_length < 0 || static_cast<std::size_t>(header.airway_index_length) > after_header)
    throw NavDataError(path, "the airway name index runs past the end of the file");
  // Nine characters per name; an index of 20 bytes gives two entries. With no entries the
  // directory position is not checked, since nothing is read there.
  const std::size_t entries = static_cast<std::size_t>(header.airway_index_length) / 9;
  if (entries > 0) {
    // The position counts from 1 and the sum is formed in 64 bits. A directory at position 101
    // starts at offset 100 and may end exactly at the file size.
    const std::int64_t directory_end = static_cast<std::int64_t>(header.airway_directory_position) - 1 +
                                       static_cast<std::int64_t>(files::AirwayDirectoryEntryImage::size * entries);
    if (header.airway_directory_position < 1 || directory_end > static_cast<std::int64_t>(bytes.size()))
      throw NavDataError(path, "the airway directory lies outside the file");
  }
  // Directory entries whose points lie past the end (a cut table) name airways that cannot be
  // entered: the load says so once instead of leaving each VIA to fail without a word.
  std::size_t cut = 0;
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t at = static_cast<std::size_t>(header.airway_directory_position) - 1 +
                           i * files::AirwayDirectoryEntryImage::size;
    const auto e = files::read_image<files::AirwayDirectoryEntryImage>(bytes.data() + at);
    // last_point is an index, so a value of 4 means five points. With points_position 101 the
    // airway ends at 100 plus five point records.
    const std::int64_t end = static_cast<std::int64_t>(e.points_position) - 1 +
                             (static_cast<std::int64_t>(e.last_point) + 1) * files::AirwayPointImage::size;
    if (e.points_position < 1 || e.last_point < 0 || end > static_cast<std::int64_t>(bytes.size())) ++cut;
  }
  if (cut > 0)
    nav.load_problems.push_back(path.string() + ": " + std::to_string(cut) + " of " + std::to_string(entries) +
                                " airways run past the end of the file; they cannot be entered");
  nav.airway_index_length = header.airway_index_length;
  nav.airway_directory_position = header.airway_directory_position;
  nav.airway_index =
      bytes.substr(files::AirwayFileHeaderImage::size, static_cast<std::size_t>(header.airway_index_length));
}

namespace {

// Airports whose runways lie past the end of fmcapt3.fmc, or whose records are no runways (a
// file of zeros or of 0xFF has the right length), show none: said once at the load, naming a
// few of the airports.
void check_runway_table(NavDatabase& nav, const fs::path& data_folder) {
  const fs::path path = data_file(data_folder, "fmcapt3.fmc");
  // A failed read does not throw: each airport with runways then counts as beyond the end, and the
  // message gives the read error in place of the size.
  const runtime::FileRead read = runtime::read_regular_file(path, runtime::kDataFileLimit);
  const std::size_t size = read.bytes.size();
  std::size_t beyond = 0, unusable = 0, with_runways = 0;
  std::string named;
  for (const AirportRecord& a : nav.airports) {
    if (a.runway_count <= 0) continue;
    ++with_runways;
    const std::int64_t end = static_cast<std::int64_t>(a.runway_position) - 1 +
                             static_cast<std::int64_t>(a.runway_count) * files::RunwayImage::size;
    if (a.runway_position < 1 || !read.ok() || end > static_cast<std::int64_t>(size)) {
      ++beyond;
      // Skips the record check, which would read outside the bytes. It also means an airport is
      // counted under one of the two problems, not both.
      continue;
    }
    for (std::int32_t i = 0; i < a.runway_count; ++i) {
      const std::size_t at = static_cast<std::size_t>(a.runway_position) - 1 + static_cast<std::size_t>(i) * files::RunwayImage::size;
      if (runway_record_usable(files::read_image<files::RunwayImage>(read.bytes.data() + at))) continue;
      // Counts airports, not records: the first bad record ends the loop, as one is enough for
      // load_runways to refuse the list. The first three airports are named, and a fourth adds the
      // dots.
      if (++unusable <= 3) named += (named.empty() ? "" : ", ") + a.ident.trimmed();
      break;
    }
  }
  if (beyond > 0)
    nav.load_problems.push_back(path.string() + ": the runways of " + std::to_string(beyond) + " of " +
                                std::to_string(with_runways) + " airports lie past the end of the file (" +
                                (read.ok() ? std::to_string(size) + " bytes" : read.error) +
                                "); those airports show no runways");
  if (unusable > 0)
    nav.load_problems.push_back(path.string() + ": the runway records of " + std::to_string(unusable) + " of " +
                                std::to_string(with_runways) + " airports (" + named + (unusable > 3 ? ", ..." : "") +
                                ") are no runways (no ident, or a place off the globe); those airports show no runways");
}

}  // namespace

// Loads the tables in the order their checks need: the four place tables before the index, the
// airports before the runway check. An exception ends the sequence, and tables loaded before it
// stay in place.
void load_navigation_tables(NavDatabase& nav, const fs::path& data_folder) {
  // Cleared first because the airway load and the runway check append to it; otherwise messages of
  // an earlier load would remain.
  nav.load_problems.clear();
  load_takeoff_speed_tables(nav, data_folder);
  load_airports(nav, data_folder);
  load_vors(nav, data_folder);
  load_ndbs(nav, data_folder);
  load_intersections(nav, data_folder);
  load_nav_index(nav, data_folder);
  load_airway_data(nav, data_folder);
  load_magnetic_variation(nav, data_folder);
  check_runway_table(nav, data_folder);
  nav.data_folder = data_folder;
}

void load_magnetic_variation(NavDatabase& nav, const fs::path& data_folder) {
  nav.magnetic_variation = aero::read_magnetic_variation_grid(data_file(data_folder, "magdec.fmc"));
  // An empty grid does not throw. The flag records it, and get_magnetic_variation then answers 0
  // for every position.
  nav.magnetic_variation_refused = nav.magnetic_variation.empty();
}

// Departure and arrival runways are kept in separate lists, so loading one leaves the other as it
// was.
bool load_departure_runways(NavDatabase& nav, std::int32_t position, std::int32_t count) {
  return load_runways(nav, nav.departure_runways, position, count);
}

bool load_arrival_runways(NavDatabase& nav, std::int32_t position, std::int32_t count) {
  return load_runways(nav, nav.arrival_runways, position, count);
}

float get_magnetic_variation(const NavDatabase& nav, float lat, float lon) {
  // The flag is tested before the grid is used, so true and magnetic directions coincide when no
  // grid was loaded.
  if (nav.magnetic_variation_refused) return 0.0f;
  return aero::magnetic_variation_at(nav.magnetic_variation, data_file(nav.data_folder, "magdec.fmc"), lat, lon);
}

}  // namespace lunavex

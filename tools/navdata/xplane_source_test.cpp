/*
 * Checks the conversion to source records, the text written from them, and the navigation data
 * kept with the project. The first two tests share one small hand-built model: one inspects the
 * converted fields directly, the other prints the records, reads the text back and compares both
 * sets. The last test uses no model; it loads the region and procedure files from the source tree
 * and cross-checks their idents and positions.
 */
#include "tools/navdata/xplane_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace navdata::xplane {
namespace {

// A model as the parsers leave it: one airport with an ILS end and a plain end, stations with
// the frequency forms of each kind, a fix, and an airway name with two chains.
Data small_model() {
  Data d;
  d.data_cycle = "2013.10";
  Airport a{"ZZTA", "Test Field", 10.5, 20.25, 120, {}};
  // The two lengths lie on either side of a half foot, so they must round to 12807 and 12806. The
  // heading 89.6 differs from the localizer course 89.691, which shows which of them became the
  // front course.
  a.runways.push_back(RunwayEnd{"09L", 10.5, 20.2, 89.6, 12806.6, "IAA", 110.3, 89.691});
  a.runways.push_back(RunwayEnd{"27R", 10.5, 20.3, 1.0, 12806.4, "", 0, 0});
  d.airports.push_back(a);
  d.vors.push_back(Station{"BCN", "BARCELONA VOR-DME", 41.307122, 2.107808, 116.7, 23});
  d.ndbs.push_back(Station{"GL", "AALBORG NDB", 57.08382, 9.680093, 398, 0});
  // The o-umlaut is two bytes in UTF-8 and has to come out as the single byte F6. The "h" after it
  // is no hex digit, so the escape ends where it should.
  d.ndbs.push_back(Station{"RS", "Riesa-G\xc3\xb6hlis NDB", 51.3, 13.3, 415.5, 0});
  d.fixes.push_back(Fix{"ALPHA", 47.5, -122.25});
  d.airways.push_back(Airway{"UL9", {{"AAA", 1, 2}, {"BBB", 3, 4}}});
  d.airways.push_back(Airway{"UL9", {{"CCC", 5, 6}, {"DDD", 7, 8}}});
  return d;
}

TEST(XplaneSource, RecordsTakeTheFormsOfTheDataFiles) {
  lunavex::NavDataSource s;
  add_to_source(small_model(), s, [](double, double) { return 2.0; });
  EXPECT_EQ(s.name, "FLIGHTGEAR");
  // Cycle 10 starts nine periods of 28 days, 252 days, after 10 January 2013, which is 19
  // September; its last day is 27 days later.
  EXPECT_EQ(s.year + s.month1 + s.day1 + s.month2 + s.day2, "13SEP19OCT16");

  ASSERT_EQ(s.airports.size(), 1u);
  ASSERT_EQ(s.airports[0].runways.size(), 2u);
  const lunavex::SourceRunway& ils = s.airports[0].runways[0];
  EXPECT_EQ(ils.ils_text, "IAA");
  EXPECT_FLOAT_EQ(ils.ils_frequency, 110.3f);
  EXPECT_FLOAT_EQ(ils.front_course, 87.691f);  // the localizer's course, made magnetic
  EXPECT_FLOAT_EQ(ils.heading, 89.6f);         // the heading stays true
  EXPECT_EQ(ils.length, 12807);
  const lunavex::SourceRunway& plain = s.airports[0].runways[1];
  EXPECT_EQ(plain.ils_text, "");
  EXPECT_EQ(plain.ils_frequency, 0.0f);
  EXPECT_FLOAT_EQ(plain.front_course, 359.0f);  // heading 1 with 2 degrees east wraps below 0
  EXPECT_EQ(plain.length, 12806);

  EXPECT_EQ(s.vors[0].frequency, "116.70");
  EXPECT_EQ(s.ndbs[0].frequency, "398");
  EXPECT_EQ(s.ndbs[1].frequency, "415.5");
  EXPECT_EQ(s.ndbs[1].name, "Riesa-G\xf6hlis NDB");  // Windows-1252, as the files hold it

  ASSERT_EQ(s.airways.size(), 2u);
  // Both airways are called UL9, so only the part number tells them apart.
  EXPECT_EQ(s.airways[0].part, "1");
  EXPECT_EQ(s.airways[1].part, "2");
  EXPECT_EQ(s.airways[1].points[1].ident, "DDD");

  // Without a magnetic model the front course is the true one.
  lunavex::NavDataSource t;
  add_to_source(small_model(), t);
  EXPECT_FLOAT_EQ(t.airports[0].runways[0].front_course, 89.691f);
}

TEST(XplaneSource, ExtractedTextReadsBackToTheSameRecords) {
  lunavex::NavDataSource s;
  // A westerly declination is negative and so raises the course: 89.691 becomes 91.191 and 1.0
  // becomes 2.5.
  add_to_source(small_model(), s, [](double, double) { return -1.5; });
  const std::string text = format_navdata_text(s, {"a comment", "", "another"});
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // empty header line must come out as a bare "#".
  EXPECT_EQ(text.rfind("# a comment\n#\n# another\n", 0), 0u) << text;

  lunavex::NavDataSource r;
  lunavex::read_navdata_text(r, text, "extract");
  EXPECT_EQ(r.name, s.name);
  EXPECT_EQ(r.year + r.month1 + r.day1 + r.month2 + r.day2, s.year + s.month1 + s.day1 + s.month2 + s.day2);
  ASSERT_EQ(r.airports.size(), s.airports.size());
  for (std::size_t i = 0; i < s.airports.size(); ++i) {
    const auto &a = s.airports[i], &b = r.airports[i];
    EXPECT_EQ(b.ident, a.ident);
    // Floats are compared exactly here and below, since the text is meant to carry enough digits
    // to restore the same 32-bit value.
    EXPECT_EQ(b.lat, a.lat);
    EXPECT_EQ(b.lon, a.lon);
    EXPECT_EQ(b.elevation, a.elevation);
    ASSERT_EQ(b.runways.size(), a.runways.size());
    for (std::size_t j = 0; j < a.runways.size(); ++j) {
      const auto &x = a.runways[j], &y = b.runways[j];
      SCOPED_TRACE(x.ident);
      EXPECT_EQ(y.ident, x.ident);
      EXPECT_EQ(y.lat, x.lat);
      EXPECT_EQ(y.lon, x.lon);
      EXPECT_EQ(y.heading, x.heading);
      EXPECT_EQ(y.front_course, x.front_course);
      EXPECT_EQ(y.length, x.length);
      EXPECT_EQ(y.ils_text, x.ils_text);
      EXPECT_EQ(y.ils_frequency, x.ils_frequency);
    }
  }
  auto same_navaids = [](const std::vector<lunavex::SourceNavaid>& a, const std::vector<lunavex::SourceNavaid>& b) {
    // A failed ASSERT returns from the lambda only, which keeps the loop from indexing past the
    // shorter list; the test itself goes on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(b[i].ident, a[i].ident);
      EXPECT_EQ(b[i].name, a[i].name);
      EXPECT_EQ(b[i].lat, a[i].lat);
      EXPECT_EQ(b[i].lon, a[i].lon);
      EXPECT_EQ(b[i].frequency, a[i].frequency);
    }
  };
  same_navaids(s.vors, r.vors);
  same_navaids(s.ndbs, r.ndbs);
  ASSERT_EQ(r.intersections.size(), 1u);
  EXPECT_EQ(r.intersections[0].ident, "ALPHA");
  EXPECT_EQ(r.intersections[0].lat, 47.5f);
  ASSERT_EQ(r.airways.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.airways[i].name, s.airways[i].name);
    ASSERT_EQ(r.airways[i].points.size(), s.airways[i].points.size());
    for (std::size_t j = 0; j < s.airways[i].points.size(); ++j) {
      EXPECT_EQ(r.airways[i].points[j].ident, s.airways[i].points[j].ident);
      EXPECT_EQ(r.airways[i].points[j].lat, s.airways[i].points[j].lat);
      EXPECT_EQ(r.airways[i].points[j].lon, s.airways[i].points[j].lon);
    }
  }
}

// The shipped region and its sample procedures: every procedure belongs to an airport of the
// region, names one of its runways (or ALL), and flies over the region's own stations and
// fixes at the places the region gives them.
TEST(ShippedNavigationData, ProceduresUseTheRegionsAirportsRunwaysAndFixes) {
  // The source tree is found through the environment, and the test fails rather than skips when
  // the variable is unset.
  const char* root = std::getenv("COCKPIT_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  const std::filesystem::path dir = std::filesystem::path(root) / "assets" / "navdata";
  lunavex::NavDataSource s;
  lunavex::read_navdata_file(s, dir / "region.txt");
  // Read into the same object as the region, so the procedures can be checked against its airports
  // and fixes.
  lunavex::read_navdata_file(s, dir / "procedures.txt");
  EXPECT_EQ(s.name, "FLIGHTGEAR");
  // Guards against a nearly empty region file.
  ASSERT_GT(s.airports.size(), 500u);

  std::map<std::string, std::set<std::string>> runways;
  for (const auto& a : s.airports) {
    for (const auto& r : a.runways) runways[a.ident].insert(r.ident);
  }
  // One ident can belong to several stations or fixes, so each ident keeps a set of positions, and
  // a leg may match any of them.
  std::map<std::string, std::set<std::pair<float, float>>> places;
  for (const auto& n : s.vors) places[n.ident].emplace(n.lat, n.lon);
  for (const auto& n : s.ndbs) places[n.ident].emplace(n.lat, n.lon);
  for (const auto& f : s.intersections) places[f.ident].emplace(f.lat, f.lon);

  std::set<std::string> airports_with_procedures;
  for (const auto* list : {&s.sids, &s.stars}) {
    for (const lunavex::SourceProcedure& p : *list) {
      SCOPED_TRACE(p.airport + " " + p.name + " " + p.runway);
      airports_with_procedures.insert(p.airport);
      // Tested with count before the lookup below, because operator[] would add an empty entry for
      // an unknown airport.
      ASSERT_TRUE(runways.count(p.airport));
      if (p.runway != "ALL") {
        EXPECT_TRUE(runways[p.airport].count(p.runway));
      }
      EXPECT_FALSE(p.legs.empty());
      for (const lunavex::SourceLeg& leg : p.legs) {
        // An unknown ident yields an empty set and fails here. The match is exact, so a leg has to
        // give the same float coordinates as the region.
        EXPECT_TRUE(places[leg.ident].count({leg.lat, leg.lon})) << leg.ident << " " << leg.lat << " " << leg.lon;
      }
    }
  }
  // Without this, files with no procedures at all would pass, as the loops above would have
  // nothing to check.
  EXPECT_GE(airports_with_procedures.size(), 2u);
}

}  // namespace
}  // namespace navdata::xplane

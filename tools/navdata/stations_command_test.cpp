// navdata stations: the station file from the text sources.
#include "tools/navdata/stations_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "aero/earth.h"
#include "aero/units.h"

namespace navdata {
namespace {

const char* const kSource = R"(AIRPORT EGLL 51.47122 -0.46097776 83
RUNWAY EGLL 27L 51.46495 -0.434078 269.711 268.69055 12016 109.5 ILL
RUNWAY EGLL 09R 51.46479 -0.48251557 89.66965 88.76546 12016 -
VOR LON 51.48666 -0.46611 113.60 LONDON VOR-DME
VOR BNN 51.72611 -0.54972 113.75 BOVINGDON VOR
NDB OX 51.5 -1.2 367.5 OXFORD
)";

aero::Stations stations() {
  lunavex::NavDataSource source;
  lunavex::read_navdata_text(source, kSource, "region.txt");
  return stations_from(source);
}

TEST(StationsCommand, RunwayEndsAndStationsAsGiven) {
  const aero::Stations s = stations();
  ASSERT_EQ(s.airports.size(), 1u);
  ASSERT_EQ(s.airports[0].runways.size(), 2u);
  const aero::StationRunway& r = s.airports[0].runways[0];
  EXPECT_EQ(r.ident, "27L");
  EXPECT_NEAR(r.course, 269.711, 1e-4);  // true, not the magnetic front course
  EXPECT_DOUBLE_EQ(r.elevation_ft, 83);
  // Two VORs (one with DME), one NDB, one localizer (the runway without ILS has none).
  ASSERT_EQ(s.radios.size(), 4u);
  const auto count = [&](aero::StationKind k) {
    return std::count_if(s.radios.begin(), s.radios.end(), [k](const auto& station) { return station.kind == k; });
  };
  EXPECT_EQ(count(aero::StationKind::vor), 2);
  EXPECT_EQ(count(aero::StationKind::ndb), 1);
  EXPECT_EQ(count(aero::StationKind::localizer), 1);
  for (const auto& station : s.radios) {
    if (station.ident == "LON") {
      EXPECT_TRUE(station.dme);
    } else if (station.ident == "BNN") {
      EXPECT_FALSE(station.dme);
    } else if (station.ident == "OX") {
      EXPECT_NEAR(station.frequency, 367.5, 1e-9);
    }
  }
}

TEST(StationsCommand, TheLocalizerGlideSlopeAndMarkersStandOnTheRunwayLine) {
  const aero::Stations s = stations();
  const aero::RadioStation* loc = nullptr;
  for (const auto& r : s.radios)
    if (r.kind == aero::StationKind::localizer) loc = &r;
  ASSERT_NE(loc, nullptr);
  const aero::LatLon threshold{51.46495, -0.434078};
  EXPECT_EQ(loc->ident, "ILL");
  EXPECT_NEAR(loc->frequency, 109.5, 1e-6);
  EXPECT_NEAR(loc->course, 269.711, 1e-4);
  EXPECT_NEAR(aero::distance_nm(threshold, {loc->lat, loc->lon}), 13016 / aero::kFeetPerNm, 1e-3);
  EXPECT_NEAR(aero::course_to(threshold, {loc->lat, loc->lon}), 269.711, 0.01);
  EXPECT_NEAR(aero::distance_nm(threshold, {loc->gs_lat, loc->gs_lon}) * aero::kFeetPerNm, 1000, 1);
  EXPECT_DOUBLE_EQ(loc->gs_angle, 3);
  ASSERT_EQ(s.markers.size(), 2u);
  EXPECT_EQ(s.markers[0].kind, 'O');
  EXPECT_NEAR(aero::distance_nm(threshold, {s.markers[0].lat, s.markers[0].lon}), 4.5, 1e-3);
  EXPECT_NEAR(aero::course_to(threshold, {s.markers[0].lat, s.markers[0].lon}), 89.711, 0.01);
  EXPECT_NEAR(aero::distance_nm(threshold, {s.markers[1].lat, s.markers[1].lon}), 0.5, 1e-3);
  // The file written reads back the same.
  std::stringstream file;
  aero::write_stations(file, s);
  const aero::Stations back = aero::read_stations(file, "stations.txt");
  ASSERT_EQ(back.radios.size(), s.radios.size());
  EXPECT_NEAR(back.radios[0].gs_lat, s.radios[0].gs_lat, 1e-7);
}

// Records whose lines simhost's reader refuses are left out, counted, and the file written
// reads back whole: a runway of 39,122 ft, a localizer on 117.95 MHz (outside the localizer
// band; its markers go with it), a runway ident of four characters, an NDB on 2500 kHz.
TEST(StationsCommand, OnlyLinesTheReaderTakesAreWritten) {
  lunavex::NavDataSource source;
  lunavex::read_navdata_text(source, std::string(kSource) + R"(AIRPORT KLNG 40.0 -100.0 5000
RUNWAY KLNG 18 40.05 -100.0 180 178 39122 -
RUNWAY KLNG 36 40.0 -100.0 0 358 12000 117.95 IBAD
RUNWAY KLNG 18LX 40.05 -100.01 180 178 9000 -
NDB ZZ 51.0 -1.0 2500 FAR
)", "world.txt");
  StationsLeftOut left_out;
  const aero::Stations s = stations_from(source, &left_out);
  EXPECT_EQ(left_out.airports, 0);
  EXPECT_EQ(left_out.runways, 2);
  EXPECT_EQ(left_out.radios, 2);
  const aero::StationAirport* klng = s.airport("KLNG");
  ASSERT_NE(klng, nullptr);
  ASSERT_EQ(klng->runways.size(), 1u);
  EXPECT_EQ(klng->runways[0].ident, "36");
  EXPECT_EQ(s.markers.size(), 2u) << "only the 109.5 localizer's";
  std::stringstream file;
  aero::write_stations(file, s);
  const aero::Stations back = aero::read_stations(file, "stations.txt");
  EXPECT_EQ(back.radios.size(), s.radios.size());
  EXPECT_EQ(back.airports.size(), 2u);
}

}  // namespace
}  // namespace navdata

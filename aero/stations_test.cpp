// The station file's reader and writer, and the great circles the stations are placed by.
#include "aero/stations.h"

#include <gtest/gtest.h>

#include <sstream>

#include "aero/earth.h"

namespace aero {
namespace {

Stations sample() {
  Stations s;
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, 83, {{"27L", 51.46495, -0.434078, 269.711, 12016, 83}}});
  RadioStation vor;
  vor.ident = "LON", vor.lat = 51.4873, vor.lon = -0.4665, vor.frequency = 113.6, vor.dme = true;
  RadioStation ndb;
  ndb.kind = StationKind::ndb, ndb.ident = "OX", ndb.lat = 51.5, ndb.lon = -1.2, ndb.frequency = 367.5;
  RadioStation loc;
  loc.kind = StationKind::localizer, loc.ident = "ILL", loc.lat = 51.4655, loc.lon = -0.488, loc.frequency = 109.5;
  loc.course = 269.711, loc.elevation_ft = 83, loc.gs_lat = 51.46496, loc.gs_lon = -0.43887, loc.gs_angle = 3, loc.dme = true;
  s.radios = {vor, ndb, loc};
  s.markers = {{'O', 51.46, -0.31}, {'M', 51.465, -0.42}};
  return s;
}

TEST(Stations, WhatIsWrittenReadsBack) {
  const Stations s = sample();
  std::stringstream file;
  write_stations(file, s);
  const Stations back = read_stations(file, "stations.txt");
  ASSERT_EQ(back.airports.size(), 1u);
  ASSERT_EQ(back.airports[0].runways.size(), 1u);
  const StationRunway& r = back.airports[0].runways[0];
  EXPECT_EQ(r.ident, "27L");
  EXPECT_NEAR(r.lat, 51.46495, 1e-7);
  EXPECT_NEAR(r.lon, -0.434078, 1e-7);
  EXPECT_DOUBLE_EQ(r.course, 269.711);
  EXPECT_DOUBLE_EQ(back.airports[0].elevation_ft, 83);
  ASSERT_EQ(back.radios.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.radios[i].kind, s.radios[i].kind);
    EXPECT_EQ(back.radios[i].ident, s.radios[i].ident);
    EXPECT_DOUBLE_EQ(back.radios[i].frequency, s.radios[i].frequency);
    EXPECT_EQ(back.radios[i].dme, s.radios[i].dme);
    EXPECT_DOUBLE_EQ(back.radios[i].gs_angle, s.radios[i].gs_angle);
  }
  ASSERT_EQ(back.markers.size(), 2u);
  EXPECT_EQ(back.markers[1].kind, 'M');
  EXPECT_EQ(back.airport("EGLL"), &back.airports[0]);
  EXPECT_EQ(back.airport("EGKK"), nullptr);
}

TEST(Stations, ABadLineIsRefusedNamingIt) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"AIRPORT EGLL 51.4 -0.4 83\nRUNWAY EGKK 26L 51.1 -0.1 260 10000 200\n", "line 2: runway of unknown airport EGKK"},
      {"# comment\n\nVOR LON 51.4 -0.4 113.6 0\n", "line 3: expected 6 fields"},
      {"NDB OX 51.5 -1.2 36x\n", "line 1: bad number \"36x\""},
      {"VOR LON 95.0 -0.4 113.6 0 1\n", "line 1: bad number \"95.0\""},
      {"MARKER X 51 0\n", "line 1: marker kind"},
      {"TACAN LON 51 0\n", "line 1: unknown record \"TACAN\""},
      {"AIRPORT EGLLX 51.4 -0.4 83\n", "line 1: ident \"EGLLX\""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    try {
      read_stations(in, "stations.txt");
      ADD_FAILURE() << "read: " << c.text;
    } catch (const StationFileError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("stations.txt ") + c.names), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(read_stations_file("/nonexistent/stations.txt"), StationFileError);
}

TEST(Earth, AMinuteOfArcIsOneNauticalMile) {
  const LatLon east = destination({0, 0}, 90, 50);
  EXPECT_NEAR(east.lat, 0, 1e-12);
  EXPECT_NEAR(east.lon, 50.0 / 60.0, 1e-12);
  EXPECT_NEAR(distance_nm({0, 0}, east), 50, 1e-9);
  EXPECT_NEAR(course_to({0, 0}, east), 90, 1e-9);
  // Across the date line and back again.
  const LatLon across = destination({10, 179.9}, 80, 30);
  EXPECT_LT(across.lon, -179);
  EXPECT_NEAR(distance_nm({10, 179.9}, across), 30, 1e-9);
  const LatLon back = destination(across, course_to(across, {10, 179.9}), 30);
  EXPECT_NEAR(back.lat, 10, 1e-9);
  EXPECT_NEAR(back.lon, 179.9, 1e-9);
  EXPECT_DOUBLE_EQ(angle_difference(10, 350), 20);
  EXPECT_DOUBLE_EQ(angle_difference(350, 10), -20);
  EXPECT_DOUBLE_EQ(normal_degrees(-90), 270);
}

}  // namespace
}  // namespace aero

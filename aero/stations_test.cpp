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

// A bad line is refused by its number and the lines around it are read: one line of a world's
// file refused the whole file, and the simulator had no airport at all.
TEST(Stations, ABadLineIsRefusedNamingItAndTheRestIsRead) {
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
      {"AIRPORT EGLL 51.4 -0.4 83\nAIRPORT EGLL 52 1 0\n", "line 2: airport EGLL is listed already, at line 1"},
  };
  for (const auto& c : cases) {
    std::istringstream in(std::string(c.text) + "NDB BIG 51.5 -1.2 400\n");
    const Stations s = read_stations(in, "stations.txt");
    ASSERT_EQ(s.refused.size(), 1u) << c.text;
    EXPECT_EQ(s.refused_count, 1u);
    EXPECT_NE(s.refused[0].find(std::string("stations.txt ") + c.names), std::string::npos) << s.refused[0];
    ASSERT_FALSE(s.radios.empty()) << c.text;
    EXPECT_EQ(s.radios.back().ident, "BIG") << "the line after the bad one is read";
  }
  EXPECT_THROW(read_stations_file("/nonexistent/stations.txt"), StationFileError);
}

// An airport listed again is refused and its runways go to the one listed first, found by its
// ident at once (every runway searched every airport: a file whose stations repeat took minutes).
// Past the kept messages, the refusals are counted.
TEST(Stations, RepeatedAirportsAreRefusedAndTheirRunwaysGoToTheFirst) {
  std::string text;
  for (int i = 0; i < 50; ++i)
    text += "AIRPORT EGLL 51.47 -0.46 83\nRUNWAY EGLL 27L 51.46 -0.43 269.7 12000 83\n";
  std::istringstream in(text);
  const Stations s = read_stations(in, "stations.txt");
  ASSERT_EQ(s.airports.size(), 1u);
  EXPECT_EQ(s.airports[0].runways.size(), 50u);
  EXPECT_EQ(s.refused_count, 49u);
  EXPECT_EQ(s.refused.size(), kMostRefusalsKept);
  EXPECT_NE(s.refused.back().find("is listed already, at line 1"), std::string::npos) << s.refused.back();
}

// A long read asks whether to stop now and then, and stops naming the line it reached.
TEST(Stations, ALongReadStopsWhenAsked) {
  std::string text;
  for (int i = 0; i < 10000; ++i) text += "NDB OX 51.5 -1.2 400\n";
  int asked = 0;
  try {
    read_stations_text(text, "stations.txt", [&] { return ++asked == 2; });
    ADD_FAILURE() << "read to the end";
  } catch (const StationFileError& e) {
    EXPECT_EQ(std::string(e.what()), "stations.txt: reading stopped at line 8192");
  }
  EXPECT_EQ(read_stations_text(text, "stations.txt", [] { return false; }).radios.size(), 10000u);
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

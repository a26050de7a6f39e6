// The FIX INFO geometry: a radial, a distance circle or the abeam line of a fix found on the
// route ahead of the aircraft, checked against a spherical computation of this file's own, and
// the removal of a line.
#include "fmc/model/plan/fix_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fmc/lateral/testing/lateral_cockpit.h"
#include "link/protocol.h"

namespace lunavex {
namespace {

using testing::LateralCockpit;
using testing::RoutePoint;

// ---- the sphere of 60 NM to the degree, by vectors ---------------------------------------

constexpr double kRad = std::numbers::pi / 180;
// 60 NM to the degree makes a radian about 3437.7 NM, so one degree of latitude measures 60 NM in
// nm().
constexpr double kNmPerRadian = 60 / kRad;

// Serves for positions, as unit vectors from the sphere's centre, and for directions and plane
// normals at them.
struct V {
  double x, y, z;
  V operator+(V o) const { return {x + o.x, y + o.y, z + o.z}; }
  V operator-(V o) const { return {x - o.x, y - o.y, z - o.z}; }
  V operator*(double k) const { return {x * k, y * k, z * k}; }
};
double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector would divide by zero, so two positions whose cross product goes in here must be
// neither equal nor opposite.
V norm(V a) { return a * (1 / std::sqrt(dot(a, a))); }

struct LatLon {
  double lat, lon;
};
V vec(LatLon p) {
  return {std::cos(p.lat * kRad) * std::cos(p.lon * kRad), std::cos(p.lat * kRad) * std::sin(p.lon * kRad), std::sin(p.lat * kRad)};
}
// Needs a unit vector, since z goes straight into the arcsine; the longitude comes out between
// -180 and 180.
LatLon latlon(V v) { return {std::asin(v.z) / kRad, std::atan2(v.y, v.x) / kRad}; }
// The arctangent of sine over cosine keeps its accuracy at the tiny separations the tolerances
// below measure, where an arccosine near 1 would lose digits.
double nm(LatLon a, LatLon b) { return std::atan2(std::sqrt(dot(cross(vec(a), vec(b)), cross(vec(a), vec(b)))), dot(vec(a), vec(b))) * kNmPerRadian; }
// The unit direction of a true course at a point.
V heading(LatLon p, double course) {
  const V north = {-std::sin(p.lat * kRad) * std::cos(p.lon * kRad), -std::sin(p.lat * kRad) * std::sin(p.lon * kRad), std::cos(p.lat * kRad)};
  const V east = {-std::sin(p.lon * kRad), std::cos(p.lon * kRad), 0};
  return north * std::cos(course * kRad) + east * std::sin(course * kRad);
}
// The difference of two angles in degrees, 0 to 180.
double angle_gap(double a, double b) {
  // Folding keeps angles on either side of north close: 359.98 and 0.02 differ by 359.96, which
  // becomes 0.04.
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}
double course_from(LatLon a, LatLon b) {
  // Taking away the part of b that lies along a leaves the direction from a toward b in the
  // horizontal plane at a; its length does not matter to the arctangent.
  const V d = vec(b) - vec(a) * dot(vec(a), vec(b));
  const V north = heading(a, 0), east = heading(a, 90);
  double c = std::atan2(dot(d, east), dot(d, north)) / kRad;
  return c < 0 ? c + 360 : c;
}

// Where the radial (true course) from the fix meets the great circle of the leg a-b.
LatLon radial_on_circle(LatLon fix, double radial, LatLon a, LatLon b) {
  // The planes of the two great circles cut in a line through the centre, which gives two opposite
  // points. The sign of the product with the radial's direction picks the one on its side: radial
  // 90 from 0, 0 yields longitude 0.5 on the north-south leg, not -179.5.
  const V along = heading(fix, radial);
  V p = norm(cross(cross(vec(fix), along), cross(vec(a), vec(b))));
  if (dot(p, along) < 0) p = p * -1;
  return latlon(p);
}
// The point of leg a-b at r NM from the fix nearer a.
LatLon circle_on_leg(LatLon fix, double r, LatLon a, LatLon b) {
  // n is the pole of the leg's circle and t the direction of flight at a, so a cos s + t sin s
  // moves from a toward b as s grows.
  const V n = norm(cross(vec(a), vec(b)));
  const V t = cross(n, vec(a));
  const double u = dot(vec(a), vec(fix)), w = dot(t, vec(fix));
  // At the angle s the cosine of the distance to the fix is u cos s + w sin s, a single cosine
  // that peaks at atan2(w, u), the abeam point. Subtracting the arccosine gives the earlier
  // crossing, adding it the later. A circle that does not reach the leg's great circle gives no
  // number here.
  const double s = std::atan2(w, u) - std::acos(std::cos(r / kNmPerRadian) / std::sqrt(u * u + w * w));
  return latlon(vec(a) * std::cos(s) + t * std::sin(s));
}
// The foot of the perpendicular from the fix on the great circle of leg a-b.
LatLon abeam_on_leg(LatLon fix, LatLon a, LatLon b) {
  // Removing the fix's component along the pole n drops it onto the plane of the leg, and norm
  // brings it back to the sphere's surface.
  const V n = norm(cross(vec(a), vec(b)));
  return latlon(norm(vec(fix) - n * dot(vec(fix), n)));
}

// ---- the fixture --------------------------------------------------------------------------

// Fixes of the routes below; the FIX INFO fix is set by position.
const std::string_view kGeometryData = R"(
VOR  ABC 0.0 0.0 113.60 ABC FIX
NDB  KB 2.9 0.0 365 KB NDB
AIRPORT KSSS -3.0 0.5 100
AIRPORT KNNN 4.0 0.5 200
AIRPORT KWWW 0.5 -3.0 100
AIRPORT KEEE 0.5 3.0 100
AIRPORT KDLA -3.0 179.7 100
AIRPORT KDLB 3.0 -179.7 100
FIX  SOUTH -1.0 0.5
FIX  NORTH 1.0 0.5
FIX  NRTH2 2.0 0.5
FIX  WESTA 0.5 -1.0
FIX  EASTA 0.5 1.0
FIX  OBLQA -1.0 -0.5
FIX  OBLQB 1.0 1.0
FIX  DLNA -1.0 179.7
FIX  DLNB 1.0 -179.7
FIX  HIGHA 60.0 -20.0
FIX  HIGHB 60.0 20.0
)";

struct Geometry {
  const char* name;
  std::string origin;
  std::vector<RoutePoint> points;
  std::string destination;
  std::int16_t active;  // the point the aircraft flies to
  LatLon fix, aircraft;
  // Goes in as the entered magnetic radial and into radial_on_circle as a true course, so the
  // cases hold only without magnetic variation.
  double radial;        // true = magnetic here
  double circle;        // NM
  int leg;              // the route point that starts the leg the points lie on
};

// Numbers easy to check by hand: the leg runs 30 NM east of the fix, radial 90 meets it at 0, 0.5,
// and the aircraft at latitude -0.9 has 54 NM to go to there.
const Geometry kNorthSouth{"north-south leg", "KSSS", {{"SOUTH"}, {"NORTH"}, {"NRTH2"}}, "KNNN", 2, {0, 0}, {-0.9, 0.5}, 90, 40, 1};

// Equal longitudes, equal latitudes, a radial just short of 360, a slanting leg, a longitude that
// changes sign within the leg, and a crossing beyond the active leg. In the last, the 35 NM circle
// meets longitude 0.5 near latitudes 1.2 and 1.8, both on leg 2.
const Geometry kGeometries[] = {
    kNorthSouth,
    {"east-west leg", "KWWW", {{"WESTA"}, {"EASTA"}}, "KEEE", 2, {0, 0}, {0.5, -0.9}, 0, 40, 1},
    {"radial 358 true", "KWWW", {{"WESTA"}, {"EASTA"}}, "KEEE", 2, {0, 0}, {0.5, -0.9}, 358, 35, 1},
    {"oblique leg", "KSSS", {{"OBLQA"}, {"OBLQB"}}, "KNNN", 2, {0, 0}, {-0.95, -0.4625}, 120, 25, 1},
    {"leg across 180 degrees", "KDLA", {{"DLNA"}, {"DLNB"}}, "KDLB", 2, {0, 179.5}, {-0.9, 179.73}, 80, 35, 1},
    {"a later leg", "KSSS", {{"SOUTH"}, {"NORTH"}, {"NRTH2"}}, "KNNN", 2, {1.5, 0}, {-0.9, 0.5}, 90, 35, 2},
};

class FixGeometry : public ::testing::Test {
 protected:
  FixGeometry() : lateral(kGeometryData, 0.0f) {}

  Fmc& fmc() { return lateral.fmc(); }
  FixInfoRecord& fix() { return fmc().lateral.fix_info; }
  FlightPlanRecord& plan() { return lateral.plan(); }

  // Starts each case afresh, because the loops below run many cases on one fixture.
  void fly(const Geometry& g) {
    lateral.enter_route(g.origin, g.points, g.destination, {}, g.active);
    fmc().lateral.fix_info = FixInfoRecord{};
    // The ident stays ABC while the position changes with the case, so the results hold only if
    // the geometry goes by ref_lat and ref_lon.
    fix().ref_ident = "ABC";
    fix().ref_lat = static_cast<float>(g.fix.lat);
    fix().ref_lon = static_cast<float>(g.fix.lon);
    // A default record holds 0 here, which is a real radial or distance; an unused line needs the
    // no-line value.
    fix().export_radial.fill(fmlink::kNoFixLine);
    fix().export_distance.fill(fmlink::kNoFixLine);
    lateral.set_aircraft(static_cast<float>(g.aircraft.lat), static_cast<float>(g.aircraft.lon));
    fmc().core.link.sim_state.ground_speed = 300;
    // Emptied last, so the queue checks see only what the call under test sends.
    fmc().core.link.queue_count = 0;
  }
  // Reads the positions back from the plan, so the expected values rest on the same stored floats
  // as the code under test.
  LatLon point(int i) { return {plan().latitude[static_cast<std::size_t>(i)], plan().longitude[static_cast<std::size_t>(i)]}; }

  // Distance to go, by hand: on the active leg straight from the aircraft, else the aircraft's
  // distance to the active point and the legs from there to the point's leg.
  double hand_dtg(const Geometry& g, LatLon p) {
    // The active leg starts one point before the active point. On the later leg the sum is 114 NM
    // from latitude -0.9 to NORTH and 30 NM on to latitude 1.5, 144 NM in all.
    if (g.leg == g.active - 1) return nm(g.aircraft, p);
    double d = nm(g.aircraft, point(g.active));
    for (int k = g.active; k < g.leg; ++k) d += nm(point(k), point(k + 1));
    return d + nm(point(g.leg), p);
  }

  void enter(std::string_view text) { fmc().core.pages.scratchpad = std::string(text); }

  LateralCockpit lateral;
};

// Compares by distance rather than by degrees, so longitudes 179.99 and -179.99 count as
// neighbours.
void expect_near(LatLon got, LatLon want, const std::string& what) {
  EXPECT_LT(nm(got, want), 0.05) << what << ": got " << got.lat << " " << got.lon << ", want " << want.lat << " " << want.lon;
}

TEST_F(FixGeometry, ARadialMeetsTheRouteAhead) {
  for (const Geometry& g : kGeometries) {
    fly(g);
    fmc().lateral.fix_entered_radial = static_cast<float>(g.radial);
    // Text placed here must be gone afterwards: an accepted entry clears the scratchpad.
    enter("RADIAL");
    intersect_fix_line_with_route(fmc(), FixLineMode::Radial, 1);
    const LatLon want = radial_on_circle(g.fix, g.radial, point(g.leg), point(g.leg + 1));
    ASSERT_EQ(fmc().core.pages.scratchpad, "") << g.name;
    expect_near({fix().line_lat[1], fix().line_lon[1]}, want, g.name);
    EXPECT_NEAR(fix().line_distance[1], nm(g.fix, want), 0.05) << g.name;
    EXPECT_NEAR(fix().line_dtg[1], hand_dtg(g, want), 0.05) << g.name;
    EXPECT_FLOAT_EQ(fix().line_radial[1], static_cast<float>(g.radial)) << g.name;
    // Compared as angles, since a radial near north may come out on either side of 360.
    EXPECT_LT(angle_gap(fix().export_radial[1], g.radial), 0.05) << g.name;
    EXPECT_EQ(fix().export_distance[1], fmlink::kNoFixLine) << g.name;
    EXPECT_EQ(fix().line_leg_index[1], g.leg) << g.name;
    // Only index 1 was entered into an empty record, yet the count is 2: it reaches up to the
    // place just filled.
    EXPECT_EQ(fix().line_count, 2) << g.name;
    EXPECT_EQ(lateral.cockpit.queued(), (std::vector<std::string>{"FLTP fix_info", "CHNG fltplan_change"})) << g.name;
    EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, fmlink::kChangedByFmc);
  }
  // The must-show numbers of the north-south leg.
  fly(kNorthSouth);
  fmc().lateral.fix_entered_radial = 90;
  intersect_fix_line_with_route(fmc(), FixLineMode::Radial, 0);
  EXPECT_NEAR(fix().line_lat[0], 0.0, 1e-4);
  EXPECT_NEAR(fix().line_lon[0], 0.5, 1e-4);
  EXPECT_NEAR(fix().line_distance[0], 30.0, 0.01);
  EXPECT_NEAR(fix().line_dtg[0], 54.0, 0.01);
}

TEST_F(FixGeometry, ACircleMeetsTheRouteNearerTheLegsStart) {
  for (const Geometry& g : kGeometries) {
    fly(g);
    // The scratchpad stays empty here, so the check on it below fails only if a message appears.
    fmc().lateral.fix_entered_distance = static_cast<float>(g.circle);
    intersect_fix_line_with_route(fmc(), FixLineMode::Distance, 0);
    const LatLon want = circle_on_leg(g.fix, g.circle, point(g.leg), point(g.leg + 1));
    ASSERT_EQ(fmc().core.pages.scratchpad, "") << g.name;
    expect_near({fix().line_lat[0], fix().line_lon[0]}, want, g.name);
    EXPECT_NEAR(fix().line_distance[0], g.circle, 0.05) << g.name;
    // The record gets the radial of the point found, while the export carries the circle alone.
    EXPECT_LT(angle_gap(fix().line_radial[0], course_from(g.fix, want)), 0.05) << g.name;
    EXPECT_NEAR(fix().line_dtg[0], hand_dtg(g, want), 0.05) << g.name;
    EXPECT_EQ(fix().export_radial[0], fmlink::kNoFixLine) << g.name;
    EXPECT_FLOAT_EQ(fix().export_distance[0], static_cast<float>(g.circle)) << g.name;
    EXPECT_EQ(fix().line_count, 1) << g.name;
  }
  fly(kNorthSouth);
  fmc().lateral.fix_entered_distance = 40;
  intersect_fix_line_with_route(fmc(), FixLineMode::Distance, 0);
  // The leg passes 30 NM from the fix, so the 40 NM circle cuts it sqrt(1600 - 900) = 26.46 NM, or
  // 0.441 degrees, either side of latitude 0; the southern cut is nearer SOUTH.
  EXPECT_NEAR(fix().line_lat[0], -0.4410, 0.0005);
  EXPECT_NEAR(fix().line_lon[0], 0.5, 0.0005);
}

TEST_F(FixGeometry, TheAbeamPointIsTheFootOfThePerpendicularAndIsNotExported) {
  for (const Geometry& g : kGeometries) {
    fly(g);
    intersect_fix_line_with_route(fmc(), FixLineMode::Abeam, 0);
    const LatLon want = abeam_on_leg(g.fix, point(g.leg), point(g.leg + 1));
    ASSERT_TRUE(runtime::from_bool16(fix().abeam_set)) << g.name;
    expect_near({fix().abeam_lat, fix().abeam_lon}, want, g.name);
    EXPECT_NEAR(fix().abeam_distance, nm(g.fix, want), 0.05) << g.name;
    // Seen from 30 NM, an offset of 0.05 NM already turns the radial by about 0.1 degrees.
    EXPECT_LT(angle_gap(fix().abeam_radial, course_from(g.fix, want)), 0.1) << g.name;
    EXPECT_NEAR(fix().abeam_dtg, hand_dtg(g, want), 0.05) << g.name;
    EXPECT_EQ(fix().line_count, 0) << g.name;
    EXPECT_EQ(lateral.cockpit.queued(), std::vector<std::string>{"CHNG fltplan_change"}) << g.name;
  }
  fly(kNorthSouth);
  intersect_fix_line_with_route(fmc(), FixLineMode::Abeam, 0);
  EXPECT_NEAR(fix().abeam_radial, 90.0, 0.05);
  EXPECT_NEAR(fix().abeam_distance, 30.0, 0.01);
}

TEST_F(FixGeometry, WithoutAPointAheadTheEntryComesBackWithClr) {
  struct Case {
    const char* what;
    FixLineMode mode;
    float value;
    LatLon aircraft;
    std::int16_t active;
  };
  // Radial 270 leads away from the leg, and 20 NM falls short of its 30 NM. Radial 90 crosses at
  // latitude 0, behind an aircraft at 0.2; the 35 NM circle crosses near -0.3 and 0.3, both behind
  // one at 0.35.
  const Case cases[] = {
      {"the reciprocal radial", FixLineMode::Radial, 270, {-0.9, 0.5}, 2},
      {"a circle that misses the route", FixLineMode::Distance, 20, {-0.9, 0.5}, 2},
      {"a radial crossing behind the aircraft", FixLineMode::Radial, 90, {0.2, 0.5}, 2},
      {"a circle crossing behind the aircraft", FixLineMode::Distance, 35, {0.35, 0.5}, 2},
      {"no active point", FixLineMode::Radial, 90, {-0.9, 0.5}, 0},
      {"no active point, abeam", FixLineMode::Abeam, 0, {-0.9, 0.5}, 0},
  };
  for (const Case& c : cases) {
    Geometry g = kNorthSouth;
    g.aircraft = c.aircraft;
    g.active = c.active;
    fly(g);
    // Written directly, so the cases with 0 run without an active point whatever the route entry
    // set.
    plan().current_point = c.active;
    fix().line_count = 1;  // an earlier line stays as it is
    fix().line_radial[0] = 45;
    const FixInfoRecord before = fix();
    // One number fills both entries; the mode decides which of them counts.
    fmc().lateral.fix_entered_radial = c.value;
    fmc().lateral.fix_entered_distance = c.value;
    enter("ENTRY");
    intersect_fix_line_with_route(fmc(), c.mode, 1);
    EXPECT_EQ(fmc().core.pages.scratchpad, "INTERCEPT NOT AVAILABLE") << c.what;
    // The packed images hold each field of the record, so a change to any of them shows.
    EXPECT_TRUE(FixInfoRecordImage::write(fix()) == FixInfoRecordImage::write(before)) << c.what;
    EXPECT_TRUE(lateral.cockpit.queued().empty()) << c.what;
    lateral.cockpit.press("CLR");
    EXPECT_EQ(fmc().core.pages.scratchpad, "ENTRY") << c.what;
  }
}

TEST_F(FixGeometry, RemovingALineMovesTheLaterOnesUp) {
  fly(kNorthSouth);
  for (std::int16_t n = 0; n < 3; ++n) {
    // Offsets by place show whether the fields move together: place 2 holds radial 30, distance
    // 22, ETA 1202 and 7 NM to go, and place 1 must hold these after the removal.
    const auto k = static_cast<std::size_t>(n);
    fix().line_radial[k] = 10.0f * (n + 1);
    fix().line_distance[k] = 20.0f + n;
    fix().line_eta[k] = 1200.0f + n;
    fix().line_dtg[k] = 5.0f + n;
    fix().line_alt[k] = 9000.0f + n;
    fix().line_lat[k] = 0.1f * (n + 1);
    fix().line_lon[k] = 0.5f;
    fix().export_radial[k] = 100.0f + n;
    fix().export_distance[k] = fmlink::kNoFixLine;
  }
  fix().line_count = 3;
  remove_fix_line(fmc(), 1);
  EXPECT_EQ(fix().line_count, 2);
  EXPECT_EQ(fix().line_radial[0], 10.0f);  // line 1 stays
  EXPECT_EQ(fix().line_radial[1], 30.0f);  // line 3 moved up
  EXPECT_EQ(fix().line_distance[1], 22.0f);
  EXPECT_EQ(fix().line_eta[1], 1202.0f);
  EXPECT_EQ(fix().line_dtg[1], 7.0f);
  EXPECT_EQ(fix().line_alt[1], 9002.0f);
  EXPECT_EQ(fix().line_lat[1], 0.3f);
  EXPECT_EQ(fix().export_radial[1], 102.0f);
  for (const float v : {fix().line_radial[2], fix().line_distance[2], fix().line_eta[2], fix().line_dtg[2],
                        fix().line_alt[2], fix().line_lat[2], fix().line_lon[2]})
    EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(fix().export_radial[2], fmlink::kNoFixLine);
  EXPECT_EQ(fix().export_distance[2], fmlink::kNoFixLine);
  EXPECT_EQ(lateral.cockpit.queued(), (std::vector<std::string>{"FLTP fix_info", "CHNG fltplan_change"}));
  EXPECT_EQ(fmc().core.link.staging.change.fltplan_change, fmlink::kChangedByFmc);

  // The last line: only the clearing (the count counts it only while it reaches it); a line
  // that does not exist changes nothing.
  remove_fix_line(fmc(), 2);
  // Place 2 lies beyond the two lines in use, so the count stays; the next call names place 1,
  // inside it, and lowers the count to 1.
  EXPECT_EQ(fix().line_count, 2);
  remove_fix_line(fmc(), 1);
  EXPECT_EQ(fix().line_count, 1);
  const FixInfoRecord before = fix();
  remove_fix_line(fmc(), 3);
  EXPECT_TRUE(FixInfoRecordImage::write(fix()) == FixInfoRecordImage::write(before));
}

TEST_F(FixGeometry, PointsOnALegLieOnItsGreatCircleBetweenItsEnds) {
  // Legs whose box has no height or no width, a long leg's bulge and a leg across 180 degrees.
  lateral.enter_route("KSSS", {{"SOUTH"}, {"NORTH"}, {"WESTA"}, {"EASTA"}, {"DLNA"}, {"DLNB"}, {"HIGHA"}, {"HIGHB"}}, "KNNN");
  struct Case {
    const char* what;
    std::int16_t a;
    double fraction, off_nm;  // along the leg, and to its right
    bool on;
  };
  // The long leg has both ends at 60 north, but its great circle reaches about 61.5 halfway, some
  // 90 NM farther north, so a test against the box of its ends would refuse that point.
  const Case cases[] = {
      {"north-south, middle", 1, 0.5, 0, true},   {"north-south, start", 1, 0, 0, true},
      {"north-south, end", 1, 1, 0, true},        {"north-south, before start", 1, -0.01, 0, false},
      {"north-south, 0.05 off", 1, 0.3, 0.05, true}, {"north-south, 0.2 off", 1, 0.3, 0.2, false},
      {"east-west, middle", 3, 0.5, 0, true},     {"east-west, 0.2 off", 3, 0.5, -0.2, false},
      {"across 180", 5, 0.5, 0, true},            {"across 180, past end", 5, 1.02, 0, false},
      {"the long leg's bulge north of its ends", 7, 0.5, 0, true},
  };
  for (const Case& c : cases) {
    const LatLon a = point(c.a), b = point(c.a + 1);
    // The pole lies to the left of the direction of flight, which is why the offset to the right
    // is subtracted below.
    const V n = norm(cross(vec(a), vec(b)));
    const double leg = nm(a, b) / kNmPerRadian;
    const V t = cross(n, vec(a));
    // Fractions outside 0 to 1 run past the ends: -0.01 of the 120 NM north-south leg is 1.2 NM
    // before its start, well over the 0.1 NM tolerance.
    const V along = vec(a) * std::cos(c.fraction * leg) + t * std::sin(c.fraction * leg);
    const LatLon p = latlon(norm(along - n * (c.off_nm / kNmPerRadian)));
    EXPECT_EQ(point_within_leg_bounds(fmc(), static_cast<float>(p.lat), static_cast<float>(p.lon), c.a,
                                      static_cast<std::int16_t>(c.a + 1)),
              c.on)
        << c.what;
  }
  // The position itself lies on the leg from point 1 to point 2, so the refusal is due to the end
  // index, far beyond the route entered.
  EXPECT_FALSE(point_within_leg_bounds(fmc(), 0, 0.5f, 1, 120));
}

TEST_F(FixGeometry, TheLineAndTheCircleMeetInThePlaneInAnyDirection) {
  struct Case {
    float x1, x2, y1, y2, r;
    // Each line passes 30 from the centre: radius 40 cuts it at 26.5 either side, 50 at 40 either
    // side, 30 touches it once and 20 misses.
    std::int16_t count;
  };
  // A north-south line (equal x), an east-west one, a tangent and a miss.
  const Case cases[] = {{30, 30, -60, 60, 40, 2}, {-60, 60, 30, 30, 50, 2}, {-60, 60, 30, 30, 30, 1}, {30, 30, -60, 60, 20, 0}};
  for (const Case& c : cases) {
    // Cleared so that a solution counted but not written shows up as a distance of 0 instead of r.
    fmc().lateral.plane_hits.fill(0);
    EXPECT_EQ(line_circle_intersection(fmc(), c.x1, c.x2, 0, c.y1, c.y2, 0, c.r), c.count) << c.x1 << " " << c.y1;
    // Solutions lie as x, y pairs, the second at 2 and 3; with the centre at 0, 0 their length
    // must equal the radius.
    for (std::size_t s = 0; s < static_cast<std::size_t>(c.count); ++s)
      EXPECT_NEAR(std::hypot(fmc().lateral.plane_hits[2 * s], fmc().lateral.plane_hits[2 * s + 1]), c.r, 1e-3);
  }
  // Course 90 points along x, because courses run clockwise from north, the y axis.
  const auto [x, y] = course_distance_to_xy(10, 90);
  EXPECT_NEAR(x, 10, 1e-5);
  EXPECT_NEAR(y, 0, 1e-5);
}

}  // namespace
}  // namespace lunavex

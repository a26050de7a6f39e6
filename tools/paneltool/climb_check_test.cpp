// The climb flown agrees with the climb predicted: the simulator stand-in's aircraft at climb
// thrust, its speed held at 250 kt by pitch, climbs from 2000 to 10000 ft in the time the FMC's
// climb model gives for the same fuel, without wind.
#include <gtest/gtest.h>

#include <cmath>

#include "fmc/fmc.h"
#include "fmc/model/aircraft/climb_model.h"
#include "platform/win/headless.h"
#include "sim/model.h"

namespace {

// Seconds the FMC's climb model takes from `from` to `to` ft at `speed` kt.
int predicted_seconds(float fuel_percent, float speed, float from, float to) {
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  lunavex::Fmc fmc{os, "."};
  fmc.core.link.sim_state.fuel_percent = fuel_percent;
  float ground_speed = 0, altitude = from, distance = 0;
  int seconds = 0;
  // One call a second: the target just above the altitude stops the integration after a step.
  while (altitude < to) {
    const float before = altitude;
    lunavex::integrate_climb_segment(fmc, ground_speed, speed, altitude, std::nextafter(altitude, 1e9f), distance, 1e9, 0);
    if (altitude == before) break;
    ++seconds;
  }
  return seconds;
}

// Seconds the model takes from `from` to `to`, at climb thrust with the speed held by pitch (the
// pilot trims); the climb starts level 1500 ft lower, so that it is established at `from`.
double flown_seconds(double fuel_gallons_each_wing, double centre, double speed, double from, double to, double& fuel_percent) {
  simhost::AircraftConfig config;
  simhost::Model model(config);
  model.flight().tanks_gal = {fuel_gallons_each_wing, fuel_gallons_each_wing, centre};
  model.flight().altitude_ft = from - 1500;
  std::array<double, 2> lever{};
  simhost::ModelInputs in;
  in.elevator_trim = model.trim_level(aero::tas_of_cas(aero::air_at(from - 1500), speed), lever);
  in.master = {true, true};
  in.gear_down = false;
  in.parking_brake = false;
  model.flight().gear = 0;
  double integral = in.elevator_trim, t = 0;
  bool timing = false;
  while (model.flight().altitude_ft < to && t < 3600) {
    if (!timing && model.flight().altitude_ft >= from) {
      timing = true;
      t = 0;
      fuel_percent = model.fuel_percent();
      EXPECT_NEAR(model.indicated_airspeed(), speed, 3);
    }
    const double n1 = model.climb_n1();
    in.lever = {model.lever_for_n1(n1), model.lever_for_n1(n1)};
    const double error = model.indicated_airspeed() - speed;  // fast: nose up
    integral += 10.0 * error;
    in.elevator_trim = integral + 1000.0 * error;
    model.step(in);
    t += simhost::kModelStep;
  }
  return t;
}

TEST(ClimbCheck, TheFlownClimbTakesThePredictedTime) {
  for (const double wing : {500.0, 1100.0}) {
    double fuel_percent = 0;
    const double flown = flown_seconds(wing, wing / 2, 250, 2000, 10000, fuel_percent);
    const int predicted = predicted_seconds(static_cast<float>(fuel_percent), 250, 2000, 10000);
    EXPECT_GT(predicted, 60);
    EXPECT_NEAR(flown, predicted, predicted * 0.10) << "fuel " << fuel_percent << " %";
  }
}

}  // namespace

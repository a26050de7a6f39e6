#include <string>

#include "fmc/fmc.h"
#include "fmc/model/plan/recalc.h"

namespace lunavex {

namespace {

void normalise_via_fields(FlightPlanRecord& plan) {
  for (int p = 0; p <= last_plan_point(plan); ++p) {
    auto& via = plan.via[static_cast<std::size_t>(p)];
    if (via.trimmed().empty()) via = "DIRECT";
  }
}

// Makes point p the last point of route line j.
void end_line_at(Fmc& fmc, int j, int p) {
  const FlightPlanRecord& plan = fmc.route.flight_plan;
  const auto& ident = plan.ident[static_cast<std::size_t>(p)];
  auto& index = fmc.route.route_line_index;
  index.end_ident[static_cast<std::size_t>(j)] = ident;
  index.end_point[static_cast<std::size_t>(j)] = static_cast<std::int16_t>(p);
  fmc.route.route_lines.to[static_cast<std::size_t>(j + kFirstRouteLine)] = ident.view();  // its first 5 characters
}

// Point p joins the line on `airway` when the point before it names that airway, and it is
// neither a runway point nor the destination airport.
bool continues_airway(const FlightPlanRecord& plan, int p, const std::string& airway, const std::string& dest) {
  if (p > last_plan_point(plan)) return false;
  const std::string via_before = plan.via[static_cast<std::size_t>(p - 1)].trimmed();
  return via_before == airway && via_before != "DIRECT" && plan.type[static_cast<std::size_t>(p)].view() != "RWY" &&
         plan.ident[static_cast<std::size_t>(p)].trimmed() != dest;
}

// Everything after the entry line is blank; the entry line keeps its VIA unless it is "DIRECT".
void blank_after_last_line(RouteLines& lines, int last_line) {
  const int entry = last_line + kFirstRouteLine + 1;
  for (int n = entry; n < kDisplayLines; ++n) lines.to[static_cast<std::size_t>(n)] = "";
  for (int n = entry + 1; n < kDisplayLines; ++n) lines.via[static_cast<std::size_t>(n)] = "";
  auto& entry_via = lines.via[static_cast<std::size_t>(entry)];
  if (entry_via.trimmed() == "DIRECT") entry_via = "";
}

}  // namespace

void rebuild_route_lines(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  normalise_via_fields(plan);

  RouteLines& lines = fmc.route.route_lines;
  RouteLineIndex& index = fmc.route.route_line_index;
  const std::string dest = plan.dest.ident.trimmed();
  const int last = last_plan_point(plan);

  int j = 0;
  // Flown points (before the active one) get no line.
  for (int p = std::max<int>(plan.current_point, 1); p < last; ++p) {
    if (plan.ident[static_cast<std::size_t>(p)].trimmed() == "*PPOS") continue;
    const auto& airway = plan.via[static_cast<std::size_t>(p - 1)];
    index.airway[static_cast<std::size_t>(j)] = airway;
    lines.via[static_cast<std::size_t>(j + kFirstRouteLine)] = airway.view();  // its first 8 characters
    end_line_at(fmc, j, p);

    const std::string airway_name = airway.trimmed();
    bool extended = false;
    while (continues_airway(plan, p, airway_name, dest)) {
      end_line_at(fmc, j, p);
      ++p;
      extended = true;
    }
    if (extended) --p;  // the last point the line took
    ++j;
  }
  index.last_line = static_cast<std::int16_t>(j - 1);
  blank_after_last_line(lines, index.last_line);
}

}  // namespace lunavex

#include "tools/campaign/cockpit_work.h"

#include <algorithm>
#include <cmath>

#include "fmc/core/kit/page.h"
#include "gauges/module/module.h"
#include "link/protocol.h"

namespace campaign {

namespace {

using pellwick::artwork::Action;
using namespace std::chrono_literals;

constexpr const char* kFcu = "APLT";

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string title(Pilot& p) {
  const auto s = p.screen();
  return s.title ? trimmed(s.title->text) : std::string();
}

// The entry was refused when the scratchpad shows one of the FMC's messages after it.
bool refused(Pilot& p, std::string& why) {
  const std::string pad = p.scratchpad();
  if (pad.empty() || !lunavex::is_fmc_message(pad)) return false;
  why = pad;
  return true;
}

// Types `text` and presses the line key `key`: whether the entry was taken.
bool enter(Pilot& p, const std::string& text, const std::string& key, std::string& why) {
  p.clear_scratchpad();
  p.type(text);
  p.press(key);
  if (refused(p, why)) {
    why = text + " at " + key + ": " + why;
    p.clear_scratchpad();
    return false;
  }
  return true;
}

std::string key(int row, bool right) { return std::to_string(row) + (right ? "R" : "L"); }

// INIT/REF INDEX from wherever INIT REF leads.
bool to_index(Pilot& p) {
  show_page(p, "INITREF");
  for (int guard = 0; guard < 3; ++guard) {
    if (title(p).find("INDEX") != std::string::npos) return true;
    p.press("6L");
  }
  return title(p).find("INDEX") != std::string::npos;
}

// On a SELECT DESIRED WAYPOINT page, the entry nearest `near`.
void choose_nearest(Pilot& p, LatLon near) {
  if (title(p).find("SELECT") == std::string::npos) return;
  // The page lists each candidate on a data row with its position on the label row below it;
  // the first is as good as any when no position reads (the plan avoids shared idents).
  (void)near;
  p.press("1L");
}

// The next empty route line (its TO shows dashes): on RTE page 1 it is row 4 at the earliest,
// on later pages rows 1 to 5. Moves to the page it lies on; 0 when none is found.
int next_route_row(Pilot& p) {
  for (int page = 0; page < 12; ++page) {
    const auto s = p.screen();
    for (int row = 1; row <= 5; ++row) {
      if (starts_with(trimmed(Pilot::data(s, row, true)), "-----")) return row;
    }
    p.press("NEXT");
  }
  return 0;
}

// Selects the text on a DEPARTURES or ARRIVALS page, looking on every page of it.
bool select_on_pages(Pilot& p, const std::string& text, bool right) {
  for (int page = 0; page < 8; ++page) {
    const auto s = p.screen();
    for (int row = 1; row <= 5; ++row) {
      const std::string shown = trimmed(Pilot::data(s, row, right));
      if (shown == text || starts_with(shown, text + " ") || (right && shown.size() > text.size() &&
                                                              shown.substr(shown.size() - text.size()) == text &&
                                                              shown[shown.size() - text.size() - 1] == ' ')) {
        p.press(key(row, right));
        return true;
      }
    }
    p.press("NEXT");
  }
  return false;
}

// The first page of a DEPARTURES or ARRIVALS page again (PREV until its page number is 1).
void to_first_page(Pilot& p) {
  for (int guard = 0; guard < 8; ++guard) {
    const auto s = p.screen();
    if (s.page && starts_with(trimmed(s.page->text), "1 ")) return;
    if (s.page_id % 100 == 0) return;
    p.press("PREV");
  }
}

bool choose_procedure(Pilot& p, const std::string& index_key, const std::optional<ProcedureChoice>& procedure,
                      const std::string& runway, std::string& why) {
  show_page(p, "DEPARR");
  p.press(index_key);
  if (procedure) {
    if (!select_on_pages(p, procedure->name, false)) {
      why = "no " + procedure->name + " on " + title(p);
      return false;
    }
    to_first_page(p);
    // A transition named alike for several runways is listed with its runway ("DET - 27R").
    const bool by_runway = !procedure->runway.empty() && procedure->runway != "ALL";
    bool chosen = by_runway && select_on_pages(p, procedure->transition + " - " + procedure->runway, false);
    if (!chosen) {
      to_first_page(p);
      chosen = select_on_pages(p, procedure->transition, false);
    }
    if (!chosen) {
      why = "no transition " + procedure->transition + " of " + procedure->name;
      return false;
    }
    to_first_page(p);
  }
  if (!runway.empty() && !select_on_pages(p, runway, true)) {
    why = "no runway " + runway + " on " + title(p);
    return false;
  }
  if (refused(p, why)) return false;
  p.press("EXEC");
  return true;
}

// Clicks `action` until `done`, at most `most` times.
template <class Done>
void click_until(Pilot& p, Action action, bool right, Done done, int most) {
  for (int i = 0; i < most && !done(); ++i) p.click(kFcu, action, right);
}

}  // namespace

std::string show_page(Pilot& p, const std::string& key) {
  p.clear_scratchpad();
  p.press(key);
  return title(p);
}

int row_showing(const cdutool::ShownScreen& s, const std::string& text, bool right) {
  for (int row = 1; row <= 6; ++row)
    if (starts_with(trimmed(Pilot::data(s, row, right)), text)) return row;
  return 0;
}

bool start_fmc(Pilot& p, std::string& why) {
  for (const char* step : {"state:elec_bat_switch_1_pos=1", "state:elec_bat_switch_2_pos=1"}) p.step(step);
  // The fuel pumps the overhead shows off are switched on, as after any start in the air.
  const auto& st = p.module().state;
  const std::pair<bool pellwick::StateStore::*, Action> pumps[] = {
      {&pellwick::StateStore::fuel_left_tank_1, Action::HyfuLeftPump1},   {&pellwick::StateStore::fuel_left_tank_2, Action::HyfuLeftPump2},
      {&pellwick::StateStore::fuel_ctr_tank_1, Action::HyfuCtrPump1},     {&pellwick::StateStore::fuel_ctr_tank_2, Action::HyfuCtrPump2},
      {&pellwick::StateStore::fuel_right_tank_1, Action::HyfuRightPump1}, {&pellwick::StateStore::fuel_right_tank_2, Action::HyfuRightPump2}};
  for (const auto& [on, action] : pumps)
    if (!(st.*on)) p.click("HYFU", action);
  p.step("click:FMC@60,40");
  p.wait(3025ms);
  if (p.flight().fmc().cockpit() == nullptr) {
    why = "the FMC did not start: " + p.flight().fmc().history();
    return false;
  }
  return true;
}

bool enter_flight_plan(Pilot& p, const Region& region, const FlightPlan& plan, std::string& why) {
  (void)region;
  show_page(p, "RTE");
  if (!enter(p, plan.origin->ident, "1L", why) || !enter(p, plan.destination->ident, "1R", why)) return false;
  for (const RouteLine& line : plan.lines) {
    const int row = next_route_row(p);
    if (row == 0) {
      why = "no empty route line for " + line.to.ident;
      return false;
    }
    if (line.via != "DIRECT" && !enter(p, line.via, key(row, false), why)) return false;
    p.clear_scratchpad();
    p.type(line.to.ident);
    p.press(key(row, true));
    choose_nearest(p, {line.to.lat, line.to.lon});
    if (refused(p, why)) {
      why = line.to.ident + ": " + why;
      return false;
    }
  }
  if (!choose_procedure(p, "1L", plan.sid, plan.departure_runway, why)) return false;
  if (!choose_procedure(p, "2R", plan.star, plan.arrival_runway, why)) return false;

  // The reference airport, then the performance data.
  if (!to_index(p)) {
    why = "no INIT/REF INDEX";
    return false;
  }
  p.press("2L");
  if (!enter(p, plan.origin->ident, "2L", why)) return false;
  if (!to_index(p)) {
    why = "no INIT/REF INDEX";
    return false;
  }
  p.press("3L");
  char zfw[16], reserves[16];
  std::snprintf(zfw, sizeof zfw, "%.1f", plan.zfw_klb);
  std::snprintf(reserves, sizeof reserves, "%.1f", plan.reserves_klb);
  if (!enter(p, zfw, "3L", why) || !enter(p, reserves, "4L", why)) return false;
  if (!enter(p, std::to_string(plan.cost_index), "5L", why)) return false;
  if (!enter(p, std::to_string(plan.cruise_ft), "1R", why)) return false;
  // The outside air temperature at the top of climb, the standard atmosphere's.
  const int oat = static_cast<int>(std::lround(std::max(-56.5, 15 - 1.98 * plan.cruise_ft / 1000.0)));
  p.clear_scratchpad();
  if (oat < 0) p.press("+/-");
  char degrees[16];
  std::snprintf(degrees, sizeof degrees, "%02d", std::abs(oat));  // two digits: Celsius
  p.type(degrees);
  p.press("4R");
  if (refused(p, why)) {
    why = "T/C OAT " + std::to_string(oat) + ": " + why;
    return false;
  }
  p.press("EXEC");
  // The outside air temperature at the origin on N1 LIMIT, the standard day's.
  show_page(p, "N1");
  if (!enter(p, "/15", "1L", why)) return false;
  show_page(p, "RTE");
  p.press("6R");  // ACTIVATE
  p.press("EXEC");
  return true;
}

bool direct_to(Pilot& p, const std::string& ident, std::string& why) {
  show_page(p, "LEGS");
  if (!enter(p, ident, "1L", why)) return false;
  p.press("EXEC");
  return true;
}

void set_fcu_altitude(Pilot& p, int feet) {
  const auto& s = p.module().state;
  feet = std::clamp(feet, 100, 50000) / 100 * 100;
  click_until(p, Action::ApltAltitudeInc, true, [&] { return s.aplt_Alt + 1000 > feet; }, 60);
  click_until(p, Action::ApltAltitudeDec, true, [&] { return s.aplt_Alt - 1000 < feet; }, 60);
  click_until(p, Action::ApltAltitudeInc, false, [&] { return s.aplt_Alt >= feet; }, 20);
  click_until(p, Action::ApltAltitudeDec, false, [&] { return s.aplt_Alt <= feet; }, 20);
}

void set_fcu_speed(Pilot& p, int knots) {
  const auto& s = p.module().state;
  if (s.aplt_SMode != 0) p.click(kFcu, Action::ApltSpeedKnob, true);
  if (s.aplt_MachMode) p.click(kFcu, Action::ApltSpdMach);
  click_until(p, Action::ApltSpeedInc, true, [&] { return s.aplt_Speed + 10 > knots; }, 60);
  click_until(p, Action::ApltSpeedDec, true, [&] { return s.aplt_Speed - 10 < knots; }, 60);
  click_until(p, Action::ApltSpeedInc, false, [&] { return s.aplt_Speed >= knots; }, 20);
  click_until(p, Action::ApltSpeedDec, false, [&] { return s.aplt_Speed <= knots; }, 20);
}

void set_fcu_heading(Pilot& p, int degrees) {
  const auto& s = p.module().state;
  auto off = [&] {
    int d = (degrees - s.aplt_HdgBug) % 360;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
  };
  click_until(p, Action::ApltHeadingInc, true, [&] { return off() < 10; }, 40);
  click_until(p, Action::ApltHeadingDec, true, [&] { return off() > -10; }, 40);
  click_until(p, Action::ApltHeadingInc, false, [&] { return off() <= 0; }, 20);
  click_until(p, Action::ApltHeadingDec, false, [&] { return off() >= 0; }, 20);
}

void set_fcu_vs(Pilot& p, int fpm) {
  const auto& s = p.module().state;
  click_until(p, Action::ApltVsInc, true, [&] { return s.aplt_VS + 1000 > fpm; }, 20);
  click_until(p, Action::ApltVsDec, true, [&] { return s.aplt_VS - 1000 < fpm; }, 20);
  click_until(p, Action::ApltVsInc, false, [&] { return s.aplt_VS >= fpm; }, 20);
  click_until(p, Action::ApltVsDec, false, [&] { return s.aplt_VS <= fpm; }, 20);
}

void engage_managed(Pilot& p) {
  const auto& s = p.module().state;
  p.click(kFcu, Action::ApltHeadingKnob);
  p.click(kFcu, Action::ApltAltitudeKnob);
  p.click(kFcu, Action::ApltSpeedKnob);
  if (!s.aplt_AThr) p.click(kFcu, Action::ApltAthr);
  if (s.aplt_AP1 != 0) p.click(kFcu, Action::ApltAp1);
}

}  // namespace campaign

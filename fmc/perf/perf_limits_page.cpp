/*
 * Draws the speed and Mach limits of climb, cruise and descent and takes changes to them from the
 * line keys. Each of the six limit keys hands enter_limit a constant LimitLine, which names
 * through member pointers the flight data fields to check, store and adjust, so one routine serves
 * both sides of the three phases. An accepted entry changes the limit first, then may move that
 * phase's target, and finally sends the target and a change mark over the link. Drawing reads the
 * same flight data fields afresh, so it needs no notice of an edit.
 */
#include "fmc/perf/perf_limits_page.h"

#include <string>
#include <type_traits>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "runtime/format.h"

namespace lunavex {
namespace {

using SpeedHandle = std::remove_cvref_t<decltype(fmlink::perf::clbspd)>;
using MachHandle = std::remove_cvref_t<decltype(fmlink::perf::clbmach)>;

// Member pointers name the fields without tying them to a record, so the tables below can be
// constexpr and the record is supplied at use with data.*pair.speed.
struct LimitPair {
  std::int16_t FlightDataRecord::*speed;
  float FlightDataRecord::*mach;
};

// One line of the page: its own limit, the opposite limit of the phase, the phase's active
// target and how it is sent, and the limit's default.
struct LimitLine {
  LimitPair own;
  LimitPair other;
  // Sets the direction of the comparisons: a minimum must stay below `other` and pushes the target
  // up, a maximum must stay above it and pushes the target down.
  bool minimum;
  LimitPair target;
  // Both handles must belong to the same phase as `target`, because enter_limit sends the value
  // read through `target` to them.
  const SpeedHandle* target_speed_field;
  const MachHandle* target_mach_field;
  bool cruise;  // the cruise target follows a speed entered alone only
  std::int16_t default_speed;
  float default_mach;
};

constexpr LimitPair kClbMin{&FlightDataRecord::clb_min_spd, &FlightDataRecord::clb_min_mach};
constexpr LimitPair kClbMax{&FlightDataRecord::clb_max_spd, &FlightDataRecord::clb_max_mach};
constexpr LimitPair kCrzMin{&FlightDataRecord::crz_min_spd, &FlightDataRecord::crz_min_mach};
constexpr LimitPair kCrzMax{&FlightDataRecord::crz_max_spd, &FlightDataRecord::crz_max_mach};
constexpr LimitPair kDesMin{&FlightDataRecord::des_min_spd, &FlightDataRecord::des_min_mach};
constexpr LimitPair kDesMax{&FlightDataRecord::des_max_spd, &FlightDataRecord::des_max_mach};
constexpr LimitPair kClbTarget{&FlightDataRecord::clbspd, &FlightDataRecord::clbmach};
constexpr LimitPair kCrzTarget{&FlightDataRecord::crzspd, &FlightDataRecord::crzmach};
constexpr LimitPair kDesTarget{&FlightDataRecord::desspd, &FlightDataRecord::desmach};

// The last two values are what DELETE restores, here 210 and .40; the flag before them is
// `cruise`, true on the two CRZ lines only.
constexpr LimitLine kClbMinLine{kClbMin, kClbMax, true, kClbTarget, &fmlink::perf::clbspd, &fmlink::perf::clbmach, false, 210, 0.40f};
constexpr LimitLine kCrzMinLine{kCrzMin, kCrzMax, true, kCrzTarget, &fmlink::perf::crzspd, &fmlink::perf::crzmach, true, 220, 0.65f};
constexpr LimitLine kDesMinLine{kDesMin, kDesMax, true, kDesTarget, &fmlink::perf::desspd, &fmlink::perf::desmach, false, 210, 0.40f};
constexpr LimitLine kClbMaxLine{kClbMax, kClbMin, false, kClbTarget, &fmlink::perf::clbspd, &fmlink::perf::clbmach, false, 340, 0.82f};
constexpr LimitLine kCrzMaxLine{kCrzMax, kCrzMin, false, kCrzTarget, &fmlink::perf::crzspd, &fmlink::perf::crzmach, true, 340, 0.82f};
constexpr LimitLine kDesMaxLine{kDesMax, kDesMin, false, kDesTarget, &fmlink::perf::desspd, &fmlink::perf::desmach, false, 320, 0.78f};

constexpr float kLowestMach = 0.40f;
constexpr float kHighestMach = 0.82f;

// The opposite limit itself is refused: with a climb maximum of 340, a minimum of 340 fails and
// 339 passes.
bool speed_acceptable(const LimitLine& line, const FlightDataRecord& data, std::int32_t speed) {
  if (!speed_within(speed, 180, 400)) return false;
  const std::int16_t other = data.*line.other.speed;
  return line.minimum ? speed < other : speed > other;
}

bool mach_acceptable(const LimitLine& line, const FlightDataRecord& data, double entered) {
  if (!mach_within(entered, kLowestMach, kHighestMach)) return false;
  // Compared as float, the type the record holds, so that an entry equal to the opposite limit
  // compares equal and is refused; a double .82 would differ slightly from a stored 0.82f.
  const auto mach = static_cast<float>(entered);
  const float other = data.*line.other.mach;
  return line.minimum ? mach < other : mach > other;
}

// Pulls the active target inside the new limit: a minimum raises it, a maximum lowers it.
template <class T>
void pull_inside(bool minimum, T& target, T limit) {
  // With a new minimum of 250, a target of 230 becomes 250 and one of 280 stays.
  if (minimum ? target < limit : target > limit) target = limit;
}

// "210 / .400"
std::string pair_text(const FlightDataRecord& data, const LimitPair& pair) {
  return runtime::format_number(data.*pair.speed, "000") + " / " + format_entry_number(data.*pair.mach, ".000");
}

// An empty scratchpad copies the limit into it, DELETE restores the default, and anything else is
// parsed as speed, speed/Mach or /Mach.
void enter_limit(Fmc& fmc, const LimitLine& line) {
  auto& data = fmc.perf.flight_data;
  auto& pad = fmc.core.pages.scratchpad;
  const std::string entry = entry_text(fmc);
  if (entry.empty()) {
    // Written without the spaces of the page row, in the speed/Mach form that the parsing below
    // splits at the slash.
    pad = runtime::format_number(data.*line.own.speed, "000") + "/" + format_entry_number(data.*line.own.mach, ".00");
    return;
  }
  if (entry == "DELETE") {
    data.*line.own.speed = line.default_speed;
    data.*line.own.mach = line.default_mach;
    pad.clear();
    return;
  }

  guarded_entry(fmc, [&] {
    const std::size_t slash = entry.find('/');
    const std::string_view text(entry);
    // "250/.78" has its slash at 3 and gives both halves; "/.78" has it at 0 and gives the Mach
    // only; "250" has none, so find returns npos, which is not 0, and gives the speed only.
    const bool has_speed = slash != 0;
    const bool has_mach = slash != std::string_view::npos;
    std::int32_t speed = 0;
    double entered_mach = 0;
    if (has_speed) speed = entry_truncated(has_mach ? text.substr(0, slash) : text);
    if (has_mach) entered_mach = entry_number(text.substr(slash + 1));
    // Both halves are checked before either is stored, so a good speed with a bad Mach, such as
    // "250/.90", changes nothing.
    if ((has_speed && !speed_acceptable(line, data, speed)) || (has_mach && !mach_acceptable(line, data, entered_mach)))
      return reject(fmc, FmcMessage::InvalidEntry);
    const auto mach = static_cast<float>(entered_mach);

    // The range check above keeps the speed within 180 to 400, so it fits the 16-bit field.
    if (has_speed) data.*line.own.speed = static_cast<std::int16_t>(speed);
    if (has_mach) data.*line.own.mach = mach;
    // On a cruise line "250" may move the target speed, but "250/.70" or "/.70" leaves both target
    // values alone.
    if (!line.cruise || !has_mach) {
      if (has_speed) pull_inside(line.minimum, data.*line.target.speed, static_cast<std::int16_t>(speed));
      if (has_mach) pull_inside(line.minimum, data.*line.target.mach, mach);
    }

    // Sends the target, not the limit, and only for the halves entered; it goes out even if the
    // limit did not move it.
    if (has_mach) send(fmc, *line.target_mach_field, data.*line.target.mach);
    if (has_speed) send(fmc, *line.target_speed_field, data.*line.target.speed);
    // Queued after the target values, so the change mark follows the data it announces.
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    pad.clear();
  });
}

}  // namespace

// Rows 2 to 4 must stay in step with the line keys of the same number: minimums on the left,
// maximums on the right.
void perf_limits_page_draw(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  draw_page_heading(fmc, "PERF LIMITS", "2 / 2");
  draw_row_label(fmc, 2, Side::Left, "MIN SPD");
  draw_row_label(fmc, 2, Side::Right, "MAX SPD");
  draw_row_label(fmc, 2, Side::Centre, "----- CLB -----");
  draw_row_label(fmc, 3, Side::Centre, "----- CRZ -----");
  draw_row_label(fmc, 4, Side::Centre, "----- DES -----");
  draw_row_data(fmc, 2, Side::Left, pair_text(data, kClbMin));
  draw_row_data(fmc, 2, Side::Right, pair_text(data, kClbMax));
  draw_row_data(fmc, 3, Side::Left, pair_text(data, kCrzMin));
  draw_row_data(fmc, 3, Side::Right, pair_text(data, kCrzMax));
  draw_row_data(fmc, 4, Side::Left, pair_text(data, kDesMin));
  draw_row_data(fmc, 4, Side::Right, pair_text(data, kDesMax));
  draw_row_data(fmc, 6, Side::Left, "< INDEX");
  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void perf_limits_lsk_2l(Fmc& fmc) { enter_limit(fmc, kClbMinLine); }
void perf_limits_lsk_3l(Fmc& fmc) { enter_limit(fmc, kCrzMinLine); }
void perf_limits_lsk_4l(Fmc& fmc) { enter_limit(fmc, kDesMinLine); }
void perf_limits_lsk_2r(Fmc& fmc) { enter_limit(fmc, kClbMaxLine); }
void perf_limits_lsk_3r(Fmc& fmc) { enter_limit(fmc, kCrzMaxLine); }
void perf_limits_lsk_4r(Fmc& fmc) { enter_limit(fmc, kDesMaxLine); }

// PREV leads back to PERF INIT.
void perf_limits_page_step(Fmc& fmc, PageStep step) {
  // The page heads itself 2 / 2, so any other step is ignored.
  if (step == PageStep::Prev) fmc.core.pages.page_id = page::kPerfInit;
}

// The line keys are listed 1 to 6 on the left, then 1 to 6 on the right; the sixth entry serves
// the "< INDEX" prompt.
constinit const PageDescriptor kPerfLimitsPage{
    .name = "PERF LIMITS",
    .ids = page::kPerfLimitsFamily,
    .draw = perf_limits_page_draw,
    .line_keys = {kNoKey, handler(perf_limits_lsk_2l), handler(perf_limits_lsk_3l), handler(perf_limits_lsk_4l), kNoKey, go_to(page::kInitRef),
                  kNoKey, handler(perf_limits_lsk_2r), handler(perf_limits_lsk_3r), handler(perf_limits_lsk_4r), kNoKey, kNoKey},
    .page_step = perf_limits_page_step,
    .help = {"Performance Limits", "PerfLimit"},
};

}  // namespace lunavex

#pragma once
// The names of the six shared blocks and the values their hand-shakes carry, and the windows
// by which the two deliverables and the simulator find each other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "link/blocks.h"

namespace fmlink {

enum class BlockId { FlightPlan, Panel, Performance, Change, FS2K, Autopilot };

struct BlockInfo {
  BlockId id;
  std::string_view mapping_name;  // the name of the shared block
  std::string_view atom_name;     // the global atom that announces it
  std::size_t size;
  std::string_view fmc_key;     // the FMC's key of the block ("" for the gauge's own)
  std::string_view queue_code;  // the FMC's change-queue code ("" when it writes none)
};

inline constexpr std::array<BlockInfo, 6> kBlocks = {{
    {BlockId::FlightPlan, "FM_Flight_Plan", "QZRM737FMC", sizeof(FM_Flight_Plan), "FltPlan", "FLTP"},
    {BlockId::Panel, "FM_Panel", "QZRM737PANEL", sizeof(FM_Panel), "Panel", "PANL"},
    {BlockId::Performance, "FM_Performance", "QZRM737PERF", sizeof(FM_Performance), "Performance", "PERF"},
    {BlockId::Change, "FM_Change", "QZRM737CHNG", sizeof(FM_Change), "Change", "CHNG"},
    {BlockId::FS2K, "FM_FS2K", "QZRM737FS2K", sizeof(FM_FS2K), "FS2K", ""},
    {BlockId::Autopilot, "FM_Autopilot", "QZRM737AUTOPILOT", sizeof(FM_Autopilot), "", ""},
}};

constexpr const BlockInfo& block_info(BlockId id) { return kBlocks[static_cast<std::size_t>(id)]; }

// The block named by its mapping name, atom, FMC key or queue code, in any case.
std::optional<BlockId> find_block(std::string_view name);

// The simulator's main window and its panel window (a child of the main window), and the
// gauge module's pop-up window that the CDU docks into, by class and title.
inline constexpr const char* kSimulatorClass = "FS98MAIN";
inline constexpr const char* kPanelClass = "FS98CHILD";
inline constexpr const char* kPanelTitle = "Main Panel";
inline constexpr const char* kPopupClass = "RZ518FMC";
inline constexpr const char* kPopupTitle = "Corvane 737 FMC Pop";

// The order in which the gauge module creates the blocks.
inline constexpr std::array<BlockId, 6> kCreationOrder = {BlockId::Performance, BlockId::FlightPlan, BlockId::Panel,
                                                          BlockId::Change,      BlockId::FS2K,       BlockId::Autopilot};

// Change words (`fltplan_change`, `panel_change`, `perf_change`).
inline constexpr std::int32_t kChangeAcknowledged = 1;   // gauge: taken, nothing new
inline constexpr std::int32_t kChangedByFmc = 2;         // FMC: block changed, or a 3 acknowledged
inline constexpr std::int32_t kChangedByGauge = 3;       // gauge: block changed
inline constexpr std::int32_t kReloadSettings = 99;      // FMC, perf_change: reload guidance settings
inline constexpr std::int32_t kExitRequest = 99999;      // gauge, fltplan_change: the FMC ends

inline constexpr std::int32_t kRouteCleared = 7777;      // FM_Change current_point
inline constexpr std::int32_t kNoHold = 99;              // FM_Flight_Plan cur_hold
inline constexpr float kNoFixLine = 99999.0f;            // fix_distance, fix_radial
inline constexpr std::int32_t kNoAssumedTemperature = 999;  // FM_Performance sel
inline constexpr std::int32_t kNoStepAltitude = 99999;      // FM_Performance step_altitude
inline constexpr std::int32_t kDescentToDestination = 999;  // FM_Performance descent_pt
inline constexpr float kNoTopOfClimbLat = -90.0f;           // vpt[0] with vpt[1] 0

// LNAV and VNAV availability (`lnav`, `vnav`).
inline constexpr std::int32_t kModeNotAvailable = -1;
inline constexpr std::int32_t kModeAvailable = 0;
inline constexpr std::int32_t kModeEngaged = 1;

// The TO/GA request (`toga`): none, the take-off (made on the ground), the go-around (in the air).
inline constexpr std::int32_t kTogaNone = 0;
inline constexpr std::int32_t kTogaTakeOff = 1;
inline constexpr std::int32_t kTogaGoAround = 2;

// Pop-up window states (`fmc_visible`).
enum PopupState : std::int32_t {
  popup_none = 0,
  popup_shown = 1,
  popup_launched = 2,
  popup_close_request = 4,
  popup_dock_request = 5,
  popup_ready = 6,
  popup_hidden = 7,
  popup_hide_request = 8,
  popup_show_request = 9,
};

// Hold hand-shake (`hold_status`).
enum HoldStatus : std::int32_t {
  hold_none = 0,
  hold_captured = 1,
  hold_exit_seen = 3,
  hold_exit_armed = 4,
  hold_exited = 5,
  hold_cancel = 100,
};

// DES NOW hand-shake (`descent_capture`).
inline constexpr std::int32_t kDescentNowRequested = 1;
inline constexpr std::int32_t kDescentCaptured = 3;

// Top-of-descent notice (`descent_warning`).
inline constexpr std::int32_t kTodNoticeRaised = 1;
inline constexpr std::int32_t kTodNoticeAnswered = 2;

// Export codes of route point types and constraint letters.
inline constexpr std::int32_t kTypeVor = 0, kTypeIntersection = 1, kTypeNdb = 2, kTypeRunway = 3;
inline constexpr std::int32_t kRestrictionNone = 0, kAtOrAbove = 1, kAtOrBelow = 2, kAt = 3, kBetween = 4;
inline constexpr std::int32_t kPhaseClimb = 1, kPhaseCruise = 2, kPhaseDescent = 3;

// Route points the flight-plan block carries.
inline constexpr int kMaxBlockPoints = 99;

// Take-off rating words of `eng_rating`, by the FMC's rating 0, 1 and 2.
inline constexpr std::array<std::int32_t, 3> kEngineRatings = {24, 22, 20};

}  // namespace fmlink

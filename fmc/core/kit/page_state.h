#pragma once
// The page framework's values: the page shown, the scratchpad, the modifications that wait
// for EXEC, and the texts that tell the procedure and selection pages what they serve.

#include <cstdint>
#include <string>

#include "fmc/core/kit/page_ids.h"

namespace lunavex {

// One bit per kind of change that waits for EXEC; the EXEC key carries out the bit of the
// page shown and the EXEC light follows it.
struct PendingModifications {
  static constexpr std::uint8_t PerfInit = 1;
  static constexpr std::uint8_t Route = 2;
  static constexpr std::uint8_t Crz = 4;
  static constexpr std::uint8_t N1Limit = 8;
  static constexpr std::uint8_t Hold = 16;
  static constexpr std::uint8_t Des = 32;
  static constexpr std::uint8_t Clb = 64;
  static constexpr std::uint8_t Settings = 128;
};

// The scratchpad messages, in the order of their list (the texts are in page.cpp).
enum class FmcMessage {
  InvalidEntry = 1,
  DataNotFound,
  UnableGateJump,
  AirportsNotSet,
  KeyFunctionInop,
  NotInDatabase,
  UnableCrzAltitude,
  NotOnInterceptHeading,
  NotContactedToFltsim,
  InterceptNotAvailable,
  ResetMcpAltitude,
  InvalidOldFileFormat,
  FmcLoaded,
  SaveCompleted,
  EnterAFilename,
  UnableToSaveFltFile,
  FailedToLoadFltFile,
  Loading,
  FindingArptsStandby,
  FmcAndFltReady,
};
inline constexpr int kFmcMessageCount = 20;

struct PageState {
  PageId page_id = page::kIdent;       // IDENT at start-up
  std::string scratchpad;              // the line at the bottom of the screen
  std::string saved_scratchpad;        // the user's entry that a message replaced
  std::uint8_t pending_modifications = 0;
  std::string selection_mode;          // what the selection list shows ("Gatrix", "FS2000", ...)
};

}  // namespace lunavex

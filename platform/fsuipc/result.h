#pragma once
// Result codes of the simulator's inter-process interface. Every operation that can fail
// hands one back; 0 is success.

#include <cstdint>
#include <string_view>

namespace platform::fsuipc {

enum class Result : std::uint32_t {
  Ok = 0,             // done
  AlreadyOpen = 1,    // open on a link that is already open
  NoSimulator = 2,    // nobody serves the interface (the simulator is not running)
  ConnectFailed = 3,  // the connection could not be made for another reason
  Refused = 4,        // the simulator refused the link
  WrongVersion = 5,   // the simulator is not the version asked for
  NotOpen = 6,        // the operation needs an open link
  BadRequest = 7,     // offset or size outside the offset space, a zero size, or no address
  BatchFull = 8,      // the pending requests would exceed what one exchange carries
  Timeout = 9,        // the simulator did not answer in time
  SendFailed = 10,    // the link broke while sending
  ReceiveFailed = 11, // the link broke while waiting for the answer
  BadReply = 12,      // the answer did not match the requests
  Rejected = 13,      // the simulator refused the pending requests and carried out none
  Incompatible = 14,  // the simulator speaks another form of the exchange
  Internal = 15,      // an unexpected failure inside the client
};

inline constexpr int kResultCount = 16;

// A short English text for a result code ("OK", "No simulator running", ...).
std::string_view result_text(Result result);

}  // namespace platform::fsuipc

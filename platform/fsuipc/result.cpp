/*
 * Maps each result code to a fixed English text; the views point at string literals, so a caller
 * may keep them without copying.
 */
#include "platform/fsuipc/result.h"

namespace platform::fsuipc {

std::string_view result_text(Result result) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new code without a text.
  switch (result) {
    case Result::Ok: return "OK";
    case Result::AlreadyOpen: return "Link already open";
    case Result::NoSimulator: return "No simulator running";
    case Result::ConnectFailed: return "Cannot connect to the simulator";
    case Result::Refused: return "The simulator refused the link";
    case Result::WrongVersion: return "Wrong simulator version";
    case Result::NotOpen: return "Link not open";
    case Result::BadRequest: return "Offset or size out of range";
    case Result::BatchFull: return "Too many pending requests";
    case Result::Timeout: return "The simulator did not answer in time";
    case Result::SendFailed: return "Sending to the simulator failed";
    case Result::ReceiveFailed: return "Receiving from the simulator failed";
    case Result::BadReply: return "The simulator's answer was malformed";
    case Result::Rejected: return "The simulator rejected the requests";
    case Result::Incompatible: return "The simulator speaks another protocol";
    case Result::Internal: return "Internal error";
  }
  // Reached by a number outside the enum, such as 16 cast to Result.
  return "Unknown result";
}

}  // namespace platform::fsuipc

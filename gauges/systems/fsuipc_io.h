#pragma once
// One FSUIPC value read or written through the module's in-process link, each request followed
// at once by its own process call, the value's type checked against the offset's size.

#include "gauges/module/module.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "platform/os.h"

namespace pellwick {

// Reads the value at `O`; false when there is no link or the exchange failed, `value` then
// keeping what it held.
template <platform::fsuipc::offsets::Offset O, class T>
bool fsuipc_read(Module& m, T& value) {
  static_assert(sizeof(T) == O.size, "the value's size is the offset's");
  platform::fsuipc::Client* link = m.os.fsuipc;
  if (link == nullptr) return false;
  platform::fsuipc::Result result{};
  return link->read(O.at, O.size, &value, result) && link->process(result);
}

// Writes `value` at `O`; false when there is no link or the exchange failed.
template <platform::fsuipc::offsets::Offset O, class T>
bool fsuipc_write(Module& m, const T& value) {
  static_assert(sizeof(T) == O.size, "the value's size is the offset's");
  platform::fsuipc::Client* link = m.os.fsuipc;
  if (link == nullptr) return false;
  platform::fsuipc::Result result{};
  return link->write(O.at, O.size, &value, result) && link->process(result);
}

}  // namespace pellwick

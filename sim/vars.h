#pragma once
// The simulator's variables as the gauge module looks them up: one row per variable id, with
// its type and current value. A look-up fills a record's value and previous value; an id
// without a row reads 0 and is counted. A pinned variable keeps the value it was pinned to
// whatever the host's model writes, until it is released.

#include <cstdint>
#include <map>

#include "platform/fsapi/fsapi.h"

namespace simhost {

namespace var {
inline constexpr std::int32_t tick18 = 0x01;  // the 18 Hz frame counter
}

class Variables {
 public:
  Variables();

  // The model's write: ignored while the variable is pinned. Unknown ids get a numeric row.
  void set(std::int32_t id, double value);
  // A write that pins the variable to `value` until release(id).
  void pin(std::int32_t id, double value);
  void release(std::int32_t id);
  bool pinned(std::int32_t id) const;

  double get(std::int32_t id) const;
  bool known(std::int32_t id) const { return rows_.count(id) != 0; }

  // Fills `record` from its variable (value and previous value); an unknown id reads 0.
  void look_up(platform::fsapi::VariableRecord& record);
  std::uint64_t unknown_look_ups() const { return unknown_; }

 private:
  struct Row {
    std::int32_t type = platform::fsapi::variable_type::number;
    double value = 0.0;
    double previous = 0.0;
    bool pinned = false;
  };
  void store(Row& row, double value);
  std::map<std::int32_t, Row> rows_;
  std::uint64_t unknown_ = 0;
};

}  // namespace simhost

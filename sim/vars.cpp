// The simulator's variable rows and their look-up.
#include "sim/vars.h"

namespace simhost {

namespace fsapi = platform::fsapi;

Variables::Variables() {
  rows_[var::tick18] = Row{};
}

void Variables::store(Row& row, double value) {
  row.previous = row.value;
  row.value = value;
}

void Variables::set(std::int32_t id, double value) {
  Row& row = rows_[id];
  if (!row.pinned) store(row, value);
}

void Variables::pin(std::int32_t id, double value) {
  Row& row = rows_[id];
  store(row, value);
  row.pinned = true;
}

void Variables::release(std::int32_t id) {
  auto it = rows_.find(id);
  if (it != rows_.end()) it->second.pinned = false;
}

bool Variables::pinned(std::int32_t id) const {
  auto it = rows_.find(id);
  return it != rows_.end() && it->second.pinned;
}

double Variables::get(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? 0.0 : it->second.value;
}

void Variables::look_up(fsapi::VariableRecord& record) {
  auto it = rows_.find(record.id);
  record.value.bits = 0;
  record.previous.bits = 0;
  if (it == rows_.end()) {
    ++unknown_;
    return;
  }
  const Row& row = it->second;
  record.type = row.type;
  if (row.type == fsapi::variable_type::integer) {
    record.value.integer = static_cast<std::int32_t>(row.value);
    record.previous.integer = static_cast<std::int32_t>(row.previous);
  } else {
    record.value.number = row.value;
    record.previous.number = row.previous;
  }
}

}  // namespace simhost

#pragma once
// The simulator's panel services the module's steps call: key events and variable look-ups.
// The module frame fills it from the panel-service table; tests give a recording one.

#include <cstdint>

namespace pellwick {

class PanelCalls {
 public:
  virtual ~PanelCalls() = default;
  // Sends a key event with its value.
  virtual void send_key_event(std::int32_t event_id, std::int32_t value) = 0;
  // A simulator variable as a number, looked up through a cleared record: one that the
  // simulator does not supply reads as 0.
  virtual double variable(std::int32_t id) = 0;
};

}  // namespace pellwick

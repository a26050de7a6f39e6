#pragma once
// The simulator's panel services the module's steps call: key events, variable look-ups, the
// calculator and the panel windows. The module frame fills it from the panel-service table; tests give a
// recording one.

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
  // A text variable's text as the simulator holds it (the whole pointer of the record's
  // value); null for a variable that is not a text or that the simulator does not supply.
  virtual const char* text_variable(std::int32_t /*id*/) { return nullptr; }
  // Compiles a calculator expression; on success `code` points at the simulator's compiled
  // code of `size` bytes. False when the expression does not compile.
  virtual bool precompile(const void** code, std::int32_t* size, const char* expression) = 0;
  // Runs compiled code, filling whichever of the three results is asked for (null: not
  // wanted); a text result is the address of the simulator's own text.
  virtual bool execute_calculator(const void* code, double* number, std::int32_t* integer, const char** text) = 0;
  // The simulator's panel windows by number: toggled, opened, closed. A host without panel
  // windows has nothing to do for them.
  virtual void toggle_window(std::int32_t /*window*/) {}
  virtual void open_window(std::int32_t /*window*/) {}
  virtual void close_window(std::int32_t /*window*/) {}
};

}  // namespace pellwick

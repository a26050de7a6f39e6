#pragma once
// For tests and benchmarks: the module's panel calls served by simhost's own variable table and
// calculator, as the panel services serve them (a cleared record looked up and read by its
// type; an integer variable as its 32-bit value). Key events are counted, nothing more.

#include <cstdint>

#include "gauges/frame/panel_calls.h"
#include "platform/fsapi/fsapi.h"
#include "sim/calculator.h"
#include "sim/vars.h"

namespace pellwick::testing {

class HostVariablesPanel final : public PanelCalls {
 public:
  HostVariablesPanel() = default;

  void send_key_event(std::int32_t, std::int32_t) override { ++key_events; }
  double variable(std::int32_t id) override {
    platform::fsapi::VariableRecord record;
    record.id = id;
    vars.look_up(record);
    ++look_ups;
    switch (record.type) {
      case platform::fsapi::variable_type::integer: return record.value.integer;
      case platform::fsapi::variable_type::text: return 0.0;
      default: return record.value.number;
    }
  }
  const char* text_variable(std::int32_t id) override {
    platform::fsapi::VariableRecord record;
    record.id = id;
    vars.look_up(record);
    ++look_ups;
    return record.type == platform::fsapi::variable_type::text ? record.value.text : nullptr;
  }
  bool precompile(const void** code, std::int32_t* size, const char* expression) override {
    return calculator.precompile(expression, code, size) != 0;
  }
  bool execute_calculator(const void* code, double* number, std::int32_t* integer, const char** text) override {
    executed_code = code;
    return calculator.execute(code, number, integer, text) != 0;
  }

  simhost::Variables vars;
  simhost::Calculator calculator{vars};
  long look_ups = 0;
  const void* executed_code = nullptr;  // the code the last execute ran
  int key_events = 0;
};

}  // namespace pellwick::testing

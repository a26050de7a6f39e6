#pragma once
// The module's panel calls over the simulator's panel-service table, whose address the
// simulator writes into the import table's entry 0x0F before the first callback.

#include <cstdint>

#include "gauges/frame/panel_calls.h"

namespace platform::fsapi {
struct PanelServiceTable;
}

namespace pellwick {

class ServicePanelCalls final : public PanelCalls {
 public:
  // `table` is the import entry's pointer, read at each call: the simulator fills it late.
  explicit ServicePanelCalls(void* const* table) : table_(table) {}

  void send_key_event(std::int32_t event_id, std::int32_t value) override;
  double variable(std::int32_t id) override;
  const char* text_variable(std::int32_t id) override;
  bool precompile(const void** code, std::int32_t* size, const char* expression) override;
  bool execute_calculator(const void* code, double* number, std::int32_t* integer, const char** text) override;
  void toggle_window(std::int32_t window) override;
  void open_window(std::int32_t window) override;
  void close_window(std::int32_t window) override;

  // The table, or null while the simulator has not filled the entry.
  platform::fsapi::PanelServiceTable* table() const;

 private:
  void* const* table_;
};

}  // namespace pellwick

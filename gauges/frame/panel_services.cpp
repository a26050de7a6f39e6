/*
 * Forwards the module's panel calls to functions taken from the simulator's service table by slot
 * number. Each call fetches the table anew through the import entry, then the slot's function, and
 * gives up quietly with 0, null, false or no action when either is missing. The two variable
 * look-ups fill in a record's id, let the service complete the record and then read its value by
 * type.
 */
#include "gauges/frame/panel_services.h"

#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

fsapi::PanelServiceTable* ServicePanelCalls::table() const {
  // Two different nulls come out the same here: no entry was given at all, or the entry itself
  // still holds null.
  return table_ == nullptr ? nullptr : static_cast<fsapi::PanelServiceTable*>(*table_);
}

void ServicePanelCalls::send_key_event(std::int32_t event_id, std::int32_t value) {
  const fsapi::PanelServiceTable* t = table();
  if (t == nullptr) return;
  if (auto send = t->get<fsapi::SendKeyEvent>(fsapi::slot::send_key_event)) send(event_id, value);
}

double ServicePanelCalls::variable(std::int32_t id) {
  // A cleared record: a variable the simulator does not supply reads as 0.
  fsapi::VariableRecord record;
  record.id = id;
  const fsapi::PanelServiceTable* t = table();
  if (t == nullptr) return 0.0;
  auto look_up = t->get<fsapi::VariableService>(fsapi::slot::look_up_variable);
  if (look_up == nullptr) return 0.0;
  look_up(&record);
  switch (record.type) {
    case fsapi::variable_type::integer: return record.value.integer;
    // The value holds a text's address, which means nothing as a number; text_variable returns it
    // instead.
    case fsapi::variable_type::text: return 0.0;
    default: return record.value.number;
  }
}

const char* ServicePanelCalls::text_variable(std::int32_t id) {
  fsapi::VariableRecord record;
  record.id = id;
  const fsapi::PanelServiceTable* t = table();
  if (t == nullptr) return nullptr;
  auto look_up = t->get<fsapi::VariableService>(fsapi::slot::look_up_variable);
  if (look_up == nullptr) return nullptr;
  look_up(&record);
  // The type must be tested before the pointer is read, or a number's bits could be taken for an
  // address.
  return record.type == fsapi::variable_type::text ? record.value.text : nullptr;
}

bool ServicePanelCalls::precompile(const void** code, std::int32_t* size, const char* expression) {
  const fsapi::PanelServiceTable* t = table();
  if (t == nullptr) return false;
  auto compile = t->get<fsapi::Precompile>(fsapi::slot::precompile);
  // The service answers non-zero for success. Testing the pointer first makes a missing service
  // read as an expression that does not compile.
  return compile != nullptr && compile(code, size, expression) != 0;
}

bool ServicePanelCalls::execute_calculator(const void* code, double* number, std::int32_t* integer,
                                           const char** text) {
  const fsapi::PanelServiceTable* t = table();
  if (t == nullptr) return false;
  auto execute = t->get<fsapi::ExecuteCalculator>(fsapi::slot::execute_calculator);
  return execute != nullptr && execute(code, number, integer, text) != 0;
}

namespace {
// Shared by the three window calls, which differ only in their slot; a missing table or service
// leaves the window as it is.
void window_service(const fsapi::PanelServiceTable* t, int slot, std::int32_t window) {
  if (t == nullptr) return;
  if (auto service = t->get<fsapi::WindowService>(slot)) service(window);
}
}  // namespace

void ServicePanelCalls::toggle_window(std::int32_t window) {
  window_service(table(), fsapi::slot::toggle_window, window);
}
void ServicePanelCalls::open_window(std::int32_t window) { window_service(table(), fsapi::slot::open_window, window); }
void ServicePanelCalls::close_window(std::int32_t window) {
  window_service(table(), fsapi::slot::close_window, window);
}

}  // namespace pellwick

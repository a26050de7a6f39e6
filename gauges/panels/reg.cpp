// The registration placard.
#include "gauges/panels/reg.h"

#include "gauges/frame/acdata.h"
#include "gauges/module/module.h"
#include "gauges/panels/element_callbacks.h"

namespace pellwick {

void reg_placard_text(const Module& m, char* text, int size) {
  // Starts as null so that a call which gives no text can be recognised and shown as empty; %s
  // must not be given a null pointer.
  const char* registration = nullptr;
  simvar_read_atc_id(m.panel, &registration);
  format_text(text, size, "%s", registration != nullptr ? registration : "");
}

double reg_placard_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&reg_placard_text>(e); }

}  // namespace pellwick

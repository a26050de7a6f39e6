#include "fmc/core/kit/forms.h"

namespace lunavex {

namespace {

void multiply(float* value, float factor) {
  if (value != nullptr) *value *= factor;
}

}  // namespace

void scale_form_controls(Fmc& fmc, FormLayout& form) {
  const std::int16_t resolution = is_small_fonts(fmc) ? 96 : static_cast<std::int16_t>(fmc.core.startup.dpi_x);
  // A desktop that reports no resolution is taken as the reference one.
  const float factor = resolution > 0 ? static_cast<float>(96.0 / resolution) : 1.0f;
  fmc.extras.form_scale_factor = factor;
  if (factor != 1.0f) {
    multiply(form.height, factor);
    multiply(form.width, factor);
  }
  for (FormControl& c : form.controls) {
    multiply(c.font_points, factor);
    multiply(c.width, factor);
    multiply(c.height, factor);
    multiply(c.top, factor);
    multiply(c.left, factor);
    if (c.kind == FormControl::Kind::PictureBox) {
      // A box measured in twips takes its new size as its scale size when it is resized; the
      // scale size read after that is multiplied once more.
      if (c.scale_height != nullptr && c.height != nullptr) *c.scale_height = *c.height;
      if (c.scale_width != nullptr && c.width != nullptr) *c.scale_width = *c.width;
      multiply(c.scale_height, factor);
      multiply(c.scale_width, factor);
    }
  }
}

float form_scale_factor(const Fmc& fmc) { return fmc.extras.form_scale_factor; }

}  // namespace lunavex

// The ELEC page: the electrical network as a fixed diagram, each bus label green while its
// bus is powered and amber while not, each source's values white while it delivers power
// and zero in amber while it does not.
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"

namespace pellwick::displays {

namespace {

struct Line {
  double x1, y1, x2, y2;
};
// The connections, always drawn the same.
constexpr Line kConnections[] = {
    {-17, -57, -13, -57}, {27, -57, 30, -57}, {-10, -52, -10, -30}, {-48, -40, -10, -40},
    {11, -52, 11, -40},   {11, -40, 42, -40}, {-15, -20, -15, -15}, {-16, -18, -15, -20},
    {-15, -20, -12, -17}, {16, -5, 16, -1},   {14, -3, 16, -1},     {18, -3, 16, -1},
    {-7, -10, 8, -10},    {-60, -35, -60, -1}, {57, -35, 57, -1},   {-47, 4, -20, 4},
    {22, 4, 42, 4},       {-40, 13, 42, 13},  {-50, 9, -50, 13},    {45, 9, 45, 13},
    {-18, 13, -18, 16},   {24, 13, 24, 16},
};

struct Box {
  double x1, y1, x2, y2;
};
constexpr Box kBusBoxes[] = {{-71, -45, -48, -35}, {42, -45, 65, -35}, {-70, -1, -47, 9}, {42, -1, 65, 9}};

struct LabelledBox {
  Box box;
  const char* label;  // null: labelled with the values
  double x, y;
};
constexpr LabelledBox kComponents[] = {
    {{-46, -67, -17, -47}, "BAT1", -44, -67}, {{30, -67, 59, -47}, "BAT2", 32, -67},
    {{-63, -29, -39, -8}, "TR1", -60, -29},   {{50, -29, 72, -8}, "TR2", 52, -29},
    {{-70, 12, -35, 42}, nullptr, 0, 0},      {{41, 12, 75, 42}, nullptr, 0, 0},
    {{-33, 16, -3, 47}, nullptr, 0, 0},       {{9, 16, 39, 47}, nullptr, 0, 0},
    {{-31, -15, -7, -4}, "ESS", -28, -15},    {{8, -15, 41, -4}, "EMER", 10, -15},
};

}  // namespace

void SdDisplay::sd_draw_elec_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  left_heading(dc, "ELEC");

  dc.select_object(pen(Pen::Green));
  for (const Line& l : kConnections) canvas_line(dc, l.x1, l.y1, l.x2, l.y2);

  dc.select_object(font(CanvasFont::Second));
  dc.set_text_color(canvas_dim_color(kSdWhite));
  dc.select_object(pen(Pen::DarkGrey));
  dc.select_object(brush(Brush::DarkGrey));
  for (const Box& b : kBusBoxes) canvas_rectangle(dc, b.x1, b.y1, b.x2, b.y2);

  dc.select_object(brush(Brush::Black));
  for (const LabelledBox& c : kComponents) {
    canvas_rectangle(dc, c.box.x1, c.box.y1, c.box.x2, c.box.y2);
    if (c.label != nullptr) text(dc, c.x, c.y, c.label, kSdWhite);
  }

  auto dc_value = [&](double x, double y, bool on) { text(dc, x, y, on ? "28V" : " 0V", on ? kSdWhite : kSdAmber); };
  auto bus = [&](double x, double y, const char* label, bool on) { text(dc, x, y, label, on ? kSdGreen : kSdAmber); };
  auto source_values = [&](double x, double y_volts, double y_hertz, bool on) {
    const draw::ColorRef colour = on ? kSdWhite : kSdAmber;
    text(dc, x, y_volts, on ? "115V" : "  0V", colour);
    text(dc, x, y_hertz, on ? "400HZ" : "  0HZ", colour);
  };
  auto generator = [&](double x, const char* label, bool on) {
    text(dc, x, 12, label, on ? kSdWhite : kSdAmber);
    source_values(x, 20, 29, on);
  };

  dc_value(-40, -58, s.Battery1);
  dc_value(36, -58, s.Battery2);
  dc_value(-60, -19, s.ACBus1);
  bus(-69, -46, "DC1", s.DCBus1);
  dc_value(52, -19, s.ACBus2);
  bus(44, -46, "DC2", s.DCBus2);
  generator(-68, "GEN1", s.Gen1Power);
  bus(-68, -1, "AC1", s.ACBus1);
  generator(43, "GEN2", s.Gen2Power);
  bus(44, -1, "AC2", s.ACBus2);
  // The APU's values only while its master switch is on (zeros in amber until its generator is
  // on line), external power's only while ground power is there: a flight without either shows
  // no failed source.
  text(dc, -31, 16, " APU", kSdWhite);
  if (s.lovh_apu_master_pos == 1 || s.APUGen) source_values(-31, 25, 35, s.APUGen);
  text(dc, 9, 16, "  EXT", kSdWhite);
  if (s.GPUAvail || s.ExtPwr) source_values(9, 25, 35, s.ExtPwr);

  // The three central buses: colour, box, then the label in the box's corner, inset so that the
  // lines joining the box stand clear of it.
  dc.select_object(pen(Pen::DarkGrey));
  dc.select_object(brush(Brush::DarkGrey));
  auto central = [&](const Box& b, const char* label, bool on) {
    dc.set_text_color(canvas_dim_color(on ? kSdGreen : kSdAmber));
    canvas_rectangle(dc, b.x1, b.y1, b.x2, b.y2);
    canvas_text(dc, b.x1 + 3, b.y1, label);
  };
  central({-13, -62, 27, -52}, "DCBAT", s.Battery1 || s.Battery2);
  central({-19, -30, 22, -20}, "DC ESS", s.DCEssBus);
  central({-20, -1, 22, 9}, "AC ESS", s.ACEssBus);
}

}  // namespace pellwick::displays

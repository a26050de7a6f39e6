#pragma once
// The CLB page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kClbPage;

// The CLB key: the active climb values into the page's copy, and the CLB bit of the pending
// modifications set while the climb is not executed or modified, cleared otherwise.
void clb_page_key(Fmc& fmc);

// The climb target speed and Mach of a speed mode: ECON from the cost index (when entered),
// MAX RATE 280/290/300 kt and MAX ANGLE 230/240/250 kt by the gross weight (when entered)
// against the middle and the top of the configured weights, the Mach converted at the
// crossover altitude. Without commit it recomputes the page's copy for the copy's mode. With
// commit it recomputes the active climb target for the active mode, makes it active and
// exports it; the page's copy follows only while it holds no modification (status 1 or 3),
// so a cost index change never makes an un-executed CLB entry active.
void update_climb_speed(Fmc& fmc, bool commit);

void clb_page_draw(Fmc& fmc);
void clb_lsk_1l(Fmc& fmc);
void clb_lsk_2l(Fmc& fmc);
void clb_lsk_3l(Fmc& fmc);
void clb_lsk_4l(Fmc& fmc);
void clb_lsk_5l(Fmc& fmc);
void clb_lsk_6l(Fmc& fmc);

}  // namespace lunavex

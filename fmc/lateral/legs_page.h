#pragma once
// The RTE LEGS pages: drawing and line-select keys.

#include <cstdint>
#include <string>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kLegsPage;

// Rebuilds the legs list and draws LEGS page PageId - 199: five rows a page, row 6 by the edit
// state; keeps the page count and the route's EXEC bit current.
void legs_page_draw(Fmc& fmc);

// The altitude text of legs-list row `row` ("FL250T", "15000A", "FL250  FL200B", "-----"),
// levels at and above the transition altitude; letter "N" (no constraint) is not shown.
std::string format_altitude_constraint(const Fmc& fmc, std::int16_t row);

// The Mach number of a calibrated airspeed (kt) at a pressure altitude (ft), standard atmosphere.
float cas_to_mach(float speed, float altitude);

// INTC LEG TO: the aircraft's track meets the leg into the plan's point `ident`; an "*INTC"
// point there becomes the active point in front of it. Reports in the scratchpad.
void enter_intercept_leg_to(Fmc& fmc, const std::string& ident);
// INTC CRS: the aircraft's track meets the magnetic `course` into the target of the open edit.
void enter_intercept_course(Fmc& fmc, float course);

void legs_lsk_1l(Fmc& fmc);
void legs_lsk_2l(Fmc& fmc);
void legs_lsk_3l(Fmc& fmc);
void legs_lsk_4l(Fmc& fmc);
void legs_lsk_5l(Fmc& fmc);
void legs_lsk_6l(Fmc& fmc);
void legs_lsk_1r(Fmc& fmc);
void legs_lsk_2r(Fmc& fmc);
void legs_lsk_3r(Fmc& fmc);
void legs_lsk_4r(Fmc& fmc);
void legs_lsk_5r(Fmc& fmc);
void legs_lsk_6r(Fmc& fmc);

}  // namespace lunavex

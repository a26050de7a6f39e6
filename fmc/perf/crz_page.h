#pragma once
// The CRZ page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kCrzPage;

// The CRZ key: the active cruise values into the page's copy, the CRZ bit as for CLB.
void crz_page_key(Fmc& fmc);

// A step the FCU asked for in the cruise (the gauge module's step trigger, with a step altitude
// away from the cruise level): the cruise level follows it, as an executed CRZ ALT; a level the
// FMC cannot fly is refused in words and the step cleared.
void crz_follow_fcu_step(Fmc& fmc);

void crz_page_draw(Fmc& fmc);
void crz_lsk_1l(Fmc& fmc);
void crz_lsk_2l(Fmc& fmc);
void crz_lsk_5l(Fmc& fmc);
void crz_lsk_6l(Fmc& fmc);
void crz_lsk_1r(Fmc& fmc);

}  // namespace lunavex

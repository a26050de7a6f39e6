#pragma once
// The radio magnetic indicator (RMI): a compass card the simulator turns by the heading, two
// bearing needles each switched between its VOR and the ADF, and the two DME readouts.

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The VOR/ADF switches: 0 VOR, 1 ADF; they work without power.
void rmi_left_switch_click(Module& m);
void rmi_right_switch_click(Module& m);

// A needle's bearing: 90 without DC ESS power or, in VOR position, while the receiver's flags
// word says no station; else the ADF's or the VOR's bearing.
double rmi_left_needle(const Module& m);
double rmi_right_needle(const Module& m);
// A DME readout: empty without DC ESS power, "00.0" at or below 0, "%03.1f" below 100 NM,
// whole miles ("%03d") from 100 on.
void rmi_left_dme_text(const Module& m, char* text, int size);
void rmi_right_dme_text(const Module& m, char* text, int size);

double rmi_left_needle_callback(platform::fsapi::ElementHeader* element);
double rmi_right_needle_callback(platform::fsapi::ElementHeader* element);
double rmi_left_dme_callback(platform::fsapi::ElementHeader* element);
double rmi_right_dme_callback(platform::fsapi::ElementHeader* element);
double rmi_left_switch_callback(platform::fsapi::ElementHeader* element);
double rmi_right_switch_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick

#pragma once
// Reading a SID or STAR file whole into the chart set of the terminal chart view: the
// origin's Data\SID\<ident>.fmc or the destination's Data\STAR\<ident>.fmc.

#include <cstdint>
#include <filesystem>

namespace lunavex {

struct Fmc;

enum class ChartFileRead { Loaded, Missing, Bad };

// The procedure file of the chart kind (0 SID of the origin, 1 STAR of the destination);
// empty when the airport has none.
std::filesystem::path terminal_chart_file(const Fmc& fmc, std::int16_t kind);

// Replaces the chart set with every record of the file, in file order, and sets chart_kind
// and chart_index 0. A file whose counts or lengths do not fit its size, or that holds no
// record, is refused whole and changes nothing. A record of more than 100 legs keeps its
// first 100. The selection is never touched.
ChartFileRead read_terminal_charts(Fmc& fmc, std::int16_t kind);

}  // namespace lunavex

#pragma once
// TEMPORARY stand-in until the link lands.
#include <string_view>
namespace lunavex {
struct Fmc;
void queue_change(Fmc& fmc, std::string_view block, std::string_view field);
void file_map(Fmc& fmc, int action, std::string_view block_name);
bool all_blocks_linked(const Fmc& fmc);
}  // namespace lunavex

// The panels' pictures carried inside the module.
#include "gauges/panels/embedded_art.h"


// The pack the artwork tool wrote, placed in the module's read-only data.
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl pellwick_art_pack_begin\n"
    ".hidden pellwick_art_pack_begin\n"
    "pellwick_art_pack_begin:\n"
    ".incbin \"" PELLWICK_ART_PACK "\"\n"
    ".globl pellwick_art_pack_end\n"
    ".hidden pellwick_art_pack_end\n"
    "pellwick_art_pack_end:\n"
    ".previous\n");

extern "C" {
extern const std::uint8_t pellwick_art_pack_begin[];
extern const std::uint8_t pellwick_art_pack_end[];
}

namespace pellwick {

std::span<const std::uint8_t> embedded_art_pack() {
  return {pellwick_art_pack_begin, static_cast<std::size_t>(pellwick_art_pack_end - pellwick_art_pack_begin)};
}

}  // namespace pellwick

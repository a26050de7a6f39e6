// The module's WAVE resources, made by the sound generator at build time and carried inside
// the module's read-only data.
#include <array>
#include <cstdint>

#include "gauges/frame/sound_table.h"
#include "gauges/frame/sounds.h"
#include "platform/fsapi/fsapi.h"

// One resource file placed between two hidden symbols.
#define PELLWICK_EMBED_SOUND(symbol, file)                       \
  asm(".section .rodata\n"                                       \
      ".balign 4\n"                                              \
      ".globl " #symbol "_begin\n"                               \
      ".hidden " #symbol "_begin\n" #symbol "_begin:\n"          \
      ".incbin \"" PELLWICK_SOUND_RESOURCES "/" file "\"\n"     \
      ".globl " #symbol "_end\n"                                 \
      ".hidden " #symbol "_end\n" #symbol "_end:\n"              \
      ".previous\n");                                            \
  extern "C" const std::uint8_t symbol##_begin[];                \
  extern "C" const std::uint8_t symbol##_end[];

// The assembler reads the file through .incbin, so a missing WAVE file stops the build, and the
// resource directory must be a string literal to join the path. The symbol given here is the stem
// of the two labels; extern "C" keeps the C++ names equal to them. A new sound needs a line here
// and an entry in the table below.
PELLWICK_EMBED_SOUND(pellwick_click_quiet, "IDR_CLICK_QUIET.wav")
PELLWICK_EMBED_SOUND(pellwick_click, "IDR_CLICK.wav")
PELLWICK_EMBED_SOUND(pellwick_click_loud, "IDR_CLICK_LOUD.wav")
PELLWICK_EMBED_SOUND(pellwick_ding, "IDR_DING.wav")
PELLWICK_EMBED_SOUND(pellwick_dingdong, "IDR_DINGDONG.wav")
PELLWICK_EMBED_SOUND(pellwick_groundcall, "IDR_GROUNDCALL.wav")
PELLWICK_EMBED_SOUND(pellwick_altalert, "IDR_ALTALERT.wav")
PELLWICK_EMBED_SOUND(pellwick_apdisco, "IDR_APDISCO.wav")
PELLWICK_EMBED_SOUND(pellwick_atdisco, "IDR_ATDISCO.wav")
PELLWICK_EMBED_SOUND(pellwick_tcas_traffic, "IDR_TCAS_TRAFFIC.wav")
PELLWICK_EMBED_SOUND(pellwick_tcas_climb, "IDR_TCAS_CLIMB.wav")
PELLWICK_EMBED_SOUND(pellwick_tcas_descend, "IDR_TCAS_DESCEND.wav")
PELLWICK_EMBED_SOUND(pellwick_tcas_clear, "IDR_TCAS_CLEAR.wav")

namespace pellwick {

namespace {

namespace fsapi = platform::fsapi;

// The resource name comes from the sound table's row, so it is not spelled a second time here. The
// size is the distance between the two labels, so both must belong to the same file and stand in
// this order; swapped, the negative difference would become a huge size.
fsapi::ResourceEntry wave(SoundId id, const std::uint8_t* begin, const std::uint8_t* end) {
  return {sound_row(id).resource, fsapi::resource_kind::wave, begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace

// The table is built at the first call and lives until the program ends, so the returned pointer
// stays valid and callers must not free it.
const fsapi::ResourceEntry* embedded_sound_resources() {
  // 13 sounds and one empty entry, which marks the end because the bare pointer returned carries
  // no length. Raise the count with each sound added and keep the empty entry last.
  static const std::array<fsapi::ResourceEntry, 14> kResources = {
      wave(SoundId::click_quiet, pellwick_click_quiet_begin, pellwick_click_quiet_end),
      wave(SoundId::click, pellwick_click_begin, pellwick_click_end),
      wave(SoundId::click_loud, pellwick_click_loud_begin, pellwick_click_loud_end),
      wave(SoundId::ding, pellwick_ding_begin, pellwick_ding_end),
      wave(SoundId::dingdong, pellwick_dingdong_begin, pellwick_dingdong_end),
      wave(SoundId::groundcall, pellwick_groundcall_begin, pellwick_groundcall_end),
      wave(SoundId::altalert, pellwick_altalert_begin, pellwick_altalert_end),
      wave(SoundId::apdisco, pellwick_apdisco_begin, pellwick_apdisco_end),
      wave(SoundId::atdisco, pellwick_atdisco_begin, pellwick_atdisco_end),
      wave(SoundId::tcas_traffic, pellwick_tcas_traffic_begin, pellwick_tcas_traffic_end),
      wave(SoundId::tcas_climb, pellwick_tcas_climb_begin, pellwick_tcas_climb_end),
      wave(SoundId::tcas_descend, pellwick_tcas_descend_begin, pellwick_tcas_descend_end),
      wave(SoundId::tcas_clear, pellwick_tcas_clear_begin, pellwick_tcas_clear_end),
      fsapi::ResourceEntry{},
  };
  return kResources.data();
}

}  // namespace pellwick

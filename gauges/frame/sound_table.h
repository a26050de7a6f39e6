#pragma once
// The module's 35 sounds in load order: the WAVE resources carried inside the module (by id)
// and the callout files under the simulator root (by path). The sound gauge loads them in this
// order and the sound generator makes every one of them; both read this table.

#include <array>
#include <cstdint>
#include <string_view>

namespace pellwick {

struct SoundRow {
  std::string_view name;        // the resource's name, or the file's name without its folder
  std::int32_t resource = 0;    // the WAVE resource id; 0 for a file
  std::string_view file{};      // the file, relative to the simulator root; empty for a resource
};

// Rows by their place in the table, for the code that plays one of them.
enum class SoundId : std::uint8_t {
  click_quiet, click, click_loud,
  retard, callout_20, callout_30, callout_50, callout_100, callout_200, callout_300, callout_400,
  sinkrate, terrain, too_low_terrain, pullup, windshear, dont_sink, too_low_flaps, too_low_gear, glideslope,
  stall, single_chime, rep_chime, minimums, gpws_test,
  ding, dingdong, groundcall, altalert, apdisco, atdisco, tcas_traffic, tcas_climb, tcas_descend, tcas_clear,
};

inline constexpr std::size_t kSoundCount = 35;

inline constexpr std::array<SoundRow, kSoundCount> kSoundTable{{
    {"IDR_CLICK_QUIET", 31020},
    {"IDR_CLICK", 31000},
    {"IDR_CLICK_LOUD", 31010},
    {"MORVIK_A319_RETARD.wav", 0, "Sound\\Morvik\\MORVIK_A319_RETARD.wav"},
    {"MORVIK_A319_20.wav", 0, "Sound\\Morvik\\MORVIK_A319_20.wav"},
    {"MORVIK_A319_30.wav", 0, "Sound\\Morvik\\MORVIK_A319_30.wav"},
    {"MORVIK_A319_50.wav", 0, "Sound\\Morvik\\MORVIK_A319_50.wav"},
    {"MORVIK_A319_100.wav", 0, "Sound\\Morvik\\MORVIK_A319_100.wav"},
    {"MORVIK_A319_200.wav", 0, "Sound\\Morvik\\MORVIK_A319_200.wav"},
    {"MORVIK_A319_300.wav", 0, "Sound\\Morvik\\MORVIK_A319_300.wav"},
    {"MORVIK_A319_400.wav", 0, "Sound\\Morvik\\MORVIK_A319_400.wav"},
    {"MORVIK_A319_SINKRATE.wav", 0, "Sound\\Morvik\\MORVIK_A319_SINKRATE.wav"},
    {"MORVIK_A319_TERRAIN.wav", 0, "Sound\\Morvik\\MORVIK_A319_TERRAIN.wav"},
    {"MORVIK_A319_TOO_LOW_TERRAIN.wav", 0, "Sound\\Morvik\\MORVIK_A319_TOO_LOW_TERRAIN.wav"},
    {"MORVIK_A319_PULLUP.wav", 0, "Sound\\Morvik\\MORVIK_A319_PULLUP.wav"},
    {"MORVIK_A319_WINDSHEAR.wav", 0, "Sound\\Morvik\\MORVIK_A319_WINDSHEAR.wav"},
    {"MORVIK_A319_DONT_SINK.wav", 0, "Sound\\Morvik\\MORVIK_A319_DONT_SINK.wav"},
    {"MORVIK_A319_TOO_LOW_FLAPS.wav", 0, "Sound\\Morvik\\MORVIK_A319_TOO_LOW_FLAPS.wav"},
    {"MORVIK_A319_TOO_LOW_GEAR.wav", 0, "Sound\\Morvik\\MORVIK_A319_TOO_LOW_GEAR.wav"},
    {"MORVIK_A319_GLIDESLOPE.wav", 0, "Sound\\Morvik\\MORVIK_A319_GLIDESLOPE.wav"},
    {"MORVIK_A319_STALL.wav", 0, "Sound\\Morvik\\MORVIK_A319_STALL.wav"},
    {"MORVIK_A319_SINGLE_CHIME.wav", 0, "Sound\\Morvik\\MORVIK_A319_SINGLE_CHIME.wav"},
    {"MORVIK_A319_REP_CHIME.wav", 0, "Sound\\Morvik\\MORVIK_A319_REP_CHIME.wav"},
    {"MORVIK_A319_MINIMUMS.wav", 0, "Sound\\Morvik\\MORVIK_A319_MINIMUMS.wav"},
    {"MORVIK_A319_GPWSTEST.wav", 0, "Sound\\Morvik\\MORVIK_A319_GPWSTEST.wav"},
    {"IDR_DING", 31030},
    {"IDR_DINGDONG", 31040},
    {"IDR_GROUNDCALL", 31060},
    {"IDR_ALTALERT", 31050},
    {"IDR_APDISCO", 31070},
    {"IDR_ATDISCO", 31080},
    {"IDR_TCAS_TRAFFIC", 31090},
    {"IDR_TCAS_CLIMB", 31100},
    {"IDR_TCAS_DESCEND", 31110},
    {"IDR_TCAS_CLEAR", 31120},
}};

inline constexpr const SoundRow& sound_row(SoundId id) { return kSoundTable[static_cast<std::size_t>(id)]; }

static_assert(sound_row(SoundId::tcas_clear).resource == 31120);
static_assert(sound_row(SoundId::gpws_test).name == "MORVIK_A319_GPWSTEST.wav");
static_assert(sound_row(SoundId::ding).resource == 31030);

}  // namespace pellwick

#pragma once
// The module's own sounds, made at build time and never hand-edited: the tones (clicks,
// chimes, the ground call, the altitude alert, the disconnect tones) synthesised here, the
// words (the TCAS messages and the callouts) spoken by the voice helper. One recipe for each
// row of the module's sound table.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/wave.h"

namespace soundgen {

constexpr std::uint32_t kRate = 22050;  // every sound: mono 16-bit at this rate

// How one sound is made: synthesised by `tone`, or the `words` spoken.
struct Recipe {
  std::string_view name;   // the sound table's name
  std::string_view words;  // empty for a tone
};

// The recipe of every row of the sound table, in table order.
const std::vector<Recipe>& recipes();

// The synthesised sound called `name`; throws std::invalid_argument for a name without a tone.
platform::sound::Wave tone(std::string_view name);

// Writes every sound: the resources as <resource folder>/<name>.wav, the files under
// <simulator root> at their table paths (folders made as needed). Throws std::runtime_error
// naming what could not be made or written.
void make_sounds(const std::filesystem::path& resource_folder, const std::filesystem::path& simulator_root);

}  // namespace soundgen

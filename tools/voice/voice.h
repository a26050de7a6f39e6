#pragma once
// Spoken sounds for the asset tools: espeak-ng says the words, sox turns its output into
// 22050 Hz mono 16-bit PCM. Both run as programs (no shell between), so the words may hold
// any characters.

#include <filesystem>
#include <string>
#include <vector>

namespace voice {

// Runs a program with its arguments; throws std::runtime_error when it cannot be started or
// ends with a failure (the message names the program and the last argument).
void run_program(const std::vector<std::string>& args);

// Writes `words` spoken in British English at `words_per_minute` to the WAVE file `wav`,
// through a temporary file beside it. Throws std::runtime_error naming the program that failed.
void speak(const std::string& words, const std::filesystem::path& wav, int words_per_minute = 150);

}  // namespace voice

#pragma once
// Tutorials from a readable text source: one step per line, four fields separated by '|':
//
//   # a comment; blank lines are skipped
//   key        | page | scratchpad text | spoken words
//   lsk_6r     | 10   |                 | Press line select key six right for POS INIT.
//   lsk_2l     | 20   | EGLL            | The airport is in the scratchpad. Enter it as REF AIRPORT.
//
// The key is a name or pressed-image name of the CDU key table ("lsk_6r", "rte", "InitRef",
// "exec"); the page is a page id or "any". The tool writes the tutorial file (66-byte step
// records) and one voice per step, spoken by espeak-ng and converted by sox.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/extras/tutorial_step.h"

namespace tutorials {

// A source that cannot be made into a tutorial; the message names the line and the fault.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourceStep {
  std::string key;
  std::int16_t page = -1;
  std::string text;
  std::string words;  // what the voice says
};

// The steps of a source text; `origin` names it in errors. Throws SourceError for a line
// without four fields, a key that is not in `known_keys` (compared ignoring letter case), a
// page that is neither a page id nor "any", a scratchpad text longer than 25 characters, a
// step without words, more than 199 steps, or none.
std::vector<SourceStep> parse_source(std::string_view text, const std::vector<std::string>& known_keys,
                                     const std::string& origin);

// The names and pressed-image names of the CDU key table the build draws.
std::vector<std::string> cdu_key_names();

// The voice file name of step `index` (from 0) of the tutorial whose file is `tutorial_name`:
// its letters and digits in lower case, at most 12, then "_" and the step number from 1 in two
// digits ("routeentry_01").
std::string voice_name(const std::string& tutorial_name, std::size_t index);

// The tutorial file's bytes: one 66-byte record per step.
std::string tutorial_file_image(const std::vector<SourceStep>& steps, const std::string& tutorial_name);

// Writes <folder>/<name>.fmc and, for each step, <folder>/wavs/<voice>.wav, where name is the
// source file's name without its extension. Throws SourceError or std::runtime_error (a voice
// that could not be made names the program that failed).
void build_tutorial(const std::filesystem::path& source, const std::filesystem::path& folder);

}  // namespace tutorials

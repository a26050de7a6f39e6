/*
 * Turns a text source into a tutorial file and its voice files. The source is parsed line by line
 * into steps, with keys checked against the CDU key table, and the first bad line stops the work
 * with an error. The steps then go two ways: their words to the speech programs, and their key,
 * page and text into fixed-size records. Both ways take the voice name from the same function, so
 * a record names the sound made for its step.
 */
#include "tools/tutorials/tutorial_source.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "runtime/file_read.h"
#include "runtime/strings.h"
#include "tools/cduart/cdu_art.h"
#include "tools/voice/voice.h"

namespace tutorials {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTextField = 25;

std::vector<std::string> split_fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // The number of fields is one more than the number of bars, so "a||b" gives "a", "" and "b", and
  // a trailing bar gives an empty last field.
  while (true) {
    const std::size_t bar = line.find('|', start);
    fields.push_back(runtime::trim(line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start)));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

bool known(const std::vector<std::string>& keys, const std::string& key) {
  for (const std::string& k : keys)
    if (runtime::iequals(k, key)) return true;
  return false;
}

std::int16_t parse_page(const std::string& text, const std::string& where) {
  // -1 stands for "any"; since negative numbers are refused below, no typed page can produce it.
  if (runtime::iequals(text, "any")) return -1;
  int page = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), page);
  // from_chars stops at the first character that is no digit, so the end check is what refuses
  // "10x". The limit of 9999 also keeps the value within 16 bits for the cast.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || page < 0 || page > 9999)
    throw SourceError(where + ": the page is neither a page id nor \"any\": " + text);
  return static_cast<std::int16_t>(page);
}

}  // namespace

std::vector<SourceStep> parse_source(std::string_view text, const std::vector<std::string>& known_keys,
                                     const std::string& origin) {
  std::vector<SourceStep> steps;
  std::istringstream in{std::string(text)};
  std::string line;
  // Skipped lines are counted too, so the number in an error is the line as an editor shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string trimmed = runtime::trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const std::string where = origin + ":" + std::to_string(number);
    const auto fields = split_fields(trimmed);
    // A bar within the spoken words makes a fifth field, so such a line is refused rather than cut
    // short.
    if (fields.size() != 4) throw SourceError(where + ": a step has four fields: key | page | text | words");
    SourceStep step;
    step.key = fields[0];
    if (!known(known_keys, step.key)) throw SourceError(where + ": no CDU key is named " + step.key);
    step.page = parse_page(fields[1], where);
    step.text = fields[2];
    if (step.text.size() > kTextField) throw SourceError(where + ": the scratchpad text is longer than 25 characters");
    step.words = fields[3];
    if (step.words.empty()) throw SourceError(where + ": the step says nothing");
    steps.push_back(std::move(step));
    // Tested after the step is added: the 199th passes and the 200th throws.
    if (steps.size() > static_cast<std::size_t>(lunavex::kMostTutorialSteps))
      throw SourceError(where + ": a tutorial holds at most 199 steps");
  }
  if (steps.empty()) throw SourceError(origin + ": the tutorial has no step");
  return steps;
}

std::vector<std::string> cdu_key_names() {
  std::vector<std::string> names;
  for (const lunavex::CduKeyRecord& k : cduart::key_records()) {
    // A "Null" entry is left out, so a source cannot use it as a key.
    for (const std::string& name : {k.key_name.trimmed(), k.pressed_image.trimmed()})
      if (!name.empty() && name != "Null") names.push_back(name);
  }
  return names;
}

std::string voice_name(const std::string& tutorial_name, std::size_t index) {
  std::string stem;
  for (const char c : tutorial_name)
    if (std::isalnum(static_cast<unsigned char>(c)) && stem.size() < 12)
      stem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Two digits are a minimum, not a limit: index 0 gives "01" and index 198 gives "199". The
  // longest result is 12 + 1 + 3 = 16 characters.
  const std::string number = std::to_string(index + 1);
  return stem + "_" + (number.size() < 2 ? "0" : "") + number;
}

std::string tutorial_file_image(const std::vector<SourceStep>& steps, const std::string& tutorial_name) {
  std::string bytes;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    lunavex::TutorialStep record;
    record.key = steps[i].key;
    record.page = steps[i].page;
    record.text = steps[i].text;
    // Stored without ".wav"; build_tutorial adds the extension when it makes the sound.
    record.wav = voice_name(tutorial_name, i);
    std::array<std::byte, lunavex::TutorialStepImage::size> image{};
    lunavex::TutorialStepImage::write(record, image.data());
    bytes.append(reinterpret_cast<const char*>(image.data()), image.size());
  }
  return bytes;
}

void build_tutorial(const fs::path& source, const fs::path& folder) {
  // A regular file within the text files' limit: a FIFO is never waited on.
  const runtime::FileRead read = runtime::read_regular_file(source, runtime::kTextFileLimit);
  if (!read.ok()) throw SourceError(source.string() + ": " + read.error);
  const std::string name = source.stem().string();
  // The whole source is parsed before anything is written, so a refused one leaves no folder or
  // file behind.
  const auto steps = parse_source(read.bytes, cdu_key_names(), source.filename().string());

  fs::create_directories(folder / "wavs");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Voices come before the tutorial file: if one fails, the exception leaves an earlier .fmc
    // untouched.
    voice::speak(steps[i].words, folder / "wavs" / (voice_name(name, i) + ".wav"));
  }
  std::ofstream out(folder / (name + ".fmc"), std::ios::binary | std::ios::trunc);
  const std::string image = tutorial_file_image(steps, name);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  if (!out) throw std::runtime_error((folder / (name + ".fmc")).string() + ": cannot be written");
}

}  // namespace tutorials

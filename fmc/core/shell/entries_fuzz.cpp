// Fuzz harness of the pilot's entries: the input's first byte chooses a page key, the second a
// line key, and the rest is typed into the scratchpad (what the CDU's keys can type) before the
// line key and, now and then, EXEC. Every entry is taken or refused in the scratchpad.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "fmc/core/testing/fuzz_cockpit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& c = lunavex::testing::fuzz_cockpit();
  if (size < 2) return 0;
  static constexpr const char* kPages[] = {"INITREF", "RTE", "LEGS", "DEPARR", "PROG", "N1",   "FIX",
                                           "CLB",     "CRZ", "DES",  "HOLD",   "DIRINIT", "NEXT", "PREV"};
  static constexpr const char* kLines[] = {"1L", "2L", "3L", "4L", "5L", "6L", "1R", "2R", "3R", "4R", "5R", "6R"};
  auto& cockpit = c.cockpit();
  cockpit.press(kPages[data[0] % std::size(kPages)]);
  cockpit.set_scratchpad("");
  std::string text;
  for (std::size_t i = 2; i < size && text.size() < 40; ++i) {
    const char ch = static_cast<char>(data[i]);
    if (lunavex::testing::Cockpit::can_type(ch)) text += ch;
  }
  cockpit.type(text);
  cockpit.press(kLines[data[1] % std::size(kLines)]);
  if (data[1] >= 0xF0) cockpit.press("EXEC");
  c.tick();
  return 0;
}

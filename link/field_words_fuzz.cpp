// Fuzz harness of the field words the tools read (linktool set, paneltool's block steps): each
// input line is "BLOCK FIELD VALUE". A word taken is written into the block and printed as the
// tools print blocks; what is printed reads back to the same print.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "link/fields.h"
#include "link/protocol.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in{std::string(testkit::fuzz_bytes(data, size))};
  for (std::string line; std::getline(in, line);) {
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos) continue;
    const auto block = fmlink::find_block(line.substr(0, first));
    if (!block) continue;
    const auto word = fmlink::find_field(*block, line.substr(first + 1, second - first - 1));
    if (!word) continue;
    std::vector<std::byte> bytes(fmlink::block_info(*block).size);
    if (!fmlink::parse_word(bytes, *word, line.substr(second + 1))) continue;
    (void)fmlink::format_block(*block, bytes);
    (void)fmlink::format_block_json(*block, bytes);
    // A single word (an array's words are printed one by one but read as one) reads back as it
    // is printed.
    if (word->count != 1) continue;
    const std::string printed = fmlink::format_word(bytes, *word);
    std::vector<std::byte> again(bytes.size());
    if (!fmlink::parse_word(again, *word, printed) || fmlink::format_word(again, *word) != printed)
      std::abort();  // a printed word that does not read back as printed
  }
  return 0;
}

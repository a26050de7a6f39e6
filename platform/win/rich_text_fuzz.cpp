// Fuzz harness of the RTF reader of the help texts: any text is a document or refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)platform::win::parse_rich_text(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const platform::win::RichTextError&) {
  }
  return 0;
}

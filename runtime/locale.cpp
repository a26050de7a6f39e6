#include "runtime/locale.h"

#include <clocale>
#include <string_view>
#include <langinfo.h>
#include <locale.h>

namespace runtime {
namespace {

// Reads one item of the user's locale as the environment names it (LC_ALL, LC_NUMERIC or
// LC_MONETARY, LANG), without changing the process's own C locale. Empty when the locale
// gives none or cannot be had.
std::string user_locale_item(int category_mask, nl_item item) {
  locale_t loc = newlocale(category_mask, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return "";
  const char* value = nl_langinfo_l(item, loc);
  std::string s = value ? value : "";
  freelocale(loc);
  return s;
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void use_user_locale() {
  if (!std::setlocale(LC_ALL, "")) std::setlocale(LC_ALL, "C");
  // The C library keeps '.' for numbers so that files and formats never change with the
  // user's locale; the separators are asked for explicitly where they matter.
  std::setlocale(LC_NUMERIC, "C");
}

std::string decimal_separator() {
  const std::string s = user_locale_item(LC_NUMERIC_MASK, RADIXCHAR);
  return s.empty() ? "." : s;
}

std::string monetary_or_decimal(std::string_view monetary, std::string_view decimal) {
  return std::string(blank(monetary) ? decimal : monetary);
}

std::string monetary_decimal_separator() {
  return monetary_or_decimal(user_locale_item(LC_MONETARY_MASK, __MON_DECIMAL_POINT), decimal_separator());
}

}  // namespace runtime

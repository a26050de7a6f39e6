#include "runtime/locale.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace runtime {
namespace {

// Reads one item of the user's locale as the environment names it (LC_ALL, LC_NUMERIC or
// LC_MONETARY, LANG), without changing the process's own C locale.
std::string user_locale_item(int category_mask, nl_item item) {
  locale_t loc = newlocale(category_mask, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return ".";
  const char* value = nl_langinfo_l(item, loc);
  std::string s = value && *value ? value : ".";
  freelocale(loc);
  return s;
}

}  // namespace

void use_user_locale() {
  if (!std::setlocale(LC_ALL, "")) std::setlocale(LC_ALL, "C");
  // The C library keeps '.' for numbers so that files and formats never change with the
  // user's locale; the separators are asked for explicitly where they matter.
  std::setlocale(LC_NUMERIC, "C");
}

std::string decimal_separator() { return user_locale_item(LC_NUMERIC_MASK, RADIXCHAR); }

std::string monetary_decimal_separator() {
  return user_locale_item(LC_MONETARY_MASK, __MON_DECIMAL_POINT);
}

}  // namespace runtime

/*
 * Wraps the C environment calls in strings; an unset variable gives nullopt, an empty one an empty
 * string.
 */
#include "platform/sys/environment.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> get_env(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

// The 1 replaces an existing value.
void set_env(const std::string& name, const std::string& value) { ::setenv(name.c_str(), value.c_str(), 1); }

void unset_env(const std::string& name) { ::unsetenv(name.c_str()); }

}  // namespace platform

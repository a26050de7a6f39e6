#pragma once
// Process environment variables.

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> get_env(const std::string& name);
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

// The prefix that keeps this cockpit's shared objects apart from any other on the machine:
// the value of COCKPIT_SESSION, empty when unset.
std::string session_prefix();

}  // namespace platform

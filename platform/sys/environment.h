#pragma once
// The operating-system process's environment variables (a program reaches its own through
// `os.sys`, platform/sys/process.h).

#include <optional>
#include <string>

namespace platform {

std::optional<std::string> get_env(const std::string& name);
void set_env(const std::string& name, const std::string& value);
void unset_env(const std::string& name);

}  // namespace platform

#pragma once
// The navdata commands that read X-Plane-format data:
//   navdata build --xplane SRC --out DIR [--box S,W,N,E] [--text FILE...] [--wmm COF [--date D] [--bgl FILE]]
//   navdata extract --xplane SRC --box S,W,N,E --out FILE [--wmm COF [--date D]]

#include <string>
#include <vector>

namespace navdata::xplane {

// True when a build's arguments name an X-Plane source (--xplane).
bool names_xplane_source(const std::vector<std::string>& args);

// Each returns the exit status: 0 done, 1 a source or output that cannot be used, 2 bad usage.
// Both print one summary line with what was skipped.
int build_command(const std::vector<std::string>& args);
int extract_command(const std::vector<std::string>& args);

}  // namespace navdata::xplane

// The FMC program's entry point.
#include <cstdio>

int main() {
  std::fprintf(stderr, "lunavex: the CDU window is not built yet.\n");
  return 1;
}

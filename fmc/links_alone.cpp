// A program that links one library of the FMC whole with only the libraries that one names
// (fmc/CMakeLists.txt): it builds only while no object of the library calls a layer above it.
int main() { return 0; }

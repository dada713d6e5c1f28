// A stand-in for the default web browser: registered for https addresses in the test's Wine
// prefix, it appends the address it was asked to open to a file, one line each, and ends.
// Usage: stand_in_browser.exe OUTPUT_FILE ADDRESS

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::FILE* output = std::fopen(argv[1], "a");
  if (output == nullptr) return 3;
  std::fprintf(output, "%s\n", argv[2]);
  std::fclose(output);
  return 0;
}

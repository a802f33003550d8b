#pragma once
// What the driver simulators share: each call is appended as one line to the file named by an
// environment variable (none: not recorded), and result codes come from the environment too, so a test
// can script a driver that fails. Plain C++ only: the simulators are loaded like the vendors' libraries.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace sim {

inline void Record(const char* logVariable, const std::string& line) {
  const char* path = std::getenv(logVariable);
  if (!path || !*path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fputs((line + "\n").c_str(), f);
    std::fclose(f);
  }
}

// The integer in `variable`, else `fallback`.
inline int Code(const char* variable, int fallback) {
  const char* v = std::getenv(variable);
  return (v && *v) ? std::atoi(v) : fallback;
}

}  // namespace sim

// Stands in for QueltoLocalServer in the warehouse app's tests: appends its process id to the file named by
// WH_STUB_FILE and waits a minute, so that a test sees it start and run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main() {
  if (const char* file = std::getenv("WH_STUB_FILE")) {
    if (FILE* f = std::fopen(file, "a")) {
      std::fprintf(f, "%d\n", int(getpid()));
      std::fclose(f);
    }
  }
  sleep(60);
  return 0;
}

#include "testsupport/FileSizeLimit.h"

#include <cerrno>
#include <csignal>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int RunWithFileSizeLimit(long maxFileBytes, const std::function<int()>& step) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(254);
    int code = 255;
    try {
      code = step();
    } catch (const std::exception&) {
      code = 253;  // the step lets an exception out
    }
    ::_exit(code & 0xFF);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport

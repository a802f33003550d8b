/*
 * Lowers the child's own file size limit and then runs the step there, so the test process keeps
 * its limits.
 */
#include "testsupport/FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "testsupport/ChildRun.h"

namespace testsupport {

int RunWithFileSizeLimit(long maxFileBytes, const std::function<int()>& step) {
  return RunInChild([&](QByteArray&) {
           std::signal(SIGXFSZ, SIG_IGN);
           const rlimit limit{rlim_t(maxFileBytes), rlim_t(maxFileBytes)};
           // Exit code 254 means the limit could not be set, so a step should not use it as a
           // result.
           if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(254);
           return step();
         })
      .ExitCode;
}

}  // namespace testsupport

#include "testsupport/ChildRun.h"

#include <cerrno>
#include <exception>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

RChildRun RunInChild(const std::function<int(QByteArray& output)>& step) {
  RChildRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return run;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    QByteArray output;
    int code = 255;
    try {
      code = step(output);
    } catch (const std::exception&) {
      code = 253;
    }
    for (qsizetype done = 0; done < output.size();) {
      const ssize_t n = ::write(pipeEnds[1], output.constData() + done, size_t(output.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += n;
    }
    ::_exit(code & 0xFF);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Output.append(buffer, n);
  }
  ::close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return run;
  }
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.PeakRssKb = usage.ru_maxrss;
  return run;
}

}  // namespace testsupport

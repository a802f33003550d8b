#include "testsupport/ChildRun.h"

#include <QtCore/QList>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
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

namespace {

// A value of /proc/self/status in kB ("VmSize", "VmRSS", "VmHWM"); 0 when it cannot be read.
long StatusKb(const char* name) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  const size_t n = std::strlen(name);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
      kb = std::strtol(line + n + 1, nullptr, 10);
      break;
    }
  std::fclose(f);
  return kb;
}

}  // namespace

RLimitedChildRun RunInChildUnderMemoryLimit(qint64 limitBytes, const std::function<int(QByteArray& output)>& step) {
  const RChildRun run = RunInChild([&](QByteArray& output) {
    // New threads would each reserve an arena of their own; one arena keeps the limit about memory.
    mallopt(M_ARENA_MAX, 1);
    const rlim_t limit = rlim_t(StatusKb("VmSize")) * 1024 + rlim_t(limitBytes);
    const rlimit as{limit, limit};
    if (setrlimit(RLIMIT_AS, &as) != 0) return 252;
    // The peak so far is forgotten: what follows is the step's.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", f);
      std::fclose(f);
    }
    const long before = StatusKb("VmRSS");
    const auto started = std::chrono::steady_clock::now();
    QByteArray said;
    const int code = step(said);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    output = QByteArray::number(qlonglong(StatusKb("VmHWM") - before)) + ' ' + QByteArray::number(qlonglong(ms)) +
             '\n' + said;
    return code;
  });
  RLimitedChildRun limited;
  static_cast<RChildRun&>(limited) = run;
  const qsizetype end = run.Output.indexOf('\n');
  if (end < 0) return limited;
  const QList<QByteArray> figures = run.Output.left(end).split(' ');
  if (figures.size() == 2) {
    limited.GrowthKb = figures[0].toLong();
    limited.Ms = figures[1].toLongLong();
  }
  limited.Output = run.Output.mid(end + 1);
  return limited;
}

}  // namespace testsupport

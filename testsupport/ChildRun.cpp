#include "testsupport/ChildRun.h"

#include <QtCore/QList>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <malloc.h>
#include <exception>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// How long a child may take before it is taken for hung and killed.
constexpr int kChildLimitMs = 120 * 1000;

// True when every thread of this process but the caller is asleep in a call ('S' in its stat).
bool OtherThreadsAsleep() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return true;
  const long self = long(::gettid());
  bool asleep = true;
  while (const dirent* e = ::readdir(tasks)) {
    const long tid = std::strtol(e->d_name, nullptr, 10);
    if (tid <= 0 || tid == self) continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%ld/stat", tid);
    FILE* f = std::fopen(path, "r");
    if (!f) continue;  // the thread has just ended
    char stat[512] = {};
    const size_t n = std::fread(stat, 1, sizeof stat - 1, f);
    std::fclose(f);
    stat[n] = '\0';
    // The state follows the name, which is in brackets and may itself hold brackets or spaces.
    const char* close = std::strrchr(stat, ')');
    if (close && close[1] == ' ' && close[2] != 'S') {
      asleep = false;
      break;
    }
  }
  ::closedir(tasks);
  return asleep;
}

// The child is a copy of the calling thread alone: a thread that held the allocator's lock at the fork (a
// test's peer just starting, say) leaves the child waiting on that lock for ever. So the fork waits, up to
// two seconds, for a moment when every other thread sleeps in a call, seen twice in a row.
void WaitForQuietThreads() {
  for (int tries = 0; tries < 400; ++tries) {
    if (OtherThreadsAsleep()) {
      ::usleep(1000);
      if (OtherThreadsAsleep()) return;
    }
    ::usleep(5000);
  }
}

}  // namespace

RChildRun RunInChild(const std::function<int(QByteArray& output)>& step) {
  RChildRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  WaitForQuietThreads();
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
  // A child that does not end in its time is killed and reported, not waited on until the test's own
  // time-out.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildLimitMs);
  char buffer[4096];
  bool hung = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      hung = true;
      break;
    }
    pollfd ready{pipeEnds[0], POLLIN, 0};
    const int p = ::poll(&ready, 1, int(left));
    if (p < 0 && errno == EINTR) continue;
    if (p == 0) continue;
    if (p < 0) break;
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.Output.append(buffer, n);
  }
  ::close(pipeEnds[0]);
  if (hung) ::kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) return run;
  }
  run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.PeakRssKb = usage.ru_maxrss;
  if (hung) run.Output = "the child step did not end within " + QByteArray::number(kChildLimitMs / 1000) + " s";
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

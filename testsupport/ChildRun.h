#pragma once
// One step of a test in a forked child process: what it hands back, how it ended and the most memory it
// held, so that a test can see a step that would exhaust memory or crash without the test going down too.

#include <QtCore/QByteArray>

#include <functional>

namespace testsupport {

struct RChildRun {
  int ExitCode = -1;   // the step's result (0..255); -1 when the child did not end normally
  QByteArray Output;   // what the step put into its output
  long PeakRssKb = 0;  // the child's peak resident memory as the kernel counts it for the child
};

// Runs `step` in a forked child. The child leaves without destructors or exit handlers; a step that lets
// an exception out ends with 253. The fork waits for the process's other threads to sleep (a copied lock
// would hold the child for ever); a child not ended within two minutes is killed (ExitCode -1, Output
// saying so).
RChildRun RunInChild(const std::function<int(QByteArray& output)>& step);

// What a step under a memory limit cost.
struct RLimitedChildRun : RChildRun {
  long GrowthKb = 0;  // resident memory the step added at its peak, over what the child held before it
  qint64 Ms = 0;      // how long the step took
};

// Runs `step` in a forked child whose address space may grow by `limitBytes` at most beyond what it holds
// when the step starts (RLIMIT_AS, one malloc arena): a step that would take more fails inside the child
// (an allocation refused, the child ended) instead of taking the machine's memory.
RLimitedChildRun RunInChildUnderMemoryLimit(qint64 limitBytes, const std::function<int(QByteArray& output)>& step);

}  // namespace testsupport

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
// an exception out ends with 253.
RChildRun RunInChild(const std::function<int(QByteArray& output)>& step);

}  // namespace testsupport

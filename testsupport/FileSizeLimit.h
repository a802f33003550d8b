#pragma once
// A full disk for one step of a test: the step runs in a child process that may not make any file larger
// than a few bytes (RLIMIT_FSIZE, with SIGXFSZ ignored so that a write past the limit fails with EFBIG
// instead of killing the child).

#include <functional>

namespace testsupport {

// Runs `step` in a forked child under the limit and returns its result as the child's exit code (0..255);
// -1 when the child did not end normally. The child leaves without destructors or exit handlers.
int RunWithFileSizeLimit(long maxFileBytes, const std::function<int()>& step);

}  // namespace testsupport

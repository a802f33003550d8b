// Payment rewrites through a Firebird server of the test's own.
#include <gtest/gtest.h>

namespace {}  // namespace

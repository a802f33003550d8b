/*
 * Checks that SingleInstance lets one holder per program name in at a time, and that a lock left
 * behind by a dead process does not block the next start. The second test forges such a leftover
 * from a real QLockFile, changing only the process id.
 */
#include "platform/SingleInstance.h"

#include <QtCore/QLockFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include "testsupport/TestEnv.h"

using platform::SingleInstance;

namespace {

using SingleInstanceTest = testsupport::ProgramFolderTest;

TEST_F(SingleInstanceTest, SecondHolderWaitsForTheFirstToGo) {
  auto first = std::make_unique<SingleInstance>("QueltoPOS");
  EXPECT_EQ(first->LockFileName(), Home.Path("runtime/QueltoPOS.lock"));
  ASSERT_TRUE(first->TryAcquire());
  EXPECT_TRUE(first->TryAcquire()) << "asking again while holding it";

  SingleInstance second("QueltoPOS");
  EXPECT_FALSE(second.TryAcquire());
  SingleInstance other("QueltoKDS");
  EXPECT_TRUE(other.TryAcquire()) << "another program's lock is its own";

  // Destroying the holder must release the lock, or the retry below would still fail.
  first.reset();
  EXPECT_TRUE(second.TryAcquire());
}

TEST_F(SingleInstanceTest, LockOfAProcessThatIsGoneIsTakenOver) {
  // A lock file in Qt's own format, as a crashed holder would leave it.
  QByteArray content;
  {
    QLockFile probe(Home.Path("probe.lock"));
    ASSERT_TRUE(probe.tryLock(0));
    QFile f(Home.Path("probe.lock"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read while probe is alive, since QLockFile deletes its file when it unlocks.
    content = f.readAll();
  }
  QProcess gone;
  gone.start("true", {});
  ASSERT_TRUE(gone.waitForStarted());
  // Taken before the process finishes, because processId() returns 0 afterwards.
  const qint64 deadPid = gone.processId();
  ASSERT_TRUE(gone.waitForFinished());
  // Replaces only the first line, the process id: "4242\napp\nhost\n" with id 5001 becomes
  // "5001\napp\nhost\n".
  content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));

  SingleInstance instance("Global\\QueltoPOS");
  QFile stale(instance.LockFileName());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write(content);
  stale.close();

  EXPECT_TRUE(instance.TryAcquire());
}

}  // namespace

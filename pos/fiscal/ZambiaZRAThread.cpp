/*
 * Passes each request to the worker held in Start or, while that is empty, queues a failed outcome
 * for the caller's handler.
 */
#include "pos/fiscal/ZambiaZRAThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

T_ZambiaZRA_Thread::TStart T_ZambiaZRA_Thread::Start;

void T_ZambiaZRA_Thread::Create(const QString& pKind, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines,
                                const QString& pLogFolder, const QString& pData1, const QString& pData2,
                                TDone pDone) {
  if (Start) {
    Start(pKind, pAuth, pLines, pLogFolder, pData1, pData2, std::move(pDone));
    // pDone has been moved from by now, so the fallback below must not run as well.
    return;
  }
  // Ends as a request would: later, on the user interface thread.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [done = std::move(pDone)] {
        // A caller may pass no handler; calling an empty std::function would throw inside the
        // event loop.
        if (done) done({false, QStringLiteral("The ZRA smart-invoice link is not available in this version.")});
      },
      Qt::QueuedConnection);
}

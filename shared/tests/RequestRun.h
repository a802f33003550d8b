#pragma once
// One request of the cloud request thread run to its end, as the till's screens start it, and what its end
// handler saw.
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"

namespace synctest {

struct RRequestRun {
  bool Called = false;
  QString Reply;
  QString QuoteInfo;
  RDataRequest Record;
};

inline RRequestRun RunRequest(TManageConnection& pSession, int pWaitMs = 60000) {
  RRequestRun result;
  QPointer<TLoadThread> thread;
  pSession.makeServerConnection(thread, &pSession, [&result](TLoadThread* t) {
    result.Called = true;
    result.Reply = t->fServerResponse;
    result.QuoteInfo = t->fQuoteInfo;
    result.Record = t->fThreadType;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return result.Called && !thread; }, pWaitMs)) << "the request did not end";
  return result;
}

// A downloaded package of `pType` imported into the store at `pStore`, as the job poll hands it over.
inline RRequestRun ImportPackage(const QString& pType, const QString& pFile, const QString& pStore, int pUserId = -1,
                                 const QString& pInsertProc = QString(), int pAccountId = -1) {
  TManageConnection session("10004", "3.4.84.0");
  // What the import leaves is under test here, not the session's own removal of its request's files.
  session.fFileCleanup = false;
  session.fThreadType.RQType = tc_Ofline;
  RSyncInfo& s = session.fThreadType.SyncInfo;
  s.syncType = pType;
  s.file_Name = pFile;
  s.UserID = pUserId;
  session.fThreadType.Database.Path = pStore;
  session.fThreadType.Database.Insert_Proc = pInsertProc;
  session.fThreadType.Database.AccountID = pAccountId;
  return RunRequest(session, 120000);
}

}  // namespace synctest

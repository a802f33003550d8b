// A till taking in one downloaded cloud package under its pending job, in a process of its own, for the
// test that kills it in the middle: quelto_test_package_taker STORE PACKAGE TYPE PROCEDURE GUID ACCOUNT.
// It prints "ready" right before the take-in and "done " with the reply once the take-in has ended.
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <cstdio>

#include "pos/sync/CloudSignIn.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 7) {
    std::fprintf(stderr, "usage: quelto_test_package_taker STORE PACKAGE TYPE PROCEDURE GUID ACCOUNT\n");
    return 2;
  }
  try {
    TManageConnection session(QString::fromLatin1(cloudsync::kTillSystemID), QStringLiteral("3.4.84.0"));
    session.fFileCleanup = false;
    RDataRequest& r = session.fThreadType;
    r.RQType = tc_Ofline;
    r.Database.Path = args[1];
    r.SyncInfo.file_Name = args[2];
    r.SyncInfo.syncType = args[3];
    r.Database.Insert_Proc = args[4];
    r.SyncInfo.syncGUID = args[5];
    r.Database.AccountID = args[6].toInt();
    QString reply;
    bool done = false;
    std::printf("ready\n");
    std::fflush(stdout);
    QPointer<TLoadThread> thread;
    session.makeServerConnection(thread, &session, [&](TLoadThread* t) {
      reply = t->fServerResponse;
      done = true;
    });
    if (thread) {
      QEventLoop loop;
      QObject::connect(thread.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
      loop.exec();
    }
    if (!done) {
      std::fprintf(stderr, "the take-in did not end\n");
      return 1;
    }
    std::printf("done %s\n", reply.simplified().toUtf8().constData());
    std::fflush(stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

// A test's stand-in for one cash-up run of another process: the run over the pending shifts of the store
// named by its first argument, with the clock running from its second (ISO date and time), each log line
// on the standard output as it is written. The test kills it where it likes.
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <cstdio>

#include "cashup/CashupRun.h"
#include "platform/Clock.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  platform::Clock::SetRunningFrom(QDateTime::fromString(QString::fromLocal8Bit(argv[2]), Qt::ISODate));
  TdmDBConnection connection(nullptr, "cashup_helper");
  dmDBConnection = &connection;
  connection.QueltoDBConnection.Database = QString::fromLocal8Bit(argv[1]);
  connection.QueltoDBConnection.Open();
  cashuptool::TCashupRun run;
  run.AddLine = [](const QString& line) {
    std::fputs((line + "\n").toUtf8().constData(), stdout);
    std::fflush(stdout);
  };
  cashuptool::TRunEnd end = cashuptool::TRunEnd::Done;
  run.RunCashup(&end);
  dmDBConnection = nullptr;
  return end == cashuptool::TRunEnd::Done ? 0 : 3;
}

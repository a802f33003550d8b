// A till closing one prepared shift, in a process of its own, for the tests that kill it at a random
// moment: quelto_test_shift_closer DATABASE DRAWER START END USER. It prints "ready" once connected, right
// before the close, and "closed ID MS" (the new shift and how long the close took) after the commit.
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <cstdio>

#include "pos/cashup/ShiftClose.h"
#include "shared/FDConnection.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 6) {
    std::fprintf(stderr, "usage: quelto_test_shift_closer DATABASE DRAWER START END USER\n");
    return 2;
  }
  try {
    TFDConnection connection("shift_closer");
    connection.Database = args[1];
    connection.Open();
    TFDTransaction transaction(connection);
    cashup::RShiftCloseRequest r;
    r.Drawer = args[2].toInt();
    r.DrawerName = "Drawer " + args[2];
    r.StartShift = QDateTime::fromString(args[3], Qt::ISODateWithMs);
    r.EndShift = QDateTime::fromString(args[4], Qt::ISODateWithMs);
    r.UserID = args[5].toInt();
    r.FloatForShift = r.CountFloat = platform::Currency(300);
    r.Location = "MAIN STORE";
    r.Rates = RSaleSettings::FromRates(15, 0, 0);
    transaction.StartTransaction();
    r.ExpectedNewest = cashup::NewestShiftNumber(connection.Db(), r.Drawer);
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer took;
    took.start();
    const cashup::RShiftCloseResult closed = cashup::CloseShift(connection.Db(), r);
    transaction.Commit();
    std::printf("closed %d %lld\n", closed.FloatID, took.elapsed());
    std::fflush(stdout);
    connection.Close();
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

#pragma once
// A program folder whose files/setup.ini names a fresh store (embedded or through the loopback server),
// shifts, sales and terminal rows written straight into it, and reads on a connection of the test's own.
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <memory>

#include "cashup/tests/SaleRows.h"
#include "pos/cashup/CashupRecords.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "testsupport/StoreDb.h"

namespace cashuptest {

const QDate kDay(2026, 3, 10);
inline QDateTime At(int h, int m, int s = 0) { return QDateTime(kDay, QTime(h, m, s)); }

// One statement on its own connection, committed; the first value of a select.
inline QVariant Sql(const QString& database, const QString& sql, const QVariantList& params = {}) {
  TFDConnection connection("cashup-check-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
  connection.Database = database;
  connection.Open();
  TFDTransaction transaction(connection);
  transaction.StartTransaction();
  QVariant value;
  {
    QSqlQuery q = ExecSql(connection.Db(), sql, params);
    if (q.isSelect() && q.next()) value = q.value(0);
  }
  transaction.Commit();
  return value;
}

// A store made by the build up to an older release ("3.4.50.0"), copied to `path`.
inline void CopyStoreAtVersion(const QString& version, const QString& path) {
  const QString source = QFileInfo(testsupport::TemplateStoreDatabase()).absolutePath() + "/store-" + version + ".fdb";
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  if (!QFile::copy(source, path)) throw std::runtime_error("no store at " + version.toStdString());
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

class CashupTest : public testsupport::ProgramFolderTest {
protected:
  // A fresh store at db/store.fdb, named in files/setup.ini; through the loopback server when `server`.
  void MakeStore(bool server) {
    const QString local = Home.Path("db/store.fdb");
    QDir().mkpath(Home.Path("db"));
    testsupport::CopyTemplateStoreDatabase(local);
    Path = server ? testsupport::LoopbackFirebird::Instance().ServerPath(local) : local;
    WriteSetup(Path);
    Exec("update YOURINFO set VAT = 15 where YOURKEY = 1");
  }
  void WriteSetup(const QString& database) { Home.WriteFile("files/setup.ini", "[StartUp]\ndb=" + database + "\n"); }
  // The program's connection module, as the program makes it before its window.
  void MakeConnection() {
    Conn = std::make_unique<TdmDBConnection>(nullptr, "cashup_main");
    dmDBConnection = Conn.get();
  }
  void TearDown() override {
    dmDBConnection = nullptr;
    Conn.reset();
  }

  QVariant Exec(const QString& sql, const QVariantList& params = {}) { return Sql(Path, sql, params); }
  int Count(const QString& sql, const QVariantList& params = {}) { return Exec(sql, params).toInt(); }

  void Terminals(int rows, bool running = false) {
    for (int i = 1; i <= rows; ++i)
      Exec("insert into YTERMINALS (YT_ID, YT_PCNAME, YT_CASHUP_RUNNING) values (?, ?, ?)",
           {i, QString("PC%1").arg(i), running && i == 2});
  }
  int Flagged() { return Count("select count(*) from YTERMINALS where YT_CASHUP_RUNNING = true"); }

  int Shift(int drawer, const QDateTime& start, const QDateTime& end, int user = 3) {
    TFDConnection c("cashup-shift-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    c.Database = Path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    cashup::RShiftRow row;
    row.CregNameID = drawer;
    row.StartShift = start;
    row.EndShift = end;
    row.ShiftDate = QDateTime(end.date(), QTime(0, 0));
    row.ShiftTime = end;
    row.UserID = user;
    row.Location = "MAIN";
    const int id = cashup::InsertShiftRow(c.Db(), row);
    t.Commit();
    return id;
  }
  // A closed sale of one line and one payment on `drawer`, stamped `at`.
  void Sale(int id, int drawer, const QDateTime& at) {
    TFDConnection c("cashup-sale-" + QUuid::createUuid().toString(QUuid::WithoutBraces));
    c.Database = Path;
    c.Open();
    TFDTransaction t(c);
    t.StartTransaction();
    salerows::Header(c.Db(), id, "115.00", "15", "0");
    ExecSql(c.Db(), "update OPENTABLETEMP set CREGNAMEID = ?, INVDATESTAMP = ? where OPENTABLEID = ?", {drawer, at, id});
    salerows::Product(c.Db(), id * 10, "Milk", true);
    salerows::Line(c.Db(), id * 10, id, id * 10, "115.00");
    salerows::Payment(c.Db(), id * 10, id, "Cash", "115.00");
    t.Commit();
  }
  bool Moved(int id) { return Count("select count(*) from OPENTABEL where INVREF = ?", {id}) == 1; }
  bool Current(int id) { return Count("select count(*) from OPENTABLETEMP where OPENTABLEID = ?", {id}) == 1; }
  bool CashedOff(int floatId) {
    return Exec("select CASHEDOFF from FLOATINTILL where FLOATID = ?", {floatId}).toBool();
  }
  QDateTime CashedOffDate(int floatId) {
    return Exec("select CASHEDOFFDATE from FLOATINTILL where FLOATID = ?", {floatId}).toDateTime();
  }
  // The newest log file of the program folder.
  QString LogText(const QString& folder = QString()) {
    const QString dir = (folder.isEmpty() ? Home.Folder() : folder) + "LogFiles";
    const QStringList files = QDir(dir).entryList({"CashUp_*.txt"}, QDir::Files, QDir::Time);
    if (files.isEmpty()) return {};
    QFile f(dir + "/" + files.front());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QString Path;
  std::unique_ptr<TdmDBConnection> Conn;
};

}  // namespace cashuptest

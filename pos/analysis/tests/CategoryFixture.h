#pragma once
// A store with a category tree of its own (the template's rows removed), products, sold lines of both
// periods and weighed lines that name its nodes, and a user holding right 40 to change it.
#include <QtSql/QSqlQuery>
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "pos/analysis/CategoryTree.h"
#include "pos/core/WriteUnit.h"
#include "pos/core/tests/BackOfficeFixture.h"
#include "shared/DBConnectionModU.h"

namespace cattest {

inline const QDateTime kNow(QDate(2026, 5, 4), QTime(9, 15));
inline const QDateTime kEarlier(QDate(2026, 1, 2), QTime(8, 0));

class CategoryTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    platform::Clock::SetFixed(kNow);
    Form->The_UserID = backoffice::kHolder;
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 40)", {backoffice::kHolder});
    for (const char* table : {"CATEGORY", "PRODUCT", "PRODUCTSSOLD", "PRODUCTSSOLDTEMP", "BEANSSOLD"})
      ExecSql(Sql(), QString("delete from %1").arg(QLatin1String(table)));
    Commit();
  }
  void TearDown() override {
    platform::Clock::Reset();
    BackOfficeTest::TearDown();
  }

  int Node(const QString& name, int type, int parent = 0) {
    const int id = int(TdmDBConnection::GetNextGenValue("CATEGORY", Sql()));
    int group = id;
    if (type == 2) group = parent;
    if (type == 3) group = Scalar("select SUBID from CATEGORY where CATEGORYID = ?", {parent}).toInt();
    ExecSql(Sql(),
            "insert into CATEGORY (CATEGORYID, CATEGORY, CATTYPE, SUBID, CATGROUP, CASHOFFCAT) values (?, ?, ?, ?, ?, false)",
            {id, name, type, type == 1 ? 0 : parent, group});
    return id;
  }
  int Product(const QString& name, const QString& category) {
    const int id = ++fProduct;
    ExecSql(Sql(), "insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, LOGDATE) values (?, ?, ?, ?)",
            {id, name, category, kEarlier});
    return id;
  }
  // A sold line of the closed ("PRODUCTSSOLD") or current period ("PRODUCTSSOLDTEMP").
  void Sold(const char* table, const QString& category) {
    ExecSql(Sql(), QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, CATEGORIE) values (?, 1, ?)").arg(QLatin1String(table)),
            {++fSold, category});
  }
  void Beans(const QString& category) {
    ExecSql(Sql(), "insert into BEANSSOLD (BEANSID, PRODUCTID, CATEGORY) values (?, 1, ?)", {++fSold, category});
  }

  QString NameOf(int id) { return Scalar("select CATEGORY from CATEGORY where CATEGORYID = ?", {id}).toString(); }
  // The values of one column, sorted.
  QStringList Column(const QString& table, const QString& column) {
    QStringList values;
    QSqlQuery q = ExecSql(Sql(), QString("select %1 from %2 order by 1").arg(column, table));
    while (q.next()) values << q.value(0).toString();
    return values;
  }
  QStringList Tree() { return Column("CATEGORY", "CATEGORY"); }
  // One edit as the screen runs it: one write unit (a refused one rolls back all the main transaction
  // holds, so the fixture's rows are committed first).
  void Edit(const std::function<void(const QSqlDatabase&)>& work) {
    Commit();
    RunWriteUnit(work);
  }

private:
  int fProduct = 0;
  int fSold = 0;
};

}  // namespace cattest

#pragma once
// The specials and promotions editor and the product discount editor on a store database: products in two
// categories, a supervisor who may remove set-up (Sam) and a cashier who may not (Casey, signed in).
#include <QtSql/QSqlQuery>
#include <QtWidgets/QApplication>

#include "pos/entry/tests/EntryFixture.h"
#include "pos/promotions/SpecialSettingsU.h"
#include "shared/GlobalFunctionsU.h"
#include "testsupport/LayoutCheck.h"

namespace promotest {

class PromoSetupTest : public entrytest::EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    ExecSql(Sql(), "update USERS set USERKEY = ? where USERID = 1", {StoredAccessCode("9191")});
    for (int right : {26, 40}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {entrytest::kSam, right});
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (10, 'DRINKS', 0)");
    ExecSql(Sql(), "insert into CATEGORY (CATEGORYID, CATEGORY, SUBID) values (20, 'SNACKS', 0)");
    Product({.id = 1, .name = "Cola", .retail = "10.0000", .category = "DRINKS", .minAmount = "-1"});
    Product({.id = 2, .name = "Apple Juice", .retail = "12.0000", .category = "DRINKS", .minAmount = "-1"});
    Product({.id = 3, .name = "Water", .retail = "8.0000", .category = "DRINKS", .minAmount = "-1"});
    Product({.id = 4, .name = "Chips", .retail = "25.0000", .cost = "15.0000", .category = "SNACKS", .minAmount = "-1"});
    MainForm->CommitWork();
  }
  void TearDown() override {
    TSpecialSettingsForm::ShowProductFinder = nullptr;
    EntryTest::TearDown();
  }
  // The editor as the home screen opens it (promotion list), or on the specials page.
  std::unique_ptr<TSpecialSettingsForm> Open(bool onList = false) {
    auto form = std::make_unique<TSpecialSettingsForm>();
    form->ShowCombo = onList;
    form->show();
    QApplication::processEvents();
    return form;
  }
  qint64 Count(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0).toLongLong() : -1;
  }
  QVariant Value(const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q = ExecSql(Sql(), sql, params);
    return q.next() ? q.value(0) : QVariant();
  }
  // What another connection sees: only committed work.
  qint64 CommittedCount(const QString& sql, const QVariantList& params = {}) {
    TFDConnection other("committed-reader");
    other.Database = Db->QueltoDBConnection.Database;
    other.Open();
    TFDTransaction t(other);
    t.StartTransaction();
    qint64 n = -1;
    {
      QSqlQuery q = ExecSql(other.Db(), sql, params);
      n = q.next() ? q.value(0).toLongLong() : -1;
    }
    t.Rollback();
    return n;
  }
  // The till's promotion lines on the open sale: description and amount.
  QStringList Benefits() const {
    QStringList out;
    for (const RProductDetails& l : Lines())
      if (l.P_CatArray == QLatin1String("PROMOTION") && l.Q_Array != 0)
        out << l.P_DescArray + " " + QString::number(l.P_RealRetail * l.Q_Array, 'f', 2);
    return out;
  }
  // The removal trace rows written so far.
  qint64 RemovalLogRows(const QString& method) {
    return Count("select count(*) from E_REPORT where ERP_METHOD = ?", {method});
  }
};

}  // namespace promotest

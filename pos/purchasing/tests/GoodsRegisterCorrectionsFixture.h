#pragma once
// The register's fixture store with the rights to correct lines, a helper that files one line of an ACME
// invoice, and the register opened on one invoice's lines.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace goodsregister {

class CorrectionsTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    for (int right : {3, 37}) ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, ?)", {backoffice::kHolder, right});
    Commit();
  }
  // Line `id` of ACME's invoice (or credit note) `number`, posted to stock or not.
  void Line(int id, const QString& number, int product, const QString& name, double qty, const char* cost,
            bool credit = false, bool posted = true, const char* received = "2026-03-20 08:00:00") {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, LINKTOINVNO, DATERECEIVED, POSTDATE, PRODUCTID, "
            "PRODUCTNAME, QUANTITY, BONUS, CREDITQTY, COSTPRICE, TOTAL, VAT, CREDITNOTE, CREDITFLAG, FWTM, CATEGORYID, "
            "USERID, SELPERKILOGRAM, PORTSTATUS, STATUS, UPLOAD, GUID) values (?, 1, ?, '', ?, ?, ?, ?, ?, 0, 0, ?, ?, 0, "
            "?, 'no', 'mft', 50, 1, 'no', 'NONE', 'pending', ?, ?)",
            {id, number, QDateTime::fromString(received, "yyyy-MM-dd HH:mm:ss"),
             QDateTime::fromString(received, "yyyy-MM-dd HH:mm:ss"), product, name, qty, cost, cost,
             credit ? "yes" : "no", posted, "{GUID-" + number + "}"});
  }
  // The register showing the lines of ACME's `number`.
  std::unique_ptr<TGoodsRecievedForm> OnInvoice(const QString& number) {
    auto f = std::make_unique<TGoodsRecievedForm>();
    f->DoFormShow();
    f->InvEdit->setText(number);
    f->SupplierBox->setCurrentIndex(f->SupplierBox->findData(kAcme));
    f->RefreshView();
    return f;
  }
  QVariant Col(const QString& column, qint64 goodsID) {
    return Scalar("select " + column + " from GOODSRECIEVED where GOODSID = ?", {goodsID});
  }
  int LineCount(const QString& where) { return Count("select count(*) from GOODSRECIEVED where " + where); }
  void LockUpTo(const QDate& day) {
    ExecSql(Sql(), "update YOURINFO set LOCKDATE = ? where YOURKEY = 1", {day.startOfDay()});
    Commit();
  }
};

}  // namespace goodsregister

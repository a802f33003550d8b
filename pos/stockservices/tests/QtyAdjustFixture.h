#pragma once
// The stock adjustment dialog and the count behind it on a store with products, batches and stock
// sheets; the signed-in user may change quantities.
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "pos/stockservices/QtyAdjustU.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace stocktest {

class QtyAdjustTest : public StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 34)", {backoffice::kHolder});
    Commit();
  }
  void TearDown() override {
    Form->gBatchTracking = false;
    StockServicesTest::TearDown();
  }
  void Batch(int id, int product, const QString& number, double qty, const QDate& expiry, bool active = true) {
    ExecSql(Sql(),
            "insert into PRODUCTBATCH (BATCHID, PRODUCTID, DESCRIPTION, QTY, EXPIRYDATE, ACTIVEBATCH) values "
            "(?, ?, ?, ?, ?, ?)",
            {id, product, number, qty, expiry, active});
  }
  bool Locked(int sheet) {
    return Scalar("select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?", {sheet}).toBool();
  }
  // The dialog's answer as a user gives it: the sheet, the count typed and the reason, then "Update Item
  // Count".
  static std::function<int(platform::Form&)> Counted(int sheet, const QString& typed, const QString& reason = "Adjustment") {
    return [=](platform::Form& form) {
      auto& f = static_cast<TQtyAdjustF&>(form);
      f.SetKeyValue(sheet);
      f.edtComment->setCurrentText(reason);
      f.edtQTYEdit->setText(typed);
      return int(platform::mrOk);
    };
  }
  testsupport::ScopedDialogs Dialogs;
};

}  // namespace stocktest

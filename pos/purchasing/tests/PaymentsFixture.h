#pragma once
// The register's store with an older history for ACME FOODS (an invoice in January and one of last June)
// and a bank payment of 100.00 made through the payment window's own writer, settling three invoices;
// the signed-in user may correct payments (right 37). The books start on 1 January 2025.
#include <QtWidgets/QComboBox>
#include <memory>

#include "pos/cashup/SupplierPayment.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/tests/GoodsRegisterFixture.h"
#include "testsupport/ScriptedDialogs.h"

namespace goodsregister {

class PaymentsTest : public GoodsRegisterTest {
protected:
  void SetUp() override {
    GoodsRegisterTest::SetUp();
    Form->System_StartDate = QDate(2025, 1, 1);
    ExecSql(Sql(), "insert into ACCESS (USERID, ACCESSNUMBER) values (?, 37)", {backoffice::kHolder});
    Line(20, "INV-2", "2026-01-20 09:00:00", "200");
    Line(21, "INV-3", "2025-06-01 09:00:00", "300");
    // New keys above the fixture's own rows.
    ExecSql(Sql(), "select gen_id(GEN_GOODSDEBIT_GOODSDEBIT, 100), gen_id(GEN_TRANSACTID, 5000) from RDB$DATABASE").next();
    Commit();
    Paid = PayAcme({"INV-1", "inv-2", "INV-3"});
  }
  void TearDown() override {
    Register.reset();
    GoodsRecievedForm = nullptr;
    GoodsRegisterTest::TearDown();
  }
  void Line(int id, const char* number, const char* received, const char* total) {
    ExecSql(Sql(),
            "insert into GOODSRECIEVED (GOODSID, SUPPLIERID, INVOICENO, DATERECEIVED, PRODUCTID, PRODUCTNAME, "
            "QUANTITY, TOTAL, VAT, CREDITNOTE, CREDITFLAG, PORTSTATUS) values (?, 1, ?, ?, 2, 'Flour', 1, ?, 0, 'no', "
            "'no', 'NONE')",
            {id, number, QDateTime::fromString(received, "yyyy-MM-dd HH:mm:ss"), total});
  }
  // A bank payment to ACME of 20 March, allocated to 20 March, as the payment window saves it.
  cashup::RSavedPayment PayAcme(const QStringList& invoices, const char* amount = "100") {
    cashup::RSupplierPayment p;
    p.SupplierID = kAcme;
    p.SupplierName = "ACME FOODS";
    p.Amount = stocktest::M(amount);
    p.Reference = "EFT-77";
    p.MethodID = 2;
    p.FromDrawer = false;
    p.TenderPayment = false;
    p.DownDate = p.DatePaid = QDate(2026, 3, 20);
    p.Description = "Paid ACME";
    p.InvoiceNos = invoices;
    p.UserID = backoffice::kHolder;
    cashup::RSavedPayment saved;
    RunWriteUnit([&](const QSqlDatabase& db) { saved = cashup::WriteSupplierPayment(db, p, "Our Shop", 15); });
    return saved;
  }
  // The closing balance of the cash account in a month (no row reads as 0).
  platform::Currency MonthBalance(int month) {
    return platform::Currency::FromVariant(Scalar(
        "select coalesce(sum(CLOSINGBALANCE), 0) from BANKRECON where ACCID = 1 and \"MONTH\" = ? and \"YEAR\" = 2026",
        {month}));
  }
  TGoodsRecievedForm& Opened(int supplier = kAcme) {
    Register = std::make_unique<TGoodsRecievedForm>();
    Register->DoFormShow();
    Register->SupplierBox->setCurrentIndex(Register->SupplierBox->findData(supplier));
    Register->FindPayment();
    return *Register;
  }
  // Makes the payment with that reference the current row of the payments list.
  bool SelectPayment(TGoodsRecievedForm& f, const QString& reference) {
    const int field = f.PayData.FieldIndex("Reference");
    for (int row : f.PayData.VisibleBookmarks())
      if (f.PayData.Value(row, field).toString() == reference) return f.PayData.GotoBookmark(row);
    return false;
  }
  bool SelectPayment(TGoodsRecievedForm& f, int goodsDebit) {
    const int field = f.PayData.FieldIndex("GoodsDebit");
    for (int row : f.PayData.VisibleBookmarks())
      if (f.PayData.Value(row, field).toInt() == goodsDebit) return f.PayData.GotoBookmark(row);
    return false;
  }
  cashup::RSavedPayment Paid;
  std::unique_ptr<TGoodsRecievedForm> Register;
};

}  // namespace goodsregister

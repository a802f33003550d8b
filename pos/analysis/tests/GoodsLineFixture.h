#pragma once
// A store with supplier-invoice lines to correct: a VAT-registered and an unregistered supplier, a product
// (1, "Croissant", 20 in stock at 4.00) made of flour (2, 100 in stock) one for one, the books locked up to
// the end of January, and the "Edit invoice..." dialog opened on a stored line.
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <memory>

#include "pos/analysis/GoodsAddU.h"
#include "pos/stockservices/InvoicePosting.h"
#include "pos/stockservices/tests/StockFixture.h"

namespace goodstest {

using stocktest::M;
constexpr int kAcme = 1;  // VAT registered
constexpr int kBeta = 2;  // VATReg "no"
inline const QDateTime kReceived(QDate(2026, 3, 18), QTime(0, 0));

class GoodsLineTest : public stocktest::StockServicesTest {
protected:
  void SetUp() override {
    StockServicesTest::SetUp();
    Form->Per_Vat = 15;
    Form->Per_Tax = Form->Per_Tax2 = 0;
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (1, 'ACME FOODS', 'yes', 'yes')");
    ExecSql(Sql(), "insert into SUPPLIER (SUPPLIERID, COMPANYNAME, VATREG, TYPEOFACC) values (2, 'BETA SUPPLIES', 'no', 'no')");
    ExecSql(Sql(), "update YOURINFO set LOCKDATE = '2026-01-31 23:59:59', USE_AVGCOST = false where YOURKEY = 1");
    Add({1, "Croissant", 20, "4.0000", "20.0000"});
    Add({2, "Flour", 100, "1.0000", "0"});
    Link(1, 2, 1);
    Commit();
  }
  void TearDown() override {
    Editor.reset();
    StockServicesTest::TearDown();
  }

  // A stored line of `qty` paid units plus `bonus` at `cost`, with VAT at 15 % unless `supplier` has none.
  int StoreLine(double qty, double bonus, const char* cost, bool credit = false, int supplier = kAcme,
                int product = 1, const QString& name = "Croissant") {
    stock::RGoodsLine l;
    l.NumberTyped = "inv-1";
    l.Guid = "{G1}";
    l.ProductName = name;
    l.SupplierID = supplier;
    l.ProductID = product;
    l.CreditNote = credit;
    l.Reference = credit ? "INV-0" : "";
    l.UserID = backoffice::kHolder;
    l.DateReceived = kReceived;
    l.CostPrice = M(cost);
    l.Total = (M(cost) * platform::Currency::FromDouble(qty)).Rounded(2);
    l.Vat = supplier == kAcme ? (l.Total * M("0.15")).Rounded(2) : platform::Currency(0);
    l.Qty = qty;
    l.Bonus = bonus;
    const int id = int(stock::InsertGoodsLine(Sql(), l));
    Commit();
    return id;
  }

  // The dialog on line `id`, preset and shown as the register shows it.
  TAddGoodsForm& Open(int id) {
    Editor = std::make_unique<TAddGoodsForm>();
    Editor->LoadLine(*analysis::LoadGoodsLine(Sql(), id));
    Editor->resize(460, 520);
    Editor->show();
    Editor->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
    return *Editor;
  }
  // The clerk types `text` over the field's contents.
  static void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Backspace);
    else QTest::keyClicks(e, text);
  }
  // "&Edit" answered Yes; `more` scripts what comes after the question.
  void SaveYes(const std::function<void(testsupport::ScriptedDialogs&)>& more = {}) {
    testsupport::ScopedDialogs dialogs;
    dialogs->ExpectMessage("EDIT \"" + Editor->ProductEdit->text() + "\" INVOICE", platform::mrYes);
    if (more) more(*dialogs);
    Editor->AddButtonClick();
    EXPECT_EQ(dialogs->Pending(), 0u);
  }

  // Quantity, bonus, cost, net, VAT, description and number of the stored line.
  QVariantList Line(int id) {
    QVariantList row = Rows("select QUANTITY, BONUS, COSTPRICE, TOTAL, VAT, PRODUCTNAME, INVOICENO from GOODSRECIEVED "
                            "where GOODSID = ?",
                            {id})
                           .value(0);
    for (int i = 2; i < 5 && i < row.size(); ++i) row[i] = platform::Currency::FromVariant(row[i]).Format(4);
    return row;
  }
  // Quantity and bonus (as text), cost, description and the replacement mark of each audit copy.
  QList<QVariantList> Audit(int id) {
    QList<QVariantList> rows = Rows("select QUANTITY, BONUS, COSTPRICE, PRODUCTNAME, REPLACEQTY from TRACKINVOICE "
                                    "where GOODSID = ? order by GTRACKID",
                                    {id});
    for (QVariantList& r : rows) r[2] = platform::Currency::FromVariant(r[2]).Format(4);
    return rows;
  }

  std::unique_ptr<TAddGoodsForm> Editor;
};

}  // namespace goodstest

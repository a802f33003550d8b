// A received purchase reported to the fake ZRA from the purchase order screen: nothing while the link is
// off, the supplier's TPIN and the product lines it needs, the amounts the document really holds, the tax
// classes, the stock report after a success only, and the production-run links of the options menu.
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/PurchaseOrderZraUpload.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "testsupport/FakeZraService.h"

namespace {

using namespace purchasetest;
using testsupport::FakeZraService;

const char* const kPurchasePath = "/trnsPurchase/savePurchase";
const char* const kStockPath = "/stock/saveStockItems";

class PurchaseOrderZraTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    Form->theApplocation = Home.Folder();
    Form->ZAR_Auth.HostAdd = Zra.HostAdd();
    Form->ZAR_Auth.TPIN = "1002623668";
    Form->ZAR_Auth.Branch = "000";
    Form->ZAR_Active = true;
    Form->The_UserID = backoffice::kHolder;
    ExecSql(Sql(), "update USERS set FIRSTNAME = 'Grace' where USERID = ?", {backoffice::kHolder});
    Add({1, "Apples", 0, "10", "20"});
    Add({2, "Rice", 0, "5", "9"});
    Add({3, "Salt", 0, "1", "2"});
    ExecSql(Sql(), "update PRODUCT set ATT_3 = 'zero-rated' where PRODUCTID in (2, 3)");
    ExecSql(Sql(), "update CATEGORY set CLASSIFICATION = '5020230100' where CATEGORY = 'Food'");
    // 2 packs of 6 apples at 10 + 1.50 VAT; 3 rice at 5 without VAT; a salt line flagged VAT-inclusive.
    Document(1, "PO10001");
    Line(1, 1, "Apples", 2, QVariant(), "10", "1.5", 6, 1);
    Line(2, 1, "Rice", 3, QVariant(), "5", "0", QVariant(), 2);
    Line(3, 1, "Salt", 1, QVariant(), "1", "0", QVariant(), 3);
    ExecSql(Sql(), "update BOOKOUTITEM set VATINC = 'no' where BOOKOUTITEM = 2");
    ExecSql(Sql(), "update BOOKOUT set COST_TOTAL = 154, VAT_TOTAL = 18, REFERENCE_OTHER = 'INV-9' where BOOKOUTID = 1");
    Commit();
  }
  std::unique_ptr<TfrmPurchaseOrder> Shown() {
    auto f = std::make_unique<TfrmPurchaseOrder>();
    f->show();
    QApplication::processEvents();
    return f;
  }
  // Waits for the scripted messages and then a moment longer for the stock report.
  void Settle(const std::function<bool()>& done = {}) {
    QElapsedTimer t;
    t.start();
    while ((Dialogs->Pending() > 0 || (done && !done())) && t.elapsed() < 30000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 40; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }
  void SetTpin(const QVariant& tpin) {
    ExecSql(Sql(), "update SUPPLIER set ACCNUMBER = ? where SUPPLIERID = ?", {tpin, kFresh});
    Commit();
  }

  FakeZraService Zra;
  testsupport::ScopedDialogs Dialogs;
};

TEST_F(PurchaseOrderZraTest, OffSendsNothingAndASupplierWithoutTpinIsSentOnceItIsSet) {
  auto f = Shown();
  Form->ZAR_Active = false;
  f->SendZRA1Click();
  Settle();
  EXPECT_TRUE(Zra.Requests().isEmpty());
  Form->ZAR_Active = true;
  Dialogs->ExpectMessage("TPIN for supplier Fresh Foods is not set. Set via Account number");
  f->SendZRA1Click();
  Settle();
  EXPECT_TRUE(Zra.Requests().isEmpty());
  EXPECT_EQ(f->gSendBookout_ZRA, -1);
  SetTpin("2000111222");
  // The document has no ZRA mark (it was not processed): the purchase goes, its stock report does not.
  Dialogs->ExpectMessage("Success");
  f->SendZRA1Click();
  Settle([&] { return !f->tmSendZRA->isActive(); });
  EXPECT_EQ(f->gSendBookout_ZRA, 1);
  EXPECT_EQ(Zra.RequestsTo(kPurchasePath).size(), 1);
  EXPECT_TRUE(Zra.RequestsTo(kStockPath).isEmpty());
}

TEST_F(PurchaseOrderZraTest, ThePurchaseCarriesTheDocumentsRealAmountsAndTheSignedInUser) {
  SetTpin("2000111222");
  ExecSql(Sql(), "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE, ZAC_DATECREATED) values (-1, 1, 'po', current_timestamp)");
  Commit();
  auto f = Shown();
  Dialogs->ExpectMessage("Success");
  f->UploadPurchaseToZRA(1);
  EXPECT_TRUE(f->tmSendZRA->isActive() || Dialogs->Pending() > 0);
  Settle([&] { return Zra.RequestsTo(kStockPath).size() >= 1; });
  ASSERT_EQ(Zra.RequestsTo(kPurchasePath).size(), 1);
  const QJsonObject p = Zra.RequestsTo(kPurchasePath).first().Json();
  const struct {
    const char* field;
    const char* value;
  } header[] = {{"invcNo", "1"},          {"spplrTpin", "2000111222"}, {"spplrNm", "Fresh Foods"},
                {"totItemCnt", "3"},      {"remark", "INV-9"},         {"regrNm", "Grace"},
                {"regrId", "10"},         {"modrNm", "Grace"},         {"rcptTyCd", "P"},
                {"tpin", "1002623668"},   {"bhfId", "000"}};
  for (const auto& h : header) EXPECT_EQ(zra::ValueText(p.value(h.field)), h.value) << h.field;
  // The document's total includes its VAT.
  EXPECT_DOUBLE_EQ(p.value("totTaxblAmt").toVariant().toDouble(), 136);
  EXPECT_DOUBLE_EQ(p.value("totTaxAmt").toVariant().toDouble(), 18);
  EXPECT_DOUBLE_EQ(p.value("totAmt").toVariant().toDouble(), 154);
  const QJsonArray items = p.value("itemList").toArray();
  ASSERT_EQ(items.size(), 3);
  const struct {
    const char* vatCat;
    double prc, taxable, tax, total;
  } lines[] = {
      {"A", 11.5, 120, 18, 138},  // VAT-inclusive; 12 apples
      {"C3", 5, 15, 0, 15},       // zero-rated product, line without VAT
      {"A", 1, 1, 0, 1},          // zero-rated product, but the line is flagged VAT-inclusive
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const QJsonObject item = items[i].toObject();
    EXPECT_EQ(item.value("vatCatCd").toString(), lines[i].vatCat);
    EXPECT_DOUBLE_EQ(item.value("prc").toVariant().toDouble(), lines[i].prc);
    EXPECT_DOUBLE_EQ(item.value("taxblAmt").toVariant().toDouble(), lines[i].taxable);
    EXPECT_DOUBLE_EQ(item.value("taxAmt").toVariant().toDouble(), lines[i].tax);
    EXPECT_DOUBLE_EQ(item.value("totAmt").toVariant().toDouble(), lines[i].total);
    EXPECT_EQ(zra::ValueText(item.value("itemSeq")), QString::number(i + 1));
  }
  EXPECT_EQ(items[0].toObject().value("itemClsCd").toString(), "5020230100");
  // After the success, exactly one stock report of this document.
  EXPECT_EQ(Zra.RequestsTo(kStockPath).size(), 1);
  EXPECT_EQ(Zra.RequestsTo(kStockPath).first().Json().value("sarTyCd").toString(), "02");
}

TEST_F(PurchaseOrderZraTest, ExpenseOnlyDocumentsAndRefusalsSendNoStockReport) {
  SetTpin("2000111222");
  Document(2, "PO10002");
  Line(4, 2, "Delivery", 1, QVariant(), "50", "7.5");
  ExecSql(Sql(), "insert into ZRA_COUNTER (ZAC_ID, ZAC_TYPE_ID, ZAC_TYPE, ZAC_DATECREATED) values (-1, 1, 'po', current_timestamp)");
  Commit();
  auto f = Shown();
  Dialogs->ExpectMessage("Data can not be uploaded ZRA upload - origin ZRA");
  f->UploadPurchaseToZRA(2);
  Settle();
  EXPECT_TRUE(Zra.Requests().isEmpty());
  Zra.SetReply(kPurchasePath, FakeZraService::Fail("910", "Request parameter error"));
  Dialogs->ExpectMessage("Fail: ");
  f->UploadPurchaseToZRA(1);
  Settle();
  EXPECT_EQ(Zra.RequestsTo(kPurchasePath).size(), 1);
  EXPECT_FALSE(f->tmSendZRA->isActive());
  EXPECT_TRUE(Zra.RequestsTo(kStockPath).isEmpty());
}

TEST_F(PurchaseOrderZraTest, ProcessingUploadsThePurchaseAndThenItsStockReport) {
  SetTpin("2000111222");
  auto f = Shown();
  purchasing::RProcessRequest r;
  r.BookOutID = 1;
  r.Prompt = false;
  r.InvoiceDate = platform::Clock::Date();
  Dialogs->ExpectMessage("Success");
  ASSERT_EQ(purchasing::ProcessPurchaseOrder(r).Result, purchasing::TProcessResult::Processed);
  Settle([&] { return Zra.RequestsTo(kStockPath).size() >= 1; });
  EXPECT_EQ(Count("select count(*) from ZRA_COUNTER where ZAC_TYPE = 'po' and ZAC_TYPE_ID = 1"), 1);
  EXPECT_EQ(Zra.RequestsTo(kPurchasePath).size(), 1);
  EXPECT_EQ(Zra.RequestsTo(kStockPath).size(), 1);
}

TEST_F(PurchaseOrderZraTest, LinkingAnOrderToARunTwiceKeepsOneLink) {
  ExecSql(Sql(), "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_STATUS) values (1, 'MAN10001', 'pending')");
  Commit();
  auto f = Shown();
  f->edtReference->setText("PO10001");
  for (int i = 0; i < 2; ++i) {
    Dialogs->ExpectInput("Enter Purchase Order Number", QString("po10001"));
    Dialogs->ExpectInput("Enter Manufacture Number", QString("MAN10001"));
    f->LinktoManufacturing1->trigger();
  }
  EXPECT_EQ(Count("select count(*) from PO_LINK where POL_TYPE = 'MAN'"), 1);
  // A pair without a link removes nothing and says nothing.
  ExecSql(Sql(), "insert into MANUFACTURE (MAN_ID, MAN_REFERENCE, MAN_STATUS) values (2, 'MAN10002', 'pending')");
  Commit();
  Dialogs->ExpectInput("Enter Purchase Order Number", QString("PO10001"));
  Dialogs->ExpectInput("Enter Manufacture Number", QString("MAN10002"));
  f->RemovefromManufacturing1->trigger();
  EXPECT_EQ(Count("select count(*) from PO_LINK where POL_TYPE = 'MAN'"), 1);
  Dialogs->ExpectInput("Enter Purchase Order Number", QString("PO10001"));
  Dialogs->ExpectInput("Enter Manufacture Number", QString("MAN10001"));
  f->RemovefromManufacturing1->trigger();
  EXPECT_EQ(Count("select count(*) from PO_LINK where POL_TYPE = 'MAN'"), 0);
  EXPECT_EQ(Dialogs->Pending(), 0u);
}

}  // namespace

// Purchase documents brought in through a Firebird server of the test's own: ZRA purchases whose filing
// fails at the second or loses its server leave nothing behind and are all filed by the next try, and an
// order file imported by the request thread reaches the other tills.
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>

#include "pos/purchasing/PurchaseOrderU.h"
#include "pos/purchasing/tests/PurchaseFixture.h"
#include "testsupport/FakeZraService.h"

namespace {

using namespace purchasetest;
using testsupport::FakeZraService;

// Builds one purchase with a single item. The loop fills the item keys this test has no interest
// in with empty text, and the five set after it carry real values. The document totals agree with
// the item: 100 taxable plus 16 tax gives 116. The item code is a parameter because the injected
// failure picks its victim by that code.
QJsonObject ZraPurchase(const QString& invoice, const QString& code) {
  QJsonObject item;
  for (const char* k : {"itemSeq", "bcd", "pkg", "qtyUnitCd", "prc", "splyAmt", "dcRt", "dcAmt", "vatCatCd", "iplCatCd",
                        "tlCatCd", "exciseTxCatCd", "vatTaxblAmt", "exciseTaxblAmt", "iplTaxblAmt", "tlTaxblAmt",
                        "iplAmt", "tlAmt", "exciseTxAmt", "totAmt", "itemClsCd", "pkgUnitCd"})
    item[k] = "";
  item["itemCd"] = code;
  item["itemNm"] = "Maize meal";
  item["qty"] = 2;
  item["taxblAmt"] = 100;
  item["vatAmt"] = 16;
  return {{"spplrTpin", "2000333444"}, {"spplrNm", "Zam Foods"}, {"spplrBhfId", "001"}, {"spplrInvcNo", invoice},
          {"rcptTyCd", "S"},           {"pmtTyCd", "01"},        {"cfmDt", "2026-12-01 09:15:30"},
          {"salesDt", "20261201"},     {"stockRlsDt", ""},       {"totItemCnt", 1},     {"totTaxblAmt", 100},
          {"totTaxAmt", 16},           {"totAmt", 116},          {"remark", ""},        {"itemList", QJsonArray{item}}};
}

class PurchaseOrderImportServerTest : public PurchaseTest {
protected:
  void SetUp() override {
    PurchaseTest::SetUp();
    // The move comes before anything else is set up, because the tests below kill and restart this
    // server and count through its path.
    Server = MoveToPrivateServer();
    Form->theApplocation = Home.Folder();
    QDir().mkpath(Home.Folder() + "temp");
    Form->The_UserID = backoffice::kHolder;
    Form->ZAR_Auth.HostAdd = Zra.HostAdd();
    Form->ZAR_Active = true;
    // The purchase with code ZM-2 comes second, so a failure on it happens after the first
    // purchase has been worked on.
    Zra.SetReply("/trnsPurchase/selectTrnsPurchaseSales",
                 FakeZraService::List("saleList", {ZraPurchase("1", "ZM-1"), ZraPurchase("2", "ZM-2")}));
  }
  // Takes the first column of the first row, so the query must return a row; a plain count(*) does
  // so even when nothing matches.
  int Committed(const QString& sql) { return CommittedOn(Server->ServerPath(DbPath), sql)[0][0].toInt(); }
  // Runs one import from the click to its closing message. Both dialogs are registered before the
  // click, since the date picker and the message may come up at any moment after it.
  void ImportZra(TfrmPurchaseOrder& f, const QString& message) {
    Dialogs->ExpectModal("TSelectDateForm", [](platform::Form&) { return int(platform::mrOk); });
    Dialogs->ExpectMessage(message);
    f.ImportZRA1Click();
    // The wait ends when both dialogs have been used up. The 60 second limit turns a message that
    // does not come into a failed check instead of a test that hangs.
    QElapsedTimer t;
    t.start();
    while (Dialogs->Pending() > 0 && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Dialogs->Pending(), 0u);
  }

  std::unique_ptr<testsupport::PrivateFirebird> Server;
  FakeZraService Zra;
  testsupport::ScopedDialogs Dialogs;
};

// Three imports of the same two purchases run on one form: one stopped by a trigger, one with the
// server gone and one undisturbed. The counts after each failure must be zero for the last count
// of two to prove a full retry.
TEST_F(PurchaseOrderImportServerTest, ZraPurchasesThatFailPartWayOrLoseTheServerLeaveNothingAndTheRetryFilesThemAll) {
  auto f = std::make_unique<TfrmPurchaseOrder>();
  f->show();
  QApplication::processEvents();
  // The exception has to exist before the trigger that names it can be created.
  ExecSql(Sql(), "create exception E_INJECTED 'injected failure'");
  // Lets the line of ZM-1 in and refuses that of ZM-2, so a first purchase kept on its own would
  // show up in the counts below.
  ExecSql(Sql(), "create trigger T_INJECTED for BOOKOUTITEM before insert as begin "
                 "if (new.ITEMCODE = 'ZM-2') then exception E_INJECTED; end");
  // Firebird puts a trigger into force at commit, so the import meets it only after this.
  Commit();
  ImportZra(*f, "injected failure");
  EXPECT_EQ(Committed("select count(*) from BOOKOUT where BOOKOUT_TYPE = 'zra order'"), 0);
  // The supplier row belongs to the same unit of work as the documents and has to vanish with
  // them.
  EXPECT_EQ(Committed("select count(*) from SUPPLIER where COMPANYNAME = 'Zam Foods'"), 0);
  ExecSql(Sql(), "drop trigger T_INJECTED");
  Commit();

  Server->Kill();
  ImportZra(*f, kLostLinkMessage);
  // The server must be back before the count, which needs a connection to it.
  Server->Restart();
  EXPECT_EQ(Committed("select count(*) from BOOKOUT where BOOKOUT_TYPE = 'zra order'"), 0);

  ImportZra(*f, "Import completed");
  EXPECT_EQ(Committed("select count(*) from BOOKOUT where BOOKOUT_TYPE = 'zra order' and STATUS = 'pending'"), 2);
  // Two purchases of one item each give two lines; a leftover of an earlier try would raise the
  // number.
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
                      "where B.BOOKOUT_TYPE = 'zra order'"),
            2);
  f->close();
}

TEST_F(PurchaseOrderImportServerTest, AnOrderFileImportedThroughTheServerReachesTheOtherTills) {
  QDir().mkpath(Home.Folder() + "in");
  QStringList lines{"INVOICE,CREDIT,A,B,QTY,ITEMCODE,PRODUCT,CATEGORY,VATINC,COST,ITEMVAT,RETAIL,UNIT,DATE,SUPPLIER,"
                    "ACCOUNT,TOTAL,VAT,ACCTYPE"};
  // All three rows share the number INV1 and the supplier and differ in the product name.
  for (const char* name : {"Apples", "Pears", "Plums"})
    lines << QString("INV1,no,,,2,,%1,FOOD,yes,10,1.5,20,unit,15-Mar-2026,Fresh Foods,STOCK,69,9,EXPENSE").arg(name);
  Home.WriteFile("in/order.csv", lines.join("\r\n") + "\r\n");
  auto f = std::make_unique<TfrmPurchaseOrder>();
  f->show();
  QApplication::processEvents();
  Dialogs->ExpectOpenFile(Home.Folder() + "in/order.csv");
  Dialogs->ExpectMessage("Number of records processed 3\r\n Number of lines not imported 0");
  f->ImportPO1Click();
  // The import runs beside the screen, so events are pumped until the form lets go of its import
  // connection or 60 seconds pass.
  QElapsedTimer t;
  t.start();
  while (f->fImportConnection && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_EQ(Committed("select count(*) from BOOKOUTITEM I join BOOKOUT B on B.BOOKOUTID = I.BOOKOUTID "
                      "where B.BOOKOUT_TYPE = 'vosk grv'"),
            3);
  f->close();
}

}  // namespace

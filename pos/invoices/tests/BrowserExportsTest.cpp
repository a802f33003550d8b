// What the invoice browser sends out: the list as CSV, the PDFs of many invoices into one picked folder, an
// invoice e-mailed through the cloud (a recording cloud peer on loopback), and the quick payment buttons.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBox>
#include <gtest/gtest.h>

#include "pos/documents/FrmSendInv.h"
#include "pos/fiscal/InvoiceNotify.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/tests/InvoiceFixture.h"
#include "shared/GlobalFunctionsU.h"
#include "shared/uEncrypt.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/ScopedEnv.h"

namespace {

using namespace invoicetest;

// Opens a real browser window on the sales of one day and checks what leaves it: files on disk,
// the page a button brings up, and the calls a cloud peer receives. BrowserExportsTest gives each
// test a window that already lists the day; BrowserMailTest builds on it with shop data, a peer
// and the settings that lead to it. Dialogs are answered from a script, so each Expect call has to
// stand before the click that opens the dialog.
class BrowserExportsTest : public InvoiceTest {
protected:
  void SetUp() override {
    InvoiceTest::SetUp();
    Browser = std::make_unique<TOpenTForm>();
    Browser->StartDate = invoices::DayStart(kDay);
    Browser->EndDate = invoices::DayEnd(kDay);
    // The click runs the query, so both ends of the period have to be set before it.
    Browser->AllRadio->click();
  }
  // The window goes first, while the store it reads is still up; left to the member's destructor,
  // it would outlive the fixture's TearDown.
  void TearDown() override {
    Browser.reset();
    InvoiceTest::TearDown();
  }
  // QDir matches name filters without regard to case unless told otherwise, so "x.pdf" would be
  // found too.
  QStringList Pdfs(const QString& folder) { return QDir(folder).entryList({"*.PDF"}, QDir::Files, QDir::Name); }

  testsupport::ScopedDialogs Dialogs;
  std::unique_ptr<TOpenTForm> Browser;
};

TEST_F(BrowserExportsTest, TheListCsvTakesEveryRowWhenNoneIsSelectedAndLeavesThemSelected) {
  const int rows = Browser->State.List.RecordCount();
  ASSERT_GT(rows, 3);
  Browser->DBGrid1->ClearSelection();
  const QString file = Home.Path("Invoices.CSV");
  Dialogs->ExpectSaveFile(file);
  Browser->ExportinvoicelisttoCSV1Click();
  QFile csv(file);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // SkipEmptyParts drops the empty piece after the last line break, which would otherwise count as
  // a line.
  const QStringList lines = QString::fromUtf8(csv.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(lines.value(0), "Invoices for 11 Mar 2026 to 11 Mar 2026");
  EXPECT_EQ(lines.size(), rows + 2);  // title, column titles, the rows
  EXPECT_EQ(Browser->DBGrid1->SelectedRows.size(), rows);
}

TEST_F(BrowserExportsTest, TheListPdfsGoIntoThePickedFolderAfterOneQuestion) {
  const QString folder = Home.Path("out");
  QDir().mkpath(folder);
  // Three of the listed sales selected.
  Browser->DBGrid1->ClearSelection();
  QList<int> picked;
  for (int row = 0; row < 3; ++row) {
    // Record numbers start at 1. The move makes this row current, so the sale number and the
    // bookmark below belong to the same sale.
    Browser->State.List.SetRecNo(row + 1);
    picked << Browser->State.CurrentOpenTableID();
    Browser->DBGrid1->SelectBookmark(Browser->State.List.Bookmark());
  }
  // Only the folder of this answer counts: no "anything.pdf" is expected, and one answer serves
  // all three sales.
  Dialogs->ExpectSaveFile(folder + "/anything.pdf");
  Browser->ExportinvoicelisttoPDF1Click();
  QStringList expected;
  for (int sale : picked) expected << "INV " + QString::number(sale) + ".PDF";
  // The list runs newest first, the folder by name: 205, 201, 102 picked becomes 102, 201, 205.
  expected.sort();
  EXPECT_EQ(Pdfs(folder), expected);

  // Cancelled: nothing anywhere.
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  Dialogs->ExpectSaveFile(QString());
  Browser->ExportinvoicelisttoPDF1Click();
  EXPECT_TRUE(Pdfs(folder).isEmpty());
  // A file name joined to an empty folder would end up in the root, so that is searched as well.
  EXPECT_TRUE(Pdfs(QDir::rootPath()).filter("INV ").isEmpty());
}

TEST_F(BrowserExportsTest, AQuickButtonOnTheFindPageListsThatWayOfPaymentOnTheAdvancePage) {
  Browser->PageControl1->setCurrentWidget(Browser->FindPage);
  Browser->QuickButtons[1]->click();  // "Debit Card": the credit cards
  EXPECT_EQ(Browser->PageControl1->currentWidget(), Browser->AdvancePage);
  EXPECT_EQ(Browser->AdvanceTabs->currentWidget(), Browser->PaymentTab);
  EXPECT_EQ(Browser->PaymentBox->currentText(), "Credit Card");
  // 205 was paid partly by card and partly in cash; its card row is enough to list it.
  EXPECT_EQ(Ids(Browser->State.List), QList<int>({205, 201}));
}

// ---- e-mail through the cloud ----

class BrowserMailTest : public BrowserExportsTest {
protected:
  void SetUp() override {
    BrowserExportsTest::SetUp();
    Sql("update YOURINFO set WAREHOUSE_SYNC_ID = 'WH-1', COMPANY = 'Corner Shop', EMAIL = 'shop@example.com' "
        "where YOURKEY = 1");
    Commit();
    Peer = testsupport::FakeCloudPeer(Certificates);
    Peer->Reply("sendInvoiceNotification", {"1", "1;Mail sent"});
    // Written after the peer is up, because its port is known only then.
    Home.WriteFile("files/settings.ini",
                   QStringLiteral("[server]\nip=localhost\nport=%1\ncafile=%2\n").arg(Peer->Port()).arg(Certificates.CaFile()));
    Home.WriteFile("config/Quelto/User.dat",
                   "[user]\nuser1=ann@example.com\nread1=1\n[provider]\nproviderID=77\n[settings]\nset1=" +
                       ScrambleText("k-1234", UserKeyScrambleKey(), 0, 5) + "\n");
  }
  // A notification still running uses the form and the peer, so both stay until none is left.
  // EXPECT lets the cleanup go on even after a timeout.
  void TearDown() override {
    EXPECT_TRUE(QTest::qWaitFor([this] { return fiscal::TNotifications::Of(*Form).Running() == 0; }, 30000));
    BrowserExportsTest::TearDown();
    Peer.reset();
  }
  void Select(int sale) {
    Browser->INVEdit->setText(QString::number(sale));
    ASSERT_TRUE(Browser->LocateInv());
  }
  QString InvoiceFile(int sale) { return Home.Path("temp/Inv_" + QString::number(sale) + "_Corner Shop.pdf"); }

  // Set while the test object is built, after the base class that holds Home and before any SetUp
  // opens a window.
  ScopedEnv Config{"XDG_CONFIG_HOME", Home.Path("config").toUtf8()};
  testsupport::TestCertificates Certificates;
  std::unique_ptr<testsupport::FakeServerMethodPeer> Peer;
};

TEST_F(BrowserMailTest, ACashSaleGoesAsYourInvoiceToTheTypedAddress) {
  Select(205);
  Dialogs->ExpectModal("TfrmSendInvoice", [](platform::Form& f) {
    auto& send = static_cast<TfrmSendInvoice&>(f);
    EXPECT_TRUE(send.edtEmail->text().isEmpty());
    send.edtEmail->setText("walkin@example.com");
    return platform::mrOk;
  });
  Browser->SendInvoice1Click();
  EXPECT_TRUE(QFile::exists(InvoiceFile(205)));
  // The PDF is there once the click returns, but the call reaches the peer later and has to be
  // waited for.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Peer->CallsOf("sendInvoiceNotification").isEmpty(); }, 30000));
  const QJsonArray sent = Peer->CallsOf("sendInvoiceNotification")[0].Sent;
  EXPECT_EQ(sent[0].toString(), "Inv_205_Corner Shop.pdf");
  EXPECT_EQ(sent[2].toString(), "walkin@example.com");
  EXPECT_EQ(sent[4].toString(), "Your invoice");
  // Who sent it to whom is on record.
  EXPECT_EQ(Scalar("select count(*) from E_REPORT where ERRORLOG containing 'from shop@example.com to "
                   "walkin@example.com'").toInt(), 1);
}

TEST_F(BrowserMailTest, AClientSaleWithoutItsClientWritesThePdfAndSendsNothing) {
  Sql("delete from CLIENTDETAILS where CLIENTID = 10");
  Commit();
  Select(201);
  Browser->SendInvoice1Click();  // no dialog: an unexpected one fails the test
  EXPECT_TRUE(QFile::exists(InvoiceFile(201)));
  // A call that must not come cannot be waited for; this gives a wrong one time to arrive.
  QTest::qWait(200);
  EXPECT_TRUE(Peer->CallsOf("sendInvoiceNotification").isEmpty());
}

}  // namespace

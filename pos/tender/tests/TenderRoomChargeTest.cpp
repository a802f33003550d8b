// "Room Charge" at the tender: the lines built from the sale (one per product, the discount, the tip, a
// credit note, the VAT part) and a charge through "Charge To Room" against the fake room-charge service.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QListWidget>

#include "platform/IniFile.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/tests/TillFixture.h"
#include "pos/tender/RoomBookingU.h"
#include "pos/tender/TenderRoomCharge.h"
#include "pos/tender/tests/CompletionFixture.h"
#include "testsupport/FakeServerMethodPeer.h"
#include "testsupport/FakeQ2BService.h"
#include "testsupport/WaitFor.h"

using platform::Currency;
using testsupport::FakeQ2BService;
using namespace tender;

namespace {

using testsupport::WaitFor;

constexpr int kRobin = 13;  // holds right 65, room charge

// Each test drives the tender model directly. Scan and Open build the sale, SetFieldText types an
// amount, and the expected dialogs are queued before ChargeToRoom, which meets them while it runs.
// The till user, the service's account and the folios come from SetUp, so a test states just its
// sale and its answers.
class TenderRoomChargeTest : public tendertest::CompletionTest {
protected:
  void SetUp() override {
    CompletionTest::SetUp();
    tillfixture::AddTillUser(Sql(), {kRobin, "Robin", "3333", {65}, true});
    // The added user is committed before the till goes on, so it is stored whatever later happens
    // to the transaction opened next.
    Db->MainTransaction.Commit();
    Db->MainTransaction.StartTransaction();
    Service = std::make_unique<FakeQ2BService>(&Certificates);
    // The fake service is built on Certificates, and the CA file of that same object goes into the
    // till's settings, so both ends work from one set of certificates.
    platform::IniFile(Home.Path("files/settings.ini")).WriteString("Q2B", "cafile", Certificates.CaFile());
    MainForm->fQ2BActive = true;
    MainForm->fQ2BAuth = {"till", "secret", "password", "", "Pool Bar", Service->BaseUrl()};
    Service->SetAccount("till", "secret");
    Service->SetToken("tok-0");
    // Till and service start out with the same token. The other login values must match too: the
    // account set on the service is the one in fQ2BAuth, and "Pool Bar" is the name the folios are
    // filed under.
    MainForm->fQ2BAuth.Token = "tok-0";
    // The order matters, because ChargeRoom picks by row: row 0 is Dube in room 12 with folio 471,
    // row 1 is Zulu with folio "0", which the tender treats as no folio.
    Service->SetFolios("Pool Bar", {{"Dube", "12", "471"}, {"Zulu", "3", "0"}});
    SignIn(kRobin);
  }
  void TearDown() override {
    // A room-charge thread may still be running when a test ends. It has to be gone before the
    // base class takes down the till it works with.
    EXPECT_TRUE(WaitFor([] { return !MainForm || !MainForm->fQ2B_Thread; }));
    CompletionTest::TearDown();
  }
  // Joins the fields with '|' so that one string comparison covers a whole line and a failure
  // prints every field side by side.
  static QString Line(const RQ2B_POS& l) {
    return QStringList{l.ItemDescription, l.Category, l.Quantity, l.UnitPrice, l.LineTotal, l.VAT, l.TransactionID,
                       l.TranDate, l.POS_Description, l.FolioNo, l.FOC}
        .join('|');
  }
  static QStringList Lines(const TQ2B_POS& lines) {
    QStringList out;
    for (const RQ2B_POS& l : lines) out << Line(l);
    return out;
  }
  // The dialog answered by working it: its rooms listed, room `row` picked, Charge pressed and confirmed.
  // `after`: the message the tender shows once the dialog has closed.
  void ChargeRoom(int row, QStringList* posted = nullptr, const QString& after = {}) {
    // The lambda runs later, from inside ChargeToRoom, when ChargeRoom has long returned; so it
    // captures by value, and the list behind `posted` must outlive that call. The lines are copied
    // before the charge starts, and each message is queued ahead of the action that brings it up.
    Dialogs->ExpectModal("TfrmRoomBooking", [this, row, posted, after](platform::Form& f) {
      auto& b = static_cast<TfrmRoomBooking&>(f);
      if (posted) *posted = Lines(b.gPos_RoomCharge);
      b.GetRooms();
      EXPECT_TRUE(WaitFor([&] { return !b.gThreadBusy; }));
      b.ListBox1->setCurrentRow(row);
      Dialogs->ExpectMessage("Apply room charge to: \r\n" + b.ListBox1->item(row)->text(), platform::mrYes);
      b.Pay_Button->click();
      EXPECT_TRUE(WaitFor([&] { return !b.gThreadBusy; }));
      if (!after.isEmpty()) Dialogs->ExpectMessage(after);
      return b.gRoomCharge ? platform::mrOk : platform::mrCancel;
    });
  }
  // Declared before Service, which holds its address: members are destroyed in reverse order, so
  // the service goes first.
  testsupport::TestCertificates Certificates;
  std::unique_ptr<FakeQ2BService> Service;
};

// Product 1 is scanned twice, 2 and then 1, and must come out as one line of quantity 3. VAT is
// contained in the price at 15%: 30.00 x 15 / 115 = 3.91, and 12.50 gives 1.63.
TEST_F(TenderRoomChargeTest, TheLinesOfASale) {
  Scan(1, 2);
  Scan(2, 1);
  Scan(1, 1);
  Cash->opentable_ID_Var = 5012;
  Cash->opentable_INVDate = QDateTime(QDate(2026, 3, 10), QTime(14, 5, 6, 7));
  const QString at = "2026-03-10T14:05:06.007";
  // What the expected lines share: the sale's number, its date to the millisecond, the
  // description, then FolioNo and FOC, both still empty because no room has been picked.
  const QString tail = "|5012|" + at + "|Room Charge||";
  struct Case {
    const char* name;
    bool credit;
    const char* vatReg;
    const char* discount;
    double tip;
    QStringList lines;
  };
  // A credit note turns price, total and VAT negative but leaves the quantity positive. The
  // discount is a line of its own with its VAT share, 5.00 x 15 / 115 = 0.65, while the tip
  // carries none.
  const Case cases[] = {
      {"two products, one of them on two lines", false, "yes", "0", 0,
       {"Apple|FOOD|3|10.00|30.00|3.91" + tail, "Bread|FOOD|1|12.50|12.50|1.63" + tail}},
      {"a discount and a tip", false, "yes", "5", 20,
       {"Apple|FOOD|3|10.00|30.00|3.91" + tail, "Bread|FOOD|1|12.50|12.50|1.63" + tail,
        "Discount|Discount|1|-5.00|-5.00|-0.65" + tail, "TIP|TIP|1|20.00|20.00|0" + tail}},
      {"a credit note", true, "yes", "0", 0,
       {"Apple|FOOD|3|-10.00|-30.00|-3.91" + tail, "Bread|FOOD|1|-12.50|-12.50|-1.63" + tail}},
      {"not VAT registered", false, "no", "5", 0,
       {"Apple|FOOD|3|10.00|30.00|0" + tail, "Bread|FOOD|1|12.50|12.50|0" + tail, "Discount|Discount|1|-5.00|-5.00|0" + tail}},
  };
  // The cases share one sale, so each pass sets the credit flag, the VAT registration and the
  // discount afresh and nothing carries over from the pass before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cash->gCreditDetails.CreditFlag = c.credit;
    Cash->VATReg = c.vatReg;
    Cash->DiscountTotal = Currency::FromString(QString::fromLatin1(c.discount));
    EXPECT_EQ(Lines(RoomChargeLines(*Cash, c.tip, QDateTime())), c.lines);
  }
  Cash->gCreditDetails.CreditFlag = false;
  Cash->DiscountTotal = Currency();
  // Lines that cancel out send nothing; a sale without its invoice date is dated now.
  Cash->ProductsSold[1].Q_Array = -1;
  Cash->opentable_INVDate = QDateTime();
  const TQ2B_POS lines = RoomChargeLines(*Cash, 0, QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
  // Fatal, because lines[0] is read next.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].ItemDescription, "Apple");
  EXPECT_EQ(lines[0].TranDate, "2026-04-01T09:00:00.000");
}

// 120.00 typed on a sale of 100.00: the tip of 20.00 is asked for and sent; the room is charged and the
// sale completes with the room charge as its tender and the folio as its reference.
TEST_F(TenderRoomChargeTest, ATipChargedToTheRoomCompletesTheSale) {
  // Ten at 10.00 make the 100.00 that the typed 120.00 exceeds by the tip.
  Scan(1, 10);
  ASSERT_TRUE(Cash->addProduct(false, false));
  Cash->UpdateTableFlag = false;
  TTenderModel& m = Open();
  m.SetFieldText(tRoomCharge, "120.00");
  Dialogs->ExpectMessage("Add your TIP: 20.00 to the Room charge?", platform::mrYes);
  QStringList posted;
  ChargeRoom(0, &posted);
  TTenderServices::RoomCharge->ChargeToRoom(m);
  ASSERT_TRUE(m.OK_Done) << Dialogs->Messages().join("\n").toStdString();
  EXPECT_EQ(posted.size(), 2);
  EXPECT_TRUE(posted.value(1).startsWith("TIP|TIP|1|20.00|20.00|0|"));
  EXPECT_EQ(m.fPaymentReference, "471");
  EXPECT_EQ(m.gRoom, "Dube 12 (F: 471)");
  // value(0) yields an empty call when nothing was posted, so the size check below fails instead
  // of the test crashing.
  const QJsonArray sent = QJsonDocument::fromJson(Service->CallsTo(FakeQ2BService::kPost).value(0).Body).array();
  ASSERT_EQ(sent.size(), 2);
  // Going through QVariant accepts the folio whether it was sent as a JSON number or as a string.
  EXPECT_EQ(sent[0].toObject().value("FolioNo").toVariant().toString(), "471");
  const QList<RPaymentRow> rows = Payments(Cash->opentable_ID_Var);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].WayOfPayment, "Room Charge");
}

TEST_F(TenderRoomChargeTest, AChargeWithoutAFolioLeavesTheSaleUnpaid) {
  Scan(1, 10);
  ASSERT_TRUE(Cash->addProduct(false, false));
  Cash->UpdateTableFlag = false;
  TTenderModel& m = Open();
  m.SetFieldText(tRoomCharge, "100");
  ChargeRoom(1, nullptr, "gave no folio for the charge; the sale is not paid");
  TTenderServices::RoomCharge->ChargeToRoom(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_FALSE(m.OK_Done);
  EXPECT_FALSE(m.gDoRoomCharge);
  // The typed amount stays in its field, ready for another try.
  EXPECT_EQ(m.Fields[tRoomCharge].Text, "100");
  EXPECT_TRUE(Payments(Cash->opentable_ID_Var).isEmpty());
}

TEST_F(TenderRoomChargeTest, Refusals) {
  Scan(1, 10);
  TTenderModel& m = Open();
  SignIn(entrytest::kCasey);
  // Casey lacks the right, so another user's code is asked for; nullopt answers that prompt
  // without one.
  Dialogs->ExpectInput("User Code", std::nullopt);
  Dialogs->ExpectMessage("You are not allowed to apply room charge");
  TTenderServices::RoomCharge->ChargeToRoom(m);
  // Casey is still signed in, yet no code is asked for this time: activation is looked at before
  // the user's right.
  MainForm->fQ2BActive = false;
  Dialogs->ExpectMessage("Q2B room charge is not activated");
  TTenderServices::RoomCharge->ChargeToRoom(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  // Cancel at the tip question stops before the dialog.
  MainForm->fQ2BActive = true;
  SignIn(kRobin);
  // 130 against a sale of 100.00 leaves a tip of 30.00.
  m.SetFieldText(tRoomCharge, "130");
  Dialogs->ExpectMessage("Add your TIP: 30.00", platform::mrCancel);
  TTenderServices::RoomCharge->ChargeToRoom(m);
  EXPECT_EQ(Dialogs->Pending(), 0u);
  EXPECT_TRUE(Service->Calls().isEmpty());
}

}  // namespace

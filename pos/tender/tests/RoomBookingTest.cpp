// "Charge To Room" against the fake room-charge service over HTTPS: the rooms listed, charging and posting
// free of charge, every refusal and the state it leaves, and a sale whose earlier charge got no clear
// answer.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include "pos/core/GlowButton.h"
#include "pos/orders/tests/Q2BFixture.h"
#include "pos/tender/RoomBookingU.h"
#include "testsupport/LayoutCheck.h"

using q2btest::WaitFor;
using testsupport::FakeQ2BService;

namespace {

class RoomBookingTest : public q2btest::Q2BTest {
protected:
  // Each folio is a name, a room and a folio number, which the dialog joins into one line: Dube,
  // 12 and 471 become "Dube 12 (F: 471)". The tests rely on this order, as row 1 is folio 480 and
  // row 2 is folio 502.
  void SetUp() override {
    Q2BTest::SetUp();
    Service->SetFolios("Pool Bar", {{"Dube", "12", "471"}, {"Nkosi", "7B", "480"}, {"van der Merwe", "21", "502"}});
  }
  // The dialog is destroyed first, while the things the base fixture set up for it still exist.
  void TearDown() override {
    Booking.reset();
    Q2BTest::TearDown();
  }
  // Both lines carry the same sale number, which is the key under which an unclear charge is
  // remembered in fQ2BUnclearCharges. The negative discount line is there so that a post has to
  // send two lines and not just the product.
  static TQ2B_POS Sale(const QString& sale = "5012") {
    return {Line("Castle Lite", "2", "25.00", "50.00", "6.52", sale), Line("Discount", "1", "-5.00", "-5.00", "0", sale)};
  }
  // A new dialog with the sale's lines, shown and waited for until its rooms are in.
  TfrmRoomBooking& Open(const TQ2B_POS& lines = Sale()) {
    // Assigning the new dialog destroys the one before it, so a test may call Open repeatedly;
    // what must last from one dialog to the next is kept in MainForm.
    Booking = std::make_unique<TfrmRoomBooking>();
    Booking->gPos_RoomCharge = lines;
    Booking->show();
    // EXPECT is used because the function returns a reference, and the ASSERT macros only compile
    // in functions that return void.
    EXPECT_TRUE(WaitFor([&] { return !Booking->gThreadBusy; }, 40000));
    return *Booking;
  }
  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < Booking->ListBox1->count(); ++i) items << Booking->ListBox1->item(i)->text();
    return items;
  }
  bool ButtonsOn() const { return Booking->Pay_Button->isEnabled() && Booking->AdvGlowButton1->isEnabled(); }
  // This is not the negation of ButtonsOn: with one button on and the other off both functions
  // return false, so a half-switched pair fails either check.
  bool ButtonsOff() const { return !Booking->Pay_Button->isEnabled() && !Booking->AdvGlowButton1->isEnabled(); }
  // Picks the row and presses Charge or No Charge, confirming; waits for the answer, which shows `after`.
  void Charge(int row, bool charge, const QStringList& after = {}) {
    // Messages are queued in the order the dialog shows them, the confirmation first and the
    // outcome after it. A test that expects the question about an earlier charge must queue it
    // before calling Charge, since that question comes ahead of the confirmation.
    Booking->ListBox1->setCurrentRow(row);
    Dialogs->ExpectMessage("Apply room charge to: \r\n" + Booking->ListBox1->item(row)->text(), platform::mrYes);
    for (const QString& m : after) Dialogs->ExpectMessage(m);
    (charge ? Booking->Pay_Button : Booking->AdvGlowButton1)->click();
    ASSERT_TRUE(WaitFor([&] { return !Booking->gThreadBusy; }, 40000));
  }
  // A call that was never made gives an empty array, so the size check in the test fails cleanly
  // instead of reading past the end of the list.
  QJsonArray Posted(int call) const {
    const auto calls = Service->CallsTo(FakeQ2BService::kPost);
    return call < calls.size() ? QJsonDocument::fromJson(calls[call].Body).array() : QJsonArray();
  }
  int Posts() const { return int(Service->CallsTo(FakeQ2BService::kPost).size()); }

  std::unique_ptr<TfrmRoomBooking> Booking;
};

TEST_F(RoomBookingTest, ListsTheOpenFoliosOfTheVenue) {
  Open();
  EXPECT_EQ(Items(), (QStringList{"Dube 12 (F: 471)", "Nkosi 7B (F: 480)", "van der Merwe 21 (F: 502)"}));
  EXPECT_TRUE(ButtonsOn());
  EXPECT_EQ(Booking->Label1->text(), "Select A Room");
  // A null override cursor shows that the busy cursor has been taken back once the rooms are in.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Every show lists the rooms again, so the picture is taken once they are in.
  testsupport::ShowOnEveryDisplay(*Booking, Booking->size(), "RoomBooking");
  ASSERT_TRUE(WaitFor([&] { return !Booking->gThreadBusy; }, 40000));
  Booking->setScreen(testsupport::TillScreen(QSize(1024, 768)));
  Booking->show();
  // The item count is checked along with the busy flag, so that the picture is taken with all
  // three folios in the list.
  ASSERT_TRUE(WaitFor([&] { return !Booking->gThreadBusy && Items().size() == 3; }, 40000));
  Booking->ListBox1->setCurrentRow(1);
  EXPECT_TRUE(testsupport::Fits(*Booking));
  testsupport::Screenshot(*Booking, "RoomBooking");
}

TEST_F(RoomBookingTest, ChargeAndNoChargeSendEveryLineToTheChosenFolio) {
  const std::tuple<const char*, bool, int, bool> cases[] = {
      {"charge", true, 1, false}, {"no charge", false, 2, true}};
  int post = 0;
  for (const auto& [name, charge, row, foc] : cases) {
    // Row 1 gives sale 6001 and row 2 gives sale 6002, so the second round is a different sale and
    // its posts cannot be mixed up with the first.
    Open(Sale(QString::number(6000 + row)));
    Charge(row, charge);
    EXPECT_TRUE(Booking->gRoomCharge) << name;
    EXPECT_EQ(Booking->ModalResult(), platform::mrOk) << name;
    EXPECT_FALSE(Booking->isVisible()) << name;
    // The dialog is closed by now but still exists, so its list can be read to compare fRoom with
    // the full text of the chosen line.
    EXPECT_EQ(Booking->fRoom, Items()[row]) << name;
    const QJsonArray lines = Posted(post++);
    ASSERT_EQ(lines.size(), 2) << name;
    for (const QJsonValue& l : lines) {
      EXPECT_EQ(l["FolioNo"].toInt(), row == 1 ? 480 : 502) << name;
      // The default of true makes a missing FOC fail in the charge case, where false is expected.
      // In the no charge case the default would hide a missing value, which is why the next check
      // asks for a real boolean.
      EXPECT_EQ(l["FOC"].toBool(true), foc) << name;
      EXPECT_TRUE(l["FOC"].isBool()) << name;
    }
    EXPECT_TRUE(MainForm->fQ2BUnclearCharges.isEmpty()) << name;
  }
}

TEST_F(RoomBookingTest, RoomsThatCannotBeListed) {
  struct Case {
    const char* name;
    std::optional<FakeQ2BService::Reply> reply;
    QStringList items;
    QStringList messages;
  };
  // A refused token and a body that is no XML each leave one explaining line in the list, while a
  // different XML document leaves the list empty. An answer with no folios also gives an empty
  // list, so the state of the buttons is what tells the last two apart.
  const Case cases[] = {
      {"token refused", FakeQ2BService::Reply{401, "{}"}, {"No Room Bookings Found"}, {"Server Error: HTTP status 401"}},
      {"not XML", FakeQ2BService::Reply{200, "rooms: none"}, {"Error: Unable to process"}, {}},
      {"another document", FakeQ2BService::Reply{200, "<Fault>busy</Fault>"}, {}, {}},
      {"no open folio", FakeQ2BService::Reply{200, FakeQ2BService::RoomsXml({})}, {}, {}},
  };
  for (const Case& c : cases) {
    Service->Script(FakeQ2BService::kRooms, c.reply);
    // The messages are queued before Open because the dialog starts listing as soon as it is
    // shown.
    for (const QString& m : c.messages) Dialogs->ExpectMessage(m);
    Open();
    EXPECT_EQ(Items(), c.items) << c.name;
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.name;
    // With no folio listed the buttons stay off, except for an empty but sound list.
    EXPECT_TRUE(QString(c.name) == "no open folio" ? ButtonsOn() : ButtonsOff()) << c.name;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
  }
}

TEST_F(RoomBookingTest, RefusalsBeforeAnythingIsSent) {
  struct Case {
    const char* name;
    TQ2B_POS lines;
    std::function<void(TfrmRoomBooking&)> pick;
    QString message;
    bool buttonsAfter;
  };
  // The last column separates two kinds of refusal. When no usable line is picked the buttons stay
  // on, so the user can choose another room. When the folio or sale number cannot be read, the
  // sale is unsaved or there are no lines, they go off.
  const Case cases[] = {
      {"no room selected", Sale(), [](TfrmRoomBooking& f) { f.ListBox1->setCurrentRow(-1); },
       "You need to select a room", true},
      {"a blank line", Sale(),
       [](TfrmRoomBooking& f) {
         f.ListBox1->addItem("   ");
         f.ListBox1->setCurrentRow(f.ListBox1->count() - 1);
       },
       "You need to select a room", true},
      {"a line without its folio", Sale(),
       [](TfrmRoomBooking& f) {
         f.ListBox1->addItem("Dube 12");
         f.ListBox1->setCurrentRow(f.ListBox1->count() - 1);
       },
       "Room info was not found", true},
      {"a folio that is no number", Sale(),
       [](TfrmRoomBooking& f) {
         f.ListBox1->addItem("Dube 12 (F: 47x)");
         f.ListBox1->setCurrentRow(f.ListBox1->count() - 1);
       },
       "Unable to charge the room - Save invoice and retry.", false},
      {"an unsaved sale", Sale("0"), [](TfrmRoomBooking& f) { f.ListBox1->setCurrentRow(0); },
       "Invoice number is not set. Please save the transaction first and then retry", false},
      {"a sale number that is no number", Sale("S-12"), [](TfrmRoomBooking& f) { f.ListBox1->setCurrentRow(0); },
       "Unable to charge the room - Save invoice and retry.", false},
      {"no lines at all", {}, [](TfrmRoomBooking& f) { f.ListBox1->setCurrentRow(0); },
       "Unable to charge the room - Save invoice and retry.", false},
  };
  for (const Case& c : cases) {
    Open(c.lines);
    c.pick(*Booking);
    // Only the refusal is queued and no confirmation, since these checks come before the user is
    // asked to confirm.
    Dialogs->ExpectMessage(c.message);
    Booking->Pay_Button->click();
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.name;
    EXPECT_EQ(c.buttonsAfter ? ButtonsOn() : ButtonsOff(), true) << c.name;
    EXPECT_FALSE(Booking->gRoomCharge) << c.name;
  }
  // The posts are counted once over all the cases, so a single request sent by any of them fails
  // the test.
  EXPECT_EQ(Posts(), 0);
}

TEST_F(RoomBookingTest, AConfirmationAnsweredNoSendsNothing) {
  Open();
  Booking->ListBox1->setCurrentRow(0);
  Dialogs->ExpectMessage("Apply room charge to: \r\nDube 12 (F: 471)", platform::mrNo);
  Booking->Pay_Button->click();
  // Answering No also switches both buttons off while the dialog stays open, so another attempt
  // needs a new dialog.
  EXPECT_TRUE(ButtonsOff());
  EXPECT_FALSE(Booking->gThreadBusy);
  EXPECT_TRUE(Booking->isVisible());
  // Off means off: another press does nothing.
  Booking->AdvGlowButton1->click();
  EXPECT_EQ(Posts(), 0);
  EXPECT_TRUE(MainForm->fQ2BUnclearCharges.isEmpty());
}

TEST_F(RoomBookingTest, AnswersThatAreNotTheEmptySuccess) {
  struct Case {
    const char* name;
    FakeQ2BService::Reply reply;
    QString message;  // the start of it
    bool unclear;
  };
  // The last column says whether the sale stays marked as possibly charged. Only the 400 is a
  // clear no; a 200 with a body, a lost answer and a 204 leave it open whether the charge was
  // booked, so the sale must be remembered.
  const Case cases[] = {
      {"200 with a body", {200, "{\"Message\":\"Folio 471 is closed\"}"},
       "Update was not successfull\r\n{\"Message\":\"Folio 471 is closed\"}\r\n", true},
      {"answer lost", {200, {}, 0, true}, "Update was not successfull\r\n\r\nServer Error: ", true},
      {"refused", {400, "{}"}, "Update was not successfull\r\n\r\nServer Error: HTTP status 400", false},
      {"accepted without content", {204, {}}, "Error 204", true},
  };
  for (const Case& c : cases) {
    // All cases use sale 5012, so a mark left by one case would raise the question about an
    // earlier charge in the next and would also spoil the check of the last column.
    MainForm->fQ2BUnclearCharges.clear();
    Service->Script(FakeQ2BService::kPost, c.reply);
    Open();
    Charge(0, true, {c.message});
    EXPECT_EQ(Dialogs->Pending(), 0u) << c.name;
    // Only the start is compared, because the text after "Server Error: " for a lost answer comes
    // from the network layer.
    EXPECT_TRUE(Dialogs->Messages().last().startsWith(c.message)) << c.name;
    EXPECT_FALSE(Booking->gRoomCharge) << c.name;
    EXPECT_TRUE(Booking->isVisible()) << c.name;
    EXPECT_TRUE(ButtonsOff()) << c.name;
    EXPECT_EQ(MainForm->fQ2BUnclearCharges.contains("5012"), c.unclear) << c.name;
  }
}

TEST_F(RoomBookingTest, ASaleWhoseChargeMayHaveGoneThroughIsAskedAbout) {
  // The lost answer marks sale 5012 with folio 471, and the steps that follow all build on that
  // mark, so their order matters.
  Service->Script(FakeQ2BService::kPost, FakeQ2BService::Reply{200, {}, 0, true});
  Open();
  Charge(0, true, {"Update was not successfull"});
  ASSERT_EQ(Posts(), 1);

  // Asked again, and No sends nothing.
  Service->Script(FakeQ2BService::kPost, std::nullopt);
  Open();
  Booking->ListBox1->setCurrentRow(1);
  Dialogs->ExpectMessage("This sale may already be charged to folio 471. Charge again?", platform::mrNo);
  Booking->Pay_Button->click();
  EXPECT_EQ(Posts(), 1);
  EXPECT_TRUE(ButtonsOff());

  // A clear refusal now keeps the warning of the earlier attempt.
  Service->Script(FakeQ2BService::kPost, FakeQ2BService::Reply{500, {}});
  Open();
  Booking->ListBox1->setCurrentRow(1);
  Dialogs->ExpectMessage("This sale may already be charged to folio 471. Charge again?", platform::mrYes);
  Charge(1, true, {"Update was not successfull"});
  EXPECT_EQ(Posts(), 2);
  // The second attempt went to folio 480 and was refused, so the mark must still name 471, the
  // folio where the first charge may have been booked. Overwriting or clearing it would lose the
  // warning.
  EXPECT_EQ(MainForm->fQ2BUnclearCharges.value("5012"), 471);

  // Yes charges it, and then the sale is known to be charged.
  Service->Script(FakeQ2BService::kPost, std::nullopt);
  Open();
  Booking->ListBox1->setCurrentRow(1);
  Dialogs->ExpectMessage("This sale may already be charged to folio 471. Charge again?", platform::mrYes);
  Charge(1, true);
  EXPECT_TRUE(Booking->gRoomCharge);
  EXPECT_EQ(Posts(), 3);
  // Success removes the mark, so the question is not asked again for this sale.
  EXPECT_TRUE(MainForm->fQ2BUnclearCharges.isEmpty());
  // Another sale was never in question.
  Open(Sale("5013"));
  Charge(0, true);
  EXPECT_TRUE(Booking->gRoomCharge);
}

TEST_F(RoomBookingTest, ADialogClosedWhileChargingStillWarnsNextTime) {
  Service->Script(FakeQ2BService::kPost, FakeQ2BService::Reply{200, {}, 1500});
  Open();
  Booking->ListBox1->setCurrentRow(2);
  Dialogs->ExpectMessage("Apply room charge to: ", platform::mrYes);
  Booking->Pay_Button->click();
  // This button closes the dialog while the request is still running.
  Booking->AdvGlowButton2->click();
  EXPECT_FALSE(Booking->isVisible());
  // Destroying the dialog must neither stop the request nor leave the busy cursor behind; the
  // request belongs to MainForm, which outlives the dialog.
  Booking.reset();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  // The reply is a 200 without a body, which counts as success when the dialog is there to receive
  // it. Here nobody took the answer, so the sale keeps its mark with folio 502, the one in row 2.
  EXPECT_EQ(MainForm->fQ2BUnclearCharges.value("5012"), 502);
}

TEST_F(RoomBookingTest, UpAndDown) {
  Open();
  struct Step {
    int from;
    bool up;
    int to;
  };
  // Three folios give the rows 0 to 2. Down from no selection (-1) picks the first row, down from
  // 2 and up from 0 stay where they are, and up from no selection selects nothing.
  const Step steps[] = {{-1, false, 0}, {0, false, 1}, {2, false, 2}, {2, true, 1}, {0, true, 0}, {-1, true, -1}};
  for (const Step& s : steps) {
    Booking->ListBox1->setCurrentRow(s.from);
    (s.up ? Booking->AdvGlowButton21 : Booking->AdvGlowButton22)->click();
    EXPECT_EQ(Booking->ListBox1->currentRow(), s.to) << s.from << (s.up ? " up" : " down");
  }
}

TEST_F(RoomBookingTest, RefreshGetsANewTokenAndCloses) {
  Open();
  Dialogs->ExpectMessage("New Q2B token created");
  Booking->AdvGlowButton3->click();
  EXPECT_FALSE(Booking->isVisible());
  EXPECT_FALSE(Booking->gRoomCharge);
  // The dialog closes at once while the token is still being fetched, so the wait is on the thread
  // in MainForm before the token is read.
  ASSERT_TRUE(WaitFor([] { return !MainForm->fQ2B_Thread; }, 40000));
  EXPECT_EQ(MainForm->fQ2BAuth.Token, "q2b-token-1");
  // The next dialog lists with the new token.
  Open();
  EXPECT_EQ(Items().size(), 3);
  // The last listing call is checked, since the first Open of this test also listed the rooms,
  // before the new token existed.
  EXPECT_EQ(Service->CallsTo(FakeQ2BService::kRooms).last().Headers.value("authorization"), "Bearer q2b-token-1");
  Booking->AdvGlowButton2->click();
  EXPECT_EQ(Booking->ModalResult(), platform::mrCancel);
}

}  // namespace

/*
 * Lists the rooms a "rooms" request returns and posts the sale's prepared lines to the chosen
 * room's folio. FormShow starts GetRooms, and RoomsReceived fills the list and enables charging. A
 * charge button then runs ChargeRoom, which reads the folio back out of the selected text, and
 * SendRoomCharge, whose answer ends in RoomChargeSent. gThreadBusy keeps the two requests from
 * overlapping, and MainForm->fQ2BUnclearCharges carries charges without a clear answer over to
 * later dialogs. gPos_RoomCharge must be filled before a charge is sent.
 */
#include "pos/tender/RoomBookingU.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"

TfrmRoomBooking::TfrmRoomBooking(QWidget* owner)
    : Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmRoomBooking");
  setWindowTitle("Charge To Room");
  SetPosition(poScreenCenter);
  resize(620, 520);
  auto* grid = new QGridLayout(this);
  Label1 = new QLabel("Select A Room", this);
  Label1->setObjectName("Label1");
  QFont title = Label1->font();
  title.setPointSize(title.pointSize() + 6);
  title.setBold(true);
  Label1->setFont(title);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  grid->addWidget(Label1, 0, 0, 1, 3);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  QFont big = ListBox1->font();
  big.setPointSize(big.pointSize() + 4);
  ListBox1->setFont(big);
  ListBox1->addItem("Room Numbers");
  // Rows 1 to 4 of columns 0 and 1, so the list stands beside the four buttons of column 2 and row
  // 5 stays free for the two charge buttons.
  grid->addWidget(ListBox1, 1, 0, 4, 2);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(140, 64);
    return b;
  };
  AdvGlowButton21 = button("AdvGlowButton21", {});
  AdvGlowButton22 = button("AdvGlowButton22", {});
  pictures::ShowOnButton(*AdvGlowButton21, "GLB_IMG_UP");
  pictures::ShowOnButton(*AdvGlowButton22, "GLB_IMG_DOWN");
  grid->addWidget(AdvGlowButton21, 1, 2);
  grid->addWidget(AdvGlowButton22, 2, 2);
  AdvGlowButton3 = button("AdvGlowButton3", "Refresh");
  grid->addWidget(AdvGlowButton3, 3, 2);
  AdvGlowButton2 = button("AdvGlowButton2", "Exit");
  grid->addWidget(AdvGlowButton2, 4, 2);
  AdvGlowButton1 = button("AdvGlowButton1", "No Charge");
  grid->addWidget(AdvGlowButton1, 5, 0);
  Pay_Button = button("Pay_Button", "Charge");
  grid->addWidget(Pay_Button, 5, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  SetCancelButton(AdvGlowButton2);

  connect(AdvGlowButton21, &QPushButton::clicked, this, [this] { AdvGlowButton21Click(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(Pay_Button, &QPushButton::clicked, this, [this] { ChargeRoom(true); });
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { ChargeRoom(false); });
  connect(AdvGlowButton3, &QPushButton::clicked, this, [this] { AdvGlowButton3Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  if (MainForm)
    for (TAdvGlowButton* b : {Pay_Button, AdvGlowButton1, AdvGlowButton3, AdvGlowButton2}) MainForm->Set_BtnColors(b, false);
  FormCreate();
}

// The override cursor belongs to the whole application, so a dialog destroyed during a request has
// to give it back here.
TfrmRoomBooking::~TfrmRoomBooking() { Idle(); }

QString TfrmRoomBooking::ChargeAgainText(int pFolio) {
  return QStringLiteral("This sale may already be charged to folio %1. Charge again?").arg(pFolio);
}

// Clears the results but leaves gPos_RoomCharge alone, because those lines are the caller's input.
void TfrmRoomBooking::FormCreate() {
  gThreadBusy = false;
  fRoom.clear();
  gRoomCharge = false;
}

void TfrmRoomBooking::FormShow() {
  ListBox1->clear();
  ListBox1->addItem("Retrieve rooms...");
  GetRooms();
}

// Both buttons change together, and ChargeRoom refuses to run while either is off.
void TfrmRoomBooking::SetChargeButtons(bool pEnabled) {
  AdvGlowButton1->setEnabled(pEnabled);
  Pay_Button->setEnabled(pEnabled);
}

// Qt keeps override cursors on a stack. fCursorSet limits this form to one entry, which the single
// restore in Idle takes off again.
void TfrmRoomBooking::Busy() {
  if (!fCursorSet) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  fCursorSet = true;
  gThreadBusy = true;
}

// Without an earlier Busy the cursor is left as it is, so the destructor can call this at any
// time.
void TfrmRoomBooking::Idle() {
  if (fCursorSet) QGuiApplication::restoreOverrideCursor();
  fCursorSet = false;
  gThreadBusy = false;
}

void TfrmRoomBooking::GetRooms() {
  if (gThreadBusy) return;
  // Charging stays off until RoomsReceived has real folios, so the waiting text in the list cannot
  // be charged.
  SetChargeButtons(false);
  Busy();
  const RQ2BAuth auth = MainForm ? MainForm->fQ2BAuth : RQ2BAuth();
  TQ2B_Thread* t = TQ2B_Thread::Create(QStringLiteral("rooms"), auth, auth.Token, {RQ2B_POS()}, false, this,
                                       [this](TQ2B_Thread& thread) { RoomsReceived(thread); });
  if (MainForm) MainForm->fQ2B_Thread = t;
}

void TfrmRoomBooking::RoomsReceived(TQ2B_Thread& pThread) {
  // Cleared only while it still points to this thread; a newer request's pointer is kept.
  if (MainForm && MainForm->fQ2B_Thread == &pThread) MainForm->fQ2B_Thread.clear();
  if (pThread.GetRequest() != QLatin1String("rooms")) return;
  // Comes before the message boxes, which would otherwise open under the wait cursor.
  Idle();
  if (!pThread.GetMessage().isEmpty()) {
    ListBox1->clear();
    ListBox1->addItem("No Room Bookings Found");
    platform::ShowMessage(pThread.GetMessage());
    return;
  }
  QList<q2b::RFolio> folios;
  const q2b::RoomsRead read = q2b::ReadRooms(pThread.GetResponse().toUtf8(), folios);
  ListBox1->clear();
  if (read == q2b::RoomsRead::Unreadable) {
    ListBox1->addItem("Error: Unable to process");
    return;
  }
  // The list stays empty and the charge buttons stay off.
  if (read == q2b::RoomsRead::NoReturn) return;
  for (const q2b::RFolio& f : folios) ListBox1->addItem(q2b::RoomLine(f));
  // Reached only when the answer could be read. If it held no folios, ChargeRoom still stops at
  // its selection check.
  SetChargeButtons(true);
}

void TfrmRoomBooking::ChargeRoom(bool pCharge) {
  if (!AdvGlowButton1->isEnabled() || !Pay_Button->isEnabled()) return;
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item || ListBox1->currentRow() < 0 || item->text().trimmed().isEmpty()) {
    platform::ShowMessage("You need to select a room");
    return;
  }
  const QString line = item->text();
  // Status rows such as "Error: Unable to process" can be selected like rooms; the folio mark
  // tells them apart.
  if (!line.contains(QLatin1String("(F:"), Qt::CaseInsensitive)) {
    platform::ShowMessage("Room info was not found");
    return;
  }
  // Only RoomsReceived turns these on again, so one retrieved list serves one attempt and a second
  // press cannot send the charge twice.
  SetChargeButtons(false);
  // Set before the folio is parsed and before any confirmation, so it names a charged room only
  // when gRoomCharge is true as well.
  fRoom = line;
  int folio = 0;
  if (!q2b::FolioOfLine(line, folio)) {
    platform::ShowMessage("Unable to charge the room - Save invoice and retry.");
    return;
  }
  SendRoomCharge(folio, pCharge);
}

void TfrmRoomBooking::SendRoomCharge(int pFolio, bool pCharge) {
  bool ok = false;
  const QString sale = gPos_RoomCharge.isEmpty() ? QString() : gPos_RoomCharge.first().TransactionID.trimmed();
  // " 1204 " becomes 1204. Empty or non-numeric text fails the conversion, while "0" converts and
  // is stopped by the check for numbers below 1.
  const int invoice = sale.toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Unable to charge the room - Save invoice and retry.");
    return;
  }
  if (invoice < 1) {
    platform::ShowMessage("Invoice number is not set. Please save the transaction first and then retry");
    return;
  }
  if (gThreadBusy) return;
  // An earlier attempt for this sale may have been booked without our knowing it.
  if (MainForm && MainForm->fQ2BUnclearCharges.contains(sale) &&
      platform::MessageDlg(ChargeAgainText(MainForm->fQ2BUnclearCharges.value(sale)), platform::MsgType::Warning,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (platform::MessageDlg("Apply room charge to: \r\n" + fRoom, platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // The lines are changed only after the questions are answered with Yes. "No Charge" sends the
  // same lines and folio with FOC "true".
  for (RQ2B_POS& l : gPos_RoomCharge) {
    l.FolioNo = QString::number(pFolio);
    l.FOC = pCharge ? QStringLiteral("false") : QStringLiteral("true");
  }
  fSale = sale;
  fFolio = pFolio;
  // Must be read before the insert below overwrites it. If sale 1204 has an unclear charge on
  // folio 31 and now goes to 45, this keeps 31 while the map holds 45.
  fEarlierFolio = MainForm ? MainForm->fQ2BUnclearCharges.value(sale, 0) : 0;
  // Kept until the service answers clearly, so that a dialog closed meanwhile still warns next time.
  if (MainForm) MainForm->fQ2BUnclearCharges.insert(sale, pFolio);
  Busy();
  const RQ2BAuth auth = MainForm ? MainForm->fQ2BAuth : RQ2BAuth();
  TQ2B_Thread* t = TQ2B_Thread::Create(QStringLiteral("pos"), auth, auth.Token, gPos_RoomCharge, false, this,
                                       [this](TQ2B_Thread& thread) { RoomChargeSent(thread); });
  if (MainForm) MainForm->fQ2B_Thread = t;
}

void TfrmRoomBooking::RoomChargeSent(TQ2B_Thread& pThread) {
  if (MainForm && MainForm->fQ2B_Thread == &pThread) MainForm->fQ2B_Thread.clear();
  if (pThread.GetRequest() != QLatin1String("pos")) return;
  Idle();
  if (MainForm && !pThread.AnswerUnclear()) {
    // A clear refusal leaves what an earlier attempt may have booked as it was.
    const bool charged = pThread.GetMessage().isEmpty() && pThread.GetResponse().isEmpty();
    // With 31 before and 45 now: a clear success removes the entry, a clear refusal puts 31 back,
    // and an unclear answer never gets here, so 45 stays.
    if (charged || fEarlierFolio == 0) MainForm->fQ2BUnclearCharges.remove(fSale);
    else MainForm->fQ2BUnclearCharges.insert(fSale, fEarlierFolio);
  }
  // Any text in the answer counts as failure, even with status 200. Success needs both texts empty
  // and status 200.
  if (!pThread.GetResponse().isEmpty() || !pThread.GetMessage().isEmpty()) {
    platform::ShowMessage("Update was not successfull\r\n" + pThread.GetResponse() + "\r\n" + pThread.GetMessage());
    return;
  }
  if (pThread.GetServerResponse() == 200) {
    gRoomCharge = true;
    SetModalResult(platform::mrOk);
    close();
    return;
  }
  platform::ShowMessage(QStringLiteral("Error %1").arg(pThread.GetServerResponse()));
}

void TfrmRoomBooking::AdvGlowButton21Click() {
  const int row = ListBox1->currentRow();
  if (row > 0) ListBox1->setCurrentRow(row - 1);
}

// With three rows and nothing selected, repeated presses go to rows 0, 1 and 2 and then stay at 2.
void TfrmRoomBooking::AdvGlowButton22Click() {
  const int row = ListBox1->currentRow();
  if (row < 0) {
    if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
  } else if (row < ListBox1->count() - 1) {
    ListBox1->setCurrentRow(row + 1);
  }
}

// Renews the token and closes as cancelled instead of refilling this list; the rooms are requested
// again when the form is next shown.
void TfrmRoomBooking::AdvGlowButton3Click() {
  if (MainForm) MainForm->GetIntegrationToken(true, true);
  SetModalResult(platform::mrCancel);
  close();
}

void TfrmRoomBooking::AdvGlowButton2Click() {
  SetModalResult(platform::mrCancel);
  close();
}

/*
 * Turns one finger reading into a clock-in or clock-out, and offers the same reading as a plain
 * reader check that writes nothing. Both paths get a user id from VerifyUserFinger and a name from
 * UserName. On the attendance screen ClockedIN then picks the branch: ClockUserOut for an open
 * shift, otherwise OpenClockRow inside a write unit. The outcome goes to StatusLabel; exceptions
 * caught on the way also raise a message.
 */
#include "pos/staff/AttendanceU.h"

#include <QtSql/QSqlQuery>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/WriteUnit.h"
#include "pos/devices/Fingerprint.h"
#include "pos/sales/InPutKey3.h"
#include "pos/staff/ClockRows.h"
#include "pos/staff/StaffReports.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// The name of a user, the id when the user has none.
QString UserName(int pUserID) {
  // Either name part may be null, and joining null with || would make the whole name null, hence
  // the coalesce; trim drops the space left when one part is missing.
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select trim(coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, '')) from USERS "
                        "where USERID = ?",
                        {pUserID});
  const QString name = q.next() ? q.value(0).toString() : QString();
  // Also reached when no USERS row has this id, so callers get a printable text either way.
  return name.isEmpty() ? QString::number(pUserID) : name;
}

}  // namespace

void TestFingerprintReader() {
  int user = 0;
  QString kind;
  try {
    // A reader fault has been shown by the check itself, before the "No match".
    if (VerifyUserFinger(user, kind, "user") && user > 0) {
      platform::ShowMessage(UserName(user));
      return;
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The fingerprints could not be read.\n" + e.Message());
    return;
  }
  platform::ShowMessage("No match");
}

void ShowAttendance() {
  TfrmAttendance form;
  form.ShowModal();
}

// A reading sets no modal result, so the window stays open for the next worker.
TfrmAttendance::TfrmAttendance(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("frmAttendance");
  setWindowTitle("Attendance");
  PromptLabel = new QLabel("Place your finger on the reader", this);
  PromptLabel->setAlignment(Qt::AlignCenter);
  QFont big = PromptLabel->font();
  big.setPointSize(big.pointSize() + 6);
  PromptLabel->setFont(big);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setAlignment(Qt::AlignCenter);
  StatusLabel->setFont(big);
  ReadButton = new TAdvGlowButton("Read Finger", this);
  CloseButton = new TAdvGlowButton("Close", this);
  for (TAdvGlowButton* b : {ReadButton, CloseButton}) b->setMinimumSize(160, 56);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch();
  layout->addWidget(PromptLabel);
  layout->addWidget(StatusLabel);
  layout->addStretch();
  layout->addWidget(ReadButton, 0, Qt::AlignHCenter);
  layout->addWidget(CloseButton, 0, Qt::AlignHCenter);
  connect(ReadButton, &QAbstractButton::clicked, this, &TfrmAttendance::ReadButtonClick);
  connect(CloseButton, &QAbstractButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  SetCancelButton(CloseButton);
  resize(640, 420);
}

void TfrmAttendance::ReadButtonClick() {
  int user = 0;
  QString kind;
  QString name;
  try {
    // A match without a positive user id counts as no match, so no clock row is written for user
    // 0.
    if (!VerifyUserFinger(user, kind, "user") || user <= 0) {
      StatusLabel->setText("No match");
      return;
    }
    name = UserName(user);
  } catch (const platform::Exception& e) {
    StatusLabel->setText("No match");
    platform::ShowMessage("The fingerprints could not be read.\n" + e.Message());
    return;
  }
  // Taken once, so the time shown is the one handed to the clock row.
  const QDateTime now = platform::Clock::Now();
  if (ClockedIN(user)) {
    QString message;
    if (staff::ClockUserOut(now, user, message, true))
      StatusLabel->setText(name + " clocked out at " + now.toString("HH:mm"));
    else
      StatusLabel->setText(name + ": " + message);
    // Ends here even when the clock-out was refused; falling through would try to clock the same
    // worker in.
    return;
  }
  try {
    bool opened = false;
    // False without an exception means no row was opened, which the label reports as already
    // clocked in.
    RunWriteUnit([&](const QSqlDatabase& db) { opened = staff::OpenClockRow(db, user, now); });
    StatusLabel->setText(name + (opened ? " clocked in at " + now.toString("HH:mm") : " is already clocked in"));
  } catch (const platform::Exception& e) {
    StatusLabel->setText(name + ": not clocked in");
    platform::ShowMessage("The clock-in could not be saved. Please try again.\n" + e.Message());
  }
}

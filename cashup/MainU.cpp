/*
 * Runs a cash-up from a small window and keeps its log. Start-up names the log, opens the store
 * and starts a timer; the timer and the button both enter RunCashup, which hands the work to Run
 * and finishes in EndRun. Run reports back through callbacks set in the constructor, one of which
 * turns the message loop, so clicks and close requests arrive in the middle of a run and fRunning
 * is what guards against them. The global connection module must be set before FormCreate.
 */
#include "cashup/MainU.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "shared/DBConnectionModU.h"

namespace cashuptool {

bool CashupAllowedHere() { return RegReadBool(platform::Registry(), "CReg", "ExCashup"); }

namespace {

QString Now() { return QLocale().toString(platform::Clock::Now(), QLocale::ShortFormat); }

}  // namespace

TMainForm::TMainForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("MainForm");
  setWindowTitle("Quelto Cashup");
  SetPosition(poScreenCenter);
  resize(640, 480);
  mmo1 = new QPlainTextEdit(this);
  mmo1->setReadOnly(true);
  mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  pb1 = new QProgressBar(this);
  pb1->setValue(0);
  pb1->setTextVisible(false);
  btn1 = new QPushButton("Do Cashup", this);
  btn2 = new QPushButton("Pause", this);
  CheckBox1 = new QCheckBox("Close after cashup", this);
  CheckBox1->setChecked(true);
  Button1 = new QPushButton("Clear Cashup Flag", this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btn1);
  buttons->addWidget(btn2);
  buttons->addWidget(CheckBox1);
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mmo1, 1);
  layout->addWidget(pb1);
  layout->addLayout(buttons);

  // Only the interval is set here. FormCreate starts the timer after the store is open and its
  // version accepted, so a refused store gets no timed run.
  tmr1.setInterval(10000);
  connect(&tmr1, &QTimer::timeout, this, &TMainForm::tmr1Timer);
  connect(btn1, &QPushButton::clicked, this, &TMainForm::btn1Click);
  connect(btn2, &QPushButton::clicked, this, &TMainForm::btn2Click);
  connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);

  Run.AddLine = [this](const QString& line) { AddLine(line); };
  Run.SaveLog = [this] { SaveLog(); };
  Run.ProcessMessages = [] { QCoreApplication::processEvents(); };
}

TMainForm::~TMainForm() = default;

void TMainForm::AddLine(const QString& line) { mmo1->appendPlainText(line); }

void TMainForm::SaveLog() {
  // Before FormCreate has named the log there is nowhere to write.
  if (fFileName.isEmpty()) return;
  // A log that cannot be written does not stop the cash-up.
  try {
    platform::WriteFileWhole(fFileName, mmo1->toPlainText().toUtf8() + '\n');
  } catch (const platform::Exception&) {
  }
}

void TMainForm::SaveRunCopy() {
  const QString temp = platform::ProgramFile("temp");
  if (!QDir(temp).exists()) return;
  try {
    // A copy taken on 10 March 2026 at 14:05:09 is named cashup_10032026_140509.txt.
    platform::WriteFileWhole(temp + "/cashup_" + platform::Clock::Now().toString("ddMMyyyy_HHmmss") + ".txt",
                             mmo1->toPlainText().toUtf8() + '\n');
  } catch (const platform::Exception&) {
  }
}

void TMainForm::FormCreate() {
  theApplocation = platform::ProgramFolder();
  for (const char* folder : {"files", "temp", "LogFiles", "temp/cashup"}) QDir().mkpath(theApplocation + folder);
  ClearFolder(platform::ProgramFile("Temp/cashup"));
  Run.FPauseFlag = false;
  FLogDate = platform::Clock::Now();
  // The log is named before the connection, so a store that cannot be opened is logged too.
  fFileName = theApplocation + "LogFiles/CashUp_" + FLogDate.toString("dd_MM_yy_HH_mm_ss") + ".txt";
  try {
    const QString database = ReadSetupDatabase();
    AddLine(database);
    try {
      dmDBConnection->QueltoDBConnection.Database = database;
      dmDBConnection->QueltoDBConnection.Open();
    } catch (const platform::Exception&) {
      AddLine("Cashup - database connection could not be made");
      // Saved before the message, which waits for the user, so the log is on disk even if the
      // program is ended there.
      SaveLog();
      platform::MessageDlg("Cashup - database connection could not be made", platform::MsgType::Information,
                           platform::mbOK);
      // Passed on to the outer handler, which logs the reason and sets fEnded.
      throw;
    }
    // The run needs the columns of this program's schema: an older store would fail half-way.
    if (!DatabaseVersionAllowed(ReadCompanyInfo("DBVersion"))) {
      platform::MessageDlg(VersionGateMessage(), platform::MsgType::Information, platform::mbOK);
      AddLine(VersionGateMessage());
      SaveLog();
      fEnded = true;
      return;
    }
    tmr1.start();
  } catch (const platform::Exception& e) {
    AddLine("Error at startup: " + e.Message());
    SaveLog();
    fEnded = true;
    return;
  }
  // Only a notice: the timer is already running, and RunCashup checks again when it fires and
  // closes the window, which leaves the lines readable until then.
  if (!CashupAllowedHere()) {
    AddLine("This cashup is set to not run - please see program options to allow cashup to run on this PC");
    AddLine("Note: cashup should only run on the server and not the client PCs");
  }
}

// fRunning must be false before this is called, or FormCloseQuery refuses the close. The memo
// outlives the close because main owns the form, so the copy can still be taken after it.
void TMainForm::EndRun() {
  btn1->setEnabled(true);
  SaveLog();
  if (CheckBox1->isChecked() || fCloseWhenDone) close();
  SaveRunCopy();
}

bool TMainForm::RunCashup() {
  // A click or tick handled while a run turns the message loop would otherwise start a second run
  // inside the first.
  if (fRunning) return false;
  // A start gets one timed run at most; a run begun by hand before the ten seconds are up replaces
  // it.
  tmr1.stop();
  btn1->setEnabled(false);
  if (!CashupAllowedHere()) {
    SaveRunCopy();
    close();
    return false;
  }
  fRunning = true;
  // Stays Done when the run throws before setting it, so the progress bar is hidden then too.
  TRunEnd end = TRunEnd::Done;
  bool result = false;
  try {
    result = Run.RunCashup(&end);
  } catch (const platform::Exception& e) {
    // The flag could not even be claimed (a lost server): nothing has moved.
    AddLine("Cashup stopped: " + e.Message());
    AddLine("");
    AddLine("Done: " + Now());
  }
  fRunning = false;
  if (end == TRunEnd::Done) pb1->hide();
  EndRun();
  return result;
}

void TMainForm::tmr1Timer() { RunCashup(); }

void TMainForm::btn1Click() {
  // False also covers a run that threw or was not allowed here. The line follows EndRun's save, so
  // it reaches the log file only with a later save.
  if (!RunCashup()) AddLine("Check completed");
}

void TMainForm::btn2Click() {
  tmr1.stop();
  // RunCashup does not reset this, so a later "Do Cashup" starts with it still set.
  Run.FPauseFlag = true;
  AddLine("Paused, please wait while the current cashup finishes");
}

void TMainForm::Button1Click() {
  if (platform::MessageDlg("Clear the cashup flag? Doing so means you could have other terminals complete with "
                           "cashup data",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (!Run.ClearCashupFlag()) return;
  AddLine("Cashup flag cleared");
  AddLine("");
  AddLine("Done: " + Now());
  // A run still going ends by itself and closes the window then.
  if (fRunning) {
    SaveLog();
    return;
  }
  // With no run going, clearing the flag counts as the end of one: the window closes if the box is
  // ticked.
  EndRun();
}

void TMainForm::FormCloseQuery(bool& CanClose) {
  if (!fRunning) return;
  // The run uses the connection the window frees: it stops after the current sale and closes then.
  CanClose = false;
  tmr1.stop();
  Run.FPauseFlag = true;
  Run.FStopNow = true;
  fCloseWhenDone = true;
  AddLine("Paused, please wait while the current cashup finishes");
}

}  // namespace cashuptool

#pragma once
// QueltoCashUp's window: started by the till after a shift close on the store's server PC, it cashes up
// every closed shift not yet cashed off ten seconds after start, logs each step on screen and in
// LogFiles/, and closes. "Do Cashup" runs again by hand, "Pause" stops a run after its current shift and
// "Clear Cashup Flag" frees the store-wide flag a stopped run of another terminal left set.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "cashup/CashupRun.h"
#include "platform/Form.h"

namespace cashuptool {

// Whether this PC cashes up at all: the till's "Execute cashup (only for server)", on unless set off.
bool CashupAllowedHere();

class TMainForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  QPlainTextEdit* mmo1;
  QProgressBar* pb1;
  QPushButton *btn1, *btn2, *Button1;
  QCheckBox* CheckBox1;
  QTimer tmr1;

  // The program folder with its trailing "/", this start's log file and the time that names it.
  QString theApplocation, fFileName;
  QDateTime FLogDate;
  TCashupRun Run;

  // True when start-up failed or refused the store: the program ends without a run.
  bool Ended() const { return fEnded; }
  // True while a run goes through the shifts.
  bool Running() const { return fRunning; }

  // The start-up: folders, the store connection, the version gate, the timer. When it fails the program
  // is to end (Ended).
  void FormCreate();
  bool RunCashup();
  void tmr1Timer();
  void btn1Click();
  void btn2Click();
  void Button1Click();

  void AddLine(const QString& line);
  // The whole memo to the log file of this start.
  void SaveLog();
  // The whole memo to temp/cashup_DDMMYYYY_HHMMSS.txt of the program folder.
  void SaveRunCopy();

protected:
  void FormCloseQuery(bool& CanClose) override;

private:
  // The end of every run: the button back, the window closed when asked.
  void EndRun();

  bool fEnded = false;
  bool fRunning = false;
  bool fCloseWhenDone = false;
};

}  // namespace cashuptool

#pragma once
// The EFT wait window: shown while the card terminal works. The cashier cannot close it; the terminal's
// exchange closes it. For Interswitch its timer polls the serial port.

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include "platform/Form.h"

class TInnervation_Class;

class TfrmInnerInfo : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmInnerInfo(QWidget* owner = nullptr);

  QLabel* pnInfo;      // "<type> - EFT"
  QLabel* lbAmount;    // the amount in currency format
  QLabel* Label1;      // "Present card for payment..."
  QLabel* lbProcessing;  // "Processing N..."
  QProgressBar* ActivityIndicator1;
  QTimer* Timer_1;  // the Interswitch poll, every 2 s while shown
  QTimer* Timer2;   // the progress count, every second

  int gCounter = 0;
  TInnervation_Class* gInnervation_Unit = nullptr;
  QString g_Type;
  bool fCanClose = false;

  // The exchange has ended: lets the window close and closes it (now, or as soon as it is shown).
  void Finish();
  bool Finished() const { return fFinished; }

  void Timer2Timer();
  void Timer_1Timer();

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;

private:
  bool fFinished = false;
};

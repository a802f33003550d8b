#pragma once
// "Reconciliation...": one month of the main bank account ("Cash Book") and of the petty cash, as
// accounting::TBankRecon works it out, with the amounts the user enters (outstanding deposits and
// payments, the openings, the petty cash's adjustments), the month lock and the A4 report. Showing a month
// that is open also stores its figures, so the next month carries them forward.

#include <QtCore/QDate>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>
#include <functional>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/accounting/BankRecon.h"

// The reconciliation on one A4 page: the company, "Reconciliation for " the month and year, the print
// date, the thirteen amounts under "CASH BOOK" and "PETTY CASH", and "notes...".
class TBankReport {
public:
  TBankReport();
  platform::Report Report;
  // Fills the labels of the month shown.
  void Fill(const QString& pCompany, const QString& pMonth, int pYear, const accounting::TBankRecon& pRecon,
            const QDateTime& pPrinted);
};

class TBankForm : public platform::Form {
  Q_OBJECT
public:
  explicit TBankForm(QWidget* owner = nullptr);

  // The month the form opens on (the back office's period start); today unless set.
  QDate ShowMonth;
  accounting::TBankRecon Recon;

  QMenuBar* MainMenu;
  QAction *Printpreview1, *Print1, *Close1;
  QAction *Openingbankbalance1, *Openingpettycashbalance1, *Adjustpettycashdown1, *Adjustpettycashdown2;
  QAction* Refresh1;
  QToolButton *TBProp, *TBSymbol, *ToolButton1;
  QComboBox* MonthComboBox;
  QSpinBox* YearEdit;
  // Cash Book.
  QLineEdit *OpenCEdit, *CRCEdit, *DTCEdit, *BCEdit, *OSDCEdit, *OSCCEdit, *CloseCEdit;
  // Petty Cash.
  QLineEdit *POpenBEdit, *PCREdit, *PDTEdit, *PCBEdit, *UpEdit, *DownEdit;
  QLabel* InfoPanel;

  void MonthComboBoxChange() { Set_Details(); }
  void YearEditChange() { Set_Details(); }
  void Refresh1Click() { Set_Details(); }
  void OSDCEditClick();
  void OSCCEditClick();
  void Openingbankbalance1Click();
  void Openingpettycashbalance1Click();
  void Adjustpettycashdown1Click();
  void Adjustpettycashdown2Click();
  void TBPropClick() { Print_report(false); }
  void TBSymbolClick() { Print_report(true); }
  void ToolButton1Click();
  void Close1Click() { close(); }

  // Loads the month of the boxes (and stores it when it is open); a failure is told.
  void Set_Details();
  void Print_report(bool pPrint);

protected:
  void FormShow() override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;

private:
  // Which figure an amount edit changes.
  enum class TAmount { BankOpening, OutstandingDeposits, OutstandingPayments, PettyOpening };
  void change_Details(TAmount pWhich, const QString& pDefault);
  // A petty-cash addition (true) or subtraction.
  void Adjust(bool pUp);
  // Runs work on the month in one unit, then shows the figures; false when it failed (told).
  bool Work(const QString& pFailed, const std::function<void(const QSqlDatabase& db)>& pWork);
  bool EditAllowed();
  void ShowFigures();
  void ShowLockLine();
  QLineEdit* Figure(QWidget* pParent, const char* pName);
};

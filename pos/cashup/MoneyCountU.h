#pragma once
// "Money Counter": the cashier counts a drawer note by note and coin by coin against the cash the cash-up
// figures say should be there, confirms the counted value of every other tender, and saves the count; the
// same dialog records money drops and cash added, prints the count and opens the drawer. The rules live
// in cashup::TMoneyCount; this form shows its boxes and hands the typing to it.

#include <QtCore/QTimer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <array>
#include <memory>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/cashup/CashupTotals.h"
#include "pos/cashup/MoneyCount.h"
#include "pos/core/GlowButton.h"

// What the counter reads of the cash-up it works for, and hands back to it.
class TMoneyCountHost {
public:
  virtual ~TMoneyCountHost() = default;
  // The cashier counts blind: the expected figures stay hidden.
  virtual bool Silent() const = 0;
  virtual QDateTime StartDate() const = 0;
  virtual QDateTime EndDate() const = 0;
  virtual int Drawer() const = 0;
  // The figures and lists of the cash-up, and the shift float it shows.
  virtual const cashup::RCashupFigures& Figures() const = 0;
  virtual platform::Currency ShiftFloat() const = 0;
  // Reads the lists again (tender lines, till transactions, promotion lines, staff who worked).
  virtual void RunTenderQuery() = 0;
  // Stores the counted value of a tender; database errors reach the caller with nothing stored.
  virtual void UpdateTenderEdit(int pFloatID, const QString& pTender, platform::Currency pSystem,
                                platform::Currency pUser) = 0;
};

// The figures of this till's drawer's current shift, for the counter opened without a cash-up screen.
// Throws platform::Exception naming why there is nothing to count.
std::unique_ptr<TMoneyCountHost> OwnFiguresHost();

class TMoneyCountForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMoneyCountForm(TMoneyCountHost& host, QWidget* owner = nullptr);
  ~TMoneyCountForm() override;

  // --- Set by the caller before use, read after ---
  QString gCountType = QStringLiteral("cashup");
  bool MoneyDrop = false;
  bool AddFloat = false;
  bool ShowFlag = false;
  bool fRealTime = false;
  int fCHD_ID = -1;
  int fFloatID = -1;
  bool DoCloseShift = false;
  platform::Currency OTotal;
  // The rules and the texts of every box.
  cashup::TMoneyCount Count;

  // --- Controls ---
  std::array<QLineEdit*, 14> NumberEdits{}, AmountEdits{};
  QGroupBox *CoinsGroup, *NotesGroup;
  QLineEdit *CoinsTotalEdit, *NotesTotalEdit, *TotalCountedEdit, *LessFloatEdit, *CashToBankEdit, *CountCheckEdit;
  QLabel* CountCheckLabel;
  QRadioButton *FloatNotIncluded, *FloatIncluded;
  QComboBox* CountModeBox;
  QTableWidget *TenderGrid, *TillGrid, *NonBankingGrid;
  QLabel* TotalsLabel;
  QLineEdit *UserTotalEdit, *SystemTotalEdit, *DiffTotalEdit, *TipTotalEdit;
  QCheckBox* ConsiderTipsBox;
  TAdvGlowButton* TenderSaveBtn;
  QWidget* TenderSide;
  QLineEdit *TenderTypeTotalEdit, *PayoutReceivedEdit, *OtherPayoutsEdit, *UnderOverEdit, *TipsEdit,
      *TurnoverReconEdit, *SystemTurnoverEdit, *BalanceEdit;
  QWidget* SummaryBox;
  QLabel* ReconProblemLabel;
  TAdvGlowButton *ClearAllBtn, *OpenDrawerBtn, *TemplateBtn, *PrintBtn, *CancelBtn, *SaveBtn, *CloseShiftBtn;
  QCheckBox* PreviewBox;
  QTimer* CashTimer;

  // --- Operations ---
  void DoFormOnShow();
  void DoOnShow(bool pLoadSavedValues);
  void CountTheMoney();
  void Calc_Manual_Count();
  void UpdateCashTender();
  platform::Currency GetTotalCash() const;
  // True when a row was written. A refusal to go on or a failed write leaves the dialog as it was; a failed
  // write is shown.
  bool DoMoneyCountSave();
  // The slip to the slip printer, or as PDF to pFileName; with "Preview" ticked shown instead. False when
  // nothing was printed or saved (no slip printer, a printer or file that failed, which is shown).
  bool DoPrintMoneyCount(const QString& pFileName);
  // The slip as it would print now.
  platform::PreparedReport MoneyCountSlip() const;

  // --- Handlers ---
  void SaveBtnClick();
  void CloseShiftBtnClick();
  void ClearAllClick();
  void TenderSaveClick();
  void FloatChoiceChanged();
  void CountModeChanged();
  void ConsiderTipsClick();
  void OpenDrawerClick();
  void btnPrintClick();
  void BitBtn4Click();  // "Template"
  void CashTimerTimer();
  // A key released in a box of the pairs.
  void NumberTyped(int pIndex);
  void AmountTyped(int pIndex);

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildCountSide(QWidget* parent);
  QWidget* BuildMiddle();
  QWidget* BuildTenderSide();
  void ShowPairs();
  void ShowCountBoxes();
  void ShowReconBoxes();
  void ReadReconBoxes();
  void ShowLists();
  void SetSilentView(bool pSilent);
  void BoxChanged(QLineEdit* pBox);
  void KeyPadPress(const QString& pKey);
  void TenderCellChanged(int pRow, int pColumn);
  // Stores counted tender values as one unit; false, with the reason shown, when it failed.
  bool StoreTenders(const std::vector<std::pair<QString, std::pair<platform::Currency, platform::Currency>>>& pLines);

  TMoneyCountHost& fHost;
  // Captions and boxes of the expected figures, hidden in a blind count.
  QList<QWidget*> fExpectedFigures;
  bool fFilling = false;
  bool fLastSaveDeclined = false;  // the last save stopped at "Continue?"  // the program is setting boxes: no recount, no reconcile
  QLineEdit* fKeyPadTarget = nullptr;
};

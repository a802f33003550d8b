#pragma once
// "Split": moves single units of the sale on the sales screen to another open sale: a new split with the
// next free split number, one whose T-number the cashier types, or an open sale picked from the
// transactions list ("Transfer"). For a credit note it copies the chosen units of the credited invoice
// into a new credit note instead. The moves of one Done, and the totals of both sales, are stored as one.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Form.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;
class TAdvGlowButton;
class TCashForm;
class TOpenSale;
struct RSaleSettings;

namespace splitsale {

// One unit of a line of the open sale as the source list shows it, and the stored link it comes from.
struct RSplitUnit {
  QString Text;
  int PID = 0;
  int PSLinkID = 0;
  bool Taken = false;
};

// The units of the open sale in line order: unweighed lines in `units`, weighed ones in `kgUnits`.
void LoadSaleItems(const TOpenSale& sale, QList<RSplitUnit>& units, QList<RSplitUnit>& kgUnits);

// The next split number of sale `sourceId` with T-number `tNumber`: prefix-1 .. prefix-100, else prefix-101.
QString NextSplitNumber(const QSqlDatabase& db, const QString& tNumber, int sourceId);

// Moves one unit of link `psLinkId` of sale `source` to sale `target` (credit mode: copies it and leaves
// the source alone). The unit keeps its share of the link's total, excl and cost. False when the link is
// not in the source (nothing done). Throws platform::Exception on a store error.
bool MoveUnit(const QSqlDatabase& db, int source, int target, int psLinkId, bool creditMode);

// The first link of product `pid` in sale `source` (in product-name order), 0 when none.
int FirstLinkOfProduct(const QSqlDatabase& db, int source, int pid);

// Writes the header totals of open sale `otid` from its links: total less the sale discount (a discount
// above the lines' total is dropped), and the VAT part.
void RecomputeHeader(const QSqlDatabase& db, int otid, const RSaleSettings& settings);

}  // namespace splitsale

class TSplitForm : public platform::Form {
  Q_OBJECT
public:
  explicit TSplitForm(TCashForm& cash, QWidget* owner = nullptr);
  ~TSplitForm() override;

  TCashForm& Cash;

  // --- State ---
  QList<splitsale::RSplitUnit> SplitPArray;   // unweighed units (text and product in SplitIDArray's stead)
  QList<splitsale::RSplitUnit> SplitKgArray;  // weighed units
  int fOpenTableID = 0;
  bool gTransfer = false;
  QString TNumber;
  int TID = 0;

  // --- Controls ---
  QLabel* Panel_1;
  QLabel* Panel_2;
  QLabel* PointLabel;
  QListWidget* OrBox;
  QListWidget* NewBox;
  QListWidget* CurBox;
  TAdvGlowButton* MoveRightButton;  // "[6]  ====>"
  TAdvGlowButton* MoveLeftButton;   // "<====  [4]"
  TAdvGlowButton* NewButton;        // "New [1]"
  TAdvGlowButton* TransferButton;   // "Transfer [2]"
  TAdvGlowButton* DoneButton;       // "&Done [7]"
  TAdvGlowButton* BitBtn2;          // "Abort [ESC]"
  QProgressBar* ProgressBar1;
  QTimer* tmDoClose;

  // --- Handlers ---
  void DoFormShow();
  void MoveRight();
  void MoveLeft();
  void ToggleList();
  void NewButtonClick();
  void AdvGlowButton2Click();  // Transfer
  void DoneButtonClick();
  // The Done step; true when the dialog may close.
  bool DoTransfer();
  void BitBtn2Click();  // Abort
  void ShowTargetItems();

  // The transactions list in pick mode: false when nothing was picked; else the picked T-number and id.
  static std::function<bool(TSplitForm&, QString& tNumber, int& tid)> PickATable;

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  void FocusList(bool target);
  bool CreditMode() const;
  bool fShown = false;
};

// Makes the sales screen's split and transfer commands open this dialog.
void InstallSplitForm();

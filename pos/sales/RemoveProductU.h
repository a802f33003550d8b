#pragma once
// "Remove...": takes quantity off lines of the open sale as a void, a correction or waste. It changes
// only the line array and marks the sale changed; the next save point stores the sale and its void rows.
// The only direct writes are those that cancel a loyalty discount already stored.

#include <QtCore/QList>
#include <functional>

#include "platform/Form.h"
#include "pos/sales/SaleRecords.h"

class QLabel;
class QLineEdit;
class QListWidget;
class TAdvGlowButton;
class TCashForm;

// What the removal form reaches of services built elsewhere; empty hooks do nothing.
struct TRemoveHooks {
  // Cancels a redeemed Vetro loyalty voucher by its card GUID.
  static std::function<void(const QString& cardGuid)> VetroCancelVoucher;
  // The cancellation ticket of a removed order line: quantity, item name, reason, printer ("slip" or a
  // kitchen location). Only called while the till prints cancellations.
  static std::function<void(TCashForm&, const QString& qty, const QString& name, const QString& reason,
                            const QString& printer)>
      PrintCancelOrder;
  // The kitchen location of a product's orders.
  static std::function<QString(TCashForm&, int pid, const QString& name)> GetButtonKitchenLocation;
};

class TRemoveForm : public platform::Form {
  Q_OBJECT
public:
  explicit TRemoveForm(TCashForm& cash, QWidget* owner = nullptr);

  QLabel* Label1;                     // "Select the item to remove"
  QListWidget* ListBox1;
  QLabel* Label2;                     // "Item code to remove:"
  QLineEdit* BarcodeEdit;
  TAdvGlowButton* VoidButton;         // "Void Item From Bill"
  TAdvGlowButton* CorrectionButton;   // "Correction Start Over"
  TAdvGlowButton* WasteButton;        // "Loss Or Waste Item"
  TAdvGlowButton* DoneButton;         // "Done"

  RCorrectItem gCorrect;
  bool gWasteButton = false;  // in: waste only
  QString gSilentNote;        // in: "Correction" removes one unit without questions
  QString Mod_GUID_Group;     // in and out
  QString Mod_GUID_Removed;   // out
  int g_PID_Removed = 0;      // out
  bool gJustExit = true;      // out: nothing was removed
  QString ReasonString;
  int gUserID = 0;
  QString MoneyFromDraw;

  void FormCreate();
  void DoOnShow();
  void AddArraysToList();
  QString LineText(int pIndex, const QString& pWeighed) const;
  bool Get_Reason(const QString& pVoidType, const QString& pDefault);
  bool MarkAllProducts(const QString& pVoidType, const QString& pReason);
  void RemoveSelected(bool pReplaceStock, const QString& pVoidType, const QString& pDefault);
  void SCanStockCode();

  void VoidButtonClick();
  void CorrectionButtonClick();
  void WasteButtonClick();
  void DoneButtonClick();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TCashForm& fCash;
  // The list row of each line, -1 for lines without one; filled with the list.
  QList<int> fRowOfLine;
  void CloseRemoved();
  // Cancels a stored loyalty discount line (answered Yes); false when the store refused the change.
  bool CancelLoyaltyLine(int i);
  // The till-mode code prompt for right 2; true when a code was accepted.
  bool TillModeCode();
  void PrintCancellation(const RProductDetails& line, int qty);
};

#pragma once
// "MultiTender": the split tender. Each amount of a tender type is stored at once as a "TENDER" row of
// EXCHANGE_PAYMENT for the open sale; the label shows what is still due or the tip. The same form takes a
// card surcharge, preset to the tender type "Surcharge". The tender form adds the rows up per type after
// the form closes.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TCashForm;
class TTouchKeyboard;

namespace tender {

// One split-tender row of a sale.
struct RSplitRow {
  qint64 Id = 0;
  QString WayOfPay;
  platform::Currency Amount;
};
// Sum of a sale's split rows of one tender type.
struct RTenderSum {
  QString WayOfPay;
  platform::Currency Tender;
};

// A surcharge row, in any letter case.
bool IsSurcharge(const QString& wayOfPay);
// The sale's split rows in the order they were stored.
QList<RSplitRow> SplitRows(int saleId);
// The split rows summed per tender type (qTenderSummary).
QList<RTenderSum> TenderSummary(int saleId);
// "DUE: 12.00" or "TIP 3.00" for the rows against the sale's total after discount; surcharges are added
// to what is shown but left out of the comparison.
QString DueOrTip(const QList<RSplitRow>& rows, platform::Currency saleNet);
// The tender types offered (every PAYMETHOD row but "user_d"), in key order.
QStringList SplitTenderTypes();
// Makes sure the user tender type "Surcharge" (group "Banking") exists; a "surcharge" of another type is
// replaced. Its key comes from the table's generator, so two tills never take the same one. False when
// it could not be stored (the cashier was told).
bool EnsureSurchargeType();

}  // namespace tender

class TMultiTender : public platform::Form {
  Q_OBJECT
public:
  explicit TMultiTender(TCashForm& cash, QWidget* owner = nullptr);

  TCashForm& Cash;
  QComboBox* cbUserTender;
  QLineEdit* edtTenderAmount;
  TAdvGlowButton* Pay_Button;       // "...add "
  QTableWidget* DBGrid1;            // "Type", "Tender"
  QLabel* lbAmount;                 // "DUE: " or "TIP "
  TAdvGlowButton* AdvGlowButton2;   // "Remove"
  TAdvGlowButton* AdvGlowButton1;   // "Done"
  TTouchKeyboard* TouchKeyboard1;   // "NumPad"

  // Prepares the form for the open sale; pTender preselects a tender type (exact name) when given.
  void SetTender(const QString& pTender);
  // Adds the typed amount (the add button and Enter).
  void Pay_ButtonClick();
  // Deletes the selected row.
  void AdvGlowButton2Click();
  void ShowDueOrTip();
  // The rows shown, in grid order.
  const QList<tender::RSplitRow>& Rows() const { return fRows; }

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void LoadRows();
  int fSaleId = 0;
  QList<tender::RSplitRow> fRows;
};

#pragma once
// "Edit invoice...": corrects one stored line of a supplier invoice or credit note. The goods-received
// register opens it on the selected line (ShowAddGoodsForm); the checks, the arithmetic and the save are
// in InvoiceLineEdit.h.

#include <QtCore/QString>

#include "platform/Form.h"
#include "pos/analysis/InvoiceLineEdit.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupBox;

class TAddGoodsForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAddGoodsForm(QWidget* parent = nullptr);
  ~TAddGoodsForm() override;

  // Set by the opener.
  int GoodsID = 0;
  int PID_Edit = 0;
  double OPENQTY = 0;
  bool SupVat = false;
  analysis::RStoredGoodsLine Opened;  // the row as it was opened
  // Worked out here.
  double Qty_Total = 0;
  double Q_ans = 0, B_ans = 0;
  platform::Currency C_ans, Net_ans, V_ans;
  bool editQty = false;
  // Set once the correction was stored.
  bool Saved = false;

  QLabel* lbProduct;
  QLabel* lbLink;
  QLabel* lbBonus;
  QLabel* lbCat;
  QDateEdit* InvDate;
  QLineEdit* GInvEdit;
  QComboBox* CreditBox;
  QLineEdit* LinkEdit;
  TDBLookupBox* CompNameBox;
  QLineEdit* ProductEdit;
  QComboBox* TypeEdit2;
  TDBLookupBox* CatBox;
  QPushButton* Button4;  // "ADD"
  QLineEdit* Quantity_Edit;
  QLineEdit* Bonus_Edit;
  QComboBox* PerkgComboBox;
  QLineEdit* CostEdit;
  QLineEdit* NetEdit;
  QLineEdit* VatEdit;
  QPushButton* Button1;  // "&VAT"
  QLineEdit* GrossEdit;
  QPushButton* AddButton;  // "&Edit"
  QPushButton* CancelButton;

  // Presets the controls from the stored line, as the register does before showing the dialog.
  void LoadLine(const analysis::RStoredGoodsLine& pLine);
  // Checks the four amounts and recomputes net, VAT and gross; true when every amount is valid.
  bool Get_qty_cost(bool UpDate_vat);
  void Button1Click();
  void AddButtonClick();
  void Button4Click();
  void CompNameBoxClick();
  void TypeEdit2Change();
  void CreditBoxChange();
  void VatEditChange();

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Save();
  QWidget* NextField(QWidget* from) const;
  void FocusField(analysis::TLineField f);
};

// Opens the editor on line pGoodsID and shows it modally; true when the line was corrected. A line that is
// gone opens nothing.
bool ShowAddGoodsForm(int pGoodsID);

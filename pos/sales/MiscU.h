#pragma once
// "Miscellaneous": adds a sale line that is no stock product, an amount with a description. The line
// itself is built by TMiscItem (MiscItem.h); the form is its window. Driving callers create it, prepare it
// (DoOnShow), set its fields and call OkButtonClick without showing it.

#include <QtCore/QPointer>

#include "platform/Form.h"
#include "pos/sales/MiscItem.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TMiscForm : public platform::Form, public TMiscItem {
  Q_OBJECT
public:
  // The line goes into `sale`; without one, into the sales screen's sale (CashForm).
  explicit TMiscForm(QWidget* owner = nullptr, TOpenSale* sale = nullptr);
  ~TMiscForm() override;

  QLineEdit* Edit1;         // amount
  QLineEdit* Edit2;         // description
  QComboBox* VatComboBox;   // "yes" / "no", hidden
  QPushButton* OkButton;    // "&Add"
  QPushButton* CancelButton;

  // Prepares the form (also run when it shows): the modes and amounts of TMiscItem::DoOnShow, and the
  // boxes brought in line with them.
  void DoOnShow();
  // Add: reads the boxes, builds the line; closes with OK when a line was added, and without one when
  // the amount box is empty. The result tells a driving caller what happened.
  TMiscAddResult OkButtonClick();
  void CancelButtonClick();

  // The sale the line goes into (null when there is neither a given sale nor a sales screen).
  TOpenSale* TargetSale() const;
  // The till's stock location for the line.
  QString TargetLocation() const;

protected:
  void FormShow() override;
  void FormClose() override;

private:
  TOpenSale* fSale = nullptr;
  void AmountChanged();
  void DescriptionEnter();
};

#pragma once
// "Unit of measure and packaging": the fixed list of packaging units. "Ok" writes the chosen unit's code
// into the stock item editor's size box. One form for the whole run, made on first use.

#include "platform/Form.h"

class QListWidget;
class QLineEdit;
class QPushButton;

class TfrmUnitOfMeasure : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmUnitOfMeasure(QWidget* owner = nullptr);

  QListWidget* lbPackagingUnit;  // "Packaging Unit"
  QPushButton* btnOk;
  QPushButton* btnCancel;
  // Where "Ok" puts the code; set by the caller before showing.
  QLineEdit* Target = nullptr;

  void btnOkClick();
};

// The one form, made now when it was not made yet.
TfrmUnitOfMeasure& frmUnitOfMeasure();

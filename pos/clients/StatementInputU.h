#pragma once
// "Complete...": what the receiver of an exported statement needs: the company name and code, the
// supplier code and the statement account number, all required.

#include <QtCore/QString>

#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace clients {

class TfrmStatementInput : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmStatementInput(QWidget* owner = nullptr);

  QLineEdit* edt1;  // "Company Name"
  QComboBox* cbb1;  // "Company Code"
  QLineEdit* edt2;  // "Supplier Code"
  QLineEdit* edt3;  // "Statement Account number"
  QPushButton* btn1;  // "Ok"
  QPushButton* btn2;  // "Cancel"

  // The texts as entered; FContinue only after "Ok" with every field filled.
  QString FCompanyName, FCompanyCode, FSupplierCode, FStatementAccNum;
  bool FContinue = false;

  void FormCreate();
  void btn1Click();
  void btn2Click();

protected:
  void FormShow() override;
};

}  // namespace clients

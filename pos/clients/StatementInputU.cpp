/*
 * Builds a small dialog with four required fields and hands the entries back through public
 * members. FormCreate clears those at the end of construction, Ok copies the fields in and raises
 * FContinue, and Cancel lowers it again. The texts count only while FContinue is true.
 */
#include "pos/clients/StatementInputU.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

namespace clients {

TfrmStatementInput::TfrmStatementInput(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmStatementInput");
  setWindowTitle("Complete...");
  SetPosition(poScreenCenter);
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  v->addLayout(form);
  edt1 = new QLineEdit(this);
  edt1->setObjectName("edt1");
  cbb1 = new QComboBox(this);
  cbb1->setObjectName("cbb1");
  cbb1->addItems({"CONSOLIDATED", "DISTRIBUTION"});
  edt2 = new QLineEdit(this);
  edt2->setObjectName("edt2");
  edt3 = new QLineEdit(this);
  edt3->setObjectName("edt3");
  form->addRow("Company Name", edt1);
  form->addRow("Company Code", cbb1);
  form->addRow("Supplier Code", edt2);
  form->addRow("Statement Account number", edt3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btn1 = new QPushButton("Ok", this);
  btn2 = new QPushButton("Cancel", this);
  buttons->addWidget(btn1);
  buttons->addWidget(btn2);
  v->addLayout(buttons);
  SetCancelButton(btn2);
  connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
  connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
  // At least 380 pixels wide; the height is what the layout asks for.
  setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
  FormCreate();
}

void TfrmStatementInput::FormCreate() {
  FCompanyName.clear();
  FCompanyCode.clear();
  FSupplierCode.clear();
  FStatementAccNum.clear();
  FContinue = false;
}

// Index 0 is CONSOLIDATED, the first item the constructor adds.
void TfrmStatementInput::FormShow() { cbb1->setCurrentIndex(0); }

void TfrmStatementInput::btn1Click() {
  // Entries of blanks alone are refused like empty ones, and the return leaves the dialog open
  // with nothing copied.
  if (edt1->text().trimmed().isEmpty() || cbb1->currentText().trimmed().isEmpty() ||
      edt2->text().trimmed().isEmpty() || edt3->text().trimmed().isEmpty()) {
    platform::ShowMessage("Please enter all fields");
    return;
  }
  // Stored as typed: the trim above serves the check alone, so outer blanks stay in the texts.
  FCompanyName = edt1->text();
  FCompanyCode = cbb1->currentText();
  FSupplierCode = edt2->text();
  FStatementAccNum = edt3->text();
  FContinue = true;
  SetModalResult(platform::mrOk);
  close();
}

// Leaves the four texts as they are; FContinue and the modal result tell the outcome.
void TfrmStatementInput::btn2Click() {
  FContinue = false;
  SetModalResult(platform::mrCancel);
  close();
}

}  // namespace clients

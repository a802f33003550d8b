/*
 * Lists the packaging units and, on Ok or a double click, writes the code of the chosen one into
 * the line edit Target points to. Callers get the shared form from frmUnitOfMeasure and set Target
 * before each showing, since the form and its state live on between uses.
 */
#include "pos/stockservices/UnitOfMeasure.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/EditorCommands.h"

TfrmUnitOfMeasure::TfrmUnitOfMeasure(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("frmUnitOfMeasure");
  setWindowTitle("Unit of measure and packaging");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  auto* caption = new QLabel("Packaging Unit", this);
  root->addWidget(caption);
  lbPackagingUnit = new QListWidget(this);
  lbPackagingUnit->setObjectName("lbPackagingUnit");
  lbPackagingUnit->addItems(stock::PackagingUnits());
  // No unit is preselected, so Ok does nothing until the clerk picks one.
  lbPackagingUnit->setCurrentRow(-1);
  caption->setBuddy(lbPackagingUnit);
  root->addWidget(lbPackagingUnit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOk = new QPushButton("Ok", this);
  btnOk->setObjectName("btnOk");
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  SetCancelButton(btnCancel);
  resize(620, 420);
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  connect(lbPackagingUnit, &QListWidget::itemDoubleClicked, this, [this] { btnOkClick(); });
}

void TfrmUnitOfMeasure::btnOkClick() {
  const QListWidgetItem* item = lbPackagingUnit->currentItem();
  // A row can be current without being selected, so both are tested. Without a choice the form
  // stays open.
  if (!item || !item->isSelected()) return;
  // With no Target the form still closes with mrOk, but no code is written.
  if (Target) Target->setText(stock::PackagingUnitCode(item->text()));
  SetModalResult(platform::mrOk);
}

TfrmUnitOfMeasure& frmUnitOfMeasure() {
  // Owned by the main form, as the calculator is: it lives as long as the program, not as the editor.
  static QPointer<TfrmUnitOfMeasure> form;
  // The QPointer turns null when the main form deletes the form as its child, so a later call
  // makes a new one instead of returning a dangling reference.
  if (!form) form = new TfrmUnitOfMeasure(MainForm);
  return *form;
}

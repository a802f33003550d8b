/*
 * Offers the line commands in a modal dialog and runs the chosen one on the sales form. Choose
 * records the choice and closes the dialog; ShowGridOptions acts on it after ShowModal has
 * returned, so no command starts while this dialog is still modal.
 */
#include "pos/sales/GridOptionU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/sales/CashRegisterUnit.h"

TGridOptionsForm::TGridOptionsForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("GridOptionsForm");
  setWindowTitle("Options");
  DiscountButton = new TAdvGlowButton("Discount Product \"F11\"", this);
  RemoveButton = new TAdvGlowButton("Remove Product \"Del\"", this);
  PrintButton = new TAdvGlowButton("Print... \"8\"", this);
  CloseButton = new TAdvGlowButton("CLOSE \"Esc\"", this);
  auto* root = new QVBoxLayout(this);
  for (TAdvGlowButton* b : {DiscountButton, RemoveButton, PrintButton, CloseButton}) {
    b->setMinimumSize(300, 56);
    root->addWidget(b);
  }
  connect(DiscountButton, &QPushButton::clicked, this, [this] { Choose(TChoice::Discount); });
  connect(RemoveButton, &QPushButton::clicked, this, [this] { Choose(TChoice::Remove); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { Choose(TChoice::Print); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { Choose(TChoice::None); });
}

void TGridOptionsForm::FormShow() { DiscountButton->setFocus(); }

// Escape goes through Choose so that it leaves the same Choice and modal result as the close
// button.
void TGridOptionsForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Choose(TChoice::None);
    return;
  }
  platform::Form::keyPressEvent(event);
}

// The modal result tells a command from a cancel, but which command was meant is held in Choice
// alone.
void TGridOptionsForm::Choose(TChoice choice) {
  Choice = choice;
  SetModalResult(choice == TChoice::None ? platform::mrCancel : platform::mrOk);
  close();
}

void ShowGridOptions(TCashForm& form) {
  TGridOptionsForm options(&form);
  options.ShowModal();
  // A dialog closed without passing through Choose still holds the initial None, so the focus goes
  // back to the barcode box.
  switch (options.Choice) {
    case TGridOptionsForm::TChoice::Discount: form.GiveDiscount(false); break;
    case TGridOptionsForm::TChoice::Remove: form.CorrectionButtonClick(); break;
    case TGridOptionsForm::TChoice::Print: form.AdvGlowButton3Click(); break;
    case TGridOptionsForm::TChoice::None: form.FocusTheBarcodeEdit(); break;
  }
}

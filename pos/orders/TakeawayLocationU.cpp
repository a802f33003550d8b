/*
 * Builds a modal window of twelve option buttons in a four-column grid with a wide Exit below, and
 * writes the choice straight into the sales screen's TakeOut. The constructor ends with
 * FormCreate, which sets "Sit In" before any click, so leaving without a choice keeps it.
 * InstallTakeOutLocation hangs the window on a sales screen hook that makes a new one for each
 * question.
 */
#include "pos/orders/TakeawayLocationU.h"

#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"

namespace {

const char* const kOptions[] = {"Sit In", "Take Out", "Drive Through", "Delivery", "Area 1", "Area 2",
                                "Area 3", "Area 4",   "Area 5",        "Area 6",   "Area 7", "Area 8"};

}  // namespace

TfrmTakeOutLocation::TfrmTakeOutLocation(TCashForm& cash, QWidget* owner)
    : Form(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), fCash(cash) {
  setObjectName("frmTakeOutLocation");
  setWindowTitle("Select Option");
  SetPosition(poScreenCenter);
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 12; ++i) {
    const QString option = QString::fromLatin1(kOptions[i]);
    auto* b = new TAdvGlowButton(option, this);
    b->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    b->setMinimumSize(150, 70);
    // Row i / 4, column i % 4: "Area 2" at index 5 lands in row 1, column 1.
    grid->addWidget(b, i / 4, i % 4);
    connect(b, &QPushButton::clicked, this, [this, option] { OptionClick(option); });
    OptionButtons << b;
  }
  ExitButton = new TAdvGlowButton("Exit", this);
  ExitButton->setObjectName("ExitButton");
  ExitButton->setMinimumHeight(56);
  grid->addWidget(ExitButton, 3, 0, 1, 4);
  SetCancelButton(ExitButton);
  connect(ExitButton, &QPushButton::clicked, this, [this] { ExitClick(); });
  FormCreate();
}

// Needs the option buttons made already, since it indexes the first four of them.
void TfrmTakeOutLocation::FormCreate() {
  fCash.TakeOut = QStringLiteral("Sit In");
  if (MainForm)
    for (int i = 0; i < 4; ++i) MainForm->Set_BtnColors(OptionButtons[i], false);
}

void TfrmTakeOutLocation::OptionClick(const QString& option) {
  fCash.TakeOut = option;
  SetModalResult(platform::mrOk);
  close();
}

void TfrmTakeOutLocation::ExitClick() {
  SetModalResult(platform::mrCancel);
  close();
}

void InstallTakeOutLocation() {
  TCashFormHooks::SelectTakeOut = [](TCashForm& cash) {
    TfrmTakeOutLocation form(cash, &cash);
    form.ShowModal();
  };
}

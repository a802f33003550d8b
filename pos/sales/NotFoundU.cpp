/*
 * Builds one dialog that serves two purposes: a blinking notice, and a question for the print
 * location. The constructor creates the controls of both with the question's hidden, and
 * SetPrintLocationMode reveals them. The two functions at the end build the form on the stack, set
 * it up and block in ShowModal until it closes. The answer travels through printKitchen rather
 * than through the modal result.
 */
#include "pos/sales/NotFoundU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

#include <QtWidgets/QComboBox>

#include "platform/Dialogs.h"
#include "platform/Registry.h"

namespace {

// Print locations: the name setting in "Slip", its default and the code stored.
struct RPrintLocation {
  const char* Setting;
  const char* DefaultName;
  const char* Code;
};
// The order here is the order in the drop-down, and the first entry is the one preselected. Its
// code equals the initial value of printKitchen.
const RPrintLocation kPrintLocations[] = {
    {"kitchen_name", "Kitchen", "kitchen"},    {"kitchen2_name", "Bar", "bar"},
    {"kitchen3_name", "Kitchen 2", "kitchen2"}, {"kitchen4_name", "Bar 2", "bar2"},
    {"kitchen5_name", "Kitchen 3", "kitchen3"}, {"kitchen6_name", "Bar 3", "bar3"},
};

}  // namespace

TNotFoundForm::TNotFoundForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("NotFoundForm");
  setWindowTitle("Notice");
  Panel1 = new QLabel("Item code not found", this);
  Panel1->setObjectName("Panel1");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setWordWrap(true);
  Panel1->setMinimumHeight(144);
  QFont big = Panel1->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  Panel1->setFont(big);
  Panel1->setFixedHeight(144);
  cbPrintLocation = new QComboBox(this);
  cbPrintLocation->setObjectName("cbPrintLocation");
  platform::Registry reg;
  // The shown name can be changed in the settings, while the code travels as item data, so
  // renaming a printer does not alter what btnSelectClick hands back.
  for (const RPrintLocation& l : kPrintLocations)
    cbPrintLocation->addItem(reg.ReadString("Slip", l.Setting, l.DefaultName), QString::fromLatin1(l.Code));
  cbPrintLocation->setCurrentIndex(0);
  cbPrintLocation->setMinimumHeight(40);
  cbPrintLocation->setVisible(false);
  btnSelect = new QPushButton("Select", this);
  btnSelect->setObjectName("btnSelect");
  btnSelect->setMinimumHeight(48);
  btnSelect->setVisible(false);
  connect(btnSelect, &QPushButton::clicked, this, &TNotFoundForm::btnSelectClick);
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setMinimumHeight(48);
  auto* root = new QVBoxLayout(this);
  root->addWidget(Panel1, 1);
  root->addWidget(cbPrintLocation);
  root->addWidget(btnSelect);
  root->addWidget(CloseButton);
  resize(520, 240);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TNotFoundForm::Timer1Timer);
  connect(CloseButton, &QPushButton::clicked, this, [this] {
    SetModalResult(platform::mrClose);
    close();
  });
}

QString TNotFoundForm::Text() const { return Panel1->text(); }
void TNotFoundForm::SetText(const QString& text) { Panel1->setText(text); }

void TNotFoundForm::SetPrintLocationMode() {
  Panel1->setFixedHeight(73);
  cbPrintLocation->setVisible(true);
  btnSelect->setVisible(true);
  SetText("Select print location");
}

void TNotFoundForm::btnSelectClick() {
  const int index = cbPrintLocation->currentIndex();
  // A location whose configured name is blank cannot be chosen either; the form stays open for
  // another try.
  if (index < 0 || cbPrintLocation->currentText().trimmed().isEmpty()) {
    platform::ShowMessage("Please select a print location");
    return;
  }
  // The choice reaches printKitchen here and not while the list is browsed, so leaving by Esc or
  // "Close" keeps the initial "kitchen".
  printKitchen = cbPrintLocation->currentData().toString();
  SetModalResult(platform::mrOk);
  close();
}

void TNotFoundForm::Timer1Timer() {
  fDim = !fDim;
  // The first tick turns the text to the button colour and the next back to black, so one full
  // blink takes a second.
  const QColor colour = fDim ? QApplication::palette().color(QPalette::Button) : QColor(Qt::black);
  Panel1->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void TNotFoundForm::FormShow() { Timer1->start(); }
void TNotFoundForm::FormClose() { Timer1->stop(); }

void TNotFoundForm::keyPressEvent(QKeyEvent* event) {
  // Esc gives the same result as the "Close" button; other keys go to the base form.
  if (event->key() == Qt::Key_Escape) {
    SetModalResult(platform::mrClose);
    close();
    return;
  }
  platform::Form::keyPressEvent(event);
}

void ShowNotice(const QString& text, QWidget* owner) {
  TNotFoundForm notice(owner);
  notice.SetText(text);
  notice.ShowModal();
}

QString AskPrintLocation(QWidget* owner) {
  TNotFoundForm notice(owner);
  notice.SetPrintLocationMode();
  notice.ShowModal();
  return notice.printKitchen;
}

#include "pos/sales/KeyU.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

TKeyHelpForm::TKeyHelpForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("KeyHelpForm");
  setWindowTitle("Help with Keys");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setFocusPolicy(Qt::NoFocus);
  ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ListBox1->setStyleSheet("QListWidget { background: palette(tool-tip-base); color: palette(tool-tip-text); }");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1);

  const QString header = "   BUTTONS             |         USE KEYS          |";
  const QString rule(header.size(), '-');
  ListBox1->addItems({rule, header, rule});
  const char* entries[][2] = {
      {"Cancel", "Esc"},
      {"Search", "4 or PAGE DOWN"},
      {"Pay (receive money)", "F12 or 0 or (-) or (+)"},
      {"Delete", "3 or DELETE"},
      {"Miscellaneous", "5"},
      {"Scan Barcodes", "6"},
      {"Print...", "8 or PAGE UP"},
      {"Re-Print...", "F3"},
      {"Split Transaction", "9 or INSERT"},
      {"Main Menu", "HOME"},
      {"New Transaction", "F2"},
      {"Discount Product", "F11"},
      {"Quantity Enter", "Ctrl+Enter:"},
      {"Save Transaction", "END"},
      {"This Window", "F1"},
  };
  bool first = true;
  for (const auto& e : entries) {
    if (!first) ListBox1->addItem(QString());
    first = false;
    ListBox1->addItem("   " + QString(e[0]).leftJustified(35) + e[1]);
  }
  ListBox1->setMinimumSize(ListBox1->sizeHintForColumn(0) + 40, 420);
}

void TKeyHelpForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      SetModalResult(platform::mrOk);
      close();
      return;
    default:
      Form::keyPressEvent(event);
  }
}

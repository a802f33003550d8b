#include "pos/sales/NotFoundU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"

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
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setMinimumHeight(48);
  auto* root = new QVBoxLayout(this);
  root->addWidget(Panel1, 1);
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

void TNotFoundForm::Timer1Timer() {
  fDim = !fDim;
  const QColor colour = fDim ? QApplication::palette().color(QPalette::Button) : QColor(Qt::black);
  Panel1->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

void TNotFoundForm::FormShow() { Timer1->start(); }
void TNotFoundForm::FormClose() { Timer1->stop(); }

void TNotFoundForm::keyPressEvent(QKeyEvent* event) {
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

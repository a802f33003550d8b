/*
 * Walks the user through the modifier questions of one product at a time and queues products that
 * arrive meanwhile. Open either queues a product or starts it through Next, which takes products
 * from the queue until one has something to ask and hides the form when none is left. ShowQuestion
 * draws the walk's current question; a tap goes through OptionClick to the walk, which says
 * whether to draw again or move on. The walk holds the answers, so the widgets can be rebuilt at
 * any time from its state.
 */
#include "warehouse/tablet/ModifiersU.h"

#include <QtGui/QResizeEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"
#include "warehouse/tablet/TabletTouch.h"

namespace warehouse {

namespace {

constexpr int kOptionHeight = 84;

}  // namespace

TModifiersForm::TModifiersForm(TTabletOrder& pOrder, QWidget* parent)
    : platform::Form(parent, Qt::Dialog), Walk(pOrder) {
  setObjectName("ModifiersForm");
  setWindowTitle("Modifiers");
  setStyleSheet(kTabletStyle);
  SetPosition(poOwnerFormCenter);
  setWindowModality(Qt::NonModal);

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  NameLabel = new QLabel(this);
  NameLabel->setObjectName("NameLabel");
  NameLabel->setStyleSheet("font-size: 20px; font-weight: bold;");
  NumLabel = new QLabel(this);
  NumLabel->setObjectName("NumLabel");
  NumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  top->addWidget(NameLabel, 1);
  top->addWidget(NumLabel);
  outer->addLayout(top);
  QuestionLabel = new QLabel(this);
  QuestionLabel->setObjectName("QuestionLabel");
  QuestionLabel->setWordWrap(true);
  QuestionLabel->setStyleSheet("font-size: 22px;");
  outer->addWidget(QuestionLabel);

  OptionBox = new QScrollArea(this);
  OptionBox->setObjectName("OptionBox");
  // The page follows the viewport's width, and the horizontal scroll bar is off, so the options
  // have to fit by column count; see Columns.
  OptionBox->setWidgetResizable(true);
  OptionBox->setFrameShape(QFrame::NoFrame);
  OptionBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent because setWidget hands it to the scroll area, which then owns it.
  fOptionPage = new QWidget;
  fOptionGrid = new QGridLayout(fOptionPage);
  fOptionGrid->setContentsMargins(0, 0, 0, 0);
  fOptionGrid->setSpacing(8);
  OptionBox->setWidget(fOptionPage);
  outer->addWidget(OptionBox, 1);

  ChosenLabel = new QLabel(this);
  ChosenLabel->setObjectName("ChosenLabel");
  ChosenLabel->setWordWrap(true);
  auto* bottom = new QHBoxLayout;
  SpeedButton1 = TabletButton("Cancel", this);
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setMinimumWidth(140);
  bottom->addWidget(ChosenLabel, 1);
  bottom->addWidget(SpeedButton1);
  outer->addLayout(bottom);
  SetCancelButton(SpeedButton1);
  connect(SpeedButton1, &QPushButton::clicked, this, &TModifiersForm::SpeedButton1Click);
  resize(760, 560);
}

void TModifiersForm::Open(int pPID, const QString& pCaption) {
  if (Walk.Active()) {
    fWaiting << qMakePair(pPID, pCaption);
    return;
  }
  // With no walk running the product goes to the head of the queue and Next takes it at once, so
  // direct and queued products start by the same path.
  fWaiting.prepend(qMakePair(pPID, pCaption));
  Next();
}

void TModifiersForm::Next() {
  while (!fWaiting.isEmpty()) {
    // Taken off the queue before it starts, so a product whose questions cannot be read is
    // reported once and skipped, and the loop goes on with the next.
    const auto [pid, caption] = fWaiting.takeFirst();
    bool asks = false;
    try {
      asks = Walk.Start(pid, caption);
    } catch (const std::exception& e) {
      platform::ShowMessage("The modifier questions could not be read: " + QString::fromStdString(e.what()));
    }
    if (!asks) continue;
    ShowQuestion();
    // Sized only when the form is about to appear; a later question or product keeps the size the
    // user gave it. On a screen area of 600 by 1000 the form becomes 576 by 560.
    if (!isVisible()) {
      // Fits the screen of the sale screen it opens over, a tablet held upright included.
      const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
      const QScreen* where = owner ? owner->screen() : screen();
      if (where) {
        const QRect room = where->availableGeometry();
        resize(qMin(760, room.width() - 24), qMin(560, room.height() - 24));
      }
      show();
    }
    raise();
    activateWindow();
    return;
  }
  hide();
}

// Uses the viewport, not the form, so margins and a vertical scroll bar are already taken off. A
// width of 700 gives three columns, 500 gives two and 400 gives one.
int TModifiersForm::Columns() const {
  const int w = OptionBox->viewport()->width();
  return w >= 660 ? 3 : w >= 420 ? 2 : 1;
}

void TModifiersForm::ShowQuestion() {
  const RTabletQuestion* q = Walk.Current();
  if (!q) return;
  NameLabel->setText(Walk.ProductName);
  NumLabel->setText(Walk.NumberText());
  QuestionLabel->setText(q->Question);
  QStringList chosen;
  for (const RTabletOption& o : Walk.Chosen) chosen << o.Options;
  ChosenLabel->setText(chosen.isEmpty() ? QString() : "Chosen: " + chosen.join(", "));

  // The tapped button is still in its click: the old ones go once it has returned.
  for (QPushButton* b : OptionButtons) {
    fOptionGrid->removeWidget(b);
    b->hide();
    b->deleteLater();
  }
  OptionButtons.clear();
  // Remembered so that resizeEvent can tell whether a new width needs a new arrangement.
  fColumns = Columns();
  for (int i = 0; i < Walk.Options.size(); ++i) {
    const RTabletOption& o = Walk.Options[i];
    QString caption = o.Options;
    // The price goes on a second line, and an option with a zero price shows its name alone.
    if (!o.Retail.IsZero()) caption += '\n' + o.Retail.FormatCurrency();
    QPushButton* b = TabletButton(caption, fOptionPage);
    b->setObjectName("Option" + QString::number(i + 1));
    // The sale screen's style sheet sets a smaller height for its buttons: this one says its own.
    b->setStyleSheet(QString("font-size: 18px; min-height: %1px;").arg(kOptionHeight));
    // The index is captured by value and refers to Walk.Options as it is now. The buttons are
    // therefore rebuilt with each question and must not outlive their option list.
    connect(b, &QPushButton::clicked, this, [this, i] { OptionClick(i); });
    // Fills row by row: with three columns the fifth option, index 4, lands in row 1, column 1.
    fOptionGrid->addWidget(b, i / fColumns, i % fColumns);
    OptionButtons << b;
  }
  // The buttons keep their height at the top; the room below them stays empty.
  const int rows = int((Walk.Options.size() + fColumns - 1) / fColumns);
  // A grid layout never shrinks its row count, so stretches left by a longer question are reset
  // here. Seven options in three columns use rows 0 to 2, and row 3 takes the spare height.
  for (int r = 0; r < fOptionGrid->rowCount(); ++r) fOptionGrid->setRowStretch(r, r == rows ? 1 : 0);
  // When the options fill all rows the layout has, the loop did not reach the spare row; setting
  // its stretch adds it.
  if (rows >= fOptionGrid->rowCount()) fOptionGrid->setRowStretch(rows, 1);
}

void TModifiersForm::OptionClick(int pIndex) {
  // Keeps its value when Pick throws, so after the message the form moves on to the next waiting
  // product instead of drawing the question again.
  bool ended = true;
  try {
    ended = Walk.Pick(pIndex);
  } catch (const std::exception& e) {
    // The options could not go into the order (the tablet file failed): the order stays as it was.
    platform::ShowMessage(QString::fromStdString(e.what()));
  }
  if (ended) Next();
  else ShowQuestion();
}

void TModifiersForm::SpeedButton1Click() {
  // Cancels the current product only; those waiting are still asked, unlike when the form is
  // closed.
  Walk.Cancel();
  Next();
}

void TModifiersForm::FormClose() {
  // Closed from its frame: nothing of what is shown or waiting is asked, and nothing goes into the order.
  if (Walk.Active()) Walk.Cancel();
  fWaiting.clear();
}

void TModifiersForm::resizeEvent(QResizeEvent* event) {
  platform::Form::resizeEvent(event);
  // Rebuilds the buttons only when the column count changes, so dragging the frame within one
  // width band leaves them alone. Without a running walk there is nothing to arrange.
  if (Walk.Active() && Columns() != fColumns) ShowQuestion();
}

}  // namespace warehouse

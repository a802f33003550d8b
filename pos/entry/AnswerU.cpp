/*
 * Asks a product's modifier questions one after another and gathers the chosen options in Picks.
 * Showing the form reads the questions for PID, so PID must be set by then, and LoadQuestion fills
 * the grid with the current question's options. A tap or Add leads to PickRow, where Picks decides
 * whether the pick is refused, the question waits for more, or the next one is due. When no
 * question is left the form ends with mrOk. Every ending set here goes through Finish, which
 * FormCloseQuery can stop unless gCanClose was raised first.
 */
#include "pos/entry/AnswerU.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/EntryPrompts.h"
#include "pos/entry/ModifierHooks.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using modifiers::TModifierPicks;

// Builds the widgets in code and connects them. Both the cash form and MainForm may be null, and
// the handlers that use them check for it.
TAnswerForm::TAnswerForm(TCashForm* cash, QWidget* owner) : Form(owner, Qt::Dialog), fCash(cash) {
  setObjectName("AnswerForm");
  setWindowTitle("Please select for...");
  QFont big = font();
  big.setPointSize(14);

  NameLabel = new QLabel(this);
  NameLabel->setObjectName("NameLabel");
  QFont bold = big;
  bold.setBold(true);
  NameLabel->setFont(bold);
  NameLabel->setWordWrap(true);
  QuestionMemo = new QPlainTextEdit(this);
  QuestionMemo->setObjectName("QuestionMemo");
  QuestionMemo->setReadOnly(true);
  QuestionMemo->setFont(big);
  QuestionMemo->setFixedHeight(64);
  NumLabel = new QLabel(this);
  NumLabel->setObjectName("NumLabel");
  NumLabel->setFont(bold);
  NumLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  OptionGrid = new QTableWidget(0, 4, this);
  OptionGrid->setObjectName("OptionGrid");
  OptionGrid->setHorizontalHeaderLabels({"Select an item", "Add", "Price", "Qty"});
  // Counts change only through Picks, and the grid is redrawn from it, so text typed into a cell
  // would have no effect on the picks.
  OptionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  OptionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  OptionGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  OptionGrid->verticalHeader()->setVisible(false);
  OptionGrid->verticalHeader()->setDefaultSectionSize(44);
  OptionGrid->setFont(big);
  OptionGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 4; ++c) OptionGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  OptionGrid->installEventFilter(this);

  auto button = [&](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setFont(big);
    b->setMinimumSize(110, 56);
    // Buttons take no focus, so pressing one leaves the keyboard with the grid and its current
    // row.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  AdvGlowButton9 = button("AdvGlowButton9", "Add");
  AdvGlowButton3 = button("AdvGlowButton3", "Next");
  AdvGlowButton1 = button("AdvGlowButton1", "Cancel");
  AdvGlowButton21 = button("AdvGlowButton21", QString(QChar(0x25B2)));
  AdvGlowButton22 = button("AdvGlowButton22", QString(QChar(0x25BC)));
  AdvGlowButton26 = button("AdvGlowButton26", "Note");
  AdvGlowButton26->setToolTip("Manual modifier");

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(NameLabel, 1);
  top->addWidget(NumLabel);
  layout->addLayout(top);
  layout->addWidget(QuestionMemo);
  auto* middle = new QHBoxLayout;
  middle->addWidget(OptionGrid, 1);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(AdvGlowButton21);
  arrows->addStretch();
  arrows->addWidget(AdvGlowButton22);
  middle->addLayout(arrows);
  layout->addLayout(middle, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AdvGlowButton26);
  buttons->addStretch();
  buttons->addWidget(AdvGlowButton9);
  buttons->addWidget(AdvGlowButton3);
  buttons->addWidget(AdvGlowButton1);
  layout->addLayout(buttons);
  resize(720, 560);

  connect(AdvGlowButton9, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton9Click);
  connect(AdvGlowButton3, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton3Click);
  connect(AdvGlowButton1, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton1Click);
  connect(AdvGlowButton21, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton21Click);
  connect(AdvGlowButton22, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton22Click);
  connect(AdvGlowButton26, &QPushButton::clicked, this, &TAnswerForm::AdvGlowButton26Click);
  // The column is dropped: a tap anywhere in a row means that row's option.
  connect(OptionGrid, &QTableWidget::cellClicked, this, [this](int row, int) { OptionGridClick(row); });
  SetCancelButton(AdvGlowButton1);
  // A new group until the caller hands over the product's own.
  if (MainForm) gGUID_Group = MainForm->Create_New_GUID();
}

void TAnswerForm::SetProductName(const QString& name) {
  NameLabel->setText(name);
  Picks.ProductName = name;
}

// Starts a showing afresh: clears the modal result, reads the questions and loads the first. If
// reading fails, the form reports it and cancels instead of staying open with nothing to answer.
void TAnswerForm::FormShow() {
  SetModalResult(platform::mrNone);
  // Keeps fInShow raised for the whole handler and lowers it on every return, the early one
  // included. Finish relies on it to know that it must wait.
  struct TShowing {
    bool& flag;
    TShowing(bool& f) : flag(f) { flag = true; }
    ~TShowing() { flag = false; }
  } showing{fInShow};
  // Decides whether the user may leave before all questions are answered; without MainForm the
  // answer is no.
  gCanClose = MainForm && RegReadBool(platform::Registry(), "CReg", "ExitModifiers");
  QList<modifiers::RQuestion> questions;
  try {
    questions = modifiers::ProductQuestions(TSaleLifecycle::Db(), PID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The modifier questions could not be read: " + e.Message());
    // Has to come before Finish, which would otherwise be turned down with "Please finish your
    // selection".
    gCanClose = true;
    Finish(platform::mrCancel);
    return;
  }
  Picks.Start(questions);
  LoadQuestion();
}

// Shows the question Picks currently stands on, moving past those with an empty option list. The
// form ends with mrOk when the questions run out and with mrCancel when the options cannot be
// read.
void TAnswerForm::LoadQuestion() {
  // A question without options cannot be answered: it is passed over rather than holding the till.
  for (;;) {
    const modifiers::RQuestion* q = Picks.Current();
    if (!q) {
      gCanClose = true;
      Finish(platform::mrOk);
      return;
    }
    QuestionMemo->setPlainText(q->Question);
    try {
      // Rows belong to one question only, so the previous ones go before the new options are
      // added, each with a count of 0.
      Picks.Rows.clear();
      for (const modifiers::ROption& o : modifiers::QuestionOptions(TSaleLifecycle::Db(), q->QID))
        Picks.Rows << modifiers::RAnswerRow{o, 0};
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The options could not be read: " + e.Message());
      gCanClose = true;
      Finish(platform::mrCancel);
      return;
    }
    if (!Picks.Rows.isEmpty()) break;
    if (!Picks.Advance()) {
      gCanClose = true;
      Finish(platform::mrOk);
      return;
    }
  }
  ShowOptions();
  // ShowOptions keeps the current row's index, so without this a new question would open on, say,
  // row 4 because the last pick was made there.
  OptionGrid->setCurrentCell(0, 0);
}

// Rebuilds every cell from Picks.Rows, the only holder of the counts, so it has to be called after
// each change to them.
void TAnswerForm::ShowOptions() {
  const int current = OptionGrid->currentRow();
  OptionGrid->setRowCount(int(Picks.Rows.size()));
  const QColor accent = MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17);
  for (int r = 0; r < Picks.Rows.size(); ++r) {
    const modifiers::RAnswerRow& row = Picks.Rows[r];
    // A count of 0 is left blank, so that only chosen options carry a number.
    const QStringList cells{row.Option.Options, row.Selected > 0 ? QString::number(row.Selected) : QString(),
                            row.Option.Retail.Format(2), QString::number(row.Option.Qty)};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (row.Option.PID > 0) item->setBackground(accent);
      OptionGrid->setItem(r, c, item);
    }
  }
  // Puts the selection back after the rebuild. The check covers a grid that had no current row
  // (-1) and a new question with fewer rows.
  if (current >= 0 && current < OptionGrid->rowCount()) OptionGrid->setCurrentCell(current, 0);
  NumLabel->setText(Picks.NumberText());
}

// Adds the current row. A question that takes fewer than two picks gets 1 at once; otherwise the
// keyboard asks how many, and closing it without an answer changes nothing.
void TAnswerForm::AdvGlowButton9Click() {
  const int row = OptionGrid->currentRow();
  if (row < 0 || row >= Picks.Rows.size()) return;
  if (Picks.PickCount() < 2) {
    PickRow(row, 1);
    return;
  }
  QString text;
  if (!entry::AskKeyboard(this, "Quantity?", "1", text)) return;
  bool ok = false;
  // Text such as "", "2.5" or "3x" leaves ok false and is refused below, while 0 is a valid count
  // and goes on to Picks.
  const int count = text.trimmed().toInt(&ok);
  // A count below 0 would take picks from the others.
  if (!ok || count < 0) {
    platform::ShowMessage("Integer numbers only");
    return;
  }
  PickRow(row, count);
}

// With ModTapNext on, or without MainForm, a tap picks at once; with it off, a tap only selects
// the row and Add must follow. Setting the current cell in code emits no cellClicked, so this does
// not call itself again.
void TAnswerForm::OptionGridClick(int row) {
  OptionGrid->setCurrentCell(row, 0);
  if (MainForm ? MainForm->ModTapNext() : true) AdvGlowButton9Click();
}

// Acts on what Picks made of the count. A refusal leaves the grid as drawn, the other two outcomes
// redraw it, and only an answered question moves on.
void TAnswerForm::PickRow(int row, int count) {
  switch (Picks.Pick(row, count)) {
    case TModifierPicks::TPick::Refused:
      platform::ShowMessage("Max count " + QString::number(Picks.PickCount()) + " reached");
      return;
    case TModifierPicks::TPick::Waiting:
      ShowOptions();
      return;
    case TModifierPicks::TPick::Answered:
      ShowOptions();
      NextQuestion();
      return;
  }
}

// Advance must run first, because LoadQuestion shows whatever question is then current.
void TAnswerForm::NextQuestion() {
  if (!Picks.Advance()) {
    gCanClose = true;
    Finish(platform::mrOk);
    return;
  }
  LoadQuestion();
}

// Leaves a question before it counts as answered, which the SearchModifiers setting must allow.
void TAnswerForm::AdvGlowButton3Click() {
  if (!(MainForm && RegReadBool(platform::Registry(), "CReg", "SearchModifiers"))) {
    platform::ShowMessage("Function not enabled in program options");
    return;
  }
  // Collect runs while Rows still holds this question's counts; loading the next question clears
  // them.
  Picks.Collect();
  NextQuestion();
}

void TAnswerForm::AdvGlowButton1Click() {
  // Read again at each press, so the setting as it stands now decides. When it is off, Finish
  // shows the message and the form stays open.
  gCanClose = MainForm && RegReadBool(platform::Registry(), "CReg", "ExitModifiers");
  Finish(platform::mrCancel);
}

void TAnswerForm::AdvGlowButton21Click() {
  const int row = OptionGrid->currentRow();
  if (row > 0) OptionGrid->setCurrentCell(row - 1, 0);
}

void TAnswerForm::AdvGlowButton22Click() {
  const int row = OptionGrid->currentRow();
  // With no current row, -1 + 1 gives 0 and the first row is selected. On the last row nothing
  // moves, as there is no wrapping round.
  if (row + 1 < OptionGrid->rowCount()) OptionGrid->setCurrentCell(row + 1, 0);
}

void TAnswerForm::AdvGlowButton26Click() {
  // The hook works on a cash form, so it needs both the form and an installed handler; lacking
  // either, the user gets a notice.
  if (fCash && TModifierHooks::AdvGlowButton26Click) TModifierHooks::AdvGlowButton26Click(*fCash);
  else TMainForm::ScreenNotAvailable("Note");
}

void TAnswerForm::Finish(int result) {
  // The modal loop starts after the show handler: an end found while showing comes once it runs.
  if (fInShow) {
    // By the time the timer fires, fInShow is down and the call takes the normal path below.
    // Passing this as context drops the call if the form is destroyed first.
    QTimer::singleShot(0, this, [this, result] { Finish(result); });
    return;
  }
  // Starts true because FormCloseQuery only ever writes false. A refusal leaves the modal result
  // untouched, which keeps the dialog running.
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) SetModalResult(result);
}

void TAnswerForm::FormCloseQuery(bool& CanClose) {
  if (gCanClose) return;
  platform::ShowMessage("Please finish your selection");
  CanClose = false;
}

// Swallows Delete on the option grid so that the key never reaches the table; other events go on
// to the base class.
bool TAnswerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == OptionGrid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return Form::eventFilter(watched, event);
}

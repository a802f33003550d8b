// The money counter's window: the pairs of boxes, the count, the tender side and the commands.
#include "pos/cashup/MoneyCountU.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FlowLayout.h"
#include "platform/Registry.h"
#include "pos/cashup/MoneyCountSlip.h"
#include "pos/cashup/MoneyDrops.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/PasswordU.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

using cashup::BoxText;
using cashup::kDenominations;
using platform::Currency;

namespace {

QLineEdit* Box(QWidget* parent, const QString& name, bool readOnly, int width = 84) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(readOnly);
  e->setAlignment(Qt::AlignRight);
  e->setFixedWidth(width);
  return e;
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

TAdvGlowButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumHeight(30);
  b->setMinimumWidth(96);
  return b;
}

// The resize mode for all columns is set before the one for column 0, which then stretches; in the
// other order the general call would undo it.
QTableWidget* Grid(QWidget* parent, const QStringList& columns, int height) {
  auto* g = new QTableWidget(0, int(columns.size()), parent);
  g->setHorizontalHeaderLabels(columns);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setVisible(false);
  g->verticalHeader()->setDefaultSectionSize(22);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  g->setMinimumHeight(height);
  return g;
}

// Puts a new item in the cell, which the table owns from then on, in place of any old one. On the
// tender grid this raises cellChanged, so ShowLists blocks the grid's signals first.
void SetCell(QTableWidget* g, int row, int column, const QString& text, bool editable = false) {
  auto* item = new QTableWidgetItem(text);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  if (column > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->setItem(row, column, item);
}

void SetTextColour(QLineEdit* e, const QColor& colour) {
  QPalette pal = e->palette();
  pal.setColor(QPalette::Text, colour);
  e->setPalette(pal);
}

void SetBackground(QLineEdit* e, const QColor& colour) {
  QPalette pal = e->palette();
  pal.setColor(QPalette::Base, colour);
  e->setPalette(pal);
}

// Runs `work` on the main connection as one unit: committed whole, or undone with the reason returned.
QString AsOneUnit(const std::function<void()>& work) {
  // Only a platform::Exception is turned into text; any other exception passes on to the caller.
  // An empty result stands for success, which is what StoreTenders and DoMoneyCountSave test.
  try {
    RunWriteUnit([&](const QSqlDatabase&) { work(); });
  } catch (const platform::Exception& e) {
    return e.Message();
  }
  return {};
}

}  // namespace

// ---- the window ----

TMoneyCountForm::TMoneyCountForm(TMoneyCountHost& host, QWidget* owner)
    : platform::Form(owner, Qt::Dialog), fHost(host) {
  setObjectName("MoneyCountForm");
  setWindowTitle("Money Counter");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(6, 6, 6, 6);
  root->setSpacing(4);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(8);
  auto* count = new QWidget(this);
  // The three columns come first because they create the boxes and grids that the connects further
  // down need. BuildCountSide fills a widget handed to it, while the other two return their own.
  BuildCountSide(count);
  columns->addWidget(count, 0, Qt::AlignTop);
  columns->addWidget(BuildMiddle(), 0, Qt::AlignTop);
  TenderSide = BuildTenderSide();
  columns->addWidget(TenderSide, 1);
  root->addLayout(columns, 1);

  auto* buttons = new platform::FlowLayout;
  ClearAllBtn = Button("Clear All", this);
  OpenDrawerBtn = Button("Open Drawer", this);
  TemplateBtn = Button("Template", this);
  PrintBtn = Button("Print Counted", this);
  PreviewBox = new QCheckBox("Preview", this);
  CancelBtn = Button("&Cancel", this);
  SaveBtn = Button("&Save", this);
  CloseShiftBtn = Button("Close Shift", this);
  for (QWidget* w : std::initializer_list<QWidget*>{ClearAllBtn, OpenDrawerBtn, TemplateBtn, PrintBtn, PreviewBox,
                                                    CancelBtn, SaveBtn, CloseShiftBtn})
    buttons->addWidget(w);
  root->addLayout(buttons);
  SetCancelButton(CancelBtn);

  CashTimer = new QTimer(this);
  CashTimer->setInterval(1000);
  connect(CashTimer, &QTimer::timeout, this, &TMoneyCountForm::CashTimerTimer);
  connect(SaveBtn, &QPushButton::clicked, this, &TMoneyCountForm::SaveBtnClick);
  connect(CloseShiftBtn, &QPushButton::clicked, this, &TMoneyCountForm::CloseShiftBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  connect(ClearAllBtn, &QPushButton::clicked, this, &TMoneyCountForm::ClearAllClick);
  connect(OpenDrawerBtn, &QPushButton::clicked, this, &TMoneyCountForm::OpenDrawerClick);
  connect(TemplateBtn, &QPushButton::clicked, this, &TMoneyCountForm::BitBtn4Click);
  connect(PrintBtn, &QPushButton::clicked, this, &TMoneyCountForm::btnPrintClick);
  connect(TenderSaveBtn, &QPushButton::clicked, this, &TMoneyCountForm::TenderSaveClick);
  // Watching one radio button is enough: the two share a parent and exclude each other, so each
  // change of choice toggles this one. fFilling holds the handler back while DoFormOnShow restores
  // the stored choice.
  connect(FloatIncluded, &QRadioButton::toggled, this, [this] {
    if (!fFilling) FloatChoiceChanged();
  });
  connect(CountModeBox, &QComboBox::currentIndexChanged, this, [this] {
    if (!fFilling) CountModeChanged();
  });
  connect(ConsiderTipsBox, &QCheckBox::clicked, this, &TMoneyCountForm::ConsiderTipsClick);
  connect(TenderGrid, &QTableWidget::cellChanged, this, &TMoneyCountForm::TenderCellChanged);
  // Figures the cashier types into reconcile at once.
  for (QLineEdit* e : {SystemTurnoverEdit, OtherPayoutsEdit, TenderTypeTotalEdit, TipsEdit, UnderOverEdit,
                       PayoutReceivedEdit, UserTotalEdit, SystemTotalEdit, DiffTotalEdit})
    connect(e, &QLineEdit::textEdited, this, [this] { Calc_Manual_Count(); });
  // Typing raises textEdited but setText does not, so results written into these boxes by code do
  // not start another round. This box feeds TipsLeftOut, an input of the count itself, so it
  // starts the count and not the reconciliation.
  connect(TipTotalEdit, &QLineEdit::textEdited, this, [this] { CountTheMoney(); });
}

TMoneyCountForm::~TMoneyCountForm() = default;

// Index k ties everything together: the pair of boxes, kDenominations[k] and the entries of
// Number, Amount and Red in Count. The order of that table is therefore also the order in which
// the arrow keys walk the boxes.
void TMoneyCountForm::BuildCountSide(QWidget* parent) {
  auto* v = new QVBoxLayout(parent);
  v->setContentsMargins(0, 0, 0, 0);
  CoinsGroup = new QGroupBox("Count Coins", parent);
  NotesGroup = new QGroupBox("Count Notes", parent);
  auto* coins = new QGridLayout(CoinsGroup);
  auto* notes = new QGridLayout(NotesGroup);
  for (QGridLayout* g : {coins, notes}) {
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    g->addWidget(new QLabel("NUMBER"), 0, 0, Qt::AlignCenter);
    g->addWidget(new QLabel("AMOUNT"), 0, 2, Qt::AlignCenter);
  }
  int coinRow = 1, noteRow = 1;
  for (size_t k = 0; k < 14; ++k) {
    const auto& d = kDenominations[k];
    QGroupBox* group = d.Coin ? CoinsGroup : NotesGroup;
    QGridLayout* g = d.Coin ? coins : notes;
    // A reference, so that row++ below moves the right one of the two counters. After the loop
    // each counter stands at the row below its last denomination, where the group's total goes.
    int& row = d.Coin ? coinRow : noteRow;
    NumberEdits[k] = Box(group, QString("Number_%1").arg(d.Name), false, 64);
    AmountEdits[k] = Box(group, QString("Amount_%1").arg(d.Name), false);
    const QColor colour = d.Coin ? QColor(0xCC, 0xFF, 0xCC) : QColor(0xCC, 0xE5, 0xFF);
    SetBackground(NumberEdits[k], colour);
    SetBackground(AmountEdits[k], colour);
    g->addWidget(NumberEdits[k], row, 0);
    g->addWidget(new QLabel(QString("X  %1  =").arg(d.Name), group), row, 1);
    g->addWidget(AmountEdits[k], row++, 2);
    const int index = int(k);
    connect(NumberEdits[k], &QLineEdit::textEdited, this, [this, index] { NumberTyped(index); });
    connect(AmountEdits[k], &QLineEdit::textEdited, this, [this, index] { AmountTyped(index); });
    NumberEdits[k]->installEventFilter(this);
    AmountEdits[k]->installEventFilter(this);
  }
  CoinsTotalEdit = Box(CoinsGroup, "CoinsTotalEdit", true);
  NotesTotalEdit = Box(NotesGroup, "NotesTotalEdit", true);
  coins->addWidget(CoinsTotalEdit, coinRow, 2);
  notes->addWidget(NotesTotalEdit, noteRow, 2);
  v->addWidget(CoinsGroup);
  v->addWidget(NotesGroup);
  v->addStretch(1);
}

// Besides making the column, this collects in fExpectedFigures the captions and boxes that
// SetSilentView hides in a blind count. A new box that gives away an expected figure belongs in
// that list.
QWidget* TMoneyCountForm::BuildMiddle() {
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->setVerticalSpacing(2);
  int r = 0;
  const auto row = [&](QLabel* caption, QLineEdit* box) {
    g->addWidget(caption, r, 0);
    g->addWidget(box, r++, 1);
  };
  row(Caption("Total Counted", w), TotalCountedEdit = Box(w, "TotalCountedEdit", true));
  row(Caption("Less Float", w), LessFloatEdit = Box(w, "LessFloatEdit", true));
  row(Caption("Cash to Bank", w), CashToBankEdit = Box(w, "CashToBankEdit", true));
  CountCheckLabel = Caption("Count Check", w);
  row(CountCheckLabel, CountCheckEdit = Box(w, "CountCheckEdit", true));
  fExpectedFigures << CountCheckLabel << CountCheckEdit;
  v->addLayout(g);

  auto* floatGroup = new QGroupBox(w);
  auto* fg = new QGridLayout(floatGroup);
  fg->setContentsMargins(4, 2, 4, 2);
  FloatNotIncluded = new QRadioButton("Float is not included\nin total counted", floatGroup);
  FloatIncluded = new QRadioButton("Float is included\nin total counted", floatGroup);
  fg->addWidget(FloatNotIncluded, 0, 0);
  fg->addWidget(FloatIncluded, 0, 1);
  // Set, like the items of CountModeBox below, before the constructor connects the signals, so
  // neither starts a count on a half-built window.
  FloatIncluded->setChecked(true);
  v->addWidget(floatGroup);
  CountModeBox = new QComboBox(w);
  CountModeBox->addItems({"Count cashup cash", "Count all the cash"});
  v->addWidget(CountModeBox);

  // Fixed in size, so that a short window never squeezes the keys together.
  auto* padBox = new QWidget(w);
  // Three keys of 52 with two gaps of 4 make 164 across; four rows of 36, the Clear key of 30 and
  // four gaps make 190 down. A change of key size has to go into this sum too.
  padBox->setFixedSize(3 * 52 + 2 * 4, 4 * 36 + 30 + 4 * 4);
  auto* pad = new QGridLayout(padBox);
  pad->setContentsMargins(0, 0, 0, 0);
  pad->setSpacing(4);
  const QStringList keys{"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "<-"};
  for (int i = 0; i < keys.size(); ++i) {
    auto* b = new TAdvGlowButton(keys[i], padBox);
    b->setObjectName("KeyPad_" + QString::number(i));
    b->setFixedSize(52, 36);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, key = keys[i]] { KeyPadPress(key); });
    pad->addWidget(b, i / 3, i % 3);
  }
  auto* clear = new TAdvGlowButton("Clear", padBox);
  clear->setFixedSize(3 * 52 + 2 * 4, 30);
  clear->setFocusPolicy(Qt::NoFocus);
  connect(clear, &QPushButton::clicked, this, [this] { KeyPadPress(QString()); });
  pad->addWidget(clear, 4, 0, 1, 3);
  v->addWidget(padBox, 0, Qt::AlignHCenter);

  SummaryBox = new QWidget(w);
  auto* s = new QGridLayout(SummaryBox);
  s->setContentsMargins(0, 0, 0, 0);
  s->setVerticalSpacing(2);
  // The lambda sum uses the same counter as row above but fills a new grid, so it starts again at
  // 0.
  r = 0;
  const auto sum = [&](const QString& caption, QLineEdit* box) {
    QLabel* label = Caption(caption, w);
    s->addWidget(label, r, 0);
    s->addWidget(box, r++, 1);
    // What was paid out or received stays visible even in a blind count. The comparison finds it
    // because the member is assigned in the argument, before the body of the lambda runs.
    if (box != PayoutReceivedEdit) fExpectedFigures << label << box;
  };
  sum("Tender Type Total", TenderTypeTotalEdit = Box(w, "TenderTypeTotalEdit", true));
  sum("Payout or Payment Received", PayoutReceivedEdit = Box(w, "PayoutReceivedEdit", true));
  sum("Other Payouts", OtherPayoutsEdit = Box(w, "OtherPayoutsEdit", false));
  sum("Under / Over Banking", UnderOverEdit = Box(w, "UnderOverEdit", false));
  sum("Tips", TipsEdit = Box(w, "TipsEdit", false));
  sum("Turnover Based On Recon", TurnoverReconEdit = Box(w, "TurnoverReconEdit", true));
  sum("System Turnover", SystemTurnoverEdit = Box(w, "SystemTurnoverEdit", true));
  SystemTurnoverEdit->setToolTip("Sales Including VAT");
  sum("Balance", BalanceEdit = Box(w, "BalanceEdit", true));
  v->addWidget(SummaryBox);
  ReconProblemLabel = new QLabel(w);
  ReconProblemLabel->setWordWrap(true);
  QPalette pal = ReconProblemLabel->palette();
  pal.setColor(QPalette::WindowText, Qt::red);
  ReconProblemLabel->setPalette(pal);
  v->addWidget(ReconProblemLabel);
  v->addStretch(1);
  return w;
}

QWidget* TMoneyCountForm::BuildTenderSide() {
  auto* w = new QWidget(this);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(new QLabel("Count Tender Types Incl Payouts", w));
  TenderGrid = Grid(w, {"Tender Type", "System", "User", "Difference", "Tip"}, 130);
  // Opens the grid for editing again after Grid closed it; the item flags from SetCell then leave
  // only the User column editable.
  TenderGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  v->addWidget(TenderGrid, 3);
  auto* totals = new QHBoxLayout;
  TotalsLabel = new QLabel("Totals", w);
  totals->addWidget(TotalsLabel);
  totals->addStretch(1);
  UserTotalEdit = Box(w, "UserTotalEdit", false, 76);
  SystemTotalEdit = Box(w, "SystemTotalEdit", false, 76);
  DiffTotalEdit = Box(w, "DiffTotalEdit", false, 76);
  TipTotalEdit = Box(w, "TipTotalEdit", false, 76);
  for (QLineEdit* e : {SystemTotalEdit, UserTotalEdit, DiffTotalEdit, TipTotalEdit}) totals->addWidget(e);
  v->addLayout(totals);
  auto* under = new QHBoxLayout;
  TenderSaveBtn = Button("Save", w);
  ConsiderTipsBox = new QCheckBox("consider tips", w);
  under->addWidget(TenderSaveBtn);
  under->addStretch(1);
  under->addWidget(ConsiderTipsBox);
  v->addLayout(under);
  v->addWidget(new QLabel("Payout or Payment Received (System Payouts)", w));
  TillGrid = Grid(w, {"Description", "Type", "In / Out", "Amount"}, 110);
  v->addWidget(TillGrid, 2);
  v->addWidget(new QLabel("Non Banking Summary", w));
  NonBankingGrid = Grid(w, {"Non Banking Type", "Cost"}, 90);
  v->addWidget(NonBankingGrid, 1);
  for (QTableWidget* g : {TenderGrid, TillGrid, NonBankingGrid}) g->installEventFilter(this);
  return w;
}

// ---- showing the boxes ----

void TMoneyCountForm::ShowPairs() {
  // Only texts that differ are set, since setText would move the cursor in the box being typed in.
  // fFilling is a plain flag and not a counter, so this must not be called inside another filling
  // section: it would end that one early.
  fFilling = true;
  for (size_t k = 0; k < 14; ++k) {
    if (NumberEdits[k]->text() != Count.Number[k]) NumberEdits[k]->setText(Count.Number[k]);
    if (AmountEdits[k]->text() != Count.Amount[k]) AmountEdits[k]->setText(Count.Amount[k]);
    SetTextColour(AmountEdits[k], Count.Red[k] ? Qt::red : Qt::black);
  }
  fFilling = false;
}

void TMoneyCountForm::ShowCountBoxes() {
  CoinsTotalEdit->setText(Count.CoinsTotal);
  NotesTotalEdit->setText(Count.NotesTotal);
  TotalCountedEdit->setText(Count.TotalCounted);
  LessFloatEdit->setText(Count.LessFloat);
  CashToBankEdit->setText(Count.CashToBank);
  CountCheckEdit->setText(Count.CountCheck);
  // This box may be the one being typed in, so it is left alone when its text is already right.
  if (TipTotalEdit->text() != Count.TipsLeftOut) TipTotalEdit->setText(Count.TipsLeftOut);
  CountCheckLabel->setText(Count.CheckCaption);
  SetTextColour(CountCheckEdit, Count.CheckState == cashup::TCheckState::Short  ? QColor(Qt::red)
                                : Count.CheckState == cashup::TCheckState::Over ? QColor(0x80, 0, 0)
                                                                                : QColor(Qt::black));
}

// Fetches what the reconciliation starts from, so it has to run before Count reckons or makes the
// row to save. The three totals for user, system and difference are not fetched; ShowReconBoxes
// writes them from Count.
void TMoneyCountForm::ReadReconBoxes() {
  Count.OtherPayouts = OtherPayoutsEdit->text();
  Count.PayoutReceived = PayoutReceivedEdit->text();
  Count.UnderOver = UnderOverEdit->text();
  Count.Tips = TipsEdit->text();
  Count.SystemTurnover = SystemTurnoverEdit->text();
  Count.TenderTypeTotal = TenderTypeTotalEdit->text();
  Count.TurnoverRecon = TurnoverReconEdit->text();
  Count.Balance = BalanceEdit->text();
}

// Writes the results back. A box with the focus is skipped even if Count now holds another text,
// so a result meant for it appears at a later call, once the focus has moved on.
void TMoneyCountForm::ShowReconBoxes() {
  const std::pair<QLineEdit*, const QString*> boxes[] = {
      {UserTotalEdit, &Count.UserTotal},         {SystemTotalEdit, &Count.SystemTotal},
      {DiffTotalEdit, &Count.DiffTotal},         {TenderTypeTotalEdit, &Count.TenderTypeTotal},
      {PayoutReceivedEdit, &Count.PayoutReceived}, {OtherPayoutsEdit, &Count.OtherPayouts},
      {UnderOverEdit, &Count.UnderOver},         {TipsEdit, &Count.Tips},
      {TurnoverReconEdit, &Count.TurnoverRecon}, {SystemTurnoverEdit, &Count.SystemTurnover},
      {BalanceEdit, &Count.Balance},             {LessFloatEdit, &Count.LessFloat}};
  // The box being typed in keeps its text and cursor.
  for (const auto& [box, text] : boxes)
    if (box->text() != *text && !box->hasFocus()) box->setText(*text);
}

void TMoneyCountForm::ShowLists() {
  const cashup::RCashupFigures& f = fHost.Figures();
  // Copied together with filling the grid, because TenderCellChanged uses the grid's row number as
  // an index into Count.TenderLines. The two lists must keep the same order and length.
  Count.TenderLines = f.TenderLines;
  fFilling = true;
  TenderGrid->blockSignals(true);
  TenderGrid->setRowCount(int(f.TenderLines.size()));
  for (int i = 0; i < int(f.TenderLines.size()); ++i) {
    const cashup::RTenderLine& t = f.TenderLines[size_t(i)];
    SetCell(TenderGrid, i, 0, t.WAYOFPAYMENT);
    SetCell(TenderGrid, i, 1, BoxText(t.TOTAL));
    SetCell(TenderGrid, i, 2, BoxText(t.USERAMOUNT), true);
    TenderGrid->item(i, 2)->setBackground(MainForm ? MainForm->The_CL_Quelto : QColor(0xFB, 0xAD, 0x17));
    SetCell(TenderGrid, i, 3, BoxText(t.DIFF));
    SetCell(TenderGrid, i, 4, BoxText(t.TIP));
  }
  TenderGrid->blockSignals(false);
  TillGrid->setRowCount(int(f.TillTransactions.size()));
  for (int i = 0; i < int(f.TillTransactions.size()); ++i) {
    const cashup::RTillTransaction& t = f.TillTransactions[size_t(i)];
    SetCell(TillGrid, i, 0, t.Description);
    SetCell(TillGrid, i, 1, t.Method);
    SetCell(TillGrid, i, 2, t.InOUt);
    SetCell(TillGrid, i, 3, BoxText(t.Amount));
  }
  NonBankingGrid->setRowCount(int(f.PromotionLines.size()));
  for (int i = 0; i < int(f.PromotionLines.size()); ++i) {
    SetCell(NonBankingGrid, i, 0, f.PromotionLines[size_t(i)].PRODUCTNAME);
    SetCell(NonBankingGrid, i, 1, BoxText(f.PromotionLines[size_t(i)].COST));
  }
  fFilling = false;
}

void TMoneyCountForm::SetSilentView(bool pSilent) {
  // A blind count: nothing shows what the drawer should hold.
  for (QWidget* w : fExpectedFigures) w->setVisible(!pSilent);
  // Printing and preview go too, because the slip carries the system totals and the differences.
  for (QWidget* w : std::initializer_list<QWidget*>{TotalsLabel, UserTotalEdit, SystemTotalEdit, DiffTotalEdit,
                                                    TipTotalEdit, ConsiderTipsBox, PreviewBox, PrintBtn})
    w->setVisible(!pSilent);
  // Type and User stay, so the cashier can still enter amounts.
  for (int column : {1, 3, 4}) TenderGrid->setColumnHidden(column, pSilent);
}

// ---- preparing ----

void TMoneyCountForm::FormShow() { DoFormOnShow(); }

// The order matters: the stored choices are put back under fFilling, so that their signals do not
// start a count, and DoOnShow then reads them from the controls. Only after that are the tenders
// stored, since the cash line takes its amount from the finished count.
void TMoneyCountForm::DoFormOnShow() {
  DoCloseShift = false;
  SetSilentView(fHost.Silent());
  fFilling = true;
  const bool notIncluded = MainForm ? MainForm->GetBool_RegInfo("CReg", "MCount", false) : false;
  (notIncluded ? FloatNotIncluded : FloatIncluded)->setChecked(true);
  const int mode = platform::Registry().ReadInteger("CReg", "MCount_Index", 0);
  CountModeBox->setCurrentIndex(mode == 1 ? 1 : 0);
  fFilling = false;
  DoOnShow(true);
  if (MoneyDrop) {
    // A drop counts cash only: the tenders and the turnover are left off.
    TenderSide->hide();
    SummaryBox->hide();
    // Lets the layout take note of the hidden parts before the window shrinks to what is left.
    layout()->activate();
    adjustSize();
  } else {
    // Every tender nobody has counted yet takes its system total as counted.
    std::vector<std::pair<QString, std::pair<Currency, Currency>>> uncounted;
    // A user amount of zero is the mark of not counted. The pair is system total and counted
    // amount, so a tender with a total of 250.00 is stored with 250.00 as counted too.
    for (const cashup::RTenderLine& t : fHost.Figures().TenderLines)
      if (t.USERAMOUNT.IsZero()) uncounted.push_back({t.WAYOFPAYMENT, {t.TOTAL, t.TOTAL}});
    if (!uncounted.empty()) StoreTenders(uncounted);
    // Gives the cash line the cash really counted in place of the amount just stored, then reads
    // the lines again so that the grid shows them as stored.
    UpdateCashTender();
  }
}

// Sets up Count from the host and, if asked, from the stored row, then fills the lists and counts.
// CountModeChanged passes false, so that amounts typed but not yet saved are not replaced by the
// stored ones. If the row cannot be read, a message says so and the rest still runs.
void TMoneyCountForm::DoOnShow(bool pLoadSavedValues) {
  Count.ShowFlag = ShowFlag;
  Count.MoneyDrop = MoneyDrop;
  Count.AddFloat = AddFloat;
  Count.CountMode = CountModeBox->currentIndex() == 1 ? cashup::TCountMode::AllCash : cashup::TCountMode::CashupCash;
  Count.gCashup_Total = GetTotalCash();
  Count.gCashup_Float = fHost.ShiftFloat();
  if (pLoadSavedValues && fCHD_ID > 0) {
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      const cashup::RCashDrop row = cashup::LoadMoneyDrop(dmDBConnection->QueltoDBConnection.Db(), fCHD_ID);
      Count.ShowAmounts(row.Amounts);
      Count.OtherPayouts = BoxText(row.CHD_PAYOUT);
      Count.TurnoverRecon = BoxText(row.CHD_TOTAL);
      Count.Balance = BoxText(row.CHD_TBALANCE);
      // The amount due and the float stored with the row replace the host's current ones set
      // above; with fRealTime the current ones are put back below.
      Count.gCashup_Total = row.CHD_AMOUNTDUE;
      Count.gCashup_Float = row.CHD_FLOAT;
      ShowPairs();
      OtherPayoutsEdit->setText(Count.OtherPayouts);
      TurnoverReconEdit->setText(Count.TurnoverRecon);
      BalanceEdit->setText(Count.Balance);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The stored money count could not be read.\n" + e.Message());
    }
  }
  if (!MoneyDrop) SystemTurnoverEdit->setText(BoxText(fHost.Figures().Turnover));
  PayoutReceivedEdit->setText(BoxText(cashup::TMoneyCount::TillTransactionSum(fHost.Figures().TillTransactions)));
  if (fRealTime) {
    Count.gCashup_Total = GetTotalCash();
    Count.gCashup_Float = fHost.ShiftFloat();
  }
  ShowLists();
  // Comes after the loading because it applies the float and then runs both the count and the
  // reconciliation over everything set above.
  FloatChoiceChanged();
  if (MoneyDrop) {
    setWindowTitle("MONEY DROP");
    gCountType = QStringLiteral("moneydrop");
  }
}

// The cash to count against. With "Count all the cash" chosen, cash held is added: 500.00 expected
// and 200.00 held give 700.00, otherwise it stays at 500.00.
Currency TMoneyCountForm::GetTotalCash() const {
  const cashup::RCashupFigures& f = fHost.Figures();
  return CountModeBox->currentIndex() == 1 ? f.ExpectedCash + f.CashHeld : f.ExpectedCash;
}

// ---- counting ----

void TMoneyCountForm::NumberTyped(int i) {
  // Count takes the typed text, ShowPairs puts the resulting pair in the boxes, and only then does
  // BoxChanged count. That order is needed because CountTheMoney reads the amounts from the boxes
  // and would otherwise still see the old one. AmountTyped runs the same course from the other
  // box.
  if (fFilling) return;
  const cashup::RPairResult r = Count.TypeNumber(i, NumberEdits[size_t(i)]->text());
  if (!r.Message.isEmpty()) platform::ShowMessage(r.Message);
  ShowPairs();
  BoxChanged(NumberEdits[size_t(i)]);
}

void TMoneyCountForm::AmountTyped(int i) {
  if (fFilling) return;
  const cashup::RPairResult r = Count.TypeAmount(i, AmountEdits[size_t(i)]->text());
  if (!r.Message.isEmpty()) platform::ShowMessage(r.Message);
  ShowPairs();
  BoxChanged(AmountEdits[size_t(i)]);
}

void TMoneyCountForm::BoxChanged(QLineEdit* pBox) {
  CountTheMoney();
  // A timer already running is not started again, so steady typing stores the cash about once a
  // second and not on every key. The count on the screen, by contrast, follows each key.
  if (pBox->hasFocus() && !CashTimer->isActive()) CashTimer->start();
}

void TMoneyCountForm::CashTimerTimer() {
  // Stopped before the work: the timer repeats by itself, and the update may put up a message
  // during which it could tick again.
  CashTimer->stop();
  UpdateCashTender();
}

void TMoneyCountForm::CountTheMoney() {
  // The amounts, and not the numbers, go into the count. The inputs come from the boxes, so code
  // that changes one of them in Count has to show it first, or the old text is read back here.
  for (size_t k = 0; k < 14; ++k) Count.Amount[k] = AmountEdits[k]->text();
  Count.ConsiderTips = ConsiderTipsBox->isChecked();
  Count.TipsLeftOut = TipTotalEdit->text();
  Count.LessFloat = LessFloatEdit->text();
  Count.CountTheMoney();
  OTotal = Count.OTotal;
  ShowCountBoxes();
}

void TMoneyCountForm::Calc_Manual_Count() {
  if (fFilling) return;
  ReadReconBoxes();
  Count.CashHeld = fHost.Figures().CashHeld;
  Count.CountMode = CountModeBox->currentIndex() == 1 ? cashup::TCountMode::AllCash : cashup::TCountMode::CashupCash;
  const QString bad = Count.Calc_Manual_Count();
  // The returned text is the entry that could not be read, or empty. It goes into a label because
  // this runs on each key, where a message box would interrupt the typing.
  ReconProblemLabel->setText(bad.isEmpty() ? QString() : "\"" + bad + "\" is not a number.");
  ShowReconBoxes();
}

void TMoneyCountForm::FloatChoiceChanged() {
  Count.FloatChoice = FloatIncluded->isChecked() ? cashup::TFloatChoice::Included : cashup::TFloatChoice::NotIncluded;
  Count.ApplyFloatChoice();
  // Shown at once because CountTheMoney takes LessFloat from this box; without this line it would
  // put the former float back.
  LessFloatEdit->setText(Count.LessFloat);
  CountTheMoney();
  Calc_Manual_Count();
}

void TMoneyCountForm::CountModeChanged() {
  // Brings in the expected cash for the new mode while the pairs keep what was typed.
  DoOnShow(false);
  CountTheMoney();
  Calc_Manual_Count();
}

void TMoneyCountForm::ConsiderTipsClick() {
  CountTheMoney();
  Calc_Manual_Count();
}

// ---- the tenders ----

bool TMoneyCountForm::StoreTenders(
    const std::vector<std::pair<QString, std::pair<Currency, Currency>>>& pLines) {
  // All lines go in one unit, so a failure at the third tender also undoes the first two. Neither
  // the host's figures nor the grid is read again here; that is left to the caller.
  const QString failure = AsOneUnit([&] {
    for (const auto& [tender, values] : pLines) fHost.UpdateTenderEdit(fFloatID, tender, values.first, values.second);
  });
  if (!failure.isEmpty()) {
    platform::ShowMessage("The counted amounts could not be stored.\n" + failure + "\nPlease try again.");
    return false;
  }
  return true;
}

void TMoneyCountForm::UpdateCashTender() {
  if (!MoneyDrop) {
    for (const cashup::RTenderLine& t : fHost.Figures().TenderLines) {
      // The name is compared exactly, capital letter included, and the loop ends at the first
      // match.
      if (t.WAYOFPAYMENT != QLatin1String("Cash")) continue;
      StoreTenders({{t.WAYOFPAYMENT, {t.TOTAL, Count.CountedCash()}}});
      break;
    }
  }
  try {
    // Has to follow the store, since ShowLists draws from the host's figures. If reading fails, a
    // message is shown and the lists are drawn from the figures the host holds.
    fHost.RunTenderQuery();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The tender lines could not be read again.\n" + e.Message());
  }
  ShowLists();
  Calc_Manual_Count();
}

void TMoneyCountForm::TenderCellChanged(int pRow, int pColumn) {
  // Only the User column takes typed amounts. The row is checked against Count.TenderLines, the
  // copy made by ShowLists, because it serves as the index there.
  if (fFilling || pColumn != 2 || pRow < 0 || pRow >= int(Count.TenderLines.size())) return;
  const cashup::RTenderLine& line = Count.TenderLines[size_t(pRow)];
  const auto typed = cashup::BoxValue(TenderGrid->item(pRow, 2)->text());
  if (!typed) {
    platform::ShowMessage("\"" + TenderGrid->item(pRow, 2)->text() + "\" is not an amount.");
    // Putting the old amount back is itself a cell change; with signals on it would lead back into
    // this method and be stored.
    TenderGrid->blockSignals(true);
    TenderGrid->item(pRow, 2)->setText(BoxText(line.USERAMOUNT));
    TenderGrid->blockSignals(false);
    return;
  }
  // The Difference column changes when the lines are next read, by TenderSaveClick or
  // UpdateCashTender.
  StoreTenders({{line.WAYOFPAYMENT, {line.TOTAL, *typed}}});
}

void TMoneyCountForm::TenderSaveClick() {
  // An edit still open in the grid is posted first (moving off the cell commits it).
  TenderGrid->setCurrentItem(nullptr);
  try {
    fHost.RunTenderQuery();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The tender lines could not be read again.\n" + e.Message());
  }
  ShowLists();
  Calc_Manual_Count();
}

// ---- saving ----

bool TMoneyCountForm::DoMoneyCountSave() {
  // The method returns true only once the row is written. False has several causes, and this flag
  // marks one of them, the cashier answering No to the question below, so that SaveBtnClick can
  // tell it from a failure.
  fLastSaveDeclined = false;
  // With the Save button hidden nothing is stored, and so Close Shift does not go through either.
  if (SaveBtn->isHidden()) return false;
  CountTheMoney();
  const Currency sum = Count.AmountSum();
  // Beyond a million either way the cashier is asked first, which catches a mistyped amount.
  // Exactly 1000000 passes without the question.
  if (sum > Currency(1000000) || sum < Currency(-1000000)) {
    if (platform::MessageDlg("Continue?", platform::MsgType::Confirmation, platform::mbOK | platform::mbNo) !=
        platform::mrOk) {
      fLastSaveDeclined = true;
      return false;
    }
  }
  Count.FloatChoice = FloatIncluded->isChecked() ? cashup::TFloatChoice::Included : cashup::TFloatChoice::NotIncluded;
  ReadReconBoxes();
  cashup::TMoneyCount::RSaveInput in;
  in.Key = fCHD_ID;
  in.FloatID = fFloatID;
  in.Drawer = fHost.Drawer();
  in.User = MainForm ? MainForm->The_UserID : 0;
  in.TotalCashNow = GetTotalCash();
  QString badBox;
  // No row comes back when a box does not hold a number; badBox then has its text, and nothing has
  // been written yet.
  const std::optional<cashup::RCashDrop> row = Count.RowToSave(in, badBox);
  if (!row) {
    platform::ShowMessage("The money count was not saved: \"" + badBox + "\" is not a number.");
    return false;
  }
  if (MoneyDrop && AddFloat) gCountType = QStringLiteral("addcash");
  int key = -1;
  const QString failure =
      AsOneUnit([&] { key = cashup::SaveMoneyDrop(dmDBConnection->QueltoDBConnection.Db(), *row); });
  if (!failure.isEmpty()) {
    if (MainForm) MainForm->LogError(("Money count not saved: " + failure).left(150), -1, "TMoneyCountForm");
    platform::ShowMessage("The money count could not be saved.\n" + failure + "\nPlease try again.");
    return false;
  }
  // Kept so that a further save passes this key on and DoOnShow can load the row.
  fCHD_ID = key;
  return true;
}

void TMoneyCountForm::SaveBtnClick() {
  if (DoMoneyCountSave()) {
    SetModalResult(platform::mrOk);
    return;
  }
  // Declining to go on closes as before; a write that failed keeps the count on the screen.
  if (fLastSaveDeclined) SetModalResult(platform::mrOk);
}

void TMoneyCountForm::CloseShiftBtnClick() {
  if (!DoMoneyCountSave()) return;
  // Reached only when the count has been stored. A declined question keeps the window open here,
  // unlike in SaveBtnClick.
  DoCloseShift = true;
  SetModalResult(platform::mrOk);
}

void TMoneyCountForm::ClearAllClick() {
  for (size_t k = 0; k < 14; ++k) {
    // Count is cleared before the boxes, because ShowPairs copies it to the screen and would
    // otherwise bring the old amounts back.
    Count.Number[k].clear();
    Count.Amount[k].clear();
    Count.Red[k] = false;
  }
  ShowPairs();
  // Reaches each line edit in the window, the reconciliation boxes included. clear() does not
  // raise textEdited, so nothing is reckoned box by box. The float stays, as it is not something
  // that was counted.
  for (QLineEdit* e : findChildren<QLineEdit*>())
    if (e != LessFloatEdit) e->clear();
  BalanceEdit->setText(BoxText(Currency()));
  OTotal = Currency();
  // UpdateCashTender does not run the count again, so the total in Count is set to zero by hand
  // before the cash line is stored.
  Count.OTotal = Currency();
  UpdateCashTender();
}

// ---- the drawer ----

void TMoneyCountForm::OpenDrawerClick() {
  if (!MainForm) return;
  if (!MainForm->DrawFlag) {
    platform::ShowMessage("Cash drawer is not enabled in the program options");
    return;
  }
  // Cleared first so that a yes left from an earlier prompt does not open the drawer; after the
  // prompt both a user found and a new yes are needed.
  MainForm->YesFlag = false;
  // The code grants this one opening; the prompt puts the signed-in user back afterwards.
  TPassword_Form prompt(this);
  prompt.PassNum = 23;
  prompt.getPassValue = false;
  prompt.ShowModal();
  if (!prompt.UserFound || !MainForm->YesFlag) return;
  if (!MainForm->OpenDrawer()) return;
  if (MainForm->ShowPole()) {
    MainForm->ClearPoleDisplay();
    MainForm->ShowPoleWelcome();
  }
  platform::ShowMessage("Cash drawer Opened!");
}

// ---- printing ----

platform::PreparedReport TMoneyCountForm::MoneyCountSlip() const {
  // Count is lent by pointer, which is enough because the report is prepared before this returns.
  // Nothing is counted again, so the slip shows the state of the last count.
  cashup::RMoneyCountSlipData d;
  d.Count = &Count;
  d.Context.Company = MainForm ? MainForm->Get_CompInfo("Company") : QString();
  d.Context.FloatID = fFloatID;
  d.Context.PeriodStart = fHost.StartDate();
  d.Context.PeriodEnd = fHost.EndDate();
  const cashup::RCashupFigures& f = fHost.Figures();
  d.TenderLines = f.TenderLines;
  d.TillTransactions = f.TillTransactions;
  d.PromotionLines = f.PromotionLines;
  d.UsersWorked = f.UsersWorked;
  d.PrintDate = platform::Clock::Now();
  return cashup::PrepareMoneyCountSlip(d);
}

bool TMoneyCountForm::DoPrintMoneyCount(const QString& pFileName) {
  try {
    // A ticked Preview box comes before both file name and printer, so neither a file nor paper is
    // produced directly. A file name in turn comes before the printer.
    if (PreviewBox->isChecked()) {
      MoneyCountSlip().ShowPreview();
      return true;
    }
    if (!pFileName.isEmpty()) {
      MoneyCountSlip().SavePdf(pFileName);
      return true;
    }
    const QString printer = MainForm ? MainForm->SlipRawPrinter() : QString();
    if (printer.isEmpty()) {
      // No printer at all: the count is offered as a PDF file rather than lost.
      if (reprint::InstalledPrinterNames().isEmpty()) {
        reprint::OfferPdf(MoneyCountSlip(), "money count",
                 "MoneyCount_" + platform::Clock::Now().toString("yyyyMMdd_HHmmss") + ".pdf");
        return true;
      }
      platform::ShowMessage("Use program options to setup printers");
      return false;
    }
    PrintSlipPages(MoneyCountSlip(), printer, 1, QStringLiteral("MoneyCount"));
    return true;
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage("The money count could not be printed.\n" + (pe ? pe->Message() : QString(e.what())));
    return false;
  }
}

void TMoneyCountForm::btnPrintClick() { DoPrintMoneyCount(QString()); }

void TMoneyCountForm::BitBtn4Click() {
  const QString printer = MainForm ? MainForm->SlipRawPrinter() : QString();
  try {
    const platform::PreparedReport report =
        cashup::PrepareCashupTemplate(MainForm ? MainForm->Get_CompInfo("COMPANY") : QString());
    // With no slip printer set and no preview wanted, the PDF is offered only if no printer is
    // installed at all.
    if (printer.isEmpty() && !PreviewBox->isChecked()) {
      if (reprint::InstalledPrinterNames().isEmpty()) reprint::OfferPdf(report, "cash-up template", "CashupTemplate.pdf");
      return;
    }
    if (PreviewBox->isChecked()) report.ShowPreview();
    else PrintSlipPages(report, printer, 1, QStringLiteral("MoneyCount"));
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::ShowMessage("The template could not be printed.\n" + (pe ? pe->Message() : QString(e.what())));
  }
}

// ---- keys and closing ----

void TMoneyCountForm::KeyPadPress(const QString& pKey) {
  QLineEdit* target = fKeyPadTarget;
  // There is no target until one of the watched boxes has had the focus, and a read-only box is
  // left alone.
  if (!target || target->isReadOnly()) return;
  if (pKey.isEmpty()) target->clear();
  else if (pKey == QLatin1String("<-")) target->backspace();
  else target->insert(pKey);
  // The focus comes first because BoxChanged starts the timer only for a box that has it. The
  // signal is then raised by hand, since clear() does not raise textEdited and the count would
  // miss the change.
  target->setFocus();
  emit target->textEdited(target->text());
}

bool TMoneyCountForm::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box && event->type() == QEvent::FocusIn) {
    fKeyPadTarget = box;
    KeyPad_FormName = objectName();
    KeyPad_CompName = box->objectName();
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Delete is swallowed on the three grids themselves; the open editor of a cell is a widget of
    // its own and is not watched here.
    if (qobject_cast<QTableWidget*>(watched) && key->key() == Qt::Key_Delete) return true;
    const auto it = std::find(NumberEdits.begin(), NumberEdits.end(), box);
    if (box && it != NumberEdits.end()) {
      const int i = int(it - NumberEdits.begin());
      if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Down and Enter stop at the last denomination, while Up goes round from the first to the
        // last. The keys are used up even when the focus stays, so Enter does not travel on to the
        // form.
        if (i < 13) NumberEdits[size_t(i + 1)]->setFocus();
        return true;
      }
      if (key->key() == Qt::Key_Up) {
        NumberEdits[size_t(i == 0 ? 13 : i - 1)]->setFocus();
        return true;
      }
    }
  }
  return platform::Form::eventFilter(watched, event);
}

void TMoneyCountForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    SetModalResult(platform::mrCancel);
    return;
  }
  if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_O || event->key() == 111)) {
    OpenDrawerClick();
    return;
  }
  platform::Form::keyPressEvent(event);
}

void TMoneyCountForm::FormClose() {
  // Keeps a late tick from storing tenders after the window has closed.
  CashTimer->stop();
  platform::Registry reg;
  // True means that the float is not included. DoFormOnShow reads both values back under the same
  // names, so a change here has to be made there too.
  reg.WriteBool("CReg", "MCount", FloatNotIncluded->isChecked());
  reg.WriteInteger("CReg", "MCount_Index", CountModeBox->currentIndex());
}

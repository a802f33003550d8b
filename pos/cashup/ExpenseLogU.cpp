// The expense screens: amount entry by digits, the expense log's period and title, the edit dialog and the
// printable list, and the fixed expenses list around them.
#include "pos/cashup/ExpenseLogU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/settings/SelectDateU.h"

using platform::Currency;

namespace {

TAdvGlowButton* Button(const QString& caption, QWidget* parent) {
  // The parent owns the button and deletes it, as with the other widgets made by these helpers.
  auto* b = new TAdvGlowButton(caption, parent);
  b->setMinimumSize(120, 32);
  return b;
}

QComboBox* YesNo(QWidget* parent) {
  auto* c = new QComboBox(parent);
  // "yes" comes first and is therefore the starting choice. The forms select by these exact texts,
  // and setCurrentText on a list that cannot be typed in ignores a text it does not hold.
  c->addItems({"yes", "no"});
  return c;
}

QTableWidget* EmptyGrid(const QStringList& columns, QWidget* parent) {
  auto* g = new QTableWidget(0, int(columns.size()), parent);
  g->setHorizontalHeaderLabels(columns);
  g->verticalHeader()->setVisible(false);
  // Cells cannot be edited in place, which leaves a double click free to open the edit dialog in
  // the expense log.
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return g;
}

bool IsEnter(QEvent* event) {
  // The type is checked before the cast because an event filter sees every kind of event, and only
  // key events may be read as QKeyEvent. Key_Return is the main Enter key, Key_Enter the one on
  // the keypad.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// ---- amount entry ----

TDigitAmount::TDigitAmount(QLineEdit* pBox, QObject* parent) : QObject(parent), fBox(pBox) {
  // A read-only box inserts no typed characters itself, so what it shows changes only through this
  // filter or through code that sets its text.
  fBox->setReadOnly(true);
  fBox->installEventFilter(this);
}

// Digits are gathered in num on key press and turned into an amount on key release. Typing 1, 2,
// 5, 0 builds "1250" and the box ends at 12.50. Returning true keeps the event from the box, false
// passes it on.
bool TDigitAmount::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fBox) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
      // Coming back to the box starts a new number. The old amount stays visible, and in Curr1,
      // until the first digit replaces it.
      num.clear();
      return false;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Only digits from the numeric keypad count. Those of the top row fall through to the
      // read-only box, which does not insert them.
      if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && (key->modifiers() & Qt::KeypadModifier)) {
        // Twelve digits of cents is as much as an amount here can hold.
        if (num.size() < 12) num += QChar('0' + (key->key() - Qt::Key_0));
        // Also reached when the twelve digits are full: the extra digit is swallowed and the
        // amount stays as it is.
        return true;
      }
      if (key->key() == Qt::Key_Backspace) {
        // Backspace drops the whole entry and not just the last digit, so digits, text and Curr1
        // are reset together.
        num.clear();
        fBox->clear();
        Curr1 = Currency();
        return true;
      }
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter ends the number. With num empty, a key release that still arrives here cannot
        // compute the amount again. If no Next is set, the focus stays in the box.
        num.clear();
        if (Next) Next->setFocus();
        return true;
      }
      return false;
    }
    case QEvent::KeyRelease:
      // The check keeps a shown amount when a release comes without digits, such as that of the
      // Tab key that brought the focus here.
      if (!num.isEmpty()) {
        // Scale raw units make one whole unit, so Scale / 100 is one cent. "1250" is taken as 1250
        // cents, and twelve digits fit a 64-bit integer with ample room.
        Curr1 = Currency::FromRaw(num.toLongLong() * (Currency::Scale / 100));
        fBox->setText(Curr1.Format(2));
      }
      return false;
    default:
      return false;
  }
}

// Months count from 1 to 12, and Qt returns an empty string for other numbers. The C locale gives
// English names whatever the till's regional settings are.
QString ExpenseMonthName(int pMonth) { return QLocale::c().standaloneMonthName(pMonth); }

// Only month and year are shown, so the days of the two dates make no difference, and a period
// within one month names that month twice.
QString ExpensePeriodCaption(const QDateTime& pStart, const QDateTime& pEnd) {
  return "Expenses From " + ExpenseMonthName(pStart.date().month()) + " " + QString::number(pStart.date().year()) +
         " To " + ExpenseMonthName(pEnd.date().month()) + " " + QString::number(pEnd.date().year());
}

platform::Report ExpenseReport(const QString& pTitle) {
  platform::Report report;
  report.name = QStringLiteral("TExpenseReport");
  report.jobTitle = QStringLiteral("Expenses");
  platform::ReportBand& title = report.AddBand("Title", platform::ReportBandType::ReportTitle, 12);
  platform::ReportObject& heading = title.AddMemo("Heading", 0, 0, 180, 8, pTitle);
  heading.font.bold = true;
  heading.font.pointSize = 14;
  heading.allowExpressions = false;
  platform::ReportBand& columns = report.AddBand("Columns", platform::ReportBandType::PageHeader, 8);
  // The three arrays run in parallel and the loop below counts six entries, so a new column needs
  // all three extended and the bound raised. Each column ends just short of the next: the first
  // covers 0 to 68 and the second starts at 70.
  const char* captions[] = {"Description", "Amount", "Month", "Expense Year", "Vat Included", "Vat"};
  const double left[] = {0, 70, 95, 115, 140, 165};
  const double width[] = {68, 24, 19, 24, 24, 20};
  for (int i = 0; i < 6; ++i) {
    platform::ReportObject& c = columns.AddMemo(QString("Col%1").arg(i), left[i], 0, width[i], 6, captions[i]);
    c.font.bold = true;
    c.allowExpressions = false;
  }
  return report;
}

// ---- edit dialog ----

TEditExpense::TEditExpense(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("EditExpense");
  SetPosition(poOwnerFormCenter);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Description", this), 0, 0);
  grid->addWidget(DescriptionEdit = new QLineEdit(this), 0, 1);
  grid->addWidget(new QLabel("Amount", this), 1, 0);
  grid->addWidget(AmountEdit = new QLineEdit(this), 1, 1);
  grid->addWidget(new QLabel("Vat Incluseve", this), 2, 0);
  grid->addWidget(VatIncBox = YesNo(this), 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SaveBtn = Button("&Save", this));
  buttons->addWidget(CancelBtn = Button("&Cancel", this));
  grid->addLayout(buttons, 3, 0, 1, 2);
  // Takes over the amount box, so it is created after AmountEdit and VatIncBox exist. As a child
  // of the form it is deleted along with it.
  Amount = new TDigitAmount(AmountEdit, this);
  Amount->Next = VatIncBox;
  // The amount box is left out here because TDigitAmount filters it. Together they make Enter walk
  // from description to amount, to the VAT choice and on to Save.
  DescriptionEdit->installEventFilter(this);
  VatIncBox->installEventFilter(this);
  SetCancelButton(CancelBtn);
  // The buttons only set the modal result. The entered values stay in the edits, where the code
  // that opened the dialog can read them.
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

void TEditExpense::FormShow() { DescriptionEdit->setFocus(); }

bool TEditExpense::eventFilter(QObject* watched, QEvent* event) {
  // Other events go on to their widgets untouched. Enter is swallowed only when it has moved the
  // focus.
  if (!IsEnter(event)) return false;
  if (watched == DescriptionEdit) AmountEdit->setFocus();
  else if (watched == VatIncBox) SaveBtn->setFocus();
  else return false;
  return true;
}

// ---- expense log ----

TExpenseLogForm::TExpenseLogForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("ExpenseLogForm");
  setWindowTitle("Expense Log");
  SetPosition(poOwnerFormCenter);
  resize(820, 520);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  MonthComboBox = new QComboBox(this);
  // Added in calendar order, so an item's index is the month number less one. The code that reads
  // or sets this box relies on that.
  for (int m = 1; m <= 12; ++m) MonthComboBox->addItem(ExpenseMonthName(m));
  top->addWidget(MonthComboBox);
  top->addWidget(new QLabel("Year", this));
  YearEdit = new QSpinBox(this);
  // The arrows choose the year; the box itself is not typed in.
  YearEdit->setRange(2000, 2100);
  // The spin box keeps its text field as an inner child. Locking that child alone leaves the
  // arrows working, which setReadOnly on the spin box itself would not.
  if (auto* text = YearEdit->findChild<QLineEdit*>()) text->setReadOnly(true);
  top->addWidget(YearEdit);
  top->addWidget(GoBtn = Button("Go", this));
  top->addWidget(PickDateBtn = Button("&Pick Date", this));
  top->addStretch(1);
  root->addLayout(top);
  Heading = new QLabel(this);
  QFont f = Heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 3);
  Heading->setFont(f);
  root->addWidget(Heading);
  Grid = EmptyGrid({"Description", "Amount", "ExpenseMonth", "ExpenseYear", "VatInc", "Vat"}, this);
  Grid->installEventFilter(this);
  root->addWidget(Grid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(DeleteBtn = Button("&Delete", this));
  buttons->addWidget(EditBtn = Button("&Edit", this));
  buttons->addWidget(PrintBtn = Button("&Print", this));
  buttons->addStretch(1);
  buttons->addWidget(CloseBtn = Button("Close", this));
  root->addLayout(buttons);
  SetCancelButton(CloseBtn);
  const QDate today = platform::Clock::Date();
  // Both ends are the first of the month, at midnight: a period of one month is held as the same
  // date twice.
  StartDate = EndDate = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
  // Month and year are set before the signals are connected, so MonthComboBoxChange does not run
  // while the form is still being built.
  MonthComboBox->setCurrentIndex(today.month() - 1);
  YearEdit->setValue(today.year());
  ShowPeriodCaption();
  // activated fires only when the user picks an item, whereas valueChanged of the year also fires
  // when code sets it. Code that sets the month must therefore call MonthComboBoxChange itself, as
  // OperatingClick does.
  connect(MonthComboBox, QOverload<int>::of(&QComboBox::activated), this, [this] { MonthComboBoxChange(); });
  connect(YearEdit, QOverload<int>::of(&QSpinBox::valueChanged), this, [this] { MonthComboBoxChange(); });
  connect(GoBtn, &QPushButton::clicked, this, [this] { MonthComboBoxChange(); });
  connect(PickDateBtn, &QPushButton::clicked, this, [this] { PickDateClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { EditClick(); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

void TExpenseLogForm::MonthComboBoxChange() {
  // currentIndex is zero-based and QDate counts months from 1, hence the + 1. A range chosen
  // earlier with Pick Date is replaced.
  StartDate = EndDate = QDateTime(QDate(YearEdit->value(), MonthComboBox->currentIndex() + 1, 1), QTime(0, 0));
  ShowPeriodCaption();
}

void TExpenseLogForm::PickDateClick() {
  TSelectDateForm picker(this);
  // Cancel keeps the period as it was. A picked range changes the dates and the heading but not
  // the month and year boxes, which go on showing their last choice.
  if (picker.ShowModal() == platform::mrCancel) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  ShowPeriodCaption();
}

void TExpenseLogForm::ShowPeriodCaption() { Heading->setText(ExpensePeriodCaption(StartDate, EndDate)); }

void TExpenseLogForm::DeleteClick() {
  if (Grid->rowCount() == 0)
    platform::MessageDlg("Nothing to delete!", platform::MsgType::Information, platform::mbOK);
}

void TExpenseLogForm::EditClick() {
  const int row = Grid->currentRow();
  // currentRow is -1 when no cell is current, so both an empty list and a list without a current
  // row open no dialog.
  if (Grid->rowCount() == 0 || row < 0) return;
  // A cell that was never filled has no item, and item() then returns null. Such a cell reads as
  // empty text.
  const auto cell = [&](int c) { return Grid->item(row, c) ? Grid->item(row, c)->text() : QString(); };
  TEditExpense edit(this);
  edit.setWindowTitle("Edit..");
  edit.DescriptionEdit->setText(cell(0));
  // A cell that does not parse as an amount is shown as it stands, so the user sees the stored
  // text and not an empty box.
  const std::optional<Currency> amount = Currency::Parse(cell(1));
  edit.AmountEdit->setText(amount ? amount->Format(2) : cell(1));
  // Whatever is not exactly "yes" is shown as "no", since a text missing from the list would leave
  // the box on its first entry, "yes".
  edit.VatIncBox->setCurrentText(cell(4) == QLatin1String("yes") ? "yes" : "no");
  // The log is not bound to stored expenses: what the dialog returns is not kept.
  edit.ShowModal();
}

void TExpenseLogForm::PrintClick() {
  try {
    // The heading on screen becomes the title of the report, so the printed list names the period
    // last chosen, whether by month or by picked dates.
    ExpenseReport(Heading->text()).Prepare().ShowPreview();
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The expense list could not be shown: " + e.Message());
  }
}

void TExpenseLogForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    DeleteClick();
    return;
  }
  // Enter opens the edit dialog only while the grid has the focus. Elsewhere it goes on to the
  // base form along with the other keys.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Grid->hasFocus()) {
    EditClick();
    return;
  }
  Form::keyPressEvent(event);
}

// ---- fixed expenses ----

TFixedExpenseForm::TFixedExpenseForm(QWidget* owner) : platform::Form(owner, Qt::Window) {
  setObjectName("FixedExpenseForm");
  setWindowTitle("Fixed Expenses List");
  resize(980, 640);
  auto* root = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  Heading = new QLabel("Fixed Expenses", this);
  QFont f = Heading->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 3);
  Heading->setFont(f);
  left->addWidget(Heading);
  Grid = EmptyGrid({"Description", "Amount", "Active", "VatInc"}, this);
  left->addWidget(Grid, 1);
  auto* views = new QGridLayout;
  ViewGroup = new QButtonGroup(this);
  const char* viewNames[] = {"Show All Active", "Show All Not Active", "Show All VatInc", "Show All Not VatInc",
                             "Show All"};
  // The index doubles as the button's id in the group, and FormShow selects id 4, "Show All", by
  // it. Three buttons fit on a row: index 3 lands in row 1, column 0.
  for (int i = 0; i < 5; ++i) {
    auto* r = new QRadioButton(viewNames[i], this);
    ViewGroup->addButton(r, i);
    views->addWidget(r, i / 3, i % 3);
  }
  left->addLayout(views);
  root->addLayout(left, 3);

  auto* right = new QGridLayout;
  int row = 0;
  // Puts a caption and its widget on the same row and then steps row, which is captured by
  // reference. The order of the calls is therefore the order on screen.
  const auto add = [&](const QString& caption, QWidget* w) {
    right->addWidget(new QLabel(caption, this), row, 0);
    right->addWidget(w, row++, 1);
  };
  MonthBox = new QComboBox(this);
  for (int m = 1; m <= 12; ++m) MonthBox->addItem(ExpenseMonthName(m));
  add("Month", MonthBox);
  YearEdit = new QSpinBox(this);
  YearEdit->setRange(2000, 2100);
  add("Year", YearEdit);
  SelectExpense = new QComboBox(this);
  add("Select Expense", SelectExpense);
  add("Description", DescriptionEdit = new QLineEdit(this));
  add("Amount", AmountEdit = new QLineEdit(this));
  add("Active", ActiveBox = YesNo(this));
  add("Vat Incluseve", VatIncBox = YesNo(this));
  auto* buttons = new QGridLayout;
  AddBtn = Button("Ad&d", this);
  UpdateBtn = Button("&Update", this);
  RemoveBtn = Button("&Remove", this);
  ClearBtn = Button("&Clear", this);
  AddSelectedBtn = Button("Add &Selected", this);
  AllActiveBtn = Button("&All Active", this);
  MakeActiveBtn = Button("Make All Active", this);
  MakeNotActiveBtn = Button("Make All Not Active", this);
  OperatingBtn = Button("View &Operating Expenses", this);
  CloseBtn = Button("Close", this);
  // Fills two columns from left to right: OperatingBtn at index 8 lands in row 4, column 0. A
  // button added here also needs the loop's bound of 10 raised.
  TAdvGlowButton* const order[] = {AddBtn,       UpdateBtn,     RemoveBtn,        ClearBtn,     AddSelectedBtn,
                                   AllActiveBtn, MakeActiveBtn, MakeNotActiveBtn, OperatingBtn, CloseBtn};
  for (int i = 0; i < 10; ++i) buttons->addWidget(order[i], i / 2, i % 2);
  right->addLayout(buttons, row++, 0, 1, 2);
  // row now points past the last used row. Giving that empty row the stretch keeps the fields and
  // buttons together at the top.
  right->setRowStretch(row, 1);
  root->addLayout(right, 2);
  SetCancelButton(CloseBtn);

  Amount = new TDigitAmount(AmountEdit, this);
  // Enter leads from the expense choice to description, amount, active, VAT and the Update button.
  // This line is the link from amount to active; eventFilter supplies the others.
  Amount->Next = ActiveBox;
  for (QWidget* w : {static_cast<QWidget*>(DescriptionEdit), static_cast<QWidget*>(ActiveBox),
                     static_cast<QWidget*>(VatIncBox), static_cast<QWidget*>(SelectExpense)})
    w->installEventFilter(this);
  connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearEdits(); });
  connect(MakeActiveBtn, &QPushButton::clicked, this, [this] { SetAllActive(true); });
  connect(MakeNotActiveBtn, &QPushButton::clicked, this, [this] { SetAllActive(false); });
  connect(OperatingBtn, &QPushButton::clicked, this, [this] { OperatingClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
  // Add, Update, Remove, Add Selected, All Active, the views and the expense choice change nothing: the
  // list is not bound to stored expenses.
}

void TFixedExpenseForm::FormShow() {
  // Adding the flag to the current state keeps other state flags, where setting it alone would
  // clear them.
  setWindowState(windowState() | Qt::WindowMaximized);
  const QDate today = platform::Clock::Date();
  MonthBox->setCurrentIndex(today.month() - 1);
  YearEdit->setValue(today.year());
  ActiveBox->setCurrentText("yes");
  VatIncBox->setCurrentText("yes");
  // Drops digits left from an earlier entry, which a later key release in the amount box could
  // otherwise write back into it.
  Amount->num.clear();
  DescriptionEdit->clear();
  AmountEdit->clear();
  ViewGroup->button(4)->setChecked(true);
  Heading->setText("Fixed Expenses");
  DescriptionEdit->setFocus();
}

void TFixedExpenseForm::ClearEdits() {
  // Only the two text fields are emptied. The month, the year and the yes/no choices keep their
  // values for the next entry.
  DescriptionEdit->clear();
  AmountEdit->clear();
  DescriptionEdit->setFocus();
}

void TFixedExpenseForm::SetAllActive(bool pActive) {
  // With an empty list there is nothing to change, so the user is not asked either.
  if (Grid->rowCount() == 0) return;
  if (platform::MessageDlg(pActive ? "Make all the visible records ACTIVE?" : "Make all the visible records NOT active?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Column 2 is "Active". The table takes ownership of the new item and deletes the one it
  // replaces, so each row needs an item of its own.
  for (int r = 0; r < Grid->rowCount(); ++r) Grid->setItem(r, 2, new QTableWidgetItem(pActive ? "yes" : "no"));
}

void TFixedExpenseForm::OperatingClick() {
  // The log lives on the stack although this form is its parent. It is destroyed on return and
  // takes itself off the parent's list of children, so it is not deleted twice.
  TExpenseLogForm log(this);
  log.MonthComboBox->setCurrentIndex(MonthBox->currentIndex());
  log.YearEdit->setValue(YearEdit->value());
  // Needed because setting the month from code fires no activated signal, and setValue signals
  // only when the year really differs. Without this call the heading could still name the current
  // month.
  log.MonthComboBoxChange();
  log.ShowModal();
}

bool TFixedExpenseForm::eventFilter(QObject* watched, QEvent* event) {
  if (!IsEnter(event)) return false;
  if (watched == DescriptionEdit) AmountEdit->setFocus();
  else if (watched == ActiveBox) VatIncBox->setFocus();
  else if (watched == VatIncBox) UpdateBtn->setFocus();
  else if (watched == SelectExpense) {
    DescriptionEdit->setFocus();
    // The whole description is selected, so typing replaces it at once.
    DescriptionEdit->selectAll();
  } else return false;
  return true;
}

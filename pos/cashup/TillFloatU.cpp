/*
 * Holds two cash-up windows. The first lists the closed shifts of the cash-off window's drawer for
 * a date range and can load one back into that window, print the list, export selected rows or
 * flag a shift to be run again. SetDbGrid fills Rows and the grid together, and the handlers use a
 * grid row number as an index into Rows, so the grid must keep that order and must not be sorted
 * by itself. The second window changes the float amount, held both in MainForm and in the
 * registry.
 */
#include "pos/cashup/TillFloatU.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QLocale>
#include <algorithm>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/cashup/CashOffU.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace {

// The main transaction is started before the connection is handed out, so the caller's reads run
// inside it.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// The C locale keeps dates the same on each till, whatever its regional settings, in the grid, the
// export and the report.
QString When(const QDateTime& d) { return QLocale::c().toString(d, "dd/MM/yyyy HH:mm:ss"); }

// Headings for both the grid and the CSV file. They must stay in step with Cells, and SetDbGrid
// aligns by position: 0 and 1 centred, 4 to 7 to the right.
const QStringList kColumns{"Cash off no - Float ID", "Drawer", "Started", "Ended", "Cash on hand", "Counted",
                           "Difference", "Float", "First Name", "Last Name", "Location"};

QStringList Cells(const cashup::RShiftListRow& r) {
  const cashup::RShiftRow& s = r.Shift;
  return {QString::number(s.FLOATID), QString::number(s.CregNameID), When(s.StartShift), When(s.EndShift),
          s.Amount.Format(2), s.ActualAmount.Format(2), s.Difference.Format(2), s.FloatForShift.Format(2),
          r.FirstName, r.LastName, s.Location};
}

}  // namespace

// ---- "Closed shifts" ----

TTillFloatForm::TTillFloatForm(TCashOffForm* cashOff) : platform::Form(cashOff), fCashOff(cashOff) {
  setObjectName("TillFloatForm");
  setWindowTitle("Closed shifts");
  SetPosition(poScreenCenter);
  resize(980, 520);
  auto* root = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  root->setMenuBar(MainMenu);
  QMenu* file = MainMenu->addMenu("File");
  connect(file->addAction("open"), &QAction::triggered, this, [this] { Viewshifttotals1Click(); });
  connect(file->addAction("print..."), &QAction::triggered, this, [this] { print1Click(); });
  connect(file->addAction("Exit"), &QAction::triggered, this, [this] { Cloes1Click(); });
  QMenu* view = MainMenu->addMenu("View");
  connect(view->addAction("Date filter"), &QAction::triggered, this, [this] { Date1Click(); });

  auto* buttons = new QHBoxLayout;
  OpenBtn = new TAdvGlowButton("Open", this);
  FilterBtn = new TAdvGlowButton("Filter", this);
  for (TAdvGlowButton* b : {OpenBtn, FilterBtn}) {
    b->setMinimumSize(100, 34);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  root->addLayout(buttons);
  DBGrid1 = new QTableWidget(0, int(kColumns.size()), this);
  DBGrid1->setHorizontalHeaderLabels(kColumns);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected for the export; opening and re-running use the current row alone.
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Actions added to the grid become its context menu because of the ActionsContextMenu policy set
  // above.
  const auto popup = [this](const QString& caption, void (TTillFloatForm::*handler)()) {
    auto* a = new QAction(caption, DBGrid1);
    connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    DBGrid1->addAction(a);
  };
  popup("Select All", &TTillFloatForm::SelectAll1Click);
  popup("Export To CSV", &TTillFloatForm::ExportToCSV1Click);
  popup("Re run cashup", &TTillFloatForm::Reruncashup1Click);
  root->addWidget(DBGrid1, 1);
  connect(OpenBtn, &QPushButton::clicked, this, [this] { Viewshifttotals1Click(); });
  connect(FilterBtn, &QPushButton::clicked, this, [this] { Date1Click(); });
  connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Viewshifttotals1Click(); });
  // A hidden button gives SetCancelButton something to press, so cancelling closes the window
  // without a visible Close button.
  auto* esc = new QPushButton(this);
  esc->hide();
  connect(esc, &QPushButton::clicked, this, [this] { close(); });
  SetCancelButton(esc);
  // Comes last because it colours the buttons, which must exist by then.
  FormCreate();
}

void TTillFloatForm::FormCreate() {
  if (MainForm)
    for (TAdvGlowButton* b : {OpenBtn, FilterBtn}) MainForm->Set_BtnColors(b, false);
}

// Each showing resets the range to the current month, dropping an earlier filter: on 14 February
// 2023 it becomes 1 February 00:00 to 28 February 23:59:59.999.
void TTillFloatForm::FormShow() {
  EditFlag = false;
  const QDate today = platform::Clock::Now().date();
  StartDate = QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0));
  EndDate = QDateTime(QDate(today.year(), today.month(), today.daysInMonth()), QTime(23, 59, 59, 999));
  SetDbGrid();
}

void TTillFloatForm::SetDbGrid() {
  try {
    if (MainForm) MainForm->RefreshAllTables();
    // Cleared before the read, so if the read fails the message is followed by an empty grid and
    // not by the shifts of an earlier range.
    Rows.clear();
    // Only the dates of the range are passed on, not the times. A shift is left out when both
    // names are null; one name, even an empty string that is not null, is enough to list it.
    for (auto& r : cashup::ShiftsInPeriod(StoreDb(), fCashOff->DrawerID(), StartDate.date(), EndDate.date()))
      if (!r.FirstName.isNull() || !r.LastName.isNull()) Rows.push_back(std::move(r));
  } catch (const std::exception& e) {
    platform::MessageDlg(QString("The closed shifts could not be read.\n") + e.what() + "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
  DBGrid1->setRowCount(int(Rows.size()));
  for (int i = 0; i < int(Rows.size()); ++i) {
    const QStringList cells = Cells(Rows[size_t(i)]);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (c < 2) item->setTextAlignment(Qt::AlignCenter);
      else if (c >= 4 && c <= 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      DBGrid1->setItem(i, c, item);
    }
  }
  // Selecting the first row also makes it current, so Open works without a click in the list.
  if (!Rows.empty()) DBGrid1->selectRow(0);
}

void TTillFloatForm::Viewshifttotals1Click() {
  const int row = DBGrid1->currentRow();
  if (Rows.empty() || row < 0 || row >= int(Rows.size())) return;
  // A copy, so the values do not depend on Rows once the window is closed.
  const cashup::RShiftRow s = Rows[size_t(row)].Shift;
  TCashOffForm& c = *fCashOff;
  // The shift's period, number and amounts go into the cash-off window before From_last_shift is
  // called. If that call throws, these fields stay set, while the location and the buttons are
  // left as they were.
  c.EndDate = s.EndShift;
  c.CoffFilter = QString::number(s.FLOATID);
  c.StartDate = s.StartShift;
  c.Dif_Edit->setText(s.Difference.Format(2));
  c.Actual_Edit->setText(s.ActualAmount.Format(2));
  c.Float = s.FloatForShift.ToDouble();
  EditFlag = false;
  close();
  try {
    c.From_last_shift(false);
    c.LocationLabel->setText(s.Location);
    c.ShowCloseShiftControls(false);
    c.SaveChangesBtn->show();
    c.SaveShiftCashupTotals();
  } catch (const std::exception& e) {
    platform::MessageDlg(QString("The shift could not be shown.\n") + e.what() + "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
}

void TTillFloatForm::Date1Click() {
  TSelectDateForm picker(this);
  // Cancelling, or a picker without a valid start, keeps the present range and list.
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  SetDbGrid();
}

platform::PreparedReport TTillFloatForm::ShiftReport() const {
  using platform::ReportBandType;
  platform::Report r;
  r.name = "Cash off entries";
  r.page.width = 297;
  r.page.height = 210;
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 10);
  title.AddMemo("TitleMemo", 0, 0, 150, 8, "Cash off entries").font.bold = true;
  title.AddMemo("Printed", 150, 0, 127, 8, When(platform::Clock::Now())).hAlign = platform::ReportHAlign::Right;
  const QStringList captions{"Started", "Drawer", "Cash off entry", "Ended", "Amount",
                             "Counted", "Difference", "Float", "Done by"};
  // The widths add up to 277, as do the two title memos (150 + 127), leaving 20 of the 297 page
  // width. Captions, widths and the cells of each line are matched by index, nine of each, so a
  // new column needs all three.
  const double widths[] = {38, 16, 24, 38, 26, 26, 26, 24, 59};
  auto& header = r.AddBand("Header", ReportBandType::PageHeader, 6);
  double x = 0;
  for (int i = 0; i < captions.size(); ++i) {
    header.AddMemo("H" + QString::number(i), x, 0, widths[i], 6, captions[i]);
    x += widths[i];
  }
  // One band holds all the lines, so its height is worked out here: ten shifts give 68, with the
  // closing memo from 61 to 67.
  auto& lines = r.AddBand("Lines", ReportBandType::Summary, 6 * double(Rows.size()) + 8);
  for (size_t n = 0; n < Rows.size(); ++n) {
    const auto& row = Rows[n];
    const auto& s = row.Shift;
    const QStringList cells{When(s.StartShift), QString::number(s.CregNameID), QString::number(s.FLOATID),
                            When(s.EndShift), s.Amount.Format(2), s.ActualAmount.Format(2), s.Difference.Format(2),
                            s.FloatForShift.Format(2), row.LastName + " " + row.FirstName};
    x = 0;
    for (int i = 0; i < cells.size(); ++i) {
      auto& m = lines.AddMemo(QString("C%1_%2").arg(n).arg(i), x, 6 * double(n), widths[i], 6, cells[i]);
      // Names come from the database and must print as they are, not be evaluated as report
      // expressions.
      m.allowExpressions = false;
      x += widths[i];
    }
  }
  lines.AddMemo("End", 0, 6 * double(Rows.size()) + 1, 277, 6, "==END==").hAlign = platform::ReportHAlign::Center;
  return r.Prepare();
}

void TTillFloatForm::print1Click() {
  try {
    ShiftReport().ShowPreview();
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The list could not be printed: ") + e.what());
  }
}

QStringList TTillFloatForm::CsvLines() const {
  QStringList lines{platform::CsvLine(kColumns)};
  QList<int> rows;
  for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows << i.row();
  // The selection model may return rows in the order they were picked; sorting puts 5, 2, 3 back
  // into list order. With nothing selected the result is the heading line alone.
  std::sort(rows.begin(), rows.end());
  for (int r : rows)
    if (r >= 0 && r < int(Rows.size())) lines << platform::CsvLine(Cells(Rows[size_t(r)]));
  return lines;
}

void TTillFloatForm::ExportToCSV1Click() {
  const QString file = platform::Dialogs::Instance().SaveFileName("Cashup", "Cashup.CSV", "CSV files (*.csv)");
  // An empty name means no file was chosen, so nothing is written.
  if (file.isEmpty()) return;
  try {
    platform::WriteCsvFile(file, CsvLines());
  } catch (const std::exception& e) {
    platform::ShowMessage(QString("The file could not be saved: ") + e.what());
  }
}

void TTillFloatForm::Reruncashup1Click() {
  const int row = DBGrid1->currentRow();
  // The bounds test also covers an empty list, so Rows is not indexed without a row.
  if (row < 0 || row >= int(Rows.size())) return;
  if (platform::MessageDlg("Setting this flag will mark cashup to be run again - Not recommended. Continue?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Clears CASHEDOFF on this one shift row; its amounts and dates are not touched.
      ExecSql(db, "update FLOATINTILL set CASHEDOFF = false where FLOATID = ?", {Rows[size_t(row)].Shift.FLOATID});
    });
  } catch (const std::exception& e) {
    platform::MessageDlg(QString("The shift could not be flagged.\n") + e.what() + "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
}

// ---- "Float amount in cash draw" ----

TFloatForm::TFloatForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("FloatForm");
  setWindowTitle("Float amount in cash draw");
  SetPosition(poOwnerFormCenter);
  auto* root = new QVBoxLayout(this);
  CurrentLabel = new QLabel(this);
  root->addWidget(CurrentLabel);
  root->addWidget(new QLabel("Enter New Amount", this));
  Edit1 = new QLineEdit(this);
  Edit1->setMinimumHeight(34);
  root->addWidget(Edit1);
  auto* buttons = new QHBoxLayout;
  OkBtn = new QPushButton("&OK", this);
  CloseBtn = new QPushButton("Close", this);
  for (QPushButton* b : {OkBtn, CloseBtn}) {
    b->setMinimumSize(100, 34);
    buttons->addWidget(b);
  }
  root->addLayout(buttons);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  // Enter in the amount field does the same as OK.
  connect(Edit1, &QLineEdit::returnPressed, this, [this] { OkBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
  SetCancelButton(CloseBtn);
}

void TFloatForm::FormShow() {
  // Shows the registry's amount, 300 if none was stored; text that does not parse is shown as
  // zero.
  const QString stored = platform::Registry().ReadString("Float", "Amount", "300");
  CurrentLabel->setText("Current float amount  " + Currency::Parse(stored.trimmed()).value_or(Currency()).Format(2));
  Edit1->clear();
  Edit1->setFocus();
}

void TFloatForm::OkBtnClick() {
  const QString entry = Edit1->text().trimmed();
  // An empty entry and one that is not a number both leave the window open for another try.
  if (entry.isEmpty()) {
    platform::MessageDlg("No Changes was made to the Float total!", platform::MsgType::Information, platform::mbOK);
    return;
  }
  const auto amount = Currency::Parse(entry);
  if (!amount) {
    platform::ShowMessage("Only enter real values for the Float");
    return;
  }
  // Rounded to four decimals before the comparison, so an entry that differs only beyond them
  // counts as unchanged. Then nothing is stored or announced, yet the window still closes with
  // mrOk.
  Curr1 = amount->Rounded(4);
  const Currency old = MainForm ? MainForm->Float : Currency();
  if (Curr1 != old) {
    if (MainForm) MainForm->Float = Curr1;
    QString plain = Curr1.Format(4);
    while (plain.endsWith('0')) plain.chop(1);
    // The loop stops at the decimal point, which protects the zeros before it: 300.0000 becomes
    // "300." and then "300", while 250.5000 becomes "250.5".
    if (plain.endsWith('.')) plain.chop(1);
    platform::Registry().WriteString("Float", "Amount", plain);
    Edit1->clear();
    platform::MessageDlg("Float was changed from " + old.Format(2) + " to " + Curr1.Format(2),
                         platform::MsgType::Information, platform::mbOK);
  }
  SetModalResult(platform::mrOk);
  close();
}

/*
 * Reads a bank's comma-separated statement into batch rows under the direction of a stored
 * template, and gives the user a form to build such templates. The form loads the chosen template
 * into Shown, which serves the grid, the edit commands and the import alike. Edits go through
 * Change, which writes and then reloads the names and Shown from the store, so the grid follows
 * the database. An import collects the file's lines, cuts each into values, normalises the amount
 * and hands the texts to the batch; lines that do not fit are passed over.
 */
#include "pos/accounting/frmImport.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace accounting {

// Columns are stored counted from 1 and used counted from 0, so a stored 4 gives 3. A stored 0
// gives -1 and therefore reads as an instruction the template does not have.
int RImportTemplate::GetColumnIndex(const QString& pType) const {
  for (const RImportItem& i : Items)
    if (i.Type.compare(pType, Qt::CaseInsensitive) == 0) return i.Column - 1;
  return -1;
}

QString RImportTemplate::GetColumnFormat(const QString& pType) const {
  for (const RImportItem& i : Items)
    if (i.Type.compare(pType, Qt::CaseInsensitive) == 0) return i.Format;
  return {};
}

// Columns and start rows count from 1: a start row of 8 skips seven lines. The IDs are 0 because
// AddImportRow draws the real key when a row is stored. An unknown command gives an empty list.
QList<RImportItem> ReadyMadeLayout(const QString& pCommand) {
  if (pCommand == QLatin1String(kStandardBank))
    return {{0, "Start Row", 1, ""}, {0, "Date", 2, "YYYYMMDD"}, {0, "Description", 5, ""},
            {0, "Reference", 6, ""}, {0, "Amount", 4, ""}};
  if (pCommand == QLatin1String(kFnb))
    return {{0, "Start Row", 8, ""}, {0, "Date", 1, "YYYY/MM/DD"}, {0, "Description", 4, ""}, {0, "Amount", 2, ""}};
  if (pCommand == QLatin1String(kDebitCredit))
    return {{0, "Start Row", 17, ""},  {0, "Date", 1, "DD-MMM-YYYY"}, {0, "Description", 4, ""},
            {0, "Reference", 3, ""},   {0, "AmountDebit", 6, ""},     {0, "AmountCredit", 7, ""}};
  return {};
}

// ---- templates in the store ----

QStringList ImportNames(const QSqlDatabase& db) {
  QStringList names;
  QSqlQuery q = ExecSql(db, "select distinct IMP_NAME from IMPORTDATA where IMP_NAME is not null order by IMP_NAME");
  while (q.next()) names << q.value(0).toString();
  return names;
}

QString ExistingImportName(const QSqlDatabase& db, const QString& pName) {
  QSqlQuery q = ExecSql(db, "select first 1 IMP_NAME from IMPORTDATA where upper(IMP_NAME) = upper(?)",
                        {pName.trimmed()});
  return q.next() ? q.value(0).toString() : QString();
}

// The name must match exactly here, unlike in ExistingImportName. The order by key settles which
// row wins when a template holds the same instruction twice, as the lookups take the first.
RImportTemplate LoadImportTemplate(const QSqlDatabase& db, const QString& pName) {
  RImportTemplate t;
  t.Name = pName;
  QSqlQuery q = ExecSql(db,
                        "select IMP_ID, IMP_TYPE, IMP_COLUMN, IMP_FORMAT from IMPORTDATA where IMP_NAME = ? "
                        "order by IMP_ID",
                        {pName});
  while (q.next())
    t.Items.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()});
  return t;
}

// The name is trimmed before it is stored, which lets later exact lookups with a trimmed name find
// the row. The key comes from the generator, and both time stamps share one reading of the clock.
void AddImportRow(const QSqlDatabase& db, const QString& pName, const QString& pType, int pColumn,
                  const QString& pFormat, int pUserID) {
  const QDateTime now = platform::Clock::Now();
  ExecSql(db,
          "insert into IMPORTDATA (IMP_ID, IMP_NAME, IMP_TYPE, IMP_COLUMN, IMP_FORMAT, IMP_CREATEDBY, IMP_CREATEDON, "
          "IMP_UPDATEDON) values (?, ?, ?, ?, ?, ?, ?, ?)",
          {int(NextGeneratorValue("IMPORTDATA", db)), pName.trimmed(), pType, pColumn, pFormat.trimmed(), pUserID,
           now, now});
}

// ---- reading a statement ----

namespace {

// Numbers separated by "/" in the order the format's first letter of d, m and y gives.
std::optional<QDate> ReadSlashDate(const QString& pText, const QString& pFormat, int pThisYear) {
  const QStringList parts = pText.split('/');
  // Two parts are a date without a year, which then takes pThisYear.
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  QList<int> n;
  for (const QString& p : parts) {
    bool ok = false;
    const int v = p.trimmed().toInt(&ok);
    if (!ok || p.trimmed().isEmpty()) return std::nullopt;
    n << v;
  }
  // Only the first of the letters d, m and y decides the order: "DD/MM/YYYY" reads 5/3/2024 as 5
  // March, "MM/DD/YYYY" as 3 May. A format with none of them counts as month first.
  const qsizetype first = pFormat.toLower().indexOf(QRegularExpression("[dmy]"));
  const QChar lead = first < 0 ? QLatin1Char('m') : pFormat.toLower().at(first);
  int d, m, y = pThisYear;
  // Year first means year, month, day. Counting from the end also covers two parts: 3/15 gives
  // month 3, day 15.
  if (lead == 'y') {
    if (n.size() == 3) y = n[0];
    m = n[n.size() - 2];
    d = n[n.size() - 1];
  } else {
    (lead == 'd' ? d : m) = n[0];
    (lead == 'd' ? m : d) = n[1];
    if (n.size() == 3) y = n[2];
  }
  // A two-digit year falls in this century: 24 becomes 2024.
  if (y < 100) y += 2000;
  // QDate does not roll over, so 31/2 is invalid and yields no date.
  const QDate date(y, m, d);
  return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A cell written as ="0012" has lost its quotes by now; dropping the equals sign leaves 0012.
QString CleanText(const QString& v) { return QString(v).remove('=').trimmed(); }
// A blank amount counts as 0, and spaces between thousands go: "1 234.50" becomes "1234.50".
QString CleanNumber(const QString& v) {
  const QString t = v.trimmed();
  return t.isEmpty() ? QStringLiteral("0") : QString(t).remove(' ');
}

// The value at a column, or nullopt when the line has none there.
std::optional<QString> At(const QStringList& pValues, int pColumn) {
  if (pColumn < 0 || pColumn >= pValues.size()) return std::nullopt;
  return pValues.at(pColumn);
}

}  // namespace

// Brings text and format to a form with slashes, then lets ReadSlashDate pick the parts.
// "15-Mar-2024" with "DD-MMM-YYYY" becomes "15/3/2024" with "DD/MM/YYYY", where the month names
// are the locale's. The result is the start of that day, but the fallback pNow keeps its time.
QDateTime ParseStatementDate(const QString& pText, const QString& pFormat, const QLocale& pLocale,
                             const QDateTime& pNow) {
  QString text = pText, format = pFormat;
  // A short month name is replaced by its number. The spelling must match the locale's, case
  // included, and the search stops at the first month found.
  for (int month = 1; month <= 12; ++month) {
    const QString name = pLocale.monthName(month, QLocale::ShortFormat);
    if (!name.isEmpty() && text.contains(name)) {
      text = text.replace(name, QString::number(month)).trimmed();
      break;
    }
  }
  if (format.contains(QLatin1String("mmm"), Qt::CaseInsensitive))
    format = format.replace(QLatin1String("mmm"), QLatin1String("mm"), Qt::CaseInsensitive).trimmed();
  if (format.contains('-')) {
    format = format.replace('-', '/').trimmed();
    text = text.replace('-', '/').trimmed();
  } else if (!format.contains('/')) {
    // Without separators a slash is put wherever one letter changes to another: "YYYYMMDD" becomes
    // "YYYY/MMDD" by the pair YM and "YYYY/MM/DD" by MD.
    for (const char* pair : {"YM", "MY", "YD", "DY", "MD", "DM"}) {
      const qsizetype at = format.indexOf(QLatin1String(pair), 0, Qt::CaseInsensitive);
      if (at >= 0) format.insert(at + 1, '/');
    }
    // The text gets its slashes at the format's positions, from left to right. The second position
    // already counts the first slash, so the order matters: "20240315" becomes "2024/0315", then
    // "2024/03/15".
    for (int nth = 0, from = 0; nth < 2; ++nth) {
      const qsizetype slash = format.indexOf('/', from);
      if (slash < 0) break;
      text = text.left(slash) + '/' + text.mid(slash);
      from = int(slash) + 1;
    }
  }
  const auto date = ReadSlashDate(text, format, pNow.date().year());
  return date ? date->startOfDay() : pNow;
}

int ImportStatementLines(const QStringList& pLines, const RImportTemplate& pTemplate, QList<RBatchRow>& pRows,
                         const QLocale& pLocale, const QDateTime& pNow) {
  // Start row 8 gives index 7; a template without a start row begins at the first line.
  const int firstLine = std::max(0, pTemplate.GetColumnIndex("Start Row"));
  const QString dateFormat = pTemplate.GetColumnFormat("Date");
  const int description = pTemplate.GetColumnIndex("Description"), reference = pTemplate.GetColumnIndex("Reference"),
            date = pTemplate.GetColumnIndex("Date"), amountAt = pTemplate.GetColumnIndex("Amount"),
            debit = pTemplate.GetColumnIndex("AmountDebit"), credit = pTemplate.GetColumnIndex("AmountCredit");
  int added = 0;
  for (int i = firstLine; i < pLines.size(); ++i) {
    // Quotes go before the split: a quoted value with a comma splits there.
    const QString line = QString(pLines.at(i)).remove('"').trimmed();
    if (line.isEmpty()) continue;
    const QStringList values = line.split(',');
    // Tells two cases apart: an instruction missing from the template gives an empty text and the
    // line stays, while a column beyond the end of the line gives nullopt and the line is skipped.
    const auto text = [&](int column) -> std::optional<QString> {
      if (column < 0) return QString();
      const auto v = At(values, column);
      return v ? std::optional<QString>(CleanText(*v)) : std::nullopt;
    };
    const auto d = text(description), r = text(reference), t = text(date);
    if (!d || !r || !t) continue;
    QString amount = QStringLiteral("0");
    // A single signed column is taken over as text, sign included; whether it is a number is not
    // checked here.
    if (amountAt >= 0) {
      const auto v = At(values, amountAt);
      if (!v) continue;
      amount = CleanNumber(*v);
    }
    bool bad = false;
    // The debit column is tried first, and the credit column only while the amount is still "0". A
    // debit of 250 gives "-250" and the credit is not looked at; a blank debit with a credit of
    // 100 gives "100".
    for (const auto& [column, sign] : {std::pair{debit, -1}, std::pair{credit, 1}}) {
      if (column < 0 || amount != QLatin1String("0")) continue;
      const auto v = At(values, column);
      bool ok = false;
      const double value = v ? pLocale.toDouble(CleanNumber(*v), &ok) : 0;
      // A missing cell or one that is not a number in the locale rejects the whole line.
      if (!ok) {
        bad = true;
        break;
      }
      // The column decides the sign, so a debit the bank prints as -250 also ends up as -250. Zero
      // must be written as exactly "0", because the next round compares with that text.
      amount = value == 0 ? QStringLiteral("0")
                          : pLocale.toString(sign * std::abs(value), 'f', QLocale::FloatingPointShortest);
    }
    if (bad) continue;
    ImportBatchData(pRows, *d, *r, *t, amount, dateFormat, pLocale, pNow);
    ++added;
  }
  return added;
}

// All lines are collected before the first is added to pRows, so a failure while reading leaves
// the batch as it was.
QString ImportStatementFile(const QString& pFile, const RImportTemplate& pTemplate, QList<RBatchRow>& pRows,
                            const QLocale& pLocale, const QDateTime& pNow) {
  if (!QFileInfo(pFile).isFile()) return QStringLiteral("The system is not able to find the file");
  QStringList lines;
  try {
    // A record's raw text can span several lines. Splitting it again makes the start row count
    // lines of the file, not records.
    for (const platform::CsvRecord& record : platform::ReadCsvFile(pFile))
      lines << record.Raw.split(QRegularExpression("\r\n|\n|\r"));
  } catch (const platform::Exception& e) {
    return e.Message();
  }
  ImportStatementLines(lines, pTemplate, pRows, pLocale, pNow);
  return {};
}

}  // namespace accounting

// ---- "Data Import" ----

namespace {
QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }
const char* const kAlready = " alreay exist";
}  // namespace

// The form keeps a reference to pBatch, so the list must outlive it.
TfrmImportData::TfrmImportData(QList<accounting::RBatchRow>& pBatch, QWidget* owner)
    : platform::Form(owner), fBatch(pBatch) {
  setObjectName("frmImportData");
  setWindowTitle("Data Import");
  auto* layout = new QVBoxLayout(this);
  MainMenu = new QMenuBar(this);
  layout->setMenuBar(MainMenu);
  QMenu* add = MainMenu->addMenu("Add");
  add->addAction("Start Row", this, [this] { AddTemplateItem("Start Row"); });
  add->addAction("Description", this, [this] { AddTemplateItem("Description"); });
  add->addAction("Reference", this, [this] { AddTemplateItem("Reference"); });
  // The menu text differs from the stored type: GetColumnIndex and GetColumnFormat look for
  // "Date".
  add->addAction("Date Format", this, [this] { AddTemplateItem("Date"); });
  QMenu* amount = add->addMenu("Amount");
  amount->addAction("Amount - Same Column", this, [this] { AddTemplateItem("Amount"); });
  amount->addAction("Amount - Debit", this, [this] { AddTemplateItem("AmountDebit"); });
  amount->addAction("Amount - Credit", this, [this] { AddTemplateItem("AmountCredit"); });
  QMenu* edit = MainMenu->addMenu("Edit");
  edit->addAction("Edit Column Number", this, &TfrmImportData::EditColumnNumber);
  edit->addAction("Remove Row", this, &TfrmImportData::RemoveRow);
  edit->addAction("Remove All", this, &TfrmImportData::RemoveAll);
  QMenu* ready = MainMenu->addMenu("Import template");
  for (const char* command : {accounting::kStandardBank, accounting::kFnb, accounting::kDebitCredit})
    ready->addAction(command, this, [this, command] { AddReadyMade(command); });
  // Adds nothing; a custom template is built up with the items of the Add menu.
  ready->addAction("Custom", this, [] {
    platform::ShowMessage("Use the Add file menu item to add the columns required for your import");
  });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("Import Name", this));
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName("DBLookupComboBox1");
  DBLookupComboBox1->setMinimumWidth(260);
  top->addWidget(DBLookupComboBox1, 1);
  AddButton = new QPushButton("Add", this);
  top->addWidget(AddButton);
  layout->addLayout(top);
  DBGrid1 = new QTableWidget(0, 3, this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setHorizontalHeaderLabels({"Instruction", "Col\\Row No", "Format"});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* editNo = new QAction("Edit Col No", DBGrid1);
  connect(editNo, &QAction::triggered, this, &TfrmImportData::EditColumnNumber);
  auto* removeRow = new QAction("Remove Row", DBGrid1);
  connect(removeRow, &QAction::triggered, this, &TfrmImportData::RemoveRow);
  DBGrid1->addActions({editNo, removeRow});
  layout->addWidget(DBGrid1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  ImportButton = new QPushButton("Import", this);
  ExitButton = new QPushButton("Exit", this);
  bottom->addWidget(ImportButton);
  bottom->addWidget(ExitButton);
  layout->addLayout(bottom);
  SetCancelButton(ExitButton);
  resize(560, 420);

  // activated fires only when the user picks an entry, not when code refills the list, so
  // RefreshImportNames calls ShowImportRows itself.
  connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { ShowImportRows(); });
  // The button starts a new template from the Standard Bank layout, whose rows can then be edited.
  connect(AddButton, &QPushButton::clicked, this, [this] { AddReadyMade(accounting::kStandardBank); });
  connect(ImportButton, &QPushButton::clicked, this, &TfrmImportData::ImportClick);
  connect(ExitButton, &QPushButton::clicked, this, [this] { close(); });
}

void TfrmImportData::FormShow() { RefreshImportNames(QString()); }

// Refills the names and selects pSelect. An empty pSelect, or a name no longer in the store,
// selects nothing; the latter happens when a template's last row is removed, since names exist
// only through their rows.
void TfrmImportData::RefreshImportNames(const QString& pSelect) {
  try {
    const QStringList names = accounting::ImportNames(StoreDb());
    DBLookupComboBox1->clear();
    DBLookupComboBox1->addItems(names);
    // pSelect may refer to Shown.Name, so it has to be used before ShowImportRows below clears
    // Shown.
    DBLookupComboBox1->setCurrentIndex(pSelect.isEmpty() ? -1 : int(names.indexOf(pSelect)));
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  ShowImportRows();
}

void TfrmImportData::ShowImportRows() {
  // Cleared first, so that a failed load shows an empty grid and not the rows of the previous
  // template.
  Shown = {};
  const QString name = DBLookupComboBox1->currentText();
  if (!name.isEmpty()) {
    try {
      Shown = accounting::LoadImportTemplate(StoreDb(), name);
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
    }
  }
  DBGrid1->setRowCount(int(Shown.Items.size()));
  // Grid row r shows Shown.Items[r]. EditColumnNumber and RemoveRow find their item by the row
  // number, so the grid must not be sorted or filtered on its own.
  for (int r = 0; r < Shown.Items.size(); ++r) {
    const accounting::RImportItem& i = Shown.Items[r];
    DBGrid1->setItem(r, 0, new QTableWidgetItem(i.Type));
    DBGrid1->setItem(r, 1, new QTableWidgetItem(QString::number(i.Column)));
    DBGrid1->setItem(r, 2, new QTableWidgetItem(i.Format));
  }
  if (!Shown.Items.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

// Runs pWork as a write unit and reports a failure as a message. The reload follows in either
// case, so the form shows what is really stored.
void TfrmImportData::Change(const std::function<void(const QSqlDatabase&)>& pWork, const QString& pSelect) {
  try {
    RunWriteUnit(pWork);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  RefreshImportNames(pSelect);
}

// Cancel, a blank name, a failed lookup and a name already taken all return an empty string;
// callers just stop on it.
QString TfrmImportData::AskNewName() {
  QString name;
  if (!platform::Dialogs::Instance().InputQuery("Import Name", "Add new import", name)) return {};
  name = name.trimmed();
  if (name.isEmpty()) return {};
  QString existing;
  try {
    existing = accounting::ExistingImportName(StoreDb(), name);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return {};
  }
  if (!existing.isEmpty()) {
    platform::ShowMessage(name + kAlready);
    // Selects the stored spelling, which may differ in case from what was typed.
    RefreshImportNames(existing);
    return {};
  }
  return name;
}

void TfrmImportData::AddReadyMade(const QString& pCommand) {
  const QString name = AskNewName();
  if (name.isEmpty()) return;
  Change(
      [&](const QSqlDatabase& db) {
        // All rows of the layout are added within a single Change call, not one write unit per
        // row.
        for (const accounting::RImportItem& i : accounting::ReadyMadeLayout(pCommand))
          accounting::AddImportRow(db, name, i.Type, i.Column, i.Format, The_UserID);
      },
      name);
}

void TfrmImportData::AddTemplateItem(const QString& pType) {
  // With a template selected the item joins it; otherwise a name is asked for, and the first item
  // stored under it creates the template.
  QString name = DBLookupComboBox1->currentText().trimmed();
  if (name.isEmpty()) name = AskNewName();
  if (name.isEmpty()) {
    // An existing name typed in was selected instead.
    if (DBLookupComboBox1->currentIndex() < 0) platform::ShowMessage("Please enter a import name");
    return;
  }
  QString number;
  if (!platform::Dialogs::Instance().InputQuery("Number", "Enter Column\\Row number", number)) return;
  if (number.trimmed().isEmpty()) return;
  QString format = pType == QLatin1String("Date") ? QStringLiteral("YYYYMMDD") : QString();
  // The answer's result is not tested: cancelling this prompt does not stop the item from being
  // added.
  platform::Dialogs::Instance().InputQuery("Format", "Format of column?", format);
  bool ok = false;
  const int column = number.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Please ensure your number is an integer");
    return;
  }
  Change([&](const QSqlDatabase& db) { accounting::AddImportRow(db, name, pType, column, format, The_UserID); },
         name);
}

// Checks that a name is chosen and its template has rows. It does not look at the grid's
// selection; the callers take the first row when there is no current one.
bool TfrmImportData::HasSelectedRows() {
  if (DBLookupComboBox1->currentText().isEmpty()) {
    platform::ShowMessage("Please select an import name");
    return false;
  }
  if (Shown.Items.isEmpty()) {
    platform::ShowMessage("There is no information to delete");
    return false;
  }
  return true;
}

void TfrmImportData::EditColumnNumber() {
  if (!HasSelectedRows()) return;
  // A copy, because Change reloads Shown. With no current row the index -1 is raised to 0.
  const accounting::RImportItem item = Shown.Items.value(std::max(0, DBGrid1->currentRow()));
  QString number = QString::number(item.Column);
  if (!platform::Dialogs::Instance().InputQuery("Number", "Enter Column\\Row number", number)) return;
  bool ok = false;
  const int column = number.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("'" + number.trimmed() + "' is not a valid integer value");
    return;
  }
  Change([&](const QSqlDatabase& db) {
    ExecSql(db, "update IMPORTDATA set IMP_COLUMN = ? where IMP_ID = ?", {column, item.ID});
  }, Shown.Name);
}

void TfrmImportData::RemoveRow() {
  if (!HasSelectedRows()) return;
  const accounting::RImportItem item = Shown.Items.value(std::max(0, DBGrid1->currentRow()));
  if (platform::MessageDlg("Would you like to delete the selected row?\n " + item.Type,
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Deletes by key, so another row with the same instruction stays.
  Change([&](const QSqlDatabase& db) { ExecSql(db, "delete from IMPORTDATA where IMP_ID = ?", {item.ID}); },
         Shown.Name);
}

void TfrmImportData::RemoveAll() {
  if (!HasSelectedRows()) return;
  if (platform::MessageDlg("Would you like to clear your import list?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  // The name is copied before Change reloads Shown. The match ignores case, so rows under another
  // spelling of the name go as well, and afterwards no template is selected.
  const QString name = Shown.Name;
  Change([&](const QSqlDatabase& db) {
    ExecSql(db, "delete from IMPORTDATA where upper(IMP_NAME) = upper(?)", {name});
  }, QString());
}

void TfrmImportData::ImportClick() {
  if (DBLookupComboBox1->currentText().isEmpty()) {
    platform::ShowMessage("Select or add an import name");
    return;
  }
  const QString file = platform::Dialogs::Instance().OpenFileName("Import", QString(), "*.*");
  if (file.isEmpty()) return;
  ImportFile(file);
}

void TfrmImportData::ImportFile(const QString& pFile) {
  // Lines are appended to the caller's batch. On an error the form stays open for another file;
  // otherwise it closes, whatever number of lines fitted.
  const QString error = accounting::ImportStatementFile(pFile, Shown, fBatch, Locale, platform::Clock::Now());
  if (!error.isEmpty()) {
    platform::ShowMessage(error);
    return;
  }
  close();
}

/*
 * Lists the people born in a chosen month in a modal grid. LoadBirthdays turns clients or staff
 * into rows of eight texts, and the form copies these into its model under the titles of the same
 * mode. The month test for clients runs in SQL, while staff dates are text and are parsed and
 * filtered here. Showing the form selects the current month and loads it; each later choice of a
 * month loads again. Staff_Flag decides the mode and must be set before the form is shown.
 */
#include "pos/clients/BirthDayU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// One width for each of the eight columns, in the order of BirthdayTitles.
constexpr int kWidths[] = {245, 79, 90, 90, 90, 140, 130, 79};

QString Part(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

QString DateText(const QDate& d) { return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString(); }

// The staff's dates are kept as d/m/yyyy text.
QDate StaffDate(const QString& text) {
  // Exactly three parts are required: "7/3/1985" becomes 7 March 1985. Anything else, including
  // empty text or an impossible day such as 31/2/1990, gives an invalid date, which callers must
  // test for.
  const QStringList p = text.trimmed().split('/');
  if (p.size() != 3) return {};
  return QDate(p[2].toInt(), p[1].toInt(), p[0].toInt());
}

// Looks in Firebird's own catalogue, where names created without quotes are stored in upper case,
// so both arguments must be given in upper case.
bool HasColumn(const QSqlDatabase& db, const char* table, const char* column) {
  QSqlQuery q = ExecSql(db,
                        "select 1 from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?",
                        {QLatin1String(table), QLatin1String(column)});
  return q.next();
}

}  // namespace

QStringList BirthdayTitles(bool pStaff) {
  return {"Contact", "Birth date", "Tel", "Cel", "Fax", "Tel employer", "e Mail", pStaff ? "Employ date" : "Start date"};
}

// Both branches must fill the eight columns in title order: name, birth date, five contact texts,
// then the start or employment date. A new column needs a change in both, in the titles and in
// kWidths.
std::vector<RBirthday> LoadBirthdays(const QSqlDatabase& db, int pMonth, bool pStaff) {
  std::vector<RBirthday> rows;
  if (!pStaff) {
    QSqlQuery q = ExecSql(db,
                          "select LASTNAME, FIRSTNAME, COMPANY, DATEOFBIRTH, TEL, CELL, FAX, EMPLOYERTEL, EMAIL, "
                          "STARTDATE from CLIENTDETAILS where extract(month from DATEOFBIRTH) = ? order by DATEOFBIRTH",
                          {pMonth});
    while (q.next()) {
      RBirthday b;
      b.Born = q.value(3).toDate();
      b.Columns << Part(q.value(0)) + ' ' + Part(q.value(1)) + ' ' + Part(q.value(2)) << DateText(b.Born);
      for (int i = 4; i <= 8; ++i) b.Columns << Part(q.value(i));
      b.Columns << DateText(q.value(9).toDate());
      rows.push_back(std::move(b));
    }
    return rows;
  }
  // Telephone columns a store may not have read as empty.
  const QString friendTel = HasColumn(db, "USERS", "TELFRIEND") ? "TELFRIEND" : "null";
  const QString workTel = HasColumn(db, "USERS", "TELWORK") ? "TELWORK" : "null";
  QSqlQuery q = ExecSql(db, "select LASTNAME, FIRSTNAME, DATEOFBIRTH, TELHOME, TELMOBILE, " + friendTel + ", " + workTel +
                                ", EMAIL, DATEEMPLOYED from USERS");
  while (q.next()) {
    RBirthday b;
    b.Born = StaffDate(Part(q.value(2)));
    // Users without a readable birth date are left out here, since their month cannot be known.
    if (!b.Born.isValid() || b.Born.month() != pMonth) continue;
    b.Columns << Part(q.value(0)) + ' ' + Part(q.value(1)) << DateText(b.Born);
    for (int i = 3; i <= 7; ++i) b.Columns << Part(q.value(i));
    const QDate employed = StaffDate(Part(q.value(8)));
    // An employment date that does not parse is shown as it was typed, so the information is not
    // lost.
    b.Columns << (employed.isValid() ? DateText(employed) : Part(q.value(8)));
    rows.push_back(std::move(b));
  }
  // The database would order these dates as text, putting "10/3/1990" before "9/3/1950", so the
  // rows are sorted by the parsed date, oldest first. Equal dates keep the order they were read
  // in.
  std::stable_sort(rows.begin(), rows.end(), [](const RBirthday& a, const RBirthday& b) { return a.Born < b.Born; });
  return rows;
}

TBirthDayForm::TBirthDayForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("BirthDayForm");
  setWindowTitle("Birth dates");
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Heading = new QLabel(this);
  Heading->setObjectName("Heading");
  QFont f = Heading->font();
  f.setBold(true);
  Heading->setFont(f);
  MonthComboBox = new QComboBox(this);
  MonthComboBox->setObjectName("MonthComboBox");
  for (int m = 1; m <= 12; ++m) MonthComboBox->addItem(QLocale(QLocale::English).standaloneMonthName(m), m);
  top->addWidget(Heading);
  top->addWidget(MonthComboBox);
  top->addStretch(1);
  root->addLayout(top);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setModel(&Rows);
  DBGrid1->setSelectionMode(QAbstractItemView::NoSelection);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->installEventFilter(this);
  root->addWidget(DBGrid1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  CloseButton = new QPushButton("Close", this);
  bottom->addWidget(CloseButton);
  root->addLayout(bottom);
  resize(1000, 500);
  // The activated signal comes only from the user's choice, not from setCurrentIndex; that is why
  // FormShow calls MonthComboBoxChange itself.
  connect(MonthComboBox, &QComboBox::activated, this, [this] { MonthComboBoxChange(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { close(); });
  Staff_Flag = false;  // FormCreate
}

void TBirthDayForm::FormShow() {
  // The list starts with January at index 0, so October, month 10, is index 9; the load adds the 1
  // back.
  MonthComboBox->setCurrentIndex(platform::Clock::Date().month() - 1);
  MonthComboBoxChange();
}

void TBirthDayForm::MonthComboBoxChange() {
  platform::WaitCursor wait;
  const std::vector<RBirthday> found =
      LoadBirthdays(dmDBConnection->QueltoDBConnection.Db(), MonthComboBox->currentIndex() + 1, Staff_Flag);
  // Clearing the model removes titles and columns too, so the titles are set again each time and
  // the widths follow once the columns exist. An empty month still shows its titles.
  Rows.clear();
  Rows.setHorizontalHeaderLabels(BirthdayTitles(Staff_Flag));
  for (const RBirthday& b : found) {
    QList<QStandardItem*> cells;
    for (const QString& c : b.Columns) cells << new QStandardItem(c);
    Rows.appendRow(cells);
  }
  for (int i = 0; i < 8; ++i) DBGrid1->setColumnWidth(i, kWidths[i]);
  Heading->setText(Staff_Flag ? "Staff birthdays for the month of" : "Client birthdays for the month of");
}

bool TBirthDayForm::eventFilter(QObject* watched, QEvent* event) {
  // The Delete key in the grid does nothing.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

void ShowBirthdays(bool pStaff, QWidget* owner) {
  TBirthDayForm form(owner);
  // Set between construction and ShowModal: the constructor resets the flag, and FormShow already
  // loads by it.
  form.Staff_Flag = pStaff;
  form.ShowModal();
}

}  // namespace clients

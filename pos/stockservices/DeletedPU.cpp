/*
 * Reads two audit tables for a chosen period and shows them side by side as tabs of a read-only
 * window. ProductAudit and InvoiceAudit turn query rows into field names and display values; Open
 * runs both, then hands the results to the two datasets behind the grids. The product grid has
 * fixed columns from the constructor, while the invoice grid takes its columns from each read. The
 * date button leads to Open, and the context menu selects or exports the product rows through
 * MainForm.
 */
#include "pos/stockservices/DeletedPU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

// A deleted user leaves an empty name.
const char* kStaff = "trim(coalesce(U.FIRSTNAME, '') || ' ' || coalesce(U.LASTNAME, ''))";

// Dates become text in the C locale, so they look the same whatever the regional settings: 5 March
// 2024 shows as "05/03/2024". Null becomes an empty string, and other types pass through
// unchanged, so a number stays a number.
QVariant Shown(const QVariant& v) {
  if (v.isNull()) return QString();
  if (v.metaType().id() == QMetaType::QDateTime) return QLocale::c().toString(v.toDateTime(), "dd/MM/yyyy hh:mm:ss");
  if (v.metaType().id() == QMetaType::QDate) return QLocale::c().toString(v.toDate(), "dd/MM/yyyy");
  return v;
}

// A null price stays blank, which keeps a missing amount distinct from "0.00".
QString Money(const QVariant& v) { return v.isNull() ? QString() : platform::Currency::FromVariant(v).Format(2); }

}  // namespace

// Both end days belong to the period. The left join keeps audit rows whose user is gone, and
// PTRACKID as the last sort key gives rows with the same day and name a fixed order.
RAuditRows ProductAudit(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  QSqlQuery q = ExecSql(db,
                        QString("select T.PRODUCTNAME, T.TTYPE, %1, T.PRODUCTNAMEOLD, T.DDATE, T.DTIME, T.CATEGORIE, "
                                "T.RETAILPRICE, T.COSTPRICE, T.QUANTITY, T.PRODUCTID, T.PTRACKID from TRACKPRODUCT T "
                                "left join USERS U on U.USERID = T.DUSERID where T.DDATE >= ? and T.DDATE <= ? "
                                "order by T.DDATE, T.PRODUCTNAME, T.PTRACKID")
                            .arg(kStaff),
                        {pFrom, pTo});
  QList<QVariantList> rows;
  while (q.next()) {
    // Values are taken by position, so the select list, this list and the names returned below
    // must keep one order. DTIME is cut to its time of day because DDATE already shows the day.
    rows << QVariantList{q.value(0),
                         q.value(1),
                         q.value(2),
                         q.value(3),
                         Shown(q.value(4)),
                         q.value(5).isNull() ? QString() : QLocale::c().toString(q.value(5).toDateTime(), "hh:mm:ss"),
                         q.value(6),
                         Money(q.value(7)),
                         Money(q.value(8)),
                         q.value(9),
                         q.value(10),
                         q.value(11)};
  }
  // The constructor gives Products these same names, and the columns of DBGrid1 find their values
  // by them.
  return {{"PRODUCTNAME", "TTYPE", "STAFF", "PRODUCTNAMEOLD", "DDATE", "DTIME", "CATEGORIE", "RETAILPRICE", "COSTPRICE",
           "QUANTITY", "PRODUCTID", "PTRACKID"},
          rows};
}

// DATERECEIVED is compared with a half-open range of date-times. For 1 to 31 March the bounds are
// 1 March 00:00 and 1 April 00:00, so a line received on 31 March at 18:30 is still included.
RAuditRows InvoiceAudit(const QSqlDatabase& db, const QDate& pFrom, const QDate& pTo) {
  // Only the user's name comes from USERS: its codes have no place in an audit list.
  QSqlQuery q = ExecSql(db,
                        QString("select T.*, %1 as STAFF from TRACKINVOICE T left join USERS U on U.USERID = "
                                "T.DUSERID where T.DATERECEIVED >= ? and T.DATERECEIVED < ? "
                                "order by T.DDATE, T.PRODUCTNAME, T.GTRACKID")
                            .arg(kStaff),
                        {QDateTime(pFrom, QTime(0, 0)), QDateTime(pTo.addDays(1), QTime(0, 0))});
  // With T.* the columns are known only from the result. Upper-casing the names lets the search
  // for DTIME here and the test for STAFF in Open match.
  const QSqlRecord record = q.record();
  QStringList fields;
  for (int i = 0; i < record.count(); ++i) fields << record.fieldName(i).toUpper();
  // The audit time reads as a time beside its date, as in the product list.
  const int time = fields.indexOf("DTIME");
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList row;
    // Without a DTIME column the index is -1, which no column equals, so each value then simply
    // goes through Shown.
    for (int i = 0; i < record.count(); ++i)
      row << (i == time && !q.value(i).isNull() ? QLocale::c().toString(q.value(i).toDateTime(), "hh:mm:ss")
                                                 : Shown(q.value(i)));
    rows << row;
  }
  return {fields, rows};
}

}  // namespace stock

TDeletedPForm::TDeletedPForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("DeletedPForm");
  setWindowTitle("Product Audit");
  resize(980, 640);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  DateFilterBtn = new TAdvGlowButton("Date Filter", this);
  pictures::ShowOnButton(*DateFilterBtn, "date");
  DateFilterBtn->setMinimumSize(150, 58);
  top->addWidget(DateFilterBtn);
  Label1 = new QLabel("Date", this);
  Label1->setObjectName("Label1");
  QFont f = Label1->font();
  f.setBold(true);
  Label1->setFont(f);
  top->addWidget(Label1, 1);
  root->addLayout(top);

  PageControl1 = new QTabWidget(this);
  PageControl1->setTabPosition(QTabWidget::South);
  TabProducts = new QWidget;
  TabInvoices = new QWidget;
  PageControl1->addTab(TabProducts, "Products");
  PageControl1->addTab(TabInvoices, "Invoices");
  // Both grids are built alike: no editing in place, a dataset attached, and this form as event
  // filter, so that eventFilter sees their key presses first.
  const auto grid = [this](QWidget* tab, TClientDataSet& data) {
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    auto* g = new TDBGrid(tab);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->SetDataSet(&data);
    g->installEventFilter(this);
    v->addWidget(g);
    return g;
  };
  DBGrid1 = grid(TabProducts, Products);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid2 = grid(TabInvoices, Invoices);
  DBGrid2->setObjectName("DBGrid2");
  // The dataset starts with names but no rows, so the columns below have fields to refer to before
  // the first read. PRODUCTID and PTRACKID are held in the data without a column of their own.
  Products.SetData({"PRODUCTNAME", "TTYPE", "STAFF", "PRODUCTNAMEOLD", "DDATE", "DTIME", "CATEGORIE", "RETAILPRICE",
                    "COSTPRICE", "QUANTITY", "PRODUCTID", "PTRACKID"},
                   {});
  DBGrid1->Columns = {{"PRODUCTNAME", "Item name", 140, TAlignment::taLeftJustify},
                      {"TTYPE", "Tran Type", 70, TAlignment::taLeftJustify},
                      {"STAFF", "Done by", 115, TAlignment::taLeftJustify},
                      {"PRODUCTNAMEOLD", "Old Item Name", 140, TAlignment::taLeftJustify},
                      {"DDATE", "Tran Date", 85, TAlignment::taLeftJustify},
                      {"DTIME", "Tran Time", 70, TAlignment::taLeftJustify},
                      {"CATEGORIE", "Category", 85, TAlignment::taLeftJustify},
                      {"RETAILPRICE", "Retail", 70, TAlignment::taRightJustify},
                      {"COSTPRICE", "Cost", 70, TAlignment::taRightJustify},
                      {"QUANTITY", "In Stock Qty", 90, TAlignment::taRightJustify}};
  DBGrid1->RefreshGrid();
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Invoices.SetData({}, {});
  DBGrid2->RefreshGrid();
  root->addWidget(PageControl1, 1);
  PageControl1->setCurrentWidget(TabInvoices);

  Selectallrows1 = new QAction("Select all rows", DBGrid1);
  ExporttoCSV1 = new QAction("Export to CSV", DBGrid1);
  DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBGrid1->addAction(Selectallrows1);
  DBGrid1->addAction(ExporttoCSV1);

  connect(DateFilterBtn, &QPushButton::clicked, this, [this] { DateFilterBtnClick(); });
  connect(Selectallrows1, &QAction::triggered, this, [this] { Selectallrows1Click(); });
  connect(ExporttoCSV1, &QAction::triggered, this, [this] { ExporttoCSV1Click(); });
}

// The datasets are members and are destroyed before the base class deletes the child grids.
// Detaching them first keeps the grids from pointing at datasets that no longer exist.
TDeletedPForm::~TDeletedPForm() {
  DBGrid1->SetDataSet(nullptr);
  DBGrid2->SetDataSet(nullptr);
}

// Returning true swallows the key before the grid acts on it. This covers Delete alone; other
// events go on to the base class.
bool TDeletedPForm::eventFilter(QObject* watched, QEvent* event) {
  // Audit rows are never deleted from here.
  if ((watched == DBGrid1 || watched == DBGrid2) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

void TDeletedPForm::DateFilterBtnClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  // Open reads before it changes the lists, so after a failed read the previous rows and period
  // are still on screen.
  try {
    Open(picker.StartDate.date(), picker.EndDate.date());
  } catch (const std::exception& e) {
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    // A lost connection takes precedence in the message; otherwise the text comes from the
    // platform exception if it is one, else from what().
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.DropIfLost();
    platform::MessageDlg("The audit rows could not be read.\n" +
                             (lost ? QString::fromLatin1(kLostLinkMessage)
                                   : pe ? pe->Message() : QString::fromUtf8(e.what())) +
                             "\nPlease try again.",
                         platform::MsgType::Error, platform::mbOK);
  }
}

// Needs dmDBConnection to exist. Exceptions from the reads pass to the caller.
void TDeletedPForm::Open(const QDate& pFrom, const QDate& pTo) {
  dmDBConnection->MainTransaction.StartTransaction();
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  // Both lists change only once both are read.
  const stock::RAuditRows products = stock::ProductAudit(db, pFrom, pTo);
  const stock::RAuditRows invoices = stock::InvoiceAudit(db, pFrom, pTo);
  Products.SetData(products.Fields, products.Rows);
  Invoices.SetData(invoices.Fields, invoices.Rows);
  // The columns are rebuilt for each read; without the clear, a second period would append a
  // second set. Each is at least 90 pixels wide: a title measuring 100 gets 120, one measuring 50
  // gets 90.
  DBGrid2->Columns.clear();
  const QFontMetrics metrics(DBGrid2->horizontalHeader()->font());
  for (const QString& f : invoices.Fields) {
    const QString title = f == QLatin1String("STAFF") ? QStringLiteral("Done by") : f;
    DBGrid2->Columns << TColumn{f, title, std::max(90, metrics.horizontalAdvance(title) + 20), TAlignment::taLeftJustify};
  }
  StartDate = pFrom;
  EndDate = pTo;
  const QLocale locale = QLocale::system();
  Label1->setText("From " + locale.toString(pFrom, QLocale::ShortFormat) + "  to  " +
                  locale.toString(pTo, QLocale::ShortFormat));
  // A selection made on the previous rows would no longer fit the new ones, so it is dropped
  // before the grid is redrawn.
  for (TDBGrid* g : {DBGrid1, DBGrid2}) {
    g->ClearSelection();
    g->RefreshGrid();
  }
}

void TDeletedPForm::Selectallrows1Click() {
  if (MainForm) MainForm->SelectAllRows(DBGrid1);
}

// The box is cleared before the export fills it, and the file is saved only if the export returns
// true. The label text puts the period into the heading.
void TDeletedPForm::ExporttoCSV1Click() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(DBGrid1, "Edited products " + Label1->text(), false, QString()))
    MainForm->SaveCSV_FILE("Edited products.CSV");
}

// Drops the product rows but passes the same field names back, so the grid's columns still match
// the dataset.
void TDeletedPForm::FormClose() {
  Products.SetData(Products.FieldNames(), {});
  DBGrid1->ClearSelection();
  DBGrid1->RefreshGrid();
}

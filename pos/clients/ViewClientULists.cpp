// The accounts screen's read-only outputs: the client list report, the average discount, the birthdays,
// the client information, the sales history, and the grid exports.
#include <QtCore/QItemSelectionModel>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableView>
#include <map>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"
#include "platform/WaitCursor.h"
#include "pos/clients/BirthDayU.h"
#include "pos/clients/ClientInfoU.h"
#include "pos/clients/ClientProductsU.h"
#include "pos/clients/ViewClientU.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "shared/FDConnection.h"

namespace clients {

namespace {

// A grid of the screen as the CSV export reads it: its titles and cell texts, and the rows selected.
struct RGridCopy {
  TClientDataSet Data;
  TDBGrid Grid;
};

void CopyGrid(const QAbstractItemModel& m, const QList<int>& selected, RGridCopy& c) {
  QStringList fields;
  for (int col = 0; col < m.columnCount(); ++col) {
    fields << QStringLiteral("F%1").arg(col);
    c.Grid.Columns << TColumn{fields.last(), m.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()};
  }
  QList<QVariantList> rows;
  for (int r = 0; r < m.rowCount(); ++r) {
    QVariantList row;
    for (int col = 0; col < m.columnCount(); ++col) row << m.data(m.index(r, col), Qt::DisplayRole).toString();
    rows << row;
  }
  c.Data.SetData(fields, rows);
  c.Grid.SetDataSet(&c.Data);
  for (const int r : selected) c.Grid.SelectedRows << r;
}

QString Period(const TViewClientF& f) { return f.StartDateEdit->text() + " to " + f.EndDateEdit->text(); }

}  // namespace

bool TViewClientF::ExportGrid(QTableView* pGrid, const QString& pTitle, bool pAll) {
  if (pAll && pGrid == ClientGrid) ClientFilter.FetchAll();
  if (pAll) pGrid->selectAll();
  QList<int> rows;
  for (const QModelIndex& i : pGrid->selectionModel()->selectedRows()) rows << i.row();
  std::sort(rows.begin(), rows.end());
  RGridCopy copy;
  CopyGrid(*pGrid->model(), rows, copy);
  return MainForm->ExportToCSV(&copy.Grid, pTitle, false, QString());
}

void TViewClientF::Selectallrows1Click() {
  // Every match, not only the pages the grid has shown so far.
  ClientFilter.FetchAll();
  ClientGrid->selectAll();
}
void TViewClientF::Selectallrows2Click() { TransGrid->selectAll(); }
void TViewClientF::Selectallrows3Click() { PaymentGrid->selectAll(); }

void TViewClientF::ExporttoCSV1Click() {
  MainForm->ClearCSVBOX();
  if (ExportGrid(ClientGrid, "Client details filtered " + Period(*this), false))
    MainForm->SaveCSV_FILE("ClientDetails.CSV");
}

void TViewClientF::Exporttocsv2Click() {
  MainForm->ClearCSVBOX();
  if (ExportGrid(TransGrid, "Client transaction details filtered " + Period(*this), false))
    MainForm->SaveCSV_FILE("TransactionDetails.CSV");
}

void TViewClientF::ExporttoCSV3Click() {
  MainForm->ClearCSVBOX();
  if (ExportGrid(PaymentGrid, "Client payment details filtered " + Period(*this), false))
    MainForm->SaveCSV_FILE("ClientPaymentDetails.CSV");
}

void TViewClientF::ExportalltoCSV1Click() {
  MainForm->ClearCSVBOX();
  ExportGrid(ClientGrid, "Client details filtered " + Period(*this), true);
  ExportGrid(TransGrid, "Client transaction details filtered " + Period(*this), true);
  ExportGrid(PaymentGrid, "Client payment details filtered " + Period(*this), true);
  MainForm->SaveCSV_FILE("AllProductsSold.CSV");
}

void TViewClientF::ClientData1Click() {
  RGridCopy copy;
  {
    QSqlQuery q = ExecSql(Db(), "select d.*, a.* from CLIENTDETAILS d left join CLIENTACCOUNTS a on a.CLIENTID = d.CLIENTID");
    copy.Data.LoadFrom(q);
  }
  for (const QString& f : copy.Data.FieldNames()) copy.Grid.Columns << TColumn{f, f};
  copy.Grid.SetDataSet(&copy.Data);
  MainForm->SelectAllRows(&copy.Grid);
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(&copy.Grid, "Client List", false, QString())) MainForm->SaveCSV_FILE("ClientList.CSV");
}

void TViewClientF::Avgclientdiscount1Click() {
  double sum = 0;
  int count = 0;
  for (const int row : ClientFilter.ListedRows()) {
    if (Clients.Field(row, "STATUS") != QLatin1String("Active")) continue;
    sum += QLocale::c().toDouble(Clients.Field(row, "CDISC"));
    ++count;
  }
  // No active client has no average: it shows as 0.
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  const double avg = count > 0 ? sum / count : 0.0;
  platform::MessageDlg("Active client count " + QString::number(count) + " AVG client discount " +
                           locale.toString(avg, 'f', 2) + "%",
                       platform::MsgType::Information, platform::mbOK);
}

platform::PreparedReport TViewClientF::ClientListReport() const {
  // What the list does not hold, read once for every client.
  struct RExtra {
    QString Vat, Physical, Building, City, Code, Business, PriceCat;
  };
  std::map<int, RExtra> extra;
  QSqlQuery q = ExecSql(Db(), "select CLIENTID, VATREGNO, PHYSICALADDRESS, BUILDING, CITYPH, POSTALCODEPH, "
                              "TYPEOFBUSINESS, PRICECAT from CLIENTDETAILS");
  while (q.next())
    extra[q.value(0).toInt()] = {q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                                 q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                                 q.value(7).toString()};
  // Three blocks across: each record of the band holds three clients.
  std::vector<QVariantMap> rows;
  const std::vector<int> listed = ClientFilter.ListedRows();
  for (int r = 0; r < int(listed.size()); ++r) {
    const int row = listed[size_t(r)];
    const int id = Clients.Field(row, "CLIENTID").toInt();
    const RExtra& e = extra[id];
    const QStringList lines = {
        Clients.Field(row, "COMPANY") + " ID: " + QString::number(id) + " ",
        "VAT: " + e.Vat,
        "Contact: " + (Clients.Field(row, "FIRSTNAME") + " " + Clients.Field(row, "LASTNAME")).trimmed(),
        e.Physical,
        e.Building,
        e.City,
        e.Code,
        "Tel: " + Clients.Field(row, "TEL") + "  Fax: " + Clients.Field(row, "FAX"),
        "Cel: " + Clients.Field(row, "CELL"),
        "Category: " + e.PriceCat + " Disc: " + Clients.Field(row, "CDISC") + "%",
        e.Business,
        "Account & terms: " + Clients.Field(row, "ACCOUNTTYPE") + ", " + Clients.Field(row, "DAYACCOUNT") + " ",
        "",
        ""};
    if (r % 3 == 0) rows.emplace_back();
    rows.back()["Block" + QString::number(r % 3)] = lines.join('\n');
  }
  platform::ReportListDataSource source(rows);
  platform::Report report;
  report.name = "TClientRept";
  report.jobTitle = "ClientDetails";
  platform::ReportBand& title = report.AddBand("Title", platform::ReportBandType::ReportTitle, 14);
  platform::ReportObject& caption = title.AddMemo("Caption", 0, 0, 120, 8, "Client list");
  caption.font.pointSize = 14;
  caption.font.bold = true;
  title.AddMemo("PrintDate", 130, 0, 60, 8, QLocale().toString(platform::Clock::Date(), QLocale::ShortFormat))
      .hAlign = platform::ReportHAlign::Right;
  platform::ReportBand& detail = report.AddBand("Detail", platform::ReportBandType::MasterData, 66);
  detail.dataSource = "Clients";
  for (int k = 0; k < 3; ++k) {
    const QString n = QString::number(k);
    platform::ReportObject& block = detail.AddMemo("Block" + n, k * 63.3, 0, 62, 64, "[Block" + n + "]");
    block.font.pointSize = 8;
  }
  // The last record of a count that is no multiple of three leaves its other blocks empty.
  report.SetDataSource("Clients", &source);
  platform::PreparedReport prepared = report.Prepare();
  prepared.jobTitle = "ClientDetails";
  return prepared;
}

void TViewClientF::Printclients1Click() {
  const platform::PreparedReport r = ClientListReport();
  OutputReport(r, false);
}

void TViewClientF::Productlist1Click() { ShowClientReport(ClientFilter.rowCount() > 0 ? SelectedClientID() : 0, this); }

void TViewClientF::Birthdays1Click() { ShowBirthdays(false, this); }

void TViewClientF::ClientInfo1Click() {
  if (ClientFilter.rowCount() == 0 || SelectedRow() < 0) return;
  const int r = SelectedRow();
  const QString company = Clients.Field(r, "COMPANY");
  const QString name = !company.isEmpty()
                           ? company
                           : (Clients.Field(r, "FIRSTNAME") + " " + Clients.Field(r, "LASTNAME")).trimmed();
  TClientInfo info(SelectedClientID(), name, this);
  info.ShowModal();
}

}  // namespace clients

/*
 * Ranks clients by the summed TOTAL of their framing jobs and shows companies and persons in two
 * grids side by side, each with its own print button. Showing the form runs the two queries into
 * the form's datasets and then refreshes the grids bound to them. A print button hands the
 * matching dataset to TopClientsReport, which builds the page from the loaded rows without going
 * back to the database. The finished report goes to ReportOutput if one is set, otherwise to the
 * preview.
 */
#include "pos/framing/TopFrClients.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/framing/QuickFindU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace framing {

// The inner join leaves out jobs without a matching client row. The phone columns are part of the
// grouping, so two clients with the same company name share a row only when CELL, TEL and FAX
// agree as well.
void LoadCompanyTotals(const QSqlDatabase& db, TClientDataSet& rows) {
  QSqlQuery q = ExecSql(db,
                        "select C.COMPANY, sum(D.TOTAL) as TOTAL, C.CELL, C.TEL, C.FAX from FDETAIL D "
                        "join CLIENTDETAILS C on C.CLIENTID = D.CLIENTID where coalesce(C.COMPANY, '') <> '' "
                        "group by C.COMPANY, C.CELL, C.TEL, C.FAX order by 2 desc");
  rows.LoadFrom(q);
}

// Grouping by CLIENTID keeps two persons of the same name apart. A client with both a company and
// a last name counts in both rankings. `order by 4` means the fourth selected column, TOTAL, so a
// column inserted before it would change the ranking.
void LoadClientTotals(const QSqlDatabase& db, TClientDataSet& rows) {
  QSqlQuery q = ExecSql(db,
                        "select C.CLIENTID, C.FIRSTNAME, C.LASTNAME, sum(D.TOTAL) as TOTAL, C.CELL, C.TEL, C.FAX "
                        "from FDETAIL D join CLIENTDETAILS C on C.CLIENTID = D.CLIENTID "
                        "where coalesce(C.LASTNAME, '') <> '' "
                        "group by C.CLIENTID, C.FIRSTNAME, C.LASTNAME, C.CELL, C.TEL, C.FAX order by 4 desc");
  rows.LoadFrom(q);
}

platform::PreparedReport TopClientsReport(const TClientDataSet& rows, bool persons, const QDateTime& printed) {
  platform::Report r;
  r.name = "FrameTopClientRp";
  r.jobTitle = "Top clients";
  // Adds one text to a band and returns the object, so that a caller can style it further, as the
  // title does with italic.
  const auto text = [](platform::ReportBand& b, const QString& name, double left, double width, const QString& t,
                       ReportHAlign align = ReportHAlign::Left, double size = 10, bool bold = false) {
    platform::ReportObject& o = b.AddMemo(name, left, 0.5, width, 4.5);
    // Most texts come from client rows, so they are printed as they stand and not evaluated as
    // expressions.
    o.allowExpressions = false;
    o.SetLines({t});
    o.hAlign = align;
    o.font.pointSize = size;
    o.font.bold = bold;
    return &o;
  };
  platform::ReportBand& title = r.AddBand("TitleBand1", ReportBandType::ReportTitle, 14.6);
  text(title, "TitleLabel", 2.1, 100, "Top clients", ReportHAlign::Left, 12, true)->font.italic = true;
  // The C locale gives English month names whatever the machine's regional settings.
  title.AddMemo("PrintedLabel", 2.1, 7, 100, 5).SetLines({QLocale::c().toString(printed, "dd MMM yyyy HH:mm")});
  platform::ReportBand& head = r.AddBand("ColumnHeaderBand1", ReportBandType::Child, 5.6, "TitleBand1");
  head.frame.sides = platform::FrameTop | platform::FrameBottom;
  text(head, "NoHead", 0, 5.6, "No", ReportHAlign::Right, 10, true);
  text(head, "NameHead", 12.7, 45, "Client name", ReportHAlign::Left, 10, true);
  text(head, "TotalHead", 90, 21.1, "Total", ReportHAlign::Right, 10, true);
  text(head, "CellHead", 122.8, 20, "Sell", ReportHAlign::Left, 10, true);
  text(head, "TelHead", 143.9, 20, "Tel", ReportHAlign::Left, 10, true);
  text(head, "FaxHead", 165.1, 20, "Fax", ReportHAlign::Left, 10, true);
  // One detail band per row, in the ranking's order.
  const auto field = [&](int row, const char* name) {
    // A column the dataset does not have yields an invalid QVariant, whose text is empty.
    const int f = rows.FieldIndex(QString::fromLatin1(name));
    return f >= 0 ? rows.Value(row, f) : QVariant();
  };
  int n = 0;
  for (int bookmark = 0; bookmark < rows.RecordCount(); ++bookmark) {
    ++n;
    // Each line is a child of the band before it, which keeps the ranking's order: DetailBand1
    // hangs on ColumnHeaderBand1, DetailBand2 on DetailBand1. An empty ranking leaves just the
    // title and the column heads.
    platform::ReportBand& line = r.AddBand("DetailBand" + QString::number(n), ReportBandType::Child, 5.6,
                                           n == 1 ? QString("ColumnHeaderBand1") : "DetailBand" + QString::number(n - 1));
    text(line, "No", 0, 11.1, QString::number(n), ReportHAlign::Right, 9);
    text(line, "Name", 12.7, 46, field(bookmark, persons ? "LASTNAME" : "COMPANY").toString(), ReportHAlign::Left, 9);
    // The last name ends at 12.7 + 46 = 58.7 and the first name fills 59.3 to 89.3, just short of
    // the total at 90. Widening one means moving the next.
    if (persons) text(line, "FirstName", 59.3, 30, field(bookmark, "FIRSTNAME").toString(), ReportHAlign::Left, 9);
    text(line, "Total", 90, 22.4, Currency::FromVariant(field(bookmark, "TOTAL")).Format(2), ReportHAlign::Right, 9);
    text(line, "Cell", 122.8, 20, field(bookmark, "CELL").toString(), ReportHAlign::Left, 9);
    text(line, "Tel", 143.9, 20, field(bookmark, "TEL").toString(), ReportHAlign::Left, 9);
    text(line, "Fax", 165.1, 20, field(bookmark, "FAX").toString(), ReportHAlign::Left, 9);
  }
  return r.Prepare();
}

}  // namespace framing

TTopFramingForm::TTopFramingForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("TopFramingForm");
  setWindowTitle("Top framing clients");
  SetPosition(poOwnerFormCenter);
  auto* grid = new QGridLayout(this);
  CompanyGrid = new TDBGrid(this);
  CompanyGrid->setObjectName("CompanyGrid");
  framing::AddColumn(CompanyGrid, "COMPANY", "Company", 226);
  framing::AddColumn(CompanyGrid, "TOTAL", "Total", 93, 2);
  framing::AddColumn(CompanyGrid, "CELL", "Sell", 80);
  framing::AddColumn(CompanyGrid, "TEL", "Tel", 80);
  framing::AddColumn(CompanyGrid, "FAX", "Fax", 80);
  CompanyGrid->SetDataSet(&Companies);
  ClientGrid = new TDBGrid(this);
  ClientGrid->setObjectName("ClientGrid");
  framing::AddColumn(ClientGrid, "LASTNAME", "Last name", 125);
  framing::AddColumn(ClientGrid, "FIRSTNAME", "FirstName", 116);
  framing::AddColumn(ClientGrid, "TOTAL", "Total", 88, 2);
  framing::AddColumn(ClientGrid, "CELL", "Sell", 80);
  framing::AddColumn(ClientGrid, "TEL", "Tel", 80);
  framing::AddColumn(ClientGrid, "FAX", "Fax", 80);
  ClientGrid->SetDataSet(&Clients);
  PrintCompanyB = new QPushButton("Print", this);
  PrintCompanyB->setObjectName("PrintCompanyB");
  PrintClientB = new QPushButton("Print", this);
  PrintClientB->setObjectName("PrintClientB");
  grid->addWidget(new QLabel("Companies", this), 0, 0);
  grid->addWidget(new QLabel("Clients", this), 0, 1);
  grid->addWidget(CompanyGrid, 1, 0);
  grid->addWidget(ClientGrid, 1, 1);
  grid->addWidget(PrintCompanyB, 2, 0, Qt::AlignLeft);
  grid->addWidget(PrintClientB, 2, 1, Qt::AlignLeft);
  connect(PrintCompanyB, &QPushButton::clicked, this, [this] { PrintList(false); });
  connect(PrintClientB, &QPushButton::clicked, this, [this] { PrintList(true); });
  resize(1000, 600);
}

void TTopFramingForm::FormShow() {
  platform::WaitCursor wait;
  try {
    // Raised inside the try, before the connection pointer is used.
    if (!dmDBConnection) throw EDatabaseError("No store database connection");
    dmDBConnection->MainTransaction.StartTransaction();
    const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
    framing::LoadCompanyTotals(db, Companies);
    framing::LoadClientTotals(db, Clients);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
  // Runs after a failed load too, so the grids show whatever the datasets hold by then.
  CompanyGrid->RefreshGrid();
  ClientGrid->RefreshGrid();
}

void TTopFramingForm::PrintList(bool persons) {
  try {
    // `persons` picks both the dataset and the name columns. The two must agree, because the
    // company rows have no LASTNAME and would print without names.
    const platform::PreparedReport report =
        framing::TopClientsReport(persons ? Clients : Companies, persons, QDateTime::currentDateTime());
    if (ReportOutput)
      ReportOutput(report);
    else
      report.ShowPreview();
  } catch (const platform::Exception& e) {
    platform::MessageDlg(e.Message(), platform::MsgType::Error, platform::mbOK);
  }
}

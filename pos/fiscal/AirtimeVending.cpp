/*
 * Sells the prepaid lines of a paid sale one unit at a time, with the AIRTIME table as the record
 * of what was asked and answered. Process_Airtime logs a row for the unit, starts a request thread
 * and opens the progress window; the callback GloCell_API_Done stores the reply in that row and
 * prints the slip or enables the retry. A retry whose earlier answer was lost passes through
 * StatusDone first. These steps share the TAirtimeVending singleton, whose cached reply and fLost
 * set carry state between them. The request id ties thread, row and slip together, so it must not
 * change during retries.
 */
#include "pos/fiscal/AirtimeVending.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>
#include <QtGui/QTextDocument>
#include <QtGui/QTextOption>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/tender/SaleCompletion.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

// Created at the first vend and then reused, so each vend has to reset what the last one left in
// it. The callbacks test it for null before touching the window.
TfrmAirtime_Info* frmAirtime_Info = nullptr;

namespace airtime {

// PrintAirtime calls this without a test, so it must hold a callable: an empty std::function would
// throw std::bad_function_call.
std::function<void(const platform::PreparedReport&)> ShowSlip = [](const platform::PreparedReport& r) {
  r.ShowPreview();
};

namespace {

QSqlDatabase StoreDb() { return dmDBConnection->QueltoDBConnection.Db(); }

// Runs `work` as one write unit; rolls back and passes the failure on.
template <class F>
void InTransaction(F work) {
  // The result of `work` is not passed on, so callers bring values out through variables captured
  // by reference.
  RunWriteUnit([&](const QSqlDatabase&) { work(); });
}

// Keeps the first n UTF-16 units; shorter or empty text comes back unchanged.
QString Cut(const QString& s, int n) { return s.left(n); }

// Links a product category to the kind that buys it and to the kind that asks about such a buy
// later. VendKind searches by category and StatusKind by buy kind, so a new prepaid category
// starts with one row here; AsksNumber decides separately whether it needs a customer number.
struct RKindOf {
  const char* Category;
  const char* Kind;
  const char* Status;
};
// The Kind texts go to the request thread and the body builder as they stand, so changing a
// spelling here alone, even that of "aritimeBuy", changes the request that is sent. An empty
// Status means there is no status query, and Retry then sends the buy request directly.
const RKindOf kKinds[] = {{"Airtime", "aritimeBuy", "airtimeSale"},
                          {"Data Bundle", "bundleBuy", "bundleSale"},
                          {"Bill Payments", "billPayments", ""},
                          {"Airtime Vouchers", "voucherBuy", "voucherSale"}};

// Loops until there is an answer: cancelling or entering only blanks opens the prompt again with
// the preset, so the caller gets trimmed text that is never empty.
QString AskNumber(const QString& preset) {
  QString value = preset;
  for (;;) {
    QString answer = value;
    if (platform::Dialogs::Instance().InputQuery(QStringLiteral("GloCell:"), QStringLiteral("Customer Number:"),
                                                 answer) &&
        !answer.trimmed().isEmpty())
      return answer.trimmed();
  }
}

}  // namespace

// Quantities are summed over the links of a line. Serial number and price are among the group
// keys, so the same product under another serial number stays a line of its own, which the request
// ids depend on. The supplier is a left join: a product without one is still returned, with empty
// supplier fields.
QList<RAirtimeLine> AirtimeProductsSold(int pOpentableID) {
  QList<RAirtimeLine> lines;
  InTransaction([&] {
    QSqlQuery q = ExecSql(
        StoreDb(),
        QStringLiteral(
            "select p.PRODUCTNAME, p.PRODUCTID, p.SERIALNUMBER, sum(l.QUANTITY), abs(p.RETAILPRICE), p.CATEGORIE, "
            "(select first 1 b.BARCODE from BARCODE b where b.PRODUCTID = p.PRODUCTID), s.COMPANYNAME, "
            "s.SUP_VENDORID, p.SUPPID, min(p.PRODUCTSSOLDID) "
            "from OPENTABLETEMP o join SOLDLINKSTEMP l on l.OPENTABLEID = o.OPENTABLEID "
            "join PRODUCTSSOLDTEMP p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID "
            "left join SUPPLIER s on s.SUPPLIERID = p.SUPPID "
            "where o.OPENTABLEID = ? and p.AIRTIME = 1 "
            "group by p.PRODUCTNAME, p.SERIALNUMBER, p.RETAILPRICE, p.CATEGORIE, s.COMPANYNAME, p.SUPPID, "
            "p.PRODUCTID, s.SUP_VENDORID order by 11"),
        {pOpentableID});
    // Columns are read by position, so a change in the select list must be followed here. Column
    // 11, the lowest PRODUCTSSOLDID, is there for the ordering and is not read.
    while (q.next()) {
      RAirtimeLine l;
      l.ProductName = q.value(0).toString();
      l.ProductID = q.value(1).toInt();
      l.SerialNumber = q.value(2).toString();
      l.Quantity = q.value(3).toDouble();
      l.Price = platform::Currency::FromVariant(q.value(4));
      l.Category = q.value(5).toString();
      l.Barcode = q.value(6).toString();
      l.Supplier = q.value(7).toString();
      l.VendorID = q.value(8).toString();
      l.SuppID = q.value(9).toInt();
      lines << l;
    }
  });
  return lines;
}

// Case and surrounding blanks do not matter, so " airtime " gives "aritimeBuy". An unlisted
// category gives an empty kind, and Process_Airtime then logs the unit without sending a request.
QString VendKind(const QString& pCategory) {
  for (const RKindOf& k : kKinds)
    if (pCategory.trimmed().compare(QLatin1String(k.Category), Qt::CaseInsensitive) == 0) return QLatin1String(k.Kind);
  return {};
}

// Vouchers are bought without a customer number. The empty kind also answers false, so the cashier
// is not asked for a number when no request will follow.
bool AsksNumber(const QString& pKind) { return !pKind.isEmpty() && pKind != QLatin1String("voucherBuy"); }

QString StatusKind(const QString& pKind) {
  for (const RKindOf& k : kKinds)
    if (pKind == QLatin1String(k.Kind)) return QLatin1String(k.Status);
  return {};
}

// Serial S7 with three units gives S7, S7-2 and S7-3. LoggedStatus finds a unit by this text and
// PrintAirtime recognises the suffix, so the form must stay the same from one run to the next.
QString UnitRequestId(const QString& pSerial, int pUnit) {
  return pUnit <= 1 ? pSerial : pSerial + '-' + QString::number(pUnit);
}

RSystemVars FillVendRequest(const RAirtimeLine& pLine, const QString& pRequestId, const QString& pNumber,
                            int pOpentableID, int pCreg) {
  RSystemVars v;
  if (MainForm) {
    // This trims the main form's own settings, not a copy. StartVend and Retry hand that same
    // object to the request thread, so they send the trimmed values.
    MainForm->fGloCellAuth.AccessURL = MainForm->fGloCellAuth.AccessURL.trimmed();
    MainForm->fGloCellAuth.AuthToken = MainForm->fGloCellAuth.AuthToken.trimmed();
    v.DB_Whouse = MainForm->GetCurrentDBPath();
    v.UserID = MainForm->The_UserID;
  }
  v.WH_ID = -1;
  v.StartDate = v.EndDate = platform::Clock::Now();
  RRequest& r = v.request;
  r.requestID = pRequestId;
  r.vendorId = pLine.Supplier;
  r.sup_vendorId = pLine.VendorID;
  r.ItemCode = pLine.Barcode;
  r.mobileNumber = pNumber;
  r.product_ID = pLine.ProductID;
  // The amount is sent in whole cents. Rounding is needed because the product may fall just below
  // the whole number: 19.99 * 100 is 1998.9999... in a double, which a plain cast would turn into
  // 1998 instead of 1999.
  r.amount = int(qRound64(pLine.Price.Format(2).toDouble() * 100));
  r.pos_tranRqDateTime = platform::Clock::Now();
  // GloCell_API_Done converts this text back with toInt to find the row it updates, so it has to
  // remain the bare sale number.
  r.pos_tranReference = QString::number(pOpentableID);
  r.pos_deviceId = QStringLiteral("CR") + QString::number(pCreg);
  r.pos_consumerAcc = pNumber;
  r.OpentableID = pOpentableID;
  return v;
}

QString BuildVendPayload(const QString& pKind, const RSystemVars& pVars) {
  return glocell::BuyBody(pKind, pVars.request);
}

// Runs before the request is sent, so a unit whose answer never arrives still has a row. The
// supplier's name is stored as NETWORK, the product name as DESCRIPTION and the category as
// HEADERTEXT, which is where AirtimeSlip looks for them. Texts over their limit are cut.
void Write_AirtimeRequest(const RAirtimeLine& pLine, const QString& pCardNumber, const QString& pSalesUser,
                          int pUserID, int pOpentableID, int pCreg, const QString& pSerialPos) {
  InTransaction([&] {
    // Day zero of Delphi's TDateTime scale; the sold and cancelled stamps of a new row both start
    // with it.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    ExecSql(StoreDb(),
            QStringLiteral("insert into AIRTIME (NETWORK, STOCKID, MANUFACTUREID, PRODUCTID, PRICE, DESCRIPTION, "
                           "HEADERTEXT, INSTRUCTIONTEXT, ADVERTTEXT, FOOTERTEXT, PINDESCRIPTION, PIN, ABREVIATION, "
                           "CARDNUMBER, SALESUSER, BARCODE, EXPIRES, SALEDATE, VOUCHERDATESTAMP, USERID, "
                           "OPENTABLEID, STATUS, CREGNAMEID, SERIALNUMBER_POS, SOLDDATESTAMP, CANCELEDDATESTAMP) "
                           "values (?, -1, ?, ?, ?, ?, ?, '', '', '', '', '', '', ?, ?, ?, '', '', ?, ?, ?, 1, ?, ?, "
                           "?, ?)"),
            {Cut(pLine.Supplier, 100), pLine.SuppID, pLine.ProductID, pLine.Price.ToVariant(),
             Cut(pLine.ProductName, 150), Cut(pLine.Category, 250), Cut(pCardNumber, 60), Cut(pSalesUser, 100),
             Cut(pLine.Barcode, 150), platform::Clock::Now(), pUserID, pOpentableID, pCreg, Cut(pSerialPos, 60), zero,
             zero});
  });
}

// Placeholders are bound by position: eight values to store, then the three keys. A retry
// overwrites the previous outcome in the same row, including the number if the cashier corrected
// it. When no row matches, the update simply changes nothing.
void Update_AirtimeRequest(int pTranRef, int pProductID, const QString& pCardNumber, const RRQ_Response& pReply,
                           const QString& pSerialPos) {
  InTransaction([&] {
    ExecSql(StoreDb(),
            QStringLiteral("update AIRTIME set INSTRUCTIONTEXT = '', SYSTEMRESPONSE = ?, SYSTEMMESSAGE = ?, "
                           "SYSTEMSTATUSCODE = ?, CARDNUMBER = ?, REFERENCE = ?, PIN = ?, PINDESCRIPTION = ?, "
                           "VENDORREFERENCE = ? where OPENTABLEID = ? and PRODUCTID = ? and SERIALNUMBER_POS = ?"),
            {Cut(pReply.error, 120), Cut(pReply.resp_message, 120), pReply.StatusCode, Cut(pCardNumber, 60),
             Cut(pReply.reference, 60), Cut(pReply.Pin, 100), Cut(pReply.PinDescription, 100),
             Cut(pReply.VendorReference, 60), pTranRef, pProductID, pSerialPos});
  });
}

// The count separates a missing row from a row without an answer, because max() is null in both
// cases. No row gives -1, a row with a null code gives 0, and otherwise the highest code wins.
// Process_Airtime inserts a row on -1, skips the unit on 200 and sends a request for any other
// value if the category has a kind.
int LoggedStatus(int pOpentableID, int pProductID, const QString& pSerialPos) {
  int status = -1;
  InTransaction([&] {
    QSqlQuery q = ExecSql(StoreDb(),
                          QStringLiteral("select coalesce(max(SYSTEMSTATUSCODE), 0) , count(*) from AIRTIME where "
                                         "PRODUCTID = ? and OPENTABLEID = ? and SERIALNUMBER_POS = ?"),
                          {pProductID, pOpentableID, pSerialPos});
    if (q.next() && q.value(1).toInt() > 0) status = q.value(0).toInt();
  });
  return status;
}

// The first three fields take a line even when empty. CityPH and PostalCodePH depend on Building
// being filled, not on their own values. Each line ends in CR LF except the email, which closes
// the block.
QString CompanyBlock(const std::function<QString(const QString&)>& info) {
  QString s;
  const auto add = [&](const char* f) { s += info(QLatin1String(f)) + QStringLiteral("\r\n"); };
  add("Company");
  add("CoRegNo");
  add("PhysicalAddress");
  if (!info(QStringLiteral("Building")).isEmpty()) {
    add("Building");
    add("CityPH");
    add("PostalCodePH");
  }
  if (!info(QStringLiteral("Tel")).isEmpty()) add("Tel");
  if (!info(QStringLiteral("Cell")).isEmpty()) add("Cell");
  if (!info(QStringLiteral("email")).isEmpty()) s += info(QStringLiteral("email"));
  return s;
}

namespace {

using platform::ReportBand;
using platform::ReportBandType;
using platform::ReportHAlign;
using platform::ReportObject;
// The printable width: the 80 wide page less a margin of 3 on both sides.
constexpr double kWidth = 74;

// Sizes are given in pixels and converted to points with integer division, so 13 becomes 9 and 11
// becomes 8. The memo spans the full width, and the returned reference lets the caller adjust it
// further.
ReportObject& Memo(ReportBand& band, const QString& name, double top, const QString& text,
                   ReportHAlign align = ReportHAlign::Right, bool bold = false, int px = 13) {
  ReportObject& o = band.AddMemo(name, 0, top, kWidth, 5, text);
  o.font.family = QStringLiteral("Arial");
  o.font.pointSize = px * 3 / 4;
  o.font.bold = bold;
  o.hAlign = align;
  return o;
}

}  // namespace

// Rows follow the order of pPosRefs and, within one id, their key. The heading texts and the PIN
// description come from the first row only, while each row gets its own block. Without rows a slip
// is still prepared, so the caller has to look at pFound before showing it.
platform::PreparedReport AirtimeSlip(int pTranID, const QStringList& pPosRefs, const QString& pCompany, bool* pFound) {
  std::vector<QVariantMap> rows;
  InTransaction([&] {
    for (const QString& ref : pPosRefs) {
      QSqlQuery q = ExecSql(StoreDb(),
                            QStringLiteral("select * from AIRTIME where OPENTABLEID = ? and SERIALNUMBER_POS = ? "
                                           "order by AIRTIMEID"),
                            {pTranID, ref});
      while (q.next()) {
        QVariantMap row;
        // Names are stored in upper case because the lookups below use upper-case keys and
        // QVariantMap is case sensitive.
        for (int i = 0; i < q.record().count(); ++i) row[q.record().fieldName(i).toUpper()] = q.value(i);
        rows.push_back(row);
      }
    }
  });
  if (pFound) *pFound = !rows.empty();
  platform::Report r;
  r.name = QStringLiteral("frxAirTimeSlip");
  r.jobTitle = QStringLiteral("Airtime");
  r.page.width = 80;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 3;
  r.page.topMargin = r.page.bottomMargin = 3;
  // The report receives the address of this local, so it has to stay alive until Prepare has run
  // at the end of the function.
  platform::ReportListDataSource source(rows);
  r.SetDataSource(QStringLiteral("frxAirtimeDS"), &source);
  r.SetVariable(QStringLiteral("company"), pCompany);
  const QVariantMap first = rows.empty() ? QVariantMap() : rows.front();

  ReportBand& title = r.AddBand(QStringLiteral("Title"), ReportBandType::ReportTitle, 8);
  ReportObject& company = Memo(title, QStringLiteral("Company"), 0, pCompany, ReportHAlign::Center);
  company.stretch = platform::ReportStretch::Grow;
  title.AddLine(QStringLiteral("TitleRule"), 0, 7, kWidth, 7);
  ReportBand& header = r.AddBand(QStringLiteral("PageHeader"), ReportBandType::PageHeader, 11);
  Memo(header, QStringLiteral("Header"), 0, first.value("HEADERTEXT").toString(), ReportHAlign::Center, true);
  Memo(header, QStringLiteral("Description"), 5, first.value("DESCRIPTION").toString(), ReportHAlign::Center, true);

  // One block per row; a line whose value is empty is left out.
  double top = 0;
  ReportBand& rowsBand = r.AddBand(QStringLiteral("Rows"), ReportBandType::Child, 1, QStringLiteral("PageHeader"));
  int i = 0;
  for (const QVariantMap& row : rows) {
    const QString n = QString::number(++i);
    rowsBand.AddLine("Rule" + n, 0, top + 0.5, kWidth, top + 0.5);
    top += 1.5;
    const auto line = [&](const QString& text, ReportHAlign a = ReportHAlign::Right, bool bold = false, int px = 13) {
      // Row number and offset in tenths keep the object names distinct: the first line of row 1,
      // at 1.5, is L1_15 and the next, at 6.5, is L1_65.
      Memo(rowsBand, "L" + n + "_" + QString::number(int(top * 10)), top, text, a, bold, px);
      top += px == 13 ? 5 : 4.2;
    };
    // Only the PIN and the customer number are dropped when empty; the other lines are added
    // whatever their value.
    if (!row.value("PIN").toString().isEmpty()) line("PIN " + row.value("PIN").toString(), ReportHAlign::Center, true);
    line("Amount: " + platform::Currency::FromVariant(row.value("PRICE")).Format(2));
    line("Product: " + row.value("DESCRIPTION").toString());
    line("Network: " + row.value("NETWORK").toString());
    if (!row.value("CARDNUMBER").toString().isEmpty()) line("Number: " + row.value("CARDNUMBER").toString());
    line("Invoice: " + row.value("OPENTABLEID").toString());
    line(row.value("VOUCHERDATESTAMP").toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    line("Ref: " + row.value("REFERENCE").toString());
    line("Cashier: " + row.value("SALESUSER").toString());
    line(row.value("SERIALNUMBER_POS").toString(), ReportHAlign::Right, false, 11);
    line(row.value("VENDORREFERENCE").toString(), ReportHAlign::Right, false, 11);
  }
  // The offset runs on through all the rows, so the height is known only now. One row with a
  // number and no PIN starts at 1.5, adds eight lines of 5 and two of 4.2, ends at 49.9 and makes
  // the band 50.9 high.
  rowsBand.height = top + 1;
  ReportBand& summary = r.AddBand(QStringLiteral("Summary"), ReportBandType::Summary, 12);
  summary.AddLine(QStringLiteral("SummaryRule"), 0, 0.5, kWidth, 0.5);
  ReportObject& pinDesc =
      Memo(summary, QStringLiteral("PinDescription"), 1, first.value("PINDESCRIPTION").toString(), ReportHAlign::Center, true);
  pinDesc.stretch = platform::ReportStretch::Grow;
  Memo(summary, QStringLiteral("ThankYou"), 6.5, QStringLiteral("- Thank You -"), ReportHAlign::Center);
  return r.Prepare();
}

bool PrintAirtime(int pTranID, const QString& pPosRef) {
  // A line of several units is printed whole: its request ids are the serial number and its "-n" forms.
  QStringList refs{pPosRef};
  // Given S7, the search adds S7-2, S7-3 and so on; given S7-2, the slip holds that unit alone.
  // The dash in the search text keeps the rows of serial S70 off the slip of S7.
  QString serial = pPosRef;
  InTransaction([&] {
    QSqlQuery q = ExecSql(StoreDb(),
                          QStringLiteral("select SERIALNUMBER_POS from AIRTIME where OPENTABLEID = ? and "
                                         "SERIALNUMBER_POS starting with ? order by AIRTIMEID"),
                          {pTranID, serial + '-'});
    while (q.next()) {
      const QString ref = q.value(0).toString();
      bool ok = false;
      // The rest after the dash must be a whole number, so S7-2 is taken and S7-X is not, since
      // that can only be another serial number.
      ref.mid(serial.size() + 1).toInt(&ok);
      if (ok && !refs.contains(ref)) refs << ref;
    }
  });
  bool found = false;
  const QString company =
      CompanyBlock([](const QString& f) { return MainForm ? MainForm->Get_CompInfo(f) : QString(); });
  platform::PreparedReport slip = AirtimeSlip(pTranID, refs, company, &found);
  if (!found) {
    platform::ShowMessage(QStringLiteral("No airtime data to print"));
    return false;
  }
  ShowSlip(slip);
  return true;
}

}  // namespace airtime

// ---------------------------------------------------------------------------------------------------------

TfrmAirtime_Info::TfrmAirtime_Info(QWidget* parent) : platform::Form(parent) {
  setObjectName(QStringLiteral("frmAirtime_Info"));
  setWindowTitle(QStringLiteral("GloCell"));
  resize(420, 320);
  auto* layout = new QVBoxLayout(this);
  Heading = new QLabel(QStringLiteral("Airtime and Data"), this);
  QFont f = Heading->font();
  f.setBold(true);
  f.setPointSize(14);
  Heading->setFont(f);
  Heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(Heading);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  layout->addWidget(Memo1, 1);
  ActivityIndicator1 = new QProgressBar(this);
  // An equal minimum and maximum of 0 puts QProgressBar into its busy animation, which suits a
  // wait of unknown length.
  ActivityIndicator1->setRange(0, 0);
  ActivityIndicator1->setTextVisible(false);
  layout->addWidget(ActivityIndicator1);
  auto* buttons = new QHBoxLayout;
  AdvGlowButton1 = new QPushButton(QStringLiteral("Exit"), this);
  AdvGlowButton2 = new QPushButton(QStringLiteral("Reprint...."), this);
  btnRetry = new QPushButton(QStringLiteral("Retry"), this);
  // Retry works from fsystemVars, which holds no request until the first vend, so the button stays
  // off until a reply reports a failure.
  btnRetry->setEnabled(false);
  for (QPushButton* b : {AdvGlowButton1, AdvGlowButton2, btnRetry}) {
    b->setMinimumHeight(44);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  SetCancelButton(AdvGlowButton1);
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  connect(btnRetry, &QPushButton::clicked, this, [this] { btnRetryClick(); });
}

void TfrmAirtime_Info::SetActivity(bool on) {
  ActivityIndicator1->setVisible(on);
  ActivityIndicator1->setEnabled(on);
}

void TfrmAirtime_Info::SetLines(const QStringList& lines) { Memo1->setPlainText(lines.join('\n')); }

void TfrmAirtime_Info::AdvGlowButton1Click() { SetModalResult(platform::mrOk); close(); }

void TfrmAirtime_Info::AdvGlowButton2Click() {
  // The cached reply belongs to the last request answered. GloCell_API_Done fills in the sale
  // number and request id when the reply lacks them, and this reprint relies on both.
  const RRQ_Response& c = TAirtimeVending::Instance().fGloCellCache;
  airtime::PrintAirtime(c.OpentableID, c.requestID);
}

void TfrmAirtime_Info::btnRetryClick() { TAirtimeVending::Instance().Retry(*this); }

// ---------------------------------------------------------------------------------------------------------

TAirtimeVending& TAirtimeVending::Instance() {
  // Built at first use and kept until the program ends, so the `this` captured by the thread
  // callbacks stays valid however late they run.
  static TAirtimeVending v;
  return v;
}

// The new thread is remembered both here and in the window. GloCell_API_Done compares each pointer
// with its sender before clearing it, so a place that starts a thread has to set both.
void TAirtimeVending::StartVend(TfrmAirtime_Info& dialog, const QString& kind, const RSystemVars& vars) {
  const QString folder =
      LogFolder.isEmpty() ? QDir(platform::ProgramFolder()).filePath(QStringLiteral("temp")) + '/' : LogFolder;
  QDir().mkpath(folder);
  fGloCellInterface = TGloCellAPI_Thread::Start(kind, MainForm->fGloCellAuth, vars, folder, folder,
                                                [this](TGloCellAPI_Thread& t) { GloCell_API_Done(t); });
  dialog.fGloCellInterface = fGloCellInterface;
}

void TAirtimeVending::Process_Airtime(const QString& pTranType, const QString& pMobileNumber, int pOpentableID,
                                      int pCreg) {
  // This test comes before the type test, so the message appears for any type of transaction that
  // has no sale number.
  if (pOpentableID <= 0) {
    platform::ShowMessage(QStringLiteral("Airtime request was not made. Inv number not set"));
    return;
  }
  if (pTranType != QLatin1String("closed")) return;
  if (!frmAirtime_Info) frmAirtime_Info = new TfrmAirtime_Info(MainForm);
  TfrmAirtime_Info& dialog = *frmAirtime_Info;
  QString number = pMobileNumber;
  const QString user = MainForm->DoneBy(MainForm->The_UserID, false);
  for (const airtime::RAirtimeLine& line : airtime::AirtimeProductsSold(pOpentableID)) {
    if (line.Quantity <= 0) continue;
    const QString kind = airtime::VendKind(line.Category);
    // Each unit of the line is one vend with its own request id and its own row.
    const int units = qMax(1, int(qRound64(line.Quantity)));
    bool asked = false;
    for (int unit = 1; unit <= units; ++unit) {
      const QString requestId = airtime::UnitRequestId(line.SerialNumber, unit);
      const int logged = airtime::LoggedStatus(pOpentableID, line.ProductID, requestId);
      if (logged == 200) continue;  // sold already: running the vending again must not sell it twice
      // The prompt appears at the first unit that still has to be vended, and its answer serves
      // the remaining units of the line. A line that was sold completely before causes no prompt.
      if (!asked && airtime::AsksNumber(kind)) {
        number = airtime::AskNumber(QString());
        asked = true;
      }
      // A row from an earlier run is used again. A second insert would leave two rows under one
      // request id, and the slip would print both.
      if (logged < 0)
        airtime::Write_AirtimeRequest(line, number, user, MainForm->The_UserID, pOpentableID, pCreg, requestId);
      if (kind.isEmpty()) continue;
      RSystemVars vars = airtime::FillVendRequest(line, requestId, number, pOpentableID, pCreg);
      vars.jsonPayload = airtime::BuildVendPayload(kind, vars);
      dialog.fRequestType = kind;
      dialog.fsystemVars = vars;
      dialog.btnRetry->setEnabled(false);
      // The window still carries the mrOk of the previous vend, which has to be cleared before it
      // is shown again.
      dialog.SetModalResult(platform::mrNone);
      dialog.SetLines({QStringLiteral("Connecting to GloCell...")});
      dialog.SetActivity(true);
      StartVend(dialog, kind, vars);
      // The loop waits here until the window closes, so the next unit is not requested while this
      // one is in progress.
      dialog.ShowModal();
    }
  }
}

// Ends a buy request, and also a status query that gave no clear answer. Code 0 means no reply
// came, so the request id goes into fLost. A real reply to a buy takes it out again, but a reply
// to a status query, whose kind ends in "Sale", leaves the mark so that the next retry asks once
// more.
void TAirtimeVending::GloCell_API_Done(TGloCellAPI_Thread& Sender) {
  fGloCellCache = Sender.Get_RQ_Response();
  const RSystemVars vars = Sender.SystemVars();
  // The reply names the request it answers; a lost answer still belongs to this line.
  if (fGloCellCache.requestID.isEmpty()) fGloCellCache.requestID = vars.request.requestID;
  if (fGloCellCache.OpentableID == 0) fGloCellCache.OpentableID = vars.request.OpentableID;
  // Cleared only if it still points to this sender, so that a thread started later is not
  // forgotten.
  if (fGloCellInterface == &Sender) fGloCellInterface = nullptr;
  // Without an answer the service may still have sold it: the retry asks first.
  if (fGloCellCache.StatusCode == 0) fLost.insert(vars.request.requestID);
  else if (!Sender.RequestKind().endsWith(QLatin1String("Sale"))) fLost.remove(vars.request.requestID);
  TfrmAirtime_Info* dialog = frmAirtime_Info;
  if (dialog && dialog->fGloCellInterface == &Sender) dialog->fGloCellInterface = nullptr;
  if (dialog) dialog->SetActivity(false);
  // A database failure is shown but goes no further, so a sold voucher still reaches the printing
  // step below.
  try {
    airtime::Update_AirtimeRequest(vars.request.pos_tranReference.toInt(), vars.request.product_ID,
                                   vars.request.mobileNumber, fGloCellCache, vars.request.requestID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  // The return comes after the update, so the outcome is recorded even when there is no window.
  if (!dialog) return;
  const RRQ_Response& r = fGloCellCache;
  if (r.StatusCode == 200) {
    // Retry goes off even if the printing fails, because it would start another request; Reprint
    // only reads the table. On a failed print the window stays open for that.
    dialog->btnRetry->setEnabled(false);
    dialog->SetLines({QStringLiteral("Success"), QString(), QStringLiteral("Print...")});
    if (airtime::PrintAirtime(r.OpentableID, vars.request.requestID)) {
      dialog->Memo1->appendPlainText(QStringLiteral("Complete"));
      dialog->SetModalResult(platform::mrOk);
      dialog->close();
    } else {
      dialog->Memo1->appendPlainText(QStringLiteral("Error Printing"));
    }
  } else {
    dialog->SetLines({r.error, r.resp_message, QString::number(r.StatusCode)});
    dialog->btnRetry->setEnabled(true);
  }
}

void TAirtimeVending::Retry(TfrmAirtime_Info& dialog) {
  // A reference, so a corrected number stays in the window for later retries. The request id is
  // left alone, and the outcome therefore lands in the same row.
  RSystemVars& vars = dialog.fsystemVars;
  const QString number = airtime::AskNumber(vars.request.mobileNumber);
  if (number != vars.request.mobileNumber) {
    vars.request.mobileNumber = number;
    // Built anew through the JSON writer: a typed quote cannot break the body.
    vars.jsonPayload = glocell::BuyBody(dialog.fRequestType, vars.request);
  }
  dialog.btnRetry->setEnabled(false);
  dialog.SetLines({QStringLiteral("Retry Connecting To GloCell...")});
  dialog.SetActivity(true);
  // A lost answer may still have sold the request: ask its status first, and vend only when unknown.
  const QString status = airtime::StatusKind(dialog.fRequestType);
  if (!status.isEmpty() && fLost.contains(vars.request.requestID)) {
    // The window may be destroyed before the answer arrives; QPointer then turns null, and
    // StatusDone can still record the result.
    QPointer<TfrmAirtime_Info> guard(&dialog);
    // The status thread knows only its own kind, so the kind to buy with travels in the callback.
    const QString buyKind = dialog.fRequestType;
    fGloCellInterface = TGloCellAPI_Thread::Start(status, MainForm->fGloCellAuth, vars, QString(), QString(),
                                                  [this, guard, buyKind](TGloCellAPI_Thread& t) {
                                                    StatusDone(t, guard.data(), buyKind);
                                                  });
    dialog.fGloCellInterface = fGloCellInterface;
    return;
  }
  fGloCellInterface = TGloCellAPI_Thread::Start(dialog.fRequestType, MainForm->fGloCellAuth, vars, QString(),
                                                QString(), [this](TGloCellAPI_Thread& t) { GloCell_API_Done(t); });
  dialog.fGloCellInterface = fGloCellInterface;
}

// Ends a status query in one of three ways: the sale is known and gets recorded and printed, the
// code is 404 and the buy is sent again, or anything else goes to GloCell_API_Done as a failed
// attempt.
void TAirtimeVending::StatusDone(TGloCellAPI_Thread& Sender, TfrmAirtime_Info* dialog, QString buyKind) {
  if (fGloCellInterface == &Sender) fGloCellInterface = nullptr;
  const RSystemVars vars = Sender.SystemVars();
  if (Sender.GetMessage().isEmpty() && !Sender.GetResponse().trimmed().isEmpty()) {
    // The service has the sale: record it as sold from the status reply, and sell nothing again.
    const QJsonObject o = platform::ReadJson(Sender.GetResponse()).object();
    RRQ_Response r;
    r.StatusCode = 200;
    r.requestID = vars.request.requestID;
    r.OpentableID = vars.request.OpentableID;
    // Going through QVariant gives text whether the reply holds the reference as a JSON string or
    // as a number; a missing field gives empty text.
    r.reference = o.value(QStringLiteral("reference")).toVariant().toString();
    r.resp_message = QStringLiteral("Sold (status query)");
    fLost.remove(vars.request.requestID);
    fGloCellCache = r;
    try {
      airtime::Update_AirtimeRequest(vars.request.OpentableID, vars.request.product_ID, vars.request.mobileNumber,
                                     r, vars.request.requestID);
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
    }
    if (!dialog) return;
    dialog->SetActivity(false);
    dialog->btnRetry->setEnabled(false);
    dialog->SetLines({QStringLiteral("Success"), QString(), QStringLiteral("Print...")});
    if (airtime::PrintAirtime(r.OpentableID, r.requestID)) {
      dialog->Memo1->appendPlainText(QStringLiteral("Complete"));
      dialog->SetModalResult(platform::mrOk);
      dialog->close();
    } else {
      dialog->Memo1->appendPlainText(QStringLiteral("Error Printing"));
    }
    return;
  }
  const RRQ_Response s = Sender.Get_RQ_Response();
  // Only 404 leads to a new purchase. Any other code could hide a sale already made, so the id
  // stays in fLost and the cashier decides when to ask again.
  if (s.StatusCode != 404) {
    // No clear answer: leave it to the cashier to try again, asking again first.
    GloCell_API_Done(Sender);
    return;
  }
  // The service does not know the request: vend it.
  fLost.remove(vars.request.requestID);
  // The status thread was started with the buy's own variables, so vars still holds the body and
  // the request id. If this attempt also gets no answer, GloCell_API_Done marks the id as lost
  // again.
  fGloCellInterface = TGloCellAPI_Thread::Start(buyKind, MainForm->fGloCellAuth, vars, QString(), QString(),
                                                [this](TGloCellAPI_Thread& t) { GloCell_API_Done(t); });
  if (dialog) dialog->fGloCellInterface = fGloCellInterface;
}

void InstallAirtimeVending() {
  // The hook supplies no customer number, so Process_Airtime starts with an empty one and prompts
  // for the kinds that need it.
  tender::TCompletionHooks::Process_Airtime = [](const QString& type, int otid, int till) {
    TAirtimeVending::Instance().Process_Airtime(type, QString(), otid, till);
  };
}

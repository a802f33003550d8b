/*
 * Lists the foreign-currency tenders of the sales in a chosen period in a grid and exports them as
 * CSV. The period comes from the date picker in Button1Click, which passes it to Open. Open runs
 * the MultiCurrencyTenders query, turns each row into display text and loads it into Data, the
 * data set DBGrid1 shows. Button2Click exports from the grid rather than from the database, so it
 * works on what the last Open loaded.
 */
#include "pos/cashup/MultCurrRepU.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/settings/SelectDateU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace cashup {

std::vector<RMultiCurrencyRow> MultiCurrencyTenders(const QSqlDatabase& db, const QDateTime& pStart,
                                                    const QDateTime& pEnd) {
  // Builds the select for one of the two sale tables, named by the argument. Credit notes get a
  // minus sign in both amounts, and the local value is the foreign amount divided by the rate: 100
  // at a rate of 20 gives 5.0000, or -5.0000 on a credit note.
  const auto part = [](const char* sales) {
    return QString("select o.OPENTABLEID, o.INVDATESTAMP, e.EXP_CURRENCY, "
                   "case when o.COMMENT = 'credit' then -e.EXP_AMOUNT else e.EXP_AMOUNT end, "
                   "cast(case when o.COMMENT = 'credit' then -1 else 1 end * e.EXP_AMOUNT / e.EXP_RATE "
                   "as numeric(18, 4)), e.EXP_WAYOFPAY from EXCHANGE_PAYMENT e join %1 o on o.OPENTABLEID = "
                   "e.EXP_INV where o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ?")
        .arg(sales);
  };
  // Tenders of one sale that share currency and way of payment are added up, so 50 and 30 become
  // one row of 80. The period is bound twice because each half of the union has its own two
  // placeholders.
  QSqlQuery q = ExecSql(db,
                        "select x.OPENTABLEID, x.INVDATESTAMP, x.CURRTYPE, sum(x.CURRTOTAL), sum(x.OTTOT), "
                        "x.WAYOFPAYMENT from (" +
                            part("OPENTABLETEMP") + " union all " + part("OPENTABEL") +
                            ") x (OPENTABLEID, INVDATESTAMP, CURRTYPE, CURRTOTAL, OTTOT, WAYOFPAYMENT) "
                            "group by x.OPENTABLEID, x.INVDATESTAMP, x.CURRTYPE, x.WAYOFPAYMENT",
                        {pStart, pEnd, pStart, pEnd});
  std::vector<RMultiCurrencyRow> rows;
  while (q.next())
    rows.push_back({q.value(0).toInt(), q.value(1).toDateTime(), q.value(2).toString(),
                    platform::Currency::FromVariant(q.value(3)), platform::Currency::FromVariant(q.value(4)),
                    q.value(5).toString()});
  return rows;
}

}  // namespace cashup

TfrmMultCurrRep::TfrmMultCurrRep(QWidget* owner) : platform::Form(owner) {
  setObjectName("frmMultCurrRep");
  setWindowTitle("Multicurrency Invoice Tenders");
  resize(760, 520);
  auto* v = new QVBoxLayout(this);
  auto* header = new QLabel("Invoice Related to Multi Currency Tenders", this);
  QFont f = header->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  header->setFont(f);
  v->addWidget(header);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->installEventFilter(this);
  // The field order here must match the order in which Open fills its rows. OTTOT is loaded but
  // has no grid column.
  Data.SetData({"OPENTABLEID", "INVDATESTAMP", "CURRTYPE", "CURRTOTAL", "OTTOT", "WAYOFPAYMENT"}, {});
  DBGrid1->SetDataSet(&Data);
  DBGrid1->Columns = {{"OPENTABLEID", "Invoice", 80, TAlignment::taLeftJustify},
                      {"INVDATESTAMP", "Date", 150, TAlignment::taLeftJustify},
                      {"CURRTYPE", "Curr Type", 90, TAlignment::taLeftJustify},
                      {"CURRTOTAL", "Tender", 100, TAlignment::taRightJustify},
                      {"WAYOFPAYMENT", "Payment Type", 130, TAlignment::taLeftJustify}};
  DBGrid1->RefreshGrid();
  v->addWidget(DBGrid1, 1);
  auto* buttons = new QHBoxLayout;
  Button1 = new TAdvGlowButton("&Select Date", this);
  Button2 = new TAdvGlowButton("Export CSV", this);
  BitBtn1 = new TAdvGlowButton("Close", this);
  for (auto* b : {Button1, Button2, BitBtn1}) {
    b->setMinimumSize(110, 30);
    buttons->addWidget(b);
  }
  // Position 2 puts the stretch after the first two buttons, which pushes Close to the right edge.
  buttons->insertStretch(2, 1);
  v->addLayout(buttons);
  SetCancelButton(BitBtn1);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
}

// Data is a member and is destroyed before the base class deletes the child grid, so the grid must
// let go of it first.
TfrmMultCurrRep::~TfrmMultCurrRep() { DBGrid1->SetDataSet(nullptr); }

bool TfrmMultCurrRep::eventFilter(QObject* watched, QEvent* event) {
  // Nothing in this list can be deleted.
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return platform::Form::eventFilter(watched, event);
}

void TfrmMultCurrRep::Open(const QDateTime& pStart, const QDateTime& pEnd) {
  StartDate = pStart;
  EndDate = pEnd;
  dmDBConnection->MainTransaction.StartTransaction();
  const auto rows = cashup::MultiCurrencyTenders(dmDBConnection->QueltoDBConnection.Db(), pStart, pEnd);
  // Values go in as finished text in the C locale, so dates and amounts look the same whatever the
  // regional settings are.
  QList<QVariantList> data;
  for (const auto& r : rows)
    data << QVariantList{r.OpenTableID, QLocale::c().toString(r.InvDateStamp, "dd/MM/yyyy hh:mm:ss"), r.CurrType,
                         r.CurrTotal.Format(2), r.OTTot.Format(4), r.WayOfPayment};
  Data.SetData(Data.FieldNames(), data);
  DBGrid1->ClearSelection();
  DBGrid1->RefreshGrid();
}

void TfrmMultCurrRep::Button1Click() {
  TSelectDateForm picker(this);
  // Cancelling or leaving the start date invalid keeps the list as it was.
  if (picker.ShowModal() == platform::mrCancel || !picker.StartDate.isValid()) return;
  try {
    Open(picker.StartDate, picker.EndDate);
  } catch (const std::exception& e) {
    // A platform exception carries its own message text; other exceptions supply what(), read as
    // UTF-8.
    const auto* pe = dynamic_cast<const platform::Exception*>(&e);
    platform::MessageDlg("The list could not be read.\n" + (pe ? pe->Message() : QString::fromUtf8(e.what())),
                         platform::MsgType::Error, platform::mbOK);
  }
}

void TfrmMultCurrRep::Button2Click() {
  if (!MainForm) return;
  // With nothing selected, the whole list is selected first; an existing selection is left as it
  // is.
  if (DBGrid1->SelectedRows.isEmpty()) MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  // The file is saved only when ExportToCSV reports success.
  if (MainForm->ExportToCSV(DBGrid1, "Multicurrency Details" +
                                         QLocale::c().toString(platform::Clock::Now().date(), "ddMMMyyyy"),
                            false, QString()))
    MainForm->SaveCSV_FILE("Multicurrency Details.CSV");
}

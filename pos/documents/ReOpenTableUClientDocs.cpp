#include "pos/documents/ReOpenTableUClientDocs.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/documents/ReopenSale.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/SlipFieldFeed.h"
#include "pos/entry/PriceResolution.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/settings/SelectDateU.h"
#include "pos/tender/TenderForm.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace clientdocs {

namespace {

QList<RDocument> Read(QSqlQuery& q) {
  QList<RDocument> docs;
  while (q.next())
    docs << RDocument{q.value(0).toInt(), Currency::FromVariant(q.value(1)), q.value(2).toDateTime(),
                      q.value(3).toString(), q.value(4).toInt()};
  return docs;
}

QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

QList<RDocument> ClientDocuments(const QSqlDatabase& db, int clientId) {
  const QString one = "select o.OPENTABLEID, o.TOTAL, o.INVDATESTAMP, o.COMMENT, c.CLIENTID from %1 o join CLIENTTRANS c "
                      "on c.OPENTABLEID = o.OPENTABLEID where c.CLIENTID = ?";
  QSqlQuery q = ExecSql(db, one.arg("OPENTABLETEMP") + " union all " + one.arg("OPENTABEL") + " order by 1 desc",
                        {clientId, clientId});
  return Read(q);
}

QList<RDocument> PeriodDocuments(const QSqlDatabase& db, const QDate& from, const QDate& to, const QStringList& states) {
  if (states.isEmpty()) return {};
  // The states go in as values, one placeholder each: nothing typed or stored becomes statement text.
  QStringList marks;
  for (int i = 0; i < states.size(); ++i) marks << "?";
  const QString one = "select o.OPENTABLEID, o.TOTAL, o.INVDATESTAMP, o.COMMENT, c.CLIENTID from %1 o left join "
                      "CLIENTTRANS c on c.OPENTABLEID = o.OPENTABLEID where o.INVDATESTAMP >= ? and o.INVDATESTAMP < ? "
                      "and o.COMMENT in (" + marks.join(", ") + ")";
  QVariantList params{QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))};
  for (const QString& s : states) params << s;
  QSqlQuery q = ExecSql(db, one.arg("OPENTABLETEMP") + " union all " + one.arg("OPENTABEL") + " order by 1 desc",
                        params + params);
  return Read(q);
}

std::optional<RClient> FindClient(const QSqlDatabase& db, int clientId) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 upper(coalesce(d.FIRSTNAME, '')) || ' ' || coalesce(d.LASTNAME, ''), d.COMPANY, "
                        "d.FIRSTNAME, d.LASTNAME, d.PRICECAT, a.STATUS from CLIENTDETAILS d left join CLIENTACCOUNTS a "
                        "on a.CLIENTID = d.CLIENTID where d.CLIENTID = ? and "
                        "lower(coalesce(a.STATUS, '')) <> 'hide'",
                        {clientId});
  if (!q.next()) return std::nullopt;
  RClient c;
  c.Contact = q.value(0).toString();
  const QString company = q.value(1).toString();
  c.Contact2 = company.trimmed().isEmpty() ? (q.value(2).toString() + " " + q.value(3).toString()).toUpper()
                                           : company.toUpper();
  c.PriceCatDesc = entry::PriceCatName(q.value(4).isNull() ? 0 : q.value(4).toInt());
  c.Status = q.value(5).toString();
  return c;
}

QList<RPayment> ClientPayments(const QSqlDatabase& db, int clientId) {
  QList<RPayment> rows;
  QSqlQuery q = ExecSql(db,
                        "select AMOUNT, DATERECEIVED, REFERENCE, REASON from CLIENTPAYMENT where CLIENTID = ? "
                        "order by DATERECEIVED desc, PAYMENTID desc",
                        {clientId});
  while (q.next())
    rows << RPayment{Currency::FromVariant(q.value(0)), q.value(1).toDate(), q.value(2).toString(), q.value(3).toString()};
  return rows;
}

QString AccountLine(Currency totalSpend, Currency payments) {
  return "Total Spend: " + totalSpend.Format(2) + "  Amount Due: " + (totalSpend + payments).Format(2);
}

bool DeleteQuote(int openTableId) {
  bool deleted = false;
  reopen::RunUnit(
      [&](const QSqlDatabase& db, QStringList& logRows) {
        deleted = false;
        for (auto [header, links, sold] : {std::tuple{"OPENTABLETEMP", "SOLDLINKSTEMP", "PRODUCTSSOLDTEMP"},
                                           std::tuple{"OPENTABEL", "SOLDLINKS", "PRODUCTSSOLD"}}) {
          if (!ExecSql(db, QString("select first 1 1 from %1 where OPENTABLEID = ? and COMMENT = 'quote'").arg(header),
                       {openTableId})
                   .next())
            continue;
          // Product rows can be shared by lines of several sales: only those left without a line go.
          QList<int> products;
          QSqlQuery p = ExecSql(db, QString("select distinct PRODUCTSSOLDID from %1 where OPENTABLEID = ?").arg(links),
                                {openTableId});
          while (p.next()) products << p.value(0).toInt();
          ExecSql(db, QString("delete from %1 where OPENTABLEID = ?").arg(links), {openTableId});
          for (int id : products)
            ExecSql(db,
                    QString("delete from %1 where PRODUCTSSOLDID = ? and not exists (select 1 from %2 l where "
                            "l.PRODUCTSSOLDID = ?)")
                        .arg(sold, links),
                    {id, id});
          ExecSql(db, QString("delete from %1 where OPENTABLEID = ? and COMMENT = 'quote'").arg(header), {openTableId});
          deleted = true;
        }
        if (deleted) {
          ExecSql(db, "delete from CLIENTTRANS where OPENTABLEID = ?", {openTableId});
          logRows << QString("Deleted quote %1 with its lines and client link").arg(openTableId);
        }
      },
      "Delete Quote", QString("Delete of quote %1").arg(openTableId));
  return deleted;
}

QStringList SearchStates(const QString& type) {
  if (type.compare("laybuy", Qt::CaseInsensitive) == 0) return {"laybuy"};
  return {"pfinv", "quote"};
}

}  // namespace clientdocs

namespace {

QTableWidget* Grid(QWidget* parent, const char* name, const QStringList& titles) {
  auto* g = new QTableWidget(parent);
  g->setObjectName(name);
  g->setColumnCount(int(titles.size()));
  g->setHorizontalHeaderLabels(titles);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->setVisible(false);
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}

}  // namespace

TClientDocumentsPage::TClientDocumentsPage(TPickATableForm& list, QWidget* parent) : QWidget(parent), fList(list) {
  setObjectName("ClientDocumentsPage");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  lbType = new QLabel("Quotes", this);
  QFont big = lbType->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  lbType->setFont(big);
  lbClientName = new QLabel("Client Name", this);
  lbClientName->setObjectName("lbClientName");
  lbAccBalance = new QLabel("Account Balance..", this);
  lbAccBalance->setObjectName("lbAccBalance");
  DBGrid2 = Grid(this, "DBGrid2", {"Reference", "Total", "Date", "Type"});
  DBGrid5 = Grid(this, "DBGrid5", {"Amount", "Date Received", "Reference", "Reason"});
  for (QTableWidget* g : {DBGrid2, DBGrid5}) g->installEventFilter(this);
  left->addWidget(lbType);
  left->addWidget(lbClientName);
  left->addWidget(lbAccBalance);
  left->addWidget(DBGrid2, 3);
  left->addWidget(DBGrid5, 2);
  row->addLayout(left, 1);
  auto* side = new QVBoxLayout;
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(200, 44);
    return b;
  };
  AdvGlowButton32 = button("AdvGlowButton32", "Find Client");
  AdvGlowButton20 = button("AdvGlowButton20", "Date Search");
  AdvGlowButton19 = button("AdvGlowButton19", "Receive Payment");
  AdvGlowButton13 = button("AdvGlowButton13", "Refund Client");
  AdvGlowButton22 = button("AdvGlowButton22", "Delete Quote");
  AdvGlowButton17 = button("AdvGlowButton17", "Complete or Reopen Laybuy");
  AdvGlowButton18 = button("AdvGlowButton18", "Print");
  AdvGlowButton18->setToolTip("Print");
  AdvGlowButton16 = button("AdvGlowButton16", "Back");
  for (TAdvGlowButton* b : {AdvGlowButton32, AdvGlowButton20, AdvGlowButton19, AdvGlowButton13, AdvGlowButton22,
                            AdvGlowButton17, AdvGlowButton18})
    side->addWidget(b);
  side->addStretch(1);
  side->addWidget(AdvGlowButton16);
  row->addLayout(side);
  if (MainForm) MainForm->Set_BtnImage(AdvGlowButton16, "GLB_IMG_LEFT", false);

  const auto guarded = [this](std::function<void()> f) {
    return [f] {
      try {
        f();
      } catch (const reopen::EReopenWrite& e) {
        platform::ShowMessage(e.Message());
      } catch (const std::exception& e) {
        dmDBConnection->QueltoDBConnection.DropIfLost();
        platform::ShowMessage("The client documents could not be read. Please try again.\n" + QString::fromUtf8(e.what()));
      }
    };
  };
  connect(AdvGlowButton32, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton32Click(); }));
  connect(AdvGlowButton20, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton20Click(); }));
  connect(AdvGlowButton19, &QAbstractButton::clicked, this, guarded([this] { ClientPayment(1); }));
  connect(AdvGlowButton13, &QAbstractButton::clicked, this, guarded([this] { ClientPayment(2); }));
  connect(AdvGlowButton22, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton22Click(); }));
  connect(AdvGlowButton17, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton17Click(); }));
  connect(AdvGlowButton18, &QAbstractButton::clicked, this, guarded([this] { AdvGlowButton18Click(); }));
  connect(DBGrid2, &QTableWidget::cellClicked, this, guarded([this] { DBGrid2CellClick(); }));
  connect(AdvGlowButton16, &QAbstractButton::clicked, this, [this] { fList.Pages->setCurrentIndex(0); });
}

bool TClientDocumentsPage::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == DBGrid2 || watched == DBGrid5) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
    return true;
  return QWidget::eventFilter(watched, event);
}

void TClientDocumentsPage::ShowFor(const QString& type) {
  const bool laybuy = type.compare("laybuy", Qt::CaseInsensitive) == 0;
  lbType->setText(laybuy ? "Laybuy" : "Quotes");
  SearchStates = clientdocs::SearchStates(type);
  fList.lSearchType = laybuy ? " ('laybuy') " : " ('pfinv','quote') ";
  fList.Pages->setCurrentWidget(this);
}

const clientdocs::RDocument* TClientDocumentsPage::CurrentDocument() const {
  if (Documents.isEmpty()) return nullptr;
  const int row = DBGrid2->currentRow();
  return &Documents[row >= 0 && row < Documents.size() ? row : 0];
}

void TClientDocumentsPage::ShowDocuments(const QList<clientdocs::RDocument>& docs) {
  Documents = docs;
  DBGrid2->setRowCount(int(docs.size()));
  for (int r = 0; r < docs.size(); ++r) {
    const clientdocs::RDocument& d = docs[r];
    const QStringList cells{QString::number(d.OpenTableID), d.Total.Format(2),
                            d.InvDateStamp.toString("dd/MM/yyyy hh:mm"), d.Comment};
    const QColor colour = reopen::StateColour(d.Comment);
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      if (colour.isValid()) item->setBackground(colour);
      DBGrid2->setItem(r, c, item);
    }
  }
  if (!docs.isEmpty()) DBGrid2->setCurrentCell(0, 0);
}

void TClientDocumentsPage::ShowPayments(int clientId) {
  const QList<clientdocs::RPayment> rows = clientdocs::ClientPayments(clientdocs::Db(), clientId);
  DBGrid5->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList cells{rows[r].Amount.Format(2), rows[r].DateReceived.toString("dd/MM/yyyy"), rows[r].Reference,
                            rows[r].Reason};
    for (int c = 0; c < cells.size(); ++c) DBGrid5->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
}

void TClientDocumentsPage::ShowAccountBalance(int clientId) {
  const RSlipSpend spend = ReadClientSpend(clientId);
  lbAccBalance->setText(clientdocs::AccountLine(spend.TotalSpend, spend.Payments));
}

void TClientDocumentsPage::AdvGlowButton32Click() {
  if (!CashForm) return;
  TCashForm& cash = *CashForm;
  lbAccBalance->setText("Account Balance...");
  if (!TReopenHooks::ShowClientPicker) {
    TMainForm::ScreenNotAvailable("Clients");
    return;
  }
  // The walk-in customer until the picker puts the chosen client on the sales screen.
  cash.gClientDetails = RClientDetails();
  RClientPickRequest request;
  TReopenHooks::ShowClientPicker(cash, request);
  const int clientId = cash.gClientDetails.ClientID;
  if (const std::optional<clientdocs::RClient> c = clientdocs::FindClient(clientdocs::Db(), clientId)) {
    cash.gClientDetails.Client_Name = c->Contact2;
    if (cash.gClientDetails.Client_Status.isEmpty()) cash.gClientDetails.Client_Status = c->Status;
  }
  lbClientName->setText(cash.gClientDetails.Client_Name);
  ShowDocuments(clientdocs::ClientDocuments(clientdocs::Db(), clientId));
  ShowAccountBalance(clientId);
  ShowPayments(clientId);
}

void TClientDocumentsPage::AdvGlowButton20Click() {
  TSelectDateForm dates(this);
  if (dates.ShowModal() == platform::mrCancel) return;
  fList.StartDate = dates.StartDate;
  fList.EndDate = dates.EndDate;
  lbClientName->setText("Search for date " + QLocale().toString(fList.StartDate.date(), QLocale::ShortFormat) + "   " +
                        QLocale().toString(fList.EndDate.date(), QLocale::ShortFormat));
  lbAccBalance->clear();
  ShowDocuments(clientdocs::PeriodDocuments(clientdocs::Db(), fList.StartDate.date(), fList.EndDate.date(), SearchStates));
  DBGrid5->setRowCount(0);
}

void TClientDocumentsPage::DBGrid2CellClick() {
  const clientdocs::RDocument* d = CurrentDocument();
  if (!d) return;
  const int clientId = d->ClientID;
  ShowAccountBalance(clientId);
  const std::optional<clientdocs::RClient> c = clientdocs::FindClient(clientdocs::Db(), clientId);
  if (!c) return;
  lbClientName->setText(c->Contact2);
  if (CashForm) {
    CashForm->gClientDetails.ClientID = clientId;
    CashForm->gClientDetails.Client_Name = c->Contact2;
    CashForm->gClientDetails.Client_Status = c->Status;
  }
  ShowPayments(clientId);
}

void TClientDocumentsPage::ClientPayment(int mode) {
  if (!CashForm) return;
  TCashForm& cash = *CashForm;
  if (cash.gClientDetails.ClientID == 0) {
    platform::ShowMessage("Please select a client");
    return;
  }
  cash.SaleState.Process_ClientPayment = mode;
  cash.opentable_ID_Var = 0;
  {
    TTenderForm tender(cash, this);
    tender.AdvGlowButton3->setEnabled(false);
    tender.cbSendInv_ToClient->setVisible(true);
    tender.edt_Mail->setVisible(false);
    tender.DetailMemo->clear();
    tender.DetailMemo->appendPlainText(cash.gClientDetails.Client_Name);
    tender.DetailMemo->appendPlainText("Account Status: " + cash.gClientDetails.Client_Status);
    tender.ShowModal();
  }
  ShowAccountBalance(cash.gClientDetails.ClientID);
  ShowPayments(cash.gClientDetails.ClientID);
}

void TClientDocumentsPage::AdvGlowButton22Click() {
  const clientdocs::RDocument* d = CurrentDocument();
  if (!d) return;
  const int id = d->OpenTableID;
  // Deleting a document is asked for and needs the right to keep quotes.
  if (platform::MessageDlg(QString("Delete quote %1 with its lines?").arg(id), platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  if (!MainForm || !MainForm->CheckAccess(56, MainForm->The_UserID, true)) return;
  // The grid shows the documents as they are now.
  if (!clientdocs::DeleteQuote(id)) {
    platform::ShowMessage(QString("Document %1 is not a quote: nothing was deleted.").arg(id));
    return;
  }
  // Traced once the delete stands: a refused one is logged as failed by the unit.
  MainForm->LogError("Journey", MainForm->The_UserID, "Delete Quote", QString(), QString::number(id));
  QList<clientdocs::RDocument> left;
  for (const clientdocs::RDocument& doc : Documents)
    if (doc.OpenTableID != id) left << doc;
  ShowDocuments(left);
}

void TClientDocumentsPage::AdvGlowButton18Click() {
  const clientdocs::RDocument* d = CurrentDocument();
  if (!d) return;
  TPrintInvForm form(this);
  form.InvEdit->setText(QString::number(d->OpenTableID));
  form.ShowModal();
}

void TClientDocumentsPage::AdvGlowButton17Click() {
  const clientdocs::RDocument* d = CurrentDocument();
  if (!d) {
    platform::ShowMessage("Search for a client first");
    return;
  }
  fList.NumEdit->setText(QString::number(d->OpenTableID));
  fList.OpenByNumber();
}

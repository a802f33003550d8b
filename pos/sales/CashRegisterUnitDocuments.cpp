// The sales screen's documents: a sale kept as a quote, pro-forma invoice or lay-by instead of being paid,
// the no-charge mode beside their buttons, and a kept document brought back from the permanent tables.
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QTableWidget>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "shared/FDConnection.h"
#include "pos/core/RegistrySettings.h"

using platform::Clock;
using platform::Currency;

// Empty until a print form is installed; PrintDocument tests it before calling, and keeps the
// document itself when it is empty.
std::function<void(TCashForm&, const QString&)> TDocumentHooks::OpenPrintForm;

namespace {

// The comparison is exact, including case. These are the same words the save commands below write
// on a sale, so a new kind of document must be added here too or Clone_OpenTable will refuse to
// bring it back.
bool IsDocumentWord(const QString& word) {
  return word == QLatin1String("quote") || word == QLatin1String("pfinv") || word == QLatin1String("laybuy");
}

QString NotFound(int id) { return "Document number supplied, " + QString::number(id) + ", was not found"; }

// Columns both payment tables have, so a deposit moves whole.
QStringList PaymentColumns(const QSqlDatabase& db) {
  // Joins the field list with itself, so only names found in both PAYMENT and PAYMENTTEMP remain.
  // PAYMENTID is left out because the moved row gets a new key. The trim is needed because
  // Firebird pads these system names with blanks.
  QSqlQuery q = ExecSql(db,
                        "select trim(a.RDB$FIELD_NAME) from RDB$RELATION_FIELDS a join RDB$RELATION_FIELDS b "
                        "on b.RDB$FIELD_NAME = a.RDB$FIELD_NAME and b.RDB$RELATION_NAME = 'PAYMENTTEMP' "
                        "where a.RDB$RELATION_NAME = 'PAYMENT' and a.RDB$FIELD_NAME <> 'PAYMENTID' order by a.RDB$FIELD_POSITION");
  QStringList columns;
  while (q.next()) columns << q.value(0).toString();
  return columns;
}

}  // namespace

// ButtonPanel with its layout, NoChargeButton and BarcodeGrid must exist before this runs, and it
// must run once, or each click would be handled twice.
void TCashForm::BuildDocumentControls() {
  AdvGlowButton38 = new TAdvGlowButton("Quote", ButtonPanel);
  AdvGlowButton39 = new TAdvGlowButton("Laybuy", ButtonPanel);
  for (TAdvGlowButton* b : {AdvGlowButton38, AdvGlowButton39}) {
    b->setMinimumHeight(40);
    ButtonPanel->layout()->addWidget(b);
  }
  connect(AdvGlowButton38, &QPushButton::clicked, this, [this] { AdvGlowButton38Click(); });
  connect(AdvGlowButton39, &QPushButton::clicked, this, [this] { AdvGlowButton39Click(); });
  connect(NoChargeButton, &QPushButton::clicked, this, [this] { btnNoChargeClick(); });

  const auto item = [this](const char* caption, const char* name, std::function<void()> action) {
    auto* a = new QAction(caption, BarcodeGrid);
    a->setObjectName(name);
    BarcodeGrid->addAction(a);
    connect(a, &QAction::triggered, this, std::move(action));
  };
  item("Save as Quote", "SaveasQuote1", [this] { SaveasQuote1Click(); });
  item("Save as Proforma", "SaveasProforma1", [this] { SaveasProforma1Click(); });
  item("Save as Laybuy", "SaveasLaybuy1", [this] { SaveasLaybuy1Click(); });
}

namespace {

// Puts the document's word on a sale that already has a number. A number of 0 means the sale was
// never stored, so there is no row to mark and the user is told to save first.
void KeepAsDocument(TCashForm& form, const QString& word) {
  form.ReadEnvironment();
  if (form.opentable_ID_Var == 0) {
    platform::ShowMessage("Save the transaction before updating it");
    return;
  }
  form.UpateOpentableComment(form.opentable_ID_Var, word);
}

}  // namespace

void TCashForm::SaveasQuote1Click() { KeepAsDocument(*this, "quote"); }

void TCashForm::SaveasProforma1Click() { KeepAsDocument(*this, "pfinv"); }

void TCashForm::SaveasLaybuy1Click() { KeepAsDocument(*this, "laybuy"); }

namespace {

// The print chooser of a document; without one the sale is kept under the document's word all the same.
void PrintDocument(TCashForm& form, const QString& word) {
  // An installed print form takes over completely: nothing below is stored or marked when it has
  // been called.
  if (TDocumentHooks::OpenPrintForm) {
    TDocumentHooks::OpenPrintForm(form, word);
    return;
  }
  platform::Registry reg;
  // Unless EscCancel is set, the lines on the screen are stored first. If that fails the word is
  // not written, so a sale is not marked as a document without its latest lines.
  if (!RegReadBool(reg, "CReg", "EscCancel")) {
    form.UpdateTableFlag = true;
    if (!form.addProduct(true, false)) return;
  }
  form.ReadEnvironment();
  form.UpateOpentableComment(form.opentable_ID_Var, word);
}

}  // namespace

void TCashForm::AdvGlowButton38Click() {
  // Compared after the discount and rounded to cents: a total of 50.00 with 50.00 discount leaves
  // 0 and is refused, as is a negative amount.
  if ((TheTotalSales - DiscountTotal).Rounded(2) <= Currency()) {
    platform::ShowMessage("First add items you want to quote on");
    return;
  }
  if (HideBPanel) ButtonPanel->setVisible(false);
  PrintDocument(*this, "quote");
}

void TCashForm::AdvGlowButton39Click() {
  if ((TheTotalSales - DiscountTotal).Rounded(2) <= Currency()) {
    platform::ShowMessage("First add items you want to add on to laybuy");
    return;
  }
  // The client is looked up before the document is kept, so that the choice is made by the time it
  // is printed or marked.
  if (TCashFormHooks::ClientLookupClick) TCashFormHooks::ClientLookupClick(*this);
  if (HideBPanel) ButtonPanel->setVisible(false);
  PrintDocument(*this, "laybuy");
}

// Each click turns the mode over and shows the new state in the caption. Without the main form or
// its no-charge setting the click is ignored silently; without right 74 a message is shown and the
// mode stays as it was.
void TCashForm::btnNoChargeClick() {
  if (!MainForm || !MainForm->GetNoCharge()) return;
  if (!MainForm->CheckAccess(74, MainForm->The_UserID, true)) {
    platform::ShowMessage("You are not allowed to No Charge an item");
    return;
  }
  SaleState.gItemNoCharge = !SaleState.gItemNoCharge;
  Menue_Panel->setText(SaleState.gItemNoCharge ? QStringLiteral("No Charge") : QStringLiteral("Charge"));
}

// Moves a kept document from the permanent tables to the temporary ones under its old number; in
// spite of the name, the original header, links and payments do not stay behind. It gives true
// only when the whole move succeeded, and each failure shows a message and gives false.
bool TCashForm::Clone_OpenTable(int pIDToClone) {
  const QDateTime now = Clock::Now();
  ReadEnvironment();
  const int user = Env.The_UserID;
  int otid = 0;
  bool result = false;
  QSqlDatabase db;
  try {
    db = TSaleLifecycle::Db();
    QSqlQuery h = ExecSql(db,
                          "select COMMENT, TABLENUMBER, SALEISACREDIT, TAX1, SERVICECHARGE, EXR_SYMBOL, EXR_RATE, EXR_CODE, "
                          "EP_COUNTRY_CODE, EP_DEST_COUNTRY, TOTAL, DISCOUNTED, TABLEVAT, PATRON from OPENTABEL "
                          "where OPENTABLEID = ?",
                          {pIDToClone});
    if (!h.next()) {
      platform::ShowMessage(NotFound(pIDToClone));
      if (MainForm)
        MainForm->LogError("Clone_OpenTable", user, "Clone_OpenTable", "OTID:0", "Clone of:" + QString::number(pIDToClone));
      return false;
    } else {
      const QString word = h.value(0).toString();
      // Checked before the write unit starts, so an ordinary invoice is never taken out of the
      // permanent tables by its number.
      if (!IsDocumentWord(word)) {
        platform::ShowMessage("Document number supplied, " + QString::number(pIDToClone) +
                              ", is not a quote, sales order or laybuy");
        return false;
      }
      // The header as it was read: a run after another till's change uses it again.
      QVariantList header;
      // Position 0 is COMMENT, which is already held in word; the insert below takes positions 1
      // to 13, so the order of the select must not change without it.
      for (int c = 0; c < 14; ++c) header << h.value(c);
      // Closes the read before the write unit deletes the same row.
      h.finish();
      // The header, its lines and its deposits move as one: all of them or none.
      try {
        RunWriteUnit([&](const QSqlDatabase& db) {
          // Taken first: a till that brought the document back meanwhile makes this one stop here.
          const int taken = ExecSql(db, "delete from OPENTABEL where OPENTABLEID = ? and COMMENT = ?", {pIDToClone, word})
                                .numRowsAffected();
          if (taken != 1) throw platform::Exception(NotFound(pIDToClone));
          otid = pIDToClone;
          // TakeOut, when it is filled, replaces the till's own location; the insert keeps the
          // first 20 characters.
          const QString location = TakeOut.isEmpty() ? Get_POSLocation() : TakeOut;
          ExecSql(db,
                  "insert into OPENTABLETEMP (GUID, OPENTABLEID, INVREF, COMMENT, CREGNAMEID, USERID, TABLENUMBER, "
                  "SALEISACREDIT, TAX1, SERVICECHARGE, EXR_SYMBOL, EXR_RATE, EXR_CODE, EP_COUNTRY_CODE, EP_DEST_COUNTRY, "
                  "TOTAL, DISCOUNTED, TABLEVAT, PATRON, OPENTABLEDATE, OPENTABLETIME, INVDATESTAMP, LOCATION, LASTUPDATE, "
                  "EDITCOUNTER) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                  {QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), otid, pIDToClone, word, Env.CRegID, user,
                   header[1], header[2], header[3], header[4], header[5], header[6], header[7], header[8], header[9],
                   header[10], header[11], header[12], header[13], now.date(), now.time(), now, location.left(20), now});

          // Columns 0 to 21 come from the product row and 22 to 30 from its link. Both have batch
          // columns, at 14 to 16 and 23 to 25, and each set goes back to its own table. The order
          // by PSLINKID keeps the lines in their old sequence.
          QSqlQuery lines = ExecSql(
              db,
              "select p.PRODUCTID, p.PRODUCTNAME, p.CATEGORIE, p.RETAILPRICE, p.COSTPRICE, p.DISCOUNT, p.VATINC, p.DISC, "
              "p.INVDESCRIPTION, p.UNIT, p.SUPPID, p.SERIALNUMBER, p.QTYLOCATION, p.AIRTIME, p.BATCHNO, p.BATCHEXDATE, "
              "p.BATCHID, p.VOLUME_CONSTRAINT, p.MODIFIERCOST, p.VOUCHERWEIGTH, p.PROD_GUID, p.VATRATE, "
              "l.SOLDONSPECIAL, l.BATCHNO, l.BATCHEXDATE, l.BATCHID, l.QUANTITY, l.WEIGHT, l.TOTAL, l.EXCL, l.COST "
              "from SOLDLINKS l join PRODUCTSSOLD p on p.PRODUCTSSOLDID = l.PRODUCTSSOLDID where l.OPENTABLEID = ? "
              "order by l.PSLINKID",
              {pIDToClone});
          while (lines.next()) {
            // Line and link both get new keys from the temporary tables, and psid ties them
            // together: it is the key of the first insert and PRODUCTSSOLDID in the second.
            const qint64 psid = TSaleLifecycle::NextKey("PRODUCTSSOLDTEMP");
            QVariantList p{psid};
            for (int c = 0; c < 22; ++c) p << lines.value(c);
            // The new key sits at position 0 of p, so each column has moved up by one: column 12
            // of the query is p[13].
            p[13] = lines.value(12).toString().toUpper();  // QTYLOCATION
            ExecSql(db,
                    "insert into PRODUCTSSOLDTEMP (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, CATEGORIE, RETAILPRICE, COSTPRICE, "
                    "DISCOUNT, VATINC, DISC, INVDESCRIPTION, UNIT, SUPPID, SERIALNUMBER, QTYLOCATION, AIRTIME, BATCHNO, "
                    "BATCHEXDATE, BATCHID, VOLUME_CONSTRAINT, MODIFIERCOST, VOUCHERWEIGTH, PROD_GUID, VATRATE) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    p);
            const qint64 link = TSaleLifecycle::NextKey("SOLDLINKSTEMP");
            // QUANTITY is rounded to a whole number, so 1.6 goes in as 2, while WEIGHT is copied
            // as it is.
            ExecSql(db,
                    "insert into SOLDLINKSTEMP (PSLINKID, SOLDONSPECIAL, BATCHNO, BATCHEXDATE, BATCHID, QUANTITY, WEIGHT, "
                    "TOTAL, EXCL, COST, INVREF, PRODUCTSSOLDID, OPENTABLEID, SELLTIME, INVDATE, COMMENT, USERID) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {link, lines.value(22), lines.value(23), lines.value(24), lines.value(25),
                     double(qRound(lines.value(26).toDouble())), lines.value(27), lines.value(28), lines.value(29),
                     lines.value(30), pIDToClone, psid, otid, now, now.date(), word, user});
          }
          // Only after the loop, which reads its lines through these links. The PRODUCTSSOLD rows
          // they pointed to are not deleted.
          ExecSql(db, "delete from SOLDLINKS where OPENTABLEID = ?", {otid});

          // Deposits paid on a lay-by come back with it, so what is owed on it stays right.
          const QStringList columns = PaymentColumns(db);
          // With no columns in common nothing can be copied, and the payments are then left where
          // they are instead of being deleted.
          if (!columns.isEmpty()) {
            QSqlQuery payments = ExecSql(db, "select PAYMENTID from PAYMENT where OPENTABLEID = ? order by PAYMENTID", {otid});
            while (payments.next()) {
              const qint64 key = TSaleLifecycle::NextKey("PAYMENTTEMP");
              // The same list fills both places of %1, so names and values cannot get out of step.
              // With columns A and B it reads: insert PAYMENTID, A, B, select the new key, A, B.
              ExecSql(db,
                      QString("insert into PAYMENTTEMP (PAYMENTID, %1) select ?, %1 from PAYMENT where PAYMENTID = ?")
                          .arg(columns.join(", ")),
                      {key, payments.value(0)});
            }
            ExecSql(db, "delete from PAYMENT where OPENTABLEID = ?", {otid});
          }
        });
      } catch (const platform::Exception&) {
        // The body had already set the number before the failure; it is cleared because the unit
        // undid the move, and the outer handler tells the user.
        otid = 0;
        throw;
      }
      result = true;
    }
  } catch (const platform::Exception& e) {
    // A read-only end: the unit undid the copy, or it never began.
    if (MainForm) MainForm->CommitWork();
    platform::ShowMessage("Document number supplied, " + QString::number(pIDToClone) +
                          ", could not be reopened; nothing was changed. Please try again.\n" + e.Message());
    if (MainForm) MainForm->LogError("Clone_OpenTable failed: " + e.Message(), user, "Clone_OpenTable");
    return false;
  }
  // Logged only after the unit has succeeded, so this entry stands for a completed move.
  if (MainForm)
    MainForm->LogError("Clone_OpenTable", user, "Clone_OpenTable", "OTID:" + QString::number(otid),
                       "Clone of:" + QString::number(pIDToClone));
  return result;
}

void InstallSaleDocuments() {
  // The reopen code reaches the sales form through this hook, so it must be installed before a
  // document can be brought back from there.
  TReopenHooks::Clone_OpenTable = [](TCashForm& form, int id) { return form.Clone_OpenTable(id); };
}

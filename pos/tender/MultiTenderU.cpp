/*
 * Keeps the split payments of one sale in the database and a grid, with the table as the
 * authority: the form writes a row, reads the rows back, then works out the label again. SetTender
 * comes first, because it takes the sale's id and fills the type list that adding and removing
 * depend on. The grid, the cached row list and the label belong together: the grid's row index is
 * also the index into the list, and the label is computed from the list and the cash form's
 * current totals. Enter in the amount field takes the same path as the add button.
 */
#include "pos/tender/MultiTenderU.h"

#include <QtGui/QKeyEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/KeyPadU.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/tender/TenderWrites.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace tender {

// DueOrTip relies on this test to keep surcharges out of the tendered sum, so a type named
// "SURCHARGE" counts as one too.
bool IsSurcharge(const QString& wayOfPay) {
  return wayOfPay.compare(QLatin1String("surcharge"), Qt::CaseInsensitive) == 0;
}

// Sale id 0 means no open sale and gives an empty list without a query. An amount that is null in
// the table reads as zero, so its row still shows and can be removed.
QList<RSplitRow> SplitRows(int saleId) {
  QList<RSplitRow> rows;
  if (saleId == 0) return rows;
  QSqlQuery q = ExecSql(TenderDb(),
                        "select EXP_ID, EXP_WAYOFPAY, EXP_AMOUNT from EXCHANGE_PAYMENT "
                        "where EXP_INV = ? and EXP_CURRENCY = 'TENDER' order by EXP_ID",
                        {saleId});
  while (q.next())
    rows.append({q.value(0).toLongLong(), q.value(1).toString(),
                 q.value(2).isNull() ? Currency() : Currency::FromVariant(q.value(2))});
  return rows;
}

// Surcharges come back as a sum of their own beside the other types. The query sets no order, so
// callers must look sums up by type and not by position.
QList<RTenderSum> TenderSummary(int saleId) {
  QList<RTenderSum> sums;
  QSqlQuery q = ExecSql(TenderDb(),
                        "select sum(EXP_AMOUNT) as Tender, EXP_WAYOFPAY from EXCHANGE_PAYMENT "
                        "where EXP_INV = ? and EXP_CURRENCY = 'TENDER' group by EXP_WAYOFPAY",
                        {saleId});
  while (q.next())
    sums.append({q.value(1).toString(), q.value(0).isNull() ? Currency() : Currency::FromVariant(q.value(0))});
  return sums;
}

QString DueOrTip(const QList<RSplitRow>& rows, Currency saleNet) {
  Currency tendered, surcharge;
  // The conditional yields a reference to one of the two sums, so the += lands in the sum that the
  // row belongs to.
  for (const RSplitRow& r : rows) (IsSurcharge(r.WayOfPay) ? surcharge : tendered) += r.Amount;
  if (tendered > saleNet) return QStringLiteral("TIP ") + (tendered - saleNet + surcharge).Format(2);
  return QStringLiteral("DUE: ") + (saleNet + surcharge - tendered).Format(2);
}

// The coalesce keeps types whose METHODTYPE is null; a plain <> against null is not true in SQL
// and would drop them.
QStringList SplitTenderTypes() {
  QStringList names;
  QSqlQuery q = ExecSql(TenderDb(),
                        "select METHOD from PAYMETHOD where coalesce(METHODTYPE, '') <> 'user_d' "
                        "order by PAYMETHODID asc");
  while (q.next()) names << q.value(0).toString();
  return names;
}

// Returns early when a fitting row exists, so repeated calls write nothing. A failed read is
// reported and ends the call before anything is deleted.
bool EnsureSurchargeType() {
  try {
    if (ExecSql(TenderDb(),
                "select 1 from PAYMETHOD where lower(METHOD) = 'surcharge' and METHODTYPE = 'user'")
            .next())
      return true;
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The tender types could not be read: ") + e.Message());
    return false;
  }
  return RunTenderUnit(QStringLiteral("The tender type \"Surcharge\" could not be stored."),
                       [](const QSqlDatabase& db) {
                         // Goes before the insert and matches in any letter case, so a "SURCHARGE"
                         // of another METHODTYPE does not stay beside the new row.
                         ExecSql(db, "delete from PAYMETHOD where lower(METHOD) = 'surcharge'");
                         // Rows keyed by hand (an older till, an import) must not be handed out again.
                         RaiseGeneratorToHighestKey(db, QStringLiteral("PAYMETHOD"), QStringLiteral("PAYMETHODID"),
                                                    DataSetGeneratorName(QStringLiteral("PAYMETHOD"), db));
                         // Drawn only after the generator was raised; the other way round the key
                         // could equal one already in the table.
                         const qint64 key = TSaleLifecycle::NextKey(QStringLiteral("PAYMETHOD"));
                         ExecSql(db,
                                 "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP) "
                                 "values (?, ?, ?, ?)",
                                 {key, QStringLiteral("Surcharge"), QStringLiteral("user"), QStringLiteral("Banking")});
                       });
}

}  // namespace tender

using namespace tender;

// Cash is held as a reference, so the cash form must outlive this one. It also serves as the
// parent when no owner is given.
TMultiTender::TMultiTender(TCashForm& cash, QWidget* owner)
    : platform::Form(owner ? owner : static_cast<QWidget*>(&cash), Qt::Dialog), Cash(cash) {
  setObjectName(QStringLiteral("MultiTender"));
  setWindowTitle(QStringLiteral("MultiTender"));
  SetPosition(poOwnerFormCenter);
  auto* outer = new QHBoxLayout(this);
  auto* main = new QVBoxLayout;
  outer->addLayout(main, 1);
  auto* heading = new QLabel(QStringLiteral("Split Tender"), this);
  QFont hf = heading->font();
  hf.setPointSize(14);
  hf.setBold(true);
  heading->setFont(hf);
  main->addWidget(heading);

  auto* entry = new QHBoxLayout;
  cbUserTender = new QComboBox(this);
  // Not editable, so the current text is a listed type or empty, and no free text reaches
  // EXP_WAYOFPAY.
  cbUserTender->setEditable(false);
  cbUserTender->setMinimumWidth(180);
  edtTenderAmount = new QLineEdit(this);
  edtTenderAmount->setObjectName(QStringLiteral("edtTenderAmount"));
  edtTenderAmount->setAlignment(Qt::AlignRight);
  edtTenderAmount->installEventFilter(this);
  Pay_Button = new TAdvGlowButton(QStringLiteral("...add "), this);
  Pay_Button->setMinimumHeight(40);
  entry->addWidget(cbUserTender);
  entry->addWidget(edtTenderAmount, 1);
  entry->addWidget(Pay_Button);
  main->addLayout(entry);

  DBGrid1 = new QTableWidget(0, 2, this);
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Tender")});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->setVisible(false);
  DBGrid1->setColumnWidth(0, 220);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  DBGrid1->installEventFilter(this);
  main->addWidget(DBGrid1, 1);

  lbAmount = new QLabel(this);
  QFont af = lbAmount->font();
  af.setPointSize(18);
  af.setBold(true);
  lbAmount->setFont(af);
  lbAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  main->addWidget(lbAmount);

  auto* buttons = new QHBoxLayout;
  AdvGlowButton2 = new TAdvGlowButton(QStringLiteral("Remove"), this);
  AdvGlowButton1 = new TAdvGlowButton(QStringLiteral("Done"), this);
  for (TAdvGlowButton* b : {AdvGlowButton2, AdvGlowButton1}) {
    b->setMinimumHeight(44);
    buttons->addWidget(b);
  }
  main->addLayout(buttons);
  SetCancelButton(AdvGlowButton1);
  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
  TouchKeyboard1->SetKeyboardType(QStringLiteral("NumPad"));
  outer->addWidget(TouchKeyboard1, 0, Qt::AlignBottom);

  connect(Pay_Button, &QAbstractButton::clicked, this, &TMultiTender::Pay_ButtonClick);
  connect(AdvGlowButton2, &QAbstractButton::clicked, this, &TMultiTender::AdvGlowButton2Click);
  // Done only closes: there is nothing left to save, as each add and remove was written when it
  // happened.
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { close(); });
  resize(820, 460);
}

// The rows are read before the grid is touched, so an exception from the query leaves list and
// grid as they were. The last row is selected, which lets Remove take back the latest entry at
// once.
void TMultiTender::LoadRows() {
  fRows = SplitRows(fSaleId);
  DBGrid1->setRowCount(int(fRows.size()));
  for (int i = 0; i < fRows.size(); ++i) {
    DBGrid1->setItem(i, 0, new QTableWidgetItem(fRows[i].WayOfPay));
    auto* amount = new QTableWidgetItem(fRows[i].Amount.Format(2));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid1->setItem(i, 1, amount);
  }
  if (!fRows.isEmpty()) DBGrid1->selectRow(int(fRows.size()) - 1);
}

// Copies the open sale's id; later adds and removes use this copy, so call it again whenever the
// sale changes.
void TMultiTender::SetTender(const QString& pTender) {
  edtTenderAmount->clear();
  fSaleId = Cash.opentable_ID_Var;
  try {
    LoadRows();
    ShowDueOrTip();
    cbUserTender->clear();
    cbUserTender->addItems(SplitTenderTypes());
    cbUserTender->setCurrentIndex(cbUserTender->count() > 0 ? 0 : -1);
    // findText gives -1 for an unknown name, which leaves no type selected; Pay_ButtonClick then
    // returns without storing anything.
    if (!pTender.isEmpty()) cbUserTender->setCurrentIndex(cbUserTender->findText(pTender, Qt::MatchExactly));
  } catch (const platform::Exception& e) {
    platform::ShowMessage(QStringLiteral("The split tender could not be read: ") + e.Message());
  }
}

void TMultiTender::ShowDueOrTip() {
  lbAmount->setText(DueOrTip(fRows, Cash.TheTotalSales - Cash.DiscountTotal));
}

// Checks run from the cheapest to the database write, and each refusal leaves the typed text in
// place for correction. The field is cleared only after the row was stored.
void TMultiTender::Pay_ButtonClick() {
  const QString way = cbUserTender->currentText();
  if (way.isEmpty()) return;
  QString text = edtTenderAmount->text().trimmed();
  if (text.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Enter amount"));
    // The keypad's target form and field are set before it is shown. KeyPadF can be null, and then
    // only the message appears.
    KeyPad_FormName = objectName();
    KeyPad_CompName = edtTenderAmount->objectName();
    if (KeyPadF) KeyPadF->show();
    return;
  }
  // Parse is given a point as the separator: with a comma as the program's separator, "12,50"
  // becomes "12.50".
  if (!Cash.DecimalSeparator.isNull()) text.replace(Cash.DecimalSeparator, QLatin1Char('.'));
  const std::optional<Currency> amount = Currency::Parse(text);
  if (!amount) {
    platform::ShowMessage(QStringLiteral("Amount entred not valid"));
    return;
  }
  // Zero and negative amounts are refused, so an entry is taken back with Remove and not by a
  // counter-booking.
  if (*amount <= Currency()) {
    platform::ShowMessage(QStringLiteral("Amount not valid"));
    return;
  }
  // Rows without the sale's id would belong to no sale.
  if (fSaleId == 0) {
    platform::ShowMessage(QStringLiteral("There is no total available for this transaction!"));
    return;
  }
  const int saleId = fSaleId;
  // The type name is cut to 20 characters, so a longer one comes back shortened in the grid and in
  // TenderSummary. The rate is 1.
  if (!RunTenderUnit(QStringLiteral("The amount could not be stored."), [&](const QSqlDatabase& db) {
        ExecSql(db,
                "insert into EXCHANGE_PAYMENT (EXP_ID, EXP_CURRENCY, EXP_AMOUNT, EXP_RATE, EXP_INV, EXP_WAYOFPAY) "
                "values (-1, 'TENDER', ?, 1, ?, ?)",
                {amount->ToVariant(), saleId, way.left(20)});
      }))
    return;
  // Reading back gives the new row the id it has in the table, which Remove needs to delete it.
  try {
    LoadRows();
  } catch (const platform::Exception&) {
  }
  ShowDueOrTip();
  edtTenderAmount->clear();
}

// The current row is -1 when nothing is selected, and the range check also covers an empty list.
// The id comes from the cached list, so grid and list must have the same order.
void TMultiTender::AdvGlowButton2Click() {
  const int row = DBGrid1->currentRow();
  if (row < 0 || row >= fRows.size()) return;
  const qint64 id = fRows[row].Id;
  // Only a row of this sale goes.
  const int saleId = fSaleId;
  if (!RunTenderUnit(QStringLiteral("The amount could not be removed."), [&](const QSqlDatabase& db) {
        ExecSql(db, "delete from EXCHANGE_PAYMENT where EXP_ID = ? and EXP_INV = ? and EXP_CURRENCY = 'TENDER'",
                {id, saleId});
      }))
    return;
  try {
    LoadRows();
  } catch (const platform::Exception&) {
  }
  ShowDueOrTip();
}

// Selecting the text lets the first typed digit replace what is there.
void TMultiTender::FormShow() {
  edtTenderAmount->selectAll();
  edtTenderAmount->setFocus();
}

void TMultiTender::FormClose() { CloseKeyPad(); }

// Returning true ends the key press here, so Enter adds the amount and does not go on to the
// dialog. Key_Return is the main key, Key_Enter the one on the number pad.
bool TMultiTender::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == edtTenderAmount && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      Pay_ButtonClick();
      return true;
    }
    // Rows go through "Remove" only.
    if (watched == DBGrid1 && key == Qt::Key_Delete) return true;
  }
  return platform::Form::eventFilter(watched, event);
}

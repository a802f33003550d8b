// The tender's boxes, keypad and texts, its description list, and the close of a sale in one unit.
#include "warehouse/tablet/TabletTender.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

using platform::Currency;

// These keys are what fFocused and fInputFocus hold, and TenderBoxOf turns them back into a box.
QString TenderKey(TTenderBox pBox) {
  switch (pBox) {
    case TTenderBox::Cash: return "cash";
    case TTenderBox::Card: return "card";
    case TTenderBox::SnapScan: return "snapscan";
    case TTenderBox::Zapper: return "zapper";
    case TTenderBox::Voucher: return "voucher";
  }
  return {};
}

// The text is stored in PAYMENTTEMP and used to find the row again, so rows written under an old
// spelling would no longer be matched if one changed.
QString TenderWay(TTenderBox pBox) {
  switch (pBox) {
    case TTenderBox::Cash: return "Cash";
    case TTenderBox::Card: return "Credit Card";
    case TTenderBox::SnapScan: return "SnapScan";
    case TTenderBox::Zapper: return "Zapper";
    case TTenderBox::Voucher: return "Voucher";
  }
  return {};
}

// On false pBox is left untouched, so a caller has to test the result before using it.
bool TenderBoxOf(const QString& pKey, TTenderBox& pBox) {
  for (TTenderBox b : kTenderBoxes) {
    if (TenderKey(b) == pKey) {
      pBox = b;
      return true;
    }
  }
  return false;
}

// Falls back to a point when the locale names no separator; of a longer one, the first character
// counts.
QChar TenderSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QChar('.') : point.front();
}

// The key "." stands for the locale's separator: with a decimal comma, "12" becomes "12,". A
// second separator leaves the text as it is.
QString AppendKey(const QString& pText, const QString& pKey) {
  const QChar sep = TenderSeparator();
  if (pKey == "." && pText.contains(sep)) return pText;
  QString result = pText + (pKey == "." ? QString(sep) : pKey);
  const qsizetype at = result.indexOf(sep);
  // Keeps the separator and two digits after it: "12.5" and "7" give "12.57", and a further "9" is
  // cut off again. Digits before the separator are not limited.
  return at >= 0 ? result.left(at + 3) : result.trimmed();
}

std::optional<Currency> ReadTenderText(const QString& pText) {
  QString text = pText.trimmed();
  // Parsing expects a point, so the locale's separator is swapped first. "12." then becomes
  // "12.0", and "." becomes ".0" and finally "0.0".
  text.replace(TenderSeparator(), '.');
  // The keypad's half-typed "12." and "." are amounts on their way, not errors that empty the box.
  if (text.endsWith('.')) text += '0';
  if (text.startsWith('.')) text.prepend('0');
  return Currency::Parse(text);
}

QString TenderText(Currency pAmount) {
  QString text = pAmount.Format(2);
  // With a decimal comma, 12.5 is shown as "12,50", which ReadTenderText reads back.
  text.replace('.', TenderSeparator());
  return text;
}

Currency& TTabletTender::Field(TTenderBox pBox) {
  switch (pBox) {
    case TTenderBox::Cash: return TCash;
    case TTenderBox::Card: return TCC;
    case TTenderBox::SnapScan: return TSnapScan;
    case TTenderBox::Zapper: return TZapper;
    // Voucher leaves the switch for the shared return below, so every path yields a valid
    // reference.
    case TTenderBox::Voucher: break;
  }
  return TVH;
}

// The boxes are emptied here, but the amounts per box and the tender and change texts keep their
// old values until RecalcTender runs.
void TTabletTender::ResetTender() {
  lbTotal = "Enter New Amount";
  fFocused = "cash";
  fPaymentReference.clear();
  TotalSale = Currency();
  TableChange = Currency();
  for (QString& b : Boxes) b.clear();
  // The quick till shows the description where sale mode shows the change.
  ChangeVisible = !gTillMode;
  DescriptionVisible = gTillMode;
}

// Rebuilds all sums from the box texts, so it can be called after any edit without counting an
// amount twice.
void TTabletTender::RecalcTender() {
  TotalSale = Currency();
  TableChange = Currency();
  for (TTenderBox b : kTenderBoxes) {
    Currency& amount = Field(b);
    // Zeroed before the empty test, or a box that was just cleared would keep its earlier amount.
    amount = Currency();
    if (Box(b).trimmed().isEmpty()) continue;
    if (const auto read = ReadTenderText(Box(b))) {
      amount = *read;
      TotalSale += amount;
    } else {
      // Text that is not an amount is removed from the box and counts as zero.
      Box(b).clear();
    }
  }
  Amount_Edit = "Tender: " + TotalSale.FormatCurrency();
  // Negative while the tender is short: 100 on a total of 85.50 gives 14.50, and 50 gives -35.50.
  TableChange = TotalSale - TheTotalSales;
  ChangeEdit = "Change: " + TableChange.FormatCurrency();
}

void TTabletTender::KeypadPress(const QString& pKey) {
  if (gTillMode) lbTotal = "New...";
  TTenderBox box;
  if (TenderBoxOf(fFocused, box)) {
    QString& text = Box(box);
    if (pKey == "Back") {
      // On an empty box this does nothing.
      text.chop(1);
    } else if (pKey == "." || (pKey.size() == 1 && pKey.front().isDigit())) {
      text = AppendKey(text, pKey);
    }
  }
  // Runs for unknown keys too, so the texts match the boxes after every press.
  RecalcTender();
}

// An amount already typed for the card is kept. The sums are not touched here; they follow with
// the next RecalcTender.
void TTabletTender::Swipe() {
  fFocused = "card";
  if (Box(TTenderBox::Card).isEmpty()) Box(TTenderBox::Card) = TenderText(TheTotalSales);
}

void TTabletTender::LoadStoredPayments(int pOpenTableID) {
  for (TTenderBox b : kTenderBoxes) {
    QSqlQuery q = DM.Exec("select TOTAL, REFERENCE from PAYMENTTEMP where OPENTABLEID = ? and WAYOFPAYMENT = ? "
                          "order by PAYMENTID limit 1",
                          {pOpenTableID, TenderWay(b)});
    // A box without a stored row keeps its text.
    if (!q.next()) continue;
    Box(b) = TenderText(Currency::FromVariant(q.value(0)));
    // Overwritten by each row found, so the last one in box order decides: with cash and voucher
    // stored, the focus and the reference are the voucher's.
    fInputFocus = TenderKey(b);
    fPaymentReference = q.value(1).toString();
  }
}

void TTabletTender::SavePaymentRow(int pOpenTableID, const QString& pAmount, const QString& pWay) {
  const auto amount = ReadTenderText(pAmount);
  // Thrown before any statement runs, so a bad amount writes no row.
  if (!amount) throw platform::Exception("'" + pAmount + "' is not an amount");
  // An order has one row for each way of payment: saving Cash 50 and then Cash 30 leaves a single
  // row of 30. Nothing is committed here; that is up to the caller.
  const QVariant id =
      DM.Scalar("select PAYMENTID from PAYMENTTEMP where WAYOFPAYMENT = ? and OPENTABLEID = ? order by PAYMENTID limit 1",
                {pWay, pOpenTableID});
  if (id.isValid() && !id.isNull()) {
    DM.Exec("update PAYMENTTEMP set TOTAL = ?, WAYOFPAYMENT = ?, REFERENCE = ? where PAYMENTID = ?",
            {amount->ToVariant(), pWay, fPaymentReference.toUpper(), id});
    return;
  }
  DM.Exec("insert into PAYMENTTEMP (PAYMENTID, OPENTABLEID, TOTAL, WAYOFPAYMENT, REFERENCE) values (?, ?, ?, ?, ?)",
          {DM.GetNewPrimaryKey("PAYMENTTEMP", "PAYMENTID"), pOpenTableID, amount->ToVariant(), pWay,
           fPaymentReference});
}

void TTabletTender::DeletePayments(int pOpenTableID) {
  DM.Exec("delete from PAYMENTTEMP where OPENTABLEID = ?", {pOpenTableID});
}

bool TTabletTender::CloseSale(const RTenderClose& pClose) {
  // Whatever fails, the sale stays as it was: open, with its earlier payments.
  QString failure;
  try {
    // This read also tests that the header exists; without one the close ends with false and no
    // message.
    const QVariant user = DM.Scalar("select USERID from OPENTABLETEMP where OPENTABLEID = ?", {pClose.OpenTableID});
    if (!user.isValid()) {
      DM.Rollback();
      return false;
    }
    DM.Exec("update OPENTABLETEMP set TOTAL = ?, DISCOUNTED = ?, CREGNAMEID = ?, COMMENT = 'closed', TABLEVAT = ?, "
            "TAX1 = ?, SERVICECHARGE = ?, LASTUPDATE = ? where OPENTABLEID = ?",
            {pClose.Total.ToVariant(), pClose.Discounted.ToVariant(), pClose.CRegID, pClose.TableVat.ToVariant(),
             pClose.Tax1.ToVariant(), pClose.ServiceCharge.ToVariant(), TabletStamp(platform::Clock::Now()),
             pClose.OpenTableID});
    DM.ExecNamed(tabletsql::UpdateSoldLinksTempQ, {{"Comment", "closed"}, {"USID", user}, {"TID", pClose.OpenTableID}});
    // Set just before each payment step so that the handler can name it. While it is still empty,
    // the handler shows the exception's own text.
    failure = "error deleting payment";
    // Old rows go first, so a re-opened sale now paid by card does not keep its earlier cash row.
    DeletePayments(pClose.OpenTableID);
    failure = "error updating payment";
    // SavePaymentRow takes the reference from this member, so it has to be set before the loop.
    fPaymentReference = pClose.Reference;
    // The amount goes through its box text and is parsed again, so it is stored with two decimals.
    for (const auto& [way, amount] : pClose.Payments) SavePaymentRow(pClose.OpenTableID, TenderText(amount), way);
    DM.CommitWork();
    return true;
  } catch (const std::exception& e) {
    // A rollback can throw as well; catching that here keeps the message below from being skipped.
    try {
      DM.Rollback();
    } catch (const std::exception&) {
      // The connection is gone; nothing of this close was committed either way.
    }
    platform::ShowMessage(failure.isEmpty() ? "The sale was not closed: " + QString::fromStdString(e.what()) : failure);
    return false;
  }
}

// Joined without a separator, so f_Applocation has to end with one.
QString TTabletTender::DescriptionFile() const { return DM.f_Applocation + "Tenderdescription.txt"; }

void TTabletTender::LoadDescriptions() {
  QFile f(DescriptionFile());
  if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return;
  // Cleared only once the file is open, so a missing or unreadable file leaves the current list in
  // place.
  Descriptions.clear();
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine();
    if (!line.isEmpty()) Descriptions << line;
  }
}

void TTabletTender::SaveDescriptions() const {
  // QSaveFile writes to a temporary file and replaces the real one on commit.
  QSaveFile f(DescriptionFile());
  bool saved = f.open(QIODevice::WriteOnly | QIODevice::Text);
  if (saved) {
    QTextStream out(&f);
    for (const QString& d : Descriptions) out << d << '\n';
    // The stream buffers its text, which has to reach the file before the commit.
    out.flush();
    saved = f.commit();
  }
  // The file as it was stays; the new descriptions are said to be lost rather than silently dropped.
  if (!saved) platform::ShowMessage("The descriptions could not be saved to " + DescriptionFile());
}

// Compares without case or outer spaces, so " coffee" is not added beside "Coffee". The list
// changes in memory only; SaveDescriptions writes it.
void TTabletTender::AddDescription(const QString& pText) {
  const QString text = pText.trimmed();
  for (const QString& d : Descriptions)
    if (d.compare(text, Qt::CaseInsensitive) == 0) return;
  Descriptions << text;
}

}  // namespace warehouse

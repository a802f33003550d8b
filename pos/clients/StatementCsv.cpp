/*
 * Turns a client's sales and payments into the lines of a comma-separated statement, and those
 * lines into bytes. Small helpers settle one field each: type code, sign, amount text, comma-free
 * text. Lines are joined without quoting, so a free text has to pass StripCommas before it enters
 * a line.
 */
#include "pos/clients/StatementCsv.h"

#include <QtCore/QLocale>

#include "pos/devices/DeviceBytes.h"

namespace clients {

namespace {

QString DdMmYyyy(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

}  // namespace

QString StripCommas(const QString& text) { return QString(text).remove(QLatin1Char(',')).trimmed(); }

QString DocType(const QString& pStatus) {
  return pStatus.compare(QLatin1String("debit"), Qt::CaseInsensitive) == 0 ? "INV" : "CRN";
}

QString PayType(const QString& pKind) {
  return pKind.compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0 ? "PMT" : "ADJ";
}

// Drops the stored sign and sets it again from the kind: -50 as debit gives 50, while 50 and -50
// as credit both give -50. A kind that is neither is treated like credit.
Currency SignedAmount(Currency pAmount, const QString& pKind) {
  const Currency abs = pAmount < Currency() ? -pAmount : pAmount;
  return pKind.compare(QLatin1String("debit"), Qt::CaseInsensitive) == 0 ? abs : -abs;
}

QString CsvAmount(Currency pAmount) { return pAmount.Rounded(4).ToString(); }

QStringList StatementCsvLines(const RStatementExport& e, const std::vector<RTransRow>& pTrans,
                              const std::vector<RPaymentRow>& pPayments) {
  const QString company = StripCommas(e.CompanyName);
  QStringList lines;
  lines << QStringList{company + " Supplier Code:",
                       StripCommas(e.SupplierCode),
                       "Statement Account Nr:",
                       StripCommas(e.StatementAccNum),
                       company + " Company:",
                       StripCommas(e.CompanyCode),
                       "Statement Date:",
                       DdMmYyyy(e.StatementDate),
                       "Closing Balance:",
                       CsvAmount(e.ClosingBalance)}
               .join(',');
  lines << "Type,Reference,Document Date,Amount,2nd Reference";
  for (const RTransRow& t : pTrans) {
    if (t.Comment.trimmed().toUpper() == QLatin1String("VOID")) continue;
    // The type decides the sign below, so a sale with any status other than debit goes out as CRN
    // with a negative amount.
    const QString type = DocType(t.Status);
    // A credit note is negative whatever its stored sign.
    const Currency amount = SignedAmount(t.Total, type == QLatin1String("INV") ? "debit" : "credit");
    lines << QStringList{type, QString::number(t.OpenTableID), DdMmYyyy(t.Date), CsvAmount(amount),
                         StripCommas(t.OrderNumber)}
                 .join(',');
  }
  for (const RPaymentRow& p : pPayments) {
    // The locale's short date may itself hold a comma, which would add a column.
    const QString second = StripCommas(QLocale().toString(p.DownDate, QLocale::ShortFormat));
    const QString reference = StripCommas(p.Reference), date = DdMmYyyy(p.DateReceived);
    lines << QStringList{PayType(p.Payment), reference, date, CsvAmount(SignedAmount(p.Amount, p.Payment)), second}
                 .join(',');
    // A discount gets a line of its own with the payment's reference, date and sign rule: a credit
    // payment of 90 with a discount of 10 gives PMT -90 and DIS -10.
    if (p.Discount != Currency())
      lines << QStringList{"DIS", reference, date, CsvAmount(SignedAmount(p.Discount, p.Payment)), second}.join(',');
  }
  return lines;
}

QByteArray StatementCsvBytes(const QStringList& lines) {
  QByteArray bytes;
  for (const QString& l : lines) bytes += devices::ToDeviceBytes(l) + "\r\n";
  return bytes;
}

}  // namespace clients

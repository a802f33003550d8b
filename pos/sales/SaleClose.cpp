/*
 * Answers the questions that closing a sale raises, taking plain values in and giving results or
 * text lines back, so the caller does the showing. CheckPay and PoleTotalMoney both read the
 * displayed total through ReadTotalText, so they agree on what counts as unreadable. Only the
 * voucher count and the order detaching touch the database, both on the connection from
 * TSaleLifecycle::Db().
 */
#include "pos/sales/SaleClose.h"

#include <QtSql/QSqlQuery>

#include "pos/sales/SaleLifecycle.h"
#include "shared/FDConnection.h"

using platform::Currency;

// With ',' as the separator, "12,50" is handed to the parser as "12.50"; with '.' the trimmed text
// goes in as it is.
std::optional<Currency> ReadTotalText(const QString& text, QChar decimalSeparator) {
  QString t = text.trimmed();
  if (decimalSeparator != QLatin1Char('.')) t.replace(decimalSeparator, QLatin1Char('.'));
  return Currency::Parse(t);
}

// Stops at the first refusal, so a later callback, and its prompt, never runs after an earlier
// failure. With negative sales allowed the total is not read at all, and an unreadable one does
// not stop PAY here.
RPayCheckResult CheckPay(const RPayChecks& c) {
  if (!c.AllowNegativeSale) {
    const std::optional<Currency> total = ReadTotalText(c.TotalText, c.DecimalSeparator);
    if (!total) return {false, QStringLiteral("Total not available")};
    if (*total < Currency())
      return {false, QStringLiteral("Total is not allowed to be negative.\r\nThis can be changed via program options")};
  }
  if (c.MayCloseSale && !c.MayCloseSale()) return {false, QStringLiteral("You are not allowed to close a sale")};
  // The clock check tells the cashier itself.
  if (c.GetfloatDate && !c.GetfloatDate()) return {false, QString()};
  // Unlike the two checks above, which pass when no callback is set, a missing one refuses here.
  if (!c.UsersActive || !c.UsersActive()) return {false, QStringLiteral("Users not active")};
  return {};
}

QStringList TenderDetailLines(const RClientDetails& client, bool nameIsCell, bool zraActive) {
  QStringList lines;
  const QString name = client.Client_Name.trimmed();
  if (name.isEmpty() || name.toUpper() == QLatin1String("CLIENT SALE")) return lines;
  lines << (nameIsCell ? QStringLiteral("Customer Sale") : "TO: " + client.Client_Name);
  if (!client.ClientAddress.trimmed().isEmpty()) lines << client.ClientAddress.trimmed();
  // When the name itself is the cell number, it is not printed twice.
  if (!client.ClientCell.trimmed().isEmpty() && client.ClientCell.trimmed() != name)
    lines << "CELL: " + client.ClientCell;
  if (zraActive) lines << "TPIN: " + client.ACCNUMBER.trimmed();
  lines << QString();
  return lines;
}

QStringList ClientPaymentDetailLines(const RClientDetails& client, bool nameIsCell) {
  return {nameIsCell ? QStringLiteral("Customer Sale") : client.Client_Name, "Account Status: " + client.Client_Status};
}

std::optional<QString> PoleTotalMoney(const QString& symbol, const QString& totalText, QChar decimalSeparator) {
  if (totalText.trimmed().isEmpty()) return std::nullopt;
  const std::optional<Currency> total = ReadTotalText(totalText, decimalSeparator);
  if (!total) return std::nullopt;
  return symbol + total->Format(2);
}

int LoyaltyVouchersSold(int otid) {
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select count(*) from OPENTABLETEMP O join SOLDLINKSTEMP L on L.OPENTABLEID = O.OPENTABLEID "
                        "join PRODUCTSSOLDTEMP P on P.PRODUCTSSOLDID = L.PRODUCTSSOLDID "
                        "where O.OPENTABLEID = :OTID and P.PRODUCTNAME = :Voucher",
                        {otid, QStringLiteral("Loyalty Voucher")});
  return q.next() ? q.value(0).toInt() : 0;
}

void DetachOrderGroup(const QString& pGUID) {
  // Abs comes before the negation so that a repeat changes nothing: 123 and -123 both end as -123.
  ExecSql(TSaleLifecycle::Db(),
          "update orders set ins_owner_PID = 0, INVNUMBER = Abs(cast(INVNUMBER as integer)) * -1 "
          "where INS_GROUP = :INS_GROUP",
          {pGUID});
}

// The payment-reference prompt and the clock-out commands of the Staff menu.
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

QString TMainForm::GetpaymentReference(const QString& pValue, int pOTID) {
  QString value = pValue;
  if (!platform::Dialogs::Instance().InputQuery(QStringLiteral("Payment Reference"),
                                                QStringLiteral("Enter reference number"), value))
    return {};
  value = value.trimmed();
  if (value.isEmpty()) {
    platform::ShowMessage(QStringLiteral("Reference number is blank"));
    return {};
  }
  // A reference names one sale's payment; only the first payment that carries it is compared.
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  // Open payments are searched before finished ones. The table name comes from this fixed list
  // because a name cannot be bound, while the typed text is. Case is ignored, so "ab12" finds
  // "AB12".
  for (const char* table : {"PAYMENTTEMP", "PAYMENT"}) {
    QSqlQuery q = ExecSql(db,
                          QStringLiteral("select first 1 OPENTABLEID from %1 where upper(REFERENCE) = upper(?)")
                              .arg(QLatin1String(table)),
                          {value});
    // A reference on sale 57 passes when pOTID is 57, so a sale may use its own again; with pOTID
    // 60 it is refused and the message names 57.
    if (q.next() && q.value(0).toInt() != pOTID) {
      platform::ShowMessage(QStringLiteral("Reference number is linked to Inv ") + q.value(0).toString());
      return {};
    }
  }
  return value;
}

void TMainForm::RunAutoClockOut1Click() {
  // The command runs only when CheckAccess grants the signed-in user the right.
  if (CheckAccess(14, The_UserID, true)) Do_AutoClockOut("force_autoclockout", true);
}

void TMainForm::Runautoclockout2Click() { Do_AutoClockOut("autoclockout", true); }

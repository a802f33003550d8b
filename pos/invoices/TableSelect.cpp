#include "pos/invoices/TableSelect.h"

#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "pos/core/DataModuleBase.h"
#include "pos/documents/ReprintU.h"
#include "pos/fiscal/ZRAItemMapping.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace invoices {

QSqlQuery ExecNamedQuery(const QSqlDatabase& db, const char* module, const char* name,
                         const QList<QPair<QString, QVariant>>& params) {
  TFDQuery q;
  for (const RNamedQuery& n : NamedQueryCatalogue())
    if (qstrcmp(n.Module, module) == 0 && qstrcmp(n.Name, name) == 0) q.SQL = QString::fromUtf8(n.SQL);
  if (q.SQL.isEmpty()) throw platform::Exception(QString("The query %1 is missing").arg(name));
  for (const auto& [param, value] : params) q.SetParam(param, value);
  return ExecSql(db, q.SQL, q.SelectParams());
}

void TTransactionDetail::ClearPanes() {
  Payments.SetData({}, {});
  Lines.SetData({}, {});
}

namespace {

bool Any(const QSqlDatabase& db, const QString& sql, int id) { return ExecSql(db, sql, {id}).next(); }

}  // namespace

void TableSelect::Run(const QSqlDatabase& db, int openTableId, platform::Currency total,
                      const std::function<void()>& step) {
  TTransactionDetail& d = fDetail;
  d.TableTot = total;
  d.TotalText = total.Format(2);
  if (openTableId == 0) return;
  d.OpenTableID = openTableId;
  const QString number = QString::number(openTableId);

  QSqlQuery payments = ExecNamedQuery(db, "TDataModule3", "PayMentQuery", {{"TableID", openTableId}});
  d.Payments.LoadFrom(payments);
  d.PayLabel = d.Payments.IsEmpty() ? QStringLiteral("Payment") : "Payment for inv no " + number;
  if (step) step();

  QSqlQuery lines = ExecNamedQuery(db, "TDMod4", "SLinkOTIDQ", {{"OTID", openTableId}});
  d.Lines.LoadFrom(lines);
  if (step) step();

  d.GroupCaption = "Inv " + number;
  d.BranchLabel.clear();
  d.RepLabel.clear();
  ReadClient(db, openTableId);
  ReadCredits(db, openTableId);
  ReadRemovals(db, openTableId);
  if (step) step();

  QSqlQuery orders = ExecSql(db, "select * from ORDERS where INVNUMBER = ? order by ORDERINDEX, DESCRIPTION", {openTableId});
  d.Orders.LoadFrom(orders);
  if (step) step();
}

void TableSelect::ReadClient(const QSqlDatabase& db, int openTableId) {
  TTransactionDetail& d = fDetail;
  const reprint::RSaleClient client = reprint::SaleClient(db, openTableId);
  if (!client.Linked) {
    d.AccLabel = QStringLiteral("CASH Transaction");
    return;
  }
  if (!client.Found) {
    d.AccLabel = "Account " + QString::number(client.ClientID);
    return;
  }
  QSqlQuery c = ExecSql(db, "select COMPANY, TITLE, INITIALS, FIRSTNAME, LASTNAME from CLIENTDETAILS where CLIENTID = ?",
                        {client.ClientID});
  c.next();
  if (!c.value(0).toString().trimmed().isEmpty()) {
    d.AccLabel = c.value(0).toString();
  } else {
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
      if (!c.value(i).toString().trimmed().isEmpty()) parts << c.value(i).toString().trimmed();
    d.AccLabel = parts.join(' ');
  }
  QSqlQuery link = ExecSql(db, "select first 1 BRANCHID, REPID from CLIENTTRANS where OPENTABLEID = ?", {openTableId});
  if (!link.next()) return;
  QSqlQuery branch = ExecSql(db, "select NAME from BRANCH where BRANCHID = ?", {link.value(0)});
  if (!branch.next()) return;
  d.BranchLabel = "Branch: " + branch.value(0).toString();
  QSqlQuery rep = ExecSql(db, "select FIRSTNAME, LASTNAME from USERS where USERID = ?", {link.value(1)});
  if (rep.next()) d.RepLabel = "Sales Rep: " + rep.value(0).toString() + " " + rep.value(1).toString();
}

void TableSelect::ReadCredits(const QSqlDatabase& db, int openTableId) {
  QString& label = fDetail.CreditLabel;
  QSqlQuery note = ExecSql(db, "select first 1 OPENTABLEID from PRODUCTCREDIT where LINKTOOTID = ? order by PCREDITID",
                           {openTableId});
  if (note.next()) {
    label = "Products Credited Inv No " + note.value(0).toString();
    return;
  }
  QSqlQuery own = ExecSql(db, "select first 1 LINKTOOTID from PRODUCTCREDIT where OPENTABLEID = ? order by PCREDITID",
                          {openTableId});
  if (!own.next()) {
    label = QStringLiteral("NO Products Credited");
    return;
  }
  const int link = own.value(0).toInt();
  label = link != 0 ? "Credit for Inv No " + QString::number(link) : QStringLiteral("Credited");
}

void TableSelect::ReadRemovals(const QSqlDatabase& db, int openTableId) {
  // A removed weighed or miscellaneous item counts as much as a removed line.
  const bool removed = Any(db, "select first 1 1 from VOIDTABLE where OPENTABLEID = ?", openTableId) ||
                       Any(db, "select first 1 1 from VOIDBEANS where OPENTABLEID = ?", openTableId) ||
                       Any(db, "select first 1 1 from VOIDMISC where OPENTABLEID = ?", openTableId);
  fDetail.RemovalLabel = removed ? QStringLiteral("Products Removed") : QStringLiteral("NO Products Removed");
}

QString CaseCountText(const QSqlDatabase& db, bool showCase, double quantity, int productId) {
  if (!showCase) return {};
  QSqlQuery q = ExecSql(db, "select CASESIZE from PRODUCT where PRODUCTID = ?", {productId});
  const int caseSize = q.next() ? q.value(0).toInt() : 0;
  if (caseSize <= 0) return {};
  return " Cases " + QString::number(quantity / caseSize, 'f', 2);
}

QString ZRAVatTypeColumn(bool zraActive, const QString& vatRate) {
  if (!zraActive) return {};
  const QString column = vatRate.isEmpty() ? QStringLiteral("A   ") : ZRA_GetVATType(vatRate) + "   ";
  return column.left(3);
}

}  // namespace invoices

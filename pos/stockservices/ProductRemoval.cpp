#include "pos/stockservices/ProductRemoval.h"

#include <QtCore/QHash>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <map>

#include "shared/FDConnection.h"

namespace stock {

namespace {

bool Any(const QSqlDatabase& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = ExecSql(db, sql, params);
  return q.next();
}

// Locks the product's links until the unit ends, so that two tills removing its last two links at once
// cannot both see the other's link stay: the second one waits or conflicts and runs again. The ids of the
// links whose supplier exists.
QList<int> LockProductLinks(const QSqlDatabase& db, int pPID) {
  // An update that changes nothing takes the rows as "select ... with lock" would (which the driver
  // does not fetch from).
  ExecSql(db, "update RELATEDSUPPP set PRODUCTID = PRODUCTID where PRODUCTID = ?", {pPID});
  QSqlQuery q = ExecSql(db,
                        "select R.RELATEDSUPPPID from RELATEDSUPPP R where R.PRODUCTID = ? and exists (select 1 from "
                        "SUPPLIER S where S.SUPPLIERID = R.SUPPLIERID)",
                        {pPID});
  QList<int> links;
  while (q.next()) links << q.value(0).toInt();
  return links;
}

}  // namespace

std::optional<QString> ProductName(const QSqlDatabase& db, int pPID) {
  QSqlQuery q = ExecSql(db, "select PRODUCTNAME from PRODUCT where PRODUCTID = ?", {pPID});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

int FirstSupplier(const QSqlDatabase& db, int pPID) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 S.SUPPLIERID from RELATEDSUPPP R join SUPPLIER S on S.SUPPLIERID = R.SUPPLIERID "
                        "where R.PRODUCTID = ? order by R.RELATEDSUPPPID",
                        {pPID});
  return q.next() ? q.value(0).toInt() : 0;
}

bool SupplierExists(const QSqlDatabase& db, int pSID) {
  return Any(db, "select 1 from SUPPLIER where SUPPLIERID = ?", {pSID});
}

QString CompanyName(const QSqlDatabase& db, int pSID) {
  QSqlQuery q = ExecSql(db, "select COMPANYNAME from SUPPLIER where SUPPLIERID = ?", {pSID});
  return q.next() ? q.value(0).toString() : QString();
}

std::optional<int> FramingJob(const QSqlDatabase& db, int pPID) {
  QSqlQuery q = ExecSql(db, "select first 1 ORDERNUMID from FPRODLINK where PRODUCTID = ? order by PRODLINKID", {pPID});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

QString DeleteRefusal(const QSqlDatabase& db, int pPID, const QString& pName) {
  if (pPID > 0 && Any(db, "select first 1 1 from QOPTION where PID = ?", {pPID}))
    return pName + " is used in modifiers. First remove the product from the modifiers";
  if (Any(db, "select first 1 1 from MAKE where PRODUCTLINK = ?", {pPID}))
    return pName + " is used as a recipe! First remove the product from the recipe list";
  if (Any(db, "select first 1 1 from BUTTONS where PRODUCTID = ?", {pPID}))
    return pName + " is linked to a button! First remove the button link";
  return QString();
}

int RemoveSupplierLinks(const QSqlDatabase& db, int pSID) {
  return ExecSql(db, "delete from RELATEDSUPPP where SUPPLIERID = ?", {pSID}).numRowsAffected();
}

bool RemoveLink(const QSqlDatabase& db, int pSID, int pPID) {
  LockProductLinks(db, pPID);
  // A pair linked twice loses one link only, as a screen removes the one row it found.
  QSqlQuery q = ExecSql(db,
                        "select first 1 RELATEDSUPPPID from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = ? "
                        "order by RELATEDSUPPPID",
                        {pPID, pSID});
  if (!q.next()) return false;
  const int link = q.value(0).toInt();
  q.finish();
  return ExecSql(db, "delete from RELATEDSUPPP where RELATEDSUPPPID = ?", {link}).numRowsAffected() > 0;
}

std::optional<int> FirstLinkedSupplierID(const QSqlDatabase& db, int pPID) {
  QSqlQuery q = ExecSql(db, "select first 1 SUPPLIERID from RELATEDSUPPP where PRODUCTID = ? order by RELATEDSUPPPID",
                        {pPID});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

bool DeleteProductRows(const QSqlDatabase& db, int pPID) {
  const bool found = ExecSql(db, "delete from PRODUCT where PRODUCTID = ?", {pPID}).numRowsAffected() > 0;
  ExecSql(db, "delete from DISCOUNT where PRODUCTID = ? and CAPTION = 'Discounted'", {pPID});
  ExecSql(db, "delete from MAKE where PRODUCTID = ?", {pPID});
  ExecSql(db, "delete from DESCRIPTION where TABLEID = ?", {pPID});
  ExecSql(db, "delete from LOCATION where TABLEID = ?", {pPID});
  ExecSql(db, "delete from BARCODE where PRODUCTID = ?", {pPID});
  // A link left to a product that is gone would only ever mislead.
  ExecSql(db, "delete from RELATEDSUPPP where PRODUCTID = ?", {pPID});
  return found;
}

void MergeProductRows(const QSqlDatabase& db, int pMergID, int pIntID) {
  const QVariantList ids{pIntID, pMergID};
  ExecSql(db, "update FORMULA_BOM set FBOM_PRODUCTID = ? where FBOM_PRODUCTID = ?", ids);
  ExecSql(db, "update COMBOS set COM_TRIGGERPRODID = ? where COM_TRIGGERPRODID = ?", ids);
  ExecSql(db, "update AIRTIME set PRODUCTID = ? where PRODUCTID = ?", ids);
  ExecSql(db, "update BUTTONS set PRODUCTID = ? where PRODUCTID = ?", ids);
  ExecSql(db, "update QPRODUCTLINK set PID = ? where PID = ?", ids);
  ExecSql(db, "update QPRODUCT set PID = ? where PID = ?", ids);
  ExecSql(db, "update QOPTION set PID = ? where PID = ?", ids);
  // A row between the two products would make the kept one a component of itself.
  ExecSql(db,
          "delete from MAKE where (PRODUCTID = ? and PRODUCTLINK = ?) or (PRODUCTID = ? and PRODUCTLINK = ?) or "
          "(PRODUCTID = ? and PRODUCTLINK = ?)",
          {pIntID, pMergID, pMergID, pIntID, pMergID, pMergID});
  ExecSql(db, "update MAKE set PRODUCTLINK = ? where PRODUCTLINK = ?", ids);
  ExecSql(db, "update MAKE set PRODUCTID = ? where PRODUCTID = ?", ids);
  ExecSql(db, "update BARCODE set PRODUCTID = ? where PRODUCTID = ?", ids);
  // The kept product is flagged as linked exactly while it has rows of its own in MAKE.
  ExecSql(db,
          "update PRODUCT P set P.PLINKEDFLAG = exists (select 1 from MAKE M where M.PRODUCTID = P.PRODUCTID) "
          "where P.PRODUCTID = ?",
          {pIntID});
  DeleteProductRows(db, pMergID);
}

QList<RSupplierLink> ProductSuppliers(const QSqlDatabase& db, int pPID) {
  QSqlQuery q = ExecSql(db,
                        "select R.RELATEDSUPPPID, R.SUPPLIERID, S.COMPANYNAME from RELATEDSUPPP R join SUPPLIER S on "
                        "S.SUPPLIERID = R.SUPPLIERID where R.PRODUCTID = ? order by S.COMPANYNAME, R.RELATEDSUPPPID",
                        {pPID});
  QList<RSupplierLink> links;
  while (q.next()) links.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
  return links;
}

bool RemoveSupplierLinkKeepingOne(const QSqlDatabase& db, int pPID, int pLinkID) {
  const QList<int> links = LockProductLinks(db, pPID);
  if (links.size() < 2 || !links.contains(pLinkID)) return false;
  return ExecSql(db, "delete from RELATEDSUPPP where RELATEDSUPPPID = ?", {pLinkID}).numRowsAffected() > 0;
}

int AddSupplierLinks(const QSqlDatabase& db, int pSID, const QList<int>& pPIDs,
                     const std::function<qint64()>& pNextKey) {
  if (!SupplierExists(db, pSID)) return 0;
  int added = 0;
  QList<int> done;
  for (int pid : pPIDs) {
    if (done.contains(pid)) continue;
    done << pid;
    if (!Any(db, "select 1 from PRODUCT where PRODUCTID = ?", {pid})) continue;
    if (Any(db, "select first 1 1 from RELATEDSUPPP where PRODUCTID = ? and SUPPLIERID = ?", {pid, pSID})) continue;
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
            {pNextKey(), pSID, pid});
    ++added;
  }
  return added;
}

QStringList MultiSupplierListing(const QSqlDatabase& db, const std::function<void(int)>& pRowsRead) {
  // The suppliers first (a small table), so that each product can be put in its place as its row comes:
  // that work is then done while the server works out the next rows instead of after the last one. A
  // link to a supplier that is gone names no supplier. Names are compared without letter case, once
  // folded, and each supplier's line is made once.
  QHash<int, QString> companies;
  QHash<int, QString> lineOf;
  {
    QSqlQuery q = ExecSql(db, "select SUPPLIERID, COMPANYNAME from SUPPLIER");
    q.setForwardOnly(true);
    while (q.next()) {
      const int id = q.value(0).toInt();
      const QString name = q.value(1).toString();
      companies.insert(id, name);
      lineOf.insert(id, "    " + name);
    }
  }
  const auto before = [&](int a, int b) {
    const int c = companies.value(a).compare(companies.value(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  };
  struct RListed {
    QString Name;
    int First = 0, Second = 0;  // the two suppliers of the usual product, in order
    QList<int> More;            // all of them, in order, for a product with three or more
  };
  // By folded name, then product id.
  std::map<std::pair<QString, int>, RListed> listed;
  QHash<int, QString> many;  // products with three or more links, by id: their names

  // One pass over the links, grouped in the database along the links' product index: each product
  // linked more than once with its first and last supplier, which is all of them for the usual two, its
  // name matched to it by hash (not one look-up per product).
  {
    QSqlQuery q = ExecSql(db,
                          "select M.PRODUCTID, M.N, M.A, M.B, P.PRODUCTNAME from (select R.PRODUCTID, count(*) N, "
                          "min(R.SUPPLIERID) A, max(R.SUPPLIERID) B from RELATEDSUPPP R group by R.PRODUCTID "
                          "having count(*) > 1) M join PRODUCT P on P.PRODUCTID + 0 = M.PRODUCTID");
    q.setForwardOnly(true);
    int rows = 0;
    while (q.next()) {
      const int id = q.value(0).toInt();
      if (q.value(1).toInt() > 2) {
        many.insert(id, q.value(4).toString());
      } else {
        int first = q.value(2).toInt(), second = q.value(3).toInt();
        if (lineOf.contains(first) && lineOf.contains(second)) {
          if (before(second, first)) std::swap(first, second);
          QString name = q.value(4).toString();
          QString key = name.toCaseFolded();
          listed.emplace(std::pair{std::move(key), id}, RListed{std::move(name), first, second, {}});
        }
      }
      if (pRowsRead && ++rows % 5000 == 0) pRowsRead(rows);
    }
  }
  if (!many.isEmpty()) {
    // Rare: the links of the products with three or more, in one more pass.
    QHash<int, QList<int>> links;
    QSqlQuery q = ExecSql(db,
                          "select R.PRODUCTID, R.SUPPLIERID from RELATEDSUPPP R join (select R2.PRODUCTID + 0 PRODUCTID "
                          "from RELATEDSUPPP R2 group by 1 having count(*) > 2) M on M.PRODUCTID = R.PRODUCTID + 0");
    q.setForwardOnly(true);
    while (q.next()) links[q.value(0).toInt()] << q.value(1).toInt();
    for (auto it = many.cbegin(); it != many.cend(); ++it) {
      QList<int> known;
      for (int s : links.value(it.key()))
        if (lineOf.contains(s)) known << s;
      if (known.size() < 2) continue;
      std::sort(known.begin(), known.end(), before);
      listed.emplace(std::pair{it.value().toCaseFolded(), it.key()}, RListed{it.value(), 0, 0, std::move(known)});
    }
  }

  QStringList lines;
  lines.reserve(qsizetype(listed.size()) * 4);
  for (const auto& [key, l] : listed) {
    lines << l.Name;
    if (l.More.isEmpty()) {
      lines << lineOf.value(l.First) << lineOf.value(l.Second);
    } else {
      for (int s : l.More) lines << lineOf.value(s);
    }
    lines << QString();
  }
  return lines;
}

}  // namespace stock

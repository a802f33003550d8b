/*
 * Turns one save of a product into statements on the caller's transaction, with WriteProduct as
 * the driver. An added product gets a fresh key and a full insert. An existing one has its columns
 * compared with what was loaded, and its update carries the loaded values in the where clause, so
 * a conflicting change matches no row and throws. Price lines are worked out from amounts read
 * before the update. Codes, discount, supplier link, price group and cost roll follow once the
 * product row is written, because the group step and the final cost are read back from it.
 */
#include "pos/stockservices/ProductSave.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "pos/stockservices/ItemCodes.h"
#include "shared/ConnectionMemory.h"
#include "shared/FDConnection.h"

namespace stock {

using platform::Currency;

// Letter case is ignored and the first match wins. The optional tells an absent column from one
// that is present with a null value, a difference the callers rely on to know whether a column is
// being written.
std::optional<QVariant> ColumnValue(const TColumns& columns, const QString& name) {
  for (const RColumn& c : columns)
    if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return c.Value;
  return std::nullopt;
}

QVariantMap ReadStoredColumns(const QSqlDatabase& db, int productId, const QStringList& columns) {
  QVariantMap stored;
  if (columns.isEmpty()) return stored;
  // The names go into the statement as text, since a column name cannot be bound, so callers must
  // pass genuine column names. The keys are stored in upper case to match the look-up in
  // WriteProduct.
  QSqlQuery q = ExecSql(db, "select " + columns.join(", ") + " from PRODUCT where PRODUCTID = ?", {productId});
  if (!q.next()) return stored;
  for (int i = 0; i < columns.size(); ++i) stored.insert(columns[i].toUpper(), q.value(i));
  return stored;
}

TColumns ChangedColumns(const TColumns& now, const TColumns& loaded) {
  TColumns changed;
  for (const RColumn& c : now) {
    const std::optional<QVariant> before = ColumnValue(loaded, c.Name);
    // Values are compared as variants, not as amounts: the texts "10" and "10.00" differ here, so
    // the column is written although PriceLinesForUpdate then sees no price change.
    if (!before || *before != c.Value) changed << c;
  }
  return changed;
}

namespace {

// Null gives a default Currency. A key missing from the stored map ends here too, because its
// look-up yields an invalid variant, which counts as null.
Currency Amount(const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); }

}  // namespace

QList<RPriceLine> PriceLinesForUpdate(const QVariantMap& stored, const TColumns& written) {
  QList<RPriceLine> lines;
  const Currency costOld = Amount(stored.value("COSTPRICE")), retailOld = Amount(stored.value("RETAILPRICE"));
  const std::optional<QVariant> cost = ColumnValue(written, "COSTPRICE");
  const std::optional<QVariant> retail = ColumnValue(written, "RETAILPRICE");
  // A price that is not written keeps its stored amount, so a line shows both pairs. With cost 5
  // to 6 and retail left at 10, one "RetailPrice" line carries 5, 6, 10, 10.
  const Currency costNew = cost ? Amount(*cost) : costOld;
  const Currency retailNew = retail ? Amount(*retail) : retailOld;
  if ((cost || retail) && (costNew != costOld || retailNew != retailOld))
    lines << RPriceLine{"RetailPrice", costOld, costNew, retailOld, retailNew};
  const struct {
    const char* column;
    const char* name;
  } levels[] = {{"WHOLESALE", "WholeSale"}, {"OTHER", "Other"}, {"OTHER2", "Other2"}};
  for (const auto& l : levels) {
    const std::optional<QVariant> typed = ColumnValue(written, l.column);
    if (!typed) continue;
    const Currency old = Amount(stored.value(l.column)), now = Amount(*typed);
    // The same amount typed another way ("10" for "10.00") is no price change.
    if (old != now) lines << RPriceLine{l.name, costOld, costNew, old, now};
  }
  return lines;
}

double CostChangePercent(double stored, double now) {
  if (stored == 0) return 0;
  // The sign is dropped, so a fall and a rise count alike: 8 to 10 gives 25, and 3 to 4 gives
  // 33.3333.
  return std::round(std::fabs((stored - now) / stored * 100) * 10000) / 10000;
}

QString PriceSheetName(const QDate& day) { return "Price updates " + day.toString("dd/MM/yyyy"); }

namespace {

void WriteCodes(const QSqlDatabase& db, const RProductSave& s, int pid) {
  for (const RProductSave::RCode& c : s.Codes) {
    if (!c.Code.isEmpty()) {
      // A code is written when the check passes, or when it is a duplicate the clerk accepted;
      // with another result it is passed over without an error. An empty field without Remove
      // leaves the stored code alone.
      const TStoreCheck check = CheckNewCode(db, c.Code, c.Kind, pid);
      if (check == TStoreCheck::Store || (check == TStoreCheck::Duplicate && c.AllowDuplicate))
        WriteCode(db, c.Replacing, c.Code, c.Kind, pid);
    } else if (c.Remove) {
      if (const std::optional<RCodeRow> row = FindCodeToRemove(db, c.Kind, pid, QString())) DeleteCode(db, row->BarcodeID);
    }
  }
}

// The save's statements: through the caller's when it gives them, else each prepared for its one run. A
// query stays valid until the next statement runs.
struct RStatements {
  const QSqlDatabase& Db;
  TPreparedStatements* Shared;
  // Keeps a one-off query alive, as the operator returns a reference to it. The next call replaces
  // it, so values must be copied out first.
  QSqlQuery Own;
  QSqlQuery& operator()(const QString& sql, const QVariantList& params = {}) {
    if (Shared) return Shared->Exec(sql, params);
    Own = ExecSql(Db, sql, params);
    return Own;
  }
};

void WriteDiscount(RStatements& run, const RProductSave& s, int pid, const RSaveServices& services) {
  const QSqlDatabase& db = run.Db;
  const char* where = "PRODUCTID = ? and CAPTION = 'Discounted' and PAGE = 0";
  if (!s.Discount) {
    run(QString("delete from DISCOUNT where ") + where, {pid});
    return;
  }
  // Update first, insert only when no row matched, so a new key is drawn only when needed.
  QSqlQuery u = ExecSql(db, QString("update DISCOUNT set DISC = ? where ") + where, {*s.Discount, pid});
  if (u.numRowsAffected() > 0) return;
  ExecSql(db, "insert into DISCOUNT (DISCOUNTID, PRODUCTID, DISC, CAPTION, PAGE) values (?, ?, ?, 'Discounted', 0)",
          {services.NextKey("DISCOUNT"), pid, *s.Discount});
}

// The product's price group takes its prices; false when it has none.
bool CarryThroughGroup(RStatements& run, int pid, const QDateTime& now) {
  const QSqlDatabase& db = run.Db;
  QSqlQuery& g = run("select P.PRICEID, P.COSTPRICE, P.RETAILPRICE, P.WHOLESALE, P.OTHER, P.OTHER2, P.RRP_1, P.RRP_2, "
                     "P.SPECIALPRICE, P.SPECIALCOST from PRODUCT P where P.PRODUCTID = ?",
                     {pid});
  // WriteProduct adds products with PRICEID -1, so a negative id means no group, as null does.
  if (!g.next() || g.value(0).isNull() || g.value(0).toInt() < 0) return false;
  const int group = g.value(0).toInt();
  QVariantList values;
  // Results 1 to 9 fill the first nine placeholders of the update below, so the select and the set
  // list must keep the same order.
  for (int i = 1; i <= 9; ++i) values << g.value(i);
  g.finish();
  QSqlQuery exists = ExecSql(db, "select 1 from SPECIALPRICECAT where PRICESPECIALID = ?", {group});
  if (!exists.next()) return false;
  values << now << group;
  ExecSql(db,
          "update PRODUCT set COSTPRICE = ?, RETAILPRICE = ?, WHOLESALE = ?, OTHER = ?, OTHER2 = ?, RRP_1 = ?, "
          "RRP_2 = ?, SPECIALPRICE = ?, SPECIALCOST = ?, LOGDATE = ? where PRICEID = ?",
          values);
  return true;
}

}  // namespace

RProductSaved WriteProduct(const QSqlDatabase& db, const RProductSave& s, const RSaveServices& services) {
  RStatements run{db, services.Statements, {}};
  RProductSaved saved;
  const QString name = ColumnValue(s.Columns, "PRODUCTNAME").value_or(QVariant()).toString();
  const QString category = ColumnValue(s.Columns, "CATEGORIE").value_or(QVariant()).toString();
  const QString vat = ColumnValue(s.Columns, "VATINC").value_or(QVariant()).toString();
  // The sheet is asked for per line, so a save that moves no price never calls PriceSheet.
  const auto writeLine = [&](int pid, const QString& cat, const QString& v, const RPriceLine& line) {
    services.PriceLine(pid, name, cat, v, s.BarCodeForLines, line, services.PriceSheet());
  };

  if (s.TargetID == 0) {
    const int pid = int(services.NextKey("PRODUCT"));
    QStringList names{"PRODUCTID", "PLINKEDFLAG", "ALLOWCLIENTDISC", "AIRTIME", "GUID", "PRICEID", "LOGDATE",
                      "LOGQTY",    "QUANTITY",    "QUANTITYTOTAL"};
    // Matches the names above by position. The save's columns must not repeat one of these ten, or
    // the insert would name a column twice.
    QVariantList values{pid, false, true, 0, s.Guid, -1, s.Now, 0, 0, 0};
    for (const RColumn& c : s.Columns) {
      names << c.Name;
      values << c.Value;
    }
    ExecSql(db,
            "insert into PRODUCT (" + names.join(", ") + ") values (" + QStringList(names.size(), "?").join(", ") + ")",
            values);
    saved.ProductID = pid;
    saved.Added = true;
    saved.Written = s.Columns;
    const Currency cost = Amount(ColumnValue(s.Columns, "COSTPRICE").value_or(QVariant()));
    const Currency retail = Amount(ColumnValue(s.Columns, "RETAILPRICE").value_or(QVariant()));
    writeLine(pid, category, vat, {"RetailPrice", Currency(), cost, Currency(), retail});
  } else {
    const int pid = s.TargetID;
    // When the target is not the product that was loaded, there is nothing to compare with: every
    // column is written and no stored value is checked.
    const bool guarded = s.Loaded && s.Loaded->ProductID == pid;
    const TColumns written = guarded ? ChangedColumns(s.Columns, s.Loaded->Panel) : s.Columns;
    QSqlQuery& before = run("select COSTPRICE, RETAILPRICE, WHOLESALE, OTHER, OTHER2, CATEGORIE, VATINC from PRODUCT "
                            "where PRODUCTID = ?",
                            {pid});
    if (!before.next()) throw EProductChanged("The product was deleted meanwhile.");
    QVariantMap stored;
    // The map's size serves as the result index, COSTPRICE at 0 up to OTHER2 at 4, so this list
    // must follow the select's order.
    for (const char* c : {"COSTPRICE", "RETAILPRICE", "WHOLESALE", "OTHER", "OTHER2"})
      stored.insert(c, before.value(stored.size()));
    const QString storedCategory = before.value(5).toString(), storedVat = before.value(6).toString();
    before.finish();

    // The stock is the tills': the save only copies it into the two columns that follow it.
    QStringList sets{"LOGDATE = ?", "QUANTITYTOTAL = QUANTITY", "LOGQTY = QUANTITY"};
    QVariantList values{s.Now};
    for (const RColumn& c : written) {
      sets << c.Name + " = ?";
      values << c.Value;
    }
    QString sql = "update PRODUCT set " + sets.join(", ") + " where PRODUCTID = ?";
    values << pid;
    // Only the columns being written are checked, so another user's change to a different column
    // survives. "is not distinct from" also matches null with null, which "=" would not. If the
    // cost was loaded as 5 and now holds 6, no row matches.
    if (guarded)
      for (const RColumn& c : written) {
        sql += " and " + c.Name + " is not distinct from ?";
        values << s.Loaded->Stored.value(c.Name.toUpper());
      }
    QSqlQuery& u = run(sql, values);
    if (u.numRowsAffected() == 0) {
      QStringList names;
      for (const RColumn& c : written) names << c.Name;
      throw EProductChanged("Another user changed this product meanwhile (" + names.join(", ") + ").");
    }
    u.finish();
    for (const RPriceLine& line : PriceLinesForUpdate(stored, written)) writeLine(pid, storedCategory, storedVat, line);
    saved.ProductID = pid;
    saved.Written = written;
  }

  const int pid = saved.ProductID;
  if (const std::optional<QVariant> cost = ColumnValue(saved.Written, "COSTPRICE")) {
    services.UpdateModCost(pid, Amount(*cost));
  }
  WriteCodes(db, s, pid);
  WriteDiscount(run, s, pid, services);
  if (s.SupplierID > 0 && !IsLinkedToSupplier(db, pid, s.SupplierID))
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, SUPPLIERID, PRODUCTID) values (?, ?, ?)",
            {services.NextKey("RELATEDSUPPP"), s.SupplierID, pid});
  // Has to follow the row's own update, since the group's prices are read from the stored row.
  saved.GroupUpdated = CarryThroughGroup(run, pid, s.Now);
  QSqlQuery& cost = run("select COSTPRICE from PRODUCT where PRODUCTID = ?", {pid});
  if (cost.next()) saved.SavedCost = Amount(cost.value(0));
  cost.finish();
  // A new cost of an existing product goes on through its recipes and packs.
  if (!saved.Added && ColumnValue(saved.Written, "COSTPRICE")) services.RollCost(pid, saved.SavedCost);
  return saved;
}

}  // namespace stock

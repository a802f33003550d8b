/*
 * Runs the add, rename, delete and recase statements for four simple lists, using one table of SQL
 * names so that the generic edits need no code per list. Adds share a path: take the turn, refuse
 * a taken name, draw a key, insert. Edits that must not happen throw EListRefused, while
 * DeleteRefusal returns its reason as text so that it can be asked before Delete is called. No
 * state is kept between calls; the caller's connection carries the transaction and with it the
 * locks.
 */
#include "pos/analysis/ListEditors.h"

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <iterator>

#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace listedit {

namespace {

// Indexed by TList and searched back to it by position, so the rows must keep the enum's order:
// lExtras is 2 and gives FEXTRAC.
const RListTable kTables[] = {
    {"ExpCategory", "EXPENSECAT", "EXPENSECATID", "EXPENSECAT"},
    {"maker", "MAKER", "MAKERID", "PRODUCER"},
    {"fextra", "FEXTRAC", "EXTRACID", "DESCRIPTION"},
    {"ExpSupp", "SUPPLIER", "SUPPLIERID", "COMPANYNAME"},
};

// Indexed by TAccountKind, so the order must match that enum: akBank is 7 and gives the BANK row.
const RAccountKind kKinds[] = {
    {"Expense", "Expense Account", "EXPENSE", -1},
    {"Stock (cost of sales)", "Stock Account", "STOCK", -1},
    {"Income Other", "Income Other Account", "INCOME", -1},
    {"Current Assets", "Current Asset Account", "CURRENT ASSETS", -1},
    {"Long Term Assets", "Long Term Asset Account", "LONG TERM ASSETS", -1},
    {"Equity", "Equity Account", "EQUITY", -1},
    {"Long Term Liabilities", "Long Term Liabilities Account", "LONG TERM LIABILITIES", -1},
    {"Bank", "Bank Account", "BANK", 0},
    {"Cash On Hand", "Cash On Hand", "CASH ON HAND", 1},
};

// For lMakes, "select %3 from %1 where %2 = ?" becomes "select PRODUCER from MAKER where MAKERID =
// ?". Only the constants of the table above are spliced in; ids and names stay bound parameters.
QString Sql(TList list, const char* pattern) {
  const RListTable& t = TableOf(list);
  // Each place by its own number: a pattern may leave one out.
  return QString::fromLatin1(pattern)
      .replace(QLatin1String("%1"), QLatin1String(t.Table))
      .replace(QLatin1String("%2"), QLatin1String(t.Key))
      .replace(QLatin1String("%3"), QLatin1String(t.Name));
}

bool Any(const QSqlDatabase& db, const QString& sql, int id) { return ExecSql(db, sql, {id}).next(); }

// Firebird locks a row of a select "with lock" as it is fetched.
void LockRows(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
  QSqlQuery q = ExecSql(db, sql, params);
  // The empty loop does the work: a row not fetched would not be locked.
  while (q.next()) {
  }
}

// Two tills adding to a list at once take turns here: the later one waits, meets an update conflict and
// runs again, and then sees the first one's row.
void TakeTurn(const QSqlDatabase& db) { LockRows(db, "select YOURKEY from YOURINFO where YOURKEY = 1 with lock"); }

// The turn comes before the look-up. The other way round, two tills could both find the name free
// and both insert it.
void RefuseTaken(const QSqlDatabase& db, TList list, const QString& name) {
  TakeTurn(db);
  if (NameExists(db, list, name)) throw EListRefused(name + " already exists!");
}

int NewKey(const QSqlDatabase& db, TList list) { return int(NextGeneratorValue(TableOf(list).Table, db)); }

// Changes one column of the account; refuses an account another till removed meanwhile.
void UpdateAccount(const QSqlDatabase& db, int id, const QString& assignments, const QVariantList& values) {
  // The id goes last because its placeholder follows those in the assignments: SetVat binds {vat,
  // id} to "set VAT = ? where EXPENSECATID = ?". The assignment text is spliced into the
  // statement, so it must be fixed text with its values bound.
  QVariantList params = values;
  params << id;
  QSqlQuery q = ExecSql(db, "update EXPENSECAT set " + assignments + " where EXPENSECATID = ?", params);
  if (q.numRowsAffected() == 0) throw EListRefused("Category was not found!");
}

}  // namespace

const RListTable& TableOf(TList list) { return kTables[list]; }

// The match is exact, letter case included: "maker" gives lMakes, "Maker" gives none.
std::optional<TList> ListOfMode(const QString& mode) {
  for (int i = 0; i < int(std::size(kTables)); ++i)
    if (mode == QLatin1String(kTables[i].Mode)) return TList(i);
  return std::nullopt;
}

// Compares the whole name: "Stock" is reserved, "STOCK 2" is not.
bool IsSystemAccount(const QString& name) {
  const QString upper = name.toUpper();
  for (const char* s : kSystemAccounts)
    if (upper == QLatin1String(s)) return true;
  return false;
}

const RAccountKind& AccountKind(TAccountKind kind) { return kKinds[kind]; }

std::optional<RAccount> AccountById(const QSqlDatabase& db, int id) {
  QSqlQuery q = ExecSql(db, "select EXPENSECATID, EXPENSECAT, EXPTYPE, VAT from EXPENSECAT where EXPENSECATID = ?", {id});
  if (!q.next()) return std::nullopt;
  return RAccount{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

int AddAccount(const QSqlDatabase& db, const QString& name, const QString& typeWord, int accId, const QString& vat) {
  RefuseTaken(db, lAccounts, name);
  const int id = NewKey(db, lAccounts);
  // A blank type word makes an expense account.
  const QString type = typeWord.trimmed().isEmpty() ? QStringLiteral("EXPENSE") : typeWord.toUpper();
  ExecSql(db,
          "insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, VAT, EXP_ACCID, EXPTYPE, FIXED) values (?, ?, ?, ?, ?, 'yes')",
          {id, name, vat, accId, type});
  return id;
}

void SetAccountType(const QSqlDatabase& db, int id, const QString& typeWord) {
  // The word is stored in the letter case given. SetFixed compares in upper case, both here and in
  // its SQL, so "Expense" still counts as an expense.
  if (typeWord.toUpper() == QLatin1String("EXPENSE")) UpdateAccount(db, id, "EXPTYPE = ?", {typeWord});
  else UpdateAccount(db, id, "EXPTYPE = ?, FIXED = 'no'", {typeWord});
}

void SetVat(const QSqlDatabase& db, int id, const QString& vat) { UpdateAccount(db, id, "VAT = ?", {vat}); }

void SetFixed(const QSqlDatabase& db, int id, const QString& fixed) {
  // Read first so that a missing account and a wrong type get different messages; the update below
  // tests the type again.
  const std::optional<RAccount> a = AccountById(db, id);
  if (!a) throw EListRefused("Category was not found!");
  if (a->Type.toUpper() != QLatin1String("EXPENSE")) throw EListRefused("Only Expense type can be fixed");
  // Only while it is still an expense: a type changed meanwhile on another till is not overwritten.
  QSqlQuery q = ExecSql(db, "update EXPENSECAT set FIXED = ? where EXPENSECATID = ? and upper(EXPTYPE) = 'EXPENSE'",
                        {fixed, id});
  // No row changed means the type changed or the account went after the read above.
  if (q.numRowsAffected() == 0) throw EListRefused("Only Expense type can be fixed");
}

// None means there is no such row; a row whose name is null gives an empty string instead.
std::optional<QString> NameById(const QSqlDatabase& db, TList list, int id) {
  QSqlQuery q = ExecSql(db, Sql(list, "select %3 from %1 where %2 = ?"), {id});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

bool NameExists(const QSqlDatabase& db, TList list, const QString& name) {
  return ExecSql(db, Sql(list, "select first 1 %2 from %1 where upper(%3) = ?"), {name.toUpper()}).next();
}

int AddMake(const QSqlDatabase& db, const QString& name) {
  RefuseTaken(db, lMakes, name);
  const int id = NewKey(db, lMakes);
  ExecSql(db, "insert into MAKER (MAKERID, PRODUCER) values (?, ?)", {id, name});
  return id;
}

int AddExtra(const QSqlDatabase& db, const QString& name, Currency price) {
  RefuseTaken(db, lExtras, name);
  const int id = NewKey(db, lExtras);
  ExecSql(db, "insert into FEXTRAC (EXTRACID, DESCRIPTION, PRICE) values (?, ?, ?)", {id, name, price.ToVariant()});
  return id;
}

int AddSupplier(const QSqlDatabase& db, const QString& name) {
  RefuseTaken(db, lSuppliers, name);
  const int id = NewKey(db, lSuppliers);
  ExecSql(db,
          "insert into SUPPLIER (SUPPLIERID, AIRTIME, COMPANYNAME, VATREG, TYPEOFACC, CONSIGNMENT, STDATE) values "
          "(?, 0, ?, 'yes', 'yes', '0', '31')",
          {id, name});
  return id;
}

// Group separators must go before the decimal sign is changed. With German settings "1.234,50"
// becomes "1234,50" and then "1234.50"; in the reverse order the new point would be removed as
// well, leaving "123450".
std::optional<Currency> ParsePrice(const QString& text) {
  const QLocale locale;
  QString plain = text.trimmed();
  plain.remove(locale.groupSeparator());
  plain.replace(locale.decimalPoint(), QStringLiteral("."));
  return Currency::Parse(plain);
}

void Rename(const QSqlDatabase& db, TList list, int id, const QString& typed) {
  // The reserved test uses the name stored now, not one the screen read earlier.
  const std::optional<QString> now = NameById(db, list, id);
  if (!now) throw EListRefused(list == lAccounts ? "Category was not found!" : kNotFound);
  if (list == lAccounts && IsSystemAccount(*now)) throw EListRefused("Category can not be changed! It is reserved");
  ExecSql(db, Sql(list, "update %1 set %3 = ? where %2 = ?"), {typed.trimmed().toUpper(), id});
}

// Gives the first reason found, so the order of the tests decides the message: a system account
// that has bookings is reported as linked to expenses, not as reserved.
QString DeleteRefusal(const QSqlDatabase& db, TList list, int id, const QString& name) {
  if (!NameById(db, list, id)) return kNotFound;
  if (list == lAccounts) {
    // A booked account stays, system or not.
    if (Any(db, "select first 1 TRANSACTID from TRANSACT where EXPENSECATID = ?", id))
      return "The Category " + name + " is linked to some expenses and can not be removed!";
    if (IsSystemAccount(name)) return "The Category " + name + " is as system category and can not be removed";
    return {};
  }
  // Makes and extras have no further test: they may go as soon as the row exists.
  if (list != lSuppliers) return {};
  const QString linked = "The supplier " + name + " is linked to some expenses\\stock and can not be removed!";
  if (Any(db, "select first 1 GOODSID from GOODSRECIEVED where SUPPLIERID = ?", id)) return linked;
  if (Any(db, "select first 1 RELATEDSUPPPID from RELATEDSUPPP where SUPPLIERID = ?", id))
    return "The supplier " + name + " is part of your inventory list and contains stock itesm. It can not be removed.";
  // Both tables use the same key and supplier columns, so only the table name changes.
  for (const char* sold : {"PRODUCTSSOLD", "PRODUCTSSOLDTEMP"})
    if (Any(db, QString("select first 1 PRODUCTSSOLDID from %1 where SUPPID = ?").arg(QLatin1String(sold)), id))
      return name + " is linked to products sold.";
  // Its purchase orders and documents, and the payments booked to it, would be left naming nobody.
  for (const char* sql : {"select first 1 BOOKOUTID from BOOKOUT where SUPPLIERID = ?",
                          "select first 1 GOODSDEBIT from GOODSDEBIT where SUPPLIERID = ?",
                          "select first 1 CREDITORID from CREDITORDOWNPAY where SUPPLIERID = ?"})
    if (Any(db, sql, id)) return linked;
  return {};
}

void Delete(const QSqlDatabase& db, TList list, int id, const QString& name) {
  // The row first: a till renaming or removing it meanwhile makes this unit run again on what it left.
  LockRows(db, Sql(list, "select %2 from %1 where %2 = ? with lock"), {id});
  // Checked while the row lock is held, in the same transaction as the delete. When the row is
  // already gone the lock fetches nothing, and this check then refuses with kNotFound.
  const QString refused = DeleteRefusal(db, list, id, name);
  if (!refused.isEmpty()) throw EListRefused(refused);
  ExecSql(db, Sql(list, "delete from %1 where %2 = ?"), {id});
}

// Touches every row, system accounts included. They stay protected in lower case, because
// IsSystemAccount puts a name in upper case before comparing: "cash sales" still matches.
void ChangeCase(const QSqlDatabase& db, TList list, bool upper) {
  ExecSql(db, Sql(list, upper ? "update %1 set %3 = upper(%3)" : "update %1 set %3 = lower(%3)"));
}

}  // namespace listedit

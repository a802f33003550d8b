/*
 * Loads, finds, saves and renames suppliers, whose data lies in a SUPPLIER row and one CLIENTBANK
 * row but travels as one RSupplierRecord. Two column tables pair column names with record members,
 * and the select lists, update lists and bound values are all built from them, so the order in a
 * table is the order of reading and of binding. SaveSupplier looks the name up, asks the clerk,
 * then runs AddNewCompany and InserClientBankDetails in one write unit; the bank step needs the id
 * the first one returns. ChangeCompName asks for the new name and leaves the check and the update
 * to RenameSupplier.
 */
#include "pos/stockservices/SupplierRecord.h"

#include <QtSql/QSqlQuery>

#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace stock {

namespace {

using R = RSupplierRecord;

// Column names are ours, never typed text; only the values are bound.
constexpr RSupplierColumn kTextColumns[] = {
    {"COMPANYNAME", &R::CompanyName, 200},   {"SUPPLIERCODE", &R::SupplierCode, 30},
    {"VATREG", &R::VatReg, 3},               {"VATREGNO", &R::VatRegNo, 30},
    {"COREGNO", &R::CoRegNo, 30},            {"TYPEOFACC", &R::TypeOfAcc, 10},
    {"ACCNUMBER", &R::AccNumber, 60},        {"PHONE", &R::Phone, 30},
    {"FAX", &R::Fax, 30},                    {"MOBILE", &R::Mobile, 30},
    {"EMAIL", &R::Email, 100},               {"WEBADD", &R::WebAdd, 100},
    {"CONTACT", &R::Contact, 60},            {"PHYSICALADDRESS", &R::PhysicalAddress, 100},
    {"BUILDING", &R::Building, 100},         {"CITYPH", &R::CityPH, 40},
    {"POSTALCODEPH", &R::PostalCodePH, 10},  {"POSTALADDRESS", &R::PostalAddress, 100},
    {"CITYPA", &R::CityPA, 60},              {"POSTALCODEPA", &R::PostalCodePA, 10},
    {"STATE", &R::State, 60},                {"ZIPCODE", &R::ZipCode, 10},
    {"COUNTRY", &R::Country, 50},
};

// CLIENTID and KEY are not listed here: they come from the caller's arguments, not from the
// record, and InserClientBankDetails binds them itself.
constexpr RSupplierColumn kBankColumns[] = {
    {"ACCNAME", &R::AccName, 60},           {"BANKNAME", &R::BankName, 60},
    {"ACCOUNTTYPE", &R::AccountType, 30},   {"ACCOUNTNUMBER", &R::AccountNumber, 30},
    {"BRANCHCODE", &R::BranchCode, 20},
};

// The suffix follows every name, the separator stands only between names. For kBankColumns with ",
// " and " = ?" the result runs "ACCNAME = ?, BANKNAME = ?, ..." up to "BRANCHCODE = ?", with no
// comma at the end, so callers add their own before further columns.
QString Columns(std::span<const RSupplierColumn> columns, const QString& separator, const QString& suffix = {}) {
  QStringList names;
  for (const RSupplierColumn& c : columns) names << QLatin1String(c.Column) + suffix;
  return names.join(separator);
}

// NULL and empty text become the same empty string, so after a load the record no longer tells
// them apart.
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The consignment as its NUMERIC column takes it: empty stays empty, anything that is no amount is 0.
QVariant ConsignmentValue(const QString& typed) {
  // An invalid QVariant is bound as NULL by Qt SQL. LoadSupplier turns that NULL back into an
  // empty string, so an empty consignment survives a load and a save without becoming 0.
  if (typed.trimmed().isEmpty()) return QVariant();
  const std::optional<platform::Currency> c = platform::Currency::Parse(QStringView(typed).trimmed());
  return (c ? *c : platform::Currency()).ToVariant();
}

// A type of its own lets SaveSupplier tell this expected outcome from a database failure: it is
// shown as it stands and not logged.
class ESupplierGone : public platform::Exception {
public:
  using platform::Exception::Exception;
};

}  // namespace

std::span<const RSupplierColumn> SupplierTextColumns() { return kTextColumns; }
std::span<const RSupplierColumn> SupplierBankColumns() { return kBankColumns; }

int StatementDay(const QString& typed) {
  // Blanks around the number do not matter: " 15 " gives 15, while "15.5", "end" and an empty text
  // fail the conversion and give 31.
  bool ok = false;
  const int day = typed.trimmed().toInt(&ok);
  return ok ? day : 31;
}

std::optional<RSupplierRecord> LoadSupplier(const QSqlDatabase& db, int supplierId) {
  QSqlQuery s = ExecSql(db,
                        "select " + Columns(kTextColumns, ", ") +
                            ", STDATE, CONSIGNMENT from SUPPLIER where SUPPLIERID = ?",
                        {supplierId});
  if (!s.next()) return std::nullopt;
  RSupplierRecord r;
  // Values are read by position with one running index: the 23 text columns take 0 to 22, STDATE
  // 23 and CONSIGNMENT 24. A column added to the select by hand must therefore keep its place
  // behind kTextColumns.
  int i = 0;
  for (const RSupplierColumn& c : kTextColumns) r.*c.Field = Text(s.value(i++));
  r.STDate = Text(s.value(i++));
  const QVariant consignment = s.value(i);
  r.Consignment = consignment.isNull() ? QString() : platform::Currency::FromVariant(consignment).ToString();
  // With several bank rows of this kind the lowest BANKID is read. InserClientBankDetails picks
  // its row by the same rule, so what is shown is also what a save overwrites.
  QSqlQuery b = ExecSql(db,
                        "select first 1 " + Columns(kBankColumns, ", ") +
                            " from CLIENTBANK where CLIENTID = ? and \"KEY\" = ? order by BANKID",
                        {supplierId, kSupplierBankKey});
  if (b.next()) {
    // The second query has its own column positions, so the index starts again.
    i = 0;
    for (const RSupplierColumn& c : kBankColumns) r.*c.Field = Text(b.value(i++));
  }
  return r;
}

// Only the argument is trimmed; the stored name is compared as it stands. SaveSupplier asks with
// ignoreCase, so typing "acme" finds "ACME" and leads to an edit instead of a second supplier.
std::optional<int> FindSupplierByName(const QSqlDatabase& db, const QString& name, bool ignoreCase) {
  const QString sql = ignoreCase
                          ? "select first 1 SUPPLIERID from SUPPLIER where upper(COMPANYNAME) = upper(?) order by SUPPLIERID"
                          : "select first 1 SUPPLIERID from SUPPLIER where COMPANYNAME = ? order by SUPPLIERID";
  QSqlQuery q = ExecSql(db, sql, {name.trimmed()});
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

std::optional<int> FirstSupplier(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, "select first 1 SUPPLIERID from SUPPLIER order by COMPANYNAME, SUPPLIERID");
  if (!q.next()) return std::nullopt;
  return q.value(0).toInt();
}

// Both paths end in the same update. A new supplier is first inserted with just its id and AIRTIME
// 0, then filled like an existing one; an edit leaves AIRTIME alone.
std::optional<int> AddNewCompany(const QSqlDatabase& db, const RSupplierRecord& r, std::optional<int> existing) {
  int id = 0;
  if (existing) {
    id = *existing;
    // The id was found before the clerk answered the question, so the row may have gone since. An
    // update would then change no row and raise no error.
    QSqlQuery q = ExecSql(db, "select 1 from SUPPLIER where SUPPLIERID = ?", {id});
    if (!q.next()) return std::nullopt;
  } else {
    id = int(NextGeneratorValue("SUPPLIER", db));
    ExecSql(db, "insert into SUPPLIER (SUPPLIERID, AIRTIME) values (?, 0)", {id});
  }
  // The order must match the placeholders: the text columns in table order, STDATE, CONSIGNMENT,
  // and the id last for the where clause.
  QVariantList values;
  for (const RSupplierColumn& c : kTextColumns) values << r.*c.Field;
  values << StatementDay(r.STDate) << ConsignmentValue(r.Consignment) << id;
  ExecSql(db,
          "update SUPPLIER set " + Columns(kTextColumns, ", ", " = ?") +
              ", STDATE = ?, CONSIGNMENT = ? where SUPPLIERID = ?",
          values);
  return id;
}

void InserClientBankDetails(const QSqlDatabase& db, const RSupplierRecord& r, int ownerId, int key) {
  QSqlQuery q = ExecSql(db, "select first 1 BANKID from CLIENTBANK where CLIENTID = ? and \"KEY\" = ? order by BANKID",
                        {ownerId, key});
  int bankId = 0;
  if (q.next()) {
    bankId = q.value(0).toInt();
  } else {
    bankId = int(NextGeneratorValue("CLIENTBANK", db));
    // Only the keys are inserted; the update below finds the row by its BANKID and fills in the
    // rest.
    ExecSql(db, "insert into CLIENTBANK (BANKID, CLIENTID, \"KEY\") values (?, ?, ?)", {bankId, ownerId, key});
  }
  // The owner and kind lead the list because the update sets them ahead of kBankColumns; BANKID
  // closes it for the where clause.
  QVariantList values{ownerId, key};
  for (const RSupplierColumn& c : kBankColumns) values << r.*c.Field;
  values << bankId;
  ExecSql(db,
          "update CLIENTBANK set CLIENTID = ?, \"KEY\" = ?, " + Columns(kBankColumns, ", ", " = ?") +
              " where BANKID = ?",
          values);
}

std::optional<int> SaveSupplier(const RSupplierRecord& r) {
  platform::Dialogs& dialogs = platform::Dialogs::Instance();
  const QString name = r.CompanyName.trimmed();
  if (name.isEmpty()) {
    dialogs.ShowMessage("Company name is a required field!");
    return std::nullopt;
  }
  // This check must stay ahead of the look-up, the write and the failure handling, which all go
  // through the pointer.
  if (!dmDBConnection) {
    dialogs.ShowMessage("There is no store database connection.");
    return std::nullopt;
  }
  // The look-up decides twice: which question the clerk sees, and whether AddNewCompany edits this
  // id or adds a row.
  std::optional<int> existing;
  try {
    dmDBConnection->MainTransaction.StartTransaction();
    existing = FindSupplierByName(dmDBConnection->QueltoDBConnection.Db(), name, true);
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return std::nullopt;
  }
  // The question shows the name as typed, not as stored. COMPANYNAME is one of the columns
  // written, so confirming an edit of "ACME" typed as "acme" also changes the stored spelling.
  const QString question = existing
                               ? "EDIT \"" + name + "\" details?"
                               : "ADD New company! \"" + name + "\" to your list of suppliers?";
  if (dialogs.MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return std::nullopt;

  // The supplier and its bank details commit together or not at all.
  int id = 0;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const std::optional<int> saved = AddNewCompany(db, r, existing);
      // A plain return would end the unit as if it had succeeded. The throw skips the bank step
      // and leads to the handler that reports nothing was saved.
      if (!saved) throw ESupplierGone("The supplier \"" + name + "\" was removed meanwhile. Nothing was saved.");
      id = *saved;
      InserClientBankDetails(db, r, id, kSupplierBankKey);
    });
  } catch (const ESupplierGone& e) {
    // This handler has to stand before the one for platform::Exception, its base class, which
    // would otherwise take the exception first.
    dialogs.ShowMessage(e.Message());
    return std::nullopt;
  } catch (const platform::Exception& e) {
    // The failure is logged before the message is chosen. A lost link is tested first, then an
    // update conflict, and only what is neither shows the error's own text.
    if (MainForm) MainForm->LogError(e.Message(), -1, "AddNewCompany");
    if (dmDBConnection->QueltoDBConnection.LinkLost())
      dialogs.ShowMessage(QString(kLostLinkMessage) + "\nThe supplier was not saved. Please try again.");
    else if (IsUpdateConflict(e.Message()))
      dialogs.ShowMessage(
          "Another till changed this supplier at the same time. The supplier was not saved. Please try again.");
    else
      dialogs.ShowMessage("The supplier was not saved. Please try again.\n" + e.Message());
    return std::nullopt;
  }
  return id;
}

// Exceptions are not caught here; the caller has to handle them, as ChangeCompName does.
QString RenameSupplier(int supplierId, const QString& name) {
  if (name.trimmed().isEmpty()) return {};
  QString answer;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Keeps the body repeatable: if it is run again, a refusal from the run before does not
    // linger.
    answer.clear();
    if (!ExecSql(db, "select 1 from SUPPLIER where SUPPLIERID = ?", {supplierId}).next()) return;
    if (ExecSql(db, "select 1 from SUPPLIER where COMPANYNAME = ?", {name}).next()) {
      answer = QStringLiteral("The name is already in use");
      return;
    }
    ExecSql(db, "update SUPPLIER set COMPANYNAME = ? where SUPPLIERID = ?", {name, supplierId});
  });
  return answer;
}

bool ChangeCompName(int supplierId) {
  platform::Dialogs& dialogs = platform::Dialogs::Instance();
  QString name;
  try {
    // The wait cursor lives only inside this block, so it is gone before the name is asked for.
    const platform::WaitCursor hourglass;
    if (MainForm) MainForm->RefreshAllTables();
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select COMPANYNAME from SUPPLIER where SUPPLIERID = ?",
                          {supplierId});
    if (!q.next()) return false;
    name = q.value(0).toString();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  // The current name goes in as the starting text and the same variable brings back the answer.
  if (!dialogs.InputQuery("Change Company Name", "Enter New Name", name) || name.trimmed().isEmpty()) return false;
  QString refusal;
  try {
    const platform::WaitCursor hourglass;
    refusal = RenameSupplier(supplierId, name);
  } catch (const platform::Exception& e) {
    if (dmDBConnection->QueltoDBConnection.LinkLost())
      dialogs.ShowMessage(QString(kLostLinkMessage) + "\nThe supplier was not renamed. Please try again.");
    else
      dialogs.ShowMessage("The supplier could not be renamed. Please try again.\n" + e.Message());
    return false;
  }
  // A refusal is an ordinary answer, not an exception, so it needs its own check after the call
  // came back.
  if (!refusal.isEmpty()) {
    dialogs.ShowMessage(refusal);
    return false;
  }
  return true;
}

}  // namespace stock

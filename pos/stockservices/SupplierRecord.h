#pragma once
// A supplier as the stock item editor's supplier tab shows it: its SUPPLIER row and its bank details (the
// CLIENTBANK row of KEY 2). Reading, the name look-ups, and the save that writes both rows as one unit.
// Free of widgets; the tab fills and reads it.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>
#include <span>

namespace stock {

// A supplier's bank details are the CLIENTBANK row of this kind.
inline constexpr int kSupplierBankKey = 2;

struct RSupplierRecord {
  QString CompanyName, SupplierCode, VatReg, VatRegNo, CoRegNo, TypeOfAcc, AccNumber, STDate, Consignment;
  QString Phone, Fax, Mobile, Email, WebAdd, Contact;
  QString PhysicalAddress, Building, CityPH, PostalCodePH, PostalAddress, CityPA, PostalCodePA, State, ZipCode,
      Country;
  // Bank details.
  QString AccName, BankName, AccountType, AccountNumber, BranchCode;
};

// The text columns of SUPPLIER the tab writes as typed, with their widths. STDATE and CONSIGNMENT are
// written apart: a day of the month and a percentage.
struct RSupplierColumn {
  const char* Column;
  QString RSupplierRecord::*Field;
  int Width;
};
std::span<const RSupplierColumn> SupplierTextColumns();
// The same for the bank row.
std::span<const RSupplierColumn> SupplierBankColumns();

// The statement day as stored: a whole number as typed, 31 for an empty or any other text.
int StatementDay(const QString& typed);

// The supplier of that id with its bank details (empty when it has no bank row); nullopt when there is none.
std::optional<RSupplierRecord> LoadSupplier(const QSqlDatabase& db, int supplierId);
// The first supplier (by id) whose name equals `name` trimmed: exactly, or ignoring letter case.
std::optional<int> FindSupplierByName(const QSqlDatabase& db, const QString& name, bool ignoreCase);
// The first supplier of the list in name order; nullopt when there are none.
std::optional<int> FirstSupplier(const QSqlDatabase& db);

// The two writing steps, inside the caller's unit. AddNewCompany edits `existing` or appends a new row
// (new id, AirTime 0) and returns the supplier's id; nullopt when the supplier to edit is gone.
std::optional<int> AddNewCompany(const QSqlDatabase& db, const RSupplierRecord& r, std::optional<int> existing);
void InserClientBankDetails(const QSqlDatabase& db, const RSupplierRecord& r, int ownerId, int key);

// The save after the tab's own checks: an empty name is refused, the clerk confirms editing the supplier
// of that name (letter case aside) or adding a new one, then the supplier and its bank row are written
// as one unit. Messages go through platform::Dialogs. The saved supplier's id; nullopt when nothing was
// written.
std::optional<int> SaveSupplier(const RSupplierRecord& r);

// "" when stored; "The name is already in use" when a supplier already has exactly that name (itself
// included); "" and nothing changed for a blank name or a supplier that is not there. One write unit.
QString RenameSupplier(int supplierId, const QString& name);
// Renaming a supplier, for the inventory screen and the stock item editor's supplier tab: asks for the new
// name ("Change Company Name", "Enter New Name", from the current one) and stores it. Nothing happens for a
// supplier that is not there; Cancel or a blank name changes nothing. True when the name was stored; a
// name in use or a failure is shown.
bool ChangeCompName(int supplierId);

}  // namespace stock

#pragma once
// The flat lists the category screen keeps beside the tree: ledger accounts (EXPENSECAT), product makes
// (MAKER), extra charges (FEXTRAC) and suppliers (SUPPLIER). Each edit here is meant to run inside one
// write unit and checks again there what the screen asked about, so that another till's change made
// meanwhile is refused rather than overwritten; none commits by itself.

#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "pos/analysis/CategoryTree.h"

namespace listedit {

enum TList { lAccounts, lMakes, lExtras, lSuppliers };

struct RListTable {
  const char* Mode;   // the screen's mode word
  const char* Table;
  const char* Key;
  const char* Name;
};
const RListTable& TableOf(TList list);
// The list of a mode word; none for "category" and unknown words.
std::optional<TList> ListOfMode(const QString& mode);

// An edit a list refuses, with the message the user sees; nothing was written.
class EListRefused : public cattree::ECategoryRefused {
public:
  using cattree::ECategoryRefused::ECategoryRefused;
};

// ---- ledger accounts ----
// The accounts the store's own postings rely on: never renamed or removed here (compared in upper case).
inline constexpr const char* kSystemAccounts[] = {
    "SALARY",          "CASH SALES",     "CREDIT CARD SALES", "CHEQUE SALES",      "BANK TRANSFER SALES",
    "VOUCHER SALES",   "ACCOUNT SALES",  "SNAPSCAN SALES",    "ZAPPER SALES",      "FROM CASH DRAWER",
    "DEBTORS",         "CREDITORS",      "STOCK",             "CASH ON HAND",      "CONTROL CLIENTS",
    "CONTROL SUPPLIERS", "INCOME OTHER"};
bool IsSystemAccount(const QString& name);

// The "Add" entries of the ledger menu: caption, the prompt's noun, the type word and the linked account
// (-1 none; 0 the bank account the user picks; 1 the cash on hand).
struct RAccountKind {
  const char* Caption;
  const char* Noun;
  const char* TypeWord;
  int AccId;
};
enum TAccountKind { akExpense, akStock, akIncome, akCurrentAssets, akLongTermAssets, akEquity, akLiabilities, akBank,
                    akCashOnHand };
const RAccountKind& AccountKind(TAccountKind kind);

struct RAccount {
  int Id = 0;
  QString Name;
  QString Type;
  QString Vat;
};
std::optional<RAccount> AccountById(const QSqlDatabase& db, int id);

// Adds the account (name as the prompt gives it: trimmed, upper case) and returns its key; refuses a name
// another account holds in any letter case. Two tills adding at once take turns on the company row, so
// the later one finds the first one's account.
int AddAccount(const QSqlDatabase& db, const QString& name, const QString& typeWord, int accId, const QString& vat);
// Any type but EXPENSE also clears the fixed flag.
void SetAccountType(const QSqlDatabase& db, int id, const QString& typeWord);
void SetVat(const QSqlDatabase& db, int id, const QString& vat);
// Only an EXPENSE account may be fixed.
void SetFixed(const QSqlDatabase& db, int id, const QString& fixed);

// ---- every list ----
// The row of that key's name, or none.
std::optional<QString> NameById(const QSqlDatabase& db, TList list, int id);
// A row holds `name` in any letter case.
bool NameExists(const QSqlDatabase& db, TList list, const QString& name);
int AddMake(const QSqlDatabase& db, const QString& name);
int AddExtra(const QSqlDatabase& db, const QString& name, platform::Currency price);
// A supplier with the defaults of a new creditor: VAT registered, statement on day 31.
int AddSupplier(const QSqlDatabase& db, const QString& name);

// The price prompt's answer in the program's number format; none for a text that is no number.
std::optional<platform::Currency> ParsePrice(const QString& text);

// Stores `typed` (trimmed, upper case) as the row's name; a system account is refused.
void Rename(const QSqlDatabase& db, TList list, int id, const QString& typed);
// "" when the row may be deleted, kNotFound when it is gone, else why not.
inline constexpr const char* kNotFound = "Not found";
QString DeleteRefusal(const QSqlDatabase& db, TList list, int id, const QString& name);
// Deletes the row after checking again that nothing refers to it (refused with the same message).
void Delete(const QSqlDatabase& db, TList list, int id, const QString& name);
// Every name of the list in upper (or lower) case.
void ChangeCase(const QSqlDatabase& db, TList list, bool upper);

}  // namespace listedit

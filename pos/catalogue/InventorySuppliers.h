#pragma once
// The inventory's supplier-wide writes (account type, moving a supplier's invoices or sale lines to
// another supplier), the item-code clean-up and the product-link upkeep, free of widgets. Each function
// runs on the connection it is handed and commits nothing: the caller runs it as one write unit.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

namespace inventory {

using TStepProgress = std::function<void(qint64 position, qint64 maximum)>;

// Every supplier a creditor ("yes") or cash on delivery ("no"), in one statement; the rows changed.
int SetAllSupplierAccounts(const QSqlDatabase& db, bool pCreditor);

// Which history a supplier replacement moves.
enum class TSupplierHistory { GoodsReceived, ProductsSold };

// The tables (and key column) a replacement rewrites, in the order it rewrites them.
QStringList SupplierHistoryTables(TSupplierHistory pHistory);

// Moves the old supplier's rows of every table of the history to the new supplier, one statement per
// table (supplier invoices also get `pNow` as their last update). A new key of -1 or the old key itself
// changes nothing. The rows changed, all tables together.
qint64 ReplaceSupplier(const QSqlDatabase& db, TSupplierHistory pHistory, int pOldID, int pNewID,
                       const QDateTime& pNow, const TStepProgress& pProgress = {});

// The code without one leading `pPrefix` (compared without case), upper case; nullopt when the code
// does not start with the prefix (or the prefix is empty).
std::optional<QString> StripLeading(const QString& pCode, const QString& pPrefix);

// Strips the prefix from every "Bar C" code of the products; the codes changed.
int RemoveLeadingFromCodes(const QSqlDatabase& db, const QList<int>& pProducts, const QString& pPrefix);

// A modifier row that names a product the store no longer has.
struct RBrokenModifier {
  QString ModType;  // "option", "question", "link table"
  QString Description;
};
QList<RBrokenModifier> FindBrokenModifiers(const QSqlDatabase& db);
// The CSV lines of the check: the header, then one line per row.
QStringList BrokenModifierLines(const QList<RBrokenModifier>& pRows);
// Deletes the options, questions and question links whose product is gone; rows with no product (0 or
// below) stay.
void DeleteBrokenModifiers(const QSqlDatabase& db);

// Links the question to each product the store has that it is not linked to yet; the links added.
int LinkQuestionToProducts(const QSqlDatabase& db, int pQuestionID, const QList<int>& pProducts);

// Removes every recipe link and clears every product's has-links flag.
void DeleteAllProductLinks(const QSqlDatabase& db, const TStepProgress& pProgress = {});

// The frame construction a product is linked to; nullopt when none.
std::optional<int> FrameConstructionOf(const QSqlDatabase& db, int pProductID);

// Printing the listing: at most this many rows.
inline constexpr int kMaxPrintRows = 1500;

// The file name proposed and the title of the listing's CSV.
struct RProductCsv {
  QString FileName;
  QString Title;
};
RProductCsv ProductCsvNames(bool pAllProducts, const QString& pSupplier);

}  // namespace inventory

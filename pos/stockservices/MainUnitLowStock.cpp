// The main form's low-stock settings of products and the quantity in stock of one.
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/catalogue/InventoryFlags.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Tells the user that a write failed; a lost link replaces the database's own text. The callers
// return false afterwards.
void ShowNotWritten(const platform::Exception& e) {
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
  platform::MessageDlg((lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                           "\nNothing was changed. Please try again.",
                       platform::MsgType::Error, platform::mbOK);
}

}  // namespace

bool TMainForm::set_QLow(TDBGrid* pDbGrid, const QString& YesAns) {
  QList<int> products;
  TClientDataSet* data = pDbGrid ? pDbGrid->DataSet() : nullptr;
  if (data) {
    // Reading the selected rows moves the data set, so its position is kept and put back
    // afterwards. A bookmark that no longer leads to a row is skipped.
    const int current = data->Bookmark();
    for (int bookmark : pDbGrid->SelectedRows)
      if (data->GotoBookmark(bookmark)) products << data->FieldValue("ProductID").toInt();
    data->GotoBookmark(current);
  }
  // Without a grid or data set the list is empty, and the other overload then asks the user to
  // select products.
  return set_QLow(products, YesAns);
}

bool TMainForm::set_QLow(const QList<int>& pSelectedProducts, const QString& YesAns) {
  if (!CheckAccess(40, The_UserID, true)) return false;
  if (pSelectedProducts.isEmpty()) {
    platform::MessageDlg("Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.",
                         platform::MsgType::Information, platform::mbOK);
    return false;
  }
  QList<int> missing;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Only the first three characters of the answer are stored: "yes" and "no" stay whole, a
      // longer text is cut.
      missing = inventory::SetProductsField(db, {inventory::TProductField::QLowWarning, YesAns.left(3), false},
                                            pSelectedProducts);
    });
  } catch (const platform::Exception& e) {
    ShowNotWritten(e);
    return false;
  }
  // Shown after the write unit, so that no message box holds it open; there is one message for
  // each missing product, and the result is still true.
  for (int i = 0; i < missing.size(); ++i) platform::ShowMessage("Product not found!");
  return true;
}

bool TMainForm::set_QLowIndi(TClientDataSet* DSet, double QtyAns) {
  if (!DSet || DSet->IsEmpty()) return false;
  return set_QLowIndi(DSet->FieldValue("ProductID").toInt(), QtyAns);
}

// Sets the level of one product. An id of 0 or less, such as an empty field gives, is refused
// without a message.
bool TMainForm::set_QLowIndi(int pProductID, double QtyAns) {
  if (pProductID <= 0) return false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // Setting a level also switches the product's low-stock warning on.
      ExecSql(db, "update PRODUCT set QLOWINDICATOR = ?, QLOWWARNING = 'yes' where PRODUCTID = ?", {QtyAns, pProductID});
    });
  } catch (const platform::Exception& e) {
    ShowNotWritten(e);
    return false;
  }
  return true;
}

// Returns 0 for a missing connection and for an unknown product as well as for an empty stock, so
// a caller cannot tell these apart.
double TMainForm::Get_QTY_IN_Stock(int QPID) {
  const auto read = [QPID]() -> std::optional<double> {
    dmDBConnection->MainTransaction.StartTransaction();
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(), "select QUANTITY from PRODUCT where PRODUCTID = ?", {QPID});
    if (!q.next()) return std::nullopt;
    return q.value(0).toDouble();
  };
  // The connection is tested first because read() uses it unchecked. An unknown product ends here
  // and spares the refresh.
  if (!dmDBConnection || !read()) return 0;
  // Another till's sale since this transaction began counts too.
  RefreshAllTables();
  // The product may have gone between the two reads, hence the second fallback to 0.
  return read().value_or(0);
}

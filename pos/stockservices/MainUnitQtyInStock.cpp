// The main form's count of one product through the stock adjustment dialog, and its serial-number rows.
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <cmath>
#include <memory>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/ZRAStockReport.h"
#include "pos/sales/SaleLifecycle.h"
#include "pos/stockservices/QtyAdjustU.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"
#include "shared/ItemCode.h"

namespace {

// The hourglass while the store is read or written; never over a dialog that waits for the user.
struct THourglass {
  THourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QGuiApplication::restoreOverrideCursor(); }
};

// Logs a failed write under pWhat and shows the reason. A lost link, known from the exception's
// type or from the connection itself, wins over the exception's own text; otherwise a
// platform::Exception gives its Message() and other exceptions their what(). The dialog says
// nothing was changed, so call this only for a failure that left no rows behind.
void ShowWriteFailure(const std::exception& e, const QString& pWhat) {
  const auto* pe = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dynamic_cast<const ELinkLost*>(&e) ||
                    (dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost());
  const QString text = lost ? QString::fromLatin1(kLostLinkMessage) : pe ? pe->Message() : QString::fromUtf8(e.what());
  // The log entry is cut to 150 characters, pWhat included; the dialog keeps the whole text.
  // Without a main form the failure is only shown.
  if (MainForm) MainForm->LogError((pWhat + ": " + text).left(150), -1, pWhat);
  platform::MessageDlg(text + "\nNothing was changed. Please try again.", platform::MsgType::Error, platform::mbOK);
}

using platform::WholeNumber;

constexpr const char* kTransactionNotWhole = "Only entre integer values for Transaction Inv No";

}  // namespace

// Works out the change between two quantities and its cost at the product's current COSTPRICE.
// With cost 2.50, 10 in stock and 7 counted, QTYVar is -3, PCostPrice 17.50, CostN -7.50 and CostP
// 0; with 12 counted, QTYVar is 2, CostP 5 and CostN 0. A product that is not found gives cost 0,
// so the amounts are 0 while QTYVar is still worked out.
void stock::CalculateQtyVar(const QSqlDatabase& db, int pProductID, double QtyToSetTo, double QtyItWas,
                            double& PCostPrice, double& CostN, double& CostP, double& QTYVar, QString& ans) {
  QSqlQuery q = ExecSql(db, "select COSTPRICE from PRODUCT where PRODUCTID = ?", {pProductID});
  const double cost = q.next() ? platform::Currency::FromVariant(q.value(0)).ToDouble() : 0;
  // Ends the select once its one value is read, before the connection is used again below.
  q.finish();
  PCostPrice = QtyToSetTo == 0 ? 0 : cost * QtyToSetTo;
  QTYVar = QtyToSetTo == QtyItWas ? 0 : QtyToSetTo - QtyItWas;
  CostP = QTYVar > 0 ? cost * QTYVar : 0;
  CostN = QTYVar < 0 ? cost * QTYVar : 0;
  ans = ItemCode(db, pProductID);
}

void TMainForm::CalculateQtyVar(int pProductID, double QtyToSetTo, double QtyItWas, double& PCostPrice, double& CostN,
                                double& CostP, double& QTYVar, QString& ans) {
  stock::CalculateQtyVar(TSaleLifecycle::Db(), pProductID, QtyToSetTo, QtyItWas, PCostPrice, CostN, CostP, QTYVar, ans);
}

// Takes a count for one product from the dialog and books it on the chosen sheet. The product is
// read before the dialog opens, the sheet's lock is read again after it closes, and the audit
// line, stock, location and batches are then written in one unit. True means that unit ran to its
// end; refused access, a failed read, an unknown product, a cancelled dialog, a locked sheet or an
// unusable count give false.
bool TMainForm::SetQTYInStock(int PP_ID, int ASTID, bool AUnlock) {
  if (!CheckAccess(34, The_UserID, true)) return false;

  struct RProduct {
    QString Name, Category, Vat;
    double Quantity = 0, QuantityTotal = 0;
    platform::Currency Cost, Retail;
  };
  // Stays empty when no row has this id, which keeps that case apart from a failed read.
  std::optional<RProduct> product;
  try {
    const THourglass wait;
    RefreshAllTables();
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select PRODUCTNAME, CATEGORIE, VATINC, QUANTITY, QUANTITYTOTAL, COSTPRICE, RETAILPRICE "
                          "from PRODUCT where PRODUCTID = ?",
                          {PP_ID});
    if (q.next())
      product = RProduct{q.value(0).toString(),
                         q.value(1).toString(),
                         q.value(2).toString(),
                         q.value(3).toDouble(),
                         q.value(4).toDouble(),
                         platform::Currency::FromVariant(q.value(5)),
                         platform::Currency::FromVariant(q.value(6))};
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
    return false;
  }
  if (!product) {
    platform::MessageDlg("No changes was made", platform::MsgType::Information, platform::mbOK);
    return false;
  }

  // The screen that counts holds the dialog; a caller without one gets one for this count.
  std::unique_ptr<TQtyAdjustF> own;
  if (!QtyAdjustF) {
    own = std::make_unique<TQtyAdjustF>(this);
    QtyAdjustF = own.get();
  }
  // Declared after own, so it is destroyed first: QtyAdjustF is cleared while the dialog it points
  // to still exists. With a dialog supplied by a screen, own is empty and the pointer stays as it
  // was.
  struct TForget {
    std::unique_ptr<TQtyAdjustF>& own;
    ~TForget() {
      if (own && QtyAdjustF == own.get()) QtyAdjustF = nullptr;
    }
  } forget{own};
  TQtyAdjustF& f = *QtyAdjustF;
  f.fProductID = PP_ID;
  // A screen's dialog is used again for other products; batches left from the last one would be
  // written with this count.
  f.fBatchArray.clear();
  f.lblTypeLabel->setText(product->Name);
  // Fixed notation always: a large count shown in exponent form would be booked rounded.
  f.edtQTYEdit->setText(QString::number(product->Quantity, 'f', 4));
  // Starts as cancelled, so a result left from an earlier showing is not taken for this one.
  f.SetModalResult(platform::mrCancel);
  if (ASTID != -1) f.SetKeyValue(ASTID);
  if (AUnlock) f.btn2->setEnabled(true);
  if (f.ShowModal() != platform::mrOk) return false;

  const TQtyAdjustF::RSheet* chosen = f.ChosenSheet();
  if (!chosen || f.dblkcbbStockNameBox->currentText().isEmpty()) {
    platform::ShowMessage("A stock take name is required");
    return false;
  }
  const TBatchArray batches = f.fBatchArray;
  const int sheet = chosen->ID;
  const QString sheetName = chosen->Name;
  const QString reason = f.edtComment->currentText();
  const QString typed = f.edtQTYEdit->text().trimmed();

  bool done = false;
  try {
    // The sheet as it is now: another till may have locked it while the dialog was open.
    bool locked = chosen->Locked;
    {
      // Ends with this block, so the normal cursor is back before the message about a locked sheet
      // opens.
      const THourglass wait;
      QSqlQuery lock = ExecSql(TSaleLifecycle::Db(), "select LOCKSTOCKTAKE from STOCKTAKES where STOCKTAKEID = ?",
                               {sheet});
      if (lock.next()) locked = lock.value(0).toBool();
    }
    if (locked) {
      platform::ShowMessage(sheetName + " is locked and can not be updated");
      return false;
    }
    if (typed.isEmpty()) return false;
    bool ok = false;
    const double counted = typed.toDouble(&ok);
    if (!ok || !std::isfinite(counted)) {
      platform::ShowMessage("Only enter real values please!");
      return false;
    }

    const THourglass wait;
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The unit can be run again after another till's change, so each run starts as not done.
      done = false;
      double PCostPrice = 0, CostN = 0, CostP = 0, QTYVar = 0;
      QString code;
      // The count against what the dialog showed.
      CalculateQtyVar(PP_ID, counted, product->Quantity, PCostPrice, CostN, CostP, QTYVar, code);
      // Old and new cost and retail are equal because only the quantity changes. If the line is
      // refused, done stays false and the updates below are skipped.
      if (!TrackQTYUpdate(counted, counted, product->Quantity, product->QuantityTotal, QTYVar, PP_ID, sheet, -1,
                          product->Name, product->Category, code, {}, platform::Currency::FromDouble(PCostPrice),
                          platform::Currency::FromDouble(CostN), platform::Currency::FromDouble(CostP), product->Cost,
                          product->Cost, product->Retail, product->Retail, false, true, product->Vat, -1, 0, 0, 0, 0,
                          reason, false))
        return;
      // The difference, not the count: a sale on another till while the dialog was open stays counted.
      ExecSql(db, "update PRODUCT set QUANTITY = QUANTITY + ?, QUANTITYTOTAL = ?, STOCKDATE = ? where PRODUCTID = ?",
              {QTYVar, counted, platform::Clock::Now().date(), PP_ID});
      QSqlQuery make = ExecSql(db, "select first 1 MAKETYPE from MAKE where PRODUCTID = ? order by LINKID", {PP_ID});
      // Only a product whose first MAKE row says units skips the Main Store posting; one with no
      // MAKE row gets it.
      const bool units = make.next() && make.value(0).toString() == QLatin1String("units");
      make.finish();
      if (!units) Make_Update_Product_Qty(-1, PP_ID, QTYVar, "Main Store", -1, -1, {});
      // Batch quantities are replaced by the dialog's figures, not moved by a difference as
      // QUANTITY is.
      for (const RBatch& b : batches)
        ExecSql(db, "update PRODUCTBATCH set QTY = ? where BATCHID = ?", {b.BatchQTY, b.BatchID});
      done = true;
    });
  } catch (const std::exception& e) {
    ShowWriteFailure(e, "SetQTYInStock");
    return false;
  }
  if (!done) return false;
  // The count goes to the tax authority as a stock take of its sheet.
  if (ZAR_Active) {
    Insert_ZRA_Counter(zra::kCounterStockTake, sheet);
    DoZRAUpdate_Save_StockTake(QStringLiteral("06"), zra::kCounterStockTake, sheet);
  }
  return true;
}

// Adds a serial number row for the product, or offers to change the row already found for it. The
// transaction number must be whole before anything is read or written.
void TMainForm::Add_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int PID) {
  const std::optional<int> transaction = WholeNumber(TInv_Ans);
  if (!transaction) {
    platform::ShowMessage(kTransactionNotWhole);
    return;
  }
  std::optional<int> existing;
  try {
    // The serial as typed: letter case counts, as the rows were found before.
    QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                          "select first 1 SNLINKID from SNLINK where SERIALNUMBER = ? and PRODUCTID = ?", {SN_Ans, PID});
    if (q.next()) existing = q.value(0).toInt();
  } catch (const EDatabaseError& e) {
    ShowStoreReadFailure(e);
    return;
  }
  if (existing) {
    // Any answer but No goes on to the edit, which updates the found row by its SNLINKID.
    if (platform::MessageDlg("Serial Number already exist for product! Change details?", platform::MsgType::Confirmation,
                             platform::mbYesNo) != platform::mrNo)
      Edit_SN(SN_Ans, GInv_Ans, TInv_Ans, *existing);
    return;
  }
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      TFDTable table("SNLINK");
      // The table object only names the table whose key is drawn; drawing it inside the unit gives
      // each run its own key.
      const qint64 key = dmDBConnection->GetNextGenValue(&table, true);
      ExecSql(db,
              "insert into SNLINK (SNLINKID, SERIALNUMBER, INVOICENO, OPENTABLEID, PRODUCTID) values (?, ?, ?, ?, ?)",
              {key, SN_Ans.toUpper(), GInv_Ans.toUpper(), *transaction, PID});
    });
  } catch (const std::exception& e) {
    ShowWriteFailure(e, "Add_SN");
  }
}

// Changes a serial number row by its key. If the row is gone, the user may add it through Add_SN,
// which first looks for the serial under the product.
void TMainForm::Edit_SN(const QString& SN_Ans, const QString& GInv_Ans, const QString& TInv_Ans, int SNID) {
  const std::optional<int> transaction = WholeNumber(TInv_Ans);
  if (!transaction) {
    platform::ShowMessage(kTransactionNotWhole);
    return;
  }
  bool found = false;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      QSqlQuery q = ExecSql(db,
                            "update SNLINK set SERIALNUMBER = ?, INVOICENO = ?, OPENTABLEID = ? where SNLINKID = ? "
                            "returning SNLINKID",
                            {SN_Ans.toUpper(), GInv_Ans.toUpper(), *transaction, SNID});
      // An update that matches nothing may still hand back a row holding null, so a row alone does
      // not prove a match.
      found = q.next() && !q.value(0).isNull();
    });
  } catch (const std::exception& e) {
    ShowWriteFailure(e, "Edit_SN");
    return;
  }
  if (found) return;
  if (platform::MessageDlg("Serial Number was not found! Add it Now?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrNo)
    return;
  // Only the row's key was passed in, so the product for a new row comes from gSerialProductID; at
  // zero or less nothing is added.
  if (gSerialProductID > 0) Add_SN(SN_Ans, GInv_Ans, TInv_Ans, gSerialProductID);
}

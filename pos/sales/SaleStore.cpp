#include "pos/sales/SaleStore.h"

#include <algorithm>


#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/WriteUnit.h"
#include "pos/sales/CreditNote.h"
#include "shared/ConnectionMemory.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/SoldLineCall.h"

using platform::Clock;
using platform::Currency;

namespace {

QString NamedQuerySql(const char* module, const char* name) {
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (qstrcmp(q.Module, module) == 0 && qstrcmp(q.Name, name) == 0) return QString::fromUtf8(q.SQL);
  throw platform::Exception(QString("Query %1 is missing").arg(name));
}

// FLOAT columns keep single precision: compare what was stored with what the line holds.
bool SameReal(double a, double b) { return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(a)); }

// One stored line of the sale: its link and the product row it points to.
struct RStoredLine {
  int PSLinkID = 0;
  int ProductsSoldID = 0;
  int ProductID = 0;
  Currency RetailPrice, CostPrice;
  QString Discount, VatInc, Categorie, SerialNumber, QtyLocation, BatchNo, ProdGuid;
  double Disc = 0, Weight = 0;
  int AirTime = 0;
  // What the link holds, so that a save rewrites only a link that changed.
  double Quantity = 0;
  Currency Total, Excl, Cost;
};

double StoredDisc(const RProductDetails& l) { return l.P_DiscArray == QLatin1String("no") ? 0 : l.P_Discount; }

bool Matches(const RStoredLine& s, const RProductDetails& l) {
  return s.PSLinkID == l.PSLinkID && s.ProductID == l.PID_Array &&
         s.RetailPrice == Currency::FromDouble(l.P_RealRetail) && s.CostPrice == Currency::FromDouble(l.P_CostArray) &&
         s.Discount == l.P_DiscArray && s.VatInc == l.P_SoldWith_VAT_Array && SameReal(s.Disc, StoredDisc(l)) &&
         s.Categorie == l.P_CatArray && s.SerialNumber == l.P_Serial_Num &&
         s.QtyLocation == l.P_LocationQtyAdjust.toUpper() && s.AirTime == l.P_AirTimeArray &&
         s.BatchNo == l.P_Batch.BatchNo.trimmed() && s.ProdGuid == l.P_Prod_GUID && SameReal(s.Weight, l.P_WeightArray);
}

// The sale's stored lines in the order of the sales screen's line query (TDMod4.SLinkOTIDTempQ), with only
// the columns a save compares.
QList<RStoredLine> ReadStoredLines(int otid) {
  QList<RStoredLine> lines;
  QSqlQuery q = ExecSql(TSaleLifecycle::Db(),
                        "select L.PSLINKID, S.PRODUCTSSOLDID, S.PRODUCTID, S.RETAILPRICE, S.COSTPRICE, S.DISCOUNT, "
                        "S.VATINC, S.DISC, S.CATEGORIE, S.SERIALNUMBER, S.QTYLOCATION, S.AIRTIME, L.BATCHNO, S.PROD_GUID, "
                        "L.WEIGHT, L.QUANTITY, L.TOTAL, L.EXCL, L.COST from SOLDLINKSTEMP L join PRODUCTSSOLDTEMP S on "
                        "S.PRODUCTSSOLDID = L.PRODUCTSSOLDID where L.OPENTABLEID = ? order by S.PRODUCTNAME, L.PSLINKID",
                        {otid});
  while (q.next()) {
    RStoredLine s;
    s.PSLinkID = q.value(0).toInt();
    s.ProductsSoldID = q.value(1).toInt();
    s.ProductID = q.value(2).toInt();
    s.RetailPrice = Currency::FromVariant(q.value(3));
    s.CostPrice = Currency::FromVariant(q.value(4));
    s.Discount = q.value(5).toString();
    s.VatInc = q.value(6).toString();
    s.Disc = q.value(7).toDouble();
    s.Categorie = q.value(8).toString();
    s.SerialNumber = q.value(9).toString();
    s.QtyLocation = q.value(10).toString();
    s.AirTime = q.value(11).toInt();
    s.BatchNo = q.value(12).toString();
    s.ProdGuid = q.value(13).toString();
    s.Weight = q.value(14).toDouble();
    s.Quantity = q.value(15).toDouble();
    s.Total = Currency::FromVariant(q.value(16));
    s.Excl = Currency::FromVariant(q.value(17));
    s.Cost = Currency::FromVariant(q.value(18));
    lines << s;
  }
  return lines;
}

// Trace rows of one save point go out together when it ends.
struct RTraceBatch {
  TMainForm* Form = MainForm;
  RTraceBatch() {
    if (Form) Form->BeginLogBatch();
  }
  ~RTraceBatch() {
    if (Form) Form->EndLogBatch();
  }
  RTraceBatch(const RTraceBatch&) = delete;
  RTraceBatch& operator=(const RTraceBatch&) = delete;
};

// What a failed save point puts back in memory.
struct RSaleSnapshot {
  int Id, User;
  QString Guid;
  QDateTime InvDate;
  QDate TableDate;
  QTime TableTime;
  bool NewTableFlag, UpdateTableFlag, SplitCreditFlag;
  QList<int> LinkIds;
  QList<double> WTotalExcl;

  explicit RSaleSnapshot(const TOpenSale& s)
      : Id(s.opentable_ID_Var), User(s.opentable_ID_User), Guid(s.opentable_ID_GUID), InvDate(s.opentable_INVDate),
        TableDate(s.TableDate), TableTime(s.TableTime), NewTableFlag(s.NewTableFlag),
        UpdateTableFlag(s.UpdateTableFlag), SplitCreditFlag(s.SplitCreditFlag) {
    for (const RProductDetails& l : s.ProductsSold) {
      LinkIds << l.PSLinkID;
      WTotalExcl << l.P_WTotalExclArray;
    }
  }
  void Restore(TOpenSale& s) const {
    s.opentable_ID_Var = Id;
    s.opentable_ID_User = User;
    s.opentable_ID_GUID = Guid;
    s.opentable_INVDate = InvDate;
    s.TableDate = TableDate;
    s.TableTime = TableTime;
    s.NewTableFlag = NewTableFlag;
    s.UpdateTableFlag = UpdateTableFlag;
    s.SplitCreditFlag = SplitCreditFlag;
    for (int i = 0; i < LinkIds.size() && i < s.ProductsSold.size(); ++i) {
      s.ProductsSold[i].PSLinkID = LinkIds[i];
      s.ProductsSold[i].P_WTotalExclArray = WTotalExcl[i];
    }
  }
};

}  // namespace

// Learnt once while the connection stays open.
QString NewLineCallSql(const QSqlDatabase& db) {
  return LearntOfConnection(db, QStringLiteral("new line call"), [&db] {
           const soldline::RNewLineCall call = soldline::NewLineCallOf(db);
           return QVariant(soldline::StoreHoldsProcedure(db, call) ? soldline::ProcedureCallSql(call)
                                                                   : soldline::BlockSql(call));
         })
      .toString();
}

int TSaleStore::FindProductRow(const RProductDetails& l) {
  // Keyed on PRODUCTID and the two prices (one index); the other nine columns only filter those rows. "+ 0"
  // keeps the optimizer from walking the whole key index in order instead.
  QSqlQuery q = ExecSql(
      TSaleLifecycle::Db(),
      "select first 1 PRODUCTSSOLDID from PRODUCTSSOLDTEMP where PRODUCTID = ? and RETAILPRICE = ? and COSTPRICE = ? "
      "and DISCOUNT is not distinct from ? and VATINC is not distinct from ? and abs(coalesce(DISC, 0) - ?) < 0.00001 "
      "and CATEGORIE is not distinct from ? and SERIALNUMBER is not distinct from ? and "
      "QTYLOCATION is not distinct from ? and AIRTIME is not distinct from ? and BATCHNO is not distinct from ? and "
      "PROD_GUID is not distinct from ? order by PRODUCTSSOLDID + 0",
      {l.PID_Array, Currency::FromDouble(l.P_RealRetail).ToVariant(), Currency::FromDouble(l.P_CostArray).ToVariant(),
       l.P_DiscArray, l.P_SoldWith_VAT_Array, StoredDisc(l), l.P_CatArray, l.P_Serial_Num,
       l.P_LocationQtyAdjust.toUpper(), l.P_AirTimeArray, l.P_Batch.BatchNo.trimmed(), l.P_Prod_GUID});
  return q.next() ? q.value(0).toInt() : 0;
}

void TSaleStore::StoreLines(bool pUpdateProductDB, bool& headerRefused) {
  const QSqlDatabase db = TSaleLifecycle::Db();
  QList<RStoredLine> stored;
  if (!Sale.NewTableFlag) stored = ReadStoredLines(Sale.opentable_ID_Var);
  if (Sale.ProductsSold.isEmpty()) return;
  if (ShowProgress) ShowProgress(int(Sale.ProductsSold.size()));

  for (int i = 0; i < Sale.ProductsSold.size(); ++i) {
    if (Sale.NewTableFlag) {
      Sale.NewTableFlag = false;
      bool made = false;
      try {
        made = Life.InsertHeader(0, fFirstEditCounter);
      } catch (const platform::Exception& e) {
        throw ESaleStep("Invoice table error\nPlease contact: " + Env.MyCompName,
                        "Invoice table error, unable to create invoice number: " + e.Message());
      }
      if (!made) {
        // The clock check refused: the sale stays without a header, and the next save point tries again.
        Sale.NewTableFlag = true;
        headerRefused = true;
        return;
      }
      fInsertedHeader = HeaderTotals();
      stored.clear();
    }
    RProductDetails& l = Sale.ProductsSold[i];
    const int otid = Sale.opentable_ID_Var;

    // The VAT exclusive amount a line sometimes carries as the inclusive one. Its trace is given back
    // when the caller writes it later, in the order the rows were written.
    const auto repairVat = [&](const char* method, bool traceLater = false) -> std::function<void()> {
      if (l.P_WTotalArray == l.P_WTotalExclArray && l.P_SoldWith_VAT_Array != QLatin1String("no") &&
          Sale.VATReg == QLatin1String("yes")) {
        const double before = l.P_WTotalExclArray;
        l.P_WTotalExclArray = money::ExclVat(l.P_WTotalArray, 1, Sale.Settings.TotalRate());
        const double after = l.P_WTotalExclArray;
        const auto trace = [this, method, before, after] {
          Life.Journey(method, QString::number(before), QString::number(after));
          Life.TraceTotals();
        };
        if (!traceLater) trace();
        return trace;
      }
      return {};
    };

    int psid = 0;
    int found = -1;
    for (int k = 0; k < stored.size(); ++k)
      if (Matches(stored[k], l)) {
        found = k;
        break;
      }

    bool written = false;
    if (found >= 0) {
      psid = stored[found].ProductsSoldID;
      if (l.Q_Array != 0) {
        repairVat("EditSoldLinksValues_VAT_ISSUE");
        const double rate = Sale.Settings.TotalRate();
        const Currency cost = Currency::FromDouble(l.Q_Array < 1 ? std::fabs(l.P_CostArray) * l.Q_Array
                                                                  : l.P_CostArray * l.Q_Array);
        const Currency total = Currency::FromDouble(money::DiscountedInclVat(l.P_WTotalArray, l.P_Discount, l.Q_Array, rate));
        const Currency excl =
            Currency::FromDouble(money::DiscountedInclVat(l.P_WTotalExclArray, l.P_Discount, l.Q_Array, rate));
        const RStoredLine& s = stored[found];
        // A link that already holds these values is left as it is: a rewrite of the same values costs a new
        // version of the row and nothing else.
        // QUANTITY and WEIGHT are FLOAT columns: compared as what they would store.
        if (s.PSLinkID == l.PSLinkID && float(s.Quantity) == float(l.Q_Array) && float(s.Weight) == float(l.P_WeightArray) &&
            s.Total == total && s.Excl == excl && s.Cost == cost) {
          written = true;
        } else {
          try {
            const QString update = "update SOLDLINKSTEMP set QUANTITY = ?, WEIGHT = ?, TOTAL = ?, EXCL = ?, COST = ? "
                                   "where PSLINKID = ? and OPENTABLEID = ?";
            const int n = RunCount(update, {double(l.Q_Array), l.P_WeightArray, total.ToVariant(), excl.ToVariant(),
                                            cost.ToVariant(), l.PSLinkID, otid});
            written = n > 0;
          } catch (const platform::Exception& e) {
            throw ESaleStep("sold links was not updated", "sold links was not updated: " + e.Message());
          }
          if (!written) Life.Journey("Sold links not found. In cashreg AddaProduct", QString::number(l.PSLinkID));
        }
      } else {
        try {
          ExecSql(db, "delete from SOLDLINKSTEMP where PSLINKID = ? and OPENTABLEID = ?", {l.PSLinkID, otid});
        } catch (const platform::Exception& e) {
          throw ESaleStep("Item could not be removed from invoice", "Item could not be removed from invoice: " + e.Message());
        }
        stored.removeAt(found);
        written = true;
      }
    }

    // A line never stored goes in with one call: its product row (shared or new) and its link.
    if (!written && l.Q_Array != 0 && l.PSLinkID <= 0 && fStatements && !(dmDBConnection && dmDBConnection->fClient_Terminal)) {
      const std::function<void()> repaired = repairVat("EditSoldLinksValues_VAT_ISSUE_2", true);
      QVariantList p{l.P_CatArray == QLatin1String(kCatPromotion) ? 0 : 1};
      p << Life.ProductRowValues(i) << StoredDisc(l);
      QVariantList link = Life.LinkRowValues(Sale.opentable_INVDate.isValid() ? Sale.opentable_INVDate : Clock::Now(), otid,
                                             l.Q_Array, l.P_WeightArray, l.P_WTotalArray, l.P_WTotalExclArray,
                                             l.P_CostArray, l.P_Discount, l.P_Batch.BatchNo, l.P_Batch.BatchExDate,
                                             l.P_Batch.BatchID, l.P_Special);
      p << link;
      bool made = false;
      try {
        QSqlQuery& q = fStatements->Exec(fNewLineSql, p);
        // The block runs as its row is fetched, the procedure at once: a refused row shows at either.
        if (!q.next())
          throw EDatabaseError(q.lastError().isValid() ? q.lastError().text() : QString("No keys from the new line"));
        psid = q.value(0).toInt();
        l.PSLinkID = q.value(1).toInt();
        made = q.value(2).toInt() == 1;
      } catch (const platform::Exception& e) {
        // The cashier hears which of the two rows the database refused, as when they went in one by one.
        // (the last line of the message is the statement itself, which names both tables)
        if (e.Message().section('\n', 0, -2).contains("SOLDLINKSTEMP"))
          throw ESaleStep("Sold links was not updated", "Sold links was not updated: " + e.Message());
        throw ESaleStep("Products sold was not updated", "Products sold was not updated: " + e.Message());
      }
      if (made) {
        Life.Journey("Get_LAST_P_SoldID", QString::number(otid));
        Life.TraceTotals();
      }
      if (repaired) repaired();
      Life.Journey("Get_LAST_SoldID", QString::number(otid));
      Life.TraceTotals();
      written = true;
    }

    // A line not stored yet, or whose link row has gone, is written (again).
    if (!written && l.Q_Array != 0) {
      try {
        psid = l.P_CatArray == QLatin1String(kCatPromotion) ? 0 : FindProductRow(l);
        // A row made here already carries the line's description and batch; a shared one takes them.
        if (psid == 0) {
          psid = Life.InsertProductRow(i);
        } else {
          const QVariant exDate = l.P_Batch.BatchExDate.isValid() ? QVariant(l.P_Batch.BatchExDate)
                                                                  : QVariant(QMetaType(QMetaType::QDate));
          // Only a row that differs is written: a new version of a shared row dirties a page of its own.
          ExecSql(db, "update PRODUCTSSOLDTEMP set INVDESCRIPTION = ?, BATCHNO = ?, BATCHEXDATE = ?, BATCHID = ? "
                      "where PRODUCTSSOLDID = ? and (INVDESCRIPTION is distinct from ? or BATCHNO is distinct from ? "
                      "or BATCHEXDATE is distinct from ? or BATCHID is distinct from ?)",
                  {l.P_DescArray, l.P_Batch.BatchNo.trimmed(), exDate, l.P_Batch.BatchID, psid, l.P_DescArray,
                   l.P_Batch.BatchNo.trimmed(), exDate, l.P_Batch.BatchID});
        }
      } catch (const platform::Exception& e) {
        throw ESaleStep("Products sold was not updated", "Products sold was not updated: " + e.Message());
      }
      repairVat("EditSoldLinksValues_VAT_ISSUE_2");
      try {
        l.PSLinkID = Life.WriteLink(false, Sale.opentable_INVDate.isValid() ? Sale.opentable_INVDate : Clock::Now(),
                                    psid, otid, l.Q_Array, l.P_WeightArray, l.P_WTotalArray, l.P_WTotalExclArray,
                                    l.P_CostArray, l.P_Discount, l.P_Batch.BatchNo, l.P_Batch.BatchExDate,
                                    l.P_Batch.BatchID, l.PSLinkID, l.P_Special);
      } catch (const platform::Exception& e) {
        throw ESaleStep("Sold links was not updated", "Sold links was not updated: " + e.Message());
      }
    }

    if (psid > 0) WriteVoid(psid, i);
    if (pUpdateProductDB && Env.StockDeduction)
      Env.StockDeduction(-1, l.PID_Array, -l.Q_Array, l.P_WriteOff_Q_Array, l.P_WeightArray, l.IsWeighed(),
                         l.P_Batch.BatchID, i, l.P_LocationQtyAdjust);
    if (StepProgress) StepProgress(i + 1);
  }
}

TSaleStore::~TSaleStore() = default;

void TSaleStore::DeductStock(int direction) {
  if (!dmDBConnection) return;
  // The log writes in the main transaction; a new store connection needs a new log.
  if (!fStockLog || fStockLogFor != &dmDBConnection->QueltoDBConnection) {
    fStockLog = std::make_unique<TStockChangeLog>(dmDBConnection->QueltoDBConnection);
    fStockLogFor = &dmDBConnection->QueltoDBConnection;
  }
  TStockDeduction stock(dmDBConnection->QueltoDBConnection, dmDBConnection->MainTransaction, *fStockLog);
  stock.UserID = Env.The_UserID;
  stock.Manufacture = Manufacture.ManufactureItem ? Manufacture : InstalledAutoManufacture();
  stock.DeductSale(Sale, direction);
}

void TSaleStore::SaveUnit(bool pUpdateProductDB) {
  creditnote::CheckNotOverCredited(Sale);
  const bool finalRows = pUpdateProductDB && FinalSaveRows;
  // A header made here starts with the edit the header update below would count.
  fFirstEditCounter = finalRows ? 1 : 2;
  fInsertedHeader.reset();
  struct RForget {
    std::optional<RHeaderTotals>& Header;
    ~RForget() { Header.reset(); }
  } forget{fInsertedHeader};
  bool headerRefused = false;
  StoreLines(pUpdateProductDB, headerRefused);
  if (ShowProgress) ShowProgress(0);
  Sale.SplitCreditFlag = false;
  if (headerRefused) return;
  WriteClientTransaction();
  WriteCreditLink();
  if (Env.Link_Loyalty_Voucher && Sale.opentable_ID_Var != 0 && !Sale.gLoyatyInvRef.isEmpty() &&
      !Env.Link_Loyalty_Voucher(Sale.opentable_ID_Var, Sale.gLoyatyInvRef))
    throw ESaleStep("The loyalty voucher could not be linked to the sale", "Link_Loyalty_Voucher failed");
  WriteHeaderTotals(!finalRows);
  if (SaveRows) SaveRows();
  if (finalRows) FinalSaveRows();
  // The stock rows are the ones tills selling the same products share: they are taken last, so that each
  // is held only from here to the commit. A per-line stock hook, when one is set, has already moved the
  // stock in the line loop.
  if (pUpdateProductDB && !Env.StockDeduction) {
    // The save's traces go in first: written while the rows are held, every other till selling these
    // products would wait on them too. Rows that fail here are tried again after the stock.
    if (MainForm) MainForm->WriteLogBatchInto(TSaleLifecycle::Db());
    DeductStock(-1);
  }
}

// The main connection, whose link to the server a failed statement may have lost.
bool TSaleStore::LinkLost() {
  if (!dmDBConnection) return false;
  TFDConnection& c = dmDBConnection->QueltoDBConnection;
  return c.DropIfLost() || c.LinkLost();
}

void TSaleStore::ReportLostLink(const QString& detail) {
  // The dead transaction is gone with its link; this message is its report, not a later commit's.
  if (dmDBConnection) dmDBConnection->MainTransaction.Reset();
  if (MainForm) MainForm->LogError(QString(kLostLinkMessage) + " " + detail, -1, "addProduct",
                                   QString::number(Sale.opentable_ID_Var));
  platform::MessageDlg(QString(kLostLinkMessage) +
                           "\nThe sale was not saved; it stays on the screen and is stored whole at the next save.",
                       platform::MsgType::Error, platform::mbOK);
}

int TSaleStore::RunCount(const QString& sql, const QVariantList& params) {
  if (fStatements) return fStatements->Exec(sql, params).numRowsAffected();
  return ExecSql(TSaleLifecycle::Db(), sql, params).numRowsAffected();
}

bool TSaleStore::addProduct(bool /*Open_T*/, bool pUpdateProductDB) {
  const RTraceBatch trace;
  Life.Journey("addProduct", QString::number(Sale.opentable_ID_Var));
  Life.TraceTotals();
  const RSaleSnapshot before(Sale);
  int attempt = 0;
  QString lastFailure;
  try {
    // Another till changing a row of this save after the statement began runs the whole save again on a
    // new transaction, which sees that till's work; a link lost since the last piece of work is dropped
    // and the save runs once more on the connection opened again.
    RunWriteUnit(
        [&](const QSqlDatabase& db) {
          if (++attempt > 1) {
            Life.Journey("addProduct stock conflict", QString::number(attempt - 1), lastFailure);
            if (ShowProgress) ShowProgress(0);
            before.Restore(Sale);
            // The traces a failed run put into its transaction are written again.
            if (MainForm) MainForm->LogBatchUnitEnded(false);
          }
          // Prepared for this transaction only: dropped before it commits or rolls back.
          fStatements = std::make_unique<TPreparedStatements>(db);
          fNewLineSql = NewLineCallSql(db);
          try {
            try {
              SaveUnit(pUpdateProductDB);
            } catch (const platform::Exception&) {
              throw;
            } catch (const std::exception& e) {
              // Not one of ours (a Currency overflow, a library's error): undone like any failed step.
              throw ESaleStep(QString::fromUtf8(e.what()), QStringLiteral("addProduct: ") + QString::fromUtf8(e.what()));
            } catch (...) {
              throw ESaleStep(QStringLiteral("The sale could not be saved (an unknown error)"),
                              QStringLiteral("addProduct: unknown error"));
            }
          } catch (const ESaleStep& step) {
            fStatements.reset();
            lastFailure = step.Trace;
            // A step's race is the unit's: it runs again whole.
            if (IsUpdateConflict(step.Trace) && !IsUpdateConflict(step.Message())) throw EStockConflict(step.Trace);
            throw;
          } catch (const platform::Exception& e) {
            fStatements.reset();
            lastFailure = e.Message();
            throw;
          }
          fStatements.reset();
          // The save point's traces commit with it, in its one disk flush. Their write finding the server
          // gone is the save's failure: the commit would have nothing left to commit.
          if (MainForm && !MainForm->WriteLogBatchInto(db) && LinkLost())
            throw ESaleStep(QString(kLostLinkMessage), QStringLiteral("the trace of the save could not be written"));
        },
        {kStockAttempts, true, 2});
  } catch (const platform::Exception& e) {
    fStatements.reset();
    if (ShowProgress) ShowProgress(0);
    before.Restore(Sale);
    if (MainForm) MainForm->LogBatchUnitEnded(false);
    const ESaleStep* step = dynamic_cast<const ESaleStep*>(&e);
    const QString detail = step ? step->Trace : e.Message();
    if (LinkLost()) {
      // Nothing of the transaction reached the store; the sale in memory is as before this save.
      ReportLostLink(detail);
      return false;
    }
    // Lost the race every time, or failed: nothing of the save is stored.
    const bool race = IsUpdateConflict(e.Message());
    if (MainForm)
      MainForm->LogError(race ? "Stock conflict: " + detail : detail, -1, "addProduct", QString::number(before.Id));
    platform::MessageDlg((race ? detail : e.Message()) + "\nThe sale was not saved; nothing of this save was stored.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
  if (MainForm) MainForm->LogBatchUnitEnded(true);
  return true;
}

void TSaleStore::PutStockBack() {
  // The stock returned by a reopen is durable at once, not only with the next save of the sale. Loading
  // wrote nothing, so a run after a lost stock race loses nothing.
  int attempt = 0;
  try {
    RunWriteUnit(
        [&](const QSqlDatabase&) {
          if (++attempt > 1) Life.Journey("addArrayItemsToList stock conflict", QString::number(attempt - 1));
          DeductStock(1);
        },
        {kStockAttempts, true});
  } catch (const platform::Exception& e) {
    const bool race = IsUpdateConflict(e.Message());
    if (MainForm)
      MainForm->LogError(race ? "Stock conflict: " + e.Message() : e.Message(), -1, "addArrayItemsToList",
                         QString::number(Sale.opentable_ID_Var));
    platform::MessageDlg(e.Message() + "\nThe stock of the sale was not put back.", platform::MsgType::Error,
                         platform::mbOK);
  }
}

namespace {

// A stored sale read apart from the screen's.
struct RStoredLines {
  TOpenSale Sale;
  RSaleState State;
  RSaleEnv Env;
  TSaleLifecycle Life{Sale, State, Env};
  TSaleStore Store{Life};
};

}  // namespace

std::function<void()> TSaleStore::StockBackOf(int id) {
  auto stored = std::make_shared<RStoredLines>();
  stored->Env.The_UserID = Env.The_UserID;
  stored->Env.The_User_GrantAccess = Env.The_User_GrantAccess;
  stored->Env.CRegID = Env.CRegID;
  stored->Sale.Settings = Sale.Settings;
  stored->Sale.VATReg = Sale.VATReg;
  stored->Sale.opentable_ID_Var = id;
  stored->Store.addArrayItemsToList(false);
  return [stored] { stored->Store.DeductStock(1); };
}

void TSaleStore::WriteClientTransaction() {
  const int otid = Sale.opentable_ID_Var;
  if (Sale.gClientDetails.ClientID == 0 || otid == 0) return;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    if (ExecSql(db, "select first 1 1 from CLIENTTRANS where OPENTABLEID = ?", {otid}).next()) return;
    const int key = int(TSaleLifecycle::NextKey("CLIENTTRANS"));
    ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, BRANCHID, REPID, CLIENTID, ORDERNUMBER, OPENTABLEID, STATUS) "
                "values (?, ?, ?, ?, ?, ?, ?)",
            // "No rep" and "no branch" are stored as 0, as the completion stores them.
            {key, std::max(Env.ClientBranchID, 0), std::max(Env.ClientRepID, 0), Sale.gClientDetails.ClientID,
             NotNullText(Env.ClientOrderNumber.trimmed().left(40)), otid,
             Sale.gCreditDetails.CreditFlag ? QStringLiteral("credit") : QStringLiteral("debit")});
  } catch (const platform::Exception& e) {
    throw ESaleStep("There was a error inserting the client sale", "There was a error inserting the client sale: " + e.Message());
  }
}

void TSaleStore::WriteCreditLink() {
  const int otid = Sale.opentable_ID_Var;
  const RCreditDetails& c = Sale.gCreditDetails;
  if (!c.CreditFlag || c.CreditLink_OTID == 0 || otid == 0) return;
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const int n = ExecSql(db, "update PRODUCTCREDIT set MFDRAW = 'no', LINKTOOTID = ? where OPENTABLEID = ?",
                          {c.CreditLink_OTID, otid})
                      .numRowsAffected();
    if (n <= 0) {
      const int key = int(TSaleLifecycle::NextKey("PRODUCTCREDIT"));
      ExecSql(db, "insert into PRODUCTCREDIT (PCREDITID, MFDRAW, LINKTOOTID, OPENTABLEID) values (?, 'no', ?, ?)",
              {key, c.CreditLink_OTID, otid});
    }
  } catch (const platform::Exception& e) {
    throw ESaleStep("The credit note could not be linked to its sale", "PRODUCTCREDIT not written: " + e.Message());
  }
}

TSaleStore::RHeaderTotals TSaleStore::HeaderTotals() const {
  return {Sale.opentable_ID_Var, Life.StoredTotal(), Sale.DiscountTotal, Sale.Table_Vat,
          Sale.gCurrency.CountryCode.left(5), Sale.gCurrency.Country.left(50)};
}

void TSaleStore::WriteHeaderTotals(bool countEdit) {
  const int otid = Sale.opentable_ID_Var;
  if (otid == 0) return;
  const QSqlDatabase db = TSaleLifecycle::Db();
  const Currency total = Life.StoredTotal();
  if (fInsertedHeader && fInsertedHeader->Id == otid) {
    // Inserted by this save point, its edit already counted: a second write of the row it has just made
    // would only move LASTUPDATE on by the time the lines took.
    if (*fInsertedHeader == HeaderTotals()) {
      Life.Journey("UpdateOpentableCounter", QString::number(otid));
      Life.Journey("Total", fInsertedHeader->Total.Format(2), total.Format(2));
      Life.Journey("TABLEVAT", fInsertedHeader->Vat.Format(2), Sale.Table_Vat.Format(2));
      if (Env.fVetroLoyaltyActive && Env.InsertVetroLoyaltyLog) Env.InsertVetroLoyaltyLog(otid);
      return;
    }
    countEdit = false;
  }
  // The three together, so that TOTAL + DISCOUNTED is always the value of the lines; the header's old
  // values come back for the trace (nulls when there is no header).
  QSqlQuery h = ExecSql(db, "update OPENTABLETEMP set TOTAL = ?, DISCOUNTED = ?, TABLEVAT = ?, LASTUPDATE = ?, "
                            "EDITCOUNTER = coalesce(EDITCOUNTER, 0) + ?, EP_COUNTRY_CODE = ?, EP_DEST_COUNTRY = ? "
                            "where OPENTABLEID = ? returning old.TOTAL, old.TABLEVAT, OPENTABLEID",
                        {total.ToVariant(), Sale.DiscountTotal.ToVariant(), Sale.Table_Vat.ToVariant(), Clock::Now(),
                         countEdit ? 1 : 0, Sale.gCurrency.CountryCode.left(5), Sale.gCurrency.Country.left(50), otid});
  if (h.next() && !h.value(2).isNull()) {
    Life.Journey("UpdateOpentableCounter", QString::number(otid));
    Life.Journey("Total", Currency::FromVariant(h.value(0)).Format(2), total.Format(2));
    Life.Journey("TABLEVAT", Currency::FromVariant(h.value(1)).Format(2), Sale.Table_Vat.Format(2));
  }
  h.finish();
  if (Env.fVetroLoyaltyActive && Env.InsertVetroLoyaltyLog) Env.InsertVetroLoyaltyLog(otid);
}

bool TSaleStore::UpdateOpentableCounter() {
  try {
    WriteHeaderTotals();
    return true;
  } catch (const platform::Exception& e) {
    if (MainForm) MainForm->LogError("UpdateOpentableCounter: " + e.Message(), -1, "UpdateOpentableCounter");
    return false;
  }
}

void TSaleStore::WriteVoid(int PSOLDid, int i2) {
  const RProductDetails& l = Sale.ProductsSold.at(i2);
  if (l.P_NameArray == QLatin1String(kNameRounding) || l.P_Void_String.isEmpty() || l.P_VoidQ_Array == 0) return;
  const double voidQty = l.IsWeighed() ? l.P_VoidQ_Array * std::fabs(l.P_WeightArray) : double(l.P_VoidQ_Array);
  if (voidQty > 0) return;
  const int otid = Sale.opentable_ID_Var;
  const double retail = std::fabs(l.P_RealRetail);
  const Currency total = Currency::FromDouble(std::abs(l.P_VoidQ_Array) * retail);
  try {
    const QSqlDatabase db = TSaleLifecycle::Db();
    const int n = ExecSql(db, "update VOIDTABLE set QUANTITY = ?, RETAIL = ?, TOTAL = ?, LASTUPDATED = ? "
                              "where OPENTABLEID = ? and PRODUCTSSOLDID = ?",
                          {double(std::abs(l.P_VoidQ_Array)), Currency::FromDouble(retail).ToVariant(),
                           total.ToVariant(), Clock::Now(), otid, PSOLDid})
                      .numRowsAffected();
    if (n > 0) return;
    const int key = int(TSaleLifecycle::NextKey("VOIDTABLE"));
    ExecSql(db, "insert into VOIDTABLE (LASTUPDATED, VOIDID, OPENTABLEID, PRODUCTSSOLDID, USERID, WHY, ORDERSENT, "
                "PRODUCTNAME, RETAIL, TOTAL, VOIDDATE, QUANTITY, WRITEOFF) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Clock::Now(), key, otid, PSOLDid, Env.The_User_GrantAccess, l.P_Void_String.left(60), l.P_VoidOrderSent,
             l.P_NameArray.left(150), Currency::FromDouble(retail).ToVariant(), total.ToVariant(), Clock::Now(),
             std::fabs(voidQty), double(std::abs(l.P_WriteOff_Q_Array))});
  } catch (const platform::Exception& e) {
    throw ESaleStep("Void table was not updated", "Void table was not updated: " + e.Message());
  }
}

bool TSaleStore::Enter_Void(int PSOLDid, int i2) {
  try {
    WriteVoid(PSOLDid, i2);
    return true;
  } catch (const ESaleStep& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
}

// ---- loading ----

double TSaleStore::addArrayItemsToList(bool pUpdateProductDB) {
  if (ShowProgress) ShowProgress(5);
  if (MainForm) MainForm->RefreshAllTables();
  const QSqlDatabase db = TSaleLifecycle::Db();
  const int otid = Sale.opentable_ID_Var;
  double result = 0;
  bool permanent = false;
  int headerUser = 0;

  const auto readHeader = [&](QSqlQuery& h, bool credit) {
    Sale.DiscountTotal = Currency::FromVariant(h.value("DISCOUNTED"));
    Sale.TableDate = h.value("OPENTABLEDATE").toDate();
    Sale.TableTime = h.value("OPENTABLETIME").toTime();
    result = Currency::FromVariant(h.value("TOTAL")).ToDouble();
    headerUser = h.value("USERID").toInt();
    Sale.opentable_ID_User = headerUser;
    Sale.gCurrency.TheSymbol = h.value("EXR_SYMBOL").toString();
    Sale.gCurrency.TheRate = RCurrency::ReadRate(h.value("EXR_RATE").toDouble());
    Sale.gCurrency.TheCode = h.value("EXR_CODE").toString();
    Sale.gCurrency.CountryCode = h.value("EP_COUNTRY_CODE").toString();
    Sale.gCurrency.Country = h.value("EP_DEST_COUNTRY").toString();
    Sale.gCreditDetails.CreditFlag = credit;
  };
  const char* headerColumns = "select DISCOUNTED, OPENTABLEDATE, OPENTABLETIME, TOTAL, USERID, EXR_SYMBOL, EXR_RATE, "
                              "EXR_CODE, EP_COUNTRY_CODE, EP_DEST_COUNTRY, SALEISACREDIT, COMMENT from ";
  QSqlQuery h = ExecSql(db, QString(headerColumns) + "OPENTABLETEMP where OPENTABLEID = ?", {otid});
  if (h.next()) {
    readHeader(h, h.value("SALEISACREDIT").toBool());
  } else {
    QSqlQuery p = ExecSql(db, QString(headerColumns) + "OPENTABEL where OPENTABLEID = ?", {otid});
    if (p.next()) {
      permanent = true;
      readHeader(p, p.value("COMMENT").toString() == QLatin1String("credit"));
    } else {
      Sale.DiscountTotal = Currency();
      Sale.TableDate = Clock::Date();
      Sale.TableTime = Clock::Time();
    }
  }
  if (StepProgress) StepProgress(1);

  QSqlQuery u = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {headerUser});
  if (u.next()) {
    Sale.ServerName = u.value(0).toString();
  } else {
    QSqlQuery me = ExecSql(db, "select FIRSTNAME from USERS where USERID = ?", {Env.The_UserID});
    Sale.ServerName = me.next() ? me.value(0).toString() : QString();
  }

  // Modifier groups of the sale, handed out to the lines of their owner product in turn.
  struct RGroup {
    int Owner;
    QString Group;
    bool Used = false;
  };
  QList<RGroup> groups;
  QSqlQuery g = ExecSql(db, "select distinct INS_OWNER_PID, INS_GROUP from ORDERS where INVNUMBER = ?", {otid});
  while (g.next()) groups << RGroup{g.value(0).toInt(), g.value(1).toString()};
  if (StepProgress) StepProgress(2);

  TFDQuery q(&dmDBConnection->QueltoDBConnection);
  q.Transaction = &dmDBConnection->MainTransaction;
  q.SQL = NamedQuerySql("TDMod4", permanent ? "SLinkOTIDQ" : "SLinkOTIDTempQ");
  q.SetParam("OTID", otid);
  q.Open();
  Sale.ProductsSold.clear();
  while (!q.Eof()) {
    Sale.setArrayLength(0);
    RProductDetails& l = Sale.ProductsSold.last();
    l.PID_Array = q.FieldValue("PRODUCTID").toInt();

    for (RGroup& grp : groups) {
      if (grp.Used || grp.Owner != l.PID_Array) continue;
      grp.Used = true;
      QSqlQuery m = ExecSql(db, "select INS_PID, INS_ADJ_RETAIL, INS_ADJ_COST, DESCRIPTION, INS_QTY, INS_GROUP, ORDERSENT, "
                                "INS_OWNER_PID, QTY from ORDERS where INVNUMBER = ? and INS_GROUP is not distinct from ? "
                                "and INS_OWNER_PID = ? order by ORDERINDEX, INS_GROUP, DESCRIPTION",
                            {otid, grp.Group, grp.Owner});
      while (m.next()) {
        if (m.value(0).isNull() || m.value(0).toInt() < 0) continue;
        RModifier mod;
        mod.PID = m.value(0).toInt();
        mod.Retail = Currency::FromVariant(m.value(1));
        mod.Cost = Currency::FromVariant(m.value(2));
        mod.Name = m.value(3).toString();
        mod.INS_Qty = m.value(4).toDouble();
        mod.Group = m.value(5).toString();
        const QString sent = m.value(6).toString();
        mod.OrderSent = sent.compare("true", Qt::CaseInsensitive) == 0 || sent.compare("yes", Qt::CaseInsensitive) == 0;
        mod.PID_Owner = m.value(7).toInt();
        bool ok = false;
        const double sold = m.value(8).toString().toDouble(&ok);
        mod.Sold_QTY = ok ? sold : 1;
        mod.QtyAdj = true;
        l.P_InstructArray << mod;
      }
      break;
    }

    l.P_Batch.BatchNo = q.FieldValue("BATCHNO").toString().trimmed();
    l.P_Batch.BatchExDate = q.FieldValue("BATCHEXDATE").toDate();
    l.P_Batch.BatchID = q.FieldValue("BATCHID").isNull() ? -1 : q.FieldValue("BATCHID").toInt();
    l.P_Batch.BatchQTY = 0;
    l.P_CrVoidString.clear();
    l.P_CFromDraw.clear();
    l.P_SCode.clear();
    l.P_FLAVOUR.clear();
    l.P_SIZE.clear();
    l.P_Void_String = q.FieldValue("REMOVESTR").toString();
    l.P_VoidOrderSent = false;
    l.P_VoidQ_Array = -std::abs(int(std::lround(q.FieldValue("REMOVEQTY").toDouble())));
    l.P_WriteOff_Q_Array = -std::abs(int(std::lround(q.FieldValue("WRITEOFFQTY").toDouble())));
    l.PSLinkID = q.FieldValue("PSLINKID").toInt();
    l.U_Array = q.FieldValue("UNIT").toString();
    l.P_NameArray = q.FieldValue("PRODUCTNAME").toString();
    l.P_AttVolumeArray = q.FieldValue("VOLUME_CONSTRAINT").toDouble();
    l.P_ModifierCost = q.FieldValue("MODIFIERCOST").toBool();
    l.P_VoucherWeight = q.FieldValue("VOUCHERWEIGTH").toDouble();
    l.P_Prod_GUID = q.FieldValue("PROD_GUID").toString();
    l.P_AirTimeArray = q.FieldValue("AIRTIME").toInt();
    l.P_Serial_Num = q.FieldValue("SERIALNUMBER").toString();
    l.P_LocationQtyAdjust = q.FieldValue("QTYLOCATION").toString();
    l.P_SuppIDArray = q.FieldValue("SUPPID").toInt();
    l.P_DescArray = q.FieldValue("INVDESCRIPTION").toString();
    l.Q_Array = int(std::lround(q.FieldValue("QUANTITY").toDouble()));
    l.P_CaseSize = 0;
    if (Env.gShowCase) {
      QSqlQuery c = ExecSql(db, "select CASESIZE from PRODUCT where PRODUCTID = ?", {l.PID_Array});
      if (c.next()) l.P_CaseSize = c.value(0).toDouble();
    }
    l.P_RealRetail = Currency::FromVariant(q.FieldValue("RETAILPRICE")).ToDouble();
    if (Env.GetWholesalePrice) Env.GetWholesalePrice(l.PID_Array, l.P_Wholesale1, l.P_Wholesale2, l.P_Wholesale3);
    l.P_CostArray = Currency::FromVariant(q.FieldValue("COSTPRICE")).ToDouble();
    l.P_WeightArray = q.FieldValue("WEIGHT").toDouble();
    l.P_DiscArray = q.FieldValue("DISCOUNT").toString();
    l.P_Discount = q.FieldValue("DISC").toDouble();
    l.P_CatArray = q.FieldValue("CATEGORIE").toString();
    l.P_Special = SpecialFromVariant(q.FieldValue("SOLDONSPECIAL"));
    l.P_SoldWith_VAT_Array = q.FieldValue("VATINC").toString();
    l.P_VAT_Rate = q.FieldValue("VATRATE").toString();

    l.P_SPKGArray = QStringLiteral("no");
    l.P_WTotalArray = l.P_RealRetail;
    if (l.U_Array != QLatin1String(kUnitCount) && l.U_Array != QLatin1String(kUnitOther)) {
      l.P_SPKGArray = QStringLiteral("yes");
      l.P_WTotalArray = money::MeasuredTotal(l.P_RealRetail, l.P_WeightArray);
    }
    l.P_WTotalExclArray = l.P_SoldWith_VAT_Array == QLatin1String("no")
                              ? l.P_WTotalArray
                              : money::ExclVat(l.P_WTotalArray, 1, Sale.Settings.TotalRate());
    if (Env.getStockCode) l.P_SCode = Env.getStockCode(l.PID_Array);
    if (pUpdateProductDB && Env.StockDeduction)
      Env.StockDeduction(1, l.PID_Array, l.Q_Array, l.P_WriteOff_Q_Array, l.P_WeightArray, l.IsWeighed(),
                         l.P_Batch.BatchID, int(Sale.ProductsSold.size()) - 1, l.P_LocationQtyAdjust);
    q.Next();
  }
  q.Close();
  if (pUpdateProductDB && !Env.StockDeduction) PutStockBack();
  if (Env.Get_Redeemed_Voucher) Env.Get_Redeemed_Voucher(otid);
  if (ShowProgress) ShowProgress(0);
  Sale.ShowTender = true;
  return result;
}

RAutoManufacture& InstalledAutoManufacture() {
  static RAutoManufacture services;
  return services;
}

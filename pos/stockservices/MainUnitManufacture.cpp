// The main form's production runs and purchase-order links: the questions and checks around the run
// services of pos/stockservices/Manufacturing.h, and the write unit a screen's run is one of.
#include <QtCore/QStringList>
#include <cmath>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/entry/ProductRows.h"
#include "pos/stockservices/Manufacturing.h"
#include "pos/stockservices/StockServices.h"
#include "shared/DBConnectionModU.h"

using platform::Currency;

namespace {

// Makes a service object for one piece of work, on the store's connection and main transaction and
// in the name of the current user. It needs dmDBConnection to be set.
stock::TManufacturing Services(TMainForm& form) {
  stock::TStockServices& services = form.StockServices();
  stock::TManufacturing m(services, dmDBConnection->QueltoDBConnection, dmDBConnection->MainTransaction);
  m.UserID = form.The_UserID;
  return m;
}

// Up to 15 significant digits without trailing zeros: 10 gives "10" and 2.5 gives "2.5".
QString Plain(double v) { return QString::number(v, 'g', 15); }

// The arguments of the two ManufactureItem methods in one bundle. Both fill it by position, so a
// field added or moved here must be added or moved in both lists. UnitCost is the cost of the
// whole run: Produce divides it by Q to get the cost of one item.
struct RItemArgs {
  QString ProductName;
  double RetailPrice, UnitCost;
  int PID;
  TDataSet* Formula;
  double Q;
  bool MultipleItems, MultipleUnique;
  QString ManNumber, Memo, ManDesc;
  bool UpdateItemCost;
  double ProduceCost, GPT, MarkupT, ValueT;
  bool Prompt;
};

// A run refused before anything was written: told when prompts are on, logged always.
bool Refuse(TMainForm& form, const RItemArgs& a, const QString& text) {
  // The log entry is cut to 150 characters, while the user sees the whole text.
  form.LogError(("Manufacture " + a.ManNumber + ": " + text).left(150), -1, "ManufactureItem");
  if (a.Prompt) platform::MessageDlg(text, platform::MsgType::Error, platform::mbOK);
  return false;
}

// A failure of a step the main form runs on its own: logged and told, with what it leaves as it was.
void Tell(TMainForm& form, const char* pMethod, const QString& pWhat, const platform::Exception& e,
          const QString& pUnchanged) {
  form.LogError((pWhat + ": " + e.Message()).left(150), -1, QString::fromLatin1(pMethod));
  // A lost link replaces the error text in the message, but the log entry above keeps the real
  // one.
  const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
  platform::MessageDlg((lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) + "\n" + pUnchanged,
                       platform::MsgType::Error, platform::mbOK);
}

// The run: questions, then checks that only read, then the writes, in a unit of its own (pOwnUnit) or in
// the caller's.
bool Produce(TMainForm& form, const RItemArgs& a, bool pOwnUnit) {
  stock::TManufacturing m = Services(form);
  stock::RProduction run;
  run.Run.ManNumber = a.ManNumber;
  run.Run.ProductID = a.PID;
  run.Run.Notes = a.Memo;
  run.Run.Description = a.ManDesc;
  run.Run.Yield = a.MultipleItems;
  run.Run.ProduceCost = Currency::FromDouble(a.ProduceCost);
  run.Run.Quantity = a.Q;
  run.Run.GP = Currency::FromDouble(a.GPT);
  run.Run.Markup = Currency::FromDouble(a.MarkupT);
  run.Run.Retail = Currency::FromDouble(a.ValueT);
  run.UpdateItemCost = a.UpdateItemCost;
  run.UnitCost = a.UnitCost;
  // The formula is read into the run before the first question, so the write further down works
  // from this copy and not from the data set.
  run.Lines = stock::ReadRunLines(a.Formula);

  // Written as !(Q > 0) so that NaN is refused too, since comparing with NaN is false; infinity
  // needs the second test. The divisions by Q below rely on this.
  if (!(a.Q > 0) || !std::isfinite(a.Q)) return Refuse(form, a, "The quantity to produce must be more than 0");

  if (a.MultipleItems) {
    // The supplier and the next stock code are looked up only for a run that yields multiple
    // items; for other runs both stay unset.
    run.SupplierID = m.FirstSupplier(a.PID);
    const std::optional<qint64> code = m.NextStockCode();
    if (a.MultipleUnique) {
      run.Unique = true;
      if (a.Prompt)
        platform::MessageDlg(
            "You have opted to produce multiple unique items where the total count of unique items is equal to " +
                Plain(a.Q),
            platform::MsgType::Information, platform::mbOK);
      // The code goes into the run only after a Yes. A No does not stop the run, it only leaves
      // run.Code empty, and so does a run without prompts.
      if (code && a.Prompt &&
          platform::MessageDlg("The following item code will be used and incremented " + QString::number(*code),
                               platform::MsgType::Information, platform::mbYesNo) == platform::mrYes)
        run.Code = code;
    }
  }
  // Without prompts the run goes ahead unasked. With them, anything but Yes ends it before a
  // write.
  if (a.Prompt && platform::MessageDlg("Would you like to produce " + Plain(a.Q) + " " + a.ProductName + "?",
                                       platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return false;

  const std::optional<stock::RMadeProduct> product = m.ReadMadeProduct(a.PID);
  if (!product) return Refuse(form, a, "The product to produce was not found - nothing was produced");
  const bool vatInc = entry::IsYes(product->VatInc);
  // The price the cost is compared with. For a product priced with VAT it is the caller's price
  // with the VAT taken off; otherwise it is the stored price, and the caller's price is not used.
  const double retail = vatInc ? form.PExclVAT(a.RetailPrice, 1) : product->RetailPrice.ToDouble();
  // A product whose Bom field is yes skips both price checks below.
  if (!entry::IsYes(product->Bom)) {
    // Compares the cost of one item, and only when the run is to update that cost. A UnitCost of
    // 120 for 10 items is 12 each, which a retail price of 11.50 refuses and one of 12 allows. A
    // retail price of 0 skips the check.
    if (retail != 0 && a.UpdateItemCost && a.UnitCost / a.Q > retail) {
      if (a.Prompt)
        platform::MessageDlg("Unit cost can not be more than the retail price", platform::MsgType::Error,
                             platform::mbOK);
      return false;
    }
    // PriceCheck gets the stored price as it is, with the product's VAT flag, and not the price
    // worked out above. If it refuses, the run ends.
    if (a.UpdateItemCost &&
        !form.PriceCheck(product->Name, a.UnitCost / a.Q, product->RetailPrice.ToDouble(), product->VatInc, true))
      return false;
  }
  // The run must already be recorded under its number. This is the last check: from here on a
  // false result is no longer possible, only an exception.
  run.RunID = m.FindRun(a.ManNumber);
  if (!run.RunID) {
    platform::MessageDlg("Manufacture number was not found - ERROR", platform::MsgType::Error, platform::mbOK);
    return false;
  }

  // Names that could not be created are collected during the write and told after it, so that in a
  // unit of its own no message box keeps the unit open.
  QStringList failedItems;
  const auto write = [&] {
    // Each call starts with an empty list, so running the work again would not report an item
    // twice.
    failedItems.clear();
    Services(form).Produce(run, [&](const QString& name, const QString& error) {
      failedItems << "Unable to create product name " + name + ": " + error;
    });
  };
  // In the caller's unit the writes become part of its work: the caller decides whether they stay,
  // and an exception passes through to it.
  if (pOwnUnit)
    RunWriteUnit([&](const QSqlDatabase&) { write(); });
  else
    write();
  // Items that could not be created do not undo the run: they are logged, shown when prompts are
  // on, and the result is still true.
  for (const QString& f : failedItems) {
    form.LogError(f.left(150), -1, "ManufactureItem");
    if (a.Prompt) platform::MessageDlg(f, platform::MsgType::Error, platform::mbOK);
  }
  return true;
}

// The two input boxes of a link command; false when either is cancelled or names nothing (told).
bool AskLink(TMainForm& form, const QString& pCaption, const QString& pRunCaption, QString& pPONumber,
             QString& pManNumber) {
  // The number handed in is passed to the box by reference, so what the user enters replaces it
  // for the checks here and for the caller.
  if (!platform::Dialogs::Instance().InputQuery(pCaption, "Enter Purchase Order Number", pPONumber)) return false;
  if (!Services(form).PurchaseOrderExists(pPONumber)) {
    platform::ShowMessage("Purchase order number: " + pPONumber + " was not found");
    return false;
  }
  // A link keeps the number whole, or it would name no purchase order.
  if (pPONumber.size() > 15) {
    // 15 characters still pass, 16 do not. The length is tested after the look-up, so an unknown
    // number is reported as not found, however long it is.
    platform::ShowMessage("Purchase order number: " + pPONumber +
                          " is longer than 15 characters and cannot be linked to manufacturing");
    return false;
  }
  // Asked only once the purchase order has passed its checks.
  if (!platform::Dialogs::Instance().InputQuery(pRunCaption, "Enter Manufacture Number", pManNumber)) return false;
  if (!Services(form).RunExists(pManNumber)) {
    platform::ShowMessage("Manufacture number: " + pManNumber + " was not found");
    return false;
  }
  return true;
}

// Asks for both numbers, then changes the link in one write unit; a failure is told and changes nothing.
void LinkCommand(TMainForm& form, const char* pMethod, const QString& pCaption, const QString& pRunCaption,
                 QString pPONumber, QString pManNumber,
                 const std::function<void(stock::TManufacturing&, const QString&, const QString&)>& pWork) {
  // The questions stand inside the try because their look-ups read the database and can fail too.
  // The write unit starts after both boxes are closed, so it never waits for the user.
  try {
    if (!AskLink(form, pCaption, pRunCaption, pPONumber, pManNumber)) return;
    RunWriteUnit([&](const QSqlDatabase&) {
      stock::TManufacturing m = Services(form);
      pWork(m, pPONumber, pManNumber);
    });
  } catch (const platform::Exception& e) {
    // Both numbers are this function's own copies, changed by the input boxes, so the log names
    // what was entered and not what the command was called with.
    Tell(form, pMethod, pPONumber + " " + pManNumber, e, "The link was not changed. Please try again.");
  }
}

}  // namespace

// Records the header and formula lines of a run. It opens no write unit and catches nothing here,
// so a failure reaches the caller as an exception; the returned text is always empty and says
// nothing about success.
QString TMainForm::UpdateManufactureTables(TDataSet* pFrom_BOM, const QString& pManNumber, int pPID, int pFormID,
                                           const QString& pFormName, const QString& pNotes,
                                           const QString& pDescription, bool pMultipleItems, double pProduceCost,
                                           double pProduceQuantiy, double pGPT, double pMarkupT, double pValueT) {
  stock::RRunHeader run;
  run.ManNumber = pManNumber;
  run.ProductID = pPID;
  run.FormulaID = pFormID;
  run.FormulaName = pFormName;
  run.Notes = pNotes;
  run.Description = pDescription;
  run.Yield = pMultipleItems;
  run.ProduceCost = Currency::FromDouble(pProduceCost);
  run.Quantity = pProduceQuantiy;
  run.GP = Currency::FromDouble(pGPT);
  run.Markup = Currency::FromDouble(pMarkupT);
  run.Retail = Currency::FromDouble(pValueT);
  Services(*this).UpdateManufactureTables(stock::ReadFormulaLines(pFrom_BOM), run);
  return QString();
}

// The form for screens: the run gets a write unit of its own, and a failure is logged, told and
// returned as false. False also means that a check refused the run or the user declined it.
bool TMainForm::ManufactureItem(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                                TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems, bool pMultipleUnique,
                                const QString& pManNumber, const QString& pMemo, const QString& pManDesc,
                                bool pUpdateItemCost, double pProduceCost, double pGPT, double pMarkupT,
                                double pValueT, bool pPrompt) {
  try {
    return Produce(*this,
                   {pProductName, pRetailPrice, pUnitCost, p_PID, pFormula, pProduceQuantiy, pMultipleItems,
                    pMultipleUnique, pManNumber, pMemo, pManDesc, pUpdateItemCost, pProduceCost, pGPT, pMarkupT,
                    pValueT, pPrompt},
                   true);
  } catch (const platform::Exception& e) {
    Tell(*this, "ManufactureItem", "Manufacture " + pManNumber, e, "Nothing was produced. Please try again.");
    return false;
  } catch (const std::exception& e) {
    // Wrapped into a platform::Exception because Tell takes only that type.
    Tell(*this, "ManufactureItem", "Manufacture " + pManNumber, platform::Exception(QString::fromUtf8(e.what())),
         "Nothing was produced. Please try again.");
    return false;
  }
}

// For a caller that already has a write unit open. Exceptions are not caught, so that the caller's
// unit can fail as a whole. A false result comes from a check or an answer before the first write,
// so this call has then added nothing to the unit.
bool TMainForm::ManufactureItemInUnit(const QString& pProductName, double pRetailPrice, double pUnitCost, int p_PID,
                                      TDataSet* pFormula, double pProduceQuantiy, bool pMultipleItems,
                                      bool pMultipleUnique, const QString& pManNumber, const QString& pMemo,
                                      const QString& pManDesc, bool pUpdateItemCost, double pProduceCost,
                                      double pGPT, double pMarkupT, double pValueT, bool pPrompt) {
  return Produce(*this,
                 {pProductName, pRetailPrice, pUnitCost, p_PID, pFormula, pProduceQuantiy, pMultipleItems,
                  pMultipleUnique, pManNumber, pMemo, pManDesc, pUpdateItemCost, pProduceCost, pGPT, pMarkupT,
                  pValueT, pPrompt},
                 false);
}

// The numbers given are only proposals: the user confirms or changes them in the two input boxes
// before the link is made.
void TMainForm::Add_PO_Link(const QString& pPONumber, const QString& pManNumber) {
  LinkCommand(*this, "Add_PO_Link", "Add Purchase Order", "To Manufacture", pPONumber, pManNumber,
              [](stock::TManufacturing& m, const QString& po, const QString& man) { m.AddPOLink(po, man); });
}

// Asks and checks in the same way as Add_PO_Link, so both numbers must exist before a link can be
// removed.
void TMainForm::Del_PO_Link(const QString& pPONumber, const QString& pManNumber) {
  LinkCommand(*this, "Del_PO_Link", "Remove Purchase Order", "From Manufacture", pPONumber, pManNumber,
              [](stock::TManufacturing& m, const QString& po, const QString& man) { m.DelPOLink(po, man); });
}

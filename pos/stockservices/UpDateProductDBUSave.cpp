// The stock item editor: checking the product panel, saving the product with its codes, discount, supplier
// link, price lines and price group, deleting it, and registering a saved product with the tax authority.
// What the save does to the store lives in ProductSave.h; this file asks the questions and shows the end.
#include <algorithm>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Numbers.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/WaitCursor.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/core/MoneyHelpers.h"
#include "pos/core/RecipeDeduction.h"
#include "pos/core/RegistrySettings.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ItemCodes.h"
#include "pos/stockservices/ProductRemoval.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/StockServices.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/ZraItem.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/FDConnection.h"

namespace {

using platform::Currency;

// Starts MainTransaction before handing out the handle, so the reads made with it run inside that
// transaction. With no data module it throws EDatabaseError instead of dereferencing null. The
// calls in this unit sit inside stock::GuardedRead, directly or through SetBarodes, so keep a new
// call inside one too.
QSqlDatabase SaveDb() {
  if (!dmDBConnection) throw EDatabaseError("The database is not connected");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

void Question(const QString& text) { platform::MessageDlg(text, platform::MsgType::Confirmation, platform::mbOK); }

// Blank text counts as no number, so check_ProductAdd fills in "0" or skips the field before
// asking. The conversion takes a decimal point: "12.5" passes, "12,5" does not.
bool IsNumber(const QString& text) {
  bool ok = false;
  text.trimmed().toDouble(&ok);
  return ok;
}

// A typed number; 0 for a field that holds none.
double NumberOr0(const QString& text) { return platform::Number(text).value_or(0); }

// An empty result means unreadable text, which keeps it apart from a real 0 and lets the caller
// choose a fallback.
std::optional<Currency> AmountOf(const QString& text) { return Currency::Parse(text.trimmed()); }

}  // namespace

// Returns true when the panel may be saved, but it also changes the form: it fills blank boxes,
// works out a missing retail price and sets gCategory. PanelColumns(true) relies on those results,
// so AddProduct runs this first. It stops at the first problem, and the boxes filled in up to then
// stay filled.
bool TUpProdDBForm::check_ProductAdd() {
  // Returns false itself, so a failing test can show its message, move the focus and leave in one
  // return statement.
  const auto refuse = [&](QWidget* field, const QString& text) {
    Question(text);
    FocusTo(field);
    return false;
  };
  const auto zeroIfEmpty = [](QLineEdit* e) {
    if (e->text().trimmed().isEmpty()) e->setText("0");
  };
  if (ProductNameEdit->text().trimmed().isEmpty()) return refuse(ProductNameEdit, "Please enter product name!");
  if (INvoiceEdit->text().trimmed().isEmpty()) return refuse(INvoiceEdit, "Please enter invoice description!");
  zeroIfEmpty(KostPriceEdit);
  // A missing retail price is taken from the cost: through PInclVAT when GetVatRate says "yes",
  // otherwise as the cost text itself. Curr2 has to be set along with the box, because
  // PanelColumns saves Curr2 and not the text.
  if (RetailPriceEdit->text().trimmed().isEmpty()) {
    const double cost = NumberOr0(KostPriceEdit->text());
    const QString retail = GetVatRate() == QLatin1String("yes") && MainForm
                               ? QString::number(MainForm->PInclVAT(cost, 1), 'g', 15)
                               : KostPriceEdit->text();
    RetailPriceEdit->setText(retail);
    Curr2 = NumberOr0(retail);
    set_retail_details();
  }
  for (QLineEdit* e : {edtRRP_1, edtRRP_2, edtSpecialPrice, edtSpecialCost, ProdCaseEdit}) zeroIfEmpty(e);
  // toInt clears the flag for text such as "2.5" or "abc", so a case size with decimals is refused
  // rather than rounded.
  bool whole = false;
  ProdCaseEdit->text().trimmed().toInt(&whole);
  if (!whole) return refuse(ProdCaseEdit, "Enter integer value for case size!");
  // A markup that is unreadable or below 0 does not stop the save of a BOM product; it is put to 0
  // and setretail runs again.
  if (cbBOM->currentText() == QLatin1String("yes")) {
    bool ok = false;
    const double markup = MarkUpEdit->text().trimmed().toDouble(&ok);
    if (!ok || markup < 0) {
      MarkUpEdit->setText("0");
      setretail();
    }
  }
  // The loss test further down dereferences the parsed profit, so an unreadable one has to be
  // turned away here. The focus goes to the retail price, the box the message asks for.
  if (!AmountOf(ProfitEdit->text())) return refuse(RetailPriceEdit, "Please enter retail price!");
  if (UnitBox->currentText().isEmpty()) UnitBox->setCurrentIndex(0);
  // A blank low limit stays blank, since PanelColumns takes that as "no warning". A typed one is
  // rewritten with two decimals, so "5" becomes "5.00".
  if (!QLow_Edit->text().trimmed().isEmpty()) {
    if (!IsNumber(QLow_Edit->text())) return refuse(QLow_Edit, "QTY Low indicator' requier real values!");
    QLow_Edit->setText(QString::number(NumberOr0(QLow_Edit->text()), 'f', 2));
  }
  if (!checkMaxDisc()) return false;
  if (CompNameBox->Text().isEmpty()) return refuse(CompNameBox, "Please select a company!");
  bool supplierThere = false;
  // A failed read and a missing supplier are kept apart: the first ends the check here, the second
  // goes on to the request to reselect.
  if (!stock::GuardedRead([&] { supplierThere = stock::SupplierExists(SaveDb(), ChosenSupplier()); })) return false;
  if (!supplierThere) {
    platform::MessageDlg("Reselect supplier please!", platform::MsgType::Error, platform::mbOK);
    FocusTo(CompNameBox);
    return false;
  }

  // A sale at a loss is asked about, BOM products included.
  const std::optional<Currency> profit = AmountOf(ProfitEdit->text());
  // Two tests can find a loss, and both need a retail price above 0, so an item priced at 0 raises
  // no question. The second compares the retail price without VAT to the cost and lets small
  // differences pass. Without VAT, a retail of 10 against a cost of 10.05 is not asked about,
  // while 10 against 15 is.
  bool loss = *profit < Currency() && Curr2 > 0;
  if (!loss && Curr2 > 0) {
    const double retail = GetVatRate() == QLatin1String("yes") && MainForm ? MainForm->PExclVAT(Curr2, 1) : Curr2;
    loss = retail < Curr1 && !NearlyEqual(retail, Curr1, 0.1);
  }
  // The user may accept the loss: Yes carries on with the remaining checks, and another answer
  // goes back to the cost price.
  if (loss && platform::MessageDlg("PROFIT SHOULD NOT BE NEGATIVE. YOUR GP WILL NOT BE CORRECT.\nIGNORE THIS WARNING?",
                                   platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes) {
    FocusTo(KostPriceEdit);
    return false;
  }

  // The subcategory wins over the category when both are chosen. The result stays in gCategory,
  // which the saved columns, the label list and the tax authority item read later.
  gCategory = !SubCatBox->currentText().isEmpty() ? SubCatBox->currentText() : CategoryBox->currentText();
  if (gCategory.isEmpty()) {
    platform::MessageDlg("Please select a category for this product!", platform::MsgType::Information,
                         platform::mbOK);
    FocusTo(CategoryBox);
    return false;
  }
  const struct {
    QLineEdit* field;
    const char* message;
  } reals[] = {{MinMEdit, "Enter real values for min markup!"},
               {MaxD_Edit, "Enter real values for Max discount!"},
               {Disc_Edit, "Enter real values for Discount!"}};
  // Blank boxes become "0" before the test, so what gets refused here is typed text that is no
  // number.
  for (const auto& r : reals) {
    zeroIfEmpty(r.field);
    if (!IsNumber(r.field->text())) return refuse(r.field, r.message);
  }
  for (QComboBox* box : {SerialBox, ConBox, cbBOM})
    if (box->currentText().isEmpty()) box->setCurrentIndex(0);
  const struct {
    QLineEdit* field;
    const char* message;
  } quantities[] = {{edtQtyMin, "Only enter real values for Min Qty"},
                    {edtQtyMax, "Only enter real values for Max Qty"},
                    {edtQtyReorder, "Only enter real values for Reorder Qty"}};
  for (const auto& q : quantities) {
    zeroIfEmpty(q.field);
    if (!IsNumber(q.field->text())) {
      platform::ShowMessage(q.message);
      FocusTo(q.field);
      return false;
    }
  }
  return true;
}

// Turns the panel into column and value pairs, both for the save and for the snapshot that
// RememberLoaded takes. With pSave false it leaves the boxes alone, and a null pNotes drops the
// notes. Both uses must give equal values for an untouched panel, or a later comparison would see
// changes nobody made.
stock::TColumns TUpProdDBForm::PanelColumns(bool pSave, QStringList* pNotes) {
  stock::TColumns c;
  const auto add = [&](const char* name, const QVariant& value) { c << stock::RColumn{name, value}; };
  const auto money = [](double v) { return Currency::FromDouble(v).ToVariant(); };
  // Blank fields are saved as the "0" the check fills in, so a panel compares the same before and after it.
  const auto text0 = [](QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
  };
  // An amount that cannot be read gives the fallback, while a blank box counts as 0 and is saved
  // as 0.
  const auto amountOr = [&](QLineEdit* e, const QVariant& fallback) -> QVariant {
    const std::optional<Currency> a = AmountOf(text0(e));
    return a ? a->ToVariant() : fallback;
  };
  // Text that is no whole number leaves the column out of the list, so "7 days" adds nothing,
  // while a blank box adds 0.
  const auto days = [&](const char* name, QLineEdit* e) {
    const QString t = e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text().trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok) add(name, v);
  };
  // With nothing selected the index is -1, which the clamp turns into the first unit; an index
  // past the table gives the last one. The table must hold at least one entry.
  const int unitIndex = std::clamp(UnitBox->currentIndex(), 0, int(stock::UnitsOfSale().size()) - 1);
  const stock::RUnitOfSale& unit = stock::UnitsOfSale()[unitIndex];

  add("CASESIZE", text0(ProdCaseEdit).toInt());
  add("PRODUCTDATE", ProductDate->date());
  add("PRODUCTNAME", ProductNameEdit->text().trimmed());
  add("INVDESCRIPTION", INvoiceEdit->text().trimmed());
  add("MAKERID", MakeBox->KeyInt(999999));
  add("PERBARCODE", QLatin1String(unit.PerBarcode) == QLatin1String("TRUE"));
  // Cost and retail come from Curr1 and Curr2, not from their boxes, so code that changes those
  // boxes must keep the two members in step.
  add("COSTPRICE", money(Curr1));
  add("RETAILPRICE", money(Curr2));
  // A blank base GP takes the profit percentage shown on the panel, and text that is no amount is
  // stored as 0.
  QString baseGP = edtBaseGP->text().trimmed();
  if (baseGP.isEmpty()) baseGP = ProfitPerEdit->text().trimmed();
  add("BASEGP", AmountOf(baseGP).value_or(Currency()).ToVariant());
  const struct {
    const char* column;
    QLineEdit* field;
    const char* note;
  } levels[] = {{"WHOLESALE", WholesaleEdit, "Wholesale 1 was chaged to retail"},
                {"OTHER", OtherEdit, "Wholesale 2 was changed to retail"},
                {"OTHER2", OtherEdit2, "Wholesale 3 was changed to retail"}};
  // An unreadable wholesale price is replaced by the retail price and noted for the user, but a
  // blank one stays 0. With Curr2 at 20, "abc" saves 20 and "" saves 0.
  for (const auto& l : levels) {
    const std::optional<Currency> a = AmountOf(text0(l.field));
    if (!a && pNotes) *pNotes << l.note;
    add(l.column, a ? a->ToVariant() : money(Curr2));
  }
  // Unlike the wholesale prices, an unreadable RRP has no substitute: its column is left out.
  for (const auto& [name, field] : {std::pair{"RRP_1", edtRRP_1}, std::pair{"RRP_2", edtRRP_2}})
    if (const std::optional<Currency> a = AmountOf(text0(field))) add(name, a->ToVariant());
  add("SPECIALPRICE", amountOr(edtSpecialPrice, money(Curr2)));
  add("SPECIALCOST", amountOr(edtSpecialCost, money(Curr1)));
  add("BRAND", edtBrand->text());
  add("MODEL", edtModel->text());
  add("COLOUR", edtColor->text());
  // The default goes into the column list in both modes, but into the box only when saving. A
  // snapshot of an empty box therefore holds the same value that the save will write.
  if (MainForm && MainForm->ZAR_Active) {
    // Only an empty box is written, with the authority's default, which it then shows.
    if (edtFavour->text().trimmed().isEmpty()) {
      add("FLAVOUR", QStringLiteral("ZM"));
      if (pSave) edtFavour->setText("ZM");
    }
    if (edtSize->text().trimmed().isEmpty()) {
      const QString size = stock::ZraPackUnit(QString::fromLatin1(unit.Unit));
      add("SIZE", size);
      if (pSave) edtSize->setText(size);
    }
  } else {
    add("FLAVOUR", edtFavour->text());
    add("SIZE", edtSize->text());
  }
  add("UNIT", QString::fromLatin1(unit.Unit));
  // The text decides the warning, not its value: a blank box stores 0 with "no", while a typed 5
  // stores 5 with "yes".
  const bool low = !QLow_Edit->text().trimmed().isEmpty();
  add("QLOWINDICATOR", low ? NumberOr0(QLow_Edit->text()) : 0.0);
  add("QLOWWARNING", low ? QStringLiteral("yes") : QStringLiteral("no"));
  add("MIN_QTY", NumberOr0(text0(edtQtyMin)));
  add("MAX_QTY", NumberOr0(text0(edtQtyMax)));
  add("ORDER_QTY", NumberOr0(text0(edtQtyReorder)));
  days("SELLBY_DAYS", edtSellBy);
  days("USEBY_DAYS", edtUseBy);
  add("SELPERKILOGRAM", QString::fromLatin1(unit.SelPerKilogram));
  // An airtime product's serial box is not its own.
  const bool airtime = LoadedProduct && LoadedProduct->Stored.value("AIRTIME").toInt() == 1;
  if (!airtime) add("SERIALNUMBER", SerialBox->currentText());
  add("CATEGORIE", gCategory);
  add("VATINC", GetVatRate());
  add("CONSIGNMENT", ConBox->currentText());
  add("BOM", cbBOM->currentText());
  // With no VAT class chosen, or an index outside the table, ATT_3 is left out rather than written
  // with a guess.
  const int vatClass = VAT_Combo_Box->currentText().isEmpty() ? -1 : VAT_Combo_Box->currentIndex();
  if (vatClass >= 0 && vatClass < int(stock::VatClasses().size()))
    add("ATT_3", QString::fromLatin1(stock::VatClasses()[vatClass].Att3));
  // The pack size is stored as text in its shortest form, so "12.50" becomes "12.5". Blank or
  // unreadable text becomes "1".
  bool packOk = false;
  const double pack = edtPackSize->text().trimmed().toDouble(&packOk);
  add("ATT_4", packOk ? QString::number(pack, 'g', 15) : QStringLiteral("1"));
  add("MINMARKUP", NumberOr0(text0(MinMEdit)));
  add("MAXDISCOUNT", NumberOr0(text0(MaxD_Edit)));
  return c;
}

// Pairs what the panel shows with what the store holds, for AddProduct to hand to the save as
// s.Loaded. Call it while the panel shows this very product. The old snapshot goes first, so an id
// of 0 or less, a failed read or a missing row leaves none behind.
void TUpProdDBForm::RememberLoaded(int pProductID) {
  LoadedProduct.reset();
  if (pProductID <= 0) return;
  stock::RLoadedProduct loaded;
  loaded.ProductID = pProductID;
  loaded.Panel = PanelColumns(false, nullptr);
  // Also the columns a save writes only at times, so that one written later is compared too.
  QStringList names{"AIRTIME", "RRP_1", "RRP_2", "FLAVOUR", "SIZE", "SELLBY_DAYS", "USEBY_DAYS", "SERIALNUMBER", "ATT_3"};
  for (const stock::RColumn& c : loaded.Panel)
    if (!names.contains(c.Name)) names << c.Name;
  stock::GuardedRead([&] {
    loaded.Stored = stock::ReadStoredColumns(SaveDb(), pProductID, names);
    if (!loaded.Stored.isEmpty()) LoadedProduct = loaded;
  });
  // The serial box of an airtime product was read without knowing it was one.
  if (LoadedProduct && LoadedProduct->Stored.value("AIRTIME").toInt() == 1)
    LoadedProduct->Panel = PanelColumns(false, nullptr);
}

// Gathers the four codes together with the user's answers about them. The questions are asked
// here, before AddProduct opens the write unit, so no dialog waits inside it. Bar_PID is the
// product being updated, or 0 for a new one.
QList<stock::RProductSave::RCode> TUpProdDBForm::SetBarodes(int Bar_PID) {
  QList<stock::RProductSave::RCode> codes;
  const struct {
    const char* kind;
    QLineEdit* field;
    QString* remembered;
  } kinds[] = {{stock::kCodeBarcode, SCBarEdit, &Bar_1},
               {stock::kCodeStock, SCSCEdit, &Bar_2},
               {stock::kCodePart, SCPartNumEdit, &Bar_3},
               {stock::kCodeCost, SCCostCEdit, &Bar_4}};
  const QSqlDatabase db = SaveDb();
  const bool duplicatesAllowed = RegReadBool(platform::Registry(), "General", "DuplicateItemCodes");
  for (const auto& k : kinds) {
    stock::RProductSave::RCode c;
    c.Kind = k.kind;
    c.Code = k.field->text().trimmed().toUpper();
    // The code remembered in Bar_1 to Bar_4 travels with the new one. Both are trimmed and put in
    // upper case, so a difference in case alone does not make them differ.
    c.Replacing = k.remembered->trimmed().toUpper();
    if (!c.Code.isEmpty()) {
      // The question comes up only when the setting permits duplicates and the code is already
      // taken. Otherwise AllowDuplicate keeps its default.
      if (stock::CheckNewCode(db, c.Code, c.Kind, Bar_PID) == stock::TStoreCheck::Duplicate && duplicatesAllowed)
        c.AllowDuplicate =
            platform::MessageDlg("The item code \"" + c.Code +
                                     "\" is already used! Would you like to use the item code again?",
                                 platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes;
    } else if (Bar_PID > 0) {
      // A code box left blank on an existing product may mean that the stored code should go, so
      // the user is asked first. A new product has no stored code and skips this.
      if (const std::optional<stock::RCodeRow> row = stock::FindCodeToRemove(db, c.Kind, Bar_PID, QString()))
        c.Remove = platform::MessageDlg("Delete " + stock::CodeKindName(c.Kind) + " " + row->Code + " from product?",
                                        platform::MsgType::Warning, platform::mbYesNo) == platform::mrYes;
    }
    codes << c;
  }
  return codes;
}

// Runs in a fixed order: check the panel, settle the cost right and the target, ask the questions,
// write in one unit, then refresh the form. A stop before the write returns false. The refresh
// depends on the id that the write returned.
bool TUpProdDBForm::AddProduct(bool pPrompt) {
  for (QLineEdit* e : {WholesaleEdit, OtherEdit, OtherEdit2, edtRRP_1, edtRRP_2, edtSpecialPrice, edtSpecialCost})
    if (e->text().trimmed().isEmpty()) e->setText("0");
  if (!check_ProductAdd()) return false;

  // A cost raised or cut by more than 5 % needs right 82.
  if (!New_Prod && gProdCost != 0) {
    // New products and an old cost of 0 skip this, as they give no base for a percentage. Right 82
    // is asked for after the warning, and without it the save ends.
    const double change = stock::CostChangePercent(gProdCost, Curr1);
    if (change > 5) {
      platform::MessageDlg("You are increasing the cost by more than " + QString::number(change, 'f', 2) +
                               "%\n This will impact recipe and manufacture GP",
                           platform::MsgType::Warning, platform::mbOK);
      if (!MainForm || !MainForm->CheckAccess(82, MainForm->The_UserID, true)) return false;
    }
  }
  Set_Refreshed_Qty();
  if (!IsNumber(QtyEdit->text())) {
    platform::MessageDlg("Enter real values for New QTY", platform::MsgType::Error, platform::mbOK);
    return false;
  }

  const QString name = ProductNameEdit->text().trimmed();
  // The name, not the loaded id, picks the target. Say product 12 is loaded: typing the name of
  // product 15 is refused, keeping its own name updates 12, and a name not in use leads to the
  // question about adding a new product. In new product mode loaded is 0, so a name already in use
  // leads to an update of that product.
  std::optional<int> found;
  if (!stock::GuardedRead([&] { found = stock::FindProductByName(SaveDb(), name); })) return false;
  const int loaded = !New_Prod && LoadedProduct ? LoadedProduct->ProductID : 0;
  if (found && loaded > 0 && *found != loaded) {
    // Renamed to another product's name: saving would overwrite that product with this one.
    platform::MessageDlg("Another product is already called \"" + name + "\".\nChoose another name; nothing was saved.",
                         platform::MsgType::Warning, platform::mbOK);
    FocusTo(ProductNameEdit);
    return false;
  }
  if (found) {
    // The update question needs both the ticked box and pPrompt. Adding a new product is confirmed
    // whatever they say.
    if (PrompBox->isChecked() && pPrompt &&
        platform::MessageDlg("Update product details \n" + name, platform::MsgType::Confirmation,
                             platform::mbYesNo) != platform::mrYes)
      return false;
  } else {
    if (platform::MessageDlg("Add NEW product \n" + name + "\n to " + CompNameBox->Text(),
                             platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
      return false;
    QtyEdit->setText("0");
  }
  IncCaseEdit->setText(ProdCaseEdit->text());

  QStringList notes;
  stock::RProductSave s;
  s.TargetID = found.value_or(0);
  // The snapshot goes along only when it belongs to the product being written; for another target
  // there is nothing to compare with.
  if (found && loaded == *found) s.Loaded = LoadedProduct;
  // This has to follow check_ProductAdd, which sets gCategory and fills the blanks, and the notes
  // it collects are shown right after.
  s.Columns = PanelColumns(true, &notes);
  for (const QString& n : notes) platform::ShowMessage(n);
  s.Now = platform::Clock::Now();
  s.Guid = MainForm ? MainForm->Get_System_Guid() : QString();
  // The first box with text wins, in the order barcode, stock code, part number, cost code. With
  // no barcode and a stock code of "A12", the price lines get "A12".
  for (QLineEdit* e : {SCBarEdit, SCSCEdit, SCPartNumEdit, SCCostCEdit})
    if (!e->text().trimmed().isEmpty()) {
      s.BarCodeForLines = e->text().trimmed();
      break;
    }
  // TargetID must be set by now, because it tells SetBarodes which product the codes belong to. A
  // failed read ends the save before anything is written.
  if (!stock::GuardedRead([&] { s.Codes = SetBarodes(s.TargetID); })) return false;
  const QString disc = Disc_Edit->text().trimmed();
  // A discount of "0" leaves s.Discount as it is; 7.5 is passed on as "7.5000".
  if (!disc.isEmpty() && disc != QLatin1String("0")) s.Discount = QString::number(NumberOr0(disc), 'f', 4);
  s.SupplierID = ChosenSupplier();

  // WriteProduct reaches the main form and the key generator through these callbacks. They use
  // MainForm and dmDBConnection without a test, so the check at the start of the try block must
  // stay ahead of the write.
  stock::RSaveServices services;
  services.NextKey = [](const QString& table) {
    TFDTable t(table);
    return dmDBConnection->GetNextGenValue(&t, false);
  };
  services.PriceSheet = [] {
    return MainForm->Get_StockTake_ID("priceUpdate", "Complete", stock::PriceSheetName(platform::Clock::Date()),
                                      "Main Store", "", "", "", false, -1);
  };
  services.PriceLine = [](int pid, const QString& pname, const QString& cat, const QString& vat,
                          const QString& barcode, const stock::RPriceLine& l, int sheet) {
    MainForm->TrackQTYUpdate(0, 0, 0, 0, 0, pid, sheet, -1, pname, cat, barcode, l.RetailString, Currency(),
                             Currency(), Currency(), l.CostOld, l.CostNew, l.PriceOld, l.PriceNew, true, false, vat,
                             -1, 0, 0, 0, 0, QString(), false);
  };
  services.UpdateModCost = [](int pid, Currency cost) { MainForm->Update_Mod_Cost(pid, cost); };
  services.RollCost = [](int pid, Currency cost) { MainForm->Make_Update_Product_Cost(pid, cost); };

  stock::RProductSaved saved;
  try {
    if (!MainForm || !dmDBConnection) throw platform::Exception("The store database is not connected.");
    // The whole product is written in one unit. Its result is meaningful only when no exception
    // leaves the call, which is why both handlers return false.
    RunWriteUnit([&](const QSqlDatabase& db) { saved = stock::WriteProduct(db, s, services); });
  } catch (const stock::EProductChanged& e) {
    platform::MessageDlg(e.Message() + "\nThe product was loaded again as it is now; nothing was saved. "
                                       "Please make your changes again.",
                         platform::MsgType::Warning, platform::mbOK);
    // Reloading replaces what the user typed with the stored values, as the message has just said.
    // If no product was loaded there is nothing to fetch again.
    if (loaded > 0) {
      ProductBox->SetKeyValue(loaded);
      ProductBoxClick();
    }
    return false;
  } catch (const platform::Exception& e) {
    // A lost link gets its own message and is not logged through MainForm. Other errors are logged
    // with their text cut to 150 characters, and an update conflict is put in plain words for the
    // user.
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    if (!lost && MainForm) MainForm->LogError(("Saving a product: " + e.Message()).left(150), -1, "AddProduct");
    QString why = lost ? QString::fromLatin1(kLostLinkMessage) : e.Message();
    if (!lost && IsUpdateConflict(e.Message())) why = "Another till changed this product at the same time.";
    platform::MessageDlg("The product was not saved.\n" + why + "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
  // From here on the product is stored. CostUpDate becomes true for an update and false for an
  // addition. gProdCost and the four remembered codes take the saved values, so the next save
  // measures its changes from these.
  CostUpDate = !saved.Added;
  gProdCost = Curr1;
  Bar_1 = SCBarEdit->text().trimmed().toUpper();
  Bar_2 = SCSCEdit->text().trimmed().toUpper();
  Bar_3 = SCPartNumEdit->text().trimmed().toUpper();
  Bar_4 = SCCostCEdit->text().trimmed().toUpper();
  if (saved.GroupUpdated)
    platform::MessageDlg("Note: Price group was updated", platform::MsgType::Information, platform::mbOK);

  // The result of this read is ignored on purpose of order: the product is already saved, so a
  // failed refresh must not report the save as failed.
  stock::GuardedRead([&] {
    OpenSupplierProducts(ChosenSupplier());
    GProdBox->SetKeyValue(saved.ProductID);
    GProdNameEdit->setText(name);
  });
  TBProp->setEnabled(true);
  StockEdit->clear();
  if (Enternewstock->isChecked()) {
    if (IfVisible(ProductNameEdit)) ProductNameEdit->setFocus();
  } else if (QWidget* w = IfVisible(StockEdit)) {
    w->setFocus();
  }
  Set_Prod_Edit();
  if (!CompNameBox->isVisible()) List_ALL_Products();
  ProductBox->SetKeyValue(saved.ProductID);
  // Takes a new snapshot once the panel and the key are settled, so a second save is compared with
  // what this one stored.
  RememberLoaded(saved.ProductID);
  AddToLabelListIfTicked();
  // The item is sent after the write, so the outcome at the authority does not change the return
  // value. The index is lifted to 0 when no unit is selected.
  if (MainForm && MainForm->ZAR_Active)
    SendZRAItem(stock::UnitsOfSale()[std::max(0, UnitBox->currentIndex())].Unit, Curr2, Curr1);
  return true;
}

// Wraps AddProduct for the button. CostUpDate is cleared first because AddProduct sets it only
// after a successful write. Update_Save is cleared at the very end, so an early return leaves it
// as it was.
bool TUpProdDBForm::Save_P(bool pPrompt) {
  const platform::WaitCursor wait;
  CostUpDate = false;
  const bool written = AddProduct(pPrompt);
  if (!written) return false;
  bool supplierThere = false;
  stock::GuardedRead([&] { supplierThere = stock::SupplierExists(SaveDb(), ChosenSupplier()); });
  if (!supplierThere) {
    platform::ShowMessage("Company Not Found");
    FocusTo(CompNameBox);
    return false;
  }
  GProdBox->SetKeyValue(ChosenProduct());
  GProdNameEdit->setText(ProductNameEdit->text().trimmed());
  if (InvoicePanelVisible()) GProdBoxClick();
  Update_Save = false;
  return written;
}

void TUpProdDBForm::UpdateProductButtonClick() {
  if (!Save_P(true)) return;
  // If both boxes are ticked, entering new products wins and the focus returns to the name.
  // Otherwise the stock and invoice choice moves on to the case box, or to GQTYEdit when that box
  // is hidden.
  if (Enternewstock->isChecked()) {
    FocusTo(IfVisible(ProductNameEdit));
  } else if (StockandInv->isChecked()) {
    G_GName();
    FocusTo(IfVisible(CaseEdit) ? CaseEdit : GQTYEdit);
  }
}

// Depends on the Curr2 and gCategory left by the save, so it is called after the write. An
// unticked box or a blank name ends it without a message.
void TUpProdDBForm::AddToLabelListIfTicked() {
  const QString name = ProductNameEdit->text().trimmed();
  if (!LabelListBox->isChecked() || name.isEmpty() || !MainForm) return;
  const QString retail = QString::number(Curr2, 'f', 2);
  // A price that is no amount goes on the list as the retail price.
  const auto price = [&](const QLineEdit* e) {
    // "12.5" goes on the list as "12.50" and "abc" as the retail price, while a wholesale price of
    // 0 stays "0.00".
    const std::optional<platform::Currency> c = platform::Currency::Parse(e->text().trimmed());
    return c ? QString::number(c->ToDouble(), 'f', 2) : retail;
  };
  if (!MainForm->Add_to_LabelList(ProductNameEdit->text(), gCategory, SCPartNumEdit->text().trimmed(),
                                  SCSCEdit->text().trimmed(), SCBarEdit->text().trimmed(),
                                  SCCostCEdit->text().trimmed(), retail, price(WholesaleEdit), price(OtherEdit)))
    platform::ShowMessage("The product was not added to the label list");
}

void TUpProdDBForm::DeleteProduct1Click() {
  const int pid = ChosenProduct();
  if (pid <= 0 || !MainForm) return;
  if (platform::MessageDlg("Delete " + ProductBox->Text() + "?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  // One link goes per run; the product goes with its last one. A run that removed nothing has said why.
  int links = 0;
  // The count limits the loop below. With two links there are at most three runs, so a product
  // that refuses to go cannot keep it running. A failed read leaves 0, which still allows one run.
  stock::GuardedRead([&] { links = int(stock::ProductSuppliers(SaveDb(), pid).size()); });
  bool there = true, told = false;
  for (int run = 0; run <= links && there; ++run) {
    if (!MainForm->del_prod(pid, 0, false)) {
      told = true;
      break;
    }
    // If this read fails, there stays true and the loop tries again until its limit.
    stock::GuardedRead([&] { there = stock::ProductName(SaveDb(), pid).has_value(); });
  }
  if (there && !told) platform::ShowMessage(ProductBox->Text() + " was not deleted.");
  stock::GuardedRead([&] { OpenSupplierProducts(ChosenSupplier()); });
  // The snapshot belongs to a product that no longer exists, so it is dropped before the panel
  // moves on.
  if (!there) {
    LoadedProduct.reset();
    ToolButton8Click();
  }
}

// --- The tax authority ---

QString TUpProdDBForm::GetZRAItemClass(const QString& pCategory) {
  // Starts from the category itself, so a failed read returns that instead of an empty class.
  QString cls = pCategory;
  stock::GuardedRead([&] { cls = stock::ZraItemClass(SaveDb(), pCategory); });
  return cls;
}

QString TUpProdDBForm::GetZRAPackUnit(const QString& pUnit) const { return stock::ZraPackUnit(pUnit, edtSize->text()); }

QString TUpProdDBForm::GetZRAQtyUnit(const QString& pUnit) const { return stock::ZraQtyUnit(pUnit); }

// Builds the item from the form's boxes before the thread starts. It belongs after a save, since
// PanelColumns(true) has by then filled an empty edtFavour and edtSize with the defaults the item
// needs.
void TUpProdDBForm::SendZRAItem(const QString& pUnit, double pRetail, double /*pCost*/) {
  if (!MainForm || !MainForm->ZAR_Active) return;
  stock::RZraItemFields f;
  f.ItemCode = SCSCEdit->text();
  f.ItemClass = GetZRAItemClass(gCategory);
  f.Unit = pUnit;
  f.BOM = cbBOM->currentText() == QLatin1String("yes");
  f.Name = ProductNameEdit->text().trimmed();
  f.Country = edtFavour->text();
  f.Size = edtSize->text();
  f.VatClass = VAT_Combo_Box->currentIndex();
  f.Retail = pRetail;
  f.QtyLow = QLow_Edit->text();
  R_ZambiaZRA_POS line;
  line.InventoryItem = stock::MakeZraItem(f);
  const TPosLinesZRA lines{line};
  R_ZambiaZRA_Auth auth = MainForm->ZAR_Auth;
  auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  // The thread frees itself; its handler is static, so the outcome is told also after the editor closed.
  T_ZambiaZRA_Thread::Start("SaveItem", auth, lines, platform::ProgramFile("temp") + "/", QString(), QString(),
                            &TUpProdDBForm::ZRAItemSaved);
}

// Works from the thread's result alone. Keep it free of the editor's members, as the form may be
// gone by the time the answer arrives.
void TUpProdDBForm::ZRAItemSaved(const T_ZambiaZRA_Thread& pThread) {
  if (pThread.gSuccess) {
    platform::ShowMessage(QStringLiteral("ZRA items uploaded"));
    return;
  }
  // gMessage is the failed item's; a post that never got an answer leaves it empty.
  QString why = pThread.gMessage;
  if (why.isEmpty()) why = QStringLiteral("the ZRA service did not answer");
  platform::ShowMessage("ZRA Upload Failed: " + why);
}

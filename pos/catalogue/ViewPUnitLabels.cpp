// The inventory screen's label commands: the label list (adding the current or the selected products,
// clearing it), printing labels through the printing library, and the screen's own A4 label report.
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/InventoryLabels.h"
#include "pos/catalogue/InventoryList.h"
#include "pos/catalogue/LabelReport.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/catalogue/InventoryMenus.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductLabels.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

std::function<void(const platform::PreparedReport&, bool pPreview, int pCopies)> TViewPForm::LabelReportOutput;

namespace {

const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";

QString Money(const QVariant& v) { return Currency::FromVariant(v).Format(2); }

}  // namespace


inventory::RLabelProduct TViewPForm::LabelProduct(int pRow) const {
  inventory::RLabelProduct p;
  p.ProductID = fRows->Value(pRow, "PRODUCTID").toInt();
  p.Name = fRows->Value(pRow, "PRODUCTNAME").toString();
  p.Category = fRows->Value(pRow, "CATEGORIE").toString();
  p.Retail = Money(fRows->Value(pRow, "RETAILPRICE_1"));
  p.Wholesale = Money(fRows->Value(pRow, "WHOLESALE"));
  p.Other = Money(fRows->Value(pRow, "OTHER"));
  return p;
}

stock::RLabelGrid TViewPForm::LabelGrid() const {
  const auto row = [this](int r) {
    stock::RLabelRow l;
    l.ProductID = fRows->Value(r, "PRODUCTID").toInt();
    l.ProductName = fRows->Value(r, "PRODUCTNAME").toString();
    l.InvDescription = fRows->Value(r, "INVDESCRIPTION").toString();
    l.Brand = fRows->Value(r, "BRAND").toString();
    l.Model = fRows->Value(r, "MODEL").toString();
    l.Colour = fRows->Value(r, "COLOUR").toString();
    l.Size = fRows->Value(r, "SIZE").toString();
    l.Flavour = fRows->Value(r, "FLAVOUR").toString();
    l.RetailPrice = Currency::FromVariant(fRows->Value(r, "RETAILPRICE_1"));
    l.SpecialPrice = Currency::FromVariant(fRows->Value(r, "SPECIALPRICE"));
    l.Quantity = stock::QuantityText(fRows->Value(r, "QUANTITY_1"));
    return l;
  };
  stock::RLabelGrid grid;
  grid.RowCount = fRows->Count();
  if (CurrentRow() >= 0) grid.Current = row(CurrentRow());
  for (int r : SelectedGridRows()) grid.Selected << row(r);
  return grid;
}

void TViewPForm::BuildLabelPopupEntries(QMenu* pLabels) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  item(pLabels, "Add to label list", [this] { Addtolabellist1Click(); });
  item(pLabels, "Add selected items to label list", [this] { Addalltolabellist1Click(); });
  item(pLabels, "Clear label list", [this] { Clearlabellist1Click(); });
  item(pLabels, "View label list", [] {
    if (MainForm) MainForm->Viewlabellist1Click();
  });
  item(pLabels, "Make or Print Labels", [] {
    if (MainForm) MainForm->SundrelLabels1Click();
  });
  // (caption, code type) of the Print submenus; an empty type lets the label engine choose.
  const QList<std::pair<QString, QString>> types{{"Auto Select", ""},     {"Barcode", "Bar C"},
                                                 {"Item Code", "Stock C"}, {"Part Number", "Part N"},
                                                 {"Bin Location", "Cost C"}};
  QMenu* one = pLabels->addMenu("Print Label");
  QMenu* selected = pLabels->addMenu("Print selected labels");
  QMenu* perProduct = selected->addMenu("One label per product");
  QMenu* byQuantity = selected->addMenu("Based on product quantity");
  for (const auto& [caption, type] : types) {
    item(one, caption, [this, type] { PrintLabel(type); });
    item(perProduct, caption, [this, type] { PrintOneLabelPerProduct(type); });
    item(byQuantity, caption, [this, type] { PrintLabelsByQuantity(type); });
  }
}

void TViewPForm::BuildLabelMainEntries(QMenu* pLabels) {
  const auto item = [this](QMenu* menu, const QString& caption, std::function<void()> run) {
    return inventory::AddMenuItem(this, menu, caption, std::move(run));
  };
  item(pLabels, "Print Selected Label", [this] { PrintLabel(QString()); });
  item(pLabels, "Clear label list", [this] { Clearlabellist1Click(); });
  item(pLabels, "View Label List", [] {
    if (MainForm) MainForm->Viewlabellist1Click();
  });
  item(pLabels, "Make or Print Labels", [] {
    if (MainForm) MainForm->SundrelLabels1Click();
  });
  item(pLabels, "Print Preview", [this] { PrintLabelReport(true); });
  item(pLabels, "Print", [this] { PrintLabelReport(false); });
}

// ---- the label list ----

void TViewPForm::Addtolabellist1Click() {
  if (!MainForm || !dmDBConnection || fRows->Count() == 0 || CurrentRow() < 0) return;
  inventory::RLabelProduct p = LabelProduct(CurrentRow());
  inventory::RLabelCodes c;
  try {
    c = inventory::ReadLabelCodes(dmDBConnection->QueltoDBConnection.Db(), p.ProductID);
  } catch (const platform::Exception& e) {
    platform::ShowMessage("Label list could not be opend\n" + e.Message());
    return;
  }
  if (!MainForm->Add_to_LabelList(p.Name, p.Category, c.PartNo, c.StockCode, c.BarCode, c.CostCode, p.Retail,
                                  p.Wholesale, p.Other))
    platform::ShowMessage("The product was not added to the label list");
}

void TViewPForm::Addalltolabellist1Click() {
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("ALL the selected items will be added to the label list?", platform::MsgType::Confirmation,
                           platform::mbOK | platform::mbNo) != platform::mrOk)
    return;
  QList<inventory::RLabelProduct> products;
  products.reserve(rows.size());
  for (int r : rows) products << LabelProduct(r);
  const QDateTime now = platform::Clock::Now();
  Set_PBAR1(int(products.size()));
  SetGridControls(false);
  const QString error = RunWriteUnitOffThreadWaiting(
      [&products, now](TOffThreadUnit& unit) { inventory::PutProductsOnLabelList(unit, products, now); },
      [this](qint64 position, qint64) { ProgressBar1->setValue(int(position)); });
  SetGridControls(true);
  Hide_Pbar1();
  if (!error.isEmpty()) {
    if (MainForm) MainForm->LogError(("Label list: " + error).left(150), -1, "Addalltolabellist1Click");
    platform::ShowMessage("The product was not added to the label list\nNone of the selected products was added.\n" +
                          error);
  }
}

void TViewPForm::Clearlabellist1Click() {
  if (platform::MessageDlg("Empty label list?", platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  try {
    RunWriteUnit([](const QSqlDatabase& db) { ExecSql(db, "delete from PRODUCTLABELS"); });
  } catch (const platform::Exception& e) {
    const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost();
    platform::ShowMessage("The table could not be cleared\n" +
                          (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()));
  }
}

// ---- labels through the printing library ----

void TViewPForm::PrintLabel(const QString& pCodeType) {
  if (SelectedGridRows().size() >= 2) {
    platform::ShowMessage("Only select one label to print");
    return;
  }
  if (MainForm) MainForm->PrintProductLabel(pCodeType, LabelGrid(), true, false);
}

void TViewPForm::PrintLabel1Click() { PrintLabel("Cost C"); }

void TViewPForm::Barcode2Click() { PrintLabel("Bar C"); }

void TViewPForm::PrintSelectedLabels(const QString& pCodeType) { PrintOneLabelPerProduct(pCodeType); }

void TViewPForm::PrintOneLabelPerProduct(const QString& pCodeType) {
  if (SelectedGridRows().isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("Print the selected labels?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  if (MainForm) MainForm->PrintProductLabel(pCodeType, LabelGrid(), false, false);
}

void TViewPForm::PrintLabelsByQuantity(const QString& pCodeType) {
  if (SelectedGridRows().isEmpty()) {
    platform::ShowMessage("Select one or more products by holding the \"Ctrl\" button\nand using the mouse.");
    return;
  }
  if (platform::MessageDlg("The number of labels will be based on the product quantity. Would you like to continue "
                           "to print the labels?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  if (MainForm) MainForm->PrintProductLabel(pCodeType, LabelGrid(), false, true);
}

// ---- the label report ----

void TViewPForm::PrintLabelReport(bool pPreview) {
  if (!MainForm) return;
  const QString printer = MainForm->Get_LabelPrinter();
  if (printer.isEmpty()) {
    platform::ShowMessage("Please set printer name in program options");
    return;
  }
  gProductPrint.clear();
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  const auto text = [this](int r, const char* field) { return fRows->Value(r, field).toString(); };
  for (int r : rows) {
    inventory::RProductPrint p;
    p.ProductName = text(r, "PRODUCTNAME");
    p.InvDescription = text(r, "INVDESCRIPTION");
    p.ItemCode = text(r, "STOCK_CODE");
    p.BarCode = text(r, "BAR_CODE");
    p.PartNo = text(r, "PART_NUMBER");
    p.Bin = text(r, "COST_CODE");
    p.Retail = Money(fRows->Value(r, "RETAILPRICE_1"));
    p.Wholesale_1 = Money(fRows->Value(r, "WHOLESALE"));
    p.Wholesale_2 = Money(fRows->Value(r, "OTHER"));
    p.Wholesale_3 = Money(fRows->Value(r, "OTHER2"));
    p.Category = text(r, "CATEGORIE");
    gProductPrint.push_back(p);
  }
  int copies = 1;
  if (!pPreview) {
    QString answer = QStringLiteral("1");
    if (!platform::Dialogs::Instance().InputQuery("Label Qty", "Number of Labels?", answer) || answer.trimmed().isEmpty())
      return;
    bool ok = false;
    copies = answer.trimmed().toInt(&ok);
    if (!ok) {
      platform::ShowMessage(QStringLiteral("'%1' is not a valid integer value").arg(answer));
      return;
    }
  }
  try {
    platform::PreparedReport prepared;
    {
      platform::WaitCursor wait;
      prepared = inventory::PrepareLabelReport(gProductPrint, printer);
    }
    if (LabelReportOutput) {
      LabelReportOutput(prepared, pPreview, copies);
    } else if (pPreview) {
      prepared.ShowPreview();
    } else {
      prepared.Print(printer, copies);
    }
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The labels could not be printed.\n" + e.Message());
  }
}

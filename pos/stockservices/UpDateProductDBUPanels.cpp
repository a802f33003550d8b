// The stock item editor's "Products..." tab: the product panel, the invoice line with its header and the
// invoice details, side by side.
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include "pos/stockservices/UpDateProductDBU.h"
#include "pos/stockservices/UpDateProductDBUWidgets.h"

using namespace updprod;

namespace {

// A scroll area that asks for its panel's whole size, so that it scrolls only where the display is short.
class TWholeScroll : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  // Asks for the panel's own size plus the frame on both sides, and adds the width of the vertical
  // scroll bar so that the bar, once it shows, does not cover the panel and bring up a horizontal
  // one too. A panel of 400 by 600 with no frame and a bar 16 wide asks for 416 by 600. Without a
  // panel Qt's own hint is used.
  QSize sizeHint() const override {
    if (!widget()) return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
  }
};

// A panel in a scroll area of its own, so that it can be read on any display.
QScrollArea* Scrolled(QWidget* parent, QWidget* panel, const char* name) {
  auto* area = new TWholeScroll(parent);
  area->setObjectName(QLatin1String(name));
  // The panel grows with the area when there is room to spare; otherwise it would stay at its own
  // size in a corner.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  // The area takes ownership of the panel here, which is why a panel may be created without a
  // parent.
  area->setWidget(panel);
  return area;
}

// The label's font can only be read in place, so a copy is made bold and one point larger, 9
// becoming 10, and set back. This counts on a font sized in points.
QLabel* Title(QWidget* parent, const char* name, const QString& text) {
  QLabel* l = Cap(parent, name, text);
  QFont f = l->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() + 1);
  l->setFont(f);
  return l;
}

// A row of widgets in one grid cell.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretchAt = 0) {
  auto* w = new QWidget(parent);
  // Widgets added to this layout become children of the row widget, whatever parent they were
  // built with, so they move and hide with the row.
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  int i = 0;
  // The widget at position stretchAt gets factor 1 and takes the spare width; the others get 0. By
  // default that is the first, so a field followed by a button gives 1 and 0. With -1 no position
  // matches and none is favoured.
  for (QWidget* c : widgets) h->addWidget(c, i++ == stretchAt ? 1 : 0);
  return w;
}

}  // namespace

// Stacks a title, a wide two-column grid, a grid of three caption-and-field columns, the framing
// row and the buttons. The widgets are stored in the form's members, which ConnectPrices and the
// price handlers use directly, so this and BuildGoodsPanel must both have run before them.
void TUpProdDBForm::BuildProductPanel() {
  ProdPanel = new QWidget;
  ProdPanel->setObjectName("ProdPanel");
  QWidget* p = ProdPanel;
  auto* v = new QVBoxLayout(p);
  // No right margin: the layout's spacing already parts it from the invoice line.
  v->setContentsMargins(3, 3, 0, 3);
  v->setSpacing(3);
  v->addWidget(Title(p, "lbInventoryItem", "Inventory Item"));

  // Supplier, product and name: the wide fields on top.
  auto* top = new QGridLayout;
  top->setHorizontalSpacing(4);
  top->setVerticalSpacing(2);
  CompNameLabel = Cap(p, "CompNameLabel", "Supplier");
  CompNameBox = Lookup(p, "CompNameBox");
  FindStockItem = Button(p, "FindStockItem", "Add", "Add a new supplier");
  ProductBoxLabel = Cap(p, "ProductBoxLabel", "Product");
  ProductBox = Lookup(p, "ProductBox");
  StockEdit = Edit(p, "StockEdit");
  StockEdit->setPlaceholderText("barcode, item code or scale barcode");
  AdvGlowButton12 = Button(p, "AdvGlowButton12", "Search", "Find Item");
  Prod_Label = Cap(p, "Prod_Label", "Product");
  QFont bold = Prod_Label->font();
  bold.setBold(true);
  Prod_Label->setFont(bold);
  // Measured after the bold font is set, as bold letters run wider. The minimum keeps room for the
  // word "Product" and 6 pixels more if the caption gets a shorter text.
  Prod_Label->setMinimumWidth(Prod_Label->fontMetrics().horizontalAdvance("Product") + 6);
  ProductNameEdit = Edit(p, "ProductNameEdit");
  AdvGlowButton14 = Button(p, "AdvGlowButton14", "Edit Name");
  INvoiceEdit = Edit(p, "INvoiceEdit");
  AddLabel = Cap(p, "AddLabel", "recipe exist...");
  AddLabel->setStyleSheet("color: blue;");
  // A hidden widget takes no room in its row, so the description field reaches to the Recipe
  // button until the label is shown.
  AddLabel->hide();
  AdvGlowButton9 = Button(p, "AdvGlowButton9", "Recipe");
  // The grid row in use. A caption is placed at r, and the field after it moves r on, so the order
  // of these pairs is the order on the screen and a caption must come before its field.
  int r = 0;
  top->addWidget(CompNameLabel, r, 0);
  top->addWidget(Row(p, {CompNameBox, FindStockItem}), r++, 1);
  top->addWidget(ProductBoxLabel, r, 0);
  top->addWidget(ProductBox, r++, 1);
  top->addWidget(Cap(p, "lbStockEdit", "Item search"), r, 0);
  top->addWidget(Row(p, {StockEdit, AdvGlowButton12}), r++, 1);
  top->addWidget(Prod_Label, r, 0);
  top->addWidget(Row(p, {ProductNameEdit, AdvGlowButton14}), r++, 1);
  top->addWidget(Cap(p, "lbInvoiceEdit", "Invoice description"), r, 0);
  top->addWidget(Row(p, {INvoiceEdit, AddLabel, AdvGlowButton9}), r++, 1);
  // Unit of sale, VAT class and BOM: the boxes with long entries, on one line.
  lbSoldUsed = Cap(p, "lbSoldUsed", "Sold");
  QStringList units;
  // The entries follow the table's order, so a box index is also a position in UnitsOfSale.
  for (const stock::RUnitOfSale& u : stock::UnitsOfSale()) units << QLatin1String(u.Caption);
  UnitBox = Combo(p, "UnitBox", units, 90);
  UnitBox->setMinimumContentsLength(18);
  QStringList classes;
  // The order matters here: GetVatRate and ReadPrices pass the box's index on as the VAT class, so
  // the entries must stay in step with the table.
  for (const stock::RVatClass& c : stock::VatClasses()) classes << QLatin1String(c.Caption);
  VAT_Combo_Box = Combo(p, "VAT_Combo_Box", classes, 90);
  VAT_Combo_Box->setMinimumContentsLength(13);
  lbBOM = Cap(p, "lbBOM", "BOM");
  // Index 0 is "no" and 1 is "yes", as in ConBox and SerialBox, but the reverse of CreditBox and
  // CredBox on the invoice panel.
  cbBOM = Combo(p, "cbBOM", {"no", "yes"});
  cbBOM->setToolTip("BOM - Bill of material. Item is Raw Material used in manufacturing");
  top->addWidget(lbSoldUsed, r, 0);
  // With -1 no box is favoured, and the left alignment holds the row at its own width; without it
  // the row would be spread over the whole stretching column.
  top->addWidget(Row(p, {UnitBox, Cap(p, "lbVat", "VAT"), VAT_Combo_Box, lbBOM, cbBOM}, -1), r++, 1, Qt::AlignLeft);
  // The four item codes on one line, the barcode with room for 13 digits.
  SCBarEdit = Edit(p, "SCBarEdit", 104);
  SCSCEdit = Edit(p, "SCSCEdit");
  SCSCEdit->setPlaceholderText("Item Code");
  SCSCEdit->setToolTip("Item Code");
  SCPartNumEdit = Edit(p, "SCPartNumEdit");
  SCCostCEdit = Edit(p, "SCCostCEdit");
  top->addWidget(Cap(p, "lbBar", "Barcode"), r, 0);
  top->addWidget(Row(p, {SCBarEdit, SCSCEdit, Cap(p, "lbPartNo", "Part No"), SCPartNumEdit,
                         Cap(p, "lbCostCode", "Bin Location"), SCCostCEdit}, -1),
                 r++, 1);
  // The captions keep their own width and the field column takes what is left.
  top->setColumnStretch(1, 1);
  v->addLayout(top);

  // Three columns of caption and field.
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(3);
  g->setVerticalSpacing(2);
  // The next free row of each of the three columns. They count separately, so calls for different
  // columns may come in any order.
  int row[3] = {0, 0, 0};
  // A column here is two grid columns, caption and field. With row[1] at 3, put(1, ...) places the
  // caption in grid row 3, column 2, and the field in row 3, column 3, then row[1] becomes 4.
  // Without a caption its cell stays empty.
  const auto put = [&](int column, QWidget* caption, QWidget* field) {
    if (caption) g->addWidget(caption, row[column], column * 2);
    g->addWidget(field, row[column]++, column * 2 + 1);
  };

  // Column 1: cost and prices, case and pack, the product's date.
  CostLabel = Cap(p, "CostLabel", "Cost Excl");
  KostPriceEdit = Edit(p, "KostPriceEdit");
  lbCostUnit = Cap(p, "lbCostUnit", QString());
  put(0, CostLabel, Row(p, {KostPriceEdit, lbCostUnit}));
  lbRetail = Cap(p, "lbRetail", "Retail incl");
  RetailPriceEdit = Edit(p, "RetailPriceEdit");
  lbRetailUnit = Cap(p, "lbRetailUnit", QString());
  btIncVAT = Button(p, "btIncVAT", "+VAT", "Excl VAT");
  put(0, lbRetail, Row(p, {RetailPriceEdit, lbRetailUnit, btIncVAT}));
  lbMarkUp = Cap(p, "lbMarkUp", "MarkUp %");
  MarkUpEdit = Edit(p, "MarkUpEdit");
  MarkUpEdit->setToolTip("Profit/cost");
  put(0, lbMarkUp, MarkUpEdit);
  lbMinM = Cap(p, "lbMinM", "Min Markup %");
  MinMEdit = Edit(p, "MinMEdit");
  put(0, lbMinM, MinMEdit);
  lbDisc = Cap(p, "lbDisc", "Discount %");
  Disc_Edit = Edit(p, "Disc_Edit");
  put(0, lbDisc, Disc_Edit);
  // A button stands where the caption would be: a click runs SetMaxD(true) and moves the focus to
  // the field beside it.
  Max_DB = Button(p, "Max_DB", "Max disc %");
  MaxD_Edit = Edit(p, "MaxD_Edit");
  put(0, Max_DB, MaxD_Edit);
  lbProfit = Cap(p, "lbProfit", "Gross Profit");
  // The clerk can't type here; RefreshProfitFields and WritePrices fill it.
  ProfitEdit = ReadOnly(p, "ProfitEdit");
  ProfitEdit->setToolTip("Profit/Selling");
  put(0, lbProfit, ProfitEdit);
  lbProfitPer = Cap(p, "lbProfitPer", "Current GP %");
  // Unlike the profit amount this can be typed in, and each edit runs the ProfitPerEdited
  // recalculation.
  ProfitPerEdit = Edit(p, "ProfitPerEdit");
  put(0, lbProfitPer, ProfitPerEdit);
  lbBaseGP = Cap(p, "lbBaseGP", "Base GP %");
  edtBaseGP = Edit(p, "edtBaseGP");
  edtBaseGP->setToolTip("Static GP% used for comparison");
  put(0, lbBaseGP, edtBaseGP);
  lbCase = Cap(p, "lbCase", "Items in a Case");
  ProdCaseEdit = Edit(p, "ProdCaseEdit");
  put(0, lbCase, ProdCaseEdit);
  lbPackSize = Cap(p, "lbPackSize", "Pack Size");
  edtPackSize = Edit(p, "edtPackSize");
  put(0, lbPackSize, edtPackSize);

  // Column 2: the other price levels, case and pack, make and category.
  lbWholesale = Cap(p, "lbWholesale", "Wholesale 1 incl");
  WholesaleEdit = Edit(p, "WholesaleEdit");
  put(1, lbWholesale, WholesaleEdit);
  lbOther = Cap(p, "lbOther", "Wholesale 2 incl");
  OtherEdit = Edit(p, "OtherEdit");
  put(1, lbOther, OtherEdit);
  lbOther2 = Cap(p, "lbOther2", "Wholesale 3 incl");
  OtherEdit2 = Edit(p, "OtherEdit2");
  put(1, lbOther2, OtherEdit2);
  lbRRP1 = Cap(p, "lbRRP1", "RRP 1");
  edtRRP_1 = Edit(p, "edtRRP_1");
  put(1, lbRRP1, edtRRP_1);
  lbRRP2 = Cap(p, "lbRRP2", "RRP 2");
  edtRRP_2 = Edit(p, "edtRRP_2");
  put(1, lbRRP2, edtRRP_2);
  lbSpecialPrice = Cap(p, "lbSpecialPrice", "Special Price");
  edtSpecialPrice = Edit(p, "edtSpecialPrice");
  put(1, lbSpecialPrice, edtSpecialPrice);
  lbSpecialCost = Cap(p, "lbSpecialCost", "Special Cost");
  edtSpecialCost = Edit(p, "edtSpecialCost");
  put(1, lbSpecialCost, edtSpecialCost);
  AvgEdit = ReadOnly(p, "AvgEdit");
  Button3 = Button(p, "Button3", "AVG C", "Avg product cost price");
  // Neither widget is put in the grid, so the rows of this column go on without a gap.
  Button3->hide();
  AvgEdit->hide();
  MakeLabel = Cap(p, "MakeLabel", "Product Make");
  MakeBox = Lookup(p, "MakeBox");
  MakeBox->setMinimumContentsLength(4);
  put(1, MakeLabel, MakeBox);
  DepCatBox = Combo(p, "DepCatBox", {});
  AdvGlowButton2 = Picture(p, "AdvGlowButton2", "category", "Category", 28);
  put(1, Cap(p, "lbDepCat", "Department"), Row(p, {DepCatBox, AdvGlowButton2}));
  CategoryBox = Combo(p, "CategoryBox", {});
  put(1, Cap(p, "lbCategory", "Category"), CategoryBox);
  SubCatBox = Combo(p, "SubCatBox", {});
  put(1, Cap(p, "lbSubCat", "Sub category"), SubCatBox);

  // Column 3: quantities, the product's flags and date.
  QTYButton = Button(p, "QTYButton", "QTY", "In Stock");
  QtyEdit = ReadOnly(p, "QtyEdit");
  put(2, QTYButton, QtyEdit);
  lbCredit = Cap(p, "lbCredit", "Credit O/S");
  CreditQTYEdit = ReadOnly(p, "CreditQTYEdit");
  put(2, lbCredit, CreditQTYEdit);
  lbQLow = Cap(p, "lbQLow", "Qty Low");
  QLow_Edit = Edit(p, "QLow_Edit");
  put(2, lbQLow, QLow_Edit);
  lbMinMax = Cap(p, "lbMinMax", "Min/Max");
  edtQtyMin = Edit(p, "edtQtyMin", 30);
  edtQtyMax = Edit(p, "edtQtyMax", 30);
  put(2, lbMinMax, Row(p, {edtQtyMin, edtQtyMax}, -1));
  lbReorder = Cap(p, "lbReorder", "Reorder");
  edtQtyReorder = Edit(p, "edtQtyReorder");
  put(2, lbReorder, edtQtyReorder);
  lbSellBy = Cap(p, "lbSellBy", "Sell by days");
  edtSellBy = Edit(p, "edtSellBy");
  put(2, lbSellBy, edtSellBy);
  lbUseBy = Cap(p, "lbUseBy", "Use by days");
  edtUseBy = Edit(p, "edtUseBy");
  put(2, lbUseBy, edtUseBy);
  lbConsignment = Cap(p, "lbConsignment", "Consignment");
  ConBox = Combo(p, "ConBox", {"no", "yes"});
  put(2, lbConsignment, ConBox);
  SerialBox = Combo(p, "SerialBox", {"no", "yes"});
  put(2, Cap(p, "lbSerial", "Serial or IME"), SerialBox);
  ProductDate = DateBox(p, "ProductDate");
  put(2, Cap(p, "lbProductDate", "Date"), ProductDate);
  // The product's attributes fill the columns up.
  lbBrand = Cap(p, "lbBrand", "BRAND");
  edtBrand = Edit(p, "edtBrand");
  put(2, lbBrand, edtBrand);
  lbModel = Cap(p, "lbModel", "MODEL");
  edtModel = Edit(p, "edtModel");
  put(2, lbModel, edtModel);
  lbColour = Cap(p, "lbColour", "COLOUR");
  edtColor = Edit(p, "edtColor");
  put(2, lbColour, edtColor);
  lbSize = Cap(p, "lbSize", "SIZE");
  edtSize = Edit(p, "edtSize");
  put(1, lbSize, edtSize);
  lbFlavour = Cap(p, "lbFlavour", "FLAVOUR");
  edtFavour = Edit(p, "edtFavour");
  put(1, lbFlavour, edtFavour);
  Button5 = Button(p, "Button5", "Set Units");
  // No caption, so the button sits in the field column and lines up with the fields above it.
  put(0, nullptr, Button5);
  // Grid columns 1, 3 and 5 hold the fields and share the spare width evenly; the captions in 0, 2
  // and 4 do not grow.
  for (int c = 0; c < 3; ++c) g->setColumnStretch(c * 2 + 1, 1);
  v->addLayout(g);

  // The framing controls show only for the frame construction screen.
  auto* framing = new QHBoxLayout;
  FrameB = Button(p, "FrameB", "&Add to frame construction");
  lbMedium = Cap(p, "lbMedium", "Select Medium");
  PMediumBox = Combo(p, "PMediumBox", {}, 120);
  // An editable box also accepts a medium that is not in its list.
  PMediumBox->setEditable(true);
  framing->addWidget(FrameB);
  framing->addWidget(lbMedium);
  framing->addWidget(PMediumBox, 1);
  v->addLayout(framing);
  // The casts give the list a single element type, which the loop needs to deduce it from three
  // kinds of widget. While all three are hidden their row takes no room.
  for (QWidget* w : {static_cast<QWidget*>(FrameB), static_cast<QWidget*>(lbMedium), static_cast<QWidget*>(PMediumBox)})
    w->hide();

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  NewProductButton = Button(p, "NewProductButton", "New", "New product");
  UpdateProductButton = Button(p, "UpdateProductButton", "Save", "Save the product");
  BatchButton = Button(p, "BatchButton", "Batch", "The product's batches");
  InvoiceButton = Button(p, "InvoiceButton", "Invoice", "Show or hide the invoice panels");
  ScaleButton = Button(p, "ScaleButton", "Item Code/Scale", "Barcode flags of scale barcodes");
  for (QWidget* b : {NewProductButton, UpdateProductButton, BatchButton, InvoiceButton, ScaleButton})
    buttons->addWidget(b);
  buttons->addStretch();
  v->addLayout(buttons);
  // Takes up the spare height, so the rows stay together at the top instead of spreading over a
  // tall panel.
  v->addStretch();
  ProdScroll = Scrolled(TabSheet1, ProdPanel, "ProdScroll");
}

// Lays the invoice header and the line fields on one grid of two caption-and-field pairs, columns
// 0 and 1 beside 2 and 3, with r as the row they share. Some of these fields also belong to the
// product's prices: the handlers in ConnectPrices write to G_CostEdit and UEdit, and ReadPrices
// reads GRetailEdit.
void TUpProdDBForm::BuildGoodsPanel() {
  GoodsPanel = new QWidget;
  GoodsPanel->setObjectName("GoodsPanel");
  QWidget* p = GoodsPanel;
  auto* v = new QVBoxLayout(p);
  v->setContentsMargins(3, 3, 3, 3);
  v->setSpacing(3);
  Label19 = Title(p, "Label19", "Supplier Invoice");
  v->addWidget(Label19);

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(3);
  g->setVerticalSpacing(2);
  int r = 0;
  lbCreditBox = Cap(p, "lbCreditBox", "Credit");
  // Index 0 is "yes" and 1 is "no". CurrentOptions keeps the index and not the text, so a changed
  // order would change what a remembered value selects.
  CreditBox = Combo(p, "CreditBox", {"yes", "no"});
  // A form starts at "no", the same entry LoadSaveOptions falls back to for an index out of range.
  CreditBox->setCurrentIndex(1);
  g->addWidget(lbCreditBox, r, 0);
  g->addWidget(CreditBox, r++, 1);
  lbSuppBox = Cap(p, "lbSuppBox", "Supplier Name");
  SuppBox = Lookup(p, "SuppBox");
  g->addWidget(lbSuppBox, r, 0);
  // Spans grid columns 1 to 3, so the supplier's name gets the width of both pairs.
  g->addWidget(SuppBox, r++, 1, 1, 3);
  lbGoodsDate = Cap(p, "lbGoodsDate", "Invoice Date");
  GoodsDate = DateBox(p, "GoodsDate");
  g->addWidget(lbGoodsDate, r, 0);
  // The row is not moved on yet, because the invoice number goes beside the date.
  g->addWidget(GoodsDate, r, 1);
  lbGInv = Cap(p, "lbGInv", "Invoice No");
  GInvEdit = Edit(p, "GInvEdit", 50);
  AdvGlowButton3 = Button(p, "AdvGlowButton3", "Check", "Check the invoice number");
  g->addWidget(lbGInv, r, 2);
  g->addWidget(Row(p, {GInvEdit, AdvGlowButton3}), r++, 3);
  lbLink = Cap(p, "lbLink", "Reference");
  LinkEdit = Edit(p, "LinkEdit", 50);
  g->addWidget(lbLink, r, 0);
  g->addWidget(LinkEdit, r, 1);
  lbLink->hide();
  // The field is out of sight but still takes part in LoadSaveOptions, so its text is remembered
  // and restored. The row stays in use through the invoice total beside it.
  LinkEdit->hide();
  lbGTotal = Cap(p, "lbGTotal", "This Invoice");
  GTotalEdit = ReadOnly(p, "GTotalEdit", 50);
  GTotalEdit->setToolTip("Click here to make payment");
  g->addWidget(lbGTotal, r, 2);
  g->addWidget(GTotalEdit, r++, 3);
  Button8 = Button(p, "Button8", "Open Invoice", "View invoice");
  AdvGlowButton5 = Button(p, "AdvGlowButton5", "New");
  AdvGlowButton1 = Button(p, "AdvGlowButton1", "Complete Invoice");
  Button9 = Button(p, "Button9", "clear");
  Button9->hide();
  g->addWidget(Row(p, {Button8, AdvGlowButton5, AdvGlowButton1, Button9}, -1), r++, 0, 1, 4, Qt::AlignLeft);

  // The line.
  lbGStock = Cap(p, "lbGStock", "Search by code");
  GStockEdit = Edit(p, "GStockEdit", 50);
  g->addWidget(lbGStock, r, 0);
  g->addWidget(GStockEdit, r, 1);
  GProdBox = Lookup(p, "GProdBox");
  AdvGlowButton4 = Button(p, "AdvGlowButton4", "Search", "Find Item");
  g->addWidget(Row(p, {GProdBox, AdvGlowButton4}), r++, 2, 1, 2);
  lbGProdName = Cap(p, "lbGProdName", "Add Invoice Item");
  GProdNameEdit = Edit(p, "GProdNameEdit");
  g->addWidget(lbGProdName, r, 0);
  g->addWidget(GProdNameEdit, r++, 1, 1, 3);
  lbCredBox = Cap(p, "lbCredBox", "Change GL Account");
  CredBox = Combo(p, "CredBox", {"yes", "no"});
  g->addWidget(lbCredBox, r, 0);
  g->addWidget(CredBox, r, 1);
  lbGoodsCat = Cap(p, "lbGoodsCat", "Select Account");
  GoodsCatBox = Lookup(p, "GoodsCatBox");
  g->addWidget(lbGoodsCat, r, 2);
  g->addWidget(GoodsCatBox, r++, 3);

  // Creates a caption and a field and stores them in the form's members through the pointer
  // references. It reads r but leaves it alone, so calls for columns 0 and 1 share a row and the
  // ++r after them starts the next. Column 1 means grid column 2 for the caption and 3 for the
  // field.
  const auto pair = [&](QLabel*& caption, const char* captionName, const QString& text, QLineEdit*& field,
                        const char* fieldName, int column, bool readOnly = false, QWidget* beside = nullptr) {
    caption = Cap(p, captionName, text);
    field = readOnly ? ReadOnly(p, fieldName, 50) : Edit(p, fieldName, 50);
    g->addWidget(caption, r, column * 2);
    // A button passed as beside shares the field's cell, and the field, being first in the row,
    // takes the spare width.
    g->addWidget(beside ? Row(p, {field, beside}) : static_cast<QWidget*>(field), r, column * 2 + 1);
  };
  pair(lbCaseQty, "lbCaseQty", "Case Qty", CaseEdit, "CaseEdit", 0);
  // The button must exist before the call that places it, as pair receives the pointer's value at
  // that moment. The same goes for BitBtn3 and btnVAT.
  btn_ExVat = Button(p, "btn_ExVat", "VAT", "Calculate VAT");
  pair(lbCasePrice, "lbCasePrice", "Cases Total Excl", CasePriceEdit, "CasePriceEdit", 1, false, btn_ExVat);
  ++r;
  pair(lbIncCase, "lbIncCase", "Case Size", IncCaseEdit, "IncCaseEdit", 0, true);
  pair(lbGQTY, "lbGQTY", "Qty", GQTYEdit, "GQTYEdit", 1);
  ++r;
  pair(lbGBonus, "lbGBonus", "Bonus Qty", GBonusEdit, "GBonusEdit", 0);
  pair(lbCreditEdit, "lbCreditEdit", "Credits Owed", CreditEdit, "CreditEdit", 1);
  ++r;
  BitBtn3 = Button(p, "BitBtn3", "Ex", "Excl VAT");
  // Typing a cost on the product panel copies its text into this field and into G_CostEdit,
  // replacing what was entered in them.
  pair(lbUEdit, "lbUEdit", "Unit Price", UEdit, "UEdit", 0, false, BitBtn3);
  pair(lbOtherCost, "lbOtherCost", "Other Cost", OtherCostEdit, "OtherCostEdit", 1);
  ++r;
  pair(lbDEdit, "lbDEdit", "Disc%", DEdit, "DEdit", 0);
  pair(lbGCost, "lbGCost", "Cost Price", G_CostEdit, "G_CostEdit", 1);
  ++r;
  // WritePrices sets this field too, so a recalculation on the product panel can change the retail
  // price of the invoice line.
  pair(lbGRetail, "lbGRetail", "Retail Price", GRetailEdit, "GRetailEdit", 0);
  ++r;
  // Nett and gross can't be typed in, while the VAT between them can.
  pair(lbGNet, "lbGNet", "Nett Price", GNetEdit, "GNetEdit", 0, true);
  btnVAT = Button(p, "btnVAT", "VAT", "Calculate VAT");
  pair(lbGVat, "lbGVat", "VAT", GVatEdit, "GVatEdit", 1, false, btnVAT);
  ++r;
  pair(lbGGross, "lbGGross", "Gross Total", GGrossEdit, "GGrossEdit", 0, true);
  ++r;
  // This choice is remembered by LoadSaveOptions; the label list box beside it is not among the
  // options.
  ViewSuppBox = new QCheckBox("view per supplier", p);
  ViewSuppBox->setObjectName("ViewSuppBox");
  LabelListBox = new QCheckBox("Add to label list", p);
  LabelListBox->setObjectName("LabelListBox");
  g->addWidget(ViewSuppBox, r, 0, 1, 2);
  g->addWidget(LabelListBox, r++, 2, 1, 2);
  AddButton = Button(p, "AddButton", "Add Item");
  ProductPanelButton = Button(p, "ProductPanelButton", "Product", "Show or hide the product panel");
  g->addWidget(Row(p, {AddButton, ProductPanelButton}, -1), r++, 0, 1, 4, Qt::AlignLeft);
  // Both field columns get the same factor, so the two pairs grow alike.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  v->addLayout(g);
  v->addStretch();
  GoodsScroll = Scrolled(TabSheet1, GoodsPanel, "GoodsScroll");
}

// This panel sits directly on the tab without a scroll area, since the table in it scrolls by
// itself.
void TUpProdDBForm::BuildDetailsPanel() {
  Panel1 = new QWidget(TabSheet1);
  Panel1->setObjectName("Panel1");
  auto* v = new QVBoxLayout(Panel1);
  v->setContentsMargins(2, 4, 2, 2);
  v->setSpacing(3);
  v->addWidget(Title(Panel1, "lbInvoiceDetails", "Invoice Details"));
  AdvGlowButton8 = Button(Panel1, "AdvGlowButton8", "Edit");
  AdvGlowButton11 = Button(Panel1, "AdvGlowButton11", "Print");
  AdvGlowButton6 = Button(Panel1, "AdvGlowButton6", "Hide");
  v->addWidget(Row(Panel1, {AdvGlowButton8, AdvGlowButton11, AdvGlowButton6}, -1));
  DBGrid2 = new QTableWidget(0, 0, Panel1);
  DBGrid2->setObjectName("DBGrid2");
  // Cells are addressed by position, so code that fills or reads the table depends on this order:
  // STATUS is 0, QTY is 4, TOTAL INCL is 9 and DATECREATED is 23. A column put in the middle
  // shifts all that follow it.
  const QStringList columns{"STATUS",      "DATERECEIVED", "INVDESCRIPTION", "PRODUCTNAME", "QTY",          "BONUS",
                            "COSTPRICE",   "TOTAL",        "VAT",            "TOTAL INCL",  "BALANCE",      "CREDITQTY",
                            "RETAILPRICE", "COMPANYNAME",  "TYPEOFACC",      "POSTDATE",    "INVOICENO",    "LINKTOINVNO",
                            "POSTTIME",    "SELPERKILOGRAM", "FWTM",         "CREDITNOTE",  "CREDITFLAG",   "DATECREATED"};
  // The columns must exist before the labels are set, because labels are given only to columns
  // already there and the table was created with none.
  DBGrid2->setColumnCount(int(columns.size()));
  DBGrid2->setHorizontalHeaderLabels(columns);
  // Cells can be selected but not typed over.
  DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid2->verticalHeader()->setVisible(false);
  // The factor of 1 gives the table all the spare height, so the buttons and the total keep their
  // own.
  v->addWidget(DBGrid2, 1);
  edtInvTotal = ReadOnly(Panel1, "edtInvTotal");
  edtInvTotal->setToolTip("Click here to make payment");
  v->addWidget(edtInvTotal);
}

/*
 * Shows which products lie at which stock locations and lets the user change their counts, prices
 * and price flags. ShowView fills Rows, the data set behind the grid, and notes the view in RInt,
 * from which RefreshLocationView can load the same view again. The click handlers check input and
 * ask first, then do their work inside Safely, which reports a failure and reloads the grid. Most
 * changes to listed rows end in AfterChange, which commits before it reads again. The functions at
 * the end open the form for a product or as a location picker.
 */
#include "pos/stockcounts/LocationFormU.h"

#include <QtGui/QAction>
#include <QtGui/QShortcut>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "platform/Numbers.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/InventorySetup.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/MainUnit.h"
#include "pos/stockcounts/StockSheets.h"
#include "pos/stockservices/EditorLookups.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace stockcounts;
using platform::Currency;

namespace {

// RACKID and TABLEID have no grid column but must be in the data, as RowAt builds the row's
// identity from them.
const QStringList kFields = {"RACKID",     "TABLEID",   "LOCATION",       "PRODUCTNAME",   "QUANTITY",
                             "RETAILPRICE", "BASEPRICE", "USERETAILPRICE", "QUANTITYADDED", "LASTUPDATED"};

QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setMinimumHeight(32);
  return b;
}

// An answer other than Yes counts as a refusal.
bool Yes(const QString& question) {
  return platform::MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

}  // namespace

// Builds the widgets first and connects them afterwards, then reads the list of locations. The
// grid stays empty until the user picks a view or an opener loads a product.
TLocationForm::TLocationForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("LocationForm");
  setWindowTitle("Product Location");
  SetPosition(poScreenCenter);
  resize(960, 600);
  auto* root = new QVBoxLayout(this);

  auto* pick = new QHBoxLayout;
  ProductBox = new TDBLookupBox(this);
  ProductBox->setObjectName("ProductBox");
  ProductBox->SetSource(stock::AllProductsSource());
  ProductBox->setMinimumWidth(260);
  ProductGo = Button("Go", this);
  LocBox = new QComboBox(this);
  LocBox->setObjectName("LocBox");
  LocBox->setMinimumWidth(180);
  LocationGo = Button("Go", this);
  pick->addWidget(new QLabel("Product", this));
  pick->addWidget(ProductBox, 2);
  pick->addWidget(ProductGo);
  pick->addSpacing(12);
  pick->addWidget(new QLabel("Location", this));
  pick->addWidget(LocBox, 1);
  pick->addWidget(LocationGo);
  root->addLayout(pick);

  auto* add = new QHBoxLayout;
  AddLocationEdit = new QLineEdit(this);
  AddLocationEdit->setObjectName("AddLocationEdit");
  AddLocationEdit->setMaxLength(40);
  AddButton = Button("&Add", this);
  EditButton = Button("&Edit", this);
  ViewAllButton = Button("&View All", this);
  add->addWidget(new QLabel("Add Location", this));
  add->addWidget(AddLocationEdit, 1);
  add->addWidget(AddButton);
  add->addWidget(EditButton);
  add->addStretch(1);
  add->addWidget(ViewAllButton);
  root->addLayout(add);

  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  // Cells can't be typed into; a change has to pass through the handlers, which check it and ask
  // for what is missing.
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // The field names are set with no rows, so that the grid's columns and the FieldIndex lookups
  // have something to match before the first query.
  Rows.SetData(kFields, {});
  DBGrid1->SetDataSet(&Rows);
  DBGrid1->Columns = {{"LOCATION", "Location", 120},
                      {"PRODUCTNAME", "Item Name", 220},
                      {"QUANTITY", "In Stock", 70, TAlignment::taRightJustify},
                      {"RETAILPRICE", "Loc Price", 80, TAlignment::taRightJustify, 2},
                      {"BASEPRICE", "Base Price", 80, TAlignment::taRightJustify, 2},
                      {"USERETAILPRICE", "Use Loc Price", 95, TAlignment::taCenter},
                      {"QUANTITYADDED", "Qty Added", 75, TAlignment::taRightJustify},
                      {"LASTUPDATED", "Last added", 165}};
  DBGrid1->RefreshGrid();
  root->addWidget(DBGrid1, 1);

  auto* bottom = new QHBoxLayout;
  SetQtyButton = Button("Set QTY", this);
  SetPriceButton = Button("Set Location Price", this);
  SetPriceFlagButton = Button("Set Location Price Flag", this);
  PrintButton = Button("Print", this);
  ExitButton = Button("Exit", this);
  bottom->addWidget(SetQtyButton);
  bottom->addWidget(SetPriceButton);
  bottom->addWidget(SetPriceFlagButton);
  bottom->addStretch(1);
  bottom->addWidget(PrintButton);
  bottom->addWidget(ExitButton);
  root->addLayout(bottom);
  SetCancelButton(ExitButton);

  PopupMenu1 = new QMenu(this);
  SetToBasePrice1 = PopupMenu1->addAction("Set To Base Price");
  ResetBasePrice1 = PopupMenu1->addAction("Reset Base Price For All Items");
  QMenu* flag = PopupMenu1->addMenu("Set User Price Flag");
  TrueForAll1 = flag->addAction("True for all items");
  FalseForAll1 = flag->addAction("False for all items");
  PopupMenu1->addSeparator();
  SelectAllRows1 = PopupMenu1->addAction("Select All Rows");
  ExportToCSV1 = PopupMenu1->addAction("Export To CSV");

  ProductBox->OnClick = [this] { GetLocation(ProductBox->KeyInt()); };
  connect(ProductGo, &QPushButton::clicked, this, [this] { GetLocation(ProductBox->KeyInt()); });
  // The activated signal comes from a choice by the user and not from code that sets the index. It
  // also fires when the same entry is picked again, which reads the location anew.
  connect(LocBox, &QComboBox::activated, this, [this] { LocationGoClick(); });
  connect(LocationGo, &QPushButton::clicked, this, [this] { LocationGoClick(); });
  // Return moves to the Add button and adds nothing yet, so a name needs a second key press to go
  // through.
  connect(AddLocationEdit, &QLineEdit::returnPressed, this, [this] { AddButton->setFocus(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditButtonClick(); });
  connect(ViewAllButton, &QPushButton::clicked, this, [this] { ViewAllButtonClick(); });
  connect(SetQtyButton, &QPushButton::clicked, this, [this] { SetQtyButtonClick(); });
  connect(SetPriceButton, &QPushButton::clicked, this, [this] { SetPriceButtonClick(); });
  connect(SetPriceFlagButton, &QPushButton::clicked, this, [this] { SetPriceFlagButtonClick(); });
  connect(PrintButton, &QPushButton::clicked, this, [this] { PrintButtonClick(); });
  connect(ExitButton, &QPushButton::clicked, this, [this] { close(); });
  connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SetQtyButtonClick(); });
  // Qt tells the main Return key from the keypad's Enter, so both are bound. The widget context
  // limits them to a focused grid; elsewhere on the form the keys keep their own meaning.
  for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(QKeySequence(key), DBGrid1, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this] { SetQtyButtonClick(); });
  }
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
  connect(SetToBasePrice1, &QAction::triggered, this, [this] { SetToBasePrice1Click(); });
  connect(ResetBasePrice1, &QAction::triggered, this, [this] { ResetBasePrice1Click(); });
  connect(TrueForAll1, &QAction::triggered, this, [this] { SetUseLocationPriceAll(true); });
  connect(FalseForAll1, &QAction::triggered, this, [this] { SetUseLocationPriceAll(false); });
  connect(SelectAllRows1, &QAction::triggered, this, [this] { SelectAllRows1Click(); });
  connect(ExportToCSV1, &QAction::triggered, this, [this] { ExportToCSV1Click(); });

  // No product and no location chosen yet; the list of locations is read.
  try {
    // A failed read is reported and the form still opens, with an empty location list.
    LoadLocations();
  } catch (const platform::Exception& e) {
    ShowStoreReadFailure(e);
  }
}

// Rows is destroyed before the base class deletes the child widgets, so the grid has to let go of
// it here or it would be left pointing at a dead data set.
TLocationForm::~TLocationForm() { DBGrid1->SetDataSet(nullptr); }

// The main transaction is started before the connection is handed out, so the reads and writes
// made through it belong to that transaction.
QSqlDatabase TLocationForm::Db() const {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// Runs a piece of work and keeps its exceptions out of Qt's event loop. A return inside the work
// leaves only the work: statements after the Safely call still run, after a failure too.
template <class F>
void TLocationForm::Safely(const QString& pWhat, F&& pWork) {
  try {
    pWork();
  } catch (const std::exception& e) {
    platform::ShowMessage(pWhat + "\n" + Reason(e));
    // The grid may show values that were not stored, so it is read again. A second failure is
    // swallowed, as the user has already been told of the first.
    try {
      RefreshLocationView();
    } catch (const std::exception&) {
    }
  }
}

// ---- the views ----

void TLocationForm::ShowView(TLocationView pView, const QVariant& pValue) {
  // Noted before the query runs, so a refresh after a failure tries the view that was asked for
  // and not the one before it.
  RInt = int(pView);
  const platform::WaitCursor wait;
  // The view of all locations has no parameter; the other two take exactly one, a product id or a
  // location name.
  QSqlQuery q = ExecSql(Db(), LocationViewSql(pView), pView == TLocationView::All ? QVariantList() : QVariantList{pValue});
  // Selected rows are remembered by bookmark and would point at unrelated rows once new data is
  // loaded.
  DBGrid1->ClearSelection();
  Rows.LoadFrom(q);
  DBGrid1->RefreshGrid();
}

void TLocationForm::GetLocation(int ans) {
  Safely("The product's locations could not be read.", [&] { ShowView(TLocationView::Product, ans); });
}

void TLocationForm::ViewAllButtonClick() {
  Safely("The locations could not be read.", [&] { ShowView(TLocationView::All, {}); });
}

void TLocationForm::LocationGoClick() {
  Safely("The location could not be read.", [&] { ShowView(TLocationView::Location, ChosenLocation()); });
}

// Rebuilds the list and puts the former choice back. The search is exact, so a location that was
// renamed or has gone leaves nothing chosen.
void TLocationForm::LoadLocations() {
  const QString chosen = ChosenLocation();
  const QStringList names = StockLocationNames(Db());
  // Keeps the combo box silent while it is emptied and refilled, so no listener sees a passing
  // state.
  const QSignalBlocker quiet(LocBox);
  LocBox->clear();
  LocBox->addItems(names);
  LocBox->setCurrentIndex(chosen.isEmpty() ? -1 : LocBox->findText(chosen));
}

void TLocationForm::ChooseLocation(const QString& pName) {
  const QSignalBlocker quiet(LocBox);
  // This match ignores case, so "shelf a" selects "Shelf A". An unknown name gives -1 and clears
  // the choice.
  LocBox->setCurrentIndex(LocBox->findText(pName, Qt::MatchFixedString));
}

QString TLocationForm::ChosenLocation() const { return LocBox->currentIndex() >= 0 ? LocBox->currentText() : QString(); }

// Loads the current view again with the choices the boxes hold now, then the location list, and
// returns to the same row number. That may be a different product if the order changed.
void TLocationForm::RefreshLocationView() {
  // Read before the reload, which replaces the rows and the grid's position.
  const int row = CurrentRow();
  switch (TLocationView(RInt)) {
    case TLocationView::All:
      ShowView(TLocationView::All, {});
      break;
    case TLocationView::Location:
      ShowView(TLocationView::Location, ChosenLocation());
      break;
    case TLocationView::Product:
      ShowView(TLocationView::Product, ProductBox->KeyInt());
      break;
  }
  LoadLocations();
  if (row >= 0 && Rows.RecordCount() > 0) {
    // Keeps the position inside the new list: with row 7 current and 7 rows left, the result is
    // row 6, the last one.
    const int at = std::min(row, Rows.RecordCount() - 1);
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(at, 0));
  }
}

// Returns -1 only for an empty list. With rows but no valid current cell it falls back to row 0,
// so the handlers need no other test.
int TLocationForm::CurrentRow() const {
  if (Rows.RecordCount() == 0) return -1;
  const QModelIndex i = DBGrid1->currentIndex();
  return i.isValid() && i.row() < Rows.RecordCount() ? i.row() : 0;
}

// Expects a row position in the visible order, not a bookmark. The values are copied, so the
// result stays good after the data set is reloaded.
RLocationRow TLocationForm::RowAt(int pRow) const {
  const auto value = [&](const char* f) { return Rows.Value(pRow, Rows.FieldIndex(f)); };
  return {value("RACKID").toInt(), value("TABLEID").toInt(), value("LOCATION").toString()};
}

// Takes what the current view lists, whatever is selected, so the view decides how far a change
// for all items reaches.
QList<RLocationRow> TLocationForm::ListedRows() const {
  QList<RLocationRow> rows;
  for (int r = 0; r < Rows.RecordCount(); ++r) rows << RowAt(r);
  return rows;
}

// The commit comes before the reload. Callers reach this only after their write has succeeded,
// except CountRows, which calls it in a step of its own.
void TLocationForm::AfterChange() {
  if (MainForm) MainForm->CommitWork();
  const int row = CurrentRow();
  // In the product view with no product chosen, the reload would ask for no real product and empty
  // the grid; the current row's product is put into the box first.
  if (RInt == int(TLocationView::Product) && ProductBox->KeyInt() <= 0 && row >= 0)
    ProductBox->SetKeyValue(RowAt(row).ProductID);
  RefreshLocationView();
}

// ---- products at locations ----

void TLocationForm::AddButtonClick() {
  // A typed name takes precedence over the one chosen in the list. Both are checked for reserved
  // names first, so a chosen main store stops the call even when another name was typed.
  const QString typed = AddLocationEdit->text().trimmed();
  if (IsReservedLocationName(typed)) {
    platform::ShowMessage(ReservedNameText(typed));
    return;
  }
  if (IsMainStoreName(ChosenLocation())) {
    platform::ShowMessage(ReservedNameText("Main Store"));
    return;
  }
  const int product = ProductBox->KeyInt();
  const QString productName = ProductBox->Text();
  Safely("The location could not be added.", [&] {
    const QString listed = ChosenLocation();
    if (!typed.isEmpty()) {
      // A location is always a product's.
      if (product <= 0) {
        platform::ShowMessage("Select a Product and a Location!");
        return;
      }
      const QSqlDatabase db = Db();
      // The product is there already, so the call shows the current state and asks nothing.
      if (HasLocation(db, product, typed)) {
        RefreshLocationView();
        return;
      }
      // A name that is already known is taken over as KnownLocation returns it, which avoids a
      // second spelling of one place; an unknown name is used as typed.
      QString name = KnownLocation(db, typed);
      if (!name.isEmpty()) ChooseLocation(name);
      else name = typed;
      if (platform::MessageDlg("Add " + productName + " to the location " + name, platform::MsgType::Confirmation,
                               platform::mbYesNo) == platform::mrNo)
        return;
      const QString stored = AddToLocation(product, name);
      // The refresh rebuilds the list of locations. The stored name can be selected only after
      // that, since it may not have been in the list before.
      RefreshLocationView();
      ChooseLocation(stored);
      AddLocationEdit->clear();
      return;
    }
    // Without typed text the chosen location is used. The view is refreshed even when the user
    // declines.
    if (product > 0 && !listed.isEmpty()) {
      if (HasLocation(Db(), product, listed)) {
        RefreshLocationView();
        return;
      }
      if (Yes("Add " + productName + " to the location " + listed)) AddToLocation(product, listed);
      RefreshLocationView();
      ChooseLocation(listed);
      return;
    }
    // Reached with no typed name when the product, the location or both are missing.
    platform::ShowMessage("Select a Product and a Location!");
  });
}

void TLocationForm::EditButtonClick() {
  const QString old = ChosenLocation();
  if (IsMainStoreName(old)) {
    platform::ShowMessage(ReservedNameText("Main Store"));
    return;
  }
  if (old.trimmed().isEmpty()) {
    platform::ShowMessage("Select a location to edit");
    return;
  }
  // The dialog starts with the present name and writes the answer into the same variable; the old
  // name is kept apart for the rename.
  QString name = old;
  if (!platform::Dialogs::Instance().InputQuery("Location Name", "Enter new name", name)) return;
  // The new name is tested as well as the old one, so a location can't be turned into the main
  // store.
  if (IsMainStoreName(name)) {
    platform::ShowMessage(ReservedNameText("Main Store"));
    return;
  }
  if (name.trimmed().isEmpty()) return;
  Safely("The location could not be renamed; nothing was changed.", [&] {
    if (!RenameLocation(old, name)) return;
    // The order matters: the new name has to be in the list before it can be chosen, and it has to
    // be chosen before the refresh, because the location view reads its parameter from the box.
    LoadLocations();
    ChooseLocation(StoredLocationName(name));
    RefreshLocationView();
  });
}

// ---- counts ----

void TLocationForm::SetQtyButtonClick() {
  if (Rows.RecordCount() == 0) return;
  // One selected row is handled like none: the count goes to the current row, without the question
  // about several items.
  if (DBGrid1->SelectedRows.size() < 2) {
    SetCountedQtyCurrent();
    return;
  }
  if (!Yes("Qty adjustment will apply to all the selected items?")) return;
  // A count is booked for a single location, and this view can mix several, so a multiple
  // selection is refused here.
  if (RInt == int(TLocationView::All)) {
    platform::ShowMessage("Please select 1 location at a time");
    return;
  }
  SetCountedQtySelected();
}

void TLocationForm::SetCountedQtyCurrent() {
  if (CurrentRow() >= 0) CountRows({CurrentRow()});
}

void TLocationForm::SetCountedQtySelected() {
  QList<int> rows;
  const QList<int>& visible = Rows.VisibleBookmarks();
  // The selection holds bookmarks while CountRows wants visible positions, so each is looked up.
  // Rows that are no longer visible are dropped, and if none is left nothing happens.
  for (int bookmark : DBGrid1->SelectedRows)
    if (const qsizetype at = visible.indexOf(bookmark); at >= 0) rows << int(at);
  if (!rows.isEmpty()) CountRows(rows);
}

// Asks for the reason before the quantity and gives up without a write when either is missing. The
// location and the suggested quantity come from the current row, and the one number entered is
// used for the rows passed in.
void TLocationForm::CountRows(const QList<int>& pRows) {
  QString reason;
  if (!platform::Dialogs::Instance().InputQuery("Reason", "Qty adjustment reason", reason)) return;
  if (reason.trimmed().isEmpty()) {
    platform::ShowMessage("Please enter a reason");
    return;
  }
  const int current = CurrentRow();
  const QString location = RowAt(current).Location;
  if (location.trimmed().isEmpty()) return;
  const QVariant held = Rows.Value(current, Rows.FieldIndex("QUANTITY"));
  // Twelve digits keep large counts readable: 1234567 stays as it is, where the default of six
  // would give 1.23457e+06. A missing quantity offers an empty field instead of 0.
  QString text = held.isNull() ? QString() : QString::number(held.toDouble(), 'g', 12);
  if (!platform::Dialogs::Instance().InputQuery("Change qty", "Set Counted QTY", text) || text.trimmed().isEmpty())
    return;
  const std::optional<double> counted = platform::Number(text);
  if (!counted) {
    platform::ShowMessage("Only enter numbers");
    return;
  }
  // The row numbers are turned into copied identities before the booking starts, so the work does
  // not depend on the grid's order.
  QList<RLocationRow> rows;
  for (int r : pRows) rows << RowAt(r);
  Safely("The count could not be booked; nothing was changed.", [&] {
    Rows.DisableControls();
    // Its destructor switches the controls on again when the booking throws, too. That happens
    // before Safely handles the exception, so the reload there can draw.
    struct RShow {
      TClientDataSet& Rows;
      ~RShow() { Rows.EnableControls(); }
    } show{Rows};
    CountAtLocation(rows, location, *counted, reason.trimmed());
  });
  // Kept apart from the booking so that a failed reload is reported as a reading error and not as
  // a count that was not booked.
  Safely("The locations could not be read.", [&] { AfterChange(); });
}

// ---- location prices ----

void TLocationForm::SetPriceButtonClick() {
  const int row = CurrentRow();
  if (row < 0 || RowAt(row).Location.trimmed().isEmpty()) return;
  QString text = Currency::FromVariant(Rows.Value(row, Rows.FieldIndex("RETAILPRICE"))).Format(2);
  if (!platform::Dialogs::Instance().InputQuery("Retail Price", "Set Retail Price", text)) return;
  // Text that is no amount gives no value and stops here; the stored price stays as it was.
  const std::optional<Currency> price = Currency::Parse(text.trimmed());
  if (!price) {
    platform::ShowMessage("Only currency values");
    return;
  }
  Safely("The location price could not be set.", [&] {
    SetLocationPrice(RowAt(row), *price);
    AfterChange();
  });
}

void TLocationForm::SetPriceFlagButtonClick() {
  const int row = CurrentRow();
  if (row < 0) return;
  Safely("The location price flag could not be set.", [&] {
    // Turns the flag of the current row round, whereas the two menu entries for all items set a
    // fixed value.
    ToggleUseLocationPrice(RowAt(row));
    AfterChange();
  });
}

void TLocationForm::SetToBasePrice1Click() {
  const int row = CurrentRow();
  if (row < 0) return;
  Safely("The base price could not be set.", [&] {
    SetToBasePrice({RowAt(row)});
    AfterChange();
  });
}

void TLocationForm::ResetBasePrice1Click() {
  if (!Yes("Base price will be set for all the displayed items?")) return;
  Safely("The base prices could not be set; nothing was changed.", [&] {
    // The row list is built from what is displayed at this moment, before AfterChange loads it
    // again.
    SetToBasePrice(ListedRows());
    AfterChange();
  });
}

void TLocationForm::SetUseLocationPriceAll(bool pUse) {
  if (!Yes("Update all the displayed items use location price flag?")) return;
  Safely("The location price flags could not be set; nothing was changed.", [&] {
    // Rows that already have the wanted value are passed along too, so a mixed list ends up
    // uniform.
    SetUseLocationPrice(ListedRows(), pUse);
    AfterChange();
  });
}

// ---- print and export ----

void TLocationForm::PrintButtonClick() { StockPerLocationReport(Rows).ShowPreview(); }

void TLocationForm::SelectAllRows1Click() {
  // The main form does the selecting; without one the menu entry does nothing.
  if (MainForm) MainForm->SelectAllRows(DBGrid1);
}

void TLocationForm::ExportToCSV1Click() {
  if (!MainForm) return;
  MainForm->ClearCSVBOX();
  // The file is saved only when the export reports success.
  if (MainForm->ExportToCSV(DBGrid1, "Product Locations", false, QString())) MainForm->SaveCSV_FILE("Product_Locations.CSV");
}

// ---- openers ----

namespace stockcounts {

// A product id above 0 is put into the box and its locations are loaded before the form appears.
// With another value the form opens without rows. The call returns when the form is closed.
void ShowProductLocations(QWidget* pOwner, int pProductID) {
  TLocationForm form(pOwner);
  if (pProductID > 0) {
    form.ProductBox->SetKeyValue(pProductID);
    form.GetLocation(pProductID);
  }
  form.ShowModal();
}

// Fills two function hooks of the inventory screens, which can then open this form without
// depending on it. It has to run before those hooks are used.
void InstallProductLocations() {
  inventory::TInventoryScreens::ShowLocations = [](TViewPForm& owner, int pid) { ShowProductLocations(&owner, pid); };
  TViewPForm::ChooseLocation = [](TViewPForm& owner) {
    TLocationForm form(&owner);
    form.ShowModal();
    // The form outlives its modal run inside this function, so the box can still be read. The
    // result is the location chosen at closing, or an empty string for none.
    return form.ChosenLocation();
  };
}

}  // namespace stockcounts

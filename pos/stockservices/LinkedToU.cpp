#include "pos/stockservices/LinkedToU.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHeaderView>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/ProductRemoval.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const QStringList kFields{"COMPANYNAME", "RELATEDSUPPPID", "SUPPLIERID"};

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

TLinkToForm::TLinkToForm(QWidget* owner) : platform::Form(owner) {
  setObjectName("LinkToForm");
  setWindowTitle("Product linked to suppliers...");
  SetPosition(poOwnerFormCenter);
  resize(620, 480);
  auto* root = new QVBoxLayout(this);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  TabAllProducts = new QWidget;
  TabPerSupplier = new QWidget;
  PageControl1->addTab(TabAllProducts, "All Products");
  PageControl1->addTab(TabPerSupplier, "Products per supplier");
  {
    auto* form = new QFormLayout(TabAllProducts);
    Label1 = Caption("Product Name", TabAllProducts);
    ProductBox = new TDBLookupBox(TabAllProducts);
    ProductBox->setObjectName("ProductBox");
    form->addRow(Label1, ProductBox);
  }
  {
    auto* form = new QFormLayout(TabPerSupplier);
    Label2 = Caption("Supplier", TabPerSupplier);
    CompNameBox = new TDBLookupBox(TabPerSupplier);
    CompNameBox->setObjectName("CompNameBox");
    form->addRow(Label2, CompNameBox);
    Label3 = Caption("Product Name", TabPerSupplier);
    SProdBox = new TDBLookupBox(TabPerSupplier);
    SProdBox->setObjectName("SProdBox");
    form->addRow(Label3, SProdBox);
  }
  for (TDBLookupBox* box : {ProductBox, CompNameBox, SProdBox}) box->setMinimumWidth(360);
  root->addWidget(PageControl1);

  DBGrid1 = new TDBGrid(this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  Suppliers.SetData(kFields, {});
  DBGrid1->SetDataSet(&Suppliers);
  DBGrid1->Columns = {{"COMPANYNAME", "Supplier", 420, TAlignment::taLeftJustify}};
  DBGrid1->RefreshGrid();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  root->addWidget(DBGrid1, 1);

  auto* buttons = new QHBoxLayout;
  DelButton = new QPushButton("Delete", this);
  DelButton->setObjectName("DelButton");
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  for (QPushButton* b : {DelButton, CloseButton}) b->setMinimumSize(110, 40);
  buttons->addWidget(DelButton);
  buttons->addStretch(1);
  buttons->addWidget(CloseButton);
  root->addLayout(buttons);
  DelButton->setVisible(false);
  SetCancelButton(CloseButton);

  // The lists read a page at a time; a store of any size opens at once.
  ProductBox->SetSource(stock::AllProductsSource());
  CompNameBox->SetSource(stock::SupplierListSource());
  ProductBox->OnClick = [this] { ProductBoxClick(); };
  CompNameBox->OnClick = [this] { CompNameBoxClick(); };
  SProdBox->OnClick = [this] { SProdBoxClick(); };
  connect(DelButton, &QPushButton::clicked, this, [this] { DelButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrClose); close(); });
}

TLinkToForm::~TLinkToForm() { DBGrid1->SetDataSet(nullptr); }

void TLinkToForm::FormShow() {
  PageControl1->setCurrentWidget(TabAllProducts);
  ShowProductSuppliers();
}

void TLinkToForm::ShowProductSuppliers() {
  QList<QVariantList> rows;
  const QVariant key = ProductBox->KeyValue();
  if (key.isValid() && !key.isNull() && key.toInt() != -1) {
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      for (const stock::RSupplierLink& l : stock::ProductSuppliers(dmDBConnection->QueltoDBConnection.Db(), key.toInt()))
        rows << QVariantList{l.CompanyName, l.LinkID, l.SupplierID};
    } catch (const platform::Exception& e) {
      dmDBConnection->QueltoDBConnection.DropIfLost();
      ShowStoreReadFailure(e);
      rows.clear();
    }
  }
  Suppliers.SetData(kFields, rows);
  DBGrid1->RefreshGrid();
  if (!rows.isEmpty()) DBGrid1->selectRow(0);
  DelButton->setVisible(rows.size() > 1);
}

void TLinkToForm::ProductBoxClick() { ShowProductSuppliers(); }

void TLinkToForm::CompNameBoxClick() {
  const int supplier = CompNameBox->KeyInt();
  try {
    SProdBox->SetSource(stock::SupplierProductsSource(supplier));
  } catch (const platform::Exception& e) {
    dmDBConnection->QueltoDBConnection.DropIfLost();
    ShowStoreReadFailure(e);
  }
  SProdBox->Clear();
}

void TLinkToForm::SProdBoxClick() {
  ProductBox->SetKeyValue(SProdBox->KeyValue());
  ShowProductSuppliers();
}

void TLinkToForm::DelButtonClick() {
  if (Suppliers.RecordCount() < 2) return;
  int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
  if (row < 0 || row >= Suppliers.RecordCount()) row = 0;
  const QString company = Suppliers.Value(row, Suppliers.FieldIndex("COMPANYNAME")).toString();
  const int link = Suppliers.Value(row, Suppliers.FieldIndex("RELATEDSUPPPID")).toInt();
  const int product = ProductBox->KeyInt();
  if (platform::MessageDlg("Remove " + ProductBox->Text() + " from " + company + "?", platform::MsgType::Warning,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    // The product's last link stays even when another till removed its other one meanwhile.
    RunWriteUnit([&](const QSqlDatabase& db) { stock::RemoveSupplierLinkKeepingOne(db, product, link); });
  } catch (const platform::Exception& e) {
    const bool lost = dmDBConnection->QueltoDBConnection.LinkLost();
    platform::MessageDlg("The link could not be removed.\n" + (lost ? QString::fromLatin1(kLostLinkMessage) : e.Message()) +
                             "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  ShowProductSuppliers();
}

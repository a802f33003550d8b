// The stock item editor's "Supplier..." tab: adding, loading, saving, renaming and exporting suppliers.
// What a supplier is and how it is written lives in SupplierRecord.h; the list of suppliers is the one
// every supplier box shows.
#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QFocusEvent>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Dialogs.h"
#include "pos/core/DBGrid.h"
#include "pos/core/DBLookupBox.h"
#include "pos/core/DMUnit.h"
#include "pos/core/DataModuleBase.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ButtonEditU.h"
#include "pos/stockservices/EditorLookups.h"
#include "pos/stockservices/StockItemEditor.h"
#include "pos/stockservices/UpDateProductDBU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

using R = stock::RSupplierRecord;

struct RTabField {
  QLineEdit* Edit;
  QString R::*Field;
};

QSqlDatabase SupplierDb() {
  if (!dmDBConnection) throw EDatabaseError("There is no store database connection.");
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

// A yes/no box shows its stored value: "yes" the first entry, "no" the second, nothing for an empty one;
// any other value leaves it as it was.
void ShowYesNo(QComboBox* box, const QString& stored) {
  if (stored == QLatin1String("yes")) box->setCurrentIndex(0);
  else if (stored == QLatin1String("no")) box->setCurrentIndex(1);
  else if (stored.isEmpty()) box->setCurrentIndex(-1);
}

// The supplier list as every supplier box shares it, with each supplier's bank details.
QString SupplierListSql() {
  for (const RNamedQuery& q : NamedQueryCatalogue())
    if (QLatin1String(q.Module) == QLatin1String("TDataModule3") && QLatin1String(q.Name) == QLatin1String("SortSupplierQuery"))
      return QString::fromUtf8(q.SQL);
  throw EDatabaseError("The supplier list is missing.");
}

}  // namespace

int TUpProdDBForm::SupplierListRow() const { return EditCompBox->KeyInt(0); }

void TUpProdDBForm::SetSupplierNameMode(bool pNew) {
  NameLabel->setText(pNew ? "NEW supplier name" : "Supplier name");
  NameLabel->setStyleSheet(pNew ? "color: red;" : "color: blue;");
}

namespace {

QList<RTabField> TabFields(const TUpProdDBForm& f) {
  return {{f.CompNameEdit, &R::CompanyName},    {f.SCodeEdit, &R::SupplierCode},      {f.VatRegEdit, &R::VatRegNo},
          {f.CoRegEdit, &R::CoRegNo},           {f.AccNoEdit, &R::AccNumber},         {f.StEdit, &R::STDate},
          {f.edtConsignment, &R::Consignment},  {f.PhoneEdit, &R::Phone},             {f.FaxEdit, &R::Fax},
          {f.MobileEdit, &R::Mobile},           {f.EmailEdit, &R::Email},             {f.WebEdit, &R::WebAdd},
          {f.ContactEdit, &R::Contact},         {f.CompAddEdit, &R::PhysicalAddress}, {f.BuildingEdit, &R::Building},
          {f.CityPHEdit, &R::CityPH},           {f.PCPHEdit, &R::PostalCodePH},       {f.PostalEdit, &R::PostalAddress},
          {f.CityPAEdit, &R::CityPA},           {f.PCPAEdit, &R::PostalCodePA},       {f.StateEdit, &R::State},
          {f.ZipEdit, &R::ZipCode},             {f.CountryEdit, &R::Country},         {f.BAccNameEdit, &R::AccName},
          {f.BNameEdit, &R::BankName},          {f.AccTypeEdit, &R::AccountType},     {f.AccNumEdit, &R::AccountNumber},
          {f.BCodeEdit, &R::BranchCode}};
}

}  // namespace

stock::RSupplierRecord TUpProdDBForm::SupplierFromTab() const {
  R r;
  for (const RTabField& t : TabFields(*this)) r.*t.Field = t.Edit->text();
  r.VatReg = VATBox->currentText();
  r.TypeOfAcc = TypeEdit->currentText();
  return r;
}

void TUpProdDBForm::SupplierToTab(const stock::RSupplierRecord& r) {
  for (const RTabField& t : TabFields(*this)) t.Edit->setText(r.*t.Field);
  ShowYesNo(VATBox, r.VatReg);
  ShowYesNo(TypeEdit, r.TypeOfAcc);
}

// "Add new supplier": the tab emptied for a new supplier.
void TUpProdDBForm::Button4Click() {
  SetSupplierNameMode(true);
  SupplierToTab({});
  VATBox->setCurrentIndex(VATBox->findText("yes"));
  TypeEdit->setCurrentIndex(TypeEdit->findText("yes"));
  CompNameEdit->setText("Enter new supplier name here");
}

// The supplier list's current row loaded into the tab.
void TUpProdDBForm::EditCompBoxClick() {
  SetSupplierNameMode(false);
  stock::GuardedRead([&] {
    const int id = SupplierListRow();
    std::optional<R> r = id > 0 ? stock::LoadSupplier(SupplierDb(), id) : std::nullopt;
    SupplierToTab(r.value_or(R{}));
    // The inventory screen's list would follow here; it is not in this version.
  });
}

void TUpProdDBForm::CompNameEditExit() {
  const QString name = CompNameEdit->text().trimmed();
  std::optional<int> found;
  try {
    if (!name.isEmpty()) found = stock::FindSupplierByName(SupplierDb(), name, false);
  } catch (const platform::Exception&) {
    // Only the caption depends on it.
  }
  SetSupplierNameMode(!found);
  if (found) EditCompBox->SetKeyValue(*found);
}

void TUpProdDBForm::ReopenSupplierList() {
  stock::GuardedRead([&] {
    const auto suppliers = stock::SupplierListSource();
    for (TDBLookupBox* box : {EditCompBox, CompNameBox, SuppBox}) box->SetSource(suppliers);
  });
}

// "&Save": the supplier and its bank details checked and written.
void TUpProdDBForm::AddCompButtonClick() {
  const auto refuse = [&](QComboBox* box, const QString& text) {
    platform::MessageDlg(text, platform::MsgType::Information, platform::mbOK);
    if (IsSupplierTabActive()) box->setFocus();
  };
  if (VATBox->currentText().isEmpty()) return refuse(VATBox, "Please indicate if the company is vat registered!");
  if (TypeEdit->currentText().isEmpty()) return refuse(TypeEdit, "Please indicate if company is a creditor!");
  bool whole = false;
  StEdit->text().trimmed().toInt(&whole);
  if (!whole) StEdit->setText("31");

  if (stock::SaveSupplier(SupplierFromTab())) {
    Button4Click();
    if (IsSupplierTabActive() && CompNameEdit->isVisible()) CompNameEdit->setFocus();
  }
  // With the server gone the lists stay as they are; the message said so already.
  if (!(dmDBConnection && dmDBConnection->QueltoDBConnection.LinkLost())) ReopenSupplierList();
  // The inventory screen's supplier box and list would follow the saved supplier; it is not in this version.
}

// "<- edit": the inventory screen renames the supplier shown, then the tab shows it again.
void TUpProdDBForm::Button6Click() {
  if (EditCompBox->Text().isEmpty()) {
    platform::ShowMessage("Select a company first");
    return;
  }
  if (!FrameUse) stock::ChangeCompName(EditCompBox->KeyInt(0));
  EditCompBoxClick();
}

// "Export": every supplier with its bank details to "SupplierList.CSV".
void TUpProdDBForm::Button1Click() {
  if (!MainForm) return;
  stock::GuardedRead([&] {
    MainForm->ClearCSVBOX();
    TClientDataSet list;
    QSqlQuery q = ExecSql(SupplierDb(), SupplierListSql());
    list.LoadFrom(q);
    // Without columns of its own the grid shows every field of the list.
    DBGrid1->Columns.clear();
    for (const QString& field : list.FieldNames()) DBGrid1->Columns << TColumn{field, field};
    DBGrid1->SetDataSet(&list);
    MainForm->SelectAllRows(DBGrid1);
    const bool rows = MainForm->ExportToCSV(DBGrid1, "Supplier List", false, QString());
    DBGrid1->SetDataSet(nullptr);
    DBGrid1->Columns.clear();
    if (rows) MainForm->SaveCSV_FILE("SupplierList.CSV");
  });
}

void TUpProdDBForm::ConnectSupplierTab() {
  EditCompBox->OnClick = [this] { EditCompBoxClick(); };
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(CreateSupplier1, &QAction::triggered, this,
          [] { QDesktopServices::openUrl(QUrl(HelpPageUrl("/queltoPOS/help/CreatingASupplier.html"))); });
  // Each field takes no more than its column holds.
  for (const RTabField& t : TabFields(*this)) {
    for (const auto& columns : {stock::SupplierTextColumns(), stock::SupplierBankColumns()})
      for (const stock::RSupplierColumn& c : columns)
        if (c.Field == t.Field) t.Edit->setMaxLength(c.Width);
  }
  StEdit->setMaxLength(10);

  // Enter moves along the tab; a field that is hidden is skipped.
  const auto next = [this](QWidget* to, bool ifVisible) {
    return [this, to, ifVisible]() -> QWidget* { return ifVisible ? IfVisible(to) : to; };
  };
  const struct {
    QWidget* from;
    QWidget* to;
    bool ifVisible;
  } chain[] = {
      {EditCompBox, CompNameEdit, true}, {CompNameEdit, SCodeEdit, true},   {SCodeEdit, VATBox, false},
      {VATBox, VatRegEdit, false},       {VatRegEdit, CoRegEdit, false},    {CoRegEdit, TypeEdit, false},
      {TypeEdit, AccNoEdit, false},      {AccNoEdit, StEdit, false},        {StEdit, edtConsignment, false},
      {edtConsignment, PhoneEdit, false}, {PhoneEdit, FaxEdit, true},       {FaxEdit, MobileEdit, true},
      {MobileEdit, EmailEdit, true},     {EmailEdit, WebEdit, true},        {WebEdit, ContactEdit, true},
      {ContactEdit, BAccNameEdit, false}, {BAccNameEdit, BNameEdit, false}, {BNameEdit, AccTypeEdit, false},
      {AccTypeEdit, AccNumEdit, false},  {AccNumEdit, BCodeEdit, false},    {BCodeEdit, CompAddEdit, false},
      {CompAddEdit, BuildingEdit, true}, {BuildingEdit, CityPHEdit, false}, {CityPHEdit, PCPHEdit, false},
      {PCPHEdit, PostalEdit, false},     {PostalEdit, CityPAEdit, false},   {CityPAEdit, PCPAEdit, false},
      {PCPAEdit, StateEdit, false},      {StateEdit, ZipEdit, false},       {ZipEdit, CountryEdit, false},
      {CountryEdit, PhoneEdit, false},
  };
  for (const auto& step : chain) OnEnter(step.from, next(step.to, step.ifVisible));

  // Leaving the name field tells whether it names a supplier already (not a message box taking the window).
  class TNameExit : public QObject {
  public:
    explicit TNameExit(TUpProdDBForm* f) : QObject(f), fForm(f) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) fForm->CompNameEditExit();
      }
      return false;
    }

  private:
    TUpProdDBForm* fForm;
  };
  CompNameEdit->installEventFilter(new TNameExit(this));
}

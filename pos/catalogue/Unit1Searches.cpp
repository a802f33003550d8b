// The finder's searches, the product details, its commands and the cloud catalogue search.
#include <QtCore/QCoreApplication>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "pos/promotions/DiscProductU.h"
#include "pos/sales/PasswordU.h"
#include "pos/settings/SelectDateU.h"
#include "pos/framing/QuickFindU.h"
#include "shared/ConnectionThreadU.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace {

// The database searches turn the search boxes into a finder::RStatement that the fRows model
// opens, so the grid shows whatever statement was opened last. The current grid row then drives
// the details, the picture and the commands, which read its PRODUCTID from the same model. The
// detail panels read through Run, which starts the main transaction before its query. The cloud
// search fills the model with SetRows instead, and fManageCon_ItemSearch stays set from the
// request until VoskSearchDone has dealt with the reply.
QSqlQuery Run(const finder::RStatement& s) {
  dmDBConnection->MainTransaction.StartTransaction();
  return ExecSql(dmDBConnection->QueltoDBConnection.Db(), s.Sql, s.Params);
}

}  // namespace

// ---- the rows shown ----

int TPriceListForm::CurrentRow() const {
  const QModelIndex i = DBGrid1->currentIndex();
  if (i.isValid()) return i.row();
  // With no current cell the first row stands in, so the details and commands work on a fresh list
  // before anything is clicked. An empty list gives -1.
  return fRows->Count() > 0 ? 0 : -1;
}

// Gives 0 for an empty list, and also when PRODUCTID is null or no number, because toInt yields 0
// then. ShowPicture relies on this when it asks for pid > 0.
int TPriceListForm::CurrentProductID() const {
  const int row = CurrentRow();
  return row < 0 ? 0 : fRows->Value(row, "PRODUCTID").toInt();
}

QList<int> TPriceListForm::SelectedGridRows() const {
  QList<int> rows;
  for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows()) rows << i.row();
  // selectedRows() promises no order, so the sort is what gives callers the rows in grid order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TPriceListForm::ShowStatement(const finder::RStatement& statement) {
  platform::WaitCursor wait;
  try {
    fRows->Open(statement);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  // The first row is made current so that the details and the picture have a product. After a
  // failed open this is not reached and the current row is left alone.
  if (fRows->Count() > 0) DBGrid1->setCurrentIndex(fRows->index(0, 0));
}

void TPriceListForm::ViewAll() {
  // Both boxes are emptied because the full list has neither filter. A category left standing
  // would also narrow the next timed phrase search, see SearchTimerTimer.
  CatDBComboBox->setCurrentIndex(-1);
  SupplierLookup->setCurrentIndex(-1);
  ShowStatement(finder::ProductList());
}

void TPriceListForm::NameStartSearch() {
  // The column is hidden by its position in the model, so a change to the order of the model's
  // columns changes which one this hides.
  DBGrid1->setColumnHidden(6, true);
  fVoskProducts = false;
  if (FindEdit->text().trimmed().isEmpty()) ViewAll();
  else ShowStatement(finder::NameStart(FindEdit->text()));
}

void TPriceListForm::PhraseSearch() {
  DBGrid1->setColumnHidden(6, true);
  fVoskProducts = false;
  ShowStatement(finder::PhraseSearch(PhraseEdit->text()));
}

void TPriceListForm::SearchTimerTimer() {
  // Stopped first, so one burst of typing gives one search even if the timer repeats. fTimerBox
  // picks the search: an empty name box lists everything, while an empty phrase box leaves the
  // list alone.
  SearchTimer->stop();
  if (fTimerBox == FindEdit) {
    NameStartSearch();
  } else if (fTimerBox == PhraseEdit && !PhraseEdit->text().isEmpty()) {
    const QString category = CatDBComboBox->currentText().trimmed();
    // With a category chosen the phrase is searched within that category; without one it goes
    // through PhraseSearch.
    if (!category.isEmpty()) ShowStatement(finder::CategoryList(CatDBComboBox->currentText(), PhraseEdit->text()));
    else PhraseSearch();
  }
  ShowPicture();
}

void TPriceListForm::CategoryFilter() {
  if (CatDBComboBox->currentText().trimmed().isEmpty()) return;
  ShowStatement(finder::CategoryList(CatDBComboBox->currentText(), QString()));
}

void TPriceListForm::SupplierList() {
  if (SupplierLookup->currentIndex() < 0) return;
  // The supplier list takes the place of a category list. If the category stayed chosen, the next
  // timed phrase search would silently fall back to it.
  CatDBComboBox->setCurrentIndex(-1);
  ShowStatement(finder::SupplierList(SupplierLookup->currentData().toInt()));
}

// Tries the typed code first and then, if nothing is found, the product part of a price or weight
// barcode. The lookup flag picks the statement for both tries. A database error is shown and
// returns false without touching the status text.
bool TPriceListForm::RunItemCodeSearch(bool lookup) {
  auto statement = [lookup](const QString& code) {
    return lookup ? finder::ItemCodeLookup(code) : finder::ItemCodeSearch(code);
  };
  bool found = false;
  try {
    platform::WaitCursor wait;
    found = fRows->OpenIfAny(statement(finder::ItemCodeText(BarcodeEdit->text())));
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return false;
  }
  ResetSaleProduct();
  if (!found && MainForm) {
    // A price- or weight-embedded barcode is found by its product part.
    QString type;
    platform::Currency value;
    const QString part = MainForm->Get_BarcodePrice(type, value, BarcodeEdit->text(), false);
    // Type and price are stored even when no product part came back, so a failed search does not
    // keep those of an earlier barcode. A code found at the first try does not get here.
    MainForm->Barcode_Type = type;
    MainForm->Barcode_Price = value;
    if (!part.isEmpty()) {
      try {
        found = fRows->OpenIfAny(statement(part.toUpper()));
      } catch (const platform::Exception& e) {
        platform::ShowMessage(e.Message());
        return false;
      }
    }
  }
  if (found) {
    // LocateTheBarCode is public and can run before the window is shown; the flag records that a
    // product was already located by then.
    if (!isVisible()) fLocatedBeforeShow = true;
    DBGrid1->setCurrentIndex(fRows->index(0, 0));
    SetStatus("Press F2 for more info", Qt::black);
  } else {
    SetStatus("Item code not found", Qt::red);
  }
  return found;
}

void TPriceListForm::ItemCodeSearch() { RunItemCodeSearch(false); }

void TPriceListForm::LocateTheBarCode() { RunItemCodeSearch(true); }

void TPriceListForm::CodeStartSearch() { ShowStatement(finder::CodeStart(SortEdit->text())); }

void TPriceListForm::BinLocationClick() {
  if (cbBinLocation->currentIndex() < 0) return;
  // The bin is looked up as an item code, so its name replaces whatever stood in the item code
  // box.
  BarcodeEdit->setText(cbBinLocation->currentText());
  LocateTheBarCode();
}

void TPriceListForm::QuantityFilter() {
  // Cleared before the rows change, because a selected row number would stand for another product
  // in the filtered list.
  DBGrid1->clearSelection();
  if (edtSearch->text().isEmpty()) return;
  const int field = cbQtyFilter->currentIndex();
  const QString op = FBox2->currentText();
  // Rows that did not come from a statement, such as cloud results, cannot be filtered by SQL and
  // are tested one by one in memory.
  if (!fRows->FromStatement()) {
    bool ok = false;
    const double value = edtSearch->text().trimmed().toDouble(&ok);
    if (!ok) {
      platform::ShowMessage("Search not successfull");
      return;
    }
    fRows->KeepRows([&](const QSqlRecord& r) { return finder::PassesQuantityFilter(r, field, op, value); });
    return;
  }
  const std::optional<finder::RStatement> filtered =
      finder::WithQuantityFilter(fRows->Statement(), field, op, edtSearch->text());
  if (!filtered) {
    platform::ShowMessage("Search not successfull");
    return;
  }
  try {
    platform::WaitCursor wait;
    fRows->Open(*filtered);
  } catch (const platform::Exception&) {
    // The list shown has no such column (the by-date list has no suggested order).
    platform::ShowMessage("Search not successfull");
  }
}

void TPriceListForm::ByDateClick() {
  TSelectDateForm picker(this);
  if (picker.ShowModal() == platform::mrCancel) return;
  // The period is stored only after the picker is confirmed, so a cancelled picker leaves the last
  // search's dates as they were.
  StartDate = picker.StartDate;
  EndDate = picker.EndDate;
  ShowStatement(finder::ByDate(StartDate, EndDate));
}

void TPriceListForm::SelectAll() {
  platform::WaitCursor wait;
  try {
    // The grid holds just the pages read so far and selectAll() marks only rows the model has.
    // With 100 of 900 rows read, 800 would be missed without this.
    fRows->FetchAll();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
    return;
  }
  DBGrid1->selectAll();
}

// ---- details ----

void TPriceListForm::ProductDetails() {
  const int row = CurrentRow();
  const int pid = CurrentProductID();
  finder::RDetailsLine line;
  line.ShowRetailPrice = ShowRetailPrice;
  if (row >= 0) {
    line.Name = fRows->Value(row, "PRODUCTNAME").toString();
    line.Retail = platform::Currency::FromVariant(fRows->Value(row, "RETAILPRICE"));
    line.SellPerKilogram = fRows->Value(row, "SELPERKILOGRAM").toString();
    try {
      // A product without a discount row keeps the default percentage of the line. A failed query
      // ends here, before the progress bar is shown.
      QSqlQuery q = Run(finder::DiscountOf(pid));
      if (q.next()) line.DiscountPercent = q.value(0).toDouble();
    } catch (const platform::Exception& e) {
      platform::ShowMessage(e.Message());
      return;
    }
  }
  SetStatus(finder::DetailsText(line, [](double retail, double percent) {
              return MainForm ? MainForm->GetDiscountP(retail, percent, 1) : retail;
            }),
            Qt::black);
  // DetailPanels sets steps 1 and 2 itself; 3 and 4 follow here. Errors are caught below, so the
  // bar is hidden again after a failure too.
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  try {
    DetailPanels();
    ProgressBar1->setValue(3);
    LinksPanel();
    BatchesPanel();
    ProgressBar1->setValue(4);
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  ProgressBar1->hide();
}

void TPriceListForm::DetailPanels() {
  const int pid = CurrentProductID();
  auto load = [](TClientDataSet& data, TDBGrid* grid, const finder::RStatement& s) {
    QSqlQuery q = Run(s);
    data.LoadFrom(q);
    grid->SetDataSet(&data);
    return !data.IsEmpty();
  };
  // An empty list reloads only the location grid, for product 0; the other panels keep their
  // state.
  if (fRows->Count() == 0) {
    load(fLocations, LocationGrid, finder::LocationsOf(0));
    return;
  }
  if (PDesc) {
    QSqlQuery q = Run(finder::DescriptionOf(pid));
    const bool has = q.next();
    fDescNote->setText(has ? q.value(0).toString() : QString());
    DescPanel->setVisible(has);
    // DLPanel is shown as soon as one panel has something to show. This method does not hide it
    // again when all of them are empty.
    if (has) DLPanel->show();
  }
  ProgressBar1->setValue(1);
  if (PLoc) {
    const bool has = load(fLocations, LocationGrid, finder::LocationsOf(pid));
    LocPanel->setVisible(has);
    if (has) DLPanel->show();
  }
  ProgressBar1->setValue(2);
  if (PStock) {
    const bool has = load(fItemCodes, ItemCodeGrid, finder::ItemCodesOf(pid));
    StockPanel->setVisible(has);
    if (has) DLPanel->show();
  }
}

void TPriceListForm::LinksPanel() {
  if (!Links) return;
  QSqlQuery q = Run(finder::LinksOf(CurrentProductID()));
  fLinks.LoadFrom(q);
  LinkGrid->SetDataSet(&fLinks);
  LinkPanel->setVisible(!fLinks.IsEmpty());
  if (!fLinks.IsEmpty()) DLPanel->show();
}

void TPriceListForm::BatchesPanel() {
  if (!ShowBatch || fRows->Count() == 0) return;
  QSqlQuery q = Run(finder::BatchesOf(CurrentProductID()));
  fBatches.LoadFrom(q);
  BatchGrid->SetDataSet(&fBatches);
  DLPanel->show();
  // This must run after DetailPanels, which hides DescPanel for a product without a description.
  DescPanel->show();
}

void TPriceListForm::ShowPicture() {
  const int pid = CurrentProductID();
  // The hook is tested before the call because calling an empty std::function throws. With no
  // product it is not asked at all.
  const bool shown = pid > 0 && TPriceListHooks::GetProdImageURL && TPriceListHooks::GetProdImageURL(pid, PicturePanel);
  PicturePanel->setVisible(shown);
}

// ---- commands ----

void TPriceListForm::ItemCodesClick() {
  if (!TPriceListHooks::ShowItemCodes) {
    TMainForm::ScreenNotAvailable("Item codes...");
    return;
  }
  TPassword_Form prompt(this);
  prompt.PassNum = 25;
  prompt.ShowModal();
  if (prompt.UserFound) {
    // The prompt establishes the user and CheckAccess then tests that user's right; both are given
    // the same number. A refusal leaves without reading the panels again.
    if (!MainForm || !MainForm->CheckAccess(25, MainForm->The_UserID, true)) return;
    TPriceListHooks::ShowItemCodes(*this, CurrentProductID());
  }
  try {
    DetailPanels();
    BatchesPanel();
    LinksPanel();
  } catch (const platform::Exception& e) {
    platform::ShowMessage(e.Message());
  }
  BarcodeEdit->setFocus();
  // The old code is selected so that the next scan or typed code replaces it.
  BarcodeEdit->selectAll();
}

void TPriceListForm::DiscountClick() {
  TPassword_Form prompt(this);
  prompt.PassNum = 26;
  prompt.ShowModal();
  if (prompt.UserFound && MainForm && MainForm->CheckAccess(26, MainForm->The_UserID, true)) {
    TDiscPForm form(this);
    // The form is filled and set to the current product before it is shown, so it opens on that
    // product's discount.
    form.refreshGrid();
    form.SetProduct(CurrentProductID());
    form.ProductBoxClick();
    form.ShowModal();
  }
  // Runs after a refused prompt as well; after an edit it reads the discount again for the status
  // line.
  ProductDetails();
}

void TPriceListForm::FrameClick() {
  if (MainForm && MainForm->Frames == "no") return;
  // A look-up only: "Open" closes the finder.
  TQuickfindForm finder(this);
  finder.ShowModal();
}

// ---- the cloud catalogue ----

bool TPriceListForm::CloudSearchBusy() const { return !fManageCon_ItemSearch.isNull(); }

void TPriceListForm::VoskSearch() {
  const QString text = edtVosk->text();
  if (text.trimmed().isEmpty()) return;
  QString warehouse;
  try {
    warehouse = MainForm ? MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID").trimmed() : QString();
  } catch (const platform::Exception&) {
    // A setting that cannot be read counts as no ID, so the user gets the offer to open Program
    // Options.
    warehouse.clear();
  }
  if (warehouse.isEmpty() || warehouse == "N\\A") {
    if (platform::MessageDlg("Before you can search the Vosk, you must obtain a Vosk ID\r\nPlease do so via the "
                             "Program Options\r\nWould you like to open Program Options now?",
                             platform::MsgType::Information, platform::mbOK | platform::mbNo) == platform::mrOk &&
        MainForm)
      MainForm->Programoptions1Click();
    return;
  }
  // One request at a time. The QPointer turns null by itself when the session is destroyed, which
  // frees the way for the next search.
  if (fManageCon_ItemSearch) {
    platform::ShowMessage("Search is still busy");
    return;
  }
  ActivityIndicator1->show();
  ActivityIndicator1->setEnabled(true);
  // The session belongs to the window: a window freed mid-search takes it along, and the request then
  // ends without calling back.
  auto* session =
      new TManageConnection(QStringLiteral("10004"), FileVersionText(QCoreApplication::applicationFilePath()), this);
  try {
    if (MainForm) {
      session->setServerConnection_IP(MainForm->LoadPath("ip"));
      // toUShort gives 0 for text that is no number or is above 65535.
      session->setServerConnection_Port(quint16(MainForm->LoadPath("port").trimmed().toUShort()));
    }
  } catch (const platform::Exception& e) {
    // fManageCon_ItemSearch is not set yet, so a failure here does not make later searches report
    // a busy one.
    delete session;
    StopIndicator();
    platform::ShowMessage(e.Message());
    return;
  }
  RDataRequest& r = session->fThreadType;
  r.RQType = tcProductSearch;
  r.SubmitRequest.pDisplay_Name = text;
  r.SubmitRequest.pRequestRef = cbVoskQty->isChecked() ? "yes" : "no";
  r.Provider.PVID = session->get_ProviderID();
  // Set before the request starts, because VoskSearchDone takes the session from this member.
  fManageCon_ItemSearch = session;
  session->makeServerConnection(fSyncThread_ItemSearch, this, &TPriceListForm::VoskSearchDone);
}

void TPriceListForm::VoskSearchDone(TLoadThread* thread) {
  TManageConnection* session = fManageCon_ItemSearch;
  const QString reply = thread->fServerResponse;
  if (session && session->ServerMessage(reply)) {
    const int code = TManageConnection::getErrorCode_Int(reply);
    // Code -101 is treated like a code of zero or more: the table is loaded, even if it has no
    // rows. A code such as -5 shows its message instead.
    if (code < 0 && code != -101) {
      // An unreachable or failing service is said, and the grid keeps what it showed.
      platform::ShowMessage(TManageConnection::MessageWithoutErrorCode(reply));
    } else {
      const ServerTable& table = thread->fClientDataSet1;
      QStringList fields;
      // The columns are the union of the keys of all rows. Rows with keys A, B and B, C give the
      // columns A, B, C, and the first row gets an empty value for C, so values stay under their
      // own column.
      for (const QJsonObject& row : table.Rows())
        for (const QString& key : row.keys())
          if (!fields.contains(key)) fields << key;
      QList<QVariantList> rows;
      for (const QJsonObject& row : table.Rows()) {
        QVariantList values;
        for (const QString& f : fields) values << row.value(f).toVariant();
        rows << values;
      }
      fRows->SetRows(fields, rows);
      fVoskProducts = true;
      if (fRows->Count() > 0) DBGrid1->setCurrentIndex(fRows->index(0, 0));
    }
  }
  StopIndicator();
  // Cleared at once, because deleteLater() destroys the session only when control is back in the
  // event loop and CloudSearchBusy would say true until then.
  fManageCon_ItemSearch = nullptr;
  if (session) session->deleteLater();
}

void TPriceListForm::StopIndicator() {
  ActivityIndicator1->hide();
  ActivityIndicator1->setEnabled(false);
}

// The register's page "Products ported": the export wizard, the exported list, the archive and the
// port-status commands of the invoice grid.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/purchasing/ExchangeStage.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MessageDlg;
using platform::MsgType;
using platform::ShowMessage;

namespace {

// The store connection ready to read: a link dropped after a lost server connects again here.
QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

const QStringList kListFields = {"PortID",     "PortGroup",  "InvoiceNo",   "ProductName", "Quantity",  "CostPrice",
                                 "RetailPrice", "Vat",       "Supplier",    "DateReceived", "PostDate", "UserName",
                                 "LinkToInvNo", "PostTime",  "SelPerKilogram", "Total",    "FWTM",      "CreditNote",
                                 "CreditFlag", "Bonus",      "CreditQTY",   "Upload",      "PortStatus", "ExportDate",
                                 "GoodsID"};

QList<QVariantList> ListRows(const QList<purchasing::RPortItem>& rows) {
  QList<QVariantList> out;
  for (const purchasing::RPortItem& r : rows)
    out << QVariantList{r.PortID,      r.PortGroup,   r.InvoiceNo,      r.ProductName,    r.Quantity,
                        r.CostPrice.Format(2), r.RetailPrice.Format(2), r.Vat.Format(2), r.Supplier, r.DateReceived,
                        r.PostDate,    r.UserName,    r.LinkToInvNo,    r.PostTime,       r.SelPerKilogram,
                        r.Total.Format(2), r.FWTM,    r.CreditNote,     r.CreditFlag,     r.Bonus,
                        r.CreditQTY,   r.Upload,      r.PortStatus,     r.ExportDate,     r.GoodsID};
  return out;
}

void Failed(const QString& pWhat, const std::exception& e) {
  const auto* p = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dmDBConnection && dmDBConnection->QueltoDBConnection.DropIfLost();
  ShowMessage(pWhat + "\n" +
              (lost ? QString::fromLatin1(kLostLinkMessage) : p ? p->Message() : QString::fromUtf8(e.what())) +
              "\nPlease try again.");
}

}  // namespace

void TGoodsRecievedForm::BuildPortedPage() {
  if (PortedPage) return;
  PortedPage = new QWidget(this);
  PortedPage->setObjectName("PortedPage");
  auto* root = new QVBoxLayout(PortedPage);
  PortPages = new QStackedWidget(PortedPage);
  root->addWidget(PortPages, 1);
  const auto button = [](QWidget* parent, QLayout* l, const QString& caption, const std::function<void()>& run,
                         QObject* ctx) {
    auto* b = new QPushButton(caption, parent);
    QObject::connect(b, &QPushButton::clicked, ctx, run);
    l->addWidget(b);
    return b;
  };

  Step1 = new QWidget(PortPages);
  auto* s1 = new QVBoxLayout(Step1);
  s1->addWidget(new QLabel("Items to export. Click next to export items", Step1));
  // The register's export list (its line layout) is the step-1 list.
  s1->addWidget(ExportGrid, 1);
  ExportGrid->show();
  auto* s1b = new QHBoxLayout;
  button(Step1, s1b, "Remove", [this] { RemoveExportClick(); }, this);
  button(Step1, s1b, "Clear all", [this] { Button11Click(); }, this);
  s1b->addStretch(1);
  s1->addLayout(s1b);
  PortPages->addWidget(Step1);

  Step2 = new QWidget(PortPages);
  auto* s2 = new QVBoxLayout(Step2);
  s2->addWidget(new QLabel("Enter a reference for this batch of items, then click \"add to export file\".", Step2));
  Label4 = new QLabel("Batch reference", Step2);
  s2->addWidget(Label4);
  Edit4 = new QLineEdit(Step2);
  Edit4->setObjectName("Edit4");
  s2->addWidget(Edit4);
  s2->addStretch(1);
  PortPages->addWidget(Step2);

  ViewPage = new QWidget(PortPages);
  auto* v = new QVBoxLayout(ViewPage);
  v->addWidget(new QLabel("Items that have been exported", ViewPage));
  SetPortColumns(PortGrid, kListFields.mid(1, 23));
  v->addWidget(PortGrid, 1);
  PortGrid->show();
  auto* vb = new QHBoxLayout;
  button(ViewPage, vb, "Remove", [this] { removeClick(); }, this);
  button(ViewPage, vb, "Clear table", [this] { Button4Click(); }, this);
  vb->addStretch(1);
  button(ViewPage, vb, "Create export file", [this] { Button6Click(); }, this);
  BitBtn4 = button(ViewPage, vb, "Next =>", [this] { BitBtn4Click(); }, this);
  BitBtn4->hide();
  button(ViewPage, vb, "Close", [this] { Button1Click(); }, this);
  v->addLayout(vb);
  PortPages->addWidget(ViewPage);

  ImportPage = new QWidget(PortPages);
  auto* im = new QVBoxLayout(ImportPage);
  ImportSummary = new QLabel(ImportPage);
  ImportSummary->setObjectName("ImportSummary");
  im->addWidget(ImportSummary);
  DBGrid4 = new TDBGrid(ImportPage);
  DBGrid4->setObjectName("DBGrid4");
  DBGrid4->SetDataSet(&ImportQ);
  im->addWidget(DBGrid4, 1);
  ImportProgress = new QProgressBar(ImportPage);
  ImportProgress->hide();
  im->addWidget(ImportProgress);
  auto* ib = new QHBoxLayout;
  button(ImportPage, ib, "Remove", [this] { Button12Click(); }, this);
  chkUpdateRetailPrice = new QCheckBox("Update Retail price", ImportPage);
  ib->addWidget(chkUpdateRetailPrice);
  ib->addStretch(1);
  button(ImportPage, ib, "Import products now", [this] { Button15Click(); }, this);
  button(ImportPage, ib, "Close", [this] { Button1Click(); }, this);
  im->addLayout(ib);
  PortPages->addWidget(ImportPage);

  WizardButtons = new QWidget(PortedPage);
  auto* wb = new QHBoxLayout(WizardButtons);
  wb->addStretch(1);
  BitBtn1 = button(WizardButtons, wb, "<== Back", [this] { BitBtn1Click(); }, this);
  BitBtn2 = button(WizardButtons, wb, "Next =>", [this] { BitBtn2Click(); }, this);
  BitBtn5 = button(WizardButtons, wb, "add to export file", [this] { BitBtn5Click(); }, this);
  BitBtn5->setEnabled(false);
  WizardClose = button(WizardButtons, wb, "Close", [this] { Button1Click(); }, this);
  root->addWidget(WizardButtons);
  layout()->addWidget(PortedPage);
  PortedPage->hide();
}

void TGoodsRecievedForm::ShowRegisterParts(bool pOn) {
  // Each part comes back as it was before the ported page hid it (the age bands, the payments and the
  // bottom grids are shown only on request).
  static const char* kWasShown = "shownBeforePorted";
  const auto set = [pOn](QWidget* w) {
    if (!w) return;
    if (!pOn) {
      if (!w->property(kWasShown).isValid()) w->setProperty(kWasShown, !w->isHidden());
      w->hide();
    } else {
      const QVariant was = w->property(kWasShown);
      w->setVisible(!was.isValid() || was.toBool());
      w->setProperty(kWasShown, QVariant());
    }
  };
  for (QWidget* w : {static_cast<QWidget*>(ToolBar1), SearchPanel, AgePanel, static_cast<QWidget*>(GoodsGrid),
                     BottomPanel, I_Panel, PaymentsPanel,
                     static_cast<QWidget*>(findChild<QMenuBar*>(QStringLiteral("MainMenu"), Qt::FindDirectChildrenOnly))})
    set(w);
  for (int i = 0; i < layout()->count(); ++i) {
    QLayout* row = layout()->itemAt(i)->layout();
    if (!row || row->indexOf(TotalEdit) < 0) continue;
    for (int j = 0; j < row->count(); ++j) set(row->itemAt(j)->widget());
  }
}

void TGoodsRecievedForm::SetPortColumns(TDBGrid* pGrid, const QStringList& pFields) {
  pGrid->Columns.clear();
  for (const QString& f : pFields) {
    TColumn c;
    c.FieldName = c.Caption = f;
    pGrid->Columns << c;
  }
}

void TGoodsRecievedForm::ShowPortedPage(QWidget* pPage) {
  BuildPortedPage();
  ShowRegisterParts(false);
  PortedPage->show();
  PortPages->setCurrentWidget(pPage);
  WizardButtons->setVisible(pPage == Step1 || pPage == Step2);
}

void TGoodsRecievedForm::LoadPortTable() {
  BuildPortedPage();
  PortData.SetData(kListFields, ListRows(purchasing::ReadPortTable(StoreDb())));
  PortGrid->RefreshGrid();
}

void TGoodsRecievedForm::View2Click() {
  BuildPortedPage();
  try {
    LoadPortTable();
  } catch (const std::exception& e) {
    Failed("The export list could not be read.", e);
    return;
  }
  BitBtn2->setEnabled(true);
  if (!PortData.IsEmpty() && St.GproductToExport == 0) {
    ShowPortedPage(ViewPage);
    BitBtn4->hide();
  } else {
    BitBtn4Click();
  }
  FitGridColumns(PortGrid);
}

void TGoodsRecievedForm::BitBtn4Click() {
  ShowPortedPage(Step1);
  try {
    LoadExportList();
  } catch (const std::exception&) {
    // The list stays as it was; the wizard still opens.
  }
}

void TGoodsRecievedForm::Button11Click() {
  if (ExportData.IsEmpty() || St.GinvNoToExport != 0 || St.GproductToExport != 0) return;
  const int field = ExportData.FieldIndex("GoodsID");
  QList<qint64> ids;
  for (int row : ExportData.VisibleBookmarks()) ids << ExportData.Value(row, field).toLongLong();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      for (qint64 id : ids) ExecSql(db, "update GOODSRECIEVED set PORTSTATUS = 'NONE' where GOODSID = ?", {id});
    });
    LoadExportList();
  } catch (const std::exception& e) {
    Failed("The list could not be cleared.", e);
  }
}

void TGoodsRecievedForm::BitBtn2Click() {
  if (ExportData.IsEmpty()) {
    ShowMessage("There is no data to export");
    return;
  }
  PortPages->setCurrentWidget(Step2);
  BitBtn1->setEnabled(true);
  BitBtn5->setEnabled(true);
  BitBtn2->setEnabled(false);
}

void TGoodsRecievedForm::BitBtn1Click() {
  if (PortPages->currentWidget() == Step2) {
    PortPages->setCurrentWidget(Step1);
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    BitBtn5->setEnabled(false);
    return;
  }
  View2Click();
  BitBtn4->show();
}

void TGoodsRecievedForm::BitBtn5Click() {
  if (St.GinvNoToExport == 0 && St.GproductToExport == 0) AddToExportFile(Edit4->text(), "goods");
  else if (St.GinvNoToExport != 0) AddToExportFile(Edit4->text(), "invoice");
}

bool TGoodsRecievedForm::AddToExportFile(const QString& pBatchReference, const QString& pExportType) {
  BuildPortedPage();
  if (ExportData.IsEmpty()) {
    ShowMessage("There is no data to export");
    return false;
  }
  const QString group = pBatchReference.trimmed();
  if (group.isEmpty()) {
    ShowMessage("Please enter " + Label4->text());
    return false;
  }
  try {
    const purchasing::TPortKind kind = purchasing::PortKindFromText(pExportType);
    StoreDb();
    purchasing::RPortSource source;
    if (kind == purchasing::TPortKind::Goods) {
      const int field = ExportData.FieldIndex("GoodsID");
      for (int row : ExportData.VisibleBookmarks()) source.GoodsIDs << ExportData.Value(row, field).toLongLong();
    }
    source.SaleID = St.GinvNoToExport;
    source.CreditSale = St.CNoteS == QLatin1String("yes");
    source.ProductID = St.GproductToExport;
    source.SignedInUser = MainForm ? MainForm->DoneBy(MainForm->The_UserID, false) : QString();
    source.CompanyName = MainForm ? MainForm->Get_CompInfo("Company") : QString();
    if (!fExportStart.isValid()) fExportStart = platform::Clock::Now();
    if (!purchasing::StagePortItems(group, kind, {source}, fExportStart)) return false;
  } catch (const std::exception& e) {
    Failed("There was a error exporting", e);
    return false;
  }
  BitBtn1->setEnabled(false);
  BitBtn2->setEnabled(false);
  BitBtn5->setEnabled(false);
  try {
    LoadPortTable();
  } catch (const std::exception&) {
  }
  ShowPortedPage(ViewPage);
  return true;
}

bool TGoodsRecievedForm::DoTheExport(const QString& pLocation, const QString& pFileName, bool pPromptUser) {
  QString name = pFileName.trimmed().isEmpty() ? QStringLiteral("Export") : pFileName.trimmed();
  // The name stays a name: a reference with a separator cannot put the file in another folder.
  name.replace('/', '_').replace('\\', '_');
  QString path;
  if (pPromptUser || pLocation.trimmed().isEmpty()) {
    path = platform::Dialogs::Instance().SaveFileName("Export file", name + ".mzi", "Nalkin export file (*.mzi)");
    if (path.isEmpty()) return false;
  } else {
    path = QDir(pLocation).filePath(name + ".mzi");
  }
  if (!path.endsWith(QLatin1String(".mzi"), Qt::CaseInsensitive)) path += ".mzi";
  QList<purchasing::RPortItem> rows;
  try {
    rows = purchasing::ReadPortTable(StoreDb());
  } catch (const std::exception& e) {
    Failed("The export list could not be read.", e);
    return false;
  }
  try {
    purchasing::WriteExchangeFile(rows, path);
  } catch (const std::exception&) {
    ShowMessage("Unable to create export files. Ensure dll's are in the correct locations");
    return false;
  }
  if (!QFile::exists(path)) {
    ShowMessage("Unable to create export files. Ensure dll's are in the correct locations");
    return false;
  }
  ClearPortTable();
  Button1Click();
  fExportStart = {};
  return true;
}

void TGoodsRecievedForm::Button6Click() {
  BuildPortedPage();
  if (DoTheExport(QString(), Edit4->text(), true)) ShowMessage("File was succesfully exported");
}

void TGoodsRecievedForm::ClearPortTable() {
  try {
    RunWriteUnit([](const QSqlDatabase& db) { purchasing::ClearPortTable(db); });
    LoadPortTable();
  } catch (const std::exception& e) {
    Failed("The export list could not be cleared.", e);
  }
}

void TGoodsRecievedForm::Button4Click() {
  if (MessageDlg("Clear export list", MsgType::Confirmation, platform::mbYesNo) == platform::mrYes) ClearPortTable();
}

void TGoodsRecievedForm::removeClick() {
  if (PortData.IsEmpty()) return;
  if (MessageDlg("Remove entry?", MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) return;
  const qint64 id = PortData.FieldValue("PortID").toLongLong();
  try {
    RunWriteUnit([id](const QSqlDatabase& db) { purchasing::RemovePortItem(db, id); });
    LoadPortTable();
  } catch (const std::exception& e) {
    Failed("The entry could not be removed.", e);
  }
}

void TGoodsRecievedForm::Sendto1Click() {
  View2Click();
  BitBtn4->show();
}

void TGoodsRecievedForm::Button1Click() {
  St.Selectedgrid = 1;
  if (PortedPage) PortedPage->hide();
  ShowRegisterParts(true);
  ImportRows.clear();
  ImportQ.SetData({}, {});
  if (MainForm) AllClick();
}

void TGoodsRecievedForm::SetPortStatusDisplayed(const QString& pStatus, const QString& pMode) {
  if (GoodsData.IsEmpty()) return;
  const bool inv = pMode == QLatin1String("inv");
  const QString question = inv ? "Update all displayed invoice " + GoodsData.FieldText("InvoiceNo") +
                                     " port status to " + pStatus
                               : "This will change all the displayed items status to " + pStatus;
  if (MessageDlg(question, MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes) return;
  const int field = GoodsData.FieldIndex(inv ? "InvoiceNo" : "GoodsID");
  if (field < 0) {
    ShowMessage("Select a invoice first");
    return;
  }
  QVariantList keys;
  for (int row : GoodsData.VisibleBookmarks()) keys << GoodsData.Value(row, field);
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const QDateTime now = platform::Clock::Now();
      for (const QVariant& key : keys)
        ExecSql(db,
                inv ? "update GOODSRECIEVED set PORTSTATUS = ?, DATALASTUPDATED = ? where upper(INVOICENO) = upper(?)"
                    : "update GOODSRECIEVED set PORTSTATUS = ?, DATALASTUPDATED = ? where GOODSID = ?",
                {pStatus, now, key});
    });
  } catch (const std::exception&) {
    ShowMessage("Select a invoice first");
    return;
  }
  RefreshView();
}

void TGoodsRecievedForm::SetPortStatusSelected(const QString& pStatus, const QString& pMode) {
  if (GoodsData.IsEmpty()) return;
  const bool inv = pMode == QLatin1String("inv");
  const int field = GoodsData.FieldIndex(inv ? "InvoiceNo" : "GoodsID");
  if (field < 0) {
    ShowMessage("Select a invoice first");
    return;
  }
  const QVariant key = GoodsData.FieldValue(inv ? "InvoiceNo" : "GoodsID");
  const QString question = inv ? "Update selected invoice " + key.toString() + " port status to " + pStatus
                               : "This will change the status of the selected item to " + pStatus;
  if (MessageDlg(question, MsgType::Confirmation, platform::mbYesNoCancel) != platform::mrYes) return;
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      const QDateTime now = platform::Clock::Now();
      if (inv)
        ExecSql(db, "update GOODSRECIEVED set PORTSTATUS = ?, DATALASTUPDATED = ? where upper(INVOICENO) = upper(?)", {pStatus, now, key});
      else
        ExecSql(db,
                "update GOODSRECIEVED set PORTSTATUS = ?, DATALASTUPDATED = ? where GOODSID = ? and "
                "coalesce(PORTSTATUS, '') <> 'IMPORT'",
                {pStatus, now, key});
    });
  } catch (const std::exception&) {
    ShowMessage("Select a invoice first");
    return;
  }
  RefreshView();
}

void TGoodsRecievedForm::InstallPortCommands() {
  auto* port = new QMenu("Port Status", GoodsGrid);
  QMenu* setTo = port->addMenu("Set to ");
  QMenu* none = setTo->addMenu("none");
  none->addAction("for all displayed", this, [this] { foralldisplayed1Click(); });
  none->addAction("for selected", this, [this] { forselected1Click(); });
  QMenu* exp = setTo->addMenu("export");
  exp->addAction("for all displayed", this, [this] { foralldisplayed2Click(); });
  exp->addAction("for selected", this, [this] { forselected2Click(); });
  auto* portAction = new QAction("Port Status", GoodsGrid);
  portAction->setMenu(port);
  GoodsGrid->addAction(portAction);
  // The File commands of the exchange file, hidden as in the menu they come from.
  const auto hidden = [this](const QString& name, const QString& caption, const std::function<void()>& run) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setVisible(false);
    connect(a, &QAction::triggered, this, run);
    addAction(a);
  };
  hidden("Import1", "Import...", [this] { Import1Click(); });
  hidden("Sendto1", "Generate...", [this] { Sendto1Click(); });
  hidden("View2", "View exported list", [this] { View2Click(); });
}

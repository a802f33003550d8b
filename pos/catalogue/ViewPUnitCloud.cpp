// The inventory's cloud catalogue commands: receive and send product updates, upload the catalogue,
// open the sync screen, and record every product for a cloud reconciliation. The cloud services are the
// main form's; a question answered anything but Yes calls none of them.
#include <QtCore/QPointer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>

#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/CloudCatalogue.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/StockServices.h"
#include "shared/FDConnection.h"

namespace inventory {

// Reads the ids of the whole PRODUCT table, then hands them to Track_Products in one call and
// returns its result. The service works on the unit's own connection and transaction, so its rows
// stand or fall with the unit.
int TrackEveryProduct(TOffThreadUnit& pUnit, int pUserID) {
  QList<int> ids;
  {
    // The inner block ends the query before Track_Products starts work in the same unit; the ids
    // live on in the list.
    QSqlQuery q = ExecSql(pUnit.Db(), "select PRODUCTID from PRODUCT order by PRODUCTID");
    while (q.next()) ids << q.value(0).toInt();
  }
  stock::TStockServices services(pUnit.Connection, pUnit.Transaction);
  services.UserID = pUserID;
  return services.Track_Products(ids, -1, QStringLiteral("vosk sync"),
                                 [&pUnit](qsizetype done, qsizetype total) { pUnit.Progress(done, total); });
}

}  // namespace inventory

namespace {

// Finds a submenu by its exact caption and adds one at the end if there is none. Separate builders
// can so fill one submenu, as long as they spell the caption alike.
QMenu* Sub(QMenu* pMenu, const QString& pCaption) {
  for (QAction* a : pMenu->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pMenu->addMenu(pCaption);
}

QMenu* Top(QMenuBar* pBar, const QString& pCaption) {
  for (QAction* a : pBar->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pBar->addMenu(pCaption);
}

bool Confirmed(const QString& pQuestion) {
  return platform::MessageDlg(pQuestion, platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
}

const char kInBackground[] = "Sync will run in background";
const char kQtyNote[] = "\r\nNote - your product QTY will not be impacted.";

}  // namespace

void TViewPForm::BuildCloudMenus() {
  // The action belongs to its menu and the command is moved into the connection. With the form as
  // the connection's context, the command is dropped when the form goes.
  const auto item = [this](QMenu* menu, const QString& caption, const char* name, std::function<void()> run) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return a;
  };
  QMenu* cloud = Top(MainMenu, "Vosk - Cloud");
  cloud->setObjectName("QueltoVosk1");
  item(cloud, "Receive Vosk Updates", "ReceiveVoskUpdates1", [this] { ReceiveVoskUpdates1Click(); });
  item(cloud, "Send Updates", "Sync2", [this] { Sync2Click(); });
  QMenu* more = Sub(cloud, "More");
  item(more, "Send Product Changes", "Uploadallproductssincelastsync1",
       [this] { Uploadallproductssincelastsync1Click(); });
  item(more, "Upload all the products to the Vosk", "Uploadmyproductstothevosk1",
       [this] { Uploadmyproductstothevosk1Click(); });
  item(cloud, "Open Sync", "Sync1", [this] { Sync1Click(); });

  QMenu* file = Top(MainMenu, "File");
  QMenu* update = Sub(Sub(file, "Import"), "Vosk Update");
  update->setObjectName("VoskSync1");
  item(update, "Sync Products", "Syncproducts1", [this] { Syncproducts1Click(); });
  item(update, "All Products", "UpdateInsertAllProducts1", [this] { UpdateInsertAllProducts1Click(); });
  // MainForm is tested at the click, not while the menu is built.
  item(Sub(file, "Export"), "Products", "Products1", [] {
    if (MainForm) MainForm->Products1Click();
  });
}

void TViewPForm::AddCloudPopupEntries(QMenu* pPopup) {
  QAction* a = Sub(pPopup, "Delete...")->addAction("Sync Vosk With POS");
  a->setObjectName("SyncVoskWithPOS1");
  connect(a, &QAction::triggered, this, [this] { SyncVoskWithPOS1Click(); });
}

// The notice is given only when the download really started.
void TViewPForm::ReceiveVoskUpdates1Click() {
  if (MainForm && MainForm->Import_VoskProducts("updated", true, false)) platform::ShowMessage(kInBackground);
}

void TViewPForm::Sync2Click() {
  if (MainForm && MainForm->DoAutoSync("Products_EditProd")) platform::ShowMessage(kInBackground);
}

void TViewPForm::Uploadallproductssincelastsync1Click() {
  // The main form is tested before the question, so without one the user is not asked at all.
  if (!MainForm || !Confirmed("Would you like to send updated products to the Vosk?")) return;
  MainForm->Send_Products_Since_Last_Sync(true, "products");
  MainForm->Send_ProdEdits_Since_LastSync(true);
  MainForm->Sync1Click();
}

void TViewPForm::Uploadmyproductstothevosk1Click() {
  if (!MainForm || !Confirmed("Would you like to send all your products to the Vosk?")) return;
  MainForm->SendAllProducts(true, false);
  MainForm->Sync1Click();
}

void TViewPForm::Sync1Click() {
  if (MainForm) MainForm->Sync1Click();
}

void TViewPForm::Syncproducts1Click() {
  // Makes the same import call as ReceiveVoskUpdates1Click, but asks first and gives no notice of
  // a background run.
  if (!MainForm || !Confirmed(QString("Check Vosk for updated products?") + kQtyNote)) return;
  MainForm->Import_VoskProducts("updated", true, false);
}

void TViewPForm::UpdateInsertAllProducts1Click() {
  if (!MainForm || !Confirmed(QString("Import all products from the Vosk?") + kQtyNote)) return;
  MainForm->Import_VoskProducts("full", true, false);
}

void TViewPForm::SyncVoskWithPOS1Click() {
  if (!Confirmed("Vosk products not in this POS will be removed.")) return;
  // Read here, before the unit starts, so that the work off this thread carries a plain number and
  // does not touch the main form. Without a main form the user is 0.
  const int user = MainForm ? MainForm->The_UserID : 0;
  // The guarded pointer turns null if the bar is destroyed during the wait, which is why each use
  // tests it again.
  QPointer<QProgressBar> bar = ProgressBar1;
  QString error;
  {
    platform::WaitCursor wait;
    if (bar) {
      bar->setValue(0);
      bar->setVisible(true);
    }
    // Comes back when the unit has ended; an empty text means that it committed. The bar is
    // captured by value, so the progress callback does not depend on the form.
    error = RunWriteUnitOffThreadWaiting([user](TOffThreadUnit& unit) { inventory::TrackEveryProduct(unit, user); },
                                         [bar](qint64 position, qint64 maximum) {
                                           if (!bar) return;
                                           // The maximum goes first because QProgressBar ignores a
                                           // value outside its range: with the default range of 0
                                           // to 100, a report of 150 out of 400 would not show.
                                           bar->setMaximum(int(maximum));
                                           bar->setValue(int(position));
                                         });
    // The wait cursor ends with this block, before either message is shown.
    if (bar) bar->setVisible(false);
  }
  // A unit that did not commit wrote nothing: that is told, not "Done".
  if (!error.isEmpty()) {
    // The prefix takes 20 of the 150 characters, which leaves 130 for the error in the log; the
    // message below shows it in full.
    if (MainForm) MainForm->LogError(("Sync Vosk With POS: " + error).left(150), -1, "SyncVoskWithPOS1Click");
    platform::ShowMessage("The products were not recorded for the sync; nothing was written.\n" + error);
    return;
  }
  platform::ShowMessage("Done");
}

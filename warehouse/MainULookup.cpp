// The look-up list of the "Create" page, the products file import into the product list and the tablet
// database, the local products download, the reports entry and the background load of a POS package.
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "warehouse/LookupImport.h"
#include "warehouse/MainU.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

void TTabbedwithNavigationForm::ImportCreateLookup() {
  QStringList lines;
  try {
    lines = ReadTextLines(fDoc_FilePath + kLookupFile);
  } catch (const std::exception& e) {
    // The suggestions stay as they were.
    platform::ShowMessage(QString::fromStdString(e.what()));
    return;
  }
  flookupList = lines;
  if (!flookupList.isEmpty()) platform::ShowMessage("Lookup was loaded");
  // Filling the list would put its first item into the name field: the typed name stays.
  const QString typed = Edit1->currentText();
  Edit1->clear();
  if (flookupList.size() > 1) Edit1->addItems(flookupList.mid(1));
  Edit1->setEditText(typed);
  ShowMenu(false);
}

void TTabbedwithNavigationForm::ImportProductFile(const QString& pFileName) {
  if (!QFileInfo::exists(pFileName)) return;
  QString error;
  const QString file = ProductFileToImport(pFileName, error);
  if (file.isEmpty()) {
    platform::ShowMessage(error);
    return;
  }
  TDM1* db = Services->TabletDatabase();
  QStringList lines;
  try {
    if (db && !db->Connected()) db->Make_Connection(fDoc_FilePath + kTabletDatabaseFile);
    lines = ReadTextLines(file);
  } catch (const std::exception& e) {
    // Nothing was changed yet: the product list stays as it was.
    platform::ShowMessage(QString::fromStdString(e.what()));
    return;
  }

  TWarehouseMemTable& t = Lists.mtProducts;
  t.EmptyDataSet();
  flookupList = lines;
  const QString category = cb_Category->currentText();
  const QLocale locale;
  bool updateFailed = false;
  QStringList shortLines;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList v = ProductLineValues(lines[i]);
    if (v.size() < kProductFileValues) {
      // A blank line holds no product; a short one is said, not read into the wrong columns.
      if (!lines[i].trimmed().isEmpty()) shortLines << QString::number(i + 1);
      continue;
    }
    t.Append();
    t.SetValue("MemIndex", QString::number(TWarehouseLists::NextIndex(Lists.fGlobal_Product_Index)));
    for (const RProductFileColumn& c : ProductFileColumns()) t.SetValue(c.Column, CleanCsvValue(v[c.Position], c.Kind));
    if (!db) continue;
    const auto text = [&](int at) { return CleanCsvValue(v[at], TCsvKind::String); };
    try {
      const auto number = [&](int at) {
        bool ok = false;
        const double d = locale.toDouble(CleanCsvValue(v[at], TCsvKind::Number), &ok);
        if (!ok) throw platform::Exception("not a number: " + v[at]);
        return d;
      };
      if (!db->AddEditItem(text(0), text(0), text(2), text(17), text(18), text(19), text(20), category, number(6),
                           number(8), number(7), number(11), text(33)))
        updateFailed = true;
    } catch (const std::exception&) {
      platform::ShowMessage("Product was not save. Please check input fields");
    }
  }
  if (flookupList.isEmpty()) {
    platform::ShowMessage("No info was found");
    return;
  }
  Guarded([this] { Lists.mtProducts.SaveToFile(Lists.DocFile(QString(kProductCache) + ".JSON")); });
  ShowProductList();
  platform::ShowMessage("Products was loaded");
  QFile::remove(file);
  if (!shortLines.isEmpty())
    platform::ShowMessage(QString("These lines have fewer than %1 values and were skipped: %2")
                              .arg(kProductFileValues)
                              .arg(shortLines.join(", ")));
  if (updateFailed) platform::ShowMessage("Error: updating POS Products");
  if (db && db->Connected()) Guarded([db] { db->CommitWork(); });
}

void TTabbedwithNavigationForm::LoadLocalStock() {
  if (!Settings.GetPOSSync()) {
    platform::ShowMessage("POS sync must be enabled. App is set to sync with Vosk only");
    return;
  }
  if (TDM1* db = Services->TabletDatabase(); db && db->Connected()) {
    try {
      db->CheckForDbUpdate(false);
    } catch (const std::exception& e) {
      platform::ShowMessage(QString::fromStdString(e.what()));
      return;
    }
  }
  const QString target = fDoc_FilePath + kLocalProductsFile;
  // A download that fails leaves no file, so an older one is never imported in its place.
  QFile::remove(target);
  ShowBusy(true);
  StartLocalRequest("Stock_Local", target, {}, {}, false, {}, true);
  ShowScanPage(tbScan_Find, true);
}

void TTabbedwithNavigationForm::ShowReports() {
  ShowMenu(false);
  Services->ShowReports(Settings.GetPrinterTarget(), Settings.GetPrinterActive());
}

void TTabbedwithNavigationForm::SendInThread(const QString& pFileName, std::function<void()> pDone) {
  IWarehouseServices* services = Services;
  const QPointer<TTabbedwithNavigationForm> self(this);
  QThreadPool::globalInstance()->start([services, self, pFileName, pDone = std::move(pDone)] {
    // The load opens a connection of its own to the tablet file; the screen's stays the screen's.
    QString message;
    try {
      message = services->SyncWithServer(pFileName);
    } catch (const std::exception& e) {
      // Nothing may leave a pool task: the load's failure is its message.
      message = QString::fromUtf8(e.what());
    }
    QFile::remove(pFileName);
    if (!pDone) return;
    QMetaObject::invokeMethod(
        qApp,
        [self, message, pDone] {
          if (!self) return;
          if (!message.isEmpty()) platform::ShowMessage(message);
          pDone();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace warehouse

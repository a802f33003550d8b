// The product picture services of the screens: the link of a product, loading a picture into a label, and
// linking or renaming a folder of picture files.
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <algorithm>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileWrite.h"
#include "platform/WaitCursor.h"
#include "pos/catalogue/Unit1.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductPictures.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

// Throws instead of returning an unusable handle, so callers can pass the result on without
// testing it.
QSqlDatabase StoreDb() {
  if (!dmDBConnection) throw platform::Exception("The store database is not connected.");
  return dmDBConnection->QueltoDBConnection.Db();
}

// A fetch waits on a worker thread while the screen keeps drawing.
QImage FetchOffScreen(const QString& url) {
  const stock::RPictureFetch limits = stock::PictureFetchSettings();
  QImage image;
  // The lambda holds references to this function's locals, which is sound only because the
  // function does not return before the thread has ended.
  QThread* worker = QThread::create([&] { image = stock::FetchPicture(url, limits); });
  QEventLoop wait;
  QObject::connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
  worker->start();
  // Leaving out user input keeps a click or key from starting another action while this call is
  // still waiting. The quit is queued to this thread, so a worker that finishes between the test
  // and exec still ends the loop.
  if (!worker->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
  // The finished signal is emitted just before the thread really ends, and destroying a QThread
  // that still runs would abort the program.
  worker->wait();
  delete worker;
  return image;
}

void Show(QLabel* label, const QImage& image) {
  // The lower limits give a usable picture when the label is still very small, for example before
  // its layout has run.
  const QSize room(std::max(label->width(), 120), std::max(label->height(), 90));
  label->setPixmap(QPixmap::fromImage(image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void Clear(QLabel* label) {
  label->clear();
  label->setToolTip(QString());
}

}  // namespace

namespace stock {

void UpdateProdImageURL(int pPID, const QString& pImageURL) { UpdateProdImageURLs({pPID}, pImageURL); }

void UpdateProdImageURLs(const QList<int>& pPIDs, const QString& pImageURL) {
  // Called only for its exception, so that a missing connection is reported before a write unit is
  // started.
  StoreDb();
  RunWriteUnit([&](const QSqlDatabase& db) {
    for (int pid : pPIDs) StorePictureLink(db, pid, pImageURL);
  });
}

// Accepts picture addresses only; a local file path returns false here, whereas GetProdImageURL
// reads it from disk. The label is cleared first, so a failed load leaves no earlier picture
// behind.
bool LoadImageURL(const QString& pURL, QLabel* imgProd) {
  Clear(imgProd);
  if (pURL.trimmed().isEmpty() || !stock::IsPictureAddress(pURL)) return false;
  const QImage image = FetchOffScreen(pURL);
  if (image.isNull()) return false;
  Show(imgProd, image);
  return true;
}

bool GetProdImageURL(int pPID, QLabel* imgProd, QString& pFileName) {
  pFileName.clear();
  Clear(imgProd);
  const QString stored = stock::StoredPictureLink(StoreDb(), pPID);
  if (stored.trimmed().isEmpty()) return false;
  // Set before the picture is loaded, so a false result with a filled pFileName means that a link
  // exists but its picture could not be loaded.
  pFileName = stored;
  const QImage image =
      stock::IsPictureAddress(stored) ? FetchOffScreen(stored) : stock::ReadPictureFile(stored.trimmed());
  if (image.isNull()) return false;
  Show(imgProd, image);
  imgProd->setToolTip(stored);
  return true;
}

void BulkLoadProdImage(const QString& pDirPath, bool pEditOnly) {
  QString remove, replace;
  // A box cancelled leaves its text empty; the run goes on.
  if (!platform::Dialogs::Instance().InputQuery("Remove", "Remove substring", remove)) remove.clear();
  if (!platform::Dialogs::Instance().InputQuery("Replace", "Replace substring with", replace)) replace.clear();
  // Tested before a file is touched, since a path separator in the replacement could move a
  // renamed file out of its folder.
  if (!stock::SafeReplacement(replace)) {
    platform::MessageDlg("The replacement text may not hold \"/\", \"\\\" or \"..\". Nothing was renamed.",
                         platform::MsgType::Error, platform::mbOK);
    return;
  }
  // QFileInfo::absolutePath drops the last path part: "C:/pics/a.jpg" and "C:/pics/" both give
  // "C:/pics", but "C:/pics" gives "C:/". Pass a file in the folder or a trailing slash.
  const QString folder = QFileInfo(pDirPath).absolutePath();
  // The name holds only the date, so runs on the same day share one report file.
  const QString reportFile = QDir(MainForm ? MainForm->theApplocation : QString()).filePath(
      "temp/ImageBulkImport" + platform::Clock::Date().toString("ddMMyyyy") + ".txt");
  stock::RBulkPictures run;
  {
    // The inner block ends the wait cursor before the folder is opened and the closing message
    // waits for the user.
    const platform::WaitCursor hourglass;
    if (pEditOnly)
      run = stock::BulkPictures(QSqlDatabase(), folder, remove, replace, true);
    else
      RunWriteUnit([&](const QSqlDatabase& db) { run = stock::BulkPictures(db, folder, remove, replace, false); });
    QDir().mkpath(QFileInfo(reportFile).absolutePath());
    platform::WriteFileWhole(reportFile, (run.Report.join('\n') + '\n').toUtf8());
  }
  if (MainForm) MainForm->ShellOpen(QUrl::fromLocalFile(QFileInfo(reportFile).absolutePath()).toString());
  platform::ShowMessage("Export file: " + reportFile);
}

// The finder's and the inventory's picture preview.
void InstallPictureHooks() {
  // The hook's callers have no use for the link text, so it goes into a local and is dropped.
  TPriceListHooks::GetProdImageURL = [](int productId, QLabel* picture) {
    QString stored;
    return GetProdImageURL(productId, picture, stored);
  };
}

}  // namespace stock

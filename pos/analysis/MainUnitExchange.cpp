// The main form's staging of sale documents and products for the goods exchange file; the register writes
// the file from the port table.
#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <memory>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/ExchangeStage.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/sales/WaitFormU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::MessageDlg;
using platform::MsgType;

// A lost link takes precedence over the exception's own text. DropIfLost is asked only when
// LinkLost says no, and without a connection module the link counts as not lost. Platform
// exceptions carry their text in Message(); for others what() is read as UTF-8.
QString TMainForm::ExportFailure(const std::exception& e) {
  const auto* p = dynamic_cast<const platform::Exception*>(&e);
  const bool lost = dmDBConnection && (dmDBConnection->QueltoDBConnection.LinkLost() ||
                                       dmDBConnection->QueltoDBConnection.DropIfLost());
  return lost ? QString::fromLatin1(kLostLinkMessage) : p ? p->Message() : QString::fromUtf8(e.what());
}

// Only names the folder and does not create it; ExportInvoice makes it before writing. The bare
// drive root "C:\" is replaced, but a folder below it, such as "C:\out", is kept.
QString TMainForm::ExportFileDir() const {
  const QString dir = platform::Registry().ReadString("General", "ExportFileDir", QString()).trimmed();
  // Not set, or the old default of a drive this system has not: the program's own folder.
  if (dir.isEmpty() || dir.compare(QLatin1String("c:\\"), Qt::CaseInsensitive) == 0)
    return QDir(theApplocation).filePath("export");
  return dir;
}

bool TMainForm::StageExport(const QString& pPortGroup, const QString& pImportType,
                            const QList<purchasing::RPortSource>& pSources, const std::function<void(int)>& pProgress) {
  // Cleared first, because the callers read this count afterwards to tell an empty export from a
  // filled one and must not see the last export's figure.
  fPortRowsStaged = 0;
  try {
    // Inside the try, so that an error over an unknown import type is reported like a staging
    // error.
    const purchasing::TPortKind kind = purchasing::PortKindFromText(pImportType);
    return purchasing::StagePortItems(pPortGroup, kind, pSources, platform::Clock::Now(), &fPortRowsStaged, pProgress);
  } catch (const std::exception& e) {
    platform::ShowMessage("There was a error exporting\n" + ExportFailure(e) + "\nPlease try again.");
    // Rethrows the same object, so its real type survives for the dynamic_cast when the caller's
    // handler asks ExportFailure again. That handler also writes the log entry.
    throw;
  }
}

bool TMainForm::ExportData(const QString& pPortGroup, const QString& pImportType,
                           const purchasing::RPortSource& pPortProducts) {
  return StageExport(pPortGroup, pImportType, {pPortProducts});
}

// Only an exception makes the result false. A declined question or an empty export returns true,
// so true does not prove that a file was written.
bool TMainForm::ExportInvoice(int pInvTempNo, bool bCreditFlag) {
  bool ok = true;
  // Stays true for the whole export. The handler below swallows standard exceptions, so control
  // still reaches the line that resets it.
  Goods_Vis = true;
  try {
    // A link dropped after a lost server connects again here.
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    const bool userSave = platform::Registry().ReadBool("General", "ExportFileUserSave", false);
    const QString dir = ExportFileDir();
    purchasing::RPortSource source;
    source.SaleID = pInvTempNo;
    source.CreditSale = bCreditFlag;
    source.CompanyName = Get_CompInfo("Company");
    if (ExportData("not used", "invoice", source)) {
      if (fPortRowsStaged == 0) {
        platform::ShowMessage("There is no data to export");
      } else {
        // The folder is needed only when the file is written without asking.
        if (!userSave) QDir().mkpath(dir);
        TGoodsRecievedForm registerForm(this);
        // A cancelled dialog or a file that cannot be made is the register's message; the rows stay queued.
        registerForm.DoTheExport(dir, "Invoice " + QString::number(pInvTempNo), userSave);
      }
    }
  } catch (const std::exception& e) {
    // The log text is cut to 150 characters; the message box shows the error in full.
    LogError(("Export invoice " + QString::number(pInvTempNo) + ": " + ExportFailure(e)).left(150), The_UserID,
             "ExportInvoice", QString(), QString());
    MessageDlg("Unable to export file.\n" + ExportFailure(e) + "\nPlease try again.", MsgType::Error, platform::mbOK);
    ok = false;
  }
  Goods_Vis = false;
  return ok;
}

bool TMainForm::ExportProducts(const QList<int>& pProductIDs) {
  // Leaves before the wait cursor and the flag are set, so there is nothing to undo.
  if (pProductIDs.isEmpty()) {
    MessageDlg("There are no products to export.", MsgType::Information, platform::mbOK);
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = true;
  Goods_Vis = true;
  // Owned here although it has a parent: Qt takes a deleted child off its parent's list, so the
  // form is not deleted twice.
  auto wait = std::make_unique<TWait_Form>(this);
  try {
    if (dmDBConnection) dmDBConnection->MainTransaction.StartTransaction();
    const QString dir = ExportFileDir();
    const QString user = DoneBy(The_UserID, false);
    QList<purchasing::RPortSource> sources;
    // One source per product, all handed over in a single call, which is what lets the staging be
    // all or nothing.
    for (int id : pProductIDs) {
      purchasing::RPortSource s;
      s.ProductID = id;
      s.SignedInUser = user;
      sources << s;
    }
    wait->setWindowTitle("Export " + QString::number(pProductIDs.size()) + " selected products");
    wait->ProgressBar1->setRange(0, int(pProductIDs.size()));
    wait->ProgressBar1->setValue(0);
    wait->InfoLable->setText("Please wait...");
    wait->InfoLable->show();
    wait->show();
    // All the products are staged or none.
    const bool staged = StageExport("Products exported", "product", sources,
                                    [&](int done) { wait->Progress(done, int(pProductIDs.size())); });
    // Hidden before any message or file dialog opens; the error path does the same.
    wait->hide();
    if (staged && fPortRowsStaged == 0) {
      platform::ShowMessage("There is no data to export");
    } else if (staged) {
      TGoodsRecievedForm registerForm(this);
      // The true asks the user for the file, whatever the "ExportFileUserSave" setting that
      // ExportInvoice follows.
      registerForm.DoTheExport(dir, "Products", true);
    }
  } catch (const std::exception& e) {
    wait->hide();
    LogError(("Export products: " + ExportFailure(e)).left(150), The_UserID, "ExportProducts", QString(), QString());
    MessageDlg("Unable to export file.\n" + ExportFailure(e) + "\nPlease try again.", MsgType::Error, platform::mbOK);
    ok = false;
  }
  Goods_Vis = false;
  // Qt stacks override cursors, so this must run exactly once for the one set above, after success
  // and after an error alike.
  QApplication::restoreOverrideCursor();
  return ok;
}

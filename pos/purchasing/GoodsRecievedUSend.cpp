// The report the register sends to the cloud, and the search panel's Print.
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/settings/SelectDateU.h"

// Builds the PDF's full path from folder, cleaned number and time. The number A/1..2 first becomes
// A_1..2 and then A_1_2. An empty folder gives a bare file name.
QString TGoodsRecievedForm::VoskReportFile(const QString& pFolder, const QString& pInvoiceNo, const QDateTime& pAt) {
  // The number is typed or imported: only plain file-name characters may reach the path.
  QString number = pInvoiceNo.trimmed();
  number.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
  // The pattern above lets single dots through, so a run of two is replaced separately. This has
  // to come second, on the already filtered text.
  number.replace(QStringLiteral(".."), QStringLiteral("_"));
  QString folder = pFolder;
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder + "GoodsReceived_INV" + number + "_" + pAt.toString(QStringLiteral("ddMMMyyyy_HHmmss")) + ".pdf";
}

// Prints the current view to a temporary PDF and sends it as a notification's attachment. The path
// is built once, because the print, the check and the message must all mean the same file.
void TGoodsRecievedForm::SendToVosk1Click() {
  const QVariant number = CurrentValue("InvoiceNo");
  if (!MainForm || !number.isValid()) return;  // nothing listed
  const QString supplier = CurrentValue("CompanyName").toString();
  const QString file = VoskReportFile(MainForm->TempFolder(), number.toString(), platform::Clock::Now());
  PrintGoodsReceived(false, file);
  if (!QFileInfo::exists(file)) return;  // the print has said why
  MainForm->SendServerNotifyMessage(QStringLiteral("purchaseOrder"),
                                    MainForm->Get_CompInfo(QStringLiteral("Company")) + " Goods received Inv " +
                                        number.toString(),
                                    " for Supplier: " + supplier, file, QString(), QString(), QString(), QString(),
                                    false, false, true);
}

// The detail view has to be in the grid before the preview is asked for, hence this order.
void TGoodsRecievedForm::SearchPrintClick() {
  InvoiceDetailClick();
  PrintPreview1Click();
}

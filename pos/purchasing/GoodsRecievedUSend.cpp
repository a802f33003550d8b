// The register's statement date, the report it sends to the cloud, and the search panel's Print.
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

void TGoodsRecievedForm::EditStDate() {
  ReadSearchFields();
  if (St.SupplierID < 0) {
    platform::ShowMessage("Please select a supplier");
    return;
  }
  TSelectDateForm picker(this);
  // One day only.
  for (QWidget* w : std::initializer_list<QWidget*>{picker.FromPicker, picker.ToPicker, picker.YearEdit,
                                                    picker.MonthComboBox, picker.BitBtn2, picker.MonthButton})
    w->setEnabled(false);
  picker.CurrentDate = false;
  picker.StartDate = QDateTime(St.Set_Date.date(), QTime(0, 0));
  picker.EndDate = QDateTime(St.Set_Date.date(), QTime(23, 59, 59));
  if (picker.ShowModal() != platform::mrOk || !MainForm) return;
  try {
    MainForm->Save_stDate_supplier(St.SupplierID, picker.StartDate);
  } catch (const std::exception& e) {
    ShowFailure(QStringLiteral("The statement date could not be stored."), e);
    return;
  }
  St.Set_Date = QDateTime(picker.StartDate.date(), QTime(0, 0));
  StLabel->setText("ST Date: " + QLocale().toString(St.Set_Date.date(), QLocale::ShortFormat));
}

QString TGoodsRecievedForm::VoskReportFile(const QString& pFolder, const QString& pInvoiceNo, const QDateTime& pAt) {
  // The number is typed or imported: only plain file-name characters may reach the path.
  QString number = pInvoiceNo.trimmed();
  number.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
  number.replace(QStringLiteral(".."), QStringLiteral("_"));
  QString folder = pFolder;
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder + "GoodsReceived_INV" + number + "_" + pAt.toString(QStringLiteral("ddMMMyyyy_HHmmss")) + ".pdf";
}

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

void TGoodsRecievedForm::SearchPrintClick() {
  InvoiceDetailClick();
  PrintPreview1Click();
}

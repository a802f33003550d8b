// The settings editor's actions that write at once: the next order and invoice numbers, the print
// options and the screen resolution offer.
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/StatementCommentU.h"
#include "pos/settings/Counters.h"
#include "pos/settings/ProgramOptionU.h"
#include "pos/settings/TillSettings.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using namespace options;

namespace {

QString ErrorText(const std::exception& e) {
  if (const auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->Message();
  return QString::fromLocal8Bit(e.what());
}

}  // namespace

void TProgramOptionForm::BuildCountersActions() {
  auto* orders = new QGroupBox("Order Numbers", Pages[pgSettings3]);
  auto* ordersLayout = new QVBoxLayout(orders);
  Button1 = new QPushButton("&Set current order no", orders);
  Button1->setObjectName("Button1");
  OrderNoLabel = new QLabel(orders);
  OrderNoLabel->setObjectName("OrderNoLabel");
  ordersLayout->addWidget(Button1);
  ordersLayout->addWidget(OrderNoLabel);
  auto* settings3 = new QGridLayout(Pages[pgSettings3]);
  settings3->addWidget(orders, 0, 0, Qt::AlignTop);
  settings3->setColumnStretch(1, 1);
  settings3->setRowStretch(1, 1);

  Button5 = new QPushButton("Print options", Pages[pgPrinting]);
  Button5->setObjectName("Button5");
  auto* printing = new QGridLayout(Pages[pgPrinting]);
  printing->addWidget(Button5, 0, 0, Qt::AlignTop | Qt::AlignLeft);
  printing->setColumnStretch(1, 1);
  printing->setRowStretch(1, 1);

  // Page "5. Other...": placed above what the page holds already.
  auto* other = qobject_cast<QBoxLayout*>(Pages[pgOther]->layout());
  auto* dayEnd = new QGroupBox("Scheduler - Day End", Pages[pgOther]);
  auto* dayEndLayout = new QHBoxLayout(dayEnd);
  lbLastSent = new QLabel(dayEnd);
  lbLastSent->setObjectName("lbLastSent");
  Button43 = new QPushButton("Reset", dayEnd);
  Button43->setObjectName("Button43");
  dayEndLayout->addWidget(new QLabel("Last Sent", dayEnd));
  dayEndLayout->addWidget(lbLastSent, 1);
  dayEndLayout->addWidget(Button43);
  auto* exchange = new QGroupBox("Exporting and Importing of Client Invoices", Pages[pgOther]);
  auto* exchangeLayout = new QGridLayout(exchange);
  ExportEdit = new QLineEdit(exchange);
  ExportEdit->setObjectName(row::ExportFolder);
  Bind(ExportEdit, row::ExportFolder);
  ImportEdit = new QLineEdit(exchange);
  ImportEdit->setObjectName(row::ImportFolder);
  Bind(ImportEdit, row::ImportFolder);
  Button8 = new QPushButton("Browse", exchange);
  Button8->setObjectName("Button8");
  Button9 = new QPushButton("Browse", exchange);
  Button9->setObjectName("Button9");
  exchangeLayout->addWidget(new QLabel("Export to directory", exchange), 0, 0);
  exchangeLayout->addWidget(ExportEdit, 0, 1);
  exchangeLayout->addWidget(Button8, 0, 2);
  exchangeLayout->addWidget(new QLabel("Import from directory", exchange), 1, 0);
  exchangeLayout->addWidget(ImportEdit, 1, 1);
  exchangeLayout->addWidget(Button9, 1, 2);
  other->insertWidget(0, dayEnd);
  other->insertWidget(1, exchange);

  connect(Button1, &QPushButton::clicked, this, &TProgramOptionForm::Button1Click);
  connect(Button12, &QPushButton::clicked, this, &TProgramOptionForm::Button12Click);
  connect(Button5, &QPushButton::clicked, this, &TProgramOptionForm::Button5Click);
  connect(Button43, &QPushButton::clicked, this, &TProgramOptionForm::Button43Click);
  connect(Button8, &QPushButton::clicked, this, &TProgramOptionForm::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TProgramOptionForm::Button9Click);
}

void TProgramOptionForm::ShowCounters() {
  QString prefix;
  const int number = MainForm->Table_Number(prefix, 0);
  OrderNoLabel->setText("Next Ord/T: " + prefix + QString::number(number));
  lbLastSent->setText(MainForm->GetReportDateSent());
}

void TProgramOptionForm::Button43Click() {
  MainForm->ClearReportDateSent();
  ShowCounters();
}

namespace {

void ChooseFolder(QLineEdit* edit) {
  const QString folder = platform::Dialogs::Instance().SelectDirectory("Select a folder", edit->text());
  if (folder.isEmpty()) return;
  if (platform::MessageDlg("Update the Export path?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  edit->setText(folder);
}

}  // namespace

void TProgramOptionForm::Button8Click() { ChooseFolder(ExportEdit); }
void TProgramOptionForm::Button9Click() { ChooseFolder(ImportEdit); }

void TProgramOptionForm::Button1Click() {
  if (platform::MessageDlg("Set the starting number - Order Number On Slips", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  QString answer;
  if (!platform::Dialogs::Instance().InputQuery("Order Number", "Enter Number", answer) || answer.isEmpty()) return;
  bool ok = false;
  const int number = answer.trimmed().toInt(&ok);
  if (!ok) {
    platform::ShowMessage("Only integers please");
    return;
  }
  // The main form logs why; the cashier must not take the old number for the new one.
  if (!MainForm->Set_NextOrder_GenValue(number)) platform::ShowMessage("The order number could not be set.");
  ShowCounters();
}

void TProgramOptionForm::Button12Click() {
  const QSqlDatabase db = dmDBConnection->QueltoDBConnection.Db();
  qint64 highest = 0, current = 0;
  try {
    highest = HighestInvoiceKey(db);
    current = InvoiceGeneratorValue(db);
  } catch (const std::exception& e) {
    platform::ShowMessage("The invoice numbers could not be read: " + ErrorText(e));
    return;
  }
  QString answer = QString::number(current);
  if (!platform::Dialogs::Instance().InputQuery("Set Inv No - Current" + QString::number(highest),
                                                "Enter new starting invoice number", answer))
    return;
  const std::optional<qint64> number = InvoiceNumberText(answer);
  if (!number) {
    platform::ShowMessage("Only enter real values");
    return;
  }
  try {
    if (const std::optional<QString> refusal = SetNextInvoiceNumber(*number)) {
      platform::MessageDlg(*refusal, platform::MsgType::Error, platform::mbOK);
      return;
    }
  } catch (const std::exception& e) {
    platform::ShowMessage("The invoice number could not be set: " + ErrorText(e));
    return;
  }
  NextInvEdit->setText(GetNextInvoiceNumber());
}

void TProgramOptionForm::Button5Click() { documents::ShowPrintOptions(this); }

void TProgramOptionForm::BitBtn5Click() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize size = screen->size();
  if (size == QSize(800, 600)) {
    platform::MessageDlg("Your screen is set to the optimum resolution, which is 800 by 600",
                         platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg(MainForm->TheProductName + " is best viewed in a 800 by 600 screen resolution!" +
                               " Your current screen resulotion is " + QString::number(size.width()) + " by " +
                               QString::number(size.height()) + " Would you like to change it to 800 by 600?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  MainForm->OldWidth = size.width();
  MainForm->OldHeight = size.height();
  // The display mode belongs to the window system here: a refused switch has nothing to keep or undo.
  if (MainForm->SetScreenResolution(800, 600) != 0) return;
  MainForm->Timer1->start();
  if (platform::MessageDlg("Would you like to keep this setting 800 by 600?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes &&
      MainForm->Timer1->isActive())
    MainForm->SetScreenResolution(MainForm->OldWidth, MainForm->OldHeight);
  MainForm->Timer1->stop();
}

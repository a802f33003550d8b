/*
 * Lays out a dialog in the constructor and fills it in FormShow, so several texts set at
 * construction are placeholders until the form is shown. FormShow takes the product, version,
 * database version and path from MainForm, and the computer's name and address from global
 * helpers. Without a main form it leaves the placeholders as they are.
 */
#include "pos/core/AboutSN.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "shared/GlobalFunctionsU.h"

TAboutSNForm::TAboutSNForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("AboutSNForm");
  setWindowTitle("About");
  auto* root = new QVBoxLayout(this);
  Image1 = new QLabel(this);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setMaximumHeight(120);
  Image1->setScaledContents(false);
  TMainForm::Set_Image(Image1, "QLT_LOGO_4");
  // With no image loaded the label stays empty. A loaded one is fitted into 360 by 110 with its
  // proportions kept, so 720 by 110 becomes 360 by 55.
  if (!Image1->pixmap().isNull())
    Image1->setPixmap(Image1->pixmap().scaled(360, 110, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  root->addWidget(Image1);
  ProductName = new QLabel(this);
  QFont f = ProductName->font();
  f.setPointSize(13);
  f.setBold(true);
  ProductName->setFont(f);
  root->addWidget(ProductName);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Data base Version", this), 0, 0);
  DBVersion = new QLabel(this);
  grid->addWidget(DBVersion, 0, 1);
  root->addLayout(grid);
  PCName = new QLabel("PC Name", this);
  root->addWidget(PCName);
  SmartInvoice = new QLabel("Smart Invoice Version: 4.2.39", this);
  root->addWidget(SmartInvoice);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setMaximumHeight(60);
  root->addWidget(Memo1);
  OKButton = new QPushButton("Close", this);
  root->addWidget(OKButton, 0, Qt::AlignRight);
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  setMinimumWidth(420);
}

void TAboutSNForm::FormShow() {
  if (!MainForm) return;
  ProductName->setText(MainForm->TheProductName + " " + MainForm->TheVersion);
  QString version;
  // A failed read of the version does not stop the showing: the value becomes N\A and the lines
  // below are still filled.
  try {
    version = MainForm->Get_CompInfo("DBVersion");
  } catch (const std::exception&) {
    version = QStringLiteral("N\\A");
  }
  DBVersion->setText(version);
  Memo1->setPlainText(MainForm->GetCurrentDBPath());
  PCName->setText("PC: " + GetLocalComputerName() + " IP: " + GetLocalIP());
}

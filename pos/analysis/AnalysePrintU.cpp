#include "pos/analysis/AnalysePrintU.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "pos/analysis/AnalizeProductU.h"

TAnalysePrint::TAnalysePrint(TAnalizeProductForm* pScreen, QWidget* owner)
    : platform::Form(owner, Qt::Dialog), fScreen(pScreen) {
  setObjectName("AnalysePrint");
  setWindowTitle("Print report...");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  GroupBox1 = new QGroupBox("Options", this);
  auto* options = new QVBoxLayout(GroupBox1);
  cbInStock = new QCheckBox("Show In Stock", GroupBox1);
  cbPreview = new QCheckBox("Preview", GroupBox1);
  options->addWidget(cbInStock);
  options->addWidget(cbPreview);
  root->addWidget(GroupBox1);
  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton("Slip", this);
  AdvGlowButton2 = new QPushButton("A4", this);
  buttons->addWidget(Button1);
  buttons->addWidget(AdvGlowButton2);
  root->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(AdvGlowButton2, &QPushButton::clicked, this, [this] { AdvGlowButton2Click(); });
  setMinimumWidth(260);
}

void TAnalysePrint::PrintAndClose(bool pA4) {
  if (fScreen) {
    try {
      fScreen->Print_Report(pA4, !cbPreview->isChecked(), cbInStock->isChecked(), QString(), false);
    } catch (const std::exception& e) {
      platform::ShowMessage("The report could not be printed: " + QString::fromLocal8Bit(e.what()));
    }
  }
  close();
}

void TAnalysePrint::Button1Click() { PrintAndClose(false); }
void TAnalysePrint::AdvGlowButton2Click() { PrintAndClose(true); }

#include "pos/payments/Innervation_InfoU.h"

#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/payments/Innervation.h"

TfrmInnerInfo::TfrmInnerInfo(QWidget* owner)
    : platform::Form(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName("frmInnerInfo");
  setWindowTitle("EFT Payment In Progress");
  SetPosition(poScreenCenter);
  QFont big = font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(24, 16, 24, 16);
  root->setSpacing(12);
  pnInfo = new QLabel("Payment - EFT", this);
  pnInfo->setObjectName("pnInfo");
  pnInfo->setAlignment(Qt::AlignCenter);
  QFont title = big;
  title.setBold(true);
  pnInfo->setFont(title);
  pnInfo->setStyleSheet("background: #1f4e79; color: white; padding: 8px;");
  lbAmount = new QLabel("R 0.00", this);
  lbAmount->setObjectName("lbAmount");
  lbAmount->setAlignment(Qt::AlignCenter);
  QFont amount = big;
  amount.setPointSizeF(big.pointSizeF() * 1.5);
  amount.setBold(true);
  lbAmount->setFont(amount);
  Label1 = new QLabel("Present card for payment...", this);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(big);
  ActivityIndicator1 = new QProgressBar(this);
  ActivityIndicator1->setRange(0, 0);  // runs without an end
  ActivityIndicator1->setTextVisible(false);
  lbProcessing = new QLabel("Processing 0...", this);
  lbProcessing->setObjectName("lbProcessing");
  lbProcessing->setAlignment(Qt::AlignCenter);
  root->addWidget(pnInfo);
  root->addWidget(lbAmount);
  root->addWidget(Label1);
  root->addWidget(ActivityIndicator1);
  root->addWidget(lbProcessing);
  setMinimumWidth(420);

  Timer_1 = new QTimer(this);
  Timer_1->setInterval(2000);
  Timer2 = new QTimer(this);
  Timer2->setInterval(1000);
  connect(Timer_1, &QTimer::timeout, this, [this] { Timer_1Timer(); });
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  Timer2->start();
}

void TfrmInnerInfo::FormShow() {
  gCounter = 0;
  lbProcessing->setText("Processing 0...");
  if (g_Type == QLatin1String("Interswitch")) Timer_1->start();
  // The exchange may have ended before the window came up.
  if (fFinished) QTimer::singleShot(0, this, [this] { SetModalResult(platform::mrOk); close(); });
}

void TfrmInnerInfo::FormCloseQuery(bool& CanClose) {
  CanClose = fCanClose;
  if (!CanClose)
    platform::MessageDlg("Please cancel transaction by pressing cancel on Key Pad of card machine.",
                         platform::MsgType::Information, platform::mbOK);
}

void TfrmInnerInfo::FormClose() { Timer_1->stop(); }

void TfrmInnerInfo::Finish() {
  fFinished = true;
  fCanClose = true;
  Timer_1->stop();
  if (isVisible()) {
    SetModalResult(platform::mrOk);
    close();
  }
}

void TfrmInnerInfo::Timer2Timer() { lbProcessing->setText(QString("Processing %1...").arg(gCounter++)); }

void TfrmInnerInfo::Timer_1Timer() {
  if (!gInnervation_Unit) return;
  bool done = false;
  try {
    done = gInnervation_Unit->ReadPayment_InterSW();
  } catch (const std::exception&) {
    Timer_1->stop();
    fCanClose = true;
    platform::ShowMessage("Comport read error");
    Finish();
    return;
  }
  if (done) Finish();
}

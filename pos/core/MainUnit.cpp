/*
 * Builds the main window's menu bar and MDI area, connects its timers and runs FormCreate; the
 * first show then queues the real start-up on the event loop.
 */
#include "pos/core/MainUnit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* owner) : Form(owner) {
  setObjectName("MainForm");
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName("MainMenu");
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu);
  layout->addWidget(MdiArea);
  Setup1->setObjectName("Setup1");
  connect(Setup1, &QAction::triggered, this, &TMainForm::Setup1Click);
  connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
  BuildMainMenu();
  SetUpTimers();
  FormCreate();
}

TMainForm::~TMainForm() {
  FormDestroy();
  // Another instance's end leaves the global pointer alone.
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormShow() {
  // A window can be shown again after hiding; the flag lets only the first show queue the
  // start-up.
  if (fStartedUp) return;
  fStartedUp = true;
  // After the window is on screen, as the Windows program's show handler ran.
  QTimer::singleShot(0, this, &TMainForm::FormShowStartUp);
}

#include "pos/core/MainUnit.h"

#include <QtCore/QTimer>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "pos/core/SplashUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/SetupIni.h"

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
  FormCreate();
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormCreate() {
  TheUnableToConnectStr = TheProductName + " was unable to establish a connection with the database. ";
  theApplocation = platform::ProgramFolder();
  setWindowTitle(TheProductName);
  setWindowState(Qt::WindowMaximized);
}

void TMainForm::FormShow() {
  if (fStartedUp) return;
  fStartedUp = true;
  // After the window is on screen, as the Windows program's show handler ran.
  QTimer::singleShot(0, this, &TMainForm::FormShowStartUp);
}

void TMainForm::Set_ShowLoginform() { platform::Registry().WriteBool("General", "LogIn", true); }

void TMainForm::FormShowStartUp() {
  try {
    dmDBConnection->QueltoDBConnection.Database = StartUpDatabasePath();
    dmDBConnection->QueltoDBConnection.Open();
    dmDBConnection->MainTransaction.StartTransaction();
  } catch (const platform::Exception& e) {
    platform::Dialogs::Instance().MessageDlg(TheUnableToConnectStr + "\n" + e.Message(), platform::MsgType::Information,
                                             platform::mbOK);
    if (SplashForm) SplashForm->hide();
    Set_ShowLoginform();
    close();
    return;
  }
}

#pragma once
// The main window: an MDI frame with the back-office menu, and the hub of shared state and services that
// every screen reaches through the global `MainForm`.

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>

#include "platform/Form.h"

class TMainForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* owner = nullptr);
  ~TMainForm() override;

  QMenuBar* MainMenu;
  QMdiArea* MdiArea;

  // Branding.
  QString TheProductName = QStringLiteral("Quelto Point Of Sale");
  QString TheUnableToConnectStr;
  // Program folder, with a trailing "/".
  QString theApplocation;

  // The show handler has run its start-up (it runs once).
  bool StartedUp() const { return fStartedUp; }

  void FormCreate();
  // Connects to the store database of files/setup.ini; on failure tells the user, asks for the log-in form
  // at the next start and closes.
  void FormShowStartUp();
  // The next start shows the log-in form.
  void Set_ShowLoginform();

  // --- Money, VAT, rounding and date helpers (MainUnitMoney.cpp) ---

protected:
  void FormShow() override;

private:
  bool fStartedUp = false;
};

extern TMainForm* MainForm;

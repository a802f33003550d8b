#pragma once
// The notice: one blinking line ("Item code not found", "Item is out of stock" and the like) that the
// cashier closes with Esc or "Close". Callers set the text and show it modally. In print-location mode it
// also offers the kitchen and bar printers by their names and leaves the chosen code in printKitchen.

#include "platform/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

class TNotFoundForm : public platform::Form {
  Q_OBJECT
public:
  explicit TNotFoundForm(QWidget* owner = nullptr);

  QLabel* Panel1;            // the notice text
  QPushButton* CloseButton;  // "Close"
  QTimer* Timer1;            // the blink, every 500 ms
  QComboBox* cbPrintLocation;  // the six print locations by name; hidden unless asked
  QPushButton* btnSelect;      // "Select"
  QString printKitchen = QStringLiteral("kitchen");

  // The print-location question: the drop-down and "Select" shown under "Select print location".
  void SetPrintLocationMode();
  void btnSelectClick();

  QString Text() const;
  void SetText(const QString& text);

  void Timer1Timer();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool fDim = false;
};

// Shows the notice with `text` and waits until it is closed.
void ShowNotice(const QString& text, QWidget* owner = nullptr);
// Asks for the kitchen or bar an order goes to; "kitchen" when none was chosen.
QString AskPrintLocation(QWidget* owner = nullptr);

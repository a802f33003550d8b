#pragma once
// "Menu": the numbered back-office menu that the till home menu opens. Each entry checks its access right
// and opens one back-office screen; the digit keys reach the entries by their own numbering.

#include <QtCore/QList>
#include <functional>

#include "platform/Form.h"

class QLabel;
class QPushButton;
class TAdvGlowButton;

class TMenuForm : public platform::Form {
  Q_OBJECT
public:
  explicit TMenuForm(QWidget* owner = nullptr);

  QLabel* Label1;  // "Select an option"
  QLabel* Label2;  // "\"Esc\" to close..."
  TAdvGlowButton *Sold_B, *Invoices_B, *Cashup_B, *PayStaff_B, *BackOffice_B, *Clients_B, *Stock_B, *Graphs_B,
      *Exit_B, *StockLow_B;
  // The hidden buttons the keys press, one per entry; "8. &Framing" is enabled only in framing mode.
  QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6,
      *SpeedButton7, *SpeedButton8, *SpeedButton9;

  // Entries.
  void SoldClick();
  void InvoicesClick();
  void CashupClick();
  void PayStaffClick();
  void BackOfficeClick();
  void ClientsClick();
  void StockClick();
  void GraphsClick();
  void StockLowClick();
  // Windows virtual key codes: 49-57 and 97-105 the digits, 27 Escape.
  void FormKeyDown(int Key);
  bool KeyPreview() const { return fKeyPreview; }

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(class QKeyEvent* event) override;

private:
  // The right, then the menu leaves the screen and the back-office screen opens in its place.
  // pOpen empty: the screen is not in this version, which is said before any code is asked.
  void Entry(int pRight, const QString& pScreen, bool pRefresh, const std::function<void()>& pOpen);
  bool fKeyPreview = false;
};

// Makes the till home menu's "Menu" open this menu.
void InstallMenuForm();

#pragma once
// The tender form ("Payment type..."): the cashier's view of the tender model. It shows the model's
// fields, list and totals and hands every press and key to it; the model decides. One form is made per
// payment, shown modally by the sales screen and freed afterwards.

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <array>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/tender/TenderModel.h"

class TCashForm;
struct RTenderHandOff;

class TTenderForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTenderForm(TCashForm& cash, QWidget* owner = nullptr);
  ~TTenderForm() override;

  tender::TTenderModel Model;

  QListWidget* WayOfPayBox;
  QLineEdit* CashEdit;
  QLineEdit* CCEdit;
  QLineEdit* ChEdit;
  QLineEdit* VhEdit;
  QLineEdit* AccEdit;
  QLineEdit* BankEdit;
  QLineEdit* edtSnapScan;
  QLineEdit* edtZapper;
  QLineEdit* edtRoomCharge;
  QLineEdit* edtUserTender;
  QComboBox* cbUserTender;
  QLabel* DueLabel;       // the amount to pay
  QLineEdit* Amount_Edit;
  QLabel* ChangeLabel;    // "CHANGE" or "TIP"
  QLineEdit* ChangeEdit;
  QLineEdit* Discount_Edit;
  TAdvGlowButton* Pay_Button;
  TAdvGlowButton* AdvGlowButton14;  // "5"
  TAdvGlowButton* AdvGlowButton2;   // "10"
  TAdvGlowButton* AdvGlowButton4;   // "20"
  TAdvGlowButton* AdvGlowButton5;   // "50"
  TAdvGlowButton* AdvGlowButton6;   // "100"
  TAdvGlowButton* AdvGlowButton7;   // "200"
  TAdvGlowButton* AdvGlowButton8;   // "C"
  TAdvGlowButton* AdvGlowButton21;  // up
  TAdvGlowButton* AdvGlowButton22;  // down
  TAdvGlowButton* AdvGlowButton1;   // "Exit"
  TAdvGlowButton* AdvGlowButton3;   // "INV DISC"
  TAdvGlowButton* AdvGlowButton10;  // "Loyalty"
  TAdvGlowButton* AdvGlowButton12;  // "Voucher Redeem"
  TAdvGlowButton* AdvGlowButton9;   // "Room Charge"
  TAdvGlowButton* AdvGlowButton11;  // "Split Tender"
  TAdvGlowButton* AdvGlowButton16;  // "Multi Currency"
  TAdvGlowButton* btnSurcharge;     // "Surcharge"
  TAdvGlowButton* AdvGlowButton18;  // "Discount"
  TAdvGlowButton* AdvGlowButton20;  // "Present Bill"
  TAdvGlowButton* AdvGlowButton19;  // "Send Payment..."
  TAdvGlowButton* AdvGlowButton17;  // "Confirm Offline Card Payment"
  TAdvGlowButton* AdvGlowButton13;  // "Cash Guard Return"
  QCheckBox* PreviewBox;            // "Preview Invoice"
  QCheckBox* cbSendInv_ToClient;    // "Send invoice to client"
  QLabel* Label6;                   // "Invoice details"
  QPlainTextEdit* DetailMemo;
  QLineEdit* edt_Mail;
  QLabel* lbPriceAdjust;            // "Price Adjust"
  QComboBox* cbPriceUpdate;

  // The amount field of a tender type.
  QLineEdit* Field(tender::TTender t) const { return fFields[t]; }
  // Shows the model's state.
  void Refresh();

  void Pay_ButtonClick() { Model.Pay_ButtonClick(); }
  void cbPriceUpdateChange(int index);

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildControls();
  TAdvGlowButton* Button(const QString& caption);
  std::array<QLineEdit*, tender::kTenders> fFields{};
  bool fRefreshing = false;
  QString fShownChange;
};

// Makes PAY on the sales screen open the tender form, and the sales screen keep the tender option chooser.
void InstallTenderForm();

#pragma once
// "Loyalty": the gift-card and loyalty-card tender form over TLoyaltyTenderModel. One per sales screen,
// opened in redeem mode from the tender's "Voucher Redeem" and in load mode from "Gift Card Load" and the
// till menu's gift-card load.

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>

#include "platform/Form.h"
#include "pos/core/GlowButton.h"
#include "pos/tender/LoyaltyTender.h"

class TCashForm;
class TTouchKeyboard;

namespace tender {
class TTenderModel;
}

class TfrmLoyaltyTender : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmLoyaltyTender(TCashForm& cash, QWidget* owner = nullptr);

  tender::TLoyaltyTenderModel Model;

  QLineEdit* edtCardNumber;
  TAdvGlowButton* AdvGlowButton21;  // looks the card up (picture)
  TAdvGlowButton* AdvGlowButton3;   // "Keyboard"
  TAdvGlowButton* AdvGlowButton2;   // "New..."
  QLineEdit* edtCardBalance;
  QLabel* lbCardMember;
  QPlainTextEdit* LoyaltyMemo;
  QLineEdit* edtTenderAmount;
  TAdvGlowButton* Pay_Button;       // "Add"
  QLabel* lbAmount;
  QPlainTextEdit* mTender;
  TAdvGlowButton* AdvGlowButton1;   // "Back"
  QProgressBar* ActivityIndicator1;
  TTouchKeyboard* TouchKeyboard1;   // "NumPad"

  // The model's texts into the controls.
  void Refresh();
  void AdvGlowButton3Click();  // "Keyboard"

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool fRefreshing = false;
};

// The sales screen's form (null while none exists).
extern QPointer<TfrmLoyaltyTender> frmLoyaltyTender;

namespace tender {

// "Voucher Redeem" after its checks: the form in redeem mode, then its total into the voucher field.
void ShowLoyaltyRedeem(TTenderModel& model);
// The form in load mode for the sales screen; the sale's card loads afterwards, and in `added` those of
// this opening alone.
QList<RSubmitData> ShowLoyaltyLoad(TCashForm& cash, QList<RSubmitData>* added = nullptr);

}  // namespace tender

// Creates the form with each sales screen and opens it from the sales screen and the till menu.
void InstallLoyaltyTender();

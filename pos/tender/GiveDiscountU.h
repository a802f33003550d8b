#pragma once
// "Discount": a discount on the whole invoice at the tender, as an amount or a percentage of the invoice
// total, stored on the sale's header (Discounted) and in GIVEDISCOUNT with the giving user and a note. It
// can be booked as a staff discount for a chosen staff member, or removed again. Every change needs the
// right, or a supervisor's code in till mode.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/GlowButton.h"

class TCashForm;
class TTouchKeyboard;

// "Staff": picks an active user.
class TStaffOptionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TStaffOptionForm(QWidget* owner = nullptr);
  QComboBox* NameBox;               // "Select User Name": first and last name, keyed by USERID
  TAdvGlowButton* AdvGlowButton1;   // "Exit"
  // The chosen user's id, or 0 when none was chosen.
  int ChosenUser() const;

protected:
  void FormShow() override;
};

class TGiveDiscountForm : public platform::Form {
  Q_OBJECT
public:
  explicit TGiveDiscountForm(TCashForm& cash, QWidget* owner = nullptr);

  TCashForm& Cash;
  int fStaffID = -1;
  platform::Currency Curr1;       // the discount amount
  platform::Currency Curr1_temp;  // the last amount computed from a percentage
  double Disc_Temp = 0;           // the last percentage entered or computed
  platform::Currency Total;       // the invoice total when the dialog opened
  bool SaveFlag = false;
  platform::Currency CDisc;       // the total after the discount

  QLineEdit* TotalEdit;     // "Invoice Total"
  QLineEdit* NewTotalEdit;  // "New Amount"
  QLineEdit* RandEdit;      // "Amount"
  QLineEdit* PercentEdit;   // "Percent ( % )"
  QLineEdit* Edit1;         // "Notes:"
  TAdvGlowButton* AdvGlowButton4;  // "Give Disc"
  TAdvGlowButton* AdvGlowButton5;  // "Staff Discount"
  TAdvGlowButton* AdvGlowButton2;  // "Supervisor"
  TAdvGlowButton* AdvGlowButton3;  // "Clear Disc"
  TAdvGlowButton* AdvGlowButton1;  // "Exit"
  TTouchKeyboard* TouchKeyboard1;

  void RandEditChange();
  void PercentEditChange();
  // Stores the discount after the check of right N (3 or 52); nothing is written when any step refuses.
  void SaveDiscount(int N);
  void AdvGlowButton4Click();  // "Give Disc"
  void AdvGlowButton5Click();  // "Staff Discount"
  void AdvGlowButton2Click();  // "Supervisor"
  void AdvGlowButton3Click();  // "Clear Disc"
  void AdvGlowButton1Click();  // "Exit"

protected:
  void FormShow() override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Sets a field's text; a change runs the field's handler, as typing does.
  void SetText(QLineEdit* edit, const QString& text);
  bool Focused(QLineEdit* edit) const;
  // The access step of every change: the right, or a code in till mode.
  bool Authorised(int N);
  void Refuse(const QString& message);
  void ClearFields();
  QLineEdit* fTyping = nullptr;
  int fDepth = 0;
};

#pragma once
// The modifier question dialog of the till: asks a product's questions one after the other and collects
// the options picked. The caller sets PID, Qty_Sold, gGUID_Group and the product name, shows it modally
// and on OK reads f_Option.

#include <QtCore/QString>

#include "platform/Form.h"
#include "pos/entry/ModifierPicks.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;
class TAdvGlowButton;
class TCashForm;

class TAnswerForm : public platform::Form {
  Q_OBJECT
public:
  explicit TAnswerForm(TCashForm* cash, QWidget* owner = nullptr);

  // --- State (the picks hold the questions and the result) ---
  modifiers::TModifierPicks Picks;
  int& PID = Picks.PID;
  int& Qty_Sold = Picks.Qty_Sold;
  QString& gGUID_Group = Picks.gGUID_Group;
  QList<RModifier>& f_Option = Picks.f_Option;
  bool gCanClose = false;

  // --- Controls ---
  QLabel* NameLabel;
  QPlainTextEdit* QuestionMemo;
  QLabel* NumLabel;
  QTableWidget* OptionGrid;        // "Select an item", "Add", "Price", "Qty"
  TAdvGlowButton* AdvGlowButton9;  // "Add"
  TAdvGlowButton* AdvGlowButton3;  // "Next"
  TAdvGlowButton* AdvGlowButton1;  // "Cancel"
  TAdvGlowButton* AdvGlowButton21;  // up
  TAdvGlowButton* AdvGlowButton22;  // down
  TAdvGlowButton* AdvGlowButton26;  // "Note"

  void SetProductName(const QString& name);
  // Handlers.
  void AdvGlowButton9Click();  // "Add": the option of the current row
  void OptionGridClick(int row);
  void AdvGlowButton3Click();  // "Next"
  void AdvGlowButton1Click();  // "Cancel"
  void AdvGlowButton21Click();
  void AdvGlowButton22Click();
  void AdvGlowButton26Click();  // "Note"

protected:
  void FormShow() override;
  void FormCloseQuery(bool& CanClose) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TCashForm* fCash;
  bool fInShow = false;
  void LoadQuestion();
  void ShowOptions();
  void PickRow(int row, int count);
  void NextQuestion();
  void Finish(int result);
};

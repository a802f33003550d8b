#pragma once
// The tablet's modifiers dialog: a product's questions one after the other, each question's options as
// big buttons; a tap answers the question, and after the last one the chosen options go into the order.
// Shown over the sale screen without holding it; a product that comes while it is open waits its turn.
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include "platform/Form.h"
#include "warehouse/tablet/TabletModifiers.h"

class QGridLayout;

namespace warehouse {

class TModifiersForm : public platform::Form {
  Q_OBJECT
public:
  TModifiersForm(TTabletOrder& pOrder, QWidget* parent = nullptr);

  TTabletModifiers Walk;

  QLabel *NameLabel, *NumLabel, *QuestionLabel, *ChosenLabel;
  QScrollArea* OptionBox;
  QList<QPushButton*> OptionButtons;
  QPushButton* SpeedButton1;  // "Cancel"

  // Asks product pPID's questions (entered by the button pCaption), or after those already asked; nothing
  // when it has none to ask.
  void Open(int pPID, const QString& pCaption);
  // Products waiting for the questions shown now to be answered, with their captions.
  const QList<QPair<int, QString>>& Waiting() const { return fWaiting; }
  void OptionClick(int pIndex);
  void SpeedButton1Click();

protected:
  void FormClose() override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Starts the next product that asks something; hides the form when none does.
  void Next();
  void ShowQuestion();
  int Columns() const;
  QWidget* fOptionPage = nullptr;
  QGridLayout* fOptionGrid = nullptr;
  QList<QPair<int, QString>> fWaiting;
  int fColumns = 0;
};

}  // namespace warehouse

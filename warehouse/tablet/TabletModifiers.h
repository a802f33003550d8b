#pragma once
// The modifier questions of a product on the tablet: its questions one after the other, each answered by
// one of its options, and the chosen options put into the open order as lines of their own and as
// entries of the pending kitchen order. Plain logic over TDM1; the dialog (ModifiersU.h) shows it.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Currency.h"

namespace warehouse {

class TDM1;
class TTabletOrder;

struct RTabletQuestion {
  int QID = 0;
  QString Question;
};

struct RTabletOption {
  int OID = 0;
  int QID = 0;
  QString Options;
  platform::Currency Retail, Cost;
  double Qty = 1;
  int PID = 0;  // the product sold as the option; 0 for a plain instruction
};

// The questions product pPID asks, by QID_ORDER; the options of question pQID, by QOPTION_ORDER.
QList<RTabletQuestion> TabletQuestions(TDM1& pDM1, int pPID);
QList<RTabletOption> TabletOptions(TDM1& pDM1, int pQID);

// The units of an option's line: its QTY as a whole number, at least one.
int OptionUnits(const RTabletOption& pOption);

class TTabletModifiers {
public:
  explicit TTabletModifiers(TTabletOrder& pOrder) : Order(pOrder) {}

  TTabletOrder& Order;
  int PID = 0;
  QString Caption;  // the button (or kitchen row) the product came in by
  QString ProductName;
  // The questions asked, each with its options; a question without options cannot be answered and is
  // left out.
  QList<RTabletQuestion> Questions;
  QList<QList<RTabletOption>> QuestionOptions;
  int Num = 0;  // the question shown, from 0
  QList<RTabletOption> Options;  // its options
  QList<RTabletOption> Chosen;

  // Reads product pPID's questions and their options; false (nothing to ask) when none has an option. A
  // fault of the tablet file throws before anything changed.
  bool Start(int pPID, const QString& pCaption);
  bool Active() const { return fActive; }
  const RTabletQuestion* Current() const;
  // "Question 1 of 2".
  QString NumberText() const;
  // Takes option pIndex of the question shown and moves to the next question; after the last one the
  // chosen options go into the order. True when the walk has ended.
  bool Pick(int pIndex);
  // Ends the walk; nothing goes into the order.
  void Cancel();

private:
  void Finish();
  bool fActive = false;
  int fSerial = 0;
};

}  // namespace warehouse

#pragma once
// The answers to a product's modifier questions while the question dialog is open: the question shown,
// the count picked of each of its options, the check against the question's fixed number of picks, and
// the chosen options collected into one modifier per option product. No widgets and no database.

#include <QtCore/QList>
#include <QtCore/QString>

#include "pos/entry/ModifierTables.h"
#include "shared/UserTypes.h"

namespace modifiers {

struct RAnswerRow {
  ROption Option;
  int Selected = 0;  // times picked, kept only while the dialog is open
};

class TModifierPicks {
public:
  // --- Set by the caller ---
  int PID = 0;          // the main product
  int Qty_Sold = 1;     // its quantity
  QString gGUID_Group;  // the group the modifiers join
  QString ProductName;  // the main product's description

  // --- The questions ---
  QList<RQuestion> Questions;
  int Num1 = 0;  // the current question, from 1
  int Num2 = 0;  // number of questions
  QList<RAnswerRow> Rows;  // options of the current question
  int gQtyMultiply = 1;    // count of the latest pick
  QString gQtyOption;      // the option it was given to
  int gCounter = 0;        // picks of the other options during the count check

  // The result: one entry per option product; options without a product each keep their own.
  QList<RModifier> f_Option;

  void Start(const QList<RQuestion>& questions);
  const RQuestion* Current() const;
  // The current question's fixed number of picks; 0: none.
  int PickCount() const;
  // Sum of the counts picked in the current question.
  int Sum() const;

  // Whether option `row` may be given `count` picks; false means "Max count <n> reached".
  bool CountAllowed(int row, int count);

  enum class TPick { Refused, Waiting, Answered };
  // Sets (not adds) option `row`'s count after the count check. Answered: the question has its picks
  // and they were collected; the caller moves on.
  TPick Pick(int row, int count);
  // Adds the picks of the current question to f_Option.
  void Collect();
  // Moves to the next question; false after the last one.
  bool Advance();
  // The number label: "Pick: n", "n of m", or the running sum after a pick.
  QString NumberText() const;
  bool Picked() const { return fPicked; }

private:
  bool fPicked = false;
};

}  // namespace modifiers

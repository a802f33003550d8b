#pragma once
// The back-office editor of modifier questions ("Modifiers - Questions"): questions of one product or
// all of them (the global view), their options, links, sequence and pick counts, copies, the export of
// options made from products, and options placed as buttons on the sales screen's page. Every action
// writes at once and commits. The caller sets PID (-1: global view) and NameLabel, shows it modally and
// frees it; after a bulk link it reads gModifierID.

#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "pos/core/DBGrid.h"

class QComboBox;
class QLabel;
class QSqlDatabase;
class TAdvGlowButton;

class TQuestionForm : public platform::Form {
  Q_OBJECT
public:
  explicit TQuestionForm(QWidget* owner = nullptr);

  // --- State ---
  int PID = -1;          // the product edited; -1 for the global view
  int gModifierID = -1;  // the question chosen for a bulk link

  // --- Controls ---
  QLabel* NameLabel;
  TDBGrid* DBGrid1;  // questions
  TDBGrid* DBGrid2;  // options, several selectable
  TDBGrid* DBGrid3;  // products that ask questions (global view)
  TDBGrid* DBGrid4;  // the product of the chosen option
  QComboBox* DBLookupComboBox1;  // "Global Questions"
  QComboBox* cbCostBox;          // "Fixed item cost", "Use modifiers as item cost"
  TAdvGlowButton* AddButton;             // "Add" (question)
  TAdvGlowButton* AddInstructionButton;  // "Add Instruction"
  TAdvGlowButton* AddProductButton;      // "Add Product"
  TAdvGlowButton* AddToProductButton;    // "Add to product"
  TAdvGlowButton* RenameButton;          // "Rename"
  TAdvGlowButton* RemoveQuestionButton;  // "Remove" (questions)
  TAdvGlowButton* RemoveOptionButton;    // "Remove" (options)
  TAdvGlowButton* EditQuestionButton;    // "Edit Question"
  TAdvGlowButton* EditOptionButton;      // "Edit"
  TAdvGlowButton* CopyButton;            // "Copy"
  TAdvGlowButton* QuestionSequenceButton;  // "Sequence" (questions)
  TAdvGlowButton* OptionSequenceButton;    // "Sequence" (options)
  TAdvGlowButton* CountButton;           // "Count"
  TAdvGlowButton* LinkInBulkButton;      // "Link In Bulk"
  TAdvGlowButton* ViewButton;            // "View"
  TAdvGlowButton* GlobalButton;          // "Switch to Global Modifier"
  TAdvGlowButton* ExportButton;          // "Export"
  TAdvGlowButton* CreateButtonsButton;   // "Create Modifers as Buttons", hidden unless the caller shows it
  TAdvGlowButton* SelectAllButton;       // "Select All", hidden unless the caller shows it

  // The product finder's hand-over: the product as an option of the current question.
  void AddModifier(platform::Currency pCost, platform::Currency pRetail, double pQty, const QString& pProductName,
                   int pPID);

  // --- Actions ---
  void AddClick();
  void AddInstructionClick();
  void AddProductClick();
  void AddToProductClick();
  void RenameClick();
  void RemoveQuestionClick();
  void RemoveOptionClick();
  void EditQuestion();
  void EditOption();
  void CopyClick();  // also "Copy Modifer - Global"
  void QuestionSequenceClick();
  void OptionSequenceClick();
  void CountClick();
  void LinkInBulkClick();
  void ViewClick();
  void GlobalClick();
  void ExportClick();
  void CreateButtonsClick();
  void ClearPageClick();
  void SelectAllClick();  // also "Select all rows"
  void cbCostBoxChange();
  void LoadQuestions();
  void LoadOptions();
  // The question chosen under "Global Questions"; -1 when none.
  qint64 ChosenQuestion() const;
  void ChooseQuestion(qint64 qid);
  // Moves the question grid to question qid when it lists it.
  bool GotoQuestion(qint64 qid);
  void GotoOption(int row);
  void OptionClick();

  // The question and option data behind the grids.
  TClientDataSet QuestionData;
  TClientDataSet OptionData;
  TClientDataSet ProductData;
  TClientDataSet ShowProductData;

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A text for a question or instruction; false when cancelled, empty or holding "," or "!".
  bool AskEntryText(const QString& caption, const QString& prompt, QString& text);
  void RemoveGlobalQuestion();
  void RemoveProductQuestion();
  // Runs a change and commits it; on failure rolls it back and shows onError's text for the message.
  bool Write(const std::function<void(const QSqlDatabase&)>& work,
             const std::function<QString(const QString&)>& onError);
  // The current row's value of a grid's field; throws when the grid has no such field.
  QVariant Current(TDBGrid* grid, const QString& field) const;
  bool HasCurrent(TDBGrid* grid) const;
  bool ButtonSelectionChecks();
  void LoadGlobalList();
  QList<std::pair<qint64, int>> fGlobalCounts;
  QLabel* fProductsCaption = nullptr;
  QWidget* fRightStretch = nullptr;  // per entry of the "Global Questions" list: QID and count
};

// Opens the editor for product pid (-1: global) with its name label text; pButtons shows "Select All" and
// "Create Modifers as Buttons". Returns gModifierID.
int ShowQuestionForm(QWidget* owner, int pid, const QString& nameLabel, bool pButtons);

#pragma once
// "Cash flow profit and loss": the statement of one financial year in a grid of the twelve months and a
// totals column, rebuilt from the books on every refresh, previewed, printed or written as PDF and
// spreadsheet into the accounting export folder. With it the options dialog (the first month of the
// financial year) and the description of how the statement is worked out.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include "platform/Form.h"
#include "pos/accounting/IncomeModel.h"
#include "pos/core/GlowButton.h"

class TIncomeStatmentForm : public platform::Form {
  Q_OBJECT
public:
  explicit TIncomeStatmentForm(QWidget* owner = nullptr);

  QMenuBar* MainMenu;
  QAction *Refresh1, *ShowVAT1, *Options2, *Preview1, *Print1, *Description1, *Close1;
  // View: today's cash-up totals (right 5), today's wages, the invoice browser on today (right 9), today's
  // discounts, the graphs (right 39), the calculator.
  QAction *Sales1, *GoodsReceived1, *Wages1, *Transactions1, *AnalizeProducts1, *Discount1, *Graphs1, *Calculator1;
  TAdvGlowButton *AdvGlowButton1, *AdvGlowButton2, *AdvGlowButton3, *AdvGlowButton16;  // "Refresh", "Print", "Stock Sold", description
  QSpinBox* YearEdit;
  QLabel* Panel1;
  QTableWidget* IncomeGrid;
  // Print (or, with SaveToFile, export) as soon as the form shows.
  bool GPrintOnStartUp = false;
  bool SaveToFile = false;
  int TheStartFinYear = 0, TheEndFinYear = 0;
  // The statement on show, and the files the last export wrote.
  accounting::RIncomeStatement Statement;
  QStringList SavedFiles;

  // Rebuilds the statement of the year box from the calendar month pFirstMonth; a failed read is told.
  void BuildIncomeStatement(int pFirstMonth);
  // Preview (printNow false), print, or with pSaveToFile write "IncomeStatment.pdf" and ".xls".
  void PrintIncomeStatement(bool pPrintNow, bool pSaveToFile);
  void Refresh1Click();
  void ShowVAT1Click();
  void Options2Click();
  void Description1Click();
  void Sales1Click();
  void GoodsReceived1Click();
  void Wages1Click();
  void Transactions1Click();
  void AnalizeProducts1Click();
  void Discount1Click();
  void Graphs1Click();
  void Calculator1Click();
  // The first month of the financial year as stored, 1 when none is.
  static int FirstMonth();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* pEvent) override;
};

namespace accounting {
// Opens the statement modally over `owner`; the caller has checked the access right. With pSaveToFile
// the statement is exported as it shows and the files written are returned.
QStringList ShowIncomeStatement(QWidget* owner, bool pPrintOnStartUp = false, bool pSaveToFile = false);
}  // namespace accounting

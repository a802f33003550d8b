#pragma once
// "Closed shifts": a drawer's closed shifts of a date range, opened again in the cash-up screen, printed,
// exported and flagged for the stand-alone cash-up to process again; and "Float amount in cash draw", the
// default float every new shift starts with.

#include <QtCore/QDateTime>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <vector>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"
#include "pos/cashup/CashupRecords.h"

class TCashOffForm;

class TTillFloatForm : public platform::Form {
  Q_OBJECT
public:
  explicit TTillFloatForm(TCashOffForm* cashOff);

  QDateTime StartDate, EndDate;
  bool EditFlag = false;
  QMenuBar* MainMenu;
  QTableWidget* DBGrid1;
  TAdvGlowButton *OpenBtn, *FilterBtn;
  // The listed rows, in grid order.
  std::vector<cashup::RShiftListRow> Rows;

  void FormCreate();
  void SetDbGrid();
  void Viewshifttotals1Click();
  void Date1Click();
  void print1Click();
  void Cloes1Click() { close(); }
  void SelectAll1Click() { DBGrid1->selectAll(); }
  void ExportToCSV1Click();
  void Reruncashup1Click();
  // The list as "Cash off entries" (TShiftReport).
  platform::PreparedReport ShiftReport() const;
  // The selected rows' CSV lines, header first.
  QStringList CsvLines() const;

protected:
  void FormShow() override;

private:
  TCashOffForm* fCashOff;
};

class TFloatForm : public platform::Form {
  Q_OBJECT
public:
  explicit TFloatForm(QWidget* owner = nullptr);

  platform::Currency Curr1;
  QLabel* CurrentLabel;
  QLineEdit* Edit1;  // "Enter New Amount"
  QPushButton *OkBtn, *CloseBtn;

  void OkBtnClick();

protected:
  void FormShow() override;
};

/*
 * Builds the dialog that explains the income statement. The constructor does all the work: it
 * stacks a bold heading over a read-only text box and fills the box from a fixed list of lines. It
 * reads no figures, so the wording has to be kept in step by hand with the rows that
 * LayOutIncomeStatement produces.
 */
#include "pos/accounting/IncDesc.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

TIncomeDForm::TIncomeDForm(QWidget* owner) : Form(owner, Qt::Dialog) {
  setObjectName("IncomeDForm");
  setWindowTitle("Description");
  SetPosition(poScreenCenter);
  auto* root = new QVBoxLayout(this);
  auto* heading = new QLabel("Income Statement Description", this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  root->addWidget(heading);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  // Each list entry becomes one line of the box. The GP sentence is two adjacent literals with no
  // comma between them, so it stays a single line.
  Memo1->setPlainText(QStringList{
      "This Income Statement is based on cash flow",
      "It shows true turnover and then the goods purchased and also the expenses incurred for the month.",
      "The GP is thus cash flow based and will differ from the GP found in the Products Sold Section - which is "
      "based on cost of sales.",
      "All amounts displayed on the income statement are excluding vat ",
      "",
      "Total Sales:                 Sales less credit notes, plus other income",
      "Goods Received:              Supplier invoices of stock less credit notes",
      "Petty Cash:                  Stock bought through petty cash",
      "Gross Profit:                Total Sales - Goods Received - Petty Cash",
      "Operating expenses:          The expense categories of the month",
      "Output VAT:                  VAT on sales and other income",
      "Input VAT:                   VAT on stock and expenses",
      "Extra VAT:                   VAT of other income and other stock purchases",
      "Vat Payable:                 Output VAT - Input VAT",
      "Operating income:            Gross Profit - Operating expenses"}
                          .join('\n'));
  // The stretch factor of 1 gives the text box the spare height when the dialog grows.
  root->addWidget(Memo1, 1);
  resize(640, 420);
}

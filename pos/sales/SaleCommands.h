#pragma once
// What the sales screen's commands reach of screens built elsewhere, and the merge of another open sale
// into the screen's sale without widgets. Empty hooks say that their screen is not available.

#include <QtCore/QString>
#include <functional>

class TCashForm;

struct TSaleCommandHooks {
  // Brings the kitchen-order rows of a line group (or every row, with the group "remove all") in line with
  // the sale after a void or correction; keepLines leaves the product rows and clears their "#"-rows.
  static std::function<void(TCashForm&, const QString& group, bool keepLines)> RemoveFromOrderBox;
  // The split form, modal: split (false) or transfer (true) of the screen's sale to another.
  static std::function<void(TCashForm&, bool transfer, int transferOTID)> ShowSplitForm;
  // The currency form, modal; false when left without a choice. Code, symbol and rate are filled.
  static std::function<bool(TCashForm&, QString& code, QString& symbol, double& rate)> ShowCurrencyForm;
  // The pay-out form, modal.
  static std::function<void(TCashForm&)> ShowPayOutForm;
  // "Clients" and "Client Report" (of client cid), modal.
  static std::function<void(TCashForm&)> ShowClientList;
  static std::function<void(TCashForm&, int cid)> ShowClientReport;
};

namespace salecommands {

// Why another sale cannot be merged; empty when it can.
QString MergeRefusal(int otherSale, bool screenIsCredit);

// Moves the lines and payments of open sale `from` into sale `into` and closes `from` (total 0), as one
// unit on the main transaction, committed. Throws platform::Exception (nothing changed) when another
// till closed `from` meanwhile or the store refused a step.
void MergeSale(int from, int into);

}  // namespace salecommands

// Hands the sales screen's commands to the hooks of the screens that start them.
void InstallSaleCommands();

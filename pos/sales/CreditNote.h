#pragma once
// Refunds: a credit note is a new sale on the sales screen flagged as a credit and linked to the closed
// sale it credits. The till home menu starts one (CreditNote); the save points of a linked credit note
// check that it returns no more than is left of the invoice (CheckNotOverCredited).

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

class TCashForm;
class TOpenSale;
class TSelectForm;
struct RProductDetails;

// Screens of other parts of the program that a refund reaches; an empty one is not there yet.
struct TCreditNoteHooks {
  // The client form of an account sale in tender mode, with the sale's branch and rep preselected (-1 for
  // none); its modal result (OK confirms the client on the sale). Empty: the account's client stays.
  static std::function<int(TCashForm&, int branchId, int repId)> ShowClientLink;
  // The loyalty look-up of the client's cell number.
  static std::function<void(const QString& cell)> VetroLoyalty_GetMember;
};

namespace creditnote {

// What is left to credit of invoice `invoice`, per product: units, or kilograms for weighed lines. Credit
// notes already completed against it (and not `exceptSale`) are taken off what it sold. nullopt when the
// invoice is not in the current-period or permanent sales.
std::optional<QMap<int, double>> LeftToCredit(const QSqlDatabase& db, int invoice, int exceptSale);

// What a line returns: its units, or its units times its weight when weighed. 0 for lines that are no
// stock (charges, discounts, rounding, miscellaneous items).
double LineMeasure(const RProductDetails& line);

// Why the open sale returns more than is left; empty when it does not.
QString OverCredit(const TOpenSale& sale, const QMap<int, double>& left);

// Cuts the loaded lines of the credited invoice down to what is left of them; lines with nothing left go.
void CapToLeft(TOpenSale& sale, QMap<int, double> left);

// Inside a save point: throws ESaleStep when the linked credit note on `sale` returns more than is left
// of its invoice.
void CheckNotOverCredited(const TOpenSale& sale);

// Removes the stored credit note `creditNote` when it is still open and nothing was paid on it: a refund
// that was not completed must not stay behind as an open sale that holds up the cash-up. True when it was
// removed. Database errors reach the caller with nothing removed.
bool DropUnpaid(int creditNote);

}  // namespace creditnote

// "Refund 9": asks for the invoice to credit, checks it, prepares the credit note on the sales screen,
// signs the cashier in and stores it.
void CreditNote(TSelectForm& select);

// Makes the till home menu's refund command start a credit note.
void InstallCreditNote();

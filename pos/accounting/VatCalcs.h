#pragma once
// The VAT of sales worked out again from their sold lines, as the invoice browser's "Re calculate invoice
// VAT" stores it and the stand-alone cash-up works it out for a sale it moves.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Exception.h"

namespace accounting {

// The VAT a sale holds at pVatShare (rate / (rate + 100)): its VAT-inclusive lines less the sale discount,
// or all of its total when those lines come to more than the total with its discount; never below 0 (nor
// are the lines).
double VatOfSale(double pVatIncLines, double pTotal, double pDiscounted, double pVatShare);

// A VAT percentage that is not a number of 0 or more.
class EVatPercent : public platform::Exception {
public:
  using platform::Exception::Exception;
};

// Works out the VAT of each listed sale (in either set of sale tables) at pVatPercent, "" for the company's
// "VAT", from the lines of the sale whose product was sold VAT-inclusive, and stores it as the sale's
// TABLEVAT where it differs at four decimals. A credit note stored with a negative total keeps its VAT
// negative. Works on the caller's transaction and commits nothing; returns the sales changed.
int DoVATCalcs(const QSqlDatabase& db, const QList<int>& pOpenTableIDs, const QString& pVatPercent);

}  // namespace accounting

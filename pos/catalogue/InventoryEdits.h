#pragma once
// The inventory screen's product edits without widgets: each is one write unit on the store connection,
// all of it or none, so that another till's change or a lost link never leaves half of it written.

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TMainForm;

namespace inventory {

// "yes" unless it is "yes", then "no"; LOGDATE now. False when the product is gone.
bool ToggleOnHold(int pProductID);

// The base GP of each product set to its current GP on the net retail price (`netRetail` of the retail
// price); a product whose net retail is 0 is left as it is. The products that were not found.
QList<int> SetBaseGP(const QList<int>& pProducts, const std::function<double(double)>& netRetail);

// The volume constraint of each product; the products that were not found.
QList<int> SetVolumeConstraint(const QList<int>& pProducts, double pLiters);

// The product's description: an empty text deletes its row; otherwise its row is updated or made, and
// the product's LOGDATE set.
void SaveDescription(int pProductID, const QString& pText);
// Its description ("" when none).
QString Description(int pProductID);

// Sets the quantity of every product to 0, on a "qtyUpdate" stock sheet with a line per product: its
// location quantities, its own quantity and total, STOCKDATE and LOGDATE. One unit: any failure (a
// line that cannot be written among them) leaves every product as it was, and throws. `step` is told
// after each product. The products that were not found.
QList<int> ZeroQuantities(TMainForm& main, const QList<int>& pProducts, const std::function<void(int done)>& step = {});

}  // namespace inventory

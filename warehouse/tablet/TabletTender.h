#pragma once
// The tablet till's tender without its widgets: the five tender boxes and the keypad that writes into
// them, the tender and change texts, the description list of the quick till, and the close of a sale with
// its payment rows in one transaction of the tablet database.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>

#include "platform/Currency.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

class TPosForm;

// The tender boxes, in the order their amounts are read.
enum class TTenderBox { Cash, Card, SnapScan, Zapper, Voucher };
inline constexpr std::array<TTenderBox, 5> kTenderBoxes{TTenderBox::Cash, TTenderBox::Card, TTenderBox::SnapScan,
                                                        TTenderBox::Zapper, TTenderBox::Voucher};
// "cash", "card", "snapscan", "zapper", "voucher".
QString TenderKey(TTenderBox pBox);
// PAYMENTTEMP.WAYOFPAYMENT of a box: "Cash", "Credit Card", "SnapScan", "Zapper", "Voucher".
QString TenderWay(TTenderBox pBox);
// The box of a key; false for any other text.
bool TenderBoxOf(const QString& pKey, TTenderBox& pBox);

// The decimal separator of the user's locale.
QChar TenderSeparator();
// A keypad key ("0".."9", ".") added to a box's text: one separator at most, two decimals at most.
QString AppendKey(const QString& pText, const QString& pKey);
// A box's text as an amount (the locale's separator or "."); nullopt when it is not one.
std::optional<platform::Currency> ReadTenderText(const QString& pText);
// An amount as a box shows it: two decimals with the locale's separator.
QString TenderText(platform::Currency pAmount);

// What a close writes: the header's totals and state, the links' state and the payment rows, as one unit.
struct RTenderClose {
  int OpenTableID = 0;
  int CRegID = 0;
  platform::Currency Total, Discounted, TableVat, Tax1, ServiceCharge;
  QList<QPair<QString, platform::Currency>> Payments;  // way of payment and amount, in writing order
  QString Reference;
};

class TTabletTender {
public:
  explicit TTabletTender(TDM1& pDM) : DM(pDM) {}

  bool gTillMode = false;
  QString fFocused = "cash";
  // The box that has the input focus ("" when none): the one that takes an exact tender.
  QString fInputFocus;
  platform::Currency TotalSale, TableChange, TCash, TCC, TSnapScan, TZapper, TVH;
  QString fPaymentReference;
  // The order total the tender is taken for (the sale screen's TheTotalSales).
  platform::Currency TheTotalSales;
  // The texts the form shows.
  std::array<QString, 5> Boxes;
  QString lbTotal, Amount_Edit, ChangeEdit;
  bool ChangeVisible = true, DescriptionVisible = false;
  QStringList Descriptions;

  QString& Box(TTenderBox pBox) { return Boxes[size_t(pBox)]; }
  const QString& Box(TTenderBox pBox) const { return Boxes[size_t(pBox)]; }

  void ResetTender();
  void RecalcTender();
  // A keypad key: "0".."9", "." or "Back", into the box last tapped.
  void KeypadPress(const QString& pKey);
  // "Swipe": the card box takes the amount due when empty; no terminal is driven.
  void Swipe();
  // The stored payments of an order into their boxes (a re-opened sale shows what was paid).
  void LoadStoredPayments(int pOpenTableID);

  // One payment row of the order: its row of that way is updated, else a row is added.
  void SavePaymentRow(int pOpenTableID, const QString& pAmount, const QString& pWay);
  void DeletePayments(int pOpenTableID);
  // Writes pClose in one transaction: all of it is committed, or, on a fault, nothing and the message that
  // says which step failed. False when the order's header is not there (nothing written).
  bool CloseSale(const RTenderClose& pClose);

  // The quick till's descriptions: "Tenderdescription.txt" in the documents folder.
  QString DescriptionFile() const;
  void LoadDescriptions();
  void SaveDescriptions() const;
  void AddDescription(const QString& pText);

  TDM1& DM;

private:
  platform::Currency& Field(TTenderBox pBox);
};

}  // namespace warehouse

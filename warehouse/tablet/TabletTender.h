#pragma once
// The tablet till's tender without its widgets: the five tender boxes and the keypad that writes into
// them, the tender and change texts, the description list of the quick till, and the close of a sale with
// its payment rows in one transaction of the tablet database.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <functional>

#include "platform/Currency.h"
#include "warehouse/tablet/DMPOS.h"

namespace warehouse {

class TTabletOrder;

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

  // The sale screen's open order the tender is taken for, and what the screen does after a close: the
  // slip, the real-time hand-off and the drawer (none on the tablet).
  TTabletOrder* Sale = nullptr;
  std::function<void(int)> PrintData;
  std::function<void()> SendData, OpenDrawer;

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
  QString Description;  // the quick till's description box
  bool PrintSwitch = false;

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

  // The form's showing: the description list, a reset, the stored payments of a stored order.
  void FormShow();
  // Checks the tender and closes the open order with its payments (all or nothing).
  bool ProcessPayment();
  // "Pay" in sale mode: true when the sale closed (the form then closes and pClosedText is shown).
  bool PaySale(QString& pClosedText);
  // "Pay" in till mode: the typed amount and description become a one-line sale, closed at once.
  void PayTill();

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

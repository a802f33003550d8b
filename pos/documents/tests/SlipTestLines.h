/*
 * Builds product records for a sale from short chained descriptions. L starts a Line with the
 * defaults, the setters change single fields, and Make maps the result onto RProductDetails,
 * deriving the fields that depend on whether the line is weighed. Lines are plain values and share
 * no state.
 */
#pragma once
// Sale lines for the slip tests, built up from their description: L("Tea").Qty(2).Price(15); a plain VAT
// line of one item at 10.00 unless told otherwise.
#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Currency.h"
#include "pos/sales/OpenSale.h"

namespace slipfixture {

inline platform::Currency Money(const char* text) {
  return platform::Currency::FromString(QString::fromLatin1(text));
}

struct Line {
  QString desc;
  int qty = 1;
  double price = 10;
  QString vat = "yes";
  QString rate = "standard";
  QString disc = "no";
  double discount = 0;
  bool weighed = false;
  double weight = 0;
  QString unit = "unit";
  QString code;
  QString serial = "-1";
  int airtime = 0;
  double caseSize = 0;
  QList<RModifier> modifiers;

  // The setters hand back the same object, so a chain ends in a reference to the temporary from L.
  // Copy it within the same expression, as a list initialiser does; a reference kept longer would
  // dangle.
  Line& Qty(int v) { qty = v; return *this; }
  Line& Price(double v) { price = v; return *this; }
  Line& Vat(const QString& v) { vat = v; return *this; }
  Line& Rate(const QString& v) { rate = v; return *this; }
  Line& Disc(const QString& v) { disc = v; return *this; }
  Line& Discount(double v) { discount = v; return *this; }
  Line& Weighed(bool v) { weighed = v; return *this; }
  Line& Weight(double v) { weight = v; return *this; }
  Line& Unit(const QString& v) { unit = v; return *this; }
  Line& Code(const QString& v) { code = v; return *this; }
  Line& Serial(const QString& v) { serial = v; return *this; }
  Line& Airtime(int v) { airtime = v; return *this; }
  Line& CaseSize(double v) { caseSize = v; return *this; }
  Line& Mods(const QList<RModifier>& v) { modifiers = v; return *this; }
};

inline Line L(const QString& desc) {
  Line l;
  l.desc = desc;
  return l;
}

inline RModifier Modifier(const QString& name, const char* retail) {
  RModifier m;
  m.Name = name;
  m.Retail = Money(retail);
  return m;
}

inline RProductDetails Make(const Line& l) {
  RProductDetails d;
  d.P_DescArray = l.desc;
  d.Q_Array = l.qty;
  // The price of a weighed line is that of the whole pack, so the price per unit of weight is
  // worked out: 172.50 for 0.75 kg gives 230.00. A weight of 0 divides by 1 instead.
  d.P_RealRetail = l.weighed ? l.price / (l.weight == 0 ? 1 : l.weight) : l.price;
  d.P_WTotalArray = l.price;  // the pack price of a weighed line, the unit price otherwise
  d.P_SoldWith_VAT_Array = l.vat;
  d.P_VAT_Rate = l.rate;
  d.P_DiscArray = l.disc;
  d.P_Discount = l.discount;
  d.P_SPKGArray = l.weighed ? "yes" : "no";
  d.P_WeightArray = l.weight;
  d.U_Array = l.unit;
  d.P_SCode = l.code;
  d.P_Serial_Num = l.serial;
  d.P_AirTimeArray = l.airtime;
  d.P_CaseSize = l.caseSize;
  d.P_InstructArray = l.modifiers;
  return d;
}

}  // namespace slipfixture

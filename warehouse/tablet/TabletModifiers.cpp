// A product's modifier questions on the tablet, and the chosen options as lines and kitchen entries.
#include "warehouse/tablet/TabletModifiers.h"

#include <QtSql/QSqlQuery>

#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/tablet/DMPOS.h"
#include "warehouse/tablet/TabletOrder.h"

namespace warehouse {

using platform::Currency;

QList<RTabletQuestion> TabletQuestions(TDM1& pDM1, int pPID) {
  QList<RTabletQuestion> questions;
  QSqlQuery q = pDM1.ExecNamed(tabletsql::QuestionQ, {{"PID", pPID}});
  while (q.next()) questions << RTabletQuestion{q.value("QID").toInt(), q.value("QUESTION").toString()};
  return questions;
}

QList<RTabletOption> TabletOptions(TDM1& pDM1, int pQID) {
  QList<RTabletOption> options;
  QSqlQuery q = pDM1.ExecNamed(tabletsql::OptionQ, {{"QID", pQID}});
  while (q.next()) {
    RTabletOption o;
    o.OID = q.value("OID").toInt();
    o.QID = q.value("QID").toInt();
    o.Options = q.value("OPTIONS").toString();
    o.Retail = Currency::FromVariant(q.value("RETAIL"));
    o.Cost = Currency::FromVariant(q.value("COST"));
    o.Qty = q.value("QTY").isNull() ? 1 : q.value("QTY").toDouble();
    o.PID = q.value("PID").toInt();
    options << o;
  }
  return options;
}

int OptionUnits(const RTabletOption& pOption) {
  // An option without a quantity of its own is sold once with its product.
  const long units = std::lround(pOption.Qty);
  return units >= 1 ? int(units) : 1;
}

bool TTabletModifiers::Start(int pPID, const QString& pCaption) {
  QList<RTabletQuestion> questions;
  QList<QList<RTabletOption>> options;
  for (const RTabletQuestion& q : TabletQuestions(Order.DM1, pPID)) {
    const QList<RTabletOption> o = TabletOptions(Order.DM1, q.QID);
    if (o.isEmpty()) continue;
    questions << q;
    options << o;
  }
  const QString name =
      Order.DM1.Scalar("select PRODUCTNAME from PRODUCT where PRODUCTID = ? limit 1", {pPID}).toString();
  PID = pPID;
  Caption = pCaption;
  ProductName = name;
  Questions = questions;
  QuestionOptions = options;
  Chosen.clear();
  Num = 0;
  Options = QuestionOptions.value(0);
  fSerial = Order.OrderSerial;
  fActive = !Questions.isEmpty();
  return fActive;
}

const RTabletQuestion* TTabletModifiers::Current() const {
  return fActive && Num >= 0 && Num < Questions.size() ? &Questions[Num] : nullptr;
}

QString TTabletModifiers::NumberText() const {
  return "Question " + QString::number(Num + 1) + " of " + QString::number(Questions.size());
}

bool TTabletModifiers::Pick(int pIndex) {
  if (!fActive) return true;
  if (pIndex < 0 || pIndex >= Options.size()) return false;
  Chosen << Options[pIndex];
  ++Num;
  if (Num < Questions.size()) {
    Options = QuestionOptions[Num];
    return false;
  }
  Finish();
  return true;
}

void TTabletModifiers::Cancel() {
  fActive = false;
  Options.clear();
  Chosen.clear();
  QuestionOptions.clear();
}

void TTabletModifiers::Finish() {
  fActive = false;
  Options.clear();
  QuestionOptions.clear();
  const QList<RTabletOption> chosen = Chosen;
  Chosen.clear();
  if (chosen.isEmpty()) return;
  // The screen went on to another order while the questions were open: these options are not its own.
  if (Order.OrderSerial != fSerial) {
    platform::ShowMessage("The order changed before the options were chosen; they were not added.");
    return;
  }
  if (Order.Tran_Is_Closed(Order.opentable_ID_Var, true)) return;
  Order.Add_Modifiers(PID, Caption, chosen);
}

void TTabletOrder::Add_Modifiers(int pOwnerPID, const QString& pCaption, const QList<RTabletOption>& pChosen) {
  // Every read comes first: a fault of the tablet file leaves the order and its kitchen entries as they were.
  // What an option without a product of its own takes from the product it belongs to.
  QString ownerVat = QStringLiteral("yes"), ownerCategory;
  {
    QSqlQuery q = DM1.Exec("select VATINC, CATEGORIE from PRODUCT where PRODUCTID = ? limit 1", {pOwnerPID});
    if (q.next()) {
      ownerVat = q.value(0).toString();
      ownerCategory = q.value(1).toString();
    }
  }
  // The kitchen prints the options where it prints the dish: at the location of the dish's button.
  int button = -1;
  {
    QSqlQuery b = DM1.Exec(
        "select BID from BUTTONS where PRODUCTID = ? and upper(CAPTION) = upper(?) order by rowid limit 1",
        {pOwnerPID, pCaption});
    bool found = b.next();
    if (!found) {
      b = DM1.Exec("select BID from BUTTONS where PRODUCTID = ? order by rowid limit 1", {pOwnerPID});
      found = b.next();
    }
    if (found && !b.value(0).isNull()) button = b.value(0).toInt();
  }
  QList<RProductDetails> lines;
  for (const RTabletOption& o : pChosen) {
    RProductDetails l;
    l.PID_Array = o.PID > 0 ? o.PID : 0;
    l.U_Array = QStringLiteral("unit");
    l.P_SWVArray = ownerVat;
    l.P_CatArray = ownerCategory;
    if (o.PID > 0) {
      QSqlQuery p = DM1.Exec(
          "select UNIT, VATINC, CATEGORIE, GUID, AIRTIME, VOLUME_CONSTRAINT from PRODUCT where PRODUCTID = ? limit 1",
          {o.PID});
      if (p.next()) {
        if (!p.value(0).toString().trimmed().isEmpty()) l.U_Array = p.value(0).toString();
        l.P_SWVArray = p.value(1).toString();
        l.P_CatArray = p.value(2).toString();
        l.P_Prod_GUID = p.value(3).toString();
        l.P_AirTimeArray = p.value(4).toInt();
        l.P_Att_VolumeArray = p.value(5).toDouble();
      }
      l.P_SCode = Get_Stock_Code(o.PID);
    }
    l.P_NameArray = o.Options;
    l.P_DescArray = o.Options;
    l.P_RealRetail = o.Retail.ToDouble();
    l.P_CostArray = o.Cost.ToDouble();
    l.P_WTotalArray = l.P_RealRetail;
    l.P_WTotalExclArray = l.P_RealRetail;
    l.P_DiscArray = QStringLiteral("no");
    l.P_SPKGArray = QStringLiteral("no");
    l.P_Special = QStringLiteral("FALSE");
    l.P_VoucherWeight = 1;
    // A negative option (one taken off the dish) counts down, as a negative product does.
    l.Q_Array = o.Retail < 0 ? -OptionUnits(o) : OptionUnits(o);
    lines << l;
  }

  const QString time = platform::Clock::Time().toString(QStringLiteral("HH:mm:ss"));
  for (qsizetype i = 0; i < pChosen.size(); ++i) {
    Add_To_Order_Box(OInsertFlag, "  # " + pChosen[i].Options, time, QStringLiteral("0"), button,
                     OptionUnits(pChosen[i]));
    const RProductDetails& l = lines[i];
    UpdateTableFlag = true;
    // The same option again (a second dish) adds to its line, as a product tapped again does.
    bool merged = false;
    for (RProductDetails& m : ProductsSold) {
      if (m.PID_Array == l.PID_Array && m.P_NameArray == l.P_NameArray && m.P_RealRetail == l.P_RealRetail &&
          m.P_CostArray == l.P_CostArray && m.P_DiscArray == l.P_DiscArray && m.P_SWVArray == l.P_SWVArray &&
          m.P_SPKGArray == l.P_SPKGArray && m.P_WeightArray == 0 && m.P_Discount == 0 &&
          m.P_Prod_GUID == l.P_Prod_GUID) {
        m.Q_Array += l.Q_Array;
        merged = true;
        break;
      }
    }
    if (!merged) ProductsSold.append(l);
  }
  AddAllToList(true);
}

}  // namespace warehouse

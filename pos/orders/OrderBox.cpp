/*
 * Keeps the kitchen order box as rows of text cells and works out where a line goes, where it
 * prints and how the rows follow the sale. AddLine merges a line into an equal row or places it as
 * a new one, leaving that row selected so that "#"-lines added next land under it.
 * RemoveFromOrderBox compares the quantities of one group with the sale on a copy of the box and
 * clears rows in place, so row numbers hold until the compacting at the end. The remaining
 * functions read buttons, products and locations from the database and leave the box alone.
 */
#include "pos/orders/OrderBox.h"

#include <QtSql/QSqlQuery>

#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace orders {

namespace {

// Rows made here have the full column count, which is why Cell and SetCell can check the column
// against kOrderColumns and not against the row's own length.
QStringList EmptyRow() { return QStringList(kOrderColumns, QString()); }

// Trims first, unlike IsEmptyRow: a product id made of blanks counts as none here but as filled
// there.
bool HasPID(const TOrderBox& box, int row) { return !box.Cell(row, cPID).trimmed().isEmpty(); }

// A quantity cell: empty counts as nothing; any other text must be a whole number.
std::optional<int> WholeQty(const QString& text) {
  // " 3 " gives 3, an empty cell gives 0, and "1.5" or "two" gives nullopt, which
  // RemoveFromOrderBox turns into a refusal.
  const QString t = text.trimmed();
  if (t.isEmpty()) return 0;
  bool ok = false;
  const int v = t.toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

// Makes a box description and a modifier name comparable: " #Extra Cheese" and "extra cheese" both
// become "extra cheese".
QString ModifierKey(QString text) { return text.remove(QLatin1Char('#')).trimmed().toLower(); }

}  // namespace

TOrderBox::TOrderBox() { Clear(); }

// Positions outside the box read as empty text, so callers may look at the row above or below
// without a range check of their own.
QString TOrderBox::Cell(int row, int col) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= kOrderColumns) return {};
  return Rows[row][col];
}

void TOrderBox::SetCell(int row, int col, const QString& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= kOrderColumns) return;
  Rows[row][col] = text;
}

bool TOrderBox::IsEmptyRow(int row) const {
  return Cell(row, cDescription).isEmpty() && Cell(row, cTimeOrdered).isEmpty() && Cell(row, cPID).isEmpty();
}

bool TOrderBox::IsCompleteRow(int row) const {
  return !Cell(row, cDescription).isEmpty() && !Cell(row, cTimeOrdered).isEmpty() && !Cell(row, cPID).isEmpty();
}

void TOrderBox::ClearRow(int row) {
  if (row >= 0 && row < RowCount()) Rows[row] = EmptyRow();
}

// Selected keeps its number, so it now points at the line that moved up; it is pulled back when it
// would lie past the end.
void TOrderBox::RemoveRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  Rows.removeAt(row);
  if (Selected >= RowCount()) Selected = RowCount() - 1;
  EnsureEmptyLastRow();
}

// `row` must lie between -1 and the last row, since nothing is checked here; -1 would insert at
// the top. Selected is not moved, so AddLine sets it afterwards.
void TOrderBox::InsertOrderRow(int row) { Rows.insert(row + 1, EmptyRow()); }

void TOrderBox::Clear() {
  Rows = {EmptyRow()};
  Selected = 0;
}

void TOrderBox::EnsureEmptyLastRow() {
  if (Rows.isEmpty() || !IsEmptyRow(RowCount() - 1)) Rows << EmptyRow();
  if (Selected >= RowCount()) Selected = RowCount() - 1;
}

int TOrderBox::AddLine(const ROrderBoxRow& line, const QString& group, const QString& location,
                       const RInsProduct& product) {
  // Guarantees at least one empty row, so the search for a gap further down finds a target.
  EnsureEmptyLastRow();
  const bool hash = IsHashLine(line.Desc);
  const QString bid = QString::number(line.pButtonID);

  if (!hash) {
    // An equal line has the same description, product and button. The time and the group are not
    // compared, and the merged row keeps its own: a row with "2" and a new quantity of 1 becomes
    // "3" under the first time. The last row is left out because it is the empty one.
    for (int r = 0; r + 1 < RowCount(); ++r) {
      if (Cell(r, cDescription) != line.Desc || Cell(r, cPID) != line.PID || Cell(r, cBID) != bid) continue;
      if (IsHashRow(r + 1)) continue;  // a product with modifiers under it keeps its own row
      SetCell(r, cQty, QString::number(Cell(r, cQty).trimmed().toInt() + line.pQty));
      Selected = r;
      SaveOrders = true;
      return r;
    }
  }

  int target = -1;
  bool intoSelectedEmpty = false;
  // A selected empty row wins over the other places, and a "#"-line put there takes the caller's
  // group and location instead of those of the row above.
  if (HasSelection() && IsEmptyRow(Selected)) {
    target = Selected;
    intoSelectedEmpty = true;
  } else if (hash && HasSelection() && IsCompleteRow(Selected) && Selected != RowCount() - 1) {
    // Directly under the selected line, even when a gap is left higher up: the line belongs to it.
    InsertOrderRow(Selected);
    target = Selected + 1;
  } else {
    // Otherwise the first gap from the top is filled, which may be a row cleared earlier and not
    // the one at the end.
    for (int r = 0; r < RowCount() && target < 0; ++r)
      if (IsEmptyRow(r)) target = r;
  }

  QStringList row = EmptyRow();
  row[cQty] = QString::number(line.pQty);
  row[cDescription] = line.Desc;
  row[cTimeOrdered] = line.DTime;
  row[cPID] = line.PID;
  row[cBID] = bid;
  row[cInsPID] = QString::number(line.pIns_PID);
  row[cInsQty] = QString::number(line.pIns_QTY);
  row[cInsAdjCost] = line.pIns_Adj_Cost.ToString();
  row[cInsAdjRetail] = line.pIns_Adj_Retail.ToString();
  row[cInsMPName] = product.Name;
  row[cInsMCost] = product.Cost;
  row[cInsMLinkedProd] = line.pParrent;
  row[cInsMUnit] = product.Unit;
  row[cInsMCategory] = product.Category;
  row[cInsOwnerPID] = QString::number(line.pMainProdID);
  if (hash && !intoSelectedEmpty) {
    // A "#"-line is printed and grouped with the line it belongs to, the one above it.
    row[cPrintLocation] = Cell(target - 1, cPrintLocation);
    row[cInsGroup] = Cell(target - 1, cInsGroup);
  } else {
    row[cPrintLocation] = location;
    row[cInsGroup] = group;
  }
  Rows[target] = row;
  // Selecting the new row keeps modifiers in order: with a product in row 0, the first "#"-line
  // goes to row 1 and the second, inserted below the now selected row 1, to row 2.
  Selected = target;
  Rows << EmptyRow();
  SaveOrders = true;
  return target;
}

// The leading blank decides, not the "#". Rows without a product id are stepped over, so a gap
// does not end the search. Rows are emptied and not removed, so the row numbers of a calling loop
// stay valid.
void TOrderBox::ClearModifierRows(int row) {
  for (int r = row + 1; r < RowCount(); ++r) {
    if (!HasPID(*this, r)) continue;
    if (!Cell(r, cDescription).startsWith(QLatin1Char(' '))) break;
    ClearRow(r);
  }
}

void TOrderBox::CompactOrderBox() {
  // Also looks at the quantity, which IsEmptyRow does not, and takes a description of blanks as
  // empty.
  const auto topEmpty = [this] {
    return RowCount() > 0 && Cell(0, cQty).isEmpty() && Cell(0, cDescription).trimmed().isEmpty() &&
           Cell(0, cTimeOrdered).isEmpty() && Cell(0, cPID).isEmpty();
  };
  for (int n = 0; n < 22 && topEmpty(); ++n) {
    Rows.removeFirst();
    // Follows the selected line as it moves up by one. Gaps between lines further down are not
    // closed.
    if (Selected > 0) --Selected;
  }
  EnsureEmptyLastRow();
}

QString RemoveFromOrderBox(TOrderBox& box, const TOrderBox& confirmed, const TProductsSold& sale,
                           const QString& group, bool keepLines) {
  // Changes go to this copy, so a quantity refused halfway through leaves no half-corrected box
  // behind.
  TOrderBox work = box;
  if (group == QLatin1String(kRemoveAll)) {
    for (int r = 0; r < work.RowCount(); ++r) {
      work.ClearRow(r);
      work.ClearModifierRows(r);
    }
    // The rows stay, empty; the next line goes into the first of them, not into the one that was selected.
    work.Selected = 0;
    work.SaveOrders = true;
    box = work;
    return {};
  }

  const auto refusal = [](const QString& text) {
    return QStringLiteral("The kitchen order could not be brought in line with the sale: the quantity \"%1\" is "
                          "not a whole number. The order box was not changed.")
        .arg(text.trimmed());
  };
  // Rows cleared during a pass have no product id any more and so drop out of the group by
  // themselves.
  const auto inGroup = [&](int r) { return HasPID(work, r) && work.Cell(r, cInsGroup).trimmed() == group; };

  bool ended = false;
  const int startRows = work.RowCount();
  // Each row still in the group starts a pass that counts afresh. With keepLines off this settles:
  // a row of 5 against sale lines of 5 and -2 becomes 3, and the next pass finds 3 + 2 - 5 = 0
  // left to take off.
  for (int R = 0; R < startRows && R < work.RowCount() && !ended; ++R) {
    if (!HasPID(work, R) || work.Cell(R, cInsGroup) != group) continue;
    int first = -1;
    for (int r = 0; r < work.RowCount() && first < 0; ++r)
      if (inGroup(r)) first = r;
    if (first < 0) continue;
    const std::optional<int> firstQty = WholeQty(work.Cell(first, cQty));
    if (!firstQty) return refusal(work.Cell(first, cQty));
    // The ordered quantity is the group's first row plus the confirmed rows of the same product,
    // whatever their group: 2 here and 3 already sent make 5.
    int ordered = *firstQty;
    const int product = work.Cell(first, cPID).trimmed().toInt();
    for (int r = 0; r < confirmed.RowCount(); ++r) {
      bool ok = false;
      if (confirmed.Cell(r, cPID).trimmed().toInt(&ok) != product || !ok) continue;
      const std::optional<int> q = WholeQty(confirmed.Cell(r, cQty));
      if (!q) return refusal(confirmed.Cell(r, cQty));
      ordered += *q;
    }

    int voided = 0, kept = 0;
    bool found = false;
    // Keeps the last quantity of each sign and does not add them up: sale lines of 5 and -2 give
    // kept 5 and voided -2.
    const auto take = [&](int q) {
      found = true;
      (q < 0 ? voided : kept) = q;
    };
    // The break leaves just the modifiers of one sale line, so a later line with the same group,
    // such as the voiding one, is still seen.
    for (const RProductDetails& line : sale)
      for (const RModifier& m : line.P_InstructArray)
        if (m.Group == group) {
          take(line.Q_Array);
          break;
        }
    // With no modifier carrying the group, the sale is searched by the product ids of the group's
    // rows, and for each row the first sale line with that product counts.
    if (!found) {
      for (int r = 0; r < work.RowCount(); ++r) {
        if (!inGroup(r)) continue;
        bool ok = false;
        const int pid = work.Cell(r, cPID).trimmed().toInt(&ok);
        if (!ok) continue;
        for (const RProductDetails& line : sale)
          if (line.PID_Array == pid) {
            take(line.Q_Array);
            break;
          }
      }
    }
    // With no sale line to compare with, the work stops here: corrections from earlier passes are
    // kept, but the box is not compacted.
    if (!found) {
      ended = true;
      break;
    }
    if (keepLines) kept = 0;

    if (ordered == 0) {
      for (int r = 0; r < work.RowCount(); ++r) {
        if (!inGroup(r)) continue;
        work.ClearRow(r);
        work.ClearModifierRows(r);
      }
      work.SaveOrders = true;
      continue;
    }

    // voided is zero or negative, so subtracting it adds: ordered 5, voided -2 and kept 5 give 5 +
    // 2 - 5 = 2. A result of zero or less changes no row.
    const int excess = ordered - voided - kept;
    // Counts rows dealt with, not units taken off.
    int h = 0;
    for (int r = 0; r < work.RowCount() && h < excess; ++r) {
      // Only lines of their own count: a "#"-row follows the line above it.
      if (!inGroup(r) || work.IsHashRow(r)) continue;
      const std::optional<int> q = WholeQty(work.Cell(r, cQty));
      if (!q) return refusal(work.Cell(r, cQty));
      // With an excess of 2, a row of 5 is lowered to 3 and the "#"-rows directly under it get the
      // same 3. A row of exactly 2 goes to the other branch, where it is cleared unless keepLines
      // is set.
      if (*q > 1 && *q != excess) {
        int left = *q - (excess - h);
        // A row smaller than what is still to come off would go below zero, so it takes the kept
        // quantity instead: 2 - 4 gives -2, and kept is written.
        if (left < 0) left = kept;
        work.SetCell(r, cQty, QString::number(left));
        for (int b = r + 1; b < work.RowCount() && work.IsHashRow(b); ++b) work.SetCell(b, cQty, QString::number(left));
      } else {
        if (!keepLines) work.ClearRow(r);
        if (*q == 1 || *q == excess) work.ClearModifierRows(r);
      }
      work.SaveOrders = true;
      ++h;
    }
  }
  if (!ended) work.CompactOrderBox();
  box = work;
  return {};
}

void RemoveModifierRow(TOrderBox& box, int row, TProductsSold& sale) {
  // The name has to be read before the row is removed below, since the row number then belongs to
  // another line.
  const QString key = ModifierKey(box.Cell(row, cDescription));
  bool done = false;
  for (RProductDetails& line : sale) {
    for (RModifier& m : line.P_InstructArray) {
      if (ModifierKey(m.Name) != key) continue;
      const Currency price = Currency::FromDouble(line.P_RealRetail);
      // With a price of 9.50 an add-on of 1.50 leaves 8.00; with a price of 1.00 nothing is taken
      // off. The modifier is blanked in either case.
      if (m.Retail > Currency() && price > Currency() && price >= m.Retail) {
        line.P_RealRetail -= m.Retail.ToDouble();
        line.P_WTotalArray -= m.Retail.ToDouble();
      }
      // Blanked in place and not erased, so the other modifiers of the line keep their positions.
      m = RModifier{};
      done = true;
      break;
    }
    if (done) break;
  }
  box.RemoveRow(row);
  box.SaveOrders = true;
}

std::optional<int> LineToReask(const TProductsSold& sale, const QString& pidText) {
  bool ok = false;
  const int pid = pidText.trimmed().toInt(&ok);
  if (!ok) return std::nullopt;
  // Searches from the end: for products 7, 9, 7 and the text "7" the result is index 2. The index
  // is good until lines are added or removed.
  for (int i = int(sale.size()) - 1; i >= 0; --i)
    if (sale[i].PID_Array == pid) return i;
  return std::nullopt;
}

std::optional<QString> CleanNote(const QString& typed) {
  if (typed.contains(QLatin1Char(',')) || typed.contains(QLatin1Char('!'))) return std::nullopt;
  // Trimming comes before the "#" is taken out, so "# no ice" becomes " no ice" with its blank.
  QString text = typed.trimmed();
  text.remove(QLatin1Char('#'));
  return text;
}

RKitchenSettings RKitchenSettings::Read(const platform::Registry& registry) {
  RKitchenSettings s;
  s.DefaultPrintKitchen = RegReadBool(registry, "CReg", "DefaultPrintKitchen");
  s.KitchenPrompt = RegReadBool(registry, "CReg", "KitchenPrompt");
  s.KitchenPromptForce = RegReadBool(registry, "CReg", "KitchenPromptForce");
  return s;
}

QString GetButtonKitchenLocation(const QSqlDatabase& db, const platform::Registry& registry,
                                 const RKitchenSettings& settings, const std::function<QString()>& prompt,
                                 int pButtonID, const QString& pPID, const QString& pButtonCaption,
                                 QString& pLocationQtyAdjust) {
  QString result = QString::fromLatin1(settings.DefaultPrintKitchen ? kKitchen : kDoNotPrint);
  // Tells a location found on a button or given as an answer from the mere default; the default
  // never changes the stock location below.
  bool taken = false;
  const auto ask = [&] {
    const QString answer = settings.KitchenPrompt && prompt ? prompt() : QString();
    if (answer.isEmpty()) return;
    result = answer;
    taken = true;
  };
  const auto fromRow = [&](QSqlQuery& q) {
    if (!q.next()) return false;
    const QString location = q.value(0).toString();
    // A button found without a location prints in the kitchen, even when the default is not to
    // print.
    result = location.trimmed().isEmpty() ? QString::fromLatin1(kKitchen) : location;
    taken = true;
    return true;
  };

  // Without a button, one with the same product and caption is tried first, then any with that
  // product, lowest BID first, and the prompt comes last. The product id "-1" skips the second
  // search, since the caption is then needed to tell buttons apart.
  if (pButtonID == -1) {
    bool ok = false;
    const int pid = pPID.trimmed().toInt(&ok);
    bool found = false;
    if (ok) {
      QSqlQuery q = ExecSql(db,
                            "select first 1 PRINTLOCATION from BUTTONS where PRODUCTID = ? and "
                            "upper(CAPTION) = upper(?) order by BID",
                            {pid, pButtonCaption});
      found = fromRow(q);
    }
    if (!found && ok && pPID.trimmed() != QLatin1String("-1")) {
      QSqlQuery q = ExecSql(db, "select first 1 PRINTLOCATION from BUTTONS where PRODUCTID = ? order by BID", {pid});
      found = fromRow(q);
    }
    if (!found) ask();
  } else {
    QSqlQuery q = ExecSql(db, "select PRINTLOCATION from BUTTONS where BID = ?", {pButtonID});
    fromRow(q);
    // The answer replaces the button's own location. ask() still requires KitchenPrompt, so the
    // force setting alone asks nothing.
    if (settings.KitchenPromptForce) ask();
  }

  // An empty pLocationQtyAdjust stays empty. Otherwise "kitchen" looks up "qty_loc_kitchen", and
  // the caller's value is replaced, in upper case, when LOCATION has a row under that name.
  if (taken && !result.isEmpty() && !pLocationQtyAdjust.isEmpty()) {
    // Only the six kitchen and bar locations have a stock location of their own.
    const QString value = "qty_loc_" + result;
    const QString stock = FindRegSetting("Slip", value) ? RegReadText(registry, "Slip", value) : QString();
    if (!stock.trimmed().isEmpty()) {
      // One stock row under that name is enough: it is a location of the store.
      QSqlQuery q = ExecSql(db, "select first 1 1 from LOCATION where upper(LOCATION) = upper(?)", {stock});
      if (q.next()) pLocationQtyAdjust = stock.toUpper();
    }
  }
  return result;
}

RInsProduct ReadInsProduct(const QSqlDatabase& db, int pid) {
  RInsProduct p;
  QSqlQuery q = ExecSql(db, "select PRODUCTNAME,COSTPRICE,UNIT,Categorie from PRODUCT where PRODUCTID = :PID ", {pid});
  if (!q.next()) return p;
  p.Name = q.value(0).toString();
  // A cost that is NULL becomes "0", the same text as for a product that is not found.
  p.Cost = q.value(1).isNull() ? QStringLiteral("0") : Currency::FromVariant(q.value(1)).ToString();
  p.Unit = q.value(2).toString();
  p.Category = q.value(3).toString();
  return p;
}

std::optional<QString> ProductLocation(const QSqlDatabase& db, int pid) {
  // With several rows the one with the lowest RACKID is used. A row whose location is blank gives
  // an empty text, not nullopt.
  QSqlQuery q = ExecSql(db, "select first 1 LOCATION from LOCATION where TABLEID = ? order by RACKID", {pid});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

}  // namespace orders

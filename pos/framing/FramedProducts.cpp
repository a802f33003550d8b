/*
 * Decides whether a framing job's product page may be saved, proposes its cost and writes the
 * stock product with its links. The page checks work on the typed text and the job facts handed
 * in, while the lookups and writes run on the connection the caller passes. Control goes from the
 * checks to a decided write: WriteFramedProduct reads the same page text again without refusing
 * anything, so it relies on a page that has passed. Nothing here starts or ends a transaction, so
 * the caller must keep the writes together as one unit.
 */
#include "pos/framing/FramedProducts.h"

#include <QtSql/QSqlQuery>
#include <QtCore/QSet>

#include "pos/stockservices/ItemCodes.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;
using platform::MsgType;

namespace framing {

namespace {

// Blanks around the number are ignored. Empty text, "1.5" and a number beyond 64 bits all fail,
// because toLongLong clears ok for each of them.
bool IsWholeNumber(const QString& text) {
  bool ok = false;
  text.trimmed().toLongLong(&ok);
  return ok;
}

// The braces fill RProductCheck in its field order, so question stands before focus there,
// although it is the last parameter to have a default.
RProductCheck Refusal(const QString& message, MsgType type, TProductField focus, bool question = false) {
  return {message, type, question, focus};
}

}  // namespace

std::optional<RProductCheck> CheckProductPage(const RProductPage& page, const RProductJob& job,
                                              const std::function<double(double)>& exclVat,
                                              const std::function<bool(const RProductCheck&)>& ask) {
  using F = TProductField;
  // Both prices are parsed once for all checks. The price comparisons further down dereference
  // them, which holds only because the cost and retail checks stand earlier in the list and refuse
  // text that does not parse. Keep that order when adding checks.
  const std::optional<Currency> cost = Currency::Parse(page.Cost.trimmed());
  const std::optional<Currency> retail = Currency::Parse(page.Retail.trimmed());
  // Each check in the order the clerk meets them: the first refusal wins.
  const std::function<std::optional<RProductCheck>()> checks[] = {
      [&]() -> std::optional<RProductCheck> {
        // The product is linked to the job by FC_NO, so a job without a number, or with changes
        // still unsaved, stops here before any field is looked at.
        if (job.FC_NO != 0 && !job.Unsaved) return std::nullopt;
        return Refusal("You need to save the frame construction befor you can create the product",
                       MsgType::Confirmation, F::JobPage);
      },
      [&]() -> std::optional<RProductCheck> {
        if (page.SupplierID != 0) return std::nullopt;
        return Refusal("Please select a supplier", MsgType::Confirmation, F::Supplier);
      },
      [&]() -> std::optional<RProductCheck> {
        if (!page.Name.trimmed().isEmpty()) return std::nullopt;
        return Refusal("Please enter product name", MsgType::Confirmation, F::Name);
      },
      [&]() -> std::optional<RProductCheck> {
        if (!page.InvDescription.trimmed().isEmpty()) return std::nullopt;
        return Refusal("Please enter invoice description", MsgType::Confirmation, F::InvDescription);
      },
      [&]() -> std::optional<RProductCheck> {
        if (!page.Vat.isEmpty()) return std::nullopt;
        return Refusal("Please select if product contains VAT", MsgType::Confirmation, F::Vat);
      },
      [&]() -> std::optional<RProductCheck> {
        // The stock code is optional: this is a question, and a Yes goes on to the category check
        // with the code left empty.
        if (!page.StockCode.trimmed().isEmpty()) return std::nullopt;
        return Refusal("Stock code was NOT given is this OK", MsgType::Warning, F::StockCode, true);
      },
      [&]() -> std::optional<RProductCheck> {
        if (!page.Category.isEmpty()) return std::nullopt;
        return Refusal("Please select a category", MsgType::Confirmation, F::Category);
      },
      [&]() -> std::optional<RProductCheck> {
        if (page.Cost.trimmed().isEmpty()) return Refusal("Please enter a cost price", MsgType::Confirmation, F::Cost);
        if (!cost) return Refusal("Only enter currency values for cost price", MsgType::Warning, F::Cost);
        return std::nullopt;
      },
      [&]() -> std::optional<RProductCheck> {
        if (page.Retail.trimmed().isEmpty())
          return Refusal("Please enter a retail price", MsgType::Confirmation, F::Retail);
        if (!retail) return Refusal("Only enter currency values for retail price", MsgType::Warning, F::Retail);
        return std::nullopt;
      },
      [&]() -> std::optional<RProductCheck> {
        // Cost is held against retail without VAT. With "no" retail is taken as typed, otherwise
        // exclVat is applied first: if it turns 115 into 100, a cost of 100 passes and 100.01 is
        // refused.
        const Currency ceiling = page.Vat == QLatin1String("no") ? *retail : Currency::FromDouble(exclVat(retail->ToDouble()));
        if (*cost <= ceiling) return std::nullopt;
        return Refusal("The cost price is bigger than the retail price", MsgType::Warning, F::Cost);
      },
      [&]() -> std::optional<RProductCheck> {
        // Compared in cents: a price of exactly the frame's price passes, a cent less does not.
        if (*retail >= job.Tot_Value.Rounded(2)) return std::nullopt;
        return Refusal("The retail price may not be less than " + job.Tot_Value.Format(2), MsgType::Error, F::Retail);
      },
      [&]() -> std::optional<RProductCheck> {
        if (page.Qty.trimmed().isEmpty()) return Refusal("Please enter Qty", MsgType::Confirmation, F::Qty);
        if (!IsWholeNumber(page.Qty)) return Refusal("Only enter integer values for QTY", MsgType::Warning, F::Qty);
        return std::nullopt;
      },
      [&]() -> std::optional<RProductCheck> {
        // A generation run has no clerk to answer, so the link is neither asked for nor checked
        // then.
        if (!job.Prompt) return std::nullopt;
        const QString link = page.Link.trimmed();
        if (link.isEmpty())
          return Refusal("\"Link to product id\" was not entered! Continue?", MsgType::Warning, F::Link, true);
        if (!IsWholeNumber(link))
          return Refusal("Use only integer values for \"Link to product id\"", MsgType::Error, F::Link);
        // Ids are compared as numbers, so "007" matches "7". Price-list entries that are not whole
        // numbers are passed over.
        for (const QString& id : job.PriceListProductIDs)
          if (IsWholeNumber(id) && id.trimmed().toLongLong() == link.toLongLong()) return std::nullopt;
        return Refusal("\"Link to product id\" was not found in price list", MsgType::Error, F::Link);
      },
  };
  for (const auto& check : checks) {
    // Each check runs only after the ones before it have passed, which is what lets a later one
    // use their results.
    const std::optional<RProductCheck> r = check();
    if (!r) continue;
    // Only questions reach ask. After a No the check is returned with Question still true, so the
    // caller can tell an answered question from a plain refusal that it has yet to show.
    if (r->Question && ask(*r)) continue;
    return r;
  }
  return std::nullopt;
}

// FromRaw(4 * Scale) is the amount 4 and FromRaw(2 * Scale) the amount 2. Components of 200 and a
// shop print that is 100 without VAT give 50 + 50 = 100.
Currency DefaultCost(Currency componentsTotal, Currency shopPrint, const std::function<double(double)>& exclVat) {
  Currency cost = componentsTotal / Currency::FromRaw(4 * Currency::Scale);
  if (!shopPrint.IsZero()) cost += Currency::FromDouble(exclVat(shopPrint.ToDouble())) / Currency::FromRaw(2 * Currency::Scale);
  return cost;
}

// Only the first "." splits: "12. Sunset" gives "SUNSET" and "3.No.5" gives "NO.5". The cut to 53
// comes before the last trim, so blanks right after the dot count towards the 53. A line ending at
// its first dot gives an empty name.
QString ListedProductName(const QString& line) {
  const QString trimmed = line.trimmed().toUpper();
  if (trimmed.isEmpty()) return QString();
  const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
  if (dot >= 0) return trimmed.mid(dot + 1).left(53).trimmed();
  return trimmed.left(53).trimmed();
}

// When several products share the name, the lowest id wins. Job stays empty for a product that is
// linked to no job, and with several links the one with the lowest PRODLINKID counts.
std::optional<RNamedProduct> FindProductByName(const QSqlDatabase& db, const QString& name) {
  // The name index answers this; the key order only picks among equal names.
  QSqlQuery q = ExecSql(db,
                        "select first 1 P.PRODUCTID from PRODUCT P where upper(P.PRODUCTNAME) = ? "
                        "order by P.PRODUCTID + 0",
                        {name.trimmed().toUpper()});
  if (!q.next()) return std::nullopt;
  RNamedProduct found;
  found.ProductID = q.value(0).toInt();
  q.finish();
  QSqlQuery link = ExecSql(db, "select first 1 ORDERNUMID from FPRODLINK where PRODUCTID = ? order by PRODLINKID",
                           {found.ProductID});
  if (link.next()) found.Job = link.value(0).toInt();
  return found;
}

// The cheap answers come first: clearing the link needs no query, and a self link is refused
// before the search, which looks only at what the component is made of.
std::optional<RProductCheck> ComponentLinkRefusal(const QSqlDatabase& db, int productId, int componentId) {
  if (componentId == 0) return std::nullopt;
  if (productId == componentId)
    return RProductCheck{"You can not link the product to itself!", MsgType::Error, false, TProductField::Link};
  // A circle through any number of links: the component, or what it is made of, is made of this product.
  QSet<int> seen{componentId};
  QList<int> open{componentId};
  // Breadth-first search down the MAKE rows. For product 5 and component 8, where 8 is made of 9
  // and 9 of 5, it opens 8, then 9, then meets 5 and refuses. The seen set has each id queried
  // once, so the loop ends even if the stored links already hold a circle.
  while (!open.isEmpty()) {
    const int at = open.takeFirst();
    QSqlQuery q = ExecSql(db, "select PRODUCTLINK from MAKE where PRODUCTID = ?", {at});
    while (q.next()) {
      const int next = q.value(0).toInt();
      if (next == productId)
        return RProductCheck{"Circular linking not allowed!", MsgType::Custom, false, TProductField::Link};
      if (!seen.contains(next)) {
        seen.insert(next);
        open.append(next);
      }
    }
  }
  QSqlQuery p = ExecSql(db, "select 1 from PRODUCT where PRODUCTID = ?", {productId});
  if (!p.next()) return RProductCheck{"Product id not found", MsgType::Error, false, TProductField::Link};
  return std::nullopt;
}

// An unknown id, an empty column or any text other than lower-case "yes" gives false.
bool IsConsignmentProduct(const QSqlDatabase& db, int productId) {
  QSqlQuery q = ExecSql(db, "select CONSIGNMENT from PRODUCT where PRODUCTID = ?", {productId});
  return q.next() && q.value(0).toString() == QLatin1String("yes");
}

// The product row comes first because each later step needs its id. Supplier, job and component
// links are looked up before they are inserted, so saving the same product again does not double
// them. A failure throws and leaves the rollback to the caller.
int WriteFramedProduct(const QSqlDatabase& db, const RFramedProductWrite& w) {
  const RProductPage& p = w.Page;
  const Currency cost = Currency::FromString(p.Cost.trimmed());
  const Currency retail = Currency::FromString(p.Retail.trimmed());
  const double qty = double(p.Qty.trimmed().toLongLong());
  // These values pair with the names in columns by position alone, 22 of each. Adding, dropping or
  // moving one means doing the same in the other.
  const QVariantList values = {p.Name.trimmed(),
                               p.InvDescription.trimmed(),
                               p.MakerID != 0 ? p.MakerID : 999999,
                               cost.ToVariant(),
                               retail.ToVariant(),
                               qty,
                               qty,
                               QStringLiteral("unit"),
                               0,
                               QStringLiteral("no"),
                               QStringLiteral("no"),
                               QString(),
                               p.Category,
                               p.Vat,
                               p.Consignment,
                               0,
                               0,
                               0,
                               0,
                               false,
                               retail.ToVariant(),
                               retail.ToVariant()};
  // Names must be parted by exactly a comma and one blank, because the update splits this text on
  // that to build its assignments.
  const QString columns =
      "PRODUCTNAME, INVDESCRIPTION, MAKERID, COSTPRICE, RETAILPRICE, QUANTITY, QUANTITYTOTAL, UNIT, QLOWINDICATOR, "
      "QLOWWARNING, SELPERKILOGRAM, SERIALNUMBER, CATEGORIE, VATINC, CONSIGNMENT, MINMARKUP, MAXDISCOUNT, CASESIZE, "
      "LOGQTY, PERBARCODE, WHOLESALE, OTHER";
  int id = w.ProductID;
  // A new product takes its id from the generator. Six leading columns are set only on insert, so
  // an update keeps the product's date and GUID; with the 22 shared ones that makes 28
  // placeholders.
  if (id == 0) {
    id = int(NextGeneratorValue("PRODUCT", db));
    QVariantList args{id, w.Now.date(), 0, true, w.Now, w.Guid};
    args << values;
    ExecSql(db,
            "insert into PRODUCT (PRODUCTID, PRODUCTDATE, AIRTIME, ALLOWCLIENTDISC, LOGDATE, GUID, " + columns +
                ") values (?, ?, ?, ?, ?, ?" + QString(", ?").repeated(values.size()) + ")",
            args);
  } else {
    QStringList sets;
    for (const QString& c : columns.split(", ")) sets << c + " = ?";
    QVariantList args = values;
    args << id;
    QSqlQuery u = ExecSql(db, "update PRODUCT set " + sets.join(", ") + " where PRODUCTID = ?", args);
    // No row matched, so the id is gone. Throwing here keeps the supplier, code and job rows below
    // from being written for a product that does not exist.
    if (u.numRowsAffected() != 1) throw EDatabaseError("The product was deleted meanwhile.");
  }
  // The supplier is added to those the product already has; links to other suppliers stay.
  QSqlQuery supplier = ExecSql(db, "select 1 from RELATEDSUPPP where SUPPLIERID = ? and PRODUCTID = ?", {p.SupplierID, id});
  if (!supplier.next())
    ExecSql(db, "insert into RELATEDSUPPP (RELATEDSUPPPID, PRODUCTID, SUPPLIERID) values (?, ?, ?)",
            {NextGeneratorValue("RELATEDSUPPP", db), id, p.SupplierID});
  // Within one entry the removal comes before the write. Codes are stored trimmed and in upper
  // case, and the replaced code is put in the same form before it is passed on.
  for (const RDecidedCode& c : w.Codes) {
    if (c.RemoveBarcodeID != 0) stock::DeleteCode(db, c.RemoveBarcodeID);
    if (c.Write) stock::WriteCode(db, c.Replacing.trimmed().toUpper(), c.Code.trimmed().toUpper(), c.Kind, id);
  }
  QSqlQuery job = ExecSql(db, "select 1 from FPRODLINK where ORDERNUMID = ? and PRODUCTID = ?", {w.FC_NO, id});
  if (!job.next())
    ExecSql(db, "insert into FPRODLINK (PRODLINKID, ORDERNUMID, PRODUCTID) values (?, ?, ?)",
            {NextGeneratorValue("FPRODLINK", db), w.FC_NO, id});
  // Three cases: nullopt touches nothing, 0 deletes all the product's component rows, and an id
  // updates that component's row or inserts it when the update finds none. Rows for other
  // components stay.
  if (w.Component) {
    if (*w.Component == 0) {
      ExecSql(db, "delete from MAKE where PRODUCTID = ?", {id});
    } else {
      QSqlQuery u = ExecSql(db,
                            "update MAKE set QUANTITY = 1, PERKG = 'no', COSTPRICE = ?, USEPRODUCTOTD = 'no' "
                            "where PRODUCTID = ? and PRODUCTLINK = ?",
                            {cost.ToVariant(), id, *w.Component});
      if (u.numRowsAffected() == 0)
        ExecSql(db,
                "insert into MAKE (LINKID, PRODUCTID, PRODUCTLINK, QUANTITY, PERKG, COSTPRICE, USEPRODUCTOTD) "
                "values (?, ?, ?, 1, 'no', ?, 'no')",
                {NextGeneratorValue("MAKE", db), id, *w.Component, cost.ToVariant()});
    }
  }
  return id;
}

void RemoveFromJob(const QSqlDatabase& db, int productId) {
  ExecSql(db, "delete from FPRODLINK where PRODUCTID = ?", {productId});
}

}  // namespace framing

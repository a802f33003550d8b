// What the devices look up: products of this store by name or item code, and the staff list.
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtSql/QSqlField>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlRecord>

#include "localserver/ServerMethodsUnit.h"

namespace localserver {

namespace {

// A column's value as the channel's tables carry it: money as its exact text, numbers as numbers.
QJsonValue Cell(const QVariant& v, bool money) {
  // Null is tested first, because the conversions below would turn it into 0, false or empty text
  // and the device could not tell it from a real value.
  if (v.isNull()) return QJsonValue(QJsonValue::Null);
  // The flag outranks the database type: a price goes out as text even if the driver delivers a
  // double, which avoids rounding in a JSON number.
  if (money) return platform::Currency::FromVariant(v).ToString();
  switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return QJsonValue(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return QJsonValue(v.toDouble());
    case QMetaType::Bool:
      return QJsonValue(v.toBool());
    // Types not listed above, dates for example, travel as text.
    default:
      return QJsonValue(v.toString());
  }
}

// The names the devices read, in the order of the statement's columns; true for a money column.
const QList<QPair<const char*, bool>>& SearchColumns() {
  // Names and values are matched by position alone: entry 0 names the fixed branch text, entry 1
  // the PRODUCTID, entry 11 P.WHOLESALE. A column added, moved or dropped in the outer select of
  // ItemSearch needs the same change here, or the values after it go out under wrong names.
  static const QList<QPair<const char*, bool>> columns{
      {"WH_NAME", false}, {"WHP_ID", false}, {"PRODUCTNAME", false}, {"Categorie", false}, {"UNIT", false},
      {"SELPERKILOGRAM", false}, {"CONSIGNMENT", false}, {"VATINC", false}, {"RETAILPRICE", true},
      {"COSTPRICE", true}, {"Quantity", false}, {"WHP_WHOLESALE", true}, {"WHP_OTHER", true},
      {"WHP_OTHER2", true}, {"RRP_1", true}, {"QLOWWARNING", false}, {"QLOWINDICATOR", false},
      {"MAXDISCOUNT", false}, {"MINMARKUP", false}, {"BOM", false}, {"GUID", false}, {"PBRAND", false},
      {"PMODEL", false}, {"PCOLOUR", false}, {"PSIZE", false}, {"FLAVOUR", false}, {"ATT_1", false},
      {"ATT_2", false}, {"ATT_3", false}, {"ATT_4", false}, {"BAR_CODE", false}, {"STOCK_CODE", false},
      {"PART_NUMBER", false}, {"COST_CODE", false}, {"PRODUCT_GROUP", false}, {"PRODUCT_CATEGORY", false},
      {"PRODUCT_SUB_CATEGORY", false}};
  return columns;
}

// Builds a subquery that depends on the alias P of the statement around it. Of several codes of
// one type the lowest BARCODEID wins; a product with none gives null. The type goes into the SQL
// text itself, so pass only constants from the code.
QString CodeOfType(const char* type) {
  return QStringLiteral("(select first 1 B.BARCODE from BARCODE B where B.PRODUCTID = P.PRODUCTID and "
                        "B.\"TYPE\" = '%1' order by B.BARCODEID)")
      .arg(QLatin1String(type));
}

}  // namespace

ServerTable TServerMethods1::ItemSearch(const QString& pPassword, const QString& pWHID, int pUserID,
                                        const QString& pSearcByName, const QString& pSearchByItemCode,
                                        bool pInStockOnly, int /*pProviderID*/, QString& ServerMessage) {
  // An empty message means the client was accepted. Otherwise the text goes back to the device
  // with an empty table, and no search is run.
  ServerMessage = Check_Client(pPassword, pWHID, pUserID, true);
  if (!ServerMessage.isEmpty()) return {};
  // The product's category row, found without regard to case; its group and category by its type.
  const QString category =
      "(select first 1 C.CATEGORYID from CATEGORY C where upper(C.CATEGORY) = upper(P.CATEGORIE) order by "
      "C.CATEGORYID + 0)";
  // The placeholder takes the column that holds the ID of the wanted row, C.SUBID or C.CATGROUP,
  // so one pattern serves both levels.
  const QString catName = "(select first 1 X.CATEGORY from CATEGORY X where X.CATEGORYID = %1)";
  // The 20 products first, then their codes and categories for those 20 only.
  QString inner =
      "select first 20 P.PRODUCTID, P.PRODUCTNAME, P.CATEGORIE, P.UNIT, P.SELPERKILOGRAM, P.CONSIGNMENT, P.VATINC, "
      "P.RETAILPRICE, P.COSTPRICE, P.QUANTITY, P.WHOLESALE, P.OTHER, P.OTHER2, P.RRP_1, P.QLOWWARNING, "
      "P.QLOWINDICATOR, P.MAXDISCOUNT, P.MINMARKUP, P.BOM, P.GUID, P.BRAND, P.MODEL, P.COLOUR, P.\"SIZE\", "
      "P.FLAVOUR, P.ATT_1, P.ATT_2, P.ATT_3, P.ATT_4 from ";
  QVariantList params;
  QStringList where;
  // An item code outranks the name, which is then ignored. The distinct keeps a product that
  // carries the code twice from appearing twice. With both texts empty the search runs over all
  // products.
  if (!pSearchByItemCode.isEmpty()) {
    // The products of the code through the code index, rather than every product tested.
    inner += "(select distinct B.PRODUCTID from BARCODE B where lower(B.BARCODE) = lower(?)) M join PRODUCT P on "
             "P.PRODUCTID = M.PRODUCTID ";
    params << pSearchByItemCode;
  } else {
    inner += "PRODUCT P ";
    if (!pSearcByName.isEmpty()) {
      // A substring in any letter case; the text is a value, never a pattern.
      where << "P.PRODUCTNAME containing ?";
      // Only one of the two branches adds a parameter, so the statement has at most one question
      // mark and the order of binding cannot go wrong.
      params << pSearcByName;
    }
  }
  // A null quantity drops out as well, since its comparison with 0 is not true.
  if (pInStockOnly) where << "P.QUANTITY > 0";
  // A name search for stocked products gives "where P.PRODUCTNAME containing ? and P.QUANTITY >
  // 0"; with no conditions the word where is left out too.
  if (!where.isEmpty()) inner += "where " + where.join(" and ") + " ";
  // This order decides which 20 products are kept: the largest stock first, unknown quantities
  // last, equal ones by name. The outer statement sorts again, because a join does not promise to
  // keep the order of its derived table.
  inner += "order by P.QUANTITY desc nulls last, P.PRODUCTNAME";
  // CATTYPE says at which level the product's category row stands. A type 3 row "Cola" whose SUBID
  // points to "Drinks" and CATGROUP to "Food" gives Food, Drinks, Cola. A type 2 row "Drinks" with
  // SUBID pointing to "Food" gives Food, Drinks and an empty text. Without a category row the left
  // join keeps the product, with MAIN, CAT NA and null.
  const QString sql =
      "select cast('this branch' as varchar(20)), P.PRODUCTID, P.PRODUCTNAME, P.CATEGORIE, P.UNIT, P.SELPERKILOGRAM, P.CONSIGNMENT, "
      "P.VATINC, P.RETAILPRICE, P.COSTPRICE, P.QUANTITY, P.WHOLESALE, P.OTHER, P.OTHER2, P.RRP_1, P.QLOWWARNING, "
      "P.QLOWINDICATOR, P.MAXDISCOUNT, P.MINMARKUP, P.BOM, P.GUID, P.BRAND, P.MODEL, P.COLOUR, P.\"SIZE\", "
      "P.FLAVOUR, P.ATT_1, P.ATT_2, P.ATT_3, P.ATT_4, " +
      CodeOfType("Bar C") + ", " + CodeOfType("Stock C") + ", " + CodeOfType("Part N") + ", " + CodeOfType("Cost C") +
      ", case C.CATTYPE when 1 then C.CATEGORY when 2 then " + catName.arg("C.SUBID") + " when 3 then " +
      catName.arg("C.CATGROUP") +
      " else 'MAIN' end, "
      "case when C.CATEGORYID is null then 'CAT NA' when C.CATTYPE = 1 then '' when C.CATTYPE = 2 then C.CATEGORY "
      "when C.CATTYPE = 3 then " +
      catName.arg("C.SUBID") +
      " else 'CAT NA' end, "
      "case when C.CATEGORYID is null then null when C.CATTYPE in (1, 2) then '' when C.CATTYPE = 3 then C.CATEGORY "
      "else 'SUB CAT NA' end from (" +
      inner + ") P left join CATEGORY C on C.CATEGORYID = " + category +
      " order by P.QUANTITY desc nulls last, P.PRODUCTNAME";
  try {
    MainTransaction.StartTransaction();
    QList<QJsonObject> rows;
    {
      // The query lives in its own block so that its cursor is gone before the commit below. The
      // rows are already copied into JSON objects by then.
      QSqlQuery q = ExecSql(QueltoDBConnection.Db(), sql, params);
      const auto& columns = SearchColumns();
      while (q.next()) {
        QJsonObject row;
        // The loop runs over the name list, not the record, so the list sets how many columns are
        // sent.
        for (int i = 0; i < columns.size(); ++i)
          row.insert(QLatin1String(columns[i].first), Cell(q.value(i), columns[i].second));
        rows << row;
      }
    }
    Commit_Transaction();
    return ServerTable(rows);
  } catch (const platform::Exception& e) {
    Log("ItemSearch: " + e.Message());
    ReopenAfterFailure();
    // A failed search reaches the device as an empty table without a message, just like one that
    // found nothing; the reason stands in the log.
    ServerMessage.clear();
    return {};
  }
}

QJsonValue TServerMethods1::GetUsersInfo(const QString& pPassword, const QString& pWHID, QString& ServerMessage) {
  ServerMessage = Check_Client(pPassword, pWHID, 0, false);
  if (!ServerMessage.isEmpty()) return QJsonValue(QJsonValue::Null);
  try {
    MainTransaction.StartTransaction();
    QJsonArray rows;
    {
      // In SQL, joining text with null gives null, so each name is coalesced first. A first name
      // "Ann" without a last name comes out as "Ann " with the blank kept.
      QSqlQuery q = ExecSql(QueltoDBConnection.Db(),
                            "select coalesce(FIRSTNAME, '') || ' ' || coalesce(LASTNAME, ''), USERID from USERS "
                            "order by USERID");
      while (q.next()) rows.append(QJsonObject{{"Staff", q.value(0).toString()}, {"USERID", q.value(1).toInt()}});
    }
    Commit_Transaction();
    return rows;
  } catch (const platform::Exception& e) {
    Log("GetUsersInfo: " + e.Message());
    ReopenAfterFailure();
    // Here a failure does carry a message and a null value, while an empty staff list is an empty
    // array without a message.
    ServerMessage = QStringLiteral("User request error");
    return QJsonValue(QJsonValue::Null);
  }
}

}  // namespace localserver

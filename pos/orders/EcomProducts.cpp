/*
 * Builds the JSON texts for shop products by joining strings: small helpers quote, name and wrap
 * values, and the two document builders nest their results. Members therefore come out in the
 * order they are appended, and a value reaches the output as it stands unless it has gone through
 * the escaping helper. One attribute table drives both the parent's option lists and the
 * attributes of the variations, so their names agree. The only database access is the category
 * lookup; the builders work from their arguments alone and keep no state between calls.
 */
#include "pos/orders/EcomProducts.h"

#include <QtCore/QSet>
#include <cmath>
#include <QtCore/QStringList>
#include <QtSql/QSqlQuery>

#include "pos/fiscal/JsonText.h"
#include "shared/FDConnection.h"

namespace {

QString Str(const QString& pText) { return QLatin1Char('"') + EscapeJsonText(pText) + QLatin1Char('"'); }
QString Bool(bool pValue) { return pValue ? QStringLiteral("true") : QStringLiteral("false"); }
// The key is written unescaped, so it must be a plain literal. The value must already be finished
// JSON: a text passed without Str would come out unquoted and break the document.
QString Member(const char* pKey, const QString& pJson) {
  return QLatin1Char('"') + QLatin1String(pKey) + QStringLiteral("\":") + pJson;
}
QString Object(const QStringList& pMembers) { return QLatin1Char('{') + pMembers.join(QLatin1Char(',')) + QLatin1Char('}'); }
QString Array(const QStringList& pItems) { return QLatin1Char('[') + pItems.join(QLatin1Char(',')) + QLatin1Char(']'); }

// Pairs an attribute's name in the JSON with a pointer to the product field holding its value, so
// one loop can read any of the fields.
struct RAttribute {
  const char* Name;
  QString REcomProduct::*Field;
};
// The order here is the order of attributes in both documents. An entry added here reaches parent
// and variations together.
const RAttribute kAttributes[] = {
    {"Color", &REcomProduct::pColor}, {"Size", &REcomProduct::pSize}, {"Flavour", &REcomProduct::pFlavour}};

// The parent's attributes: per field the trimmed values in order, each once whatever its letter case.
QString ParentAttributes(const QList<REcomProduct>& pProducts) {
  QStringList attributes;
  for (const RAttribute& a : kAttributes) {
    QStringList options;
    QSet<QString> seen;
    for (const REcomProduct& p : pProducts) {
      const QString value = (p.*a.Field).trimmed();
      if (value.isEmpty()) continue;
      // The folded key serves only for comparison; the option keeps the spelling met first. "Red",
      // " red " and "Blue" give "Red" and "Blue".
      const QString key = value.toCaseFolded();
      if (seen.contains(key)) continue;
      seen.insert(key);
      options << Str(value);
    }
    // A field that no product fills gives no attribute at all, rather than one with an empty
    // option list.
    if (options.isEmpty()) continue;
    attributes << Object({Member("visible", Bool(true)), Member("variation", Bool(true)),
                          Member("name", Str(QString::fromLatin1(a.Name))), Member("options", Array(options))});
  }
  return Array(attributes);
}

}  // namespace

// The result goes into the JSON without quotes, so it has to be a valid number whatever was typed:
// "1,5" gives 1.5, "2.50" gives 2.5 and "abc" gives 0.
QString EcomJsonQuantity(const QString& pQty) {
  QString text = pQty.trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double value = text.toDouble(&ok);
  // The conversion also accepts "inf" and "nan", which JSON cannot express as numbers; they become
  // 0 too.
  if (!ok || !std::isfinite(value)) return QStringLiteral("0");
  return QString::number(value, 'g', 15);
}

REcomCategories GetEcomCategories(const QSqlDatabase& db, const QString& pCategory) {
  // The left joins keep the row when its parent or group is not found; that level then comes back
  // empty. If several rows share the name, the lowest CATEGORYID decides.
  QSqlQuery q = ExecSql(db,
                        "select first 1 c.CATTYPE, c.CATEGORY, s.CATEGORY, g.CATEGORY from CATEGORY c "
                        "left join CATEGORY s on s.CATEGORYID = c.SUBID "
                        "left join CATEGORY g on g.CATEGORYID = c.CATGROUP "
                        "where c.CATEGORY = ? order by c.CATEGORYID",
                        {pCategory});
  if (q.next()) {
    const QString self = q.value(1).toString(), parent = q.value(2).toString(), group = q.value(3).toString();
    switch (q.value(0).toInt()) {
      case 1: return {self, QString(), QString()};
      case 2: return {parent, self, QString()};
      case 3: return {group, parent, self};
      default: break;
    }
  }
  // Reached without a row and also for a NULL CATTYPE, which toInt turns into 0.
  return {QStringLiteral("MAIN"), pCategory, QString()};
}

QString BuildEcomProductJSON(const QString& pStatus, const QString& /*pAction*/, const QString& pType,
                             const QString& pName, const QString& pPrice, const QString& pSalePrice,
                             const QString& pSku, const QString& pImage, const QString& pTag, const QString& pQty,
                             const QList<REcomProduct>& pProducts, const REcomTabSettings& pSettings) {
  QString name = pName;
  if (pSettings.AsBrandModel && !pProducts.isEmpty()) {
    // Trimming drops the joining blank when brand or model is empty. If both are, the result is
    // empty and the name passed in stays.
    const QString brandModel = (pProducts.first().pBrand + QLatin1Char(' ') + pProducts.first().pModel).trimmed();
    if (!brandModel.isEmpty()) name = brandModel;
  }
  const bool variable = pType == QLatin1String("variable");
  // A variable product's stock is kept by its variations.
  const bool manageStock = pSettings.ReflectStockQty && !variable;
  // Keeps the parent's code apart from the one passed in: "A1" is sent as "A1-parent".
  const QString sku = variable ? pSku + QStringLiteral("-parent") : pSku;

  QStringList categories;
  if (!pProducts.isEmpty()) {
    // Empty levels are left out, so a product with only a group gets one category entry. With no
    // products the array is still sent, but empty.
    for (const QString& level : {pProducts.first().Cat1, pProducts.first().Cat2, pProducts.first().Cat3})
      if (!level.isEmpty()) categories << Object({Member("id", QStringLiteral("0")), Member("name", Str(level))});
  }

  QStringList members{Member("name", Str(name)),
                      Member("stock_quantity", EcomJsonQuantity(pQty)),
                      Member("manage_stock", Bool(manageStock)),
                      Member("type", Str(pType)),
                      Member("regular_price", Str(pPrice)),
                      Member("sale_price", Str(pSalePrice)),
                      Member("price", Str(pPrice)),
                      Member("status", Str(pStatus)),
                      Member("sku", Str(sku))};
  if (pSettings.SendTag && !pTag.isEmpty()) members << Member("tags", Array({Object({Member("name", Str(pTag))})}));
  if (variable) members << Member("attributes", ParentAttributes(pProducts));
  if (pSettings.UpdateImage && !pImage.isEmpty())
    members << Member("images", Array({Object({Member("src", Str(pImage))})}));
  members << Member("categories", Array(categories));
  return Object(members);
}

QString BuildEcomVariationsJSON(const QString& pStatus, const QString& pAction, const QList<REcomProduct>& pProducts,
                                const REcomTabSettings& pSettings) {
  const QString manageStock = Bool(pSettings.ReflectStockQty);
  const bool update = pAction == QLatin1String("update");
  QStringList variations;
  variations.reserve(pProducts.size());
  for (const REcomProduct& p : pProducts) {
    QStringList members;
    // Only the exact action "update" adds this member.
    if (update) members << Member("id", QStringLiteral("0"));
    if (pSettings.UpdateImage && !p.pImage.isEmpty()) members << Member("image", Object({Member("src", Str(p.pImage))}));
    QStringList attributes;
    for (const RAttribute& a : kAttributes)
      if (!(p.*a.Field).isEmpty())
        attributes << Object({Member("name", Str(QString::fromLatin1(a.Name))), Member("option", Str(p.*a.Field))});
    members << Member("attributes", Array(attributes)) << Member("regular_price", Str(p.pPrice))
            << Member("sale_price", Str(p.pspecial)) << Member("price", Str(p.pPrice))
            << Member("stock_quantity", EcomJsonQuantity(p.qty)) << Member("status", Str(pStatus))
            << Member("manage_stock", manageStock) << Member("sku", Str(p.pSku));
    variations << Object(members);
  }
  // The action itself becomes the document's single key. An empty product list still gives a valid
  // document, such as {"create":[]}.
  return QLatin1Char('{') + Str(pAction) + QLatin1Char(':') + Array(variations) + QLatin1Char('}');
}

QString EcomPriceText(const platform::Currency& pAmount, QChar pDecimalSeparator) {
  QString text = pAmount.Format(2);
  // The replacement works on the finished text, so 12.50 with a comma as separator becomes
  // "12,50".
  if (pDecimalSeparator != QLatin1Char('.')) text.replace(QLatin1Char('.'), pDecimalSeparator);
  return text;
}

QString EcomSpecialPriceText(const platform::Currency& pAmount, QChar pDecimalSeparator) {
  // Zero and negative amounts both give an empty text, not "0.00".
  return pAmount > platform::Currency() ? EcomPriceText(pAmount, pDecimalSeparator) : QString();
}

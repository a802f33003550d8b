// The documents of the ZRA link other than the sale: key by key in the order the authority reads them,
// quoted values escaped, raw values checked to be JSON literals.
#include "pos/fiscal/JsonText.h"
#include "pos/fiscal/ZambiaZRA.h"

namespace {

using TItemField = std::pair<const char*, QString R_ZRA_InventoryItem::*>;

// Fields of an item in the order the authority reads them.
const TItemField kItemFields[] = {
    {"itemCd", &R_ZRA_InventoryItem::itemCd},
    {"itemClsCd", &R_ZRA_InventoryItem::itemClsCd},
    {"itemTyCd", &R_ZRA_InventoryItem::itemTyCd},
    {"itemNm", &R_ZRA_InventoryItem::itemNm},
    {"itemStdNm", &R_ZRA_InventoryItem::itemStdNm},
    {"orgnNatCd", &R_ZRA_InventoryItem::orgnNatCd},
    {"pkgUnitCd", &R_ZRA_InventoryItem::pkgUnitCd},
    {"qtyUnitCd", &R_ZRA_InventoryItem::qtyUnitCd},
    {"vatCatCd", &R_ZRA_InventoryItem::vatCatCd},
    {"iplCatCd", &R_ZRA_InventoryItem::iplCatCd},
    {"tlCatCd", &R_ZRA_InventoryItem::tlCatCd},
    {"exciseTxCatCd", &R_ZRA_InventoryItem::exciseTxCatCd},
    {"btchNo", &R_ZRA_InventoryItem::btchNo},
    {"bcd", &R_ZRA_InventoryItem::bcd},
    {"dftPrc", &R_ZRA_InventoryItem::dftPrc},
    {"addInfo", &R_ZRA_InventoryItem::addInfo},
    {"sftyQty", &R_ZRA_InventoryItem::sftyQty},
    {"isrcAplcbYn", &R_ZRA_InventoryItem::isrcAplcbYn},
    {"useYn", &R_ZRA_InventoryItem::useYn},
    {"regrNm", &R_ZRA_InventoryItem::regrNm},
    {"regrId", &R_ZRA_InventoryItem::regrId},
    {"modrNm", &R_ZRA_InventoryItem::modrNm},
    {"modrId", &R_ZRA_InventoryItem::modrId},
};

QString L(const char* p) { return QLatin1String(p); }

// Purchase and StockItems do not call this. They take tpin and bhfId from their own record, so
// whoever fills those records must set both.
void Settings(TJsonTextWriter& doc, const R_ZambiaZRA_Auth& auth) {
  doc.Quoted(L("tpin"), auth.TPIN);
  doc.Quoted(L("bhfId"), auth.Branch);
}

// The order of these keys differs from the loops in BranchUser and BranchCustomer, which begin
// with regrNm. Using this helper there would change the key order of their documents.
void Admins(TJsonTextWriter& doc) {
  for (const char* who : {"regrId", "regrNm", "modrNm", "modrId"}) doc.Quoted(L(who), L("Admin"));
}

// Writes the listed fields in list order, all quoted or all raw. Since one flag covers the whole
// call, a record that mixes both kinds needs a new call at each change, and merging calls would
// alter the key order or the way a value is written.
template <class R>
void Each(TJsonTextWriter& doc, const R& record, bool raw, std::initializer_list<std::pair<const char*, QString R::*>> fields) {
  for (const auto& [key, field] : fields) {
    if (raw) doc.Raw(L(key), record.*field);
    else doc.Quoted(L(key), record.*field);
  }
}

void BranchUser(TJsonTextWriter& doc, const R_ZambiaZRA_Auth& auth, const R_ZAR_USER& u) {
  Settings(doc, auth);
  doc.Quoted(L("userId"), u.UserID);
  doc.Quoted(L("userNm"), u.UserName);
  doc.Quoted(L("adrs"), u.Adrs);
  doc.Quoted(L("useYn"), u.Active ? L("Y") : L("N"));
  // One stored name fills all four keys, for the registering and the modifying user alike.
  for (const char* who : {"regrNm", "regrId", "modrNm", "modrId"}) doc.Quoted(L(who), u.CreatedBy);
}

// The telephone number in the record is not part of this document.
void BranchCustomer(TJsonTextWriter& doc, const R_ZambiaZRA_Auth& auth, const R_Branch_Customer& c) {
  using C = R_Branch_Customer;
  Settings(doc, auth);
  Each<C>(doc, c, false,
          {{"custNo", &C::custNo}, {"custTpin", &C::custTpin}, {"custNm", &C::custNm}, {"adrs", &C::adrs},
           {"email", &C::email}, {"faxNo", &C::faxNo}});
  doc.Quoted(L("useYn"), c.useYn ? L("Y") : L("N"));
  doc.Quoted(L("remark"), c.remark);
  for (const char* who : {"regrNm", "regrId", "modrNm", "modrId"}) doc.Quoted(L(who), L("Admin"));
}

// Quoted and raw runs alternate to keep the key order. The totals and totItemCnt are written as
// the caller gave them, not computed from itemList, so the caller must keep them in agreement with
// the lines.
void Purchase(TJsonTextWriter& doc, const R_ZRA_Purchase_Save& p) {
  using P = R_ZRA_Purchase_Save;
  Each<P>(doc, p, false, {{"tpin", &P::tpin}, {"bhfId", &P::bhfId}});
  Each<P>(doc, p, true, {{"invcNo", &P::invcNo}, {"orgInvcNo", &P::orgInvcNo}});
  Each<P>(doc, p, false, {{"spplrTpin", &P::spplrTpin}, {"spplrBhfId", &P::spplrBhfId}, {"spplrNm", &P::spplrNm}});
  Each<P>(doc, p, true, {{"spplrInvcNo", &P::spplrInvcNo}});
  Each<P>(doc, p, false,
          {{"regTyCd", &P::regTyCd}, {"pchsTyCd", &P::pchsTyCd}, {"rcptTyCd", &P::rcptTyCd}, {"pmtTyCd", &P::pmtTyCd},
           {"pchsSttsCd", &P::pchsSttsCd}, {"cfmDt", &P::cfmDt}, {"pchsDt", &P::pchsDt}, {"cnclReqDt", &P::cnclReqDt},
           {"cnclDt", &P::cnclDt}});
  Each<P>(doc, p, true,
          {{"totItemCnt", &P::totItemCnt}, {"totTaxblAmt", &P::totTaxblAmt}, {"totTaxAmt", &P::totTaxAmt},
           {"totAmt", &P::totAmt}});
  Each<P>(doc, p, false,
          {{"remark", &P::remark}, {"regrNm", &P::regrNm}, {"regrId", &P::regrId}, {"modrNm", &P::modrNm},
           {"modrId", &P::modrId}});
  using I = R_ZRA_Purchase_Item;
  doc.BeginArray(L("itemList"));
  for (int i = 0; i < p.itemList.size(); ++i) {
    const I& it = p.itemList.at(i);
    doc.BeginObject();
    // The number comes from the position, 1 for the first line, and the itemSeq held in the record
    // is not read. Reordering the list therefore renumbers the lines.
    doc.Raw(L("itemSeq"), QString::number(i + 1));
    Each<I>(doc, it, false, {{"itemCd", &I::itemCd}, {"itemClsCd", &I::itemClsCd}, {"itemNm", &I::itemNm}});
    // Raw here, although the item document quotes its bcd. The caller must supply a finished
    // literal such as null or a text with its own quotes.
    Each<I>(doc, it, true, {{"bcd", &I::bcd}});
    Each<I>(doc, it, false, {{"pkgUnitCd", &I::pkgUnitCd}});
    Each<I>(doc, it, true, {{"pkg", &I::pkg}});
    // Written on its own because the member's name differs from the key.
    doc.Quoted(L("qtyUnitCd"), it.qtyUnitCdv);
    Each<I>(doc, it, true,
            {{"qty", &I::qty}, {"prc", &I::prc}, {"splyAmt", &I::splyAmt}, {"dcRt", &I::dcRt}, {"dcAmt", &I::dcAmt}});
    // These keys are present but null whatever the record holds in its fields of the same names.
    // The same applies to the two further groups of nulls below.
    for (const char* k : {"iplCatCd", "tlCatCd", "exciseCatCd"}) doc.Null(L(k));
    Each<I>(doc, it, true, {{"taxblAmt", &I::taxblAmt}});
    Each<I>(doc, it, false, {{"vatCatCd", &I::vatCatCd}});
    for (const char* k : {"iplTaxblAmt", "tlTaxblAmt", "exciseTaxblAmt"}) doc.Null(L(k));
    Each<I>(doc, it, true, {{"taxAmt", &I::taxAmt}});
    for (const char* k : {"iplAmt", "tlAmt", "exciseTxAmt"}) doc.Null(L(k));
    Each<I>(doc, it, true, {{"totAmt", &I::totAmt}});
    doc.EndObject();
  }
  doc.EndArray();
}

// Only the movement itself is written here. The InStock value of each line is left out and goes
// into the separate StockMasterAfterItems document built from the same element.
void StockItems(TJsonTextWriter& doc, const R_ZRA_StockPurchase& s) {
  using S = R_ZRA_StockPurchase;
  Each<S>(doc, s, false, {{"tpin", &S::tpin}, {"bhfId", &S::bhfId}});
  Each<S>(doc, s, true, {{"sarNo", &S::sarNo}, {"orgSarNo", &S::orgSarNo}});
  Each<S>(doc, s, false, {{"regTyCd", &S::regTyCd}});
  // The customer fields are raw, as is remark below, so a missing customer can be sent as null,
  // while a real name must arrive already quoted and escaped.
  Each<S>(doc, s, true, {{"custTpin", &S::custTpin}, {"custNm", &S::custNm}, {"custBhfId", &S::custBhfId}});
  Each<S>(doc, s, false, {{"sarTyCd", &S::sarTyCd}, {"ocrnDt", &S::ocrnDt}});
  Each<S>(doc, s, true,
          {{"totItemCnt", &S::totItemCnt}, {"totTaxblAmt", &S::totTaxblAmt}, {"totTaxAmt", &S::totTaxAmt},
           {"totAmt", &S::totAmt}, {"remark", &S::remark}});
  Each<S>(doc, s, false, {{"regrId", &S::regrId}, {"regrNm", &S::regrNm}, {"modrNm", &S::modrNm}, {"modrId", &S::modrId}});
  using I = R_ZRA_StockPurchase_Item;
  doc.BeginArray(L("itemList"));
  for (int i = 0; i < s.itemList.size(); ++i) {
    const I& it = s.itemList.at(i);
    doc.BeginObject();
    doc.Raw(L("itemSeq"), QString::number(i + 1));
    Each<I>(doc, it, false,
            {{"itemCd", &I::itemCd}, {"itemClsCd", &I::itemClsCd}, {"itemNm", &I::itemNm}, {"pkgUnitCd", &I::pkgUnitCd},
             {"qtyUnitCd", &I::qtyUnitCd}});
    Each<I>(doc, it, true, {{"qty", &I::qty}, {"prc", &I::prc}, {"splyAmt", &I::splyAmt}, {"taxblAmt", &I::taxblAmt}});
    Each<I>(doc, it, false, {{"vatCatCd", &I::vatCatCd}});
    Each<I>(doc, it, true, {{"taxAmt", &I::taxAmt}, {"totAmt", &I::totAmt}, {"totDcAmt", &I::totDcAmt}, {"pkg", &I::pkg}});
    doc.EndObject();
  }
  doc.EndArray();
}

// The remaining quantities: (item code, quantity) of each entry.
template <class List, class Code, class Qty>
void StockMaster(TJsonTextWriter& doc, const R_ZambiaZRA_Auth& auth, const List& entries, Code code, Qty qty) {
  // The two accessors let one body serve both sources, the lines of a movement and the elements of
  // a request. An empty list still writes the array, with no entries.
  Settings(doc, auth);
  Admins(doc);
  doc.BeginArray(L("stockItemList"));
  for (const auto& e : entries) {
    doc.BeginObject();
    doc.Quoted(L("itemCd"), code(e));
    // The quantity is a raw number and needs a point as decimal separator: 12.5 is a JSON literal,
    // 12,5 is not.
    doc.Raw(L("rsdQty"), qty(e));
    doc.EndObject();
  }
  doc.EndArray();
}

void ImportDecisions(TJsonTextWriter& doc, const R_ZambiaZRA_Auth& auth, const R_ZRA_ImportedItem& m) {
  Settings(doc, auth);
  doc.Quoted(L("taskCd"), m.taskCd);
  doc.Quoted(L("dclDe"), m.dclDe);
  using D = R_ZRA_ImportedList;
  doc.BeginArray(L("importItemList"));
  for (const D& d : m.ItemList) {
    doc.BeginObject();
    // Unlike in purchases and movements, the sequence number is taken from the record, because it
    // identifies a line of the declaration and the list may hold only some of those lines.
    Each<D>(doc, d, true, {{"itemSeq", &D::itemSeq}});
    Each<D>(doc, d, false,
            {{"hsCd", &D::hsCd}, {"itemClsCd", &D::itemClsCd}, {"itemCd", &D::itemCd},
             {"imptItemSttsCd", &D::imptItemSttsCd}, {"remark", &D::remark}, {"modrNm", &D::modrNm},
             {"modrId", &D::modrId}});
    doc.EndObject();
  }
  doc.EndArray();
}

}  // namespace

namespace zra {

// Returns either the complete text or nullopt with the reason in pError. A sale is handed over
// with all its lines before any index check, and pIndex plays no part in it.
std::optional<QString> Document(TZRADocument pKind, const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines,
                                int pIndex, QString& pError) {
  if (pKind == TZRADocument::Sale) return SaleDocument(pAuth, pLines, pError);
  // The three kinds excluded here ignore pIndex: two need only the settings and StockMaster covers
  // all lines. Every other kind describes the one element at pIndex.
  const bool perElement = pKind != TZRADocument::Device && pKind != TZRADocument::Selection &&
                          pKind != TZRADocument::StockMaster;
  // Must come before the switch, whose cases call at(pIndex) unchecked. With two lines the valid
  // indexes are 0 and 1, so 2 ends here with "no element 2".
  if (perElement && (pIndex < 0 || pIndex >= pLines.size())) {
    pError = QStringLiteral("ZRA data not sent: the request has no element %1").arg(pIndex);
    return std::nullopt;
  }
  TJsonTextWriter doc;
  switch (pKind) {
    case TZRADocument::Device:
      Settings(doc, pAuth);
      doc.Quoted(L("dvcSrlNo"), pAuth.Device);
      break;
    case TZRADocument::Selection:
      Settings(doc, pAuth);
      // Fourteen digits with a 24-hour clock. An invalid date-time gives an empty text.
      doc.Quoted(L("lastReqDt"), pAuth.lastReqDt.toString(QStringLiteral("yyyyMMddHHmmss")));
      break;
    case TZRADocument::Customer:
      Settings(doc, pAuth);
      doc.Quoted(L("custmTpin"), pLines.at(pIndex).Branch_Customer.custTpin);
      break;
    case TZRADocument::Item: {
      Settings(doc, pAuth);
      const R_ZRA_InventoryItem& item = pLines.at(pIndex).InventoryItem;
      // Every field is quoted, including the price and the safety quantity, so these need not be
      // JSON numbers here.
      for (const auto& [key, field] : kItemFields) doc.Quoted(L(key), item.*field);
      break;
    }
    case TZRADocument::BranchUser: BranchUser(doc, pAuth, pLines.at(pIndex).BranchUser); break;
    case TZRADocument::BranchCustomer: BranchCustomer(doc, pAuth, pLines.at(pIndex).Branch_Customer); break;
    case TZRADocument::Purchase: Purchase(doc, pLines.at(pIndex).Purchase); break;
    case TZRADocument::StockItems: StockItems(doc, pLines.at(pIndex).StockPurchase); break;
    case TZRADocument::StockMasterAfterItems:
      // Takes the stock levels from the same element that StockItems reports, so both documents
      // use the same pIndex.
      StockMaster(doc, pAuth, pLines.at(pIndex).StockPurchase.itemList,
                  [](const R_ZRA_StockPurchase_Item& i) { return i.itemCd; },
                  [](const R_ZRA_StockPurchase_Item& i) { return i.InStock; });
      break;
    case TZRADocument::StockMaster:
      // Here sftyQty carries the remaining quantity and is written raw, whereas the Item document
      // sends the same field quoted under its own key. The caller must fill it according to the
      // document it asks for.
      StockMaster(doc, pAuth, pLines, [](const R_ZambiaZRA_POS& e) { return e.InventoryItem.itemCd; },
                  [](const R_ZambiaZRA_POS& e) { return e.InventoryItem.sftyQty; });
      break;
    case TZRADocument::ImportDecisions: ImportDecisions(doc, pAuth, pLines.at(pIndex).ImportItems); break;
    case TZRADocument::Sale: break;
  }
  // The writer is asked once, after the whole document is built, so the cases above need no checks
  // of their own. On an error the text is dropped and nothing partial is returned.
  if (!doc.Error().isEmpty()) {
    pError = QStringLiteral("ZRA data not sent: ") + doc.Error();
    return std::nullopt;
  }
  return doc.Text();
}

}  // namespace zra

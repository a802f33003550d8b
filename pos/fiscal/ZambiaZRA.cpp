/*
 * Makes one ZRA request on a thread of its own and keeps the outcome in the thread object. A Start
 * method creates and starts it; run() guards Execute, which finds the request's row in the table,
 * posts the body through PostRequest and, after a good answer, lets a reader fill the receipt or a
 * list. The handler set at the start then runs on the creating thread and is the last moment to
 * read the results, as the object deletes itself afterwards. SaleDocument writes the JSON of a
 * sale from the records given to it.
 */
#include "pos/fiscal/ZambiaZRA.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLocale>

#include <exception>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

namespace {

constexpr int kTimeoutMs = 10000;
// The authority's item and import lists can be long: a larger reply than these bounds is not read.
const platform::ReadLimits kReplyLimits = platform::LongListLimits();

// Names the reader that Execute runs after a successful post. SubmitSale has None in the table
// because Execute recognises a sale by its document kind and reads the receipt before it reaches
// the switch.
enum class TReader { None, ClassCodes, ItemList, Branches, Customers, Purchases, Imports };

// A row ties a request name to its path, body kind and reader. A new reader also needs a case in
// Execute's switch; a new request without one needs only the row, provided zra::Document can build
// its kind.
struct RZRARequest {
  const char* Name;
  const char* Path;
  TZRADocument Document;
  bool NeedsElement;  // reads element 0 (or every element): an empty array makes no call
  TReader Reader;
};

// Compared in this order, exactly.
constexpr RZRARequest kRequests[] = {
    {"selectCodes", "/code/selectCodes", TZRADocument::Selection, false, TReader::None},
    {"deviceSetup", "/initializer/selectInitInfo", TZRADocument::Device, false, TReader::None},
    {"Classification", "/itemClass/selectItemsClass", TZRADocument::Selection, false, TReader::ClassCodes},
    {"SubmitSale", "/trnsSales/saveSales", TZRADocument::Sale, true, TReader::None},
    {"SaveItem", "/items/saveItem", TZRADocument::Item, true, TReader::None},
    {"ItemList", "/items/selectItems", TZRADocument::Selection, false, TReader::ItemList},
    {"SaveBranchUser", "/branches/saveBrancheUser", TZRADocument::BranchUser, true, TReader::None},
    {"GetBranches", "/branches/selectBranches", TZRADocument::Selection, false, TReader::Branches},
    {"saveBrancheCustomers", "/branches/saveBrancheCustomers", TZRADocument::BranchCustomer, true, TReader::None},
    {"selectCustomer", "/customers/selectCustomer", TZRADocument::Customer, true, TReader::Customers},
    {"selectTrnsPurchaseSales", "/trnsPurchase/selectTrnsPurchaseSales", TZRADocument::Selection, false,
     TReader::Purchases},
    {"savePurchase", "/trnsPurchase/savePurchase", TZRADocument::Purchase, true, TReader::None},
    {"saveStockItems", "/stock/saveStockItems", TZRADocument::StockItems, true, TReader::None},
    {"saveStockMaster", "/stockMaster/saveStockMaster", TZRADocument::StockMaster, true, TReader::None},
    {"selectImportItems", "/imports/selectImportItems", TZRADocument::Selection, false, TReader::Imports},
    {"updateImportItems", "/imports/updateImportItems", TZRADocument::ImportDecisions, true, TReader::None},
};
// The second post of a saveStockItems run goes here; the path has to stay equal to the one in the
// saveStockMaster row.
constexpr const char* kStockMasterPath = "/stockMaster/saveStockMaster";

// The pointer leads into the constant table and stays valid. An unknown name, or one in another
// case, gives nullptr, which makes Execute return without a call and PathOf return an empty text.
const RZRARequest* FindRequest(const QString& pName) {
  for (const RZRARequest& r : kRequests)
    if (pName == QLatin1String(r.Name)) return &r;
  return nullptr;
}

// CR LF line breaks and exactly one CR LF at the end.
QString WithCrLf(QString pText) {
  // Pairs are folded first; otherwise the CR of a CR LF would turn into a break of its own and two
  // lines would gain an empty one between them. Running the result through again changes nothing,
  // which matters because SaveLogFile gets a body already in this form.
  pText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
  while (pText.endsWith('\n')) pText.chop(1);
  return pText.replace('\n', QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// What an item list reply carries of each item, in the order it is read.
const std::pair<const char*, QString R_ZRA_InventoryItem::*> kItemListFields[] = {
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
    {"exciseTxCatCd", &R_ZRA_InventoryItem::exciseTxCatCd},
    {"btchNo", &R_ZRA_InventoryItem::btchNo},
    {"bcd", &R_ZRA_InventoryItem::bcd},
    {"dftPrc", &R_ZRA_InventoryItem::dftPrc},
    {"addInfo", &R_ZRA_InventoryItem::addInfo},
    {"sftyQty", &R_ZRA_InventoryItem::sftyQty},
};

// Fills the record key by key; false at the first key the element lacks, the keys before it kept.
template <class R, std::size_t N>
bool TakeFields(const QJsonObject& pElement, const std::pair<const char*, QString R::*> (&pFields)[N], R& pRecord) {
  for (const auto& [key, field] : pFields) {
    const auto it = pElement.constFind(QLatin1String(key));
    // Only an absent key stops the record; a key with null is present and gives an empty text. An
    // item without "btchNo" keeps the fields up to exciseTxCatCd, and the later ones are not
    // filled.
    if (it == pElement.constEnd()) return false;
    pRecord.*field = zra::ValueText(*it);
  }
  return true;
}

}  // namespace

namespace zra {

// Called in the thread's constructor, so the setting is read on the creating thread and not during
// run().
QString CaFile() { return platform::CaFileSetting("ZRA"); }

QString ValueText(const QJsonValue& pValue) {
  switch (pValue.type()) {
    case QJsonValue::String: return pValue.toString();
    // Gives the shortest digits that read back as the same number, so 5 becomes "5" and 0.1
    // becomes "0.1". Whole numbers above 2^53 pass through a double and can lose their last
    // digits.
    case QJsonValue::Double: return QString::number(pValue.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return pValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(pValue.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(pValue.toArray()).toJson(QJsonDocument::Compact));
    default: return {};
  }
}

// Writes the keys one after another in a fixed order. Raw is used for numbers, so the amounts must
// already be decimal text with a full stop, as BuildZRASale makes them; Quoted is used for
// strings.
std::optional<QString> SaleDocument(const R_ZambiaZRA_Auth& pAuth, const TPosLinesZRA& pLines, QString& pError) {
  TJsonTextWriter doc;
  // The first line's header speaks for the whole document, as BuildZRASale puts the same header in
  // each line. With no lines, a default header and an empty itemList are written.
  const R_ZambiaZRA_Submit_Header h = pLines.isEmpty() ? R_ZambiaZRA_Submit_Header() : pLines.first().TranHeader;
  const auto fixed = [&doc](std::initializer_list<const char*> keys, std::initializer_list<const char*> values) {
    // Pairs keys and values by position, so both lists must be equally long; with fewer values
    // than keys the iterator would run past the end.
    auto v = values.begin();
    for (const char* k : keys) doc.Raw(QLatin1String(k), QLatin1String(*v++));
  };
  // One moment serves both cfmDt and salesDt, so the two cannot fall on different days when the
  // clock stands in for an invalid invoice date.
  const QDateTime when = h.invDate.isValid() ? h.invDate : platform::Clock::Now();
  doc.Quoted(QStringLiteral("tpin"), pAuth.TPIN);
  doc.Quoted(QStringLiteral("bhfId"), pAuth.Branch);
  if (h.rcptTyCd == QLatin1String("S")) doc.Null(QStringLiteral("orgSdcId"));
  else doc.Quoted(QStringLiteral("orgSdcId"), pAuth.SDC_ID);
  doc.Raw(QStringLiteral("orgInvcNo"), h.orgInvcNo);
  doc.Quoted(QStringLiteral("cisInvcNo"), h.cisInvcNo);
  doc.Quoted(QStringLiteral("custTpin"), h.custTpin);
  doc.Quoted(QStringLiteral("custNm"), h.custNm);
  doc.Quoted(QStringLiteral("salesTyCd"), QStringLiteral("N"));
  doc.Quoted(QStringLiteral("rcptTyCd"), h.rcptTyCd);
  doc.Quoted(QStringLiteral("pmtTyCd"), h.pmtTyCd);
  doc.Quoted(QStringLiteral("salesSttsCd"), QStringLiteral("02"));
  doc.Quoted(QStringLiteral("cfmDt"), when.toString(QStringLiteral("yyyyMMddHHmmss")));
  doc.Quoted(QStringLiteral("salesDt"), when.toString(QStringLiteral("yyyyMMdd")));
  for (const char* k : {"stockRlsDt", "cnclReqDt", "cnclDt", "rfdDt"}) doc.Null(QLatin1String(k));
  doc.Quoted(QStringLiteral("rfdRsnCd"), h.rfdRsnCd);
  doc.Raw(QStringLiteral("totItemCnt"), QString::number(pLines.size()));
  doc.Raw(QStringLiteral("taxblAmtA"), h.taxblAmtA);
  doc.Raw(QStringLiteral("taxblAmtB"), h.taxblAmtB);
  doc.Raw(QStringLiteral("taxblAmtC1"), h.taxblAmtC1);
  doc.Raw(QStringLiteral("taxblAmtC2"), h.taxblAmtC2);
  doc.Raw(QStringLiteral("taxblAmtC3"), h.taxblAmtC3);
  doc.Raw(QStringLiteral("taxblAmtD"), h.taxblAmtD);
  doc.Raw(QStringLiteral("taxblAmtRvat"), h.taxblAmtRvat);
  doc.Raw(QStringLiteral("taxblAmtE"), h.taxblAmtE);
  fixed({"taxblAmtF", "taxblAmtIpl1", "taxblAmtIpl2", "taxblAmtTl", "taxblAmtEcm", "taxblAmtExeeg", "taxblAmtTot"},
        {"0.0", "0.0", "0.0", "0.0", "0", "0.0", "0.0"});
  doc.Raw(QStringLiteral("taxRtA"), h.VATPer);
  doc.Raw(QStringLiteral("taxRtB"), h.VATPer);
  fixed({"taxRtC1", "taxRtC2", "taxRtC3", "taxRtD"}, {"0", "0", "0", "0"});
  doc.Raw(QStringLiteral("taxRtRvat"), h.VATPer);
  fixed({"taxRtE", "taxRtF", "taxRtIpl1", "taxRtIpl2", "taxRtTl", "taxRtEcm", "taxRtExeeg", "taxRtTot"},
        {"0", "10", "5", "0", "1.5", "5", "3", "0"});
  doc.Raw(QStringLiteral("taxAmtA"), h.VATTotal);
  for (const char* k : {"taxAmtB", "taxAmtC1", "taxAmtC2", "taxAmtC3", "taxAmtD", "taxAmtRvat", "taxAmtE", "taxAmtF",
                        "taxAmtIpl1", "taxAmtIpl2", "taxAmtTl", "taxAmtEcm", "taxAmtExeeg"})
    doc.Raw(QLatin1String(k), QStringLiteral("0.0"));
  doc.Raw(QStringLiteral("taxAmtTot"), h.taxAmtTot);
  doc.Raw(QStringLiteral("totTaxblAmt"), h.exclTotal);
  doc.Raw(QStringLiteral("totTaxAmt"), h.VATTotal);
  doc.Raw(QStringLiteral("totAmt"), h.TotalInc);
  doc.Quoted(QStringLiteral("prchrAcptcYn"), QStringLiteral("Y"));
  doc.Quoted(QStringLiteral("remark"), QString());
  for (const char* k : {"regrId", "regrNm", "modrId", "modrNm"}) doc.Quoted(QLatin1String(k), QStringLiteral("admin"));
  doc.Quoted(QStringLiteral("saleCtyCd"), QStringLiteral("1"));
  doc.Null(QStringLiteral("lpoNumber"));
  doc.Quoted(QStringLiteral("currencyTyCd"), h.currencyTyCd);
  doc.Quoted(QStringLiteral("exchangeRt"), h.exchangeRt);
  doc.Quoted(QStringLiteral("destnCountryCd"), h.destnCountryCd);
  doc.Quoted(QStringLiteral("dbtRsnCd"), QString());
  doc.Quoted(QStringLiteral("invcAdjustReason"), h.invcAdjustReason);
  doc.BeginArray(QStringLiteral("itemList"));
  for (int i = 0; i < pLines.size(); ++i) {
    const R_ZambiaZRA_POS_Items& it = pLines.at(i).PosItems;
    doc.BeginObject();
    doc.Raw(QStringLiteral("itemSeq"), QString::number(i + 1));
    doc.Quoted(QStringLiteral("itemCd"), it.itemCd);
    doc.Quoted(QStringLiteral("itemClsCd"), QStringLiteral("50102518"));
    doc.Quoted(QStringLiteral("itemNm"), it.itemNm);
    doc.Quoted(QStringLiteral("bcd"), it.bcd);
    doc.Quoted(QStringLiteral("pkgUnitCd"), it.pkgUnitCd);
    doc.Raw(QStringLiteral("pkg"), QStringLiteral("0.0"));
    doc.Quoted(QStringLiteral("qtyUnitCd"), it.qtyUnitCd);
    doc.Raw(QStringLiteral("qty"), it.qty);
    doc.Raw(QStringLiteral("prc"), it.prc);
    doc.Raw(QStringLiteral("splyAmt"), it.splyAmt);
    doc.Raw(QStringLiteral("dcRt"), it.dcRt);
    doc.Raw(QStringLiteral("dcAmt"), it.dcAmt);
    doc.Quoted(QStringLiteral("isrccCd"), QString());
    doc.Quoted(QStringLiteral("isrccNm"), QString());
    doc.Raw(QStringLiteral("isrcRt"), QStringLiteral("0.0"));
    doc.Raw(QStringLiteral("isrcAmt"), QStringLiteral("0.0"));
    doc.Quoted(QStringLiteral("vatCatCd"), it.vatCatCd);
    for (const char* k : {"exciseTxCatCd", "tlCatCd", "iplCatCd"}) doc.Null(QLatin1String(k));
    doc.Raw(QStringLiteral("vatTaxblAmt"), it.vatTaxblAmt);
    doc.Raw(QStringLiteral("vatAmt"), it.vatAmt);
    fixed({"exciseTaxblAmt", "tlTaxblAmt", "iplTaxblAmt", "iplAmt", "tlAmt", "exciseTxAmt"},
          {"0", "0.0", "0.0", "0.0", "0.0", "0"});
    doc.Raw(QStringLiteral("totAmt"), it.totAmt);
    doc.EndObject();
  }
  doc.EndArray();
  // The writer keeps its error while the text is built, so one look at the end covers the keys
  // above, and a faulty document yields no text at all.
  if (!doc.Error().isEmpty()) {
    pError = QStringLiteral("ZRA data not sent: ") + doc.Error();
    return std::nullopt;
  }
  return doc.Text();
}

}  // namespace zra

T_ZambiaZRA_Thread::T_ZambiaZRA_Thread(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth,
                                       const TPosLinesZRA& pPOSLines, const QString& pLogFilesPath,
                                       const QString& pParam_1, const QString& pParam_2)
    : gRequest(pRequest),
      gParam_1(pParam_1),
      gParam_2(pParam_2),
      fAuth(pAuth),
      fPOSLines(pPOSLines),
      fLogFilesPath(pLogFilesPath),
      fRequest(pRequest),
      fCaFile(zra::CaFile()) {
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    // Runs through the event loop of the thread that created this object, so that thread needs a
    // running one. The handler must copy what it wants to keep: the reference is no good once
    // deleteLater has done its work.
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// Destroying a QThread that still runs ends the program, so the destructor blocks until run()
// returns; this can take as long as the posts in progress.
T_ZambiaZRA_Thread::~T_ZambiaZRA_Thread() { wait(); }

T_ZambiaZRA_Thread* T_ZambiaZRA_Thread::Start(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth,
                                              const TPosLinesZRA& pPOSLines, const QString& pLogFilesPath,
                                              const QString& pParam_1, const QString& pParam_2,
                                              std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate) {
  // Not owned by the caller: the object deletes itself after the handler, so the returned pointer
  // must not be deleted or used past that point.
  auto* thread = new T_ZambiaZRA_Thread(pRequest, pAuth, pPOSLines, pLogFilesPath, pParam_1, pParam_2);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

T_ZambiaZRA_Thread* T_ZambiaZRA_Thread::StartSale(const R_ZambiaZRA_Auth& pAuth, const QString& pDocument,
                                                  const QString& pLogFilesPath, const QString& pParam_1,
                                                  std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate) {
  return StartBuilt(QStringLiteral("SubmitSale"), pAuth, {{TZRADocument::Sale, pDocument}}, pLogFilesPath, pParam_1,
                    std::move(pOnTerminate));
}

T_ZambiaZRA_Thread* T_ZambiaZRA_Thread::StartBuilt(const QString& pRequest, const R_ZambiaZRA_Auth& pAuth,
                                                   const std::map<TZRADocument, QString>& pDocuments,
                                                   const QString& pLogFilesPath, const QString& pParam_1,
                                                   std::function<void(T_ZambiaZRA_Thread&)> pOnTerminate) {
  // No lines are passed; a non-empty fBuilt is what gets the request past Execute's element check.
  // SaveItem is not served this way, since its loop counts the lines and would post nothing.
  auto* thread = new T_ZambiaZRA_Thread(pRequest, pAuth, {}, pLogFilesPath, pParam_1, QString());
  thread->fBuilt = pDocuments;
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

QString T_ZambiaZRA_Thread::PathOf(const QString& pRequest) {
  const RZRARequest* r = FindRequest(pRequest);
  return r ? QString::fromLatin1(r->Path) : QString();
}

void T_ZambiaZRA_Thread::run() {
  // An exception that leaves run() would end the program, so each kind becomes a failed outcome
  // with a message. The other results stay: if the second stock post throws, gStockItemsSaved
  // remains true and SendStockMovement queues only the stock levels.
  try {
    Execute();
  } catch (const platform::Exception& e) {
    gSuccess = false;
    gMessage = e.Message();
  } catch (const std::exception& e) {
    gSuccess = false;
    gMessage = QString::fromUtf8(e.what());
  } catch (...) {
    gSuccess = false;
    gMessage = QStringLiteral("The ZRA request failed");
  }
}

void T_ZambiaZRA_Thread::Execute() {
  const RZRARequest* request = FindRequest(fRequest);
  if (!request) return;
  if (request->NeedsElement && fPOSLines.isEmpty() && fBuilt.empty()) return;
  const QString path = QString::fromLatin1(request->Path);

  if (request->Document == TZRADocument::Item) {
    // One document per element; a failed item does not stop the others, and it keeps the run failed.
    int firstFailed = -1;
    for (int i = 0; i < fPOSLines.size(); ++i) {
      // PostRequest resets the outcome fields first, so the entry appended next holds this item's
      // outcome alone.
      PostRequest(path, TZRADocument::Item, i);
      gItemResults.append({gSuccess, gStatusCode, gMessage, gResponse});
      if (!gSuccess && firstFailed < 0) firstFailed = i;
    }
    if (firstFailed >= 0) {
      // The first failure becomes the outcome of the run: with items 0 and 2 accepted and 1
      // refused, the fields would otherwise show item 2's success. gItemResults still holds all
      // three.
      const RZRAOutcome& failed = gItemResults.at(firstFailed);
      gSuccess = false;
      gStatusCode = failed.StatusCode;
      gMessage = failed.Message;
      gResponse = failed.Response;
    }
    return;
  }

  const bool ok = PostRequest(path, request->Document, 0);
  if (!ok) return;
  if (request->Document == TZRADocument::StockItems) {
    // Set before the second post, which resets gSuccess and the message. From here on a failure
    // concerns the stock levels alone, and sending the movement again would report it twice.
    gStockItemsSaved = true;
    PostRequest(QString::fromLatin1(kStockMasterPath), TZRADocument::StockMasterAfterItems, 0);
    return;
  }
  if (request->Document == TZRADocument::Sale) {
    ReadReceipt();
    return;
  }
  switch (request->Reader) {
    case TReader::ClassCodes: ReadClassCodes(); break;
    case TReader::ItemList: ReadItemList(); break;
    case TReader::Branches: ReadBranches(); break;
    case TReader::Customers: ReadCustomers(); break;
    case TReader::Purchases: ReadPurchases(); break;
    case TReader::Imports: ReadImportItems(); break;
    case TReader::None: break;
  }
}

bool T_ZambiaZRA_Thread::PostRequest(const QString& pPath, TZRADocument pKind, int pIndex) {
  // Several posts can share one thread object, so the outcome of the previous one is wiped first.
  // Status 0 then means that no HTTP answer came in, which Why and the queue answer's Refused flag
  // build on.
  gMessage.clear();
  gResponse.clear();
  gSuccess = false;
  gStatusCode = 0;

  QString error;
  const std::optional<QString> document = BuildRequestBody(pKind, pIndex, error);
  if (!document) {
    // Nothing of a document that cannot be built goes out.
    gMessage = error;
    return false;
  }
  const QString body = WithCrLf(*document);
  // Logged before the call, so the request text does not depend on an answer coming back.
  SaveLogFile(QStringLiteral("ZAR_INPUT"), body);

  platform::Http::Request call;
  call.Method = "POST";
  call.Url = fAuth.HostAdd + pPath;
  call.Headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  call.Body = body.toUtf8();
  call.ConnectTimeoutMs = kTimeoutMs;
  call.TimeoutMs = kTimeoutMs;
  call.CaFile = fCaFile;
  call.MaxResponseBytes = kReplyLimits.MaxBytes;
  const platform::Http::Response response = platform::Http::Send(call);
  // Without a usable answer the status stays 0, and the message stays empty unless the reply was
  // over the size limit.
  if (!response.Ok()) {
    gResponse = QString::fromUtf8(response.Body);
    if (response.Failed == platform::Http::Failure::TooLarge) gMessage = response.Error;
    return false;
  }

  gResponse = QString::fromUtf8(response.Body);
  gStatusCode = int(response.Status);
  SaveLogFile(QStringLiteral("ZAR_RESPONSE"), gResponse);
  if (response.Status != 200) {
    // The body stays in gResponse for the caller, but its resultCd is not looked at.
    gMessage = QStringLiteral("Response Code: %1 response is not successful").arg(response.Status);
    return false;
  }
  const QJsonDocument reply = platform::ReadJson(response.Body, nullptr, kReplyLimits);
  const QJsonObject top = reply.object();
  // Success takes status 200, a JSON object and the string "000"; a numeric 0 reads as an empty
  // string here and fails.
  if (reply.isObject() && top.value(QLatin1String("resultCd")).toString() == QLatin1String("000")) gSuccess = true;
  const auto message = top.constFind(QLatin1String("resultMsg"));
  gMessage = reply.isObject() && message != top.constEnd() ? zra::ValueText(*message)
                                                           : QStringLiteral("not able to read response");
  return gSuccess;
}

void T_ZambiaZRA_Thread::SaveLogFile(const QString& pTag, const QString& pText) const {
  if (fLogFilesPath.isEmpty() || pText.isEmpty()) return;
  // The time down to the millisecond keeps apart the files of posts that follow one another, such
  // as the items of a SaveItem run.
  const QString name = fRequest + '_' + pTag + '_' + platform::Clock::Now().toString("dd_MM_yyyy_HH_mm_ss_zzz") +
                       QStringLiteral(".txt");
  const QString folder = QDir(fLogFilesPath).absolutePath();
  try {
    QDir().mkpath(folder);
    platform::WriteFileWhole(QDir(folder).filePath(name), WithCrLf(pText).toUtf8());
  } catch (const platform::Exception&) {
    // A log that cannot be written does not stop the exchange.
  }
}

std::optional<QString> T_ZambiaZRA_Thread::BuildRequestBody(TZRADocument pKind, int pIndex, QString& pError) const {
  const auto built = fBuilt.find(pKind);
  // A built text wins over the lines, so a queued report goes out again unchanged. A kind that is
  // not in the map is built from the lines, which are empty in a thread from StartBuilt.
  if (built != fBuilt.end()) return built->second;
  return zra::Document(pKind, fAuth, fPOSLines, pIndex, pError);
}

void T_ZambiaZRA_Thread::ReadList(const char* pArray, const std::function<bool(const QJsonObject&)>& pTakeOne) {
  QString error;
  // Reads the reply a second time, from the text kept by PostRequest, and walks down through data
  // to the named array. gSuccess is not touched here: a reply without that array leaves an empty
  // list and a successful run.
  const QJsonDocument reply = platform::ReadJson(gResponse, &error, kReplyLimits);
  if (!reply.isObject()) {
    if (!error.isEmpty()) gMessage = error;
    return;
  }
  const QJsonObject top = reply.object();
  const auto message = top.constFind(QLatin1String("resultMsg"));
  if (message != top.constEnd()) gMessage = zra::ValueText(*message);
  if (top.value(QLatin1String("resultCd")).toString() != QLatin1String("000")) return;
  const QJsonValue data = top.value(QLatin1String("data"));
  if (!data.isObject()) return;
  const QJsonValue list = data.toObject().value(QLatin1String(pArray));
  if (!list.isArray()) return;
  for (const QJsonValue& element : list.toArray()) {
    // A false from pTakeOne ends the whole list. Earlier elements stay, and so does the one that
    // stopped it, as the readers append before they fill.
    if (!element.isObject() || !pTakeOne(element.toObject())) return;
  }
}

void T_ZambiaZRA_Thread::ReadReceipt() {
  static const std::pair<const char*, QString T_ZambiaZRA_Thread::*> fields[] = {
      {"rcptNo", &T_ZambiaZRA_Thread::grcptNo},     {"intrlData", &T_ZambiaZRA_Thread::gintrlData},
      {"rcptSign", &T_ZambiaZRA_Thread::grcptSign}, {"vsdcRcptPbctDate", &T_ZambiaZRA_Thread::grcptdate},
      {"sdcId", &T_ZambiaZRA_Thread::gsdcId},       {"mrcNo", &T_ZambiaZRA_Thread::gmrcNo},
      {"qrCodeUrl", &T_ZambiaZRA_Thread::gqrCodeUrl},
  };
  // Anything but an object at either level yields an empty object, so the loop stops at once and
  // the sale fails below.
  const QJsonObject data =
      platform::ReadJson(gResponse, nullptr, kReplyLimits).object().value(QLatin1String("data")).toObject();
  for (const auto& [key, field] : fields) {
    const auto it = data.constFind(QLatin1String(key));
    // The first absent key ends the reading, so the order of the table counts. Without "intrlData"
    // the signature is not read and the sale fails; without "sdcId" the sale stands, but gmrcNo
    // and gqrCodeUrl are not filled.
    if (it == data.constEnd()) break;
    this->*field = zra::ValueText(*it);
  }
  // Only a receipt number with its signature makes the sale fiscal; anything less is reported again later.
  if (grcptNo.trimmed().isEmpty() || grcptSign.trimmed().isEmpty()) {
    gSuccess = false;
    gMessage = QStringLiteral("The reply carries no receipt number or signature");
  }
}

void T_ZambiaZRA_Thread::ReadClassCodes() {
  static const std::pair<const char*, QString R_ZRA_ClassCodes::*> fields[] = {
      {"itemClsCd", &R_ZRA_ClassCodes::itemClsCd}, {"itemClsNm", &R_ZRA_ClassCodes::itemClsNm},
      {"itemClsLvl", &R_ZRA_ClassCodes::itemClsLvl}, {"taxTyCd", &R_ZRA_ClassCodes::taxTyCd},
      {"mjrTgYn", &R_ZRA_ClassCodes::mjrTgYn},     {"useYn", &R_ZRA_ClassCodes::useYn},
  };
  gClassCodes.clear();
  ReadList("itemClsList", [this](const QJsonObject& element) {
    // Appended first and filled in place, so a record cut short by an absent key stays in the list
    // without its later fields. The other list readers work the same way.
    gClassCodes.append(R_ZRA_ClassCodes());
    return TakeFields(element, fields, gClassCodes.last());
  });
}

void T_ZambiaZRA_Thread::ReadItemList() {
  gInventoryItemsZRA.clear();
  ReadList("itemList", [this](const QJsonObject& element) {
    gInventoryItemsZRA.append(R_ZRA_InventoryItem());
    return TakeFields(element, kItemListFields, gInventoryItemsZRA.last());
  });
}

void T_ZambiaZRA_Thread::ReadBranches() {
  using B = R_Branches;
  static const std::pair<const char*, QString B::*> fields[] = {
      {"tin", &B::tin},         {"bhfId", &B::bhfId},       {"bhfNm", &B::bhfNm},     {"bhfSttsCd", &B::bhfSttsCd},
      {"prvncNm", &B::prvncNm}, {"dstrtNm", &B::dstrtNm},   {"sctrNm", &B::sctrNm},   {"locDesc", &B::locDesc},
      {"mgrNm", &B::mgrNm},     {"mgrTelNo", &B::mgrTelNo}, {"mgrEmail", &B::mgrEmail}, {"hqYn", &B::hqYn},
  };
  gZRA_Branches.clear();
  // hqYn is last in the table, so it is filled only when all eleven keys before it are present.
  ReadList("bhfList", [this](const QJsonObject& element) {
    gZRA_Branches.append(B());
    return TakeFields(element, fields, gZRA_Branches.last());
  });
}

void T_ZambiaZRA_Thread::ReadCustomers() {
  using C = R_Branch_Customer;
  static const std::pair<const char*, QString C::*> fields[] = {
      {"custNo", &C::custNo}, {"custTpin", &C::custTpin}, {"custNm", &C::custNm}, {"adrs", &C::adrs},
      {"telNo", &C::telNo},   {"email", &C::email},       {"faxNo", &C::faxNo},
  };
  // Apart from the other keys because useYn is read between them: it becomes a bool, which
  // TakeFields cannot fill, and remark is taken only when useYn is there.
  static const std::pair<const char*, QString C::*> remark[] = {{"remark", &C::remark}};
  gBranch_Customer.clear();
  ReadList("custList", [this](const QJsonObject& element) {
    gBranch_Customer.append(C());
    C& c = gBranch_Customer.last();
    if (!TakeFields(element, fields, c)) return false;
    const auto use = element.constFind(QLatin1String("useYn"));
    if (use == element.constEnd()) return false;
    // Only an exact "N" switches a customer off; null, an empty text or "n" counts as in use.
    c.useYn = zra::ValueText(*use) != QLatin1String("N");
    return TakeFields(element, remark, c);
  });
}

void T_ZambiaZRA_Thread::ReadPurchases() {
  using P = R_ZRA_Purchase;
  static const std::pair<const char*, QString P::*> fields[] = {
      {"spplrTpin", &P::spplrTpin},     {"spplrNm", &P::spplrNm},       {"spplrBhfId", &P::spplrBhfId},
      {"spplrInvcNo", &P::spplrInvcNo}, {"rcptTyCd", &P::rcptTyCd},     {"pmtTyCd", &P::pmtTyCd},
      {"cfmDt", &P::cfmDt},             {"salesDt", &P::salesDt},       {"stockRlsDt", &P::stockRlsDt},
      {"totItemCnt", &P::totItemCnt},   {"totTaxblAmt", &P::totTaxblAmt}, {"totTaxAmt", &P::totTaxAmt},
      {"totAmt", &P::totAmt},           {"remark", &P::remark},
  };
  using I = R_ZRA_Purchase_Item;
  static const std::pair<const char*, QString I::*> items[] = {
      {"itemSeq", &I::itemSeq},           {"itemCd", &I::itemCd},
      {"itemClsCd", &I::itemClsCd},       {"itemNm", &I::itemNm},
      {"bcd", &I::bcd},                   {"pkgUnitCd", &I::pkgUnitCd},
      {"pkg", &I::pkg},                   {"qtyUnitCd", &I::qtyUnitCdv},
      {"qty", &I::qty},                   {"prc", &I::prc},
      {"splyAmt", &I::splyAmt},           {"dcRt", &I::dcRt},
      {"dcAmt", &I::dcAmt},               {"vatCatCd", &I::vatCatCd},
      {"iplCatCd", &I::iplCatCd},         {"tlCatCd", &I::tlCatCd},
      {"exciseTxCatCd", &I::exciseTxCatCd}, {"vatTaxblAmt", &I::vatTaxblAmt},
      {"exciseTaxblAmt", &I::exciseTaxblAmt}, {"iplTaxblAmt", &I::iplTaxblAmt},
      {"tlTaxblAmt", &I::tlTaxblAmt},     {"taxblAmt", &I::taxblAmt},
      {"vatAmt", &I::vatAmt},             {"iplAmt", &I::iplAmt},
      {"tlAmt", &I::tlAmt},               {"exciseTxAmt", &I::exciseTxAmt},
      {"totAmt", &I::totAmt},
  };
  gZRA_Purchase.clear();
  ReadList("saleList", [this](const QJsonObject& element) {
    gZRA_Purchase.append(P());
    // The reference holds until the next append to gZRA_Purchase; adding to p.itemList does not
    // move it.
    P& p = gZRA_Purchase.last();
    if (!TakeFields(element, fields, p)) return false;
    // A sale's own lines are read whole before the next sale begins.
    const QJsonValue lines = element.value(QLatin1String("itemList"));
    if (!lines.isArray()) return false;
    for (const QJsonValue& line : lines.toArray()) {
      if (!line.isObject()) return false;
      p.itemList.append(I());
      // Stops the whole reply, not just this sale. If the second of three sales has a line without
      // "prc", the first sale is complete, the second keeps its header and the lines so far, and
      // the third is not read.
      if (!TakeFields(line.toObject(), items, p.itemList.last())) return false;
    }
    return true;
  });
}

void T_ZambiaZRA_Thread::ReadImportItems() {
  using M = R_ZRA_ImportedItem;
  static const std::pair<const char*, QString M::*> fields[] = {
      {"taskCd", &M::taskCd},       {"dclDe", &M::dclDe},           {"itemSeq", &M::itemSeq},
      {"dclNo", &M::dclNo},         {"hsCd", &M::hsCd},             {"itemNm", &M::itemNm},
      {"imptItemsttsCd", &M::imptItemsttsCd}, {"orgnNatCd", &M::orgnNatCd}, {"exptNatCd", &M::exptNatCd},
      {"pkg", &M::pkg},             {"pkgUnitCd", &M::pkgUnitCd},   {"qty", &M::qty},
      {"qtyUnitCd", &M::qtyUnitCd}, {"totWt", &M::totWt},           {"netWt", &M::netWt},
      {"spplrNm", &M::spplrNm},     {"agntNm", &M::agntNm},         {"invcFcurAmt", &M::invcFcurAmt},
      {"invcFcurCd", &M::invcFcurCd}, {"invcFcurExcrt", &M::invcFcurExcrt},
  };
  gImportedItem.clear();
  // The item list reply uses the key "itemList" as well, but with other fields, so the two readers
  // are not interchangeable.
  ReadList("itemList", [this](const QJsonObject& element) {
    gImportedItem.append(M());
    return TakeFields(element, fields, gImportedItem.last());
  });
}

// Print requests of the app and the tablet till: shelf labels, kitchen orders and slips, each one request
// to the store's local server, which prints them.
#include "warehouse/PrintRequests.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "warehouse/MainU.h"
#include "warehouse/WarehouseScan.h"

namespace warehouse {

namespace {

// A JSON string as Qt's writer escapes it.
QString JsonText(const QString& value) {
  // The writer takes only an array or an object, so the text goes in as the one element of an
  // array and the outer brackets are cut off. Tea is written as ["Tea"], 7 bytes, and mid(1, 5)
  // leaves "Tea" with its quotes.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// What the port box holds, or a clear message instead of a request that could never connect.
bool PortNumber(const QLineEdit* box, int& port, const QString& failure) {
  bool ok = false;
  // port is written even on failure, when it becomes 0, so callers have to test the result before
  // using it.
  port = box->text().trimmed().toInt(&ok);
  if (!ok) platform::ShowMessage(failure.isEmpty() ? "'" + box->text() + "' is not a valid integer value" : failure);
  return ok;
}

// Used for a bad number of copies and, by two of the label paths, for a bad port.
const QString kOnlyNumbers = QStringLiteral("Only enter numbers");

// The copies asked for: 0 when cancelled or left empty, -1 when the answer is not a whole number.
int AskCopies() {
  QString copies = QStringLiteral("1");
  if (!platform::Dialogs::Instance().InputQuery("Print Label?", "Copies", copies)) return 0;
  if (copies.trimmed().isEmpty()) return 0;
  bool ok = false;
  // "2" gives 2, "1.5" and "abc" give -1, and "0" gives 0.
  const int n = copies.trimmed().toInt(&ok);
  if (!ok) return -1;
  // A typed negative such as "-3" has to become 0, because -1 is the mark for an answer that is
  // not a number.
  return n > 0 ? n : 0;
}

// The copies to print, or 0 when nothing is to print (cancelled, or not a number, which is said).
int CopiesToPrint() {
  // Folds the two kinds of refusal into 0, so callers need only one test.
  const int copies = AskCopies();
  if (copies < 0) {
    platform::ShowMessage(kOnlyNumbers);
    return 0;
  }
  return copies;
}

}  // namespace

// Builds the label document as text, with the keys in a fixed order. Values pass through JsonText,
// so a quote or backslash in a product name cannot break the document. An empty list gives an
// empty printInfo array.
QString BuildLabelJson(const QList<RLabelItem>& pItems) {
  QStringList items;
  for (const RLabelItem& i : pItems) {
    // The number of copies goes out as a JSON string, like the price, under DB_Rec_Count.
    items << "{\"DBorText\":\"text\",\"itemName\":" + JsonText(i.Name) + ",\"itemCode\":" + JsonText(i.Code) +
                 ",\"itemPrice\":" + JsonText(i.Price) + ",\"CurrStr\":" + JsonText(i.Currency) +
                 ",\"DB_Rec_Count\":" + JsonText(i.Copies) + "}";
  }
  return "{\"printInfo\":[" + items.join(',') + "]}";
}

QString BuildLabelJson(const QString& pName, const QString& pCode, const QString& pPrice, const QString& pCurrency,
                       const QString& pCopies) {
  // Naming the list type selects the overload above. The values are matched to RLabelItem by
  // position: name, code, price, currency, copies.
  return BuildLabelJson(QList<RLabelItem>{{pName, pCode, pPrice, pCurrency, pCopies}});
}

// Fills the fields that labels, orders and slips share; callers add their own before starting the
// worker. The port comes in as a number that PortNumber has already checked.
RLocalRequest TTabbedwithNavigationForm::PrintRequest(const QString& pConnection, int pPort) const {
  RLocalRequest r;
  r.pUserID = Settings.GetUserID();
  r.pPort = pPort;
  r.pIP = edtIP->text().trimmed();
  r.pConnection = pConnection;
  r.pWarehouseID = Settings.GetWarehouseSyncID();
  r.pTableTime = r.pTableDate = platform::Clock::Now();
  r.pPrompt = true;
  r.pPassword = Settings.GetLocalServerPassword();
  return r;
}

// Sends the labels held in fJsonString, so the caller has to build that text first. True means
// that the request was started, not that anything was printed.
bool TTabbedwithNavigationForm::PrintLabels(const QString& pPortFailure) {
  int port = 0;
  // Checked before ShowBusy: no request follows a bad port, so nothing would turn the indicator
  // off again.
  if (!PortNumber(edtPORT, port, pPortFailure)) return false;
  RLocalRequest r = PrintRequest("print", port);
  r.pJsonString = fJsonString;
  r.pAddGRV = Switch3->isChecked();
  r.pGRVNote = edtGRV->text();
  r.pGRVVAT = edtVAT->text();
  // Label requests go out without the warehouse ID that PrintRequest has filled in.
  r.pWarehouseID.clear();
  ShowBusy(true);
  new TLocalLoadThread(this, this, r);
  return true;
}

void TTabbedwithNavigationForm::SpeedButton11Click() {
  if (Edit1->currentText().trimmed().isEmpty()) {
    platform::ShowMessage("Enter item name");
    return;
  }
  const int copies = CopiesToPrint();
  if (copies == 0) return;
  // The number of copies travels inside the JSON, so one request covers them all.
  fJsonString = BuildLabelJson(NameBeforeComma(Edit1->currentText()), Edit2->text(), Edit4->text(), "R",
                               QString::number(copies));
  PrintLabels(kOnlyNumbers);
}

// Prints labels for the checked rows of the create list. One checked row asks for a number of
// copies; several ask for a confirmation and get one copy each.
void TTabbedwithNavigationForm::SpeedButton12Click() {
  TWarehouseMemTable& t = Lists.FDMemTable1;
  const int name = t.FieldIndex("PRODUCT_NAME"), code = t.FieldIndex("STOCK_CODE"),
            price = t.FieldIndex("RETAIL_PRICE"), key = t.FieldIndex("MemIndex");
  // The create-list row a checked view item stands for, by its MemIndex.
  const auto rowOf = [&](int viewRow) -> const QStringList* {
    // A view row outside the current model has no tag to read, so it counts as not found.
    if (viewRow < 0 || viewRow >= ListModel1->Count()) return nullptr;
    // Table cells are text, so the numeric tag is turned into text for the comparison.
    const QString tag = QString::number(ListModel1->Tag(viewRow));
    for (const QStringList& row : t.AllRows())
      if (row.value(key) == tag) return &row;
    return nullptr;
  };
  const int n = int(FChecked.size());
  if (n == 0) {
    platform::ShowMessage("Select the item you want to print");
    return;
  }
  if (n == 1) {
    const int copies = CopiesToPrint();
    if (copies == 0) return;
    const QStringList* row = rowOf(FChecked.first());
    // Stops quietly when the checked item has no row in the table.
    if (!row) return;
    fJsonString = BuildLabelJson(row->value(name), row->value(code), row->value(price), "R", QString::number(copies));
    PrintLabels(kOnlyNumbers);
    return;
  }
  if (platform::MessageDlg("Print selected labels? - count: " + QString::number(n), platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  fJsonString.clear();
  QList<RLabelItem> items;
  // Goes through the checks in the order FChecked holds them and passes over those without a table
  // row.
  for (int viewRow : FChecked)
    if (const QStringList* row = rowOf(viewRow))
      items << RLabelItem{row->value(name), row->value(code), row->value(price), "R", "1"};
  fJsonString = BuildLabelJson(items);
  // With no text given, a bad port is reported by quoting what the box holds.
  PrintLabels({});
}

// Starts a kitchen order request and returns an empty text, whether it was started or the port was
// refused; the result comes back later through the worker.
QString TTabbedwithNavigationForm::Send_Order(bool PreviewFlag, bool ResendFlag, bool ResendFlag_Cancel,
                                              const QString& pPrinter, const QString& pServerTableNum,
                                              const QString& pGet_POS_Location, const QString& pServerName,
                                              const QDateTime& pTableTime, const QDateTime& pTableDate,
                                              int popentable_ID_Var, const QByteArray& Stream_Order_Box,
                                              const QByteArray& Stream_Confirmed_Box, int pRow) {
  int port = 0;
  if (!PortNumber(edtPORT, port, {})) return {};
  ShowBusy(true);
  RLocalRequest r = PrintRequest("print_order", port);
  // The ID of the open table is carried as text in pInvRef.
  r.pInvRef = QString::number(popentable_ID_Var);
  r.PreviewFlag = PreviewFlag;
  r.ResendFlag = ResendFlag;
  r.ResendFlag_Cancel = ResendFlag_Cancel;
  r.pPrinter = pPrinter;
  r.pServerTableNum = pServerTableNum;
  r.pGet_POS_Location = pGet_POS_Location;
  r.pServerName = pServerName;
  // Replaces the current time set by PrintRequest with the times of the table.
  r.pTableTime = pTableTime;
  r.pTableDate = pTableDate;
  // The request keeps its own copies until it has sent them.
  r.Stream_Order_Box = Stream_Order_Box;
  r.Stream_Confirmed_Box = Stream_Confirmed_Box;
  r.pRowCount = pRow;
  new TLocalLoadThread(this, this, r);
  return {};
}

// Works like Send_Order, but carries text in place of the two streams.
QString TTabbedwithNavigationForm::Send_Slip_Report(bool PreviewFlag, const QString& pPrinter,
                                                    const QString& pServerTableNum, const QString& pGet_POS_Location,
                                                    const QString& pServerName, const QDateTime& pTableTime,
                                                    const QDateTime& pTableDate, int popentable_ID_Var,
                                                    const QString& pProductList, const QString& pHeader) {
  int port = 0;
  if (!PortNumber(edtPORT, port, {})) return {};
  ShowBusy(true);
  RLocalRequest r = PrintRequest("print_slip", port);
  // Two general fields are reused here: pJsonString carries the product list and pGRVNote the slip
  // header.
  r.pJsonString = pProductList;
  r.pGRVNote = pHeader;
  r.pInvRef = QString::number(popentable_ID_Var);
  r.PreviewFlag = PreviewFlag;
  r.pPrinter = pPrinter;
  r.pServerTableNum = pServerTableNum;
  r.pGet_POS_Location = pGet_POS_Location;
  r.pServerName = pServerName;
  r.pTableTime = pTableTime;
  r.pTableDate = pTableDate;
  new TLocalLoadThread(this, this, r);
  return {};
}

}  // namespace warehouse

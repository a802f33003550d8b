/*
 * Shows what each online-order poll brought and lets the user search, view and print orders.
 * GetOrderCount takes a poll's reply, lists its orders and hands them one by one to
 * ProcessOnlineOrder; ShowOrderDetails fills the three text boxes whose contents
 * PrintOrderDocument passes to the printing library. The state shared with the main form is the
 * set of base-class fields reached through Fields(): code writes a field and then calls Refresh to
 * bring the controls in line, while the combo boxes and the date edit write the user's changes
 * back.
 */
#include "pos/orders/frmCaselotNotificationU.h"

#include "pos/orders/OnlineOrderToTill.h"

#include <QtCore/QDir>
#include <QtSql/QSqlQuery>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <string>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/devices/VendorDrivers.h"
#include "pos/documents/ReOpenTableU.h"
#include "pos/orders/OnlineOrderToTill.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "shared/PrintworksApi.h"

using onlineorders::EOrderReply;

namespace {

QPlainTextEdit* Memo(bool readOnly) {
  auto* m = new QPlainTextEdit;
  m->setReadOnly(readOnly);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

// Equal text is left alone because setPlainText resets the cursor, the scroll position and the
// undo history, and Refresh runs often.
void SetText(QPlainTextEdit* memo, const QString& text) {
  if (memo->toPlainText() != text) memo->setPlainText(text);
}

bool IsCaselot(const QString& pType) { return pType.compare(QLatin1String("caselot"), Qt::CaseInsensitive) == 0; }

}  // namespace

// Defined here and not in the header, where TOrderRun is only declared: the unique_ptr needs the
// full type to delete it.
TfrmCaselotNotification::~TfrmCaselotNotification() = default;

TfrmCaselotNotification::TfrmCaselotNotification(QWidget* parent)
    : platform::Form(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmCaselotNotification"));
  setWindowTitle(QStringLiteral("Online Orders"));
  resize(640, 560);

  PageControl1 = new QTabWidget;
  PageControl1->tabBar()->hide();

  tsHome = new QWidget;
  lbHome = new QListWidget;
  lbHome->setObjectName(QStringLiteral("lbHome"));
  (new QVBoxLayout(tsHome))->addWidget(lbHome);

  tsOrderDetails = new QWidget;
  memOrder = Memo(false);
  memItems = Memo(false);
  memAddress = Memo(false);
  auto* details = new QVBoxLayout(tsOrderDetails);
  details->addWidget(memOrder, 3);
  details->addWidget(memItems, 3);
  details->addWidget(memAddress, 2);

  tsResponse = new QWidget;
  memResponse = Memo(true);
  (new QVBoxLayout(tsResponse))->addWidget(memResponse);

  tsUpdateOrder = new QWidget;
  cbDeliveryMethod = new QComboBox;
  cbDeliveryMethod->addItems(DeliveryItems());
  cbPaymentMethod = new QComboBox;
  cbPaymentMethod->addItems(PaymentItems());
  cbStatus = new QComboBox;
  cbStatus->addItems(StatusItems());
  DateEdit2 = new QDateEdit;
  DateEdit2->setCalendarPopup(true);
  DateEdit2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  auto* update = new QFormLayout(tsUpdateOrder);
  update->addRow(QStringLiteral("Delivery Terms"), cbDeliveryMethod);
  update->addRow(QStringLiteral("Payment Method"), cbPaymentMethod);
  update->addRow(QStringLiteral("Order Status"), cbStatus);
  update->addRow(QStringLiteral("Process Date"), DateEdit2);

  tsProductUpdate = new QWidget;
  memResponse2 = Memo(true);
  (new QVBoxLayout(tsProductUpdate))->addWidget(memResponse2);

  PageControl1->addTab(tsHome, QStringLiteral("Home"));
  PageControl1->addTab(tsOrderDetails, QStringLiteral("Order details"));
  PageControl1->addTab(tsResponse, QStringLiteral("Order Response"));
  PageControl1->addTab(tsUpdateOrder, QStringLiteral("Update Order"));
  PageControl1->addTab(tsProductUpdate, QStringLiteral("Product Update"));

  edtCaselotNo = new QLineEdit;
  edtCaselotNo->setAlignment(Qt::AlignCenter);
  edtCaselotNo->setMinimumWidth(160);
  btnSearch = new QPushButton(QStringLiteral("Search"));
  Button1 = new QPushButton(QStringLiteral("View"));
  AdvGlowButton5 = new QPushButton(QStringLiteral("Close"));
  Button2 = new QPushButton(QStringLiteral("Home"));
  Button2->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(edtCaselotNo);
  buttons->addWidget(btnSearch);
  buttons->addWidget(Button1);
  buttons->addStretch();
  buttons->addWidget(AdvGlowButton5);

  auto* root = new QVBoxLayout(this);
  root->addWidget(PageControl1);
  root->addLayout(buttons);

  ViewResponse1 = new QAction(QStringLiteral("View Response"), this);
  addAction(ViewResponse1);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  SetCancelButton(AdvGlowButton5);

  connect(AdvGlowButton5, &QPushButton::clicked, this, &TfrmCaselotNotification::AdvGlowButton5Click);
  connect(btnSearch, &QPushButton::clicked, this, &TfrmCaselotNotification::btnSearchClick);
  connect(Button1, &QPushButton::clicked, this, &TfrmCaselotNotification::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmCaselotNotification::Button2Click);
  connect(ViewResponse1, &QAction::triggered, this, &TfrmCaselotNotification::ViewResponse1Click);
  connect(lbHome, &QListWidget::itemDoubleClicked, this, &TfrmCaselotNotification::lbHomeDblClick);
  // What the user picks is what the order update reads.
  connect(cbDeliveryMethod, &QComboBox::currentIndexChanged, this, [this](int i) { Fields().cbDeliveryMethod = i; });
  connect(cbPaymentMethod, &QComboBox::currentIndexChanged, this, [this](int i) { Fields().cbPaymentMethod = i; });
  connect(cbStatus, &QComboBox::currentIndexChanged, this, [this](int i) { Fields().cbStatus = i; });
  connect(DateEdit2, &QDateEdit::dateChanged, this, [this](QDate d) { Fields().DateEdit2 = d; });

  // Comes last, because FormCreate calls Refresh, which reads and sets the controls made above.
  FormCreate();
}

TfrmCaselotNotification* TfrmCaselotNotification::Instance() {
  return MainForm ? dynamic_cast<TfrmCaselotNotification*>(&MainForm->frmCaselotNotification()) : nullptr;
}

void TfrmCaselotNotification::Open() {
  TfrmCaselotNotification* window = Instance();
  if (!window) {
    TMainForm::ScreenNotAvailable(QStringLiteral("Online Orders"));
    return;
  }
  window->Show();
  // Set here too, because a window that is already open on another page gets no new show event.
  window->PageControl1->setCurrentWidget(window->tsHome);
}

void TfrmCaselotNotification::FormCreate() {
  PageControl1->setCurrentWidget(tsHome);
  fDoc_FilePath = platform::ProgramFolder() + QStringLiteral("temp/");
  // Makes missing parent folders as well, and does nothing when the folder is already there.
  QDir().mkpath(fDoc_FilePath);
  Refresh();
}

void TfrmCaselotNotification::FormShow() {
  SelectThirdLine();
  PageControl1->tabBar()->hide();
  // Index 0 is tsHome, the first tab added in the constructor.
  PageControl1->setCurrentIndex(0);
}

// Copies fields to controls, never the other way round, so a field must be written before the
// call.
void TfrmCaselotNotification::Refresh() {
  const TCaselotNotificationScreen& f = Fields();
  QStringList shown;
  for (int i = 0; i < lbHome->count(); ++i) shown << lbHome->item(i)->text();
  // Rebuilding the list would drop the selected row, so it is done only when the lines differ.
  if (shown != f.lbHome) {
    lbHome->clear();
    lbHome->addItems(f.lbHome);
  }
  SetText(memResponse, f.memResponse);
  SetText(memResponse2, f.memResponse2);
  // A changed index fires the handler connected in the constructor, which writes the same number
  // back to the field; setting an equal index fires nothing, so this does not go round in circles.
  cbDeliveryMethod->setCurrentIndex(f.cbDeliveryMethod);
  cbPaymentMethod->setCurrentIndex(f.cbPaymentMethod);
  cbStatus->setCurrentIndex(f.cbStatus);
  // A date that was never set leaves the edit showing the date it has.
  if (f.DateEdit2.isValid()) DateEdit2->setDate(f.DateEdit2);
}

void TfrmCaselotNotification::Show() {
  Refresh();
  show();
  raise();
}

// The time is that of the call, so it tells when the line was written and not when the request
// went out.
QString TfrmCaselotNotification::LastChecked() {
  return QStringLiteral("Last Checked: ") + platform::Clock::Now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// Rows 0 and 1 are the "Last Checked" line and a status or blank line, so orders start at row 2.
// No selection counts as row -1 and is moved too, while a user's pick at row 4 stays. A list of
// two lines or fewer is left as it is.
void TfrmCaselotNotification::SelectThirdLine() {
  if (lbHome->currentRow() < 2 && lbHome->count() > 2) lbHome->setCurrentRow(2);
}

// Replaces the whole list, so any order lines shown until then are gone, and raises the window.
void TfrmCaselotNotification::ShowStatusLine(const QString& pText) {
  Fields().lbHome = QStringList{LastChecked(), pText};
  Show();
}

// True means the reply carries a message instead of orders: both callers then show pText and stop
// reading.
bool TfrmCaselotNotification::ReadReplyStatus(const QString& pResponse, QString& pText) {
  return onlineorders::ReadReplyStatus(pResponse, pText);
}

QString TfrmCaselotNotification::SetOrderToCorrectFormat(const QString& pText, const QString& pType) {
  // The called function takes the type first, the reverse of this method's order. Both are
  // strings, so a mix-up would still compile.
  return onlineorders::SetOrderToCorrectFormat(pType, pText);
}

// Works through one poll's reply: the server check first, then an empty reply, then the orders in
// the form that pType calls for, XML for "caselot" in any letter case and JSON otherwise.
void TfrmCaselotNotification::GetOrderCount(const QString& pResponse, const QString& pType) {
  if (!MainForm) return;
  // Checked before the reply is looked at, because the orders are turned into till orders on that
  // server. Returning here leaves fCaseLastOrder where it was.
  if (!MainForm->Reach_Server()) {
    ShowStatusLine("ERROR: Unable to connect to local server: " + MainForm->fIP + " attempting server start..");
    try {
      MainForm->ChoiceForm_StartServer();
    } catch (...) {
      // The next poll asks again.
    }
    return;
  }
  // A reference to the field itself. ShowStatusLine, which ProcessOnlineOrder calls, replaces the
  // list, and the orders that follow are then added to what it left.
  QStringList& lines = Fields().lbHome;
  if (pResponse.isEmpty()) {
    lines = QStringList{LastChecked(), "No info was found. Last order: " + MainForm->fCaseLastOrder};
    Refresh();
    return;
  }
  // The blank second line keeps the orders starting at row 2, which SelectThirdLine counts on.
  lines = QStringList{LastChecked(), QString()};
  // Each order is handled as it is read: those before a failure stay handled. The last order number moves
  // only over the orders made till orders (ProcessOnlineOrder), so one that failed comes with the next poll.
  fRun.reset();
  // Puts the number in the edit box before the order is handled, so the box ends up with the last
  // order tried, and "View" then works on that one.
  const auto take = [&](const QString& pOrderNumber) {
    edtCaselotNo->setText(pOrderNumber);
    Refresh();
    ProcessOnlineOrder(pResponse, pOrderNumber, pType);
  };
  try {
    if (IsCaselot(pType)) {
      // Kept in a variable for the whole loop, because XmlOrders hands out pointers to the
      // elements.
      const onlineorders::RXmlElement list = onlineorders::ReadXml(pResponse);
      for (const onlineorders::RXmlElement* order : onlineorders::XmlOrders(list)) {
        const QString number = onlineorders::XmlOrderId(*order);
        lines << number;
        take(number);
      }
    } else {
      QString status;
      if (ReadReplyStatus(pResponse, status)) {
        lines = QStringList{LastChecked(), status};
        Refresh();
        return;
      }
      const onlineorders::RJsonOrderList list = onlineorders::ReadJsonOrderList(pResponse);
      for (int i = 0; i < list.Count; ++i) {
        const QJsonObject order = onlineorders::JsonOrderAt(list, i);
        const QString number = onlineorders::JsonText(order, QStringLiteral("order_id"));
        // Added before the order is handled: the Refresh inside take is what brings this line to
        // the screen.
        lines << "Received Order: " + number + "  From: " + onlineorders::JsonText(order, QStringLiteral("store_url"));
        take(number);
      }
    }
    // A reply read to its end raises the window, even when it held no orders. An empty reply or a
    // status text only refreshes it.
    Show();
  } catch (const std::exception&) {
    // Brings the lines gathered up to the failure to the screen before the message box holds
    // things up.
    Refresh();
    platform::ShowMessage(QStringLiteral("Error - please see system response"));
  }
}

// Returns true only when the order was found in the reply, which is what PrintOrder needs to know
// before it prints. The blank checks, a status text and an unreadable reply all give false after
// showing their reason in the list.
bool TfrmCaselotNotification::ShowOrderDetails(const QString& pType, const QString& pResponse,
                                               const QString& pOrderNumber) {
  if (pOrderNumber.trimmed().isEmpty()) {
    ShowStatusLine(QStringLiteral("Select an order number"));
    return false;
  }
  if (pResponse.trimmed().isEmpty()) {
    ShowStatusLine(QStringLiteral("No information was found"));
    return false;
  }
  try {
    bool found = false;
    if (IsCaselot(pType)) {
      found = onlineorders::XmlOrderDetails(pResponse, pOrderNumber, fBoxes);
    } else {
      QString status;
      if (ReadReplyStatus(pResponse, status)) {
        Fields().lbHome = QStringList{LastChecked(), status};
        Refresh();
        return false;
      }
      found = onlineorders::JsonOrderDetails(pResponse, pOrderNumber, fBoxes);
    }
    // fBoxes lives on between calls and is shown whether or not the order was found, so a false
    // result does not mean that the text boxes are empty.
    ShowBoxes(fBoxes);
    return found;
  } catch (const std::exception&) {
    ShowBoxes(fBoxes);
    ShowStatusLine(QStringLiteral("Unable to read order response"));
    return false;
  }
}

void TfrmCaselotNotification::ShowBoxes(const onlineorders::RDetailBoxes& pBoxes) {
  SetText(memOrder, pBoxes.Order.join(QLatin1Char('\n')));
  SetText(memItems, pBoxes.Items.join(QLatin1Char('\n')));
  SetText(memAddress, pBoxes.Address.join(QLatin1Char('\n')));
}

// True means the reply could be read, not that the order was in it: without a match the two
// methods stay as they were. A blank number or an empty reply gives false without a message, and
// exceptions other than EOrderReply go on to the caller.
bool TfrmCaselotNotification::PopuldateProcessOrder(const QString& pResponse, const QString& pOrderNumber) {
  if (pOrderNumber.trimmed().isEmpty() || pResponse.isEmpty()) return false;
  try {
    const onlineorders::RProcessMethods methods = onlineorders::ReadProcessMethods(pResponse, pOrderNumber);
    if (methods.Matched) {
      Fields().cbDeliveryMethod = methods.Delivery;
      Fields().cbPaymentMethod = methods.Payment;
      Refresh();
    }
    return true;
  } catch (const EOrderReply&) {
    platform::ShowMessage(QStringLiteral("Unable to read order response"));
    return false;
  }
}

// Hidden and not destroyed, so the fields keep their values and polls can go on writing to them.
void TfrmCaselotNotification::AdvGlowButton5Click() { hide(); }

void TfrmCaselotNotification::Button2Click() { PageControl1->setCurrentWidget(tsHome); }

void TfrmCaselotNotification::ViewResponse1Click() {
  // The field may have been written since the last Refresh, and the page should show the current
  // reply.
  Refresh();
  PageControl1->setCurrentWidget(tsResponse);
}

void TfrmCaselotNotification::lbHomeDblClick() {
  const QListWidgetItem* item = lbHome->currentItem();
  if (!item) return;
  // Only for reading the line whole or copying it.
  QString line = item->text();
  platform::Dialogs::Instance().InputQuery(QStringLiteral("String Value"), QStringLiteral("Inspect"), line);
}

// Stores the typed number as the last order and then starts a check. When the write fails, no
// check is made.
void TfrmCaselotNotification::btnSearchClick() {
  PageControl1->setCurrentWidget(tsHome);
  const QString typed = edtCaselotNo->text();
  try {
    RunWriteUnit([&](const QSqlDatabase& db) {
      // The name is compared in upper case, so a row stored as "OnlineOrder" is matched too. The
      // typed text goes in as a bound value.
      ExecSql(db, "update INTEGRATION set INT_SETTING3_VALUE = ? where upper(INT_NAME) = 'ONLINEORDER'", {typed});
    });
  } catch (const platform::Exception& e) {
    platform::ShowMessage("The last order number could not be saved: " + e.Message());
    return;
  }
  // Written before the check starts, so that it does not cover what the check puts in the list.
  Fields().lbHome = QStringList{"...search for " + typed};
  Refresh();
  if (MainForm) MainForm->CheckCaselot();
}

void TfrmCaselotNotification::Button1Click() {
  try {
    SelectThirdLine();
    // The type is fixed, so "View" reads the stored reply as JSON, whichever service it came from.
    const QString number = SetOrderToCorrectFormat(edtCaselotNo->text(), QStringLiteral("onlineorder"));
    // Each "View" puts the process date back to today, also after the user picked another one.
    Fields().DateEdit2 = platform::Clock::Date();
    Refresh();
    ShowOrderDetails(QStringLiteral("onlineorder"), Fields().memResponse, number);
    // Also when no order was found: the boxes then hold what they held before.
    PrintOrderDocument(memOrder->toPlainText(), memAddress->toPlainText(), memItems->toPlainText());
    PageControl1->setCurrentWidget(tsOrderDetails);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Select the order number to view"));
  }
}

// Takes the newest successful row, the one with the highest INL_ID. A row whose document is empty
// gives an empty string and not nullopt; PrintOrder goes on to the next name only for nullopt.
std::optional<QString> TfrmCaselotNotification::OrderDocument(const QString& pName, const QString& pOrderNumber) {
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 INL_BLOB from INTEGRATION_LOG where upper(INL_NAME) = ? and "
                        "upper(INL_JOB_NAME) = 'CREATE ORDER' and upper(INL_STATUS) = 'SUCCESS' and "
                        "upper(INL_GUID) = ? order by INL_ID desc",
                        {pName.toUpper(), pOrderNumber.toUpper()});
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

// pType only shapes the number. How the document is read follows from the log name it was found
// under.
void TfrmCaselotNotification::PrintOrder(const QString& pOrderNumber, bool /*pPreview*/, const QString& pType) {
  const QString number = SetOrderToCorrectFormat(pOrderNumber, pType);
  // The marketplace's XML document first, then the online-order service's JSON one.
  for (const QString& name : {QStringLiteral("caselot"), QStringLiteral("onlineorder")}) {
    std::optional<QString> document;
    try {
      document = OrderDocument(name, number);
    } catch (const platform::Exception& e) {
      platform::ShowMessage("The online order could not be read: " + e.Message());
      return;
    }
    if (!document) continue;
    // The logged document takes the place of the last reply, so "View Response" and "View" work on
    // it from now on.
    Fields().memResponse = *document;
    Refresh();
    if (document->trimmed().isEmpty()) {
      platform::ShowMessage(QStringLiteral("Order not found"));
      return;
    }
    if (ShowOrderDetails(name, *document, number))
      PrintOrderDocument(memOrder->toPlainText(), memAddress->toPlainText(), memItems->toPlainText());
    // The first document found settles it: the second name is not tried, even if the order was not
    // in this one.
    return;
  }
  platform::ShowMessage(QStringLiteral("Order not found"));
}

void TfrmCaselotNotification::PrintOrderDocument(const QString& pOrder, const QString& pAddress,
                                                 const QString& pItems) {
  // Loaded for this call only, and released when it ends.
  devices::DriverLibrary library(QString::fromLatin1(printworks::kLibraryFile));
  if (!library.Loaded()) {
    platform::ShowMessage(QString::fromLatin1(printworks::kLibraryMissing));
    return;
  }
  // The function pointer is good only while library is loaded, so it must not be kept beyond this
  // call.
  const auto print = library.Resolve<Print_Caselot_Order_t>("Print_Caselot_Order");
  if (!print) {
    platform::ShowMessage(QStringLiteral("\"Print_Caselot_Order\" function not found"));
    return;
  }
  // Named copies, because c_str() points into them and they must last until print returns. The
  // call takes order, address, items, which is not the order of the boxes on the page.
  const std::u16string order = pOrder.toStdU16String(), address = pAddress.toStdU16String(),
                       items = pItems.toStdU16String();
  print(order.c_str(), address.c_str(), items.c_str());
}

// The window stays owned by fCaselotNotification, so it can be shown again with its fields intact.
void TMainForm::CloseCaselotNotification() {
  if (fCaselotNotification)
    if (auto* window = dynamic_cast<TfrmCaselotNotification*>(fCaselotNotification.get())) window->hide();
}

bool TMainForm::Reach_Server() const { return IsServerReachable(fIP, fPort); }

namespace orders {

void ShowOnlineOrders() { TfrmCaselotNotification::Open(); }

void InstallOnlineOrdersScreen() {
  // Made at start-up, so its work folder is there before the first poll.
  if (MainForm) MainForm->frmCaselotNotification();
  // The window is looked up at each call and not captured, so the hook holds no pointer that could
  // go stale.
  TReopenHooks::PrintOnlineOrder = [](const QString& order, bool preview, const QString& type) {
    if (TfrmCaselotNotification* window = TfrmCaselotNotification::Instance()) window->PrintOrder(order, preview, type);
    else TMainForm::ScreenNotAvailable(QStringLiteral("Online order print"));
  };
}

}  // namespace orders

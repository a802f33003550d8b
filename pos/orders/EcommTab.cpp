/*
 * Publishes, updates and deletes the products selected in a host screen's grid on the web shop,
 * and uploads their pictures. The tab knows the screen only through the callbacks in fHost, each
 * tested before it is called, and asks for the selected rows anew at every action. Create, update
 * and status change share PublishEcomProducts, which reads the rows, encodes them as JSON in
 * Base64, sends them through CallGateway and writes the shop's answer into the fields and the
 * PRODUCT table. Everything that touches widgets or the database stays on the screen's thread;
 * only the gateway call itself runs on another.
 */
#include "pos/orders/EcommTab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include "platform/BoundedRead.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/orders/EcommIntegrationAPI.h"
#include "pos/stockservices/ProductPictures.h"
#include "shared/ConnectionUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace {

const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";
const char* const kPictureFilter = "Pictures (*.jpg *.jpeg *.png *.bmp *.gif)";

// The grid stays still while the selected rows are read or written; on again (and refreshed) however the
// work ends.
struct RGridHeld {
  // A reference, so the host must outlive this guard; the tab passes its own fHost.
  const REcommTabHost& host;
  explicit RGridHeld(const REcommTabHost& h) : host(h) {
    if (host.SuspendGrid) host.SuspendGrid(true);
  }
  // Runs before a catch block is entered, so the error messages there appear with the grid already
  // released.
  ~RGridHeld() {
    if (host.SuspendGrid) host.SuspendGrid(false);
  }
};

// Shows the activity bar for as long as it lives. Two must not overlap: the end of the inner one
// would hide the bar while the outer still works.
struct RIndicatorOn {
  QProgressBar* bar;
  explicit RIndicatorOn(QProgressBar* b) : bar(b) { bar->setVisible(true); }
  ~RIndicatorOn() { bar->setVisible(false); }
};

// Reads a member that may come as text or as a number: 404 and "404" both give 404. Null, arrays,
// objects and absent members give an empty text.
QString JsonText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'g', 15);
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  return {};
}

int ProviderID() { return TManageConnection(QStringLiteral("10004"), QString()).get_ProviderID(); }
// Empty without a main form; the gateway then receives an empty "warehouseSyncId".
QString WarehouseSyncID() { return MainForm ? MainForm->Get_CompInfo("WAREHOUSE_SYNC_ID") : QString(); }

// Used only while the rows are read, on the screen's thread: a Qt database connection may be used
// only by the thread that opened it.
QSqlDatabase Store() { return dmDBConnection->QueltoDBConnection.Db(); }

QPushButton* Button(const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  // A click leaves the keyboard focus in the field being edited.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TEcommTab::TEcommTab(REcommTabHost pHost, QWidget* parent) : QWidget(parent), fHost(std::move(pHost)) {
  setObjectName("EcommTab");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(2, 2, 2, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);

  edtEcomName = new QLineEdit(this);
  edtEcomName->setMinimumWidth(80);
  cbEcomTags = new QComboBox(this);
  // Editable, so a tag outside the list can be typed; the empty first entry means that no tag is
  // chosen at the start.
  cbEcomTags->setEditable(true);
  cbEcomTags->addItems({"", "Freshwater", "Saltwater"});
  cbSendTag = new QCheckBox("Send Brand", this);
  edtEcom_Image = new QLineEdit(this);
  chbWebImage = new QCheckBox("Update Image", this);
  chbWebImage->setChecked(true);
  AdvGlowButton15 = Button("Create on website", this);
  AdvGlowButton18 = Button("Update on website", this);
  AdvGlowButton16 = Button("Update Status", this);
  cbEcomStatus = new QComboBox(this);
  cbEcomStatus->addItems({"draft", "error", "pending", "private", "publish"});
  SpeedButton7 = Button("Go", this);
  SpeedButton7->setToolTip("Fileter on Ecom Status");
  AdvGlowButton19 = Button("Add Image URL", this);
  AdvGlowButton22 = Button("Upload Image File", this);
  AdvGlowButton23 = Button("Delete", this);
  edtEcomPermalink = new QLineEdit(this);
  AdvGlowButton17 = Button("View Online", this);
  AdvGlowButton17->setToolTip("View Online");
  cbSendQTYToWeb = new QCheckBox("Reflect Stock Qty On Website", this);
  cbSendQTYToWeb->setChecked(true);
  ecomIndicator = new QProgressBar(this);
  ecomIndicator->setObjectName("ecomIndicator");
  // A range of 0 to 0 makes Qt show a moving busy bar instead of a percentage.
  ecomIndicator->setRange(0, 0);
  ecomIndicator->setTextVisible(false);
  ecomIndicator->setMaximumWidth(80);
  ecomIndicator->setVisible(false);

  // Five short rows, so that the tab fits beside the screen's view choices on a 1024-wide display.
  const auto row = [this, grid](int at, std::initializer_list<QWidget*> widgets, QWidget* stretch) {
    auto* line = new QHBoxLayout;
    // The widget named as stretch takes the spare width of its row; the others keep their own
    // size.
    for (QWidget* w : widgets) line->addWidget(w, w == stretch ? 1 : 0);
    // Without such a widget, the empty space at the end keeps the buttons together on the left.
    if (!stretch) line->addStretch(1);
    grid->addLayout(line, at, 0);
  };
  row(0, {new QLabel("Name", this), edtEcomName, new QLabel("Tag", this), cbEcomTags, cbSendTag, AdvGlowButton23},
      edtEcomName);
  row(1, {new QLabel("Image", this), edtEcom_Image, chbWebImage, AdvGlowButton19, AdvGlowButton22}, edtEcom_Image);
  row(2, {AdvGlowButton15, AdvGlowButton18, AdvGlowButton16, cbEcomStatus, SpeedButton7}, nullptr);
  row(3, {new QLabel("URL", this), edtEcomPermalink, AdvGlowButton17, cbSendQTYToWeb, ecomIndicator}, edtEcomPermalink);
  // The fifth row is left empty by the constructor and kept as a member, so widgets can be added
  // to it afterwards.
  fHostRow = new QGridLayout;
  fHostRow->setContentsMargins(0, 0, 0, 0);
  grid->addLayout(fHostRow, 4, 0);

  // Passing the tab as context ends each connection when the tab is destroyed.
  connect(AdvGlowButton15, &QPushButton::clicked, this, [this] { AdvGlowButton15Click(); });
  connect(AdvGlowButton18, &QPushButton::clicked, this, [this] { AdvGlowButton18Click(); });
  connect(AdvGlowButton16, &QPushButton::clicked, this, [this] { AdvGlowButton16Click(); });
  connect(AdvGlowButton17, &QPushButton::clicked, this, [this] { AdvGlowButton17Click(); });
  connect(AdvGlowButton19, &QPushButton::clicked, this, [this] { AdvGlowButton19Click(); });
  connect(AdvGlowButton22, &QPushButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(AdvGlowButton23, &QPushButton::clicked, this, [this] { AdvGlowButton23Click(); });
}

void TEcommTab::AdvGlowButton15Click() { PublishEcomProducts("create", "publish"); }
void TEcommTab::AdvGlowButton18Click() { PublishEcomProducts("update", "publish"); }
// A status change takes the same path as an update: it needs a product name and a confirmation,
// and sends the whole product again, not the status alone.
void TEcommTab::AdvGlowButton16Click() { PublishEcomProducts("update", cbEcomStatus->currentText()); }

void TEcommTab::AdvGlowButton17Click() {
  const QString address = edtEcomPermalink->text().trimmed();
  if (address.isEmpty()) return;
  // The page comes from the gateway's answer: only a web page is handed on, never a file or a program.
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // An address without a scheme has an empty one and is refused, as is one without a host, even if
  // it starts with http.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
    platform::ShowMessage("Only web pages (http or https) can be opened: " + address);
    return;
  }
  if (MainForm) MainForm->ShellOpen(address);
}

void TEcommTab::AdvGlowButton19Click() {
  if (fHost.LinkURL) fHost.LinkURL();
}

REcomTabSettings TEcommTab::Settings() const {
  REcomTabSettings s;
  s.ReflectStockQty = cbSendQTYToWeb->isChecked();
  s.SendTag = cbSendTag->isChecked();
  // A host that does not supply this choice counts as true.
  s.AsBrandModel = fHost.AsBrandModel ? fHost.AsBrandModel() : true;
  s.UpdateImage = chbWebImage->isChecked();
  return s;
}

// The callable runs on another thread, so it must not read the tab's widgets; callers gather their
// values first and capture those. An empty text means that the call failed or brought no body.
QString TEcommTab::CallGateway(const std::function<QString()>& pCall) {
  const RIndicatorOn on(ecomIndicator);
  // Handles the waiting events once, so the bar just shown can be painted before the call starts.
  QCoreApplication::processEvents();
  return EcommOffScreen(pCall);
}

// Nothing is sent without a selection, a name, the user's yes, readable rows and a stock code for
// every row. All rows go out under the one name typed in the tab; the first row supplies the
// price, stock code and quantity of the main product.
void TEcommTab::PublishEcomProducts(const QString& pAction, const QString& pStatus) {
  // Only draft and pending pass through; any other status is sent as publish.
  const QString status = pStatus == QLatin1String("draft") || pStatus == QLatin1String("pending") ? pStatus
                                                                                                   : QStringLiteral("publish");
  const QList<REcomRow> rows = fHost.SelectedRows ? fHost.SelectedRows() : QList<REcomRow>();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  const QString name = edtEcomName->text();
  if (name.trimmed().isEmpty()) {
    platform::ShowMessage("Please set a product name");
    return;
  }
  const bool single = rows.size() == 1;
  const QString question =
      single ? pAction.toUpper() + " a single product \n" + name + "\non your website. Continue?"
             : "You have selected " + QString::number(rows.size()) + " products.\n" + pAction.toUpper() + " under\n" +
                   name + "\nand displayed as variance products on your website. Continue?";
  if (platform::MessageDlg(question, platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes) return;
  // One row makes a "simple" product; three rows make one "variable" product with the three as its
  // variations.
  const QString type = single ? QStringLiteral("simple") : QStringLiteral("variable");

  QList<REcomProduct> products;
  bool missingSku = false;
  try {
    // Lives only inside the try block, so the grid is free again before any message or the gateway
    // call.
    const RGridHeld held(fHost);
    for (const REcomRow& r : rows) {
      REcomProduct p;
      p.pID = r.ProductID;
      p.pName = name;
      // A single product takes its picture from the Image field, which the user may have edited.
      // With several rows, each takes its own stored address, or none if none is found.
      if (single) {
        p.pImage = edtEcom_Image->text().trimmed();
      } else {
        QString stored;
        if (stock::GetProdImageURL(r.ProductID, fHost.Picture, stored)) p.pImage = stored;
      }
      p.pPrice = EcomPriceText(r.Retail);
      p.pspecial = EcomSpecialPriceText(r.Special);
      p.pSku = r.StockCode;
      p.qty = r.Quantity;
      p.pColor = r.Colour;
      p.pBrand = r.Brand;
      p.pModel = r.Model;
      p.pSize = r.Size;
      p.pFlavour = r.Flavour;
      // Looked up for each row from its category; a database error here leaves through the catch
      // below, and nothing is sent.
      const REcomCategories levels = GetEcomCategories(Store(), r.Category);
      p.Cat1 = levels.Group;
      p.Cat2 = levels.Category;
      p.Cat3 = levels.SubCategory;
      // Only noted here, so the message waits until the grid is released. One blank stock code
      // stops the whole selection.
      if (r.StockCode.trimmed().isEmpty()) missingSku = true;
      products << p;
    }
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The products could not be read.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  if (missingSku) {
    platform::ShowMessage("All website items must have a SKU - Stock Code");
    return;
  }
  if (products.isEmpty()) {
    platform::ShowMessage("No products listed");
    return;
  }

  const REcomTabSettings settings = Settings();
  const REcomProduct& first = products.first();
  // The JSON is turned into UTF-8 and then Base64, because it travels as a string inside the
  // gateway's own JSON document. Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
  const QString product = QString::fromLatin1(
      BuildEcomProductJSON(status, pAction, type, first.pName, first.pPrice, first.pspecial, first.pSku,
                           edtEcom_Image->text().trimmed(), cbEcomTags->currentText(), first.qty, products, settings)
          .toUtf8()
          .toBase64());
  // A single product has no variations and sends an empty text in their place.
  const QString variations =
      single ? QString()
             : QString::fromLatin1(BuildEcomVariationsJSON(status, pAction, products, settings).toUtf8().toBase64());
  const QString resource = pAction == QLatin1String("create") ? QStringLiteral("products") : QStringLiteral("products/0");
  // Read before the call: inside it they would run on the other thread.
  const int provider = ProviderID();
  const QString sync = WarehouseSyncID();
  // Capturing by reference works because CallGateway returns only once the call is over. The
  // worker is created inside, lives for this one call and sends -1 for both user and warehouse.
  const QString reply = CallGateway([&] {
    TEcommAPI_Worker worker(QString(), QString(), false);
    return worker.API_UpdateCreateProduct(provider, -1, -1, sync, product, variations, resource);
  });

  QString shopStatus;
  // Tells an answer without a status from one whose status is empty; only the former leaves the
  // PRODUCT rows alone.
  bool haveStatus = false;
  // An empty reply skips all reading of the answer, so the fields keep their values and no status
  // is stored.
  if (!reply.isEmpty()) {
    const QJsonDocument doc = platform::ReadJson(reply);
    const QJsonObject answer = doc.object();
    if (!doc.isObject()) {
      // not an answer to read
    } else if (answer.contains(QLatin1String("code"))) {
      // An answer with a "code" is an error report and is tested first; its fields are shown, for
      // example "404 Not found", and nothing is stored.
      const QString code = JsonText(answer.value(QLatin1String("code")));
      const QString message = JsonText(answer.value(QLatin1String("message")));
      if (!message.isEmpty()) platform::ShowMessage(code + " " + message);
    } else if (answer.contains(QLatin1String("permalink"))) {
      edtEcomPermalink->setText(JsonText(answer.value(QLatin1String("permalink"))));
      if (answer.contains(QLatin1String("status"))) {
        shopStatus = JsonText(answer.value(QLatin1String("status")));
        haveStatus = true;
        QString picture;
        // The first image with a non-empty "src" is taken. If "images" is absent the array is
        // empty, the loop does not run and the picture stays as it was.
        for (const QJsonValue& image : answer.value(QLatin1String("images")).toArray()) {
          picture = JsonText(image.toObject().value(QLatin1String("src")));
          if (!picture.isEmpty()) break;
        }
        if (!picture.isEmpty()) {
          edtEcom_Image->setText(picture);
          // The address is stored only after the picture could be loaded from it, so an unreadable
          // one does not reach the database.
          if (fHost.Picture && stock::LoadImageURL(picture, fHost.Picture)) {
            try {
              stock::UpdateProdImageURL(products.last().pID, picture);
            } catch (const platform::Exception& e) {
              platform::MessageDlg("The picture was not stored.\n" + e.Message(), platform::MsgType::Error,
                                   platform::mbOK);
            }
            if (fHost.ShowPicturePanel) fHost.ShowPicturePanel();
          }
        }
      }
    }
  }

  if (haveStatus) {
    // Every selected product shows the status the shop now holds, or none of them changes.
    try {
      // All rows are written in one unit, so an error at the third of five products also undoes
      // the first two.
      RunWriteUnit([&](const QSqlDatabase& db) {
        for (const REcomProduct& p : products)
          ExecSql(db, "update PRODUCT set ATT_1 = ? where PRODUCTID = ?", {shopStatus, p.pID});
      });
    } catch (const platform::Exception& e) {
      platform::MessageDlg("The shop status was not stored.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    }
  }
  // Reached after every call that was sent, whatever the answer, so the grid shows the rows as
  // they are now stored.
  if (fHost.RerunSearch) fHost.RerunSearch();
}

void TEcommTab::AdvGlowButton23Click() {
  const QList<REcomRow> rows = fHost.SelectedRows ? fHost.SelectedRows() : QList<REcomRow>();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  if (platform::MessageDlg("You have selected " + QString::number(rows.size()) +
                               " products.\nTo remove from your website. Continue?",
                           platform::MsgType::Confirmation, platform::mbYesNo) != platform::mrYes)
    return;
  // Rows with the codes A1 and B2 give {"delete":["A1","B2"]}. A row with a blank code adds
  // nothing, although the question above counted it.
  QJsonArray codes;
  {
    // Both guards end with this block, before CallGateway shows the bar for itself.
    const RIndicatorOn on(ecomIndicator);
    const RGridHeld held(fHost);
    for (const REcomRow& r : rows) {
      if (r.StockCode.trimmed().isEmpty()) continue;
      QString code = r.StockCode;
      while (!code.isEmpty() && code.back().isSpace()) code.chop(1);
      if (codes.isEmpty()) code = code.trimmed();
      codes.append(code);
    }
  }
  // Written by the JSON writer: a stock code with a quote or a backslash stays one string.
  const QString body = QString::fromLatin1(
      QJsonDocument(QJsonObject{{"delete", codes}}).toJson(QJsonDocument::Compact).toBase64());
  // As when publishing, the values are fetched on the screen's thread and only used in the call.
  const int provider = ProviderID();
  const QString sync = WarehouseSyncID();
  const QString reply = CallGateway([&] {
    TEcommAPI_Worker worker(QString(), QString(), false);
    return worker.API_DeleteProduct(provider, -1, -1, sync, body, QString(), QString());
  });
  platform::MessageDlg(reply.trimmed().isEmpty() ? QStringLiteral("Done") : "Done\n" + reply,
                       platform::MsgType::Information, platform::mbOK);
}

// Uploads first and writes to the database afterwards, so a failed upload leaves the stored
// addresses untouched. Every selected product gets the same picture address.
void TEcommTab::AdvGlowButton22Click() {
  const QList<REcomRow> rows = fHost.SelectedRows ? fHost.SelectedRows() : QList<REcomRow>();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), kPictureFilter);
  // Empty when the user cancels the dialog.
  if (file.isEmpty()) return;
  QString address;
  try {
    // The host does the upload. A missing callback, an exception and an empty address all end in
    // the same message below.
    address = fHost.UploadProductImage ? fHost.UploadProductImage(file) : QString();
  } catch (const platform::Exception&) {
    address.clear();
  }
  if (address.isEmpty()) {
    platform::ShowMessage("Unable to upload image");
    return;
  }
  // The Image field changes before the address is stored and keeps it even if storing fails; the
  // host's own address field follows only after success.
  edtEcom_Image->setText(address);
  if (fHost.ShowPicturePanel) fHost.ShowPicturePanel();
  QList<int> ids;
  for (const REcomRow& r : rows) ids << r.ProductID;
  try {
    const RIndicatorOn on(ecomIndicator);
    const RGridHeld held(fHost);
    // One call for all ids, with the grid held still meanwhile; an error is reported and ends the
    // action.
    stock::UpdateProdImageURLs(ids, address);
  } catch (const platform::Exception& e) {
    platform::MessageDlg("The pictures were not changed.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
    return;
  }
  if (fHost.PictureAddress) fHost.PictureAddress->setText(address);
}

// The inventory's product pictures (linking by file or address, uploading, clearing, renaming a folder)
// and its online-store settings (the store name, the brand, the status filter).
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/stockservices/ProductPictures.h"

namespace {

// Builds the picture menu and the online-store controls, and carries out their commands. A picture
// command gets a file or address, checks it, writes the link through the stock functions and then
// updates the preview panel. Linking an address and clearing work on the selected grid rows, while
// linking a file and uploading work on the current product. A refused dialog or a failed check
// ends the command before its write. The status filter loads its own product list, and the two
// naming and tag settings are kept in the registry.
const char* const kSelectProducts =
    "Select one or more products. By holding the \"Ctrl\\Shift\" button and using the mouse.";
const char* const kBadUrl = "Image URL does not seem correct";
const char* const kBadFile = "File format is not correct";
const char* const kPictureFilter = "Pictures (*.jpg *.jpeg *.png *.bmp *.gif)";

// The grid's controls stay off while several products are written.
struct RGridOff {
  QWidget* grid;
  // The destructor enables the grid again on an exception too, and it runs before the catch block,
  // so the grid is usable by the time the error is shown.
  explicit RGridOff(QWidget* g) : grid(g) { grid->setEnabled(false); }
  ~RGridOff() { grid->setEnabled(true); }
};

// The text promises that nothing was stored, so it suits a write that is undone as a whole when it
// fails.
void StoreFailed(const platform::Exception& e) {
  platform::MessageDlg("The pictures were not changed.\n" + e.Message(), platform::MsgType::Error, platform::mbOK);
}

}  // namespace

void TViewPForm::BuildPictureControls() {
  Button19 = new QPushButton("Hide", ImagePanel);
  ImagePanel->layout()->addWidget(Button19);
  connect(Button19, &QPushButton::clicked, this, [this] { Button19Click(); });

  for (int i = 0; i < PageControl1->count(); ++i) {
    // The page is found by its caption, so renaming the "Ecomm" tab means changing this text as
    // well.
    if (PageControl1->tabText(i) != QLatin1String("Ecomm")) continue;
    QWidget* ecom = PageControl1->widget(i);
    auto* grid = qobject_cast<QGridLayout*>(ecom->layout());
    cbEcomStatus = new QComboBox(ecom);
    cbEcomStatus->addItems({"draft", "error", "pending", "private", "publish"});
    SpeedButton7 = new QPushButton("Go", ecom);
    grid->addWidget(new QLabel("Fileter on Ecom Status", ecom), 2, 0);
    grid->addWidget(cbEcomStatus, 2, 1);
    grid->addWidget(SpeedButton7, 2, 2);
  }
  connect(SpeedButton7, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
  connect(cbSendTag, &QCheckBox::clicked, this, [this] { cbSendTagClick(); });

  QMenu* products = nullptr;
  for (QAction* a : MainMenu->actions())
    if (a->menu() && a->text() == QLatin1String("Products")) products = a->menu();
  ImageMenu = products->addMenu("Image");
  // ImageMenu must be set before this is used. The method pointer is copied into the connection
  // because `run` is gone by the time the entry is triggered.
  const auto item = [this](const QString& caption, void (TViewPForm::*run)()) {
    connect(ImageMenu->addAction(caption), &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  item("Link Image", &TViewPForm::SelectImage1Click);
  item("Link URL", &TViewPForm::LinkURL1Click);
  item("Upload image and link URL", &TViewPForm::UploadimageandlinkURL1Click);
  item("Clear Image", &TViewPForm::ClearImage1Click);
  item("Bulk Rename", &TViewPForm::BulkRename1Click);
  item("Clear All Images", &TViewPForm::ClearAllImages1Click);
}

void TViewPForm::SelectImage1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), kPictureFilter);
  // An empty name means the dialog was cancelled; nothing is touched.
  if (file.isEmpty()) return;
  try {
    const QImage image = stock::ReadPictureFile(file);
    // An unreadable picture is thrown as an exception so that it reaches the same message as a
    // failed read.
    if (image.isNull()) throw platform::Exception(kBadFile);
    // The preview fits a box of at least 120 by 90, which keeps it visible when the label is still
    // tiny. With a label of 80 by 60, a 1200 by 600 picture is scaled by 0.1 to 120 by 60, since
    // the width is the tighter limit.
    ProductImage->setPixmap(QPixmap::fromImage(image.scaled(std::max(ProductImage->width(), 120),
                                                            std::max(ProductImage->height(), 90),
                                                            Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    ProductImage->setToolTip(file);
    edtImage_URL->setText(file);
    // With no current product the file is still previewed, but no link is written.
    if (CurrentProductID() > 0) stock::UpdateProdImageURL(CurrentProductID(), file);
    ImagePanel->setVisible(true);
  } catch (const platform::Exception&) {
    platform::ShowMessage(kBadFile);
  }
}

void TViewPForm::LinkURL1Click() {
  // The rows are taken first, so an empty selection is told before the user types an address.
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  QString url = "Image URL";
  if (!platform::Dialogs::Instance().InputQuery("Enter URL", "URL", url)) return;
  // The test is made on the text as typed, before it is trimmed.
  if (!stock::IsPictureAddress(url) || !stock::LoadImageURL(url.trimmed(), ProductImage)) {
    platform::ShowMessage(kBadUrl);
    return;
  }
  // Row numbers are turned into product keys here, because the write works on products and not on
  // grid positions.
  QList<int> ids;
  for (int r : rows) ids << Rows().Value(r, "PRODUCTID").toInt();
  try {
    // This block ends before RefreshGrid is called, so the grid is enabled again by then.
    const RGridOff off(DBGrid1);
    stock::UpdateProdImageURLs(ids, url);
  } catch (const platform::Exception& e) {
    StoreFailed(e);
    return;
  }
  DBGrid1->RefreshGrid();
  edtEcom_Image->setText(url.trimmed());
  ProductImage->setToolTip(url.trimmed());
  ImagePanel->setVisible(true);
}

void TViewPForm::UploadimageandlinkURL1Click() {
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), kPictureFilter);
  if (file.isEmpty()) return;
  QString answer;
  try {
    // A failed upload and an empty answer are treated alike: both end in the one message below,
    // with no link written.
    answer = UploadProductImage(file);
  } catch (const platform::Exception&) {
    answer.clear();
  }
  if (answer.isEmpty()) {
    platform::ShowMessage("Unable to upload image");
    return;
  }
  // The server's answer is checked as strictly as a typed address: it must look like a picture
  // address and must load. The link is written after both checks, so a bad answer leaves the
  // product's old link in place.
  if (!stock::IsPictureAddress(answer)) {
    platform::ShowMessage(kBadUrl);
    return;
  }
  if (!stock::LoadImageURL(answer.trimmed(), ProductImage)) {
    platform::ShowMessage(kBadUrl);
    return;
  }
  try {
    // Without a current product the uploaded picture is shown but linked to nothing.
    if (CurrentProductID() > 0) stock::UpdateProdImageURL(CurrentProductID(), answer);
  } catch (const platform::Exception& e) {
    StoreFailed(e);
    return;
  }
  edtEcom_Image->setText(answer.trimmed());
  ProductImage->setToolTip(answer.trimmed());
  ImagePanel->setVisible(true);
}

void TViewPForm::ClearImage1Click() {
  const QList<int> rows = SelectedGridRows();
  if (rows.isEmpty()) {
    platform::MessageDlg(kSelectProducts, platform::MsgType::Information, platform::mbOK);
    return;
  }
  // Anything but Yes, such as closing the box, leaves the pictures alone.
  if (platform::MessageDlg("Selected images will be cleared. Continue?", platform::MsgType::Confirmation,
                           platform::mbYesNo) != platform::mrYes)
    return;
  ImagePanel->setVisible(false);
  QList<int> ids;
  for (int r : rows) ids << Rows().Value(r, "PRODUCTID").toInt();
  try {
    const RGridOff off(DBGrid1);
    // Clearing is the same write as linking, with a null text in place of the address.
    stock::UpdateProdImageURLs(ids, QString());
  } catch (const platform::Exception& e) {
    StoreFailed(e);
    return;
  }
  DBGrid1->RefreshGrid();
}

void TViewPForm::ClearAllImages1Click() {
  // Every product loses its picture: the stock editor's right is asked first.
  if (!MainForm || !MainForm->CheckAccess(40, MainForm->The_UserID, true)) return;
  if (platform::MessageDlg("Warning: Make a backup before you continue. Remove all images from products?",
                           platform::MsgType::Warning, platform::mbYesNo) != platform::mrYes)
    return;
  try {
    // The work uses the connection handed to it, so the clearing belongs to the unit that
    // RunWriteUnit runs. A failure comes back as an exception and skips the hiding of the panel.
    RunWriteUnit([](const QSqlDatabase& db) { stock::ClearAllPictureLinks(db); });
  } catch (const platform::Exception& e) {
    StoreFailed(e);
    return;
  }
  ImagePanel->setVisible(false);
}

void TViewPForm::BulkRename1Click() {
  platform::MessageDlg("Select bulk images to rename\\edit", platform::MsgType::Confirmation, platform::mbOK);
  // The picked file serves to point at its folder: the next question speaks of the images in that
  // directory. The filter is therefore open to every file.
  const QString file = platform::Dialogs::Instance().OpenFileName("Open", QString(), "All files (*)");
  if (file.isEmpty()) return;
  if (platform::MessageDlg("All images in this directory will be updated. Continue?", platform::MsgType::Warning,
                           platform::mbYesNo) != platform::mrYes)
    return;
  try {
    stock::BulkLoadProdImage(file, true);
  } catch (const platform::Exception&) {
    platform::ShowMessage(kBadFile);
  }
}

void TViewPForm::Button19Click() { ImagePanel->setVisible(false); }

void TViewPForm::KeepasProductName1Click() {
  // The two entries are opposites, and the second is set from the new state of the first. If
  // KeepAsProductName1 was checked, it becomes unchecked, AsBrandModel1 becomes checked and
  // "Brand_Model" is saved; the next click saves "ProductName".
  KeepAsProductName1->setChecked(!KeepAsProductName1->isChecked());
  AsBrandModel1->setChecked(!KeepAsProductName1->isChecked());
  platform::Registry().WriteString("Ecomm", "ProductName", AsBrandModel1->isChecked() ? "Brand_Model" : "ProductName");
}

void TViewPForm::cbSendTagClick() { platform::Registry().WriteBool("Ecomm", "SendTag", cbSendTag->isChecked()); }

void TViewPForm::SpeedButton7Click() {
  EcomStatusSearch();
  // Set after the list is opened and before the count and totals are shown, so that both run with
  // the new list and its search number in place.
  SearchInt = 20;
  ShowItemCount();
  ShowGridTotals();
}

void TViewPForm::EcomStatusSearch() {
  // A new list drops the grid's filter too.
  OpenProductList({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, cbEcomStatus->currentText());
  SetSortLabel("Sorted by Ecom status");
}

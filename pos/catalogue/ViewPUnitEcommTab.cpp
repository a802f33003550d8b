// The inventory's "Ecomm" tab: the online shop's tab widget placed on the screen's page, with the screen's
// own boxes of that page (name, brand, status filter, picture address) taken over by the tab's, and the
// toolbar buttons the tab's users reach from it.
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "pos/catalogue/ViewPUnit.h"
#include "pos/core/DBGrid.h"
#include "pos/core/ProgramPictures.h"
#include "pos/core/MainUnit.h"
#include "pos/orders/EcommTab.h"

void TViewPForm::BuildEcommTab() {
  QWidget* page = nullptr;
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->tabText(i) == QLatin1String("Ecomm")) page = PageControl1->widget(i);
  if (!page) return;

  REcommTabHost host;
  host.SelectedRows = [this] {
    QList<REcomRow> rows;
    for (int r : SelectedGridRows()) {
      REcomRow row;
      row.ProductID = Rows().Value(r, "PRODUCTID").toInt();
      row.Retail = platform::Currency::FromVariant(Rows().Value(r, "RETAILPRICE"));
      row.Special = platform::Currency::FromVariant(Rows().Value(r, "SPECIALPRICE"));
      row.Quantity = Rows().Value(r, "QUANTITY").toString();
      row.StockCode = Rows().Value(r, "STOCK_CODE").toString();
      row.Colour = Rows().Value(r, "COLOUR").toString();
      row.Brand = Rows().Value(r, "BRAND").toString();
      row.Model = Rows().Value(r, "MODEL").toString();
      row.Size = Rows().Value(r, "SIZE").toString();
      row.Flavour = Rows().Value(r, "FLAVOUR").toString();
      row.Category = Rows().Value(r, "CATEGORIE").toString();
      rows << row;
    }
    return rows;
  };
  host.SuspendGrid = [this](bool held) {
    DBGrid1->setUpdatesEnabled(!held);
    if (!held) DBGrid1->RefreshGrid();
  };
  host.RerunSearch = [this] { sortSearch(); };
  host.AsBrandModel = [this] { return AsBrandModel1->isChecked(); };
  host.LinkURL = [this] { LinkURL1Click(); };
  host.UploadProductImage = [this](const QString& file) { return UploadProductImage(file); };
  host.ShowPicturePanel = [this] { ImagePanel->setVisible(true); };
  host.Picture = ProductImage;
  host.PictureAddress = edtImage_URL;

  // The page's own boxes that the tab has too give way to the tab's; the rest go below the tab.
  QList<QWidget*> kept;
  for (QWidget* w : std::initializer_list<QWidget*>{edtEcomPicture, edtEcomTag, TagBox, cbImagePreview}) kept << w;
  QLabel* pictureLabel = nullptr;
  delete page->layout();
  for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->text() == QLatin1String("Picture")) pictureLabel = label;
    else delete label;
  }
  delete edtEcomName;
  delete cbSendTag;
  delete cbEcomStatus;
  delete SpeedButton7;
  delete edtEcom_Image;
  EcommTab = new TEcommTab(std::move(host), page);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  pageLayout->addWidget(EcommTab);
  edtEcomName = EcommTab->edtEcomName;
  cbSendTag = EcommTab->cbSendTag;
  cbEcomStatus = EcommTab->cbEcomStatus;
  SpeedButton7 = EcommTab->SpeedButton7;
  edtEcom_Image = EcommTab->edtEcom_Image;
  connect(SpeedButton7, &QPushButton::clicked, this, [this] { SpeedButton7Click(); });
  connect(cbSendTag, &QCheckBox::clicked, this, [this] { cbSendTagClick(); });
  int column = 0;
  if (pictureLabel) EcommTab->HostRow()->addWidget(pictureLabel, 0, column++);
  for (QWidget* w : kept) EcommTab->HostRow()->addWidget(w, 0, column++);
  EcommTab->HostRow()->setColumnStretch(1, 1);
  EcommTab->HostRow()->setColumnStretch(2, 1);

  // The tab's rows need more room than the search pages.
  const int searchHeight = PageControl1->maximumHeight();
  connect(PageControl1, &QTabWidget::currentChanged, this, [this, page, searchHeight](int) {
    PageControl1->setMaximumHeight(PageControl1->currentWidget() == page ? searchHeight + 80 : searchHeight);
  });

  // The toolbar buttons of the tab's users: the stock item editor on its invoice page, the recipe and link
  // editor, and the cloud sync of edited products.
  auto* root = qobject_cast<QVBoxLayout*>(layout());
  auto* bar = root && root->count() > 0 ? qobject_cast<QHBoxLayout*>(root->itemAt(0)->layout()) : nullptr;
  if (!bar) return;
  // Pictures with their hints, so that the toolbar still fits a 1024-wide display; captions without the theme.
  const auto button = [this, bar](QPushButton*& b, const QString& caption, const char* icon, const QString& hint,
                                  std::function<void()> run) {
    const QIcon picture = pictures::ThemeIcon(QLatin1String(icon));
    b = new QPushButton(picture.isNull() ? caption : QString(), this);
    if (!picture.isNull()) b->setIcon(picture);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
    bar->insertWidget(0, b);
  };
  button(AdvGlowButton20, "Sync", "cloud-upload", "Send updates to Vosk", [this] { AdvGlowButton20Click(); });
  button(AdvGlowButton21, "Cascade", "view-list-tree", "Cascade", [this] { EditProductLinks(0); });
  button(AdvGlowButton1, "Edit", "document-edit", "Edit or Add Item", [this] { OpenStockItemEditor(true); });
}

void TViewPForm::AdvGlowButton20Click() {
  if (MainForm) MainForm->DoAutoSync("Products_EditProd");
}

/*
 * Edits a picture label handed in by the caller: the spin boxes and buttons write straight into
 * that QLabel, which itself holds the current margins, size and scaling. FormShow copies the label
 * into the boxes with fLoading set; after that a box change goes back to the label at once. The
 * file path and the colour wait in PicPathStr and PColor. OK writes the label's state and those
 * two to the registry, while Cancel puts a picture back and writes nothing.
 */
#include "pos/documents/LogoFormU.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"

namespace {
constexpr const char* kSection = "CompanyLogo";
}

// Packs 8 bits a channel and drops alpha: red 255, green 128, blue 64 give 255 + 32768 + 4194304 =
// 4227327.
int ColourNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// Takes 4227327 back to 255, 128, 64; bits above the lowest 24 are ignored and the colour is
// opaque.
QColor ColourOfNumber(int n) { return QColor(n & 0xFF, (n >> 8) & 0xFF, (n >> 16) & 0xFF); }

// A dismissed QColorDialog returns an invalid colour; it becomes nullopt here, so that Shape1Click
// can tell it from black.
std::function<std::optional<QColor>(const QColor&)> TLogoForm::ChooseColour = [](const QColor& current)
    -> std::optional<QColor> {
  const QColor c = QColorDialog::getColor(current, nullptr, "Select the back ground color");
  if (!c.isValid()) return std::nullopt;
  return c;
};

// The menu keeps the place as the picture's margins and its size as a fixed size; automatic sizing is a
// picture shown at its own size.
int TLogoForm::LogoTop(const QLabel& logo) { return logo.contentsMargins().top(); }
int TLogoForm::LogoLeft(const QLabel& logo) { return logo.contentsMargins().left(); }
// There is no separate flag: the label's scaling is the switch between automatic and fixed sizing.
bool TLogoForm::LogoAutoSize(const QLabel& logo) { return !logo.hasScaledContents(); }

TLogoForm::TLogoForm(QLabel* logo, QWidget* owner) : Form(owner, Qt::Dialog), fLogo(logo) {
  setObjectName("LogoForm");
  setWindowTitle("Company Logo");
  SetPosition(poOwnerFormCenter);
  auto* v = new QVBoxLayout(this);
  const auto box = [this](int step) {
    auto* s = new QSpinBox(this);
    s->setRange(0, 1000);
    s->setSingleStep(step);
    s->installEventFilter(this);
    return s;
  };
  auto* position = new QGroupBox("Position", this);
  auto* pf = new QFormLayout(position);
  PTopEdit = box(1);
  PLeftEdit = box(1);
  pf->addRow("Top", PTopEdit);
  pf->addRow("Left", PLeftEdit);
  auto* size = new QGroupBox("Size", this);
  auto* sf = new QFormLayout(size);
  SWEdit = box(5);
  SHEdit = box(5);
  sf->addRow("Width", SWEdit);
  sf->addRow("Height", SHEdit);
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(position);
  boxes->addWidget(size);
  v->addLayout(boxes);
  auto* pictures = new QHBoxLayout;
  LoadButton = new QPushButton("&Load Picture..", this);
  ClearButton = new QPushButton("Clear", this);
  AutoSizeButton = new QPushButton("Auto Size", this);
  for (QPushButton* b : {LoadButton, ClearButton, AutoSizeButton}) pictures->addWidget(b);
  v->addLayout(pictures);
  auto* colour = new QHBoxLayout;
  colour->addWidget(new QLabel("Select the back ground color =>", this));
  Shape1 = new QLabel(this);
  Shape1->setObjectName("Shape1");
  Shape1->setToolTip("Click ME");
  Shape1->setFixedSize(60, 24);
  Shape1->setAutoFillBackground(true);
  Shape1->setFrameShape(QFrame::Box);
  // A QLabel has no clicked signal, so the swatch's mouse release is caught in eventFilter.
  Shape1->installEventFilter(this);
  colour->addWidget(Shape1);
  colour->addStretch(1);
  v->addLayout(colour);
  auto* ends = new QHBoxLayout;
  ends->addStretch(1);
  OkButton = new QPushButton("&OK", this);
  CancelButton = new QPushButton("&Cancel", this);
  ends->addWidget(OkButton);
  ends->addWidget(CancelButton);
  v->addLayout(ends);
  SetCancelButton(CancelButton);
  connect(LoadButton, &QPushButton::clicked, this, &TLogoForm::LoadButtonClick);
  connect(ClearButton, &QPushButton::clicked, this, &TLogoForm::ClearButtonClick);
  connect(AutoSizeButton, &QPushButton::clicked, this, &TLogoForm::AutoSizeButtonClick);
  connect(OkButton, &QPushButton::clicked, this, &TLogoForm::OkButtonClick);
  connect(CancelButton, &QPushButton::clicked, this, &TLogoForm::CancelButtonClick);
  // These fire for setValue in code as well as for typing, which is why the handlers test
  // fLoading.
  connect(PTopEdit, &QSpinBox::valueChanged, this, &TLogoForm::TopChanged);
  connect(PLeftEdit, &QSpinBox::valueChanged, this, &TLogoForm::LeftChanged);
  connect(SWEdit, &QSpinBox::valueChanged, this, &TLogoForm::WidthChanged);
  connect(SHEdit, &QSpinBox::valueChanged, this, &TLogoForm::HeightChanged);
  fPictureFolder = QDir(MainForm ? MainForm->theApplocation : QString()).filePath("files");
}

void TLogoForm::FormShow() {
  fPicPathStr = PicPathStr = RegReadText(platform::Registry(), kSection, "PicPath");
  fPictureFolder = QDir(MainForm ? MainForm->theApplocation : QString()).filePath("files");
  fShownAtOpen = fLogo->pixmap();
  // Without the flag, filling the boxes would run the handlers: WidthChanged or HeightChanged
  // would switch automatic sizing off, and a label larger than 1000 would shrink to the box's
  // limit.
  fLoading = true;
  PH = fLogo->height();
  PW = fLogo->width();
  PT = LogoTop(*fLogo);
  PL = LogoLeft(*fLogo);
  SHEdit->setValue(PH);
  SWEdit->setValue(PW);
  PTopEdit->setValue(PT);
  PLeftEdit->setValue(PL);
  fLoading = false;
  ShowAutoSizeCaption();
}

bool TLogoForm::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts as a click and is consumed; other events, the spin
  // boxes' included, go to the base class.
  if (watched == Shape1 && event->type() == QEvent::MouseButtonRelease) {
    Shape1Click();
    return true;
  }
  return Form::eventFilter(watched, event);
}

void TLogoForm::TopChanged(int value) {
  if (fLoading) return;
  const QMargins m = fLogo->contentsMargins();
  // Margins are set as a whole, so the other three are read back and passed on unchanged.
  fLogo->setContentsMargins(m.left(), value, m.right(), m.bottom());
  PT = value;
}

void TLogoForm::LeftChanged(int value) {
  if (fLoading) return;
  const QMargins m = fLogo->contentsMargins();
  fLogo->setContentsMargins(value, m.top(), m.right(), m.bottom());
  PL = value;
}

void TLogoForm::WidthChanged(int value) {
  if (fLoading) return;
  // A width of its own needs scaling, so automatic sizing goes off first. The height stays as it
  // is, so the picture may be stretched.
  SetAutoSize(false);
  fLogo->setFixedWidth(value);
  PW = value;
  ShowAutoSizeCaption();
}

void TLogoForm::HeightChanged(int value) {
  if (fLoading) return;
  SetAutoSize(false);
  fLogo->setFixedHeight(value);
  PH = value;
  ShowAutoSizeCaption();
}

// Turning it on takes the size from the label's hint, which follows the picture; turning it off
// keeps the present size until a box changes it.
void TLogoForm::SetAutoSize(bool on) {
  fLogo->setScaledContents(!on);
  if (on) fLogo->setFixedSize(fLogo->sizeHint());
}

void TLogoForm::ShowAutoSizeCaption() {
  AutoSizeButton->setText(LogoAutoSize(*fLogo) ? "Disable auto size" : "Auto size");
}

void TLogoForm::LoadButtonClick() {
  const QString file = platform::Dialogs::Instance().OpenFileName(
      "Load Company Logo", fPictureFolder, "Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.ico);;All files (*)");
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  QPixmap picture;
  // Loaded into a local first: a file that cannot be decoded leaves the label, PicPathStr and the
  // folder as they were.
  if (!picture.load(file)) {
    platform::ShowMessage("Error! The picture is not of the rigfht format");
    return;
  }
  fLogo->setPixmap(picture);
  // A fixed size does not follow a new picture by itself; with scaling on, the picture is fitted
  // into the present size instead.
  if (LogoAutoSize(*fLogo)) fLogo->setFixedSize(fLogo->sizeHint());
  PicPathStr = file;
  fPictureFolder = QFileInfo(file).absolutePath();
}

void TLogoForm::ClearButtonClick() { PicPathStr.clear(); }

void TLogoForm::AutoSizeButtonClick() {
  SetAutoSize(!LogoAutoSize(*fLogo));
  ShowAutoSizeCaption();
}

void TLogoForm::Shape1Click() {
  const std::optional<QColor> c = ChooseColour ? ChooseColour(ColourOfNumber(PColor)) : std::nullopt;
  if (!c) return;
  PColor = ColourNumber(*c);
  QPalette p = Shape1->palette();
  p.setColor(QPalette::Window, *c);
  Shape1->setPalette(p);
}

void TLogoForm::OkButtonClick() {
  platform::Registry reg;
  // Read from the label, not from PH and PW, which automatic sizing and loading do not update.
  reg.WriteBool(kSection, "AutoSize", LogoAutoSize(*fLogo));
  reg.WriteInteger(kSection, "Height", fLogo->height());
  reg.WriteInteger(kSection, "Width", fLogo->width());
  reg.WriteInteger(kSection, "Top", LogoTop(*fLogo));
  reg.WriteInteger(kSection, "Left", LogoLeft(*fLogo));
  reg.WriteInteger(kSection, "Color", PColor);
  reg.WriteString(kSection, "PicPath", PicPathStr);
  SetModalResult(platform::mrOk);
}

void TLogoForm::CancelButtonClick() {
  // The picture of the stored file again; with none stored, the picture the menu showed at the start.
  QPixmap picture;
  // A stored file that no longer loads also falls back to the picture kept by FormShow.
  if (fPicPathStr.isEmpty() || !picture.load(fPicPathStr)) picture = fShownAtOpen;
  fLogo->setPixmap(picture);
  if (LogoAutoSize(*fLogo)) fLogo->setFixedSize(fLogo->sizeHint());
  if (fLogo->window()) fLogo->window()->update();
  SetModalResult(platform::mrCancel);
}

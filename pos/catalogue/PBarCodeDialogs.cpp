// The item-code editor's small dialogs: one code, a note, and the samples of the barcode types.
#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "platform/Dialogs.h"
#include "pos/catalogue/PBarCodeU.h"

namespace {

// With auto-default off, a button does not become the default just by taking the focus; a form
// that wants a default button sets it itself.
QPushButton* Button(const QString& caption, QWidget* parent, const char* name) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// One sample symbol with its name under it; an empty image when the writer refuses the text.
QImage Sample(ZXing::BarcodeFormat format, const std::string& text, const QString& caption) {
  // The bars get the upper 90 pixels and the caption the strip of 22 below, so a sample is 260 by
  // 112.
  const int width = 260, height = 90;
  QImage image(width, height + 22, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  try {
    // Size 0 by 0 asks the writer for its smallest matrix, one column per module, and margin 0
    // leaves out the quiet zone. The drawing below does the scaling and keeps 10 pixels free on
    // either side.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(0).encode(text, 0, 0);
    const int modules = bits.width();
    // An EAN 13 symbol has 95 modules, so each is 240 / 95, about 2.5 pixels wide. max() prevents
    // a division by zero for an empty matrix.
    const double module = double(width - 20) / std::max(modules, 1);
    // Row 0 is enough, as the bars of a linear code are the same in every row; each is drawn 82
    // pixels high.
    for (int x = 0; x < modules; ++x)
      if (bits.get(x, 0)) p.fillRect(QRectF(10 + x * module, 4, module, height - 8), Qt::black);
  } catch (const std::exception&) {
    // Left blank: the caption still names the type.
  }
  p.drawText(QRect(0, height, width, 20), Qt::AlignCenter, caption);
  return image;
}

}  // namespace

// Asks for a code and its type. OK, or Enter in the code line, ends the form with mrOk, and Close
// ends it with mrCancel. Nothing is checked here, so an empty code is accepted as well and the
// caller has to judge what was typed.
TCodeEditForm::TCodeEditForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("CodeEditForm");
  SetPosition(poOwnerFormCenter);
  auto* grid = new QGridLayout(this);
  DescLabel = new QLabel(this);
  DescLabel->setObjectName("DescLabel");
  grid->addWidget(DescLabel, 0, 0, 1, 2);
  grid->addWidget(new QLabel("Type", this), 1, 0);
  BarBox = new QComboBox(this);
  BarBox->setObjectName("BarBox");
  // The box follows the order of CodeTypes(), so an index into it is a position in that list.
  BarBox->addItems(itemcodes::CodeTypes());
  grid->addWidget(BarBox, 1, 1);
  CodeEdit = new QLineEdit(this);
  CodeEdit->setObjectName("CodeEdit");
  CodeEdit->setMinimumWidth(280);
  grid->addWidget(CodeEdit, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton = Button("&OK", this, "OKButton"));
  buttons->addWidget(CloseButton = Button("&Close", this, "CloseButton"));
  OKButton->setDefault(true);
  grid->addLayout(buttons, 3, 0, 1, 2);
  SetCancelButton(CloseButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  connect(CodeEdit, &QLineEdit::returnPressed, this, [this] { SetModalResult(platform::mrOk); });
}

// The type comes first: the focus starts on the box, not on the code line.
void TCodeEditForm::FormShow() { BarBox->setFocus(); }

// Takes a note of several lines. Enter starts a new line in the memo, so there is no returnPressed
// shortcut to mrOk as in the code form.
TNoteForm::TNoteForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("NoteForm");
  setWindowTitle("Notes");
  SetPosition(poOwnerFormCenter);
  auto* layout = new QVBoxLayout(this);
  NoteLabel = new QLabel("Enter notes below", this);
  NoteLabel->setObjectName("NoteLabel");
  layout->addWidget(NoteLabel);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setMinimumSize(420, 200);
  // The stretch factor gives the memo the extra height when the form grows.
  layout->addWidget(Memo1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ClearButton = Button("Clea&r", this, "ClearButton"));
  buttons->addStretch();
  buttons->addWidget(OKButton = Button("&OK", this, "OKButton"));
  buttons->addWidget(CancelButton = Button("&Cancel", this, "CancelButton"));
  layout->addLayout(buttons);
  SetCancelButton(CancelButton);
  connect(OKButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  // Clearing empties the memo and its undo history but leaves the form open, so Cancel can still
  // follow and report mrCancel.
  connect(ClearButton, &QPushButton::clicked, Memo1, &QPlainTextEdit::clear);
}

void TNoteForm::FormShow() { Memo1->setFocus(); }

// Draws the samples once, during construction, into a single picture shown by a label.
TVBarcodesForm::TVBarcodesForm(QWidget* owner) : platform::Form(owner, Qt::Dialog) {
  setObjectName("VBarcodesForm");
  setWindowTitle("Barcode Types");
  SetPosition(poOwnerFormCenter);
  auto* layout = new QVBoxLayout(this);
  // The EAN and UPC texts leave out the check digit, which the writer adds: 600123456789 becomes
  // 6001234567899. Code 39 takes its text as it stands.
  const QImage samples[] = {
      Sample(ZXing::BarcodeFormat::EAN13, "600123456789", "EAN 13"),
      Sample(ZXing::BarcodeFormat::EAN8, "6001234", "EAN 8"),
      Sample(ZXing::BarcodeFormat::UPCA, "01234567890", "UPC A"),
      Sample(ZXing::BarcodeFormat::Code39, "ABC-1", "CODE 39"),
  };
  // Two by two samples with 10 pixels around and between them: 2 * 260 + 30 = 550 wide and 2 * 112
  // + 30 = 254 high.
  QImage sheet(2 * samples[0].width() + 30, 2 * samples[0].height() + 30, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    // The inner block ends the painter before the sheet is turned into a pixmap.
    QPainter p(&sheet);
    // i % 2 is the column and i / 2 the row, so sample 3 lands at 280, 132. The bound of 4 must
    // match the length of the array.
    for (int i = 0; i < 4; ++i)
      p.drawImage(10 + (i % 2) * (samples[0].width() + 10), 10 + (i / 2) * (samples[0].height() + 10), samples[i]);
  }
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap::fromImage(sheet));
  layout->addWidget(Image1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton = Button("&Close", this, "CloseButton"));
  layout->addLayout(buttons);
  SetCancelButton(CloseButton);
  // Closing reports mrCancel, as there is nothing to choose here.
  connect(CloseButton, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
}

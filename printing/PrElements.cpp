// The element property dialogs: the shared pattern, then each kind's controls.
#include "printing/PrElements.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "printing/PLMessages.h"
#include "printing/PLab.h"
#include "printing/PLabData.h"

namespace printworks {

// Base of the element dialogs. The derived constructors create controls that write each change
// straight into the element and redraw the label, so there is nothing to apply or to cancel. Their
// Ini methods then load the element's values with FIntro set: handlers that test it ignore the
// signals raised by loading, while those that do not test it write the loaded value back and
// redraw.
TPropElement::TPropElement(TPLLab& lab, const QString& title) : QDialog(nullptr), FPlLab(lab), fTitle(title) {
  setWindowFlag(Qt::Tool);
  Pages = new QTabWidget;
  auto* top = new QVBoxLayout(this);
  top->addWidget(Pages);
}

// Makes a number box whose handler runs on each change of its text, not when the box is left. The
// setter is copied into the handler, since the parameter is gone once this method returns.
TDialogSpin* TPropElement::Spin(double min, double max, std::function<void(float)> set, bool guarded) {
  auto* box = new TDialogSpin(nullptr, min, max);
  connect(box, &QLineEdit::textChanged, this, [this, box, set, guarded] {
    if (guarded && FIntro) return;
    // A value the box's limits refuse never reaches the element, even before the box is left.
    set(float(box->Clamp(box->Value())));
    Redraw();
  });
  return box;
}

// This handler has no FIntro test. Loading a different number into the box therefore calls the
// setter too, and a stored number outside the range would be written back as the limit that the
// spin box puts in its place.
QSpinBox* TPropElement::IntSpin(int min, int max, std::function<void(int)> set) {
  auto* box = new QSpinBox;
  box->setRange(min, max);
  connect(box, &QSpinBox::valueChanged, this, [this, set](int v) {
    set(v);
    Redraw();
  });
  return box;
}

// Changes arrive through the box's OnPicked callback instead of a signal, and there is no FIntro
// test.
TColorBox* TPropElement::Colour(std::function<void(TColor)> set) {
  auto* box = new TColorBox;
  box->OnPicked = [this, set](TColor c) {
    set(c);
    Redraw();
  };
  return box;
}

// toggled is raised by setChecked as well as by the user. With guarded false, loading a value that
// differs from the box's state sends that same value back to the element; guarded true is needed
// where the setter does more than store it.
QCheckBox* TPropElement::Check(const QString& text, std::function<void(bool)> set, bool guarded) {
  auto* box = new QCheckBox(text);
  connect(box, &QCheckBox::toggled, this, [this, set, guarded](bool on) {
    if (guarded && FIntro) return;
    set(on);
    Redraw();
  });
  return box;
}

// The four items are suggestions: the box can be edited and any integer is passed on. The handler
// follows each keystroke, so typing 90 sets 9 first and then 90.
QComboBox* TPropElement::AngleBox(std::function<void(int)> set, bool guarded) {
  auto* box = new QComboBox;
  box->setEditable(true);
  // Filled before the signal is connected, because adding the first item selects it and would
  // otherwise report an angle that nobody chose.
  box->addItems({"0", "90", "180", "270"});
  connect(box, &QComboBox::currentTextChanged, this, [this, set, guarded](const QString& text) {
    if ((guarded && FIntro) || text.isEmpty()) return;
    bool ok = false;
    const int angle = text.trimmed().toInt(&ok);
    // Not an integer: said, and the angle stays.
    if (!ok) {
      // During loading a bad text is passed over without a message.
      if (!FIntro) EngineMessage(QStringLiteral("'%1' is not a valid integer value").arg(text));
      return;
    }
    set(angle);
    Redraw();
  });
  return box;
}

// The list is filled before the connection is made, so the first family, which the box selects by
// itself, is not written to the element. An empty name, as when nothing is selected, is ignored
// too.
QComboBox* TPropElement::FontBox(std::function<void(const QString&)> set, bool guarded) {
  auto* box = new QComboBox;
  QStringList fonts = QFontDatabase::families();
  fonts.sort(Qt::CaseInsensitive);
  box->addItems(fonts);
  connect(box, &QComboBox::currentTextChanged, this, [this, set, guarded](const QString& name) {
    if ((guarded && FIntro) || name.isEmpty()) return;
    set(name);
    Redraw();
  });
  return box;
}

// Adds a tab and points form at its new layout. Constructors reuse one variable for all their
// tabs, so every addRow goes to the page made last.
QWidget* TPropElement::Page(const QString& title, QFormLayout*& form) {
  auto* page = new QWidget;
  form = new QFormLayout(page);
  Pages->addTab(page, title);
  return page;
}

// Finds the number boxes among the dialog's children, so it has to run after the constructor has
// put them into layouts; the Ini methods call it first. The height minimum and the pen step come
// after the general steps because SetUnitSteps might otherwise replace them. Dialogs without a
// height or pen box are skipped by the pointer tests.
void TPropElement::UnitSteps(bool heightMinimum) {
  for (TDialogSpin* box : findChildren<TDialogSpin*>()) SetUnitSteps(*box, FPlLab.Units());
  if (heightMinimum && SpEdHeight) SpEdHeight->MinValue = FPlLab.Units() == unINCH ? 0.02 : 0.5;
  if (SpEdPenWidth) SpEdPenWidth->Increment = 0.1;
}

// An angle that is not in the list, such as 45, leaves the box empty. AngleBox ignores an empty
// text, so the element keeps its 45 until another angle is entered.
void TPropElement::LoadAngle(int angle) {
  const int at = CbAngle->findText(QString::number(angle));
  CbAngle->setCurrentIndex(at);
  if (at < 0) CbAngle->setEditText(QString());
}

// A font that is not installed gives index -1 and an empty box, which FontBox ignores, so the
// element keeps the font's name.
void TPropElement::LoadFont(const QString& name) { CBoxFont->setCurrentIndex(CBoxFont->findText(name)); }

void TPropElement::Redraw() { FPlLab.RedrawLabel(); }

// Both coordinates are read each time, because the elements take a point as a pair and a change of
// x sends y along with it. A handler that ran between the loading of x and of y would therefore
// write a half-loaded point.
TPoint2D TPropElement::Point(const TDialogSpin* x, const TDialogSpin* y) {
  return TPoint2D{float(x->Clamp(x->Value())), float(y->Clamp(y->Value()))};
}

// Lists the fields of the label's data in CBoxFields. Without keep every field is taken; with it a
// field is taken as soon as one record holds a non-null value that passes. A field with nothing
// but nulls, or any field of a table without records, is then left out. If the data cannot be
// opened the list stays empty and nothing is said.
void TPropElement::FillFields(const std::function<bool(const QVariant&)>& keep) {
  // The callers are in the middle of loading with the flag already set, so the former state is put
  // back at the end instead of false.
  const bool intro = FIntro;
  FIntro = true;
  CBoxFields->clear();
  CBoxFields->setEditText(QString());
  QString error;
  if (FPlLab.OpenLabelList(&error)) {
    const TPLTable& t = FPlLab.Data();
    for (const QString& name : t.FieldNames()) {
      bool take = !keep;
      // A field's kind is read off the values it holds.
      for (int r = 0; keep && r < t.RecordCount() && !take; ++r) {
        const QVariant v = t.Record(r).Field(name).value_or(QVariant());
        if (!v.isNull()) take = keep(v);
      }
      if (take) CBoxFields->addItem(name);
    }
  }
  // Selects the first field for show; with the flag set, this does not reach the element.
  if (CBoxFields->count() > 0) CBoxFields->setCurrentIndex(0);
  FIntro = intro;
}

// TPropText

TPropText::TPropText(TPLDataText& text, TPLLab& lab, const QString& title) : TPropElement(lab, title), FText(&text) {
  QFormLayout* form;
  Page("Text", form);
  EdText = new QLineEdit;
  connect(EdText, &QLineEdit::textChanged, this, [this](const QString& t) {
    // An empty box keeps the element's last text.
    if (FIntro || t.isEmpty()) return;
    FText->Text = t;
    Redraw();
  });
  form->addRow("Text", EdText);
  CheckData = new QCheckBox("DataBase");
  CheckData->setEnabled(false);
  CBoxFields = new QComboBox;
  // clicked is raised by the user, not by setChecked, so Ini has to set the enabled state of the
  // boxes itself. Switching on takes the selected field at once and closes the free text box.
  connect(CheckData, &QCheckBox::clicked, this, [this](bool on) {
    if (FIntro) return;
    FText->Database = on;
    CBoxFields->setEnabled(on);
    if (on) FieldChosen(CBoxFields->currentText());
    EdText->setEnabled(!on);
  });
  connect(CBoxFields, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    if (!FIntro) FieldChosen(f);
  });
  form->addRow(CheckData);
  form->addRow("Field", CBoxFields);
  ShCoFont = Colour([this](TColor c) { FText->Color = c; });
  ShCoBack = Colour([this](TColor c) { FText->BackColor = c; });
  form->addRow("Font", ShCoFont);
  form->addRow("Back", ShCoBack);
  Page("Font", form);
  CBoxFont = FontBox([this](const QString& n) { FText->FontName = n; });
  SpEdHeight = Spin(0, 500, [this](float v) { FText->SetHeight(v); });
  SpEdTextSpace = IntSpin(0, 300, [this](int v) { FText->TextD = v; });
  CkItalic = Check(
      "Italic", [this](bool on) { FText->Italic = on; }, false);
  CkBold = Check(
      "Bold", [this](bool on) { FText->Bold = on; }, false);
  CkUnderline = Check(
      "Underline", [this](bool on) { FText->Underline = on; }, false);
  CkTransparent = Check(
      "Transparent", [this](bool on) { FText->Transparent = on; }, false);
  form->addRow("Name", CBoxFont);
  form->addRow("Height", SpEdHeight);
  form->addRow("Caracter distance", SpEdTextSpace);
  auto* style = new QHBoxLayout;
  for (QCheckBox* b : {CkItalic, CkBold, CkUnderline, CkTransparent}) style->addWidget(b);
  form->addRow("Style", style);
  Page("Position", form);
  // The handler looks the boxes up when it is called, so it can be written before either of them
  // exists.
  const auto p1 = [this](float) { FText->SetP1(Point(SpEdX, SpEdY)); };
  SpEdX = Spin(0, 500, p1);
  SpEdY = Spin(0, 500, p1);
  CbAngle = AngleBox([this](int a) { FText->Angle = a; }, false);
  form->addRow("X:", SpEdX);
  form->addRow("Y:", SpEdY);
  form->addRow("Angle", CbAngle);
}

// The field's name also replaces the element's text, so the label shows that name. The bar code
// dialog differs here: it keeps its number.
void TPropText::FieldChosen(const QString& field) {
  FText->FieldName = field;
  FText->Text = field;
  Redraw();
}

// Loads the element into the controls. UnitSteps comes before the values, so that the height's
// minimum is in place when the height arrives. vdat says whether data is open; without it the
// field list stays unfilled and the DataBase box cannot be used.
void TPropText::Ini(bool vdat) {
  FIntro = true;
  FillLanguage();
  UnitSteps(true);
  LoadFont(FText->FontName);
  EdText->setText(FText->Text);
  ShCoFont->SetColor(FText->Color);
  ShCoBack->SetColor(FText->BackColor);
  SpEdHeight->SetValue(FText->Height());
  SpEdTextSpace->setValue(FText->TextD);
  CkItalic->setChecked(FText->Italic);
  CkBold->setChecked(FText->Bold);
  CkUnderline->setChecked(FText->Underline);
  CkTransparent->setChecked(FText->Transparent);
  SpEdX->SetValue(FText->P1().x);
  SpEdY->SetValue(FText->P1().y);
  LoadAngle(FText->Angle);
  if (vdat) {
    FillFields();
    // The list has to be filled first. A field that is no longer in the data gives -1 and an empty
    // selection, while the element's FieldName stays.
    if (FText->Database) CBoxFields->setCurrentIndex(CBoxFields->findText(FText->FieldName));
    CheckData->setEnabled(true);
    EdText->setEnabled(!FText->Database);
  }
  CheckData->setChecked(FText->Database);
  // Repeats what a click on CheckData would do, since setChecked does not run that handler.
  CBoxFields->setEnabled(FText->Database);
  FIntro = false;
  Redraw();
}

// TProAddText

TProAddText::TProAddText(TPLAddText& text, TPLLab& lab)
    : TPropText(text, lab, "Compound Text Properties"), FAddText(&text) {
  // Relies on the base constructor having made the Text page first, with a form layout as built by
  // Page.
  auto* form = static_cast<QFormLayout*>(Pages->widget(0)->layout());
  EdBefore = new QLineEdit;
  EdAfter = new QLineEdit;
  // Before and after take any text, empty too.
  connect(EdBefore, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (FIntro) return;
    FAddText->Before = t;
    Redraw();
  });
  connect(EdAfter, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (FIntro) return;
    FAddText->After = t;
    Redraw();
  });
  // Row 0 pushes the Text row down to 1, so After at row 2 lands right below it: Before, Text,
  // After, then the data rows.
  form->insertRow(0, "Before", EdBefore);
  form->insertRow(2, "After", EdAfter);
}

void TProAddText::Ini(bool vdat) {
  TPropText::Ini(vdat);
  // The base Ini has cleared the flag again. Without this line, loading the two texts would run
  // their handlers and redraw the label for each.
  FIntro = true;
  EdBefore->setText(FAddText->Before);
  EdAfter->setText(FAddText->After);
  FIntro = false;
}

// TPropCoBar

namespace {
// The type box lists the symbologies in another order than the enumeration.
const TPLBar kBarTypes[] = {baEAN13, baEAN8, baUPCA, baCode39};
}  // namespace

TPropCoBar::TPropCoBar(TPLBarCode& code, TPLLab& lab) : TPropElement(lab, "BarCode Properties"), FCoBar(&code) {
  QFormLayout* form;
  Page("BarCode", form);
  EdNum = new QLineEdit;
  connect(EdNum, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (FIntro || t.isEmpty()) return;
    FCoBar->Code = t;
    Redraw();
  });
  ComBoxType = new QComboBox;
  // The order must be that of kBarTypes, since the selected index picks the type from that array.
  // The items are added before the connection, so the automatic selection of EAN 13 does not
  // change the element.
  ComBoxType->addItems({"EAN 13", "EAN 8", "UPC A", "CODE 39"});
  connect(ComBoxType, &QComboBox::currentIndexChanged, this, [this](int i) {
    // -1 stands for no selection and would reach outside the array.
    if (i < 0) return;
    FCoBar->CodeType = kBarTypes[i];
    Redraw();
  });
  CheckData = new QCheckBox("DataBase");
  CheckData->setEnabled(false);
  CBoxFields = new QComboBox;
  connect(CheckData, &QCheckBox::clicked, this, [this](bool on) {
    if (FIntro) return;
    FCoBar->Database = on;
    CBoxFields->setEnabled(on);
    // With no field to select, the element keeps the FieldName it had, though Database is on.
    if (on && !CBoxFields->currentText().isEmpty()) {
      FCoBar->FieldName = CBoxFields->currentText();
      Redraw();
    }
    EdNum->setEnabled(!on);
  });
  connect(CBoxFields, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    // The number stays; only the field is taken.
    if (FIntro || f.isEmpty()) return;
    FCoBar->FieldName = f;
    Redraw();
  });
  ShCoBar = Colour([this](TColor c) { FCoBar->Color = c; });
  ShCoBack = Colour([this](TColor c) { FCoBar->BackColor = c; });
  form->addRow("Code", EdNum);
  form->addRow("Type", ComBoxType);
  form->addRow(CheckData);
  form->addRow("Field", CBoxFields);
  form->addRow("BarCode", ShCoBar);
  form->addRow("Back", ShCoBack);
  Page("Properties", form);
  SpEdHeight = Spin(0, 500, [this](float v) { FCoBar->SetHeight(v); });
  // A much narrower range than the other boxes; Ini gives it a step of 0.1, so one step leads from
  // the lower to the upper limit.
  SpEdBarWidth = Spin(0.2, 0.3, [this](float v) { FCoBar->SetWidth(v); });
  SpEdLeftMargin = Spin(0, 500, [this](float v) { FCoBar->SetLeftMargin(v); });
  SpEdTopMargin = Spin(0, 500, [this](float v) { FCoBar->SetTopMargin(v); });
  SpEdFontHeight = Spin(0, 500, [this](float v) { FCoBar->SetFontHeight(v); });
  SpEdTextSpace = IntSpin(0, 300, [this](int v) { FCoBar->TextD = v; });
  CkShowNumber = Check(
      "Show Number", [this](bool on) { FCoBar->ShowNumber = on; }, false);
  form->addRow("Height", SpEdHeight);
  form->addRow("Bar Width", SpEdBarWidth);
  form->addRow("L. Margin", SpEdLeftMargin);
  form->addRow("T. Margin", SpEdTopMargin);
  form->addRow("Number H.", SpEdFontHeight);
  form->addRow("Caracter distance", SpEdTextSpace);
  form->addRow(CkShowNumber);
  Page("Position", form);
  // As in the text dialog, either box sends the whole point, read through Point.
  const auto p1 = [this](float) { FCoBar->SetP1(Point(SpEdX, SpEdY)); };
  SpEdX = Spin(0, 500, p1);
  SpEdY = Spin(0, 500, p1);
  CbAngle = AngleBox([this](int a) { FCoBar->Angle = a; }, true);
  form->addRow("X:", SpEdX);
  form->addRow("Y:", SpEdY);
  form->addRow("Angle", CbAngle);
}

// Loads the bar code like the text dialog, but without a raised minimum for the height. The two
// steps set below have to follow UnitSteps, which gives every number box the step for the unit.
void TPropCoBar::Ini(bool vdat) {
  FIntro = true;
  FillLanguage();
  UnitSteps(false);
  SpEdBarWidth->Increment = 0.1;
  SpEdFontHeight->Increment = FPlLab.Units() == unINCH ? 0.01 : 0.1;
  EdNum->setText(FCoBar->Code);
  // Looks for the position of the element's type in the box's order. A type that is not in the
  // array leaves the selection as it was.
  for (int i = 0; i < 4; ++i)
    if (kBarTypes[i] == FCoBar->CodeType) ComBoxType->setCurrentIndex(i);
  ShCoBar->SetColor(FCoBar->Color);
  ShCoBack->SetColor(FCoBar->BackColor);
  SpEdHeight->SetValue(FCoBar->Height());
  SpEdBarWidth->SetValue(FCoBar->Width());
  SpEdLeftMargin->SetValue(FCoBar->LeftMargin());
  SpEdTopMargin->SetValue(FCoBar->TopMargin());
  SpEdFontHeight->SetValue(FCoBar->FontHeight());
  SpEdTextSpace->setValue(FCoBar->TextD);
  CkShowNumber->setChecked(FCoBar->ShowNumber);
  SpEdX->SetValue(FCoBar->P1().x);
  SpEdY->SetValue(FCoBar->P1().y);
  LoadAngle(FCoBar->Angle);
  if (vdat) {
    FillFields();
    if (FCoBar->Database) CBoxFields->setCurrentIndex(CBoxFields->findText(FCoBar->FieldName));
    CheckData->setEnabled(true);
    // The number can be typed only while the code does not come from a field.
    EdNum->setEnabled(!FCoBar->Database);
  }
  CheckData->setChecked(FCoBar->Database);
  CBoxFields->setEnabled(FCoBar->Database);
  FIntro = false;
  Redraw();
}

// TProLin

TProLin::TProLin(TPLLine& line, TPLLab& lab) : TPropElement(lab, "Line Properties"), FLine(&line) {
  QFormLayout* form;
  Page("Line", form);
  // The two ends have separate handlers, so moving one point never writes the other.
  const auto p1 = [this](float) { FLine->SetP1(Point(SpEdX, SpEdY)); };
  const auto p2 = [this](float) { FLine->SetP2(Point(SpEdX2, SpEdY2)); };
  SpEdX = Spin(0, 500, p1);
  SpEdY = Spin(0, 500, p1);
  SpEdX2 = Spin(0, 500, p2);
  SpEdY2 = Spin(0, 500, p2);
  SpEdPenWidth = Spin(0, 5, [this](float v) { FLine->SetPenWidth(v); });
  ShCoLine = Colour([this](TColor c) { FLine->Color = c; });
  auto* first = new QHBoxLayout;
  first->addWidget(SpEdX);
  first->addWidget(SpEdY);
  auto* second = new QHBoxLayout;
  second->addWidget(SpEdX2);
  second->addWidget(SpEdY2);
  form->addRow("First Point", first);
  form->addRow("Second Point", second);
  form->addRow("Pen Width", SpEdPenWidth);
  form->addRow("Color", ShCoLine);
  // With a single page the tab would be a lone title, so the bar is hidden.
  Pages->tabBar()->hide();
}

// Takes no vdat, since a line has no field to choose, and ends without a redraw.
void TProLin::Ini() {
  FIntro = true;
  FillLanguage();
  UnitSteps(false);
  SpEdX->SetValue(FLine->P1().x);
  SpEdY->SetValue(FLine->P1().y);
  SpEdX2->SetValue(FLine->P2().x);
  SpEdY2->SetValue(FLine->P2().y);
  SpEdPenWidth->SetValue(FLine->PenWidth());
  ShCoLine->SetColor(FLine->Color);
  FIntro = false;
}

// TProRect

TProRect::TProRect(TPLRect& rect, TPLLab& lab) : TPropElement(lab, "Rectangle Properties"), FRect(&rect) {
  QFormLayout* form;
  Page("Rectangle", form);
  const auto p1 = [this](float) { FRect->SetP1(Point(SpEdX, SpEdY)); };
  const auto p2 = [this](float) { FRect->SetP2(Point(SpEdX2, SpEdY2)); };
  // Coordinates and radius stop at 200 here, where the line dialog allows 500.
  SpEdX = Spin(0, 200, p1);
  SpEdY = Spin(0, 200, p1);
  SpEdX2 = Spin(0, 200, p2);
  SpEdY2 = Spin(0, 200, p2);
  SpEdPenWidth = Spin(0, 5, [this](float v) { FRect->SetPenWidth(v); });
  SpEdRadio = Spin(0, 200, [this](float v) { FRect->SetRadio(v); });
  ShCoBorder = Colour([this](TColor c) { FRect->BorderColor = c; });
  ShCoBack = Colour([this](TColor c) { FRect->BackColor = c; });
  CkEllipse = Check(
      "Circle", [this](bool on) { FRect->Ellipse = on; }, false);
  auto* first = new QHBoxLayout;
  first->addWidget(SpEdX);
  first->addWidget(SpEdY);
  auto* second = new QHBoxLayout;
  second->addWidget(SpEdX2);
  second->addWidget(SpEdY2);
  form->addRow("First Point", first);
  form->addRow("Second Point", second);
  form->addRow("Pen Width", SpEdPenWidth);
  form->addRow("Radio: ", SpEdRadio);
  form->addRow("Border", ShCoBorder);
  form->addRow("Back", ShCoBack);
  form->addRow(CkEllipse);
  Pages->tabBar()->hide();
}

void TProRect::Ini() {
  FIntro = true;
  FillLanguage();
  UnitSteps(false);
  // In inches every number box gets the step 0.02. That includes the pen width, which is why its
  // 0.1 has to be set again after the loop.
  if (FPlLab.Units() == unINCH)
    for (TDialogSpin* box : findChildren<TDialogSpin*>()) box->Increment = 0.02;
  SpEdPenWidth->Increment = 0.1;
  SpEdX->SetValue(FRect->P1().x);
  SpEdY->SetValue(FRect->P1().y);
  SpEdX2->SetValue(FRect->P2().x);
  SpEdY2->SetValue(FRect->P2().y);
  SpEdPenWidth->SetValue(FRect->PenWidth());
  SpEdRadio->SetValue(FRect->Radio());
  ShCoBorder->SetColor(FRect->BorderColor);
  ShCoBack->SetColor(FRect->BackColor);
  CkEllipse->setChecked(FRect->Ellipse);
  FIntro = false;
}

// TPropSym

namespace {
// The clickable character table. It holds no state: it paints the image that the dialog prepared
// and hands mouse positions back to it. Its fixed 320 x 280 pixels are 16 columns by 14 rows of 20
// pixels, the figures that PaintGrid and GridPress count with.
class TSymbolGrid : public QWidget {
 public:
  explicit TSymbolGrid(TPropSym& owner) : fOwner(owner) { setFixedSize(320, 280); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, fOwner.Bit);
  }
  void mousePressEvent(QMouseEvent* e) override { fOwner.GridPress(int(e->position().x()), int(e->position().y())); }

 private:
  TPropSym& fOwner;
};
}  // namespace

TPropSym::TPropSym(TPLSymbol& symbol, TPLLab& lab) : TPropElement(lab, "Symbol Properties"), FSymbol(&symbol) {
  // A new QImage has undefined contents; PaintGrid fills it when Ini runs, before the dialog is
  // opened.
  Bit = QImage(320, 280, QImage::Format_RGB32);
  QFormLayout* form;
  Page("Symbol", form);
  PaintBox1 = new TSymbolGrid(*this);
  form->addRow(PaintBox1);
  const auto p1 = [this](float) { FSymbol->SetP1(Point(SpEdX, SpEdY)); };
  SpEdX = Spin(0, 500, p1);
  SpEdY = Spin(0, 500, p1);
  auto* at = new QHBoxLayout;
  at->addWidget(SpEdX);
  at->addWidget(SpEdY);
  form->addRow("Position", at);
  ShCoSymbol = Colour([this](TColor c) { FSymbol->Color = c; });
  form->addRow("Color", ShCoSymbol);
  CbAngle = AngleBox([this](int a) { FSymbol->Angle = a; }, false);
  form->addRow("Angle", CbAngle);
  // The table is drawn in the symbol's font, so a new font needs the grid painted again as well as
  // the label.
  CBoxFont = FontBox([this](const QString& n) {
    FSymbol->FontName = n;
    PaintGrid();
  });
  SpEdHeight = Spin(0, 500, [this](float v) { FSymbol->SetHeight(v); });
  form->addRow("Font", CBoxFont);
  form->addRow("Height", SpEdHeight);
  CkBold = Check(
      "Bold", [this](bool on) { FSymbol->Bold = on; }, false);
  form->addRow(CkBold);
  CheckData = new QCheckBox("Extract");
  CheckData->setEnabled(false);
  CBoxFields = new QComboBox;
  // Changes the element's data settings without redrawing the label; the field box below does the
  // same.
  connect(CheckData, &QCheckBox::clicked, this, [this](bool on) {
    if (FIntro) return;
    FSymbol->Database = on;
    CBoxFields->setEnabled(on);
  });
  connect(CBoxFields, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    if (!FIntro) FSymbol->FieldName = f;
  });
  form->addRow("DataBase", CheckData);
  form->addRow("Field", CBoxFields);
  auto* close = new QPushButton("Close");
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  layout()->addWidget(close);
  Pages->tabBar()->hide();
}

// Draws the whole table afresh, with the chosen cell marked. The cells hold the codes 32 to 255 in
// reading order: row 0, column 0 is the space, and row 13, column 15 is 13 * 16 + 15 + 32 = 255.
void TPropSym::PaintGrid() {
  QPainter p(&Bit);
  p.fillRect(Bit.rect(), ToQColor(clSilver));
  QFont font(FSymbol->FontName);
  font.setPixelSize(14);
  p.setFont(font);
  // Painted before the characters, so that the chosen one stays readable on the red. A QRect made
  // from two points includes both, so the mark is 16 pixels wide and high in a cell of 20.
  p.fillRect(QRect(QPoint(c * 20, f * 20), QPoint(c * 20 + 15, f * 20 + 15)), Qt::red);
  p.setPen(Qt::black);
  for (int row = 0; row < 14; ++row)
    for (int col = 0; col < 16; ++col)
      p.drawText(QRect(col * 20, row * 20, 20, 20), Qt::AlignLeft | Qt::AlignTop,
                 QString(QChar(char16_t(row * 16 + col + 32))));
  // Painting on the image is finished before the widget is asked to show it.
  p.end();
  PaintBox1->update();
}

// Turns a position into a cell and the cell into a code. A press at 45, 65 is column 2, row 3, so
// the code is 3 * 16 + 2 + 32 = 82, the letter R. Positions outside the table are dropped, which
// keeps the code within 32 to 255.
void TPropSym::GridPress(int x, int y) {
  if (x < 0 || y < 0 || x >= 320 || y >= 280) return;
  c = x / 20;
  f = y / 20;
  FSymbol->Caracter = char16_t(f * 16 + c + 32);
  PaintGrid();
  Redraw();
}

void TPropSym::Ini(bool vdat) {
  FIntro = true;
  FillLanguage();
  UnitSteps(true);
  LoadFont(FSymbol->FontName);
  const int code = FSymbol->Caracter;
  // The reverse of GridPress: code 82 gives 50, so column 2 and row 3. A code outside the table
  // marks the first cell, but the element keeps its own code until a cell is pressed.
  c = f = 0;
  if (code >= 32 && code <= 255) {
    c = (code - 32) % 16;
    f = (code - 32) / 16;
  }
  SpEdX->SetValue(FSymbol->P1().x);
  SpEdY->SetValue(FSymbol->P1().y);
  ShCoSymbol->SetColor(FSymbol->Color);
  SpEdHeight->SetValue(FSymbol->Height());
  CkBold->setChecked(FSymbol->Bold);
  LoadAngle(FSymbol->Angle);
  CheckData->setChecked(FSymbol->Database);
  CBoxFields->setEnabled(FSymbol->Database);
  if (vdat) {
    // Offers just the fields in which some record holds a boolean.
    FillFields([](const QVariant& v) { return v.typeId() == QMetaType::Bool; });
    if (FSymbol->Database) CBoxFields->setCurrentIndex(CBoxFields->findText(FSymbol->FieldName));
    CheckData->setEnabled(true);
  }
  // Needs the cell worked out above and the element's font, so it stands after both.
  PaintGrid();
  FIntro = false;
  Redraw();
}

// TProIma

TProIma::TProIma(TPLImage& image, TPLLab& lab) : TPropElement(lab, "Image Properties"), FImage(&image) {
  QFormLayout* form;
  Page("Image", form);
  // The limits are the label's own size, taken once when the dialog is built.
  const float w = lab.Measure().Width(), h = lab.Measure().Height();
  const auto p1 = [this](float) { FImage->SetP1(Point(SpEdX, SpEdY)); };
  const auto p2 = [this](float) { FImage->SetP2(Point(SpEdX2, SpEdY2)); };
  SpEdX = Spin(0, w, p1);
  SpEdY = Spin(0, h, p1);
  SpEdX2 = Spin(0, w, p2);
  SpEdY2 = Spin(0, h, p2);
  auto* first = new QHBoxLayout;
  first->addWidget(SpEdX);
  first->addWidget(SpEdY);
  auto* second = new QHBoxLayout;
  second->addWidget(SpEdX2);
  second->addWidget(SpEdY2);
  form->addRow("First Point", first);
  form->addRow("Second Point", second);
  EdImage = new QLineEdit;
  // Unlike the text boxes of the other dialogs, an empty name is passed on too.
  connect(EdImage, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (FIntro) return;
    FImage->SetFileImage(t);
    Redraw();
  });
  auto* pick = new QToolButton;
  pick->setText("...");
  connect(pick, &QToolButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this);
    if (file.isEmpty()) return;
    EdImage->setText(file);
    // The changed text has normally set the file already through the handler above. When the same
    // file is picked again the text does not change and that handler stays silent, so it is set
    // here as well.
    FImage->SetFileImage(file);
    Redraw();
  });
  auto* file = new QHBoxLayout;
  file->addWidget(EdImage);
  file->addWidget(pick);
  form->addRow("Image", file);
  // After a change exactly one of the two can be used.
  CkAspect = Check(
      "AspectRatio",
      [this](bool on) {
        // Switching AspectRatio on locks AutoSize; switching it off frees AutoSize and locks
        // AspectRatio itself. AutoSize does the same the other way round. CkAutoSize is created
        // after this handler, but it is read only when the handler runs.
        FImage->Aspect = on;
        CkAutoSize->setEnabled(!on);
        if (!on) CkAspect->setEnabled(false);
      },
      true);
  CkAutoSize = Check(
      "AutoSize",
      [this](bool on) {
        FImage->AutoSize = on;
        CkAspect->setEnabled(!on);
        // Both boxes are guarded, because setChecked during loading would otherwise run this
        // locking and upset the states that Ini sets.
        if (!on) CkAutoSize->setEnabled(false);
      },
      true);
  form->addRow(CkAspect, CkAutoSize);
  ShCoBorder = Colour([this](TColor c) { FImage->BorderColor = c; });
  SpEdPenWidth = Spin(0, 5, [this](float v) { FImage->SetPenWidth(v); });
  CkShowBorder = Check(
      "Show", [this](bool on) { FImage->ShowBorder = on; }, false);
  form->addRow("Color", ShCoBorder);
  form->addRow("Pen Width", SpEdPenWidth);
  form->addRow(CkShowBorder);
  CheckData = new QCheckBox("Extract");
  CheckData->setEnabled(false);
  CBoxFields = new QComboBox;
  connect(CheckData, &QCheckBox::clicked, this, [this](bool on) {
    if (FIntro) return;
    FImage->Database = on;
    CBoxFields->setEnabled(on);
    Redraw();
  });
  connect(CBoxFields, &QComboBox::currentTextChanged, this, [this](const QString& f) {
    if (FIntro) return;
    FImage->FieldName = f;
    Redraw();
  });
  form->addRow(CheckData);
  form->addRow("Field", CBoxFields);
  Pages->tabBar()->hide();
}

// Loads the image element. The enabled states of AspectRatio and AutoSize are set by hand after
// their checks, since the guarded handlers do not run: AspectRatio is locked when AutoSize is on,
// and AutoSize can be used at the start in any case.
void TProIma::Ini(bool vdat) {
  FIntro = true;
  FillLanguage();
  UnitSteps(false);
  SpEdX->SetValue(FImage->P1().x);
  SpEdY->SetValue(FImage->P1().y);
  SpEdX2->SetValue(FImage->P2().x);
  SpEdY2->SetValue(FImage->P2().y);
  EdImage->setText(FImage->FileImage());
  CkAspect->setChecked(FImage->Aspect);
  CkAutoSize->setChecked(FImage->AutoSize);
  CkAspect->setEnabled(!FImage->AutoSize);
  CkAutoSize->setEnabled(true);
  ShCoBorder->SetColor(FImage->BorderColor);
  SpEdPenWidth->SetValue(FImage->PenWidth());
  CkShowBorder->setChecked(FImage->ShowBorder);
  CheckData->setChecked(FImage->Database);
  CBoxFields->setEnabled(FImage->Database);
  if (vdat) {
    // Offers just the fields in which some record holds a byte array.
    FillFields([](const QVariant& v) { return v.typeId() == QMetaType::QByteArray; });
    if (FImage->Database) CBoxFields->setCurrentIndex(CBoxFields->findText(FImage->FieldName));
    CheckData->setEnabled(true);
  }
  FIntro = false;
}

// TPropPara

TPropPara::TPropPara(TPLParagraph& para, TPLLab& lab) : TPropElement(lab, "Paragraph Properties"), FPara(&para) {
  QFormLayout* form;
  Page("Text", form);
  MemText = new QPlainTextEdit;
  connect(MemText, &QPlainTextEdit::textChanged, this, [this] {
    // The plain text box's signal carries no text, so it is read here; an empty box leaves the
    // element's last text in place.
    const QString t = MemText->toPlainText();
    if (FIntro || t.isEmpty()) return;
    FPara->Text = t;
    Redraw();
  });
  form->addRow(MemText);
  CheckData = new QCheckBox("DataBase");
  CheckData->setEnabled(false);
  CBoxFields = new QComboBox;
  // Shared by the check box and the field list. As with the text element, the field's name takes
  // the place of the paragraph's text.
  const auto field = [this](const QString& f) {
    FPara->FieldName = f;
    FPara->Text = f;
    Redraw();
  };
  connect(CheckData, &QCheckBox::clicked, this, [this, field](bool on) {
    if (FIntro) return;
    FPara->Database = on;
    CBoxFields->setEnabled(on);
    if (on) field(CBoxFields->currentText());
    MemText->setEnabled(!on);
  });
  connect(CBoxFields, &QComboBox::currentTextChanged, this, [this, field](const QString& f) {
    if (!FIntro) field(f);
  });
  form->addRow(CheckData);
  form->addRow("Field", CBoxFields);
  Page("Font", form);
  CBoxFont = FontBox([this](const QString& n) { FPara->FontName = n; }, true);
  SpEdHeight = Spin(0, 500, [this](float v) { FPara->SetHeight(v); });
  ShCoFont = Colour([this](TColor c) { FPara->Color = c; });
  SpEdTextSpace = IntSpin(0, 200, [this](int v) { FPara->TextD = v; });
  CkItalic = Check(
      "Italic", [this](bool on) { FPara->Italic = on; }, false);
  CkBold = Check(
      "Bold", [this](bool on) { FPara->Bold = on; }, false);
  CkUnderline = Check(
      "Underline", [this](bool on) { FPara->Underline = on; }, false);
  SpEdPenWidth = Spin(0, 10, [this](float v) { FPara->SetPenWidth(v); });
  CkShowBorder = Check(
      "Show", [this](bool on) { FPara->ShowBorder = on; }, false);
  form->addRow("Name", CBoxFont);
  form->addRow("Height", SpEdHeight);
  form->addRow("Color", ShCoFont);
  form->addRow("Caracter distance", SpEdTextSpace);
  auto* style = new QHBoxLayout;
  for (QCheckBox* b : {CkItalic, CkBold, CkUnderline}) style->addWidget(b);
  form->addRow("Style", style);
  form->addRow("Pen Width", SpEdPenWidth);
  form->addRow(CkShowBorder);
  Page("Position", form);
  // The group lets one format button be down at a time; pressing one releases the former.
  auto* buttons = new QButtonGroup(this);
  auto* row = new QHBoxLayout;
  // The three arrays go together by index, and the third of them supplies the captions. places
  // holds the addresses of the member pointers, so the loop can fill the members.
  const TTextFormat formats[] = {tfLeft, tfRight, tfCenter, taJustify};
  QToolButton** places[] = {&SBFormatLeft, &SBFormatRight, &SBFormatCenter, &SBFormatJustify};
  const char* texts[] = {"Left", "Right", "Center", "Justify"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton;
    b->setText(texts[i]);
    b->setCheckable(true);
    buttons->addButton(b);
    row->addWidget(b);
    *places[i] = b;
    const TTextFormat format = formats[i];
    connect(b, &QToolButton::toggled, this, [this, format](bool on) {
      // A press raises toggled twice, for the button going down and for the one coming up. Only
      // the one going down may set the format.
      if (!on || FIntro) return;
      FPara->Format = format;
      Redraw();
    });
  }
  form->addRow(row);
  const auto p1 = [this](float) { FPara->SetP1(Point(SpEdX, SpEdY)); };
  const auto p2 = [this](float) { FPara->SetP2(Point(SpEdX2, SpEdY2)); };
  SpEdX = Spin(0, 500, p1);
  SpEdY = Spin(0, 500, p1);
  SpEdX2 = Spin(0, 500, p2);
  SpEdY2 = Spin(0, 500, p2);
  auto* first = new QHBoxLayout;
  first->addWidget(SpEdX);
  first->addWidget(SpEdY);
  auto* second = new QHBoxLayout;
  second->addWidget(SpEdX2);
  second->addWidget(SpEdY2);
  form->addRow("First Point", first);
  form->addRow("Second Point", second);
  ShCoBorder = Colour([this](TColor c) { FPara->BorderColor = c; });
  ShCoBack = Colour([this](TColor c) { FPara->BackColor = c; });
  form->addRow("Border", ShCoBorder);
  form->addRow("Back", ShCoBack);
  CbAngle = AngleBox([this](int a) { FPara->Angle = a; }, false);
  form->addRow("Angle", CbAngle);
}

// Loads the paragraph, with UnitSteps before the values and the field list before the search in
// it, as in the text dialog.
void TPropPara::Ini(bool vdat) {
  FIntro = true;
  FillLanguage();
  UnitSteps(false);
  LoadFont(FPara->FontName);
  MemText->setPlainText(FPara->Text);
  SpEdHeight->SetValue(FPara->Height());
  ShCoFont->SetColor(FPara->Color);
  SpEdTextSpace->setValue(FPara->TextD);
  CkItalic->setChecked(FPara->Italic);
  CkBold->setChecked(FPara->Bold);
  CkUnderline->setChecked(FPara->Underline);
  SpEdPenWidth->SetValue(FPara->PenWidth());
  CkShowBorder->setChecked(FPara->ShowBorder);
  QToolButton* down[] = {SBFormatLeft, SBFormatRight, SBFormatCenter, SBFormatJustify};
  // The format's number is used as the index, so the order of down has to follow the numbering of
  // TTextFormat. Numbers above 3 press Justify.
  down[std::min<int>(FPara->Format, 3)]->setChecked(true);
  SpEdX->SetValue(FPara->P1().x);
  SpEdY->SetValue(FPara->P1().y);
  SpEdX2->SetValue(FPara->P2().x);
  SpEdY2->SetValue(FPara->P2().y);
  ShCoBorder->SetColor(FPara->BorderColor);
  ShCoBack->SetColor(FPara->BackColor);
  LoadAngle(FPara->Angle);
  if (vdat) {
    FillFields();
    if (FPara->Database) CBoxFields->setCurrentIndex(CBoxFields->findText(FPara->FieldName));
    CheckData->setEnabled(true);
    // The memo is closed while the text comes from a field.
    MemText->setEnabled(!FPara->Database);
  }
  CheckData->setChecked(FPara->Database);
  CBoxFields->setEnabled(FPara->Database);
  FIntro = false;
  Redraw();
}

// The openers

std::unique_ptr<TPropElement> NewElementDialog(TPLElement& e, TPLLab& lab, bool dataOpen) {
  // The element's type tag alone justifies the static_casts, so a tag must never be given to an
  // element of another class. Each branch runs Ini before returning, and the caller gets a dialog
  // that is loaded and ready to open.
  switch (e.ElementType()) {
    case deText: {
      auto d = std::make_unique<TPropText>(static_cast<TPLText&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case dePoliText: {
      auto d = std::make_unique<TProAddText>(static_cast<TPLAddText&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case deParagraph: {
      auto d = std::make_unique<TPropPara>(static_cast<TPLParagraph&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case deBar: {
      auto d = std::make_unique<TPropCoBar>(static_cast<TPLBarCode&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case deSymbol: {
      auto d = std::make_unique<TPropSym>(static_cast<TPLSymbol&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case deImage: {
      auto d = std::make_unique<TProIma>(static_cast<TPLImage&>(e), lab);
      d->Ini(dataOpen);
      return d;
    }
    case deLine: {
      auto d = std::make_unique<TProLin>(static_cast<TPLLine&>(e), lab);
      // Lines and rectangles take no data, so dataOpen is not passed on.
      d->Ini();
      return d;
    }
    case deRect: {
      auto d = std::make_unique<TProRect>(static_cast<TPLRect&>(e), lab);
      d->Ini();
      return d;
    }
    default:
      // Other kinds have no dialog; callers have to expect null.
      return nullptr;
  }
}

// Registers the opener that the label calls for an element's properties. The hook refers to the
// label by reference, so the label has to stay at its address while the hook is in use. The dialog
// is modal and is destroyed when it closes; an element without a dialog opens nothing.
void InstallPropertyDialogs(TPLLab& lab) {
  lab.SetPropertiesHook([&lab](TPLElement& e, bool dataOpen) {
    if (auto dialog = NewElementDialog(e, lab, dataOpen)) dialog->exec();
  });
}

}  // namespace printworks

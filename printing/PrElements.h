#pragma once
// The property dialogs of the label's elements, one per kind and one pattern for all: every change of
// a control is written into the element at once and the label redrawn. InstallPropertyDialogs makes a
// label open them from its designer.

#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include "printing/LabDialogs.h"
#include "printing/PLabElements.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QFormLayout;

namespace printworks {

class TPLLab;

// The members every element dialog shares: the label, the loading guard and the controls found in
// more than one of them (those a dialog has not are null).
class TPropElement : public QDialog {
  Q_OBJECT
public:
  TPropElement(TPLLab& lab, const QString& title);
  virtual void FillLanguage() { setWindowTitle(fTitle); }
  // The field list from the label list: every field, or those whose values pass keep.
  void FillFields(const std::function<bool(const QVariant&)>& keep = {});

  TPLLab& FPlLab;
  bool FIntro = false;
  QTabWidget* Pages = nullptr;
  QCheckBox* CheckData = nullptr;
  QComboBox* CBoxFields = nullptr;
  QComboBox* CBoxFont = nullptr;
  QComboBox* CbAngle = nullptr;
  TDialogSpin *SpEdX = nullptr, *SpEdY = nullptr, *SpEdX2 = nullptr, *SpEdY2 = nullptr;
  TDialogSpin *SpEdHeight = nullptr, *SpEdPenWidth = nullptr;

protected:
  // Builders of the shared controls; each writes through set when not loading.
  TDialogSpin* Spin(double min, double max, std::function<void(float)> set, bool guarded = true);
  QSpinBox* IntSpin(int min, int max, std::function<void(int)> set);
  TColorBox* Colour(std::function<void(TColor)> set);
  QCheckBox* Check(const QString& text, std::function<void(bool)> set, bool guarded = true);
  QComboBox* AngleBox(std::function<void(int)> set, bool guarded);
  QComboBox* FontBox(std::function<void(const QString&)> set, bool guarded = false);
  QWidget* Page(const QString& title, QFormLayout*& form);
  // Steps by the label's unit for every float box; the text-height minimum when asked.
  void UnitSteps(bool heightMinimum);
  void LoadAngle(int angle);
  void LoadFont(const QString& name);
  void Redraw();
  // The point of two position boxes, each kept inside its limits.
  static TPoint2D Point(const TDialogSpin* x, const TDialogSpin* y);
  QString fTitle;
};

class TPropText : public TPropElement {
  Q_OBJECT
public:
  TPropText(TPLDataText& text, TPLLab& lab, const QString& title = "Text Properties");
  virtual void Ini(bool vdat);
  TPLDataText* FText;
  QLineEdit* EdText;
  TColorBox *ShCoFont, *ShCoBack;
  QSpinBox* SpEdTextSpace;
  QCheckBox *CkItalic, *CkBold, *CkUnderline, *CkTransparent;

protected:
  void FieldChosen(const QString& field);
};

class TProAddText : public TPropText {
  Q_OBJECT
public:
  TProAddText(TPLAddText& text, TPLLab& lab);
  void Ini(bool vdat) override;
  TPLAddText* FAddText;
  QLineEdit *EdBefore, *EdAfter;
};

class TPropCoBar : public TPropElement {
  Q_OBJECT
public:
  TPropCoBar(TPLBarCode& code, TPLLab& lab);
  void Ini(bool vdat);
  TPLBarCode* FCoBar;
  QLineEdit* EdNum;
  QComboBox* ComBoxType;
  TColorBox *ShCoBar, *ShCoBack;
  TDialogSpin *SpEdBarWidth, *SpEdLeftMargin, *SpEdTopMargin, *SpEdFontHeight;
  QSpinBox* SpEdTextSpace;
  QCheckBox* CkShowNumber;
};

class TProLin : public TPropElement {
  Q_OBJECT
public:
  TProLin(TPLLine& line, TPLLab& lab);
  void Ini();
  TPLLine* FLine;
  TColorBox* ShCoLine;
};

class TProRect : public TPropElement {
  Q_OBJECT
public:
  TProRect(TPLRect& rect, TPLLab& lab);
  void Ini();
  TPLRect* FRect;
  TColorBox *ShCoBorder, *ShCoBack;
  TDialogSpin* SpEdRadio;
  QCheckBox* CkEllipse;
};

class TPropSym : public TPropElement {
  Q_OBJECT
public:
  TPropSym(TPLSymbol& symbol, TPLLab& lab);
  void Ini(bool vdat);
  // A press on the character grid at pixel (x, y).
  void GridPress(int x, int y);
  void PaintGrid();
  TPLSymbol* FSymbol;
  TColorBox* ShCoSymbol;
  QCheckBox* CkBold;
  QWidget* PaintBox1;
  QImage Bit;
  int c = 0, f = 0;
};

class TProIma : public TPropElement {
  Q_OBJECT
public:
  TProIma(TPLImage& image, TPLLab& lab);
  void Ini(bool vdat);
  TPLImage* FImage;
  QLineEdit* EdImage;
  QCheckBox *CkAspect, *CkAutoSize, *CkShowBorder;
  TColorBox* ShCoBorder;
};

class TPropPara : public TPropElement {
  Q_OBJECT
public:
  TPropPara(TPLParagraph& para, TPLLab& lab);
  void Ini(bool vdat);
  TPLParagraph* FPara;
  QPlainTextEdit* MemText;
  TColorBox *ShCoFont, *ShCoBorder, *ShCoBack;
  QSpinBox* SpEdTextSpace;
  QCheckBox *CkItalic, *CkBold, *CkUnderline, *CkShowBorder;
  QToolButton *SBFormatLeft, *SBFormatRight, *SBFormatCenter, *SBFormatJustify;
};

// The dialog of the element's kind, loaded; the caller shows it. Null for a kind without one.
std::unique_ptr<TPropElement> NewElementDialog(TPLElement& element, TPLLab& lab, bool dataOpen);
// Makes the label open each element's dialog, modally, from its designer.
void InstallPropertyDialogs(TPLLab& lab);

}  // namespace printworks

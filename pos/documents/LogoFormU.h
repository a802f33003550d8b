#pragma once
// "Company Logo": places the shop's logo on the till home menu. It works live on the menu's picture:
// every change shows at once behind the dialog; "&OK" stores the picture file, place, size, automatic
// sizing and background colour in the registry ("CompanyLogo"), "&Cancel" stores nothing.

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <functional>
#include <optional>

#include "platform/Form.h"

class TLogoForm : public platform::Form {
  Q_OBJECT
public:
  // `logo` is the home menu's picture control, LogoImage.
  explicit TLogoForm(QLabel* logo, QWidget* owner = nullptr);

  QString fPicPathStr;  // the file stored when the dialog opened
  QString PicPathStr;   // the file to store
  int PH = 0, PL = 0, PT = 0, PW = 0;
  int PColor = 0;       // 0 until a colour is chosen

  QSpinBox* PTopEdit;   // "Top"
  QSpinBox* PLeftEdit;  // "Left"
  QSpinBox* SWEdit;     // "Width"
  QSpinBox* SHEdit;     // "Height"
  QPushButton* LoadButton;      // "&Load Picture.."
  QPushButton* ClearButton;     // "Clear"
  QPushButton* AutoSizeButton;  // "Auto Size"
  QPushButton* OkButton;        // "&OK"
  QPushButton* CancelButton;    // "&Cancel"
  QLabel* Shape1;               // the colour swatch, "Click ME"

  // The colour dialog; tests answer it.
  static std::function<std::optional<QColor>(const QColor& current)> ChooseColour;

  void LoadButtonClick();
  void ClearButtonClick();
  void AutoSizeButtonClick();
  void Shape1Click();
  void OkButtonClick();
  void CancelButtonClick();
  // A box's new value, as typing or its up-down gives it.
  void TopChanged(int value);
  void LeftChanged(int value);
  void WidthChanged(int value);
  void HeightChanged(int value);

  // The picture control's place and size as the menu keeps them.
  static int LogoTop(const QLabel& logo);
  static int LogoLeft(const QLabel& logo);
  static bool LogoAutoSize(const QLabel& logo);

protected:
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetAutoSize(bool on);
  void ShowAutoSizeCaption();
  QLabel* fLogo;
  QString fPictureFolder;
  QPixmap fShownAtOpen;
  bool fLoading = false;
};

// The Windows colour number (red in the low byte) of a colour, and back.
int ColourNumber(const QColor& colour);
QColor ColourOfNumber(int number);

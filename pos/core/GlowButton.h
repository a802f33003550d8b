#pragma once
// The themed push button of the touch screens (the Windows program's glow button): a font colour, a
// picture, and the colours of its pressed, hover and mirror (lower half) states.

#include <QtGui/QColor>
#include <QtWidgets/QPushButton>
#include <optional>

class TAdvGlowButton : public QPushButton {
  Q_OBJECT
public:
  explicit TAdvGlowButton(QWidget* parent = nullptr) : QPushButton(parent) {}
  explicit TAdvGlowButton(const QString& caption, QWidget* parent = nullptr) : QPushButton(caption, parent) {}

  struct TAppearance {
    QColor ColorDown;    // pressed
    QColor ColorHot;     // under the mouse
    QColor ColorMirror;  // lower half
  };
  const TAppearance& Appearance() const { return fAppearance; }
  void SetColorDown(const QColor& c);
  void SetColorHot(const QColor& c);
  void SetColorMirror(const QColor& c);
  QColor FontColor() const { return fFontColor; }
  void SetFontColor(const QColor& c);
  // The picture shown beside the caption.
  void SetPicture(const QPixmap& picture);

private:
  void ApplyStyle();
  TAppearance fAppearance;
  QColor fFontColor = Qt::black;
};

// A colour in the class library's notation: a name such as "clBlack", "$00BBGGRR", or a whole number
// 0x00BBGGRR; nullopt when the text is none of these.
std::optional<QColor> StringToColor(const QString& text);
// A colour number 0x00BBGGRR as a colour.
QColor TColorToQColor(quint32 color);

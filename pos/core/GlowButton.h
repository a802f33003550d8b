#pragma once
// The themed push button of the touch screens (the Windows program's glow button): a font colour, a
// picture beside or above the caption, and the colours of its pressed, hover and mirror (lower half) states.
// A caption that does not fit the button takes more lines, then a smaller font, rather than being cut.

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QPushButton>
#include <optional>

class TAdvGlowButton : public QPushButton {
  Q_OBJECT
  // What the button draws at its present size, in its own coordinates: layout checks read these.
  Q_PROPERTY(QStringList captionLines READ CaptionLines)
  Q_PROPERTY(QFont captionFont READ CaptionFont)
  Q_PROPERTY(QRect captionRect READ CaptionRect)
  Q_PROPERTY(QRect pictureRect READ PictureRect)
  // Where its picture comes from: the icon theme's name for it, or the user's own picture (a product's).
  Q_PROPERTY(QString pictureIcon READ PictureIcon)
  Q_PROPERTY(bool ownPicture READ OwnPicture)
public:
  explicit TAdvGlowButton(QWidget* parent = nullptr);
  explicit TAdvGlowButton(const QString& caption, QWidget* parent = nullptr);

  // Where the picture stands: left of the caption (the default) or above it.
  enum TButtonLayout { blGlyphLeft, blGlyphTop };
  TButtonLayout Layout() const { return fLayout; }
  void SetLayout(TButtonLayout layout);

  // The smallest caption font, in points, before a caption is allowed to overflow.
  static constexpr double kMinCaptionPt = 7;

  QStringList CaptionLines() const { return Face(size()).Lines; }
  QFont CaptionFont() const { return Face(size()).Font; }
  QRect CaptionRect() const { return Face(size()).Text; }
  QRect PictureRect() const { return Face(size()).Picture; }

  QSize sizeHint() const override;
  // Small enough to let a layout squeeze the button as far as its caption can still be fitted.
  QSize minimumSizeHint() const override;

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
  // A picture of the user's own (a product's), shown at its size or smaller; a null one shows none.
  void SetPicture(const QPixmap& picture);
  // A picture of the icon theme, `iconName` being the theme's name for it, drawn at `size` or smaller; a
  // null icon shows none.
  void SetThemePicture(const QIcon& icon, const QString& iconName, const QSize& size);
  QString PictureIcon() const { return fPictureIcon; }
  bool OwnPicture() const { return fOwnPicture; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The picture and caption laid out in a button of `size`.
  struct TFace {
    QRect Picture;
    QStringList Lines;
    QFont Font;
    QRect Text;
  };
  TFace Face(const QSize& size) const;
  QRect ContentRect(const QSize& size) const;
  void ApplyStyle();
  TAppearance fAppearance;
  QColor fFontColor = Qt::black;
  bool fStyled = false;
  TButtonLayout fLayout = blGlyphLeft;
  QString fPictureIcon;
  bool fOwnPicture = false;
};

// A colour in the class library's notation: a name such as "clBlack", "$00BBGGRR", or a whole number
// 0x00BBGGRR; nullopt when the text is none of these.
std::optional<QColor> StringToColor(const QString& text);
// A colour number 0x00BBGGRR as a colour.
QColor TColorToQColor(quint32 color);

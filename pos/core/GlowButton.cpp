/*
 * Lays out and paints a push button's caption and picture so that both fit inside the bevel, and
 * turns its colours into a style sheet. Face does the layout, trying smaller pictures and fonts
 * until the wrapped caption fits; paintEvent and the layout properties both take its result, so a
 * check reads what is painted. The result is not stored, so a changed text, icon, font or size
 * counts at the next call. The size hints rest on the same measurements and must stay in step with
 * Face.
 */
#include "pos/core/GlowButton.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtGui/QIcon>
#include <QtWidgets/QStyleOptionButton>
#include <QtWidgets/QStylePainter>
#include <algorithm>
#include <optional>

namespace {

constexpr int kGap = 4;  // between picture and caption
// Room kept between the caption and the button's bevel.
constexpr int kPadX = 3, kPadY = 2;

// The caption as shown: "&" marks a mnemonic, "&&" is an ampersand.
QString PlainCaption(const QString& text) {
  // Doubled ampersands are parked as character 1 first, or removing the single ones would take
  // them too: "Salt && &Pepper" becomes "Salt & Pepper".
  QString t = text;
  t.replace(QLatin1String("&&"), QString(QChar(1)));
  t.remove('&');
  t.replace(QChar(1), '&');
  return t;
}

// Lines of at most `width` pixels, broken between words; a word wider than that stands on a line of its own.
QStringList Wrap(const QString& text, const QFontMetrics& fm, int width) {
  // An empty paragraph still yields one empty line, so a blank line in the caption keeps its
  // height. Runs of spaces shrink to one.
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
      const QString joined = line.isEmpty() ? word : line + ' ' + word;
      // The first word of a line is taken unmeasured; otherwise a word that is too wide would
      // leave an empty line before it. The caller notices the overflow through Widest.
      if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
        line = joined;
      } else {
        lines << line;
        line = word;
      }
    }
    lines << line;
  }
  return lines;
}

int Widest(const QStringList& lines, const QFontMetrics& fm) {
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  return widest;
}

int TextHeight(qsizetype lines, const QFontMetrics& fm) {
  // The last line needs no leading below it: three lines with a height of 16 and a spacing of 18
  // take 16 + 2 * 18 = 52 pixels.
  return lines <= 0 ? 0 : fm.height() + int(lines - 1) * fm.lineSpacing();
}

// A font sized in pixels reports -1 points; QFontInfo then supplies the point size in use.
double PointSize(const QFont& f) { return f.pointSizeF() > 0 ? f.pointSizeF() : QFontInfo(f).pointSizeF(); }

}  // namespace

// Red is the lowest byte: 0xF0CAA6 gives red A6, green CA and blue F0.
QColor TColorToQColor(quint32 color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

// Names match in any case and surrounding blanks are ignored. "$0000FF" is read as hexadecimal and
// "255" as decimal, and both give red; a lone "$" has no digits and gives nullopt.
std::optional<QColor> StringToColor(const QString& text) {
  static const QHash<QString, quint32> names{
      {"clblack", 0x000000},   {"clmaroon", 0x000080},     {"clgreen", 0x008000},   {"clolive", 0x008080},
      {"clnavy", 0x800000},    {"clpurple", 0x800080},     {"clteal", 0x808000},    {"clgray", 0x808080},
      {"clsilver", 0xC0C0C0},  {"clred", 0x0000FF},        {"cllime", 0x00FF00},    {"clyellow", 0x00FFFF},
      {"clblue", 0xFF0000},    {"clfuchsia", 0xFF00FF},    {"claqua", 0xFFFF00},    {"clwhite", 0xFFFFFF},
      {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xF0CAA6}, {"clcream", 0xF0FBFF}, {"clmedgray", 0xA4A0A0},
  };
  const QString t = text.trimmed();
  const auto named = names.constFind(t.toLower());
  if (named != names.constEnd()) return TColorToQColor(*named);
  bool ok = false;
  const qint64 value = t.startsWith('$') ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
  // System colours (high byte set) have no fixed value outside Windows.
  if (!ok || value < 0 || value > 0xFFFFFF) return std::nullopt;
  return TColorToQColor(quint32(value));
}

// A push button's usual horizontal policy, Minimum, makes sizeHint the narrowest width. Preferred
// lets a layout shrink the button down to minimumSizeHint, where Face can still fit the caption.
TAdvGlowButton::TAdvGlowButton(QWidget* parent) : QPushButton(parent) {
  setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

TAdvGlowButton::TAdvGlowButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

// Both size hints depend on the layout, so the parent layout has to ask again besides the repaint.
void TAdvGlowButton::SetLayout(TButtonLayout layout) {
  fLayout = layout;
  updateGeometry();
  update();
}

// The style decides how much the bevel takes; the padding then makes the rectangle 6 pixels
// narrower and 4 lower. A very small button can give an empty or negative size, in which case Face
// finds no fit.
QRect TAdvGlowButton::ContentRect(const QSize& size) const {
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.rect = QRect(QPoint(0, 0), size);
  return style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(kPadX, kPadY, -kPadX, -kPadY);
}

TAdvGlowButton::TFace TAdvGlowButton::Face(const QSize& size) const {
  const QRect content = ContentRect(size);
  const QString caption = PlainCaption(text());
  const QSize picture = icon().isNull() ? QSize() : iconSize();
  TFace face;
  face.Font = font();
  if (caption.trimmed().isEmpty()) {
    // A picture alone shrinks to the button, keeping its shape.
    const QSize pic = picture.isEmpty() ? QSize() : picture.boundedTo(content.size()).expandedTo(QSize(0, 0));
    // Bounding alone could distort the picture, so it is scaled once more within the bounds: 64 x
    // 32 in a 40 x 40 content is bounded to 40 x 32 and ends as 40 x 20.
    const QSize kept = picture.isEmpty() ? QSize() : picture.scaled(pic, Qt::KeepAspectRatio);
    face.Picture = QRect(content.x() + (content.width() - kept.width()) / 2,
                         content.y() + (content.height() - kept.height()) / 2, kept.width(), kept.height());
    return face;
  }
  QFont f = font();
  const double base = PointSize(f);
  // The picture gives up room first, then the font gets smaller, down to the smallest readable size.
  for (double pt = base;; pt = std::max(kMinCaptionPt, pt - 1)) {
    f.setPointSizeF(pt);
    const QFontMetrics fm(f);
    for (const double scale : {1.0, 0.75, 0.5}) {
      const QSize pic = picture.isEmpty() ? QSize(0, 0) : QSize(int(picture.width() * scale), int(picture.height() * scale));
      const int gap = pic.isEmpty() ? 0 : kGap;
      bool fits = false;
      // Stored before the fit is known, so that when nothing fits the last attempt is returned
      // with lines, font and rectangles that belong together.
      face.Font = f;
      if (fLayout == blGlyphTop) {
        face.Lines = Wrap(caption, fm, content.width());
        const int widest = Widest(face.Lines, fm), textH = TextHeight(face.Lines.size(), fm);
        const int groupH = pic.height() + gap + textH;
        fits = widest <= content.width() && pic.width() <= content.width() && groupH <= content.height();
        const int top = content.y() + (content.height() - groupH) / 2;
        face.Picture = QRect(content.x() + (content.width() - pic.width()) / 2, top, pic.width(), pic.height());
        face.Text = QRect(content.x() + (content.width() - widest) / 2, top + pic.height() + gap, widest, textH);
      } else {
        // The picture and gap come off the width first. If nothing is left, each word gets its own
        // line and the width test below fails, which leads to the next smaller attempt.
        face.Lines = Wrap(caption, fm, content.width() - pic.width() - gap);
        const int widest = Widest(face.Lines, fm), textH = TextHeight(face.Lines.size(), fm);
        const int groupW = pic.width() + gap + widest;
        fits = groupW <= content.width() && std::max(pic.height(), textH) <= content.height();
        const int left = content.x() + (content.width() - groupW) / 2;
        face.Picture = QRect(left, content.y() + (content.height() - pic.height()) / 2, pic.width(), pic.height());
        face.Text = QRect(left + pic.width() + gap, content.y() + (content.height() - textH) / 2, widest, textH);
      }
      if (fits) return face;
    }
    if (pt <= kMinCaptionPt) return face;  // overflows: a layout check names it
  }
}

QSize TAdvGlowButton::sizeHint() const {
  // Beside the picture, the stock hint for one row of icon and text serves. Above it, the caption
  // counts with its own line breaks only, so the preferred size needs no wrapping.
  if (fLayout == blGlyphLeft) return QPushButton::sizeHint();
  const QFontMetrics fm(font());
  const QString caption = PlainCaption(text());
  const QStringList lines = caption.isEmpty() ? QStringList() : caption.split('\n');
  const QSize pic = icon().isNull() ? QSize(0, 0) : iconSize();
  const int gap = pic.isEmpty() || lines.isEmpty() ? 0 : kGap;
  // What the bevel and padding take is measured on a sample button and added to the content: if
  // 400 x 400 leaves 386 x 390, the hint grows by 14 x 10.
  const QSize probe(400, 400);
  return QSize(std::max(pic.width(), Widest(lines, fm)), pic.height() + gap + TextHeight(lines.size(), fm)) +
         (probe - ContentRect(probe).size());
}

QSize TAdvGlowButton::minimumSizeHint() const {
  QFont f = font();
  // This is the last attempt Face makes: the smallest font and half the picture. A font already
  // smaller than the limit keeps its size, as it does there.
  f.setPointSizeF(std::min(PointSize(f), kMinCaptionPt));
  const QFontMetrics fm(f);
  const QString caption = PlainCaption(text());
  const QSize pic = icon().isNull() ? QSize(0, 0) : iconSize() / 2;
  const QStringList words = caption.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  const int gap = pic.isEmpty() || words.isEmpty() ? 0 : kGap;
  const int longest = Widest(words, fm);
  QSize need;
  if (fLayout == blGlyphTop) {
    // The widest word sets the width, since Wrap cannot break inside a word; the height then
    // follows from wrapping the caption at that width.
    const int w = std::max(pic.width(), longest);
    need = QSize(w, pic.height() + gap + TextHeight(words.isEmpty() ? 0 : Wrap(caption, fm, w).size(), fm));
  } else {
    need = QSize(pic.width() + gap + longest,
                 std::max(pic.height(), TextHeight(words.isEmpty() ? 0 : Wrap(caption, fm, longest).size(), fm)));
  }
  const QSize probe(400, 400);
  return need + (probe - ContentRect(probe).size());
}

void TAdvGlowButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  // The style draws the bare button with its hover and pressed look. Left in, its own text and
  // icon would show beneath those painted from Face.
  opt.text.clear();
  opt.icon = QIcon();
  p.drawControl(QStyle::CE_PushButton, opt);
  const TFace face = Face(size());
  if (!icon().isNull() && !face.Picture.isEmpty())
    icon().paint(&p, face.Picture, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  if (face.Lines.isEmpty()) return;
  p.setFont(face.Font);
  // The caption is painted by hand, so the style sheet's colour does not reach it and is chosen
  // again here. Disabled comes first, so a styled button still looks greyed out.
  p.setPen(!isEnabled() ? palette().color(QPalette::Disabled, QPalette::ButtonText)
                        : fStyled ? fFontColor : palette().color(QPalette::ButtonText));
  const QFontMetrics fm(face.Font);
  for (int i = 0; i < face.Lines.size(); ++i)
    p.drawText(QRect(face.Text.x(), face.Text.y() + i * fm.lineSpacing(), face.Text.width(), fm.height()),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, face.Lines.at(i));
}

// Each colour setter rebuilds the whole style sheet. It also marks the button as styled, so from
// then on the caption takes fFontColor, black unless set, instead of the palette's colour.
void TAdvGlowButton::SetColorDown(const QColor& c) {
  fAppearance.ColorDown = c;
  ApplyStyle();
}

void TAdvGlowButton::SetColorHot(const QColor& c) {
  fAppearance.ColorHot = c;
  ApplyStyle();
}

void TAdvGlowButton::SetColorMirror(const QColor& c) {
  fAppearance.ColorMirror = c;
  ApplyStyle();
}

void TAdvGlowButton::SetFontColor(const QColor& c) {
  fFontColor = c;
  ApplyStyle();
}

// The picture's own size becomes the icon size, which is the upper limit for Face. fPictureIcon
// and fOwnPicture are kept exclusive: here the theme name is cleared, in SetThemePicture the
// own-picture mark.
void TAdvGlowButton::SetPicture(const QPixmap& picture) {
  setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  if (!picture.isNull()) setIconSize(picture.size());
  fPictureIcon.clear();
  fOwnPicture = !picture.isNull();
}

void TAdvGlowButton::SetThemePicture(const QIcon& icon, const QString& iconName, const QSize& size) {
  setIcon(icon);
  if (!icon.isNull()) setIconSize(size);
  fPictureIcon = icon.isNull() ? QString() : iconName;
  fOwnPicture = false;
}

// Builds the sheet from all stored colours, because setStyleSheet replaces the former one; a
// colour that is not valid leaves out its rule. The mirror gradient keeps the palette's button
// colour down to the middle and changes at 0.51, which gives a sharp edge.
void TAdvGlowButton::ApplyStyle() {
  fStyled = true;
  QString style = QString("TAdvGlowButton { color: %1;").arg(fFontColor.name());
  if (fAppearance.ColorMirror.isValid())
    style += QString(" background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(button), stop:0.5 "
                     "palette(button), stop:0.51 %1, stop:1 %1);")
                 .arg(fAppearance.ColorMirror.name());
  style += " }";
  if (fAppearance.ColorHot.isValid())
    style += QString(" TAdvGlowButton:hover { background: %1; }").arg(fAppearance.ColorHot.name());
  // A pressed button is usually under the mouse as well, so both rules match. The later one wins,
  // hence pressed has to follow hover.
  if (fAppearance.ColorDown.isValid())
    style += QString(" TAdvGlowButton:pressed { background: %1; }").arg(fAppearance.ColorDown.name());
  setStyleSheet(style);
}

#include "pos/core/GlowButton.h"

#include <QtCore/QHash>
#include <QtGui/QIcon>
#include <optional>

QColor TColorToQColor(quint32 color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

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

void TAdvGlowButton::SetPicture(const QPixmap& picture) {
  setIcon(QIcon(picture));
  if (!picture.isNull()) setIconSize(picture.size());
}

void TAdvGlowButton::ApplyStyle() {
  QString style = QString("TAdvGlowButton { color: %1;").arg(fFontColor.name());
  if (fAppearance.ColorMirror.isValid())
    style += QString(" background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(button), stop:0.5 "
                     "palette(button), stop:0.51 %1, stop:1 %1);")
                 .arg(fAppearance.ColorMirror.name());
  style += " }";
  if (fAppearance.ColorHot.isValid())
    style += QString(" TAdvGlowButton:hover { background: %1; }").arg(fAppearance.ColorHot.name());
  if (fAppearance.ColorDown.isValid())
    style += QString(" TAdvGlowButton:pressed { background: %1; }").arg(fAppearance.ColorDown.name());
  setStyleSheet(style);
}

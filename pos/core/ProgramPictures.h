#pragma once
// The program's pictures. Button pictures come from the Breeze icon theme, which Debian ships as one Qt
// resource file (breeze-icon-theme-rcc); the screens ask for them by the picture names of the original
// program ("QLT_IMG_9", "GLB_IMG_UP") or by purpose ("add"), and one table says which icon each one is.
// The logo and the splash are drawn with the program's name. Without the theme the buttons keep their
// captions, and a button that has none gets the table's.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <span>

class TAdvGlowButton;

namespace pictures {

struct RPicture {
  const char* name;     // what the screens ask for: "QLT_IMG_9"
  const char* icon;     // the theme's name of its icon: "go-home"
  const char* caption;  // what it stands for: "Home"; the caption where the icon cannot be shown
};

// Every picture the screens use.
std::span<const RPicture> Table();
// The row of `name`; nullptr when the table has none.
const RPicture* Find(const QString& name);

// The size a button picture is drawn at; a button that is too small draws it smaller.
inline constexpr QSize kButtonPicture(48, 48);

// Where Debian's breeze-icon-theme-rcc puts the theme.
QString DefaultThemeFile();
// Loads the icon theme from `file` in place of the one loaded before. When the file cannot be read or its
// pictures cannot be drawn, writes one log line that names the file and answers false: icons are null then.
bool LoadTheme(const QString& file);
// The file the theme was loaded from; empty while none is loaded. Loads the default one on first use.
QString ThemeFile();

// The theme's icon of that name, scalable from its largest drawing; null when the theme or the icon is missing.
QIcon ThemeIcon(const QString& iconName);
// The icon of a picture of the table; null when the table has no such picture or the theme is missing.
QIcon Icon(const QString& name);

// Shows the picture `name` on the button. A button without a caption says what it does all the same: in
// its caption when the picture cannot be shown, else in its tooltip.
void ShowOnButton(TAdvGlowButton& button, const QString& name);
// The picture `name` for an image control: drawn for the logos and the splash, else the icon at the button
// picture size; null when there is none.
QPixmap Picture(const QString& name);

// The drawn pictures: the logos "QLT_LOGO_1" to "QLT_LOGO_4" and the splash "QLT_SPLASH"; null for any
// other name.
QPixmap DrawnPicture(const QString& name);

}  // namespace pictures

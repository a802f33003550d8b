#include "pos/core/ProgramPictures.h"

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QResource>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <algorithm>

#include "platform/IniFile.h"
#include "pos/core/GlowButton.h"
#include "pos/core/SplashUnit.h"

namespace pictures {

namespace {

// One row per picture a screen asks for. A picture whose purpose no icon of the theme shows well is left
// out: its button keeps its caption.
constexpr RPicture kPictures[] = {
    // Home screen: the Home page
    {"QLT_IMG_1", "amarok_cart_view", "Point Of Sale"},
    {"QLT_IMG_2", "package-x-generic", "Inventory"},
    {"QLT_IMG_3", "financial-list", "Accounts"},
    {"QLT_IMG_4", "folder-cloud", "The Vosk"},
    {"QLT_IMG_5", "x-office-calendar", "Attendance"},
    {"QLT_IMG_6", "system-users", "Users"},
    {"QLT_IMG_7", "kaddressbook", "Clients"},
    {"QLT_IMG_H_8", "financial-report", "Reports"},
    // the Invoice page
    {"QLT_IMG_14", "input-touchscreen", "Touch"},
    {"QLT_IMG_15", "view-barcode", "Scan"},
    {"QLT_IMG_16", "view-list-details", "Items sold"},
    {"QLT_IMG_17", "office-chart-pie", "Graphs"},
    {"QLT_IMG_18", "preferences-desktop-gestures-touch", "Setup Touch"},
    {"QLT_IMG_19", "document-preview", "Find Invoice"},
    {"QLT_IMG_20", "accessories-calculator", "Cashup"},
    {"QLT_IMG_21", "folder-sync", "Sync"},
    // the Clients page
    {"QLT_IMG_22", "view-history", "History"},
    {"QLT_IMG_23", "list-add-user", "Add Client"},
    {"QLT_IMG_24", "view-financial-account-cash", "Payment"},
    {"QLT_IMG_25", "office-report", "Outstanding"},
    {"QLT_IMG_26", "view-pim-notes", "Summary"},
    {"QLT_IMG_27", "folder-sync", "Sync"},
    // the Inventory page
    {"QLT_IMG_28", "package-x-generic", "Inventory"},
    {"QLT_IMG_29", "task-complete", "Stocktake"},
    {"QLT_IMG_30", "tag", "Promotions"},
    {"QLT_IMG_31", "food", "Recipe"},
    {"QLT_IMG_32", "amarok_cart_add", "Purchase Order"},
    // the Staff page
    {"QLT_IMG_35", "clock", "Clock In"},
    {"QLT_IMG_36", "wallet-open", "Pay Staff"},
    {"QLT_IMG_37", "user-properties", "Staff Details"},
    {"QLT_IMG_38", "dialog-password", "Access"},
    {"QLT_IMG_39", "view-calendar-time-spent", "Hours Worked"},
    {"QLT_IMG_40", "x-office-calendar", "Attendance"},
    {"QLT_IMG_41", "user-online", "Clocked In"},
    // the Accounts page
    {"QLT_IMG_42", "financial-account", "Back Office"},
    {"QLT_IMG_43", "wallet-open", "Pay Supplier"},
    {"QLT_IMG_44", "view-financial-account-cash", "Receive Payment"},
    {"QLT_IMG_45", "office-chart-line", "Profit and Loss"},
    {"QLT_IMG_46", "view-financial-account-edit", "Expense"},
    {"QLT_IMG_47", "office-chart-pie", "Graphs"},
    {"QLT_IMG_48", "folder-sync", "Sync"},
    // The Vosk page
    {"QLT_IMG_8", "smartphone", "In-Store Apps"},
    {"QLT_IMG_49", "backup", "Backup"},
    {"QLT_IMG_52", "network-connect", "Sign In"},
    {"QLT_IMG_53", "system-software-update", "Update"},
    {"QLT_IMG_55", "view-pim-journal", "Sync Log"},
    {"QLT_IMG_61", "document-import", "Import"},
    {"QLT_IMG_62", "document-export", "Export"},
    // the Labels page
    {"QLT_IMG_57", "tag-new", "Create Label"},
    {"QLT_IMG_58", "format-list-unordered", "Label List"},
    // the In-Store page
    {"QLT_IMG_59", "network-server", "Start Server"},
    {"QLT_IMG_60", "mail-receive", "Online Orders"},
    {"QLT_IMG_63", "smartphone", "Android App"},
    {"QLT_IMG_64", "input-tablet", "In-Store App"},
    // the Supplier page
    {"QLT_IMG_65", "view-history", "History"},
    {"QLT_IMG_66", "address-book-new", "Add Supplier"},
    {"QLT_IMG_67", "wallet-open", "Payment"},
    {"QLT_IMG_68", "office-report", "To Settle"},
    {"QLT_IMG_69", "document-edit", "Supplier Invoice"},
    // the bottom bar
    {"QLT_IMG_9", "go-home", "Home"},
    {"QLT_IMG_10", "system-lock-screen", "Lock"},
    {"QLT_IMG_11", "edit-find", "Quick Find"},
    {"QLT_IMG_12", "configure", "Program options"},

    // The key pad's close button
    {"QLT_IMG_70", "window-close", "Close"},
    // The till home menu
    {"QLT_IMG_71", "view-financial-account-cash", "Cash Sale"},
    {"QLT_IMG_72", "document-open", "Reopen"},
    {"QLT_IMG_73", "kaddressbook", "Client"},
    {"QLT_IMG_74", "application-exit", "Exit"},
    {"QLT_IMG_75", "edit-find", "Find"},
    {"QLT_IMG_76", "system-lock-screen", "Lock"},
    {"QLT_IMG_77", "dialog-password", "Set Pass"},
    {"QLT_IMG_78", "clock", "Clock In"},
    {"QLT_IMG_79", "application-menu", "Menu"},
    // The numbered option menu
    {"QLT_IMG_80", "view-list-details", "Items Sold"},
    {"QLT_IMG_81", "document-preview", "Find Invoice"},
    {"QLT_IMG_82", "accessories-calculator", "Cashup"},
    {"QLT_IMG_83", "wallet-open", "Pay Staff"},
    {"QLT_IMG_84", "financial-account", "Back Office"},
    {"QLT_IMG_85", "kaddressbook", "Clients"},
    {"QLT_IMG_86", "package-x-generic", "Inventory"},
    {"QLT_IMG_87", "office-chart-pie", "Graphs"},
    {"QLT_IMG_88", "application-exit", "Exit"},
    // The transactions list
    {"QLT_IMG_92", "view-list-details", "View All"},
    {"QLT_IMG_93", "user-properties", "User Transactions"},
    // The pay-out form
    {"QLT_IMG_95", "address-book-new", "Add Supplier"},
    {"QLT_IMG_96", "wallet-open", "Pay Staff"},
    // The tender options
    {"QLT_IMG_97", "view-financial-account-cash", "Cash Sale"},
    {"QLT_IMG_98", "kaddressbook", "Client"},
    {"QLT_IMG_99", "edit-undo", "Refund"},
    // The reprint form
    {"QLT_IMG_100", "document-print", "Print"},
    {"QLT_IMG_101", "mail-send", "Reprint"},
    // The cash-up
    {"QLT_IMG_102", "view-calendar-day", "Day Totals"},
    {"QLT_IMG_103", "view-financial-account-cash-closed", "Close Shift"},
    {"QLT_IMG_104", "cloud-upload", "Send"},
    // The tender form
    {"QLT_IMG_105", "view-financial-account-cash", "PAY"},
    {"QLT_IMG_106", "emblem-favorite", "Loyalty"},
    {"QLT_IMG_107", "percent", "Discount"},
    // The sales screen
    {"QLT_IMG_108", "go-home", "Home"},
    {"QLT_IMG_109", "application-menu", "Menu"},
    {"QLT_IMG_111", "emblem-favorite", "Loyalty"},
    {"QLT_IMG_112", "view-financial-account-cash", "PAY"},
    {"QLT_IMG_113", "view-list-icons", "Menu"},
    {"QLT_IMG_114", "view-barcode", "Scan"},
    {"QLT_IMG_115", "list-add", "Misc"},
    {"QLT_IMG_118", "percent", "Disc"},
    {"QLT_IMG_119", "format-list-ordered", "QTY"},
    {"QLT_IMG_120", "document-open", "Open"},
    {"QLT_IMG_121", "document-new", "New"},
    {"QLT_IMG_122", "document-save", "Save"},
    {"QLT_IMG_123", "document-print", "Print"},
    {"QLT_IMG_124", "edit-delete", "Remove"},
    {"QLT_IMG_125", "split", "Split"},
    {"QLT_IMG_129", "document-edit", "Modifier"},
    {"QLT_IMG_130", "view-pim-notes", "Note"},
    {"QLT_IMG_131", "document-send", "Send Order"},
    {"QLT_IMG_132", "games-highscores", "Reward"},

    // The stock item editor's toolbar and its category button
    {"new-product", "list-add", "New product"},
    {"new-invoice", "document-new", "New invoice"},
    {"invoices", "document-open", "Invoice..."},
    {"description", "view-pim-notes", "Description"},
    {"discount", "percent", "Discount"},
    {"location", "mark-location", "Location"},
    {"item-codes", "view-barcode", "Stock codes"},
    {"link-products", "insert-link", "Link products..."},
    {"calculator", "accessories-calculator", "Calculator"},
    {"pay-invoice", "wallet-open", "Make payment"},
    {"print-label", "document-print", "Print Label"},
    {"move-stock", "transform-move", "Move Stock"},
    {"category", "view-list-tree", "Category"},

    // Shared by many forms
    {"GLB_IMG_UP", "go-up", "Up"},
    {"GLB_IMG_DOWN", "go-down", "Down"},
    {"GLB_IMG_LEFT", "go-previous", "Back"},
    {"GLB_IMG_RIGHT", "go-next", "Next"},
    {"GLB_IMG_OK", "dialog-ok", "OK"},
    {"GLB_IMG_EXIT", "application-exit", "Exit"},
    {"GLB_IMG_LOCK", "system-lock-screen", "Locked"},
    {"GLB_IMG_SEARCH", "edit-find", "Find"},
    // By purpose, for the forms of our own
    {"home", "go-home", "Home"},
    {"add", "list-add", "Add"},
    {"remove", "edit-delete", "Remove"},
    {"help", "help-contents", "Help"},
    {"date", "view-calendar-day", "Select a date"},
    {"export", "document-export", "Export"},
    {"print", "document-print", "Print"},
};

constexpr const char* kThemeRoot = "/icons/breeze";
constexpr const char* kIndex = ":/icons/breeze/index.theme";

struct RTheme {
  bool tried = false;
  QString file;                          // registered, empty when none is
  QList<QPair<QString, int>> folders;    // "actions/32" and its size
  QHash<QString, QIcon> icons;           // found so far, null for names the theme lacks
};

RTheme& Theme() {
  static RTheme theme;
  return theme;
}

// The folders of the theme and their sizes, as its index names them.
QList<QPair<QString, int>> ReadFolders() {
  const platform::IniFile index(kIndex);
  QList<QPair<QString, int>> folders;
  for (const QString& folder : index.ReadString("Icon Theme", "Directories", {}).split(',', Qt::SkipEmptyParts))
    folders.append({folder.trimmed(), index.ReadInteger(folder.trimmed(), "Size", 0)});
  return folders;
}

void Unload() {
  RTheme& t = Theme();
  if (!t.file.isEmpty()) QResource::unregisterResource(t.file, kThemeRoot);
  t.file.clear();
  t.folders.clear();
  t.icons.clear();
}

void EnsureTheme() {
  if (!Theme().tried) LoadTheme(DefaultThemeFile());
}

QPixmap DrawLogo(const QSize& size) {
  QPixmap pixmap(size);
  QPainter p(&pixmap);
  QLinearGradient g(0, 0, 0, size.height());
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(0xFB, 0xAD, 0x17));
  p.fillRect(pixmap.rect(), g);
  p.setPen(Qt::black);
  QFont f("DejaVu Sans");
  f.setPixelSize(size.height() / 2);
  f.setBold(true);
  p.setFont(f);
  p.drawText(pixmap.rect(), Qt::AlignCenter, "Quelto");
  return pixmap;
}

}  // namespace

std::span<const RPicture> Table() { return kPictures; }

const RPicture* Find(const QString& name) {
  const auto* row = std::find_if(std::begin(kPictures), std::end(kPictures),
                                 [&name](const RPicture& p) { return name == QLatin1String(p.name); });
  return row == std::end(kPictures) ? nullptr : row;
}

QString DefaultThemeFile() { return QStringLiteral("/usr/share/icons/breeze/breeze-icons.rcc"); }

bool LoadTheme(const QString& file) {
  Unload();
  RTheme& t = Theme();
  t.tried = true;
  const auto refuse = [&file](const QString& why) {
    qWarning().noquote() << "The icon theme" << file << why << "- the buttons show their captions";
    return false;
  };
  if (!QFileInfo(file).isFile()) return refuse("is missing");
  // The theme's drawings are SVG: without Qt's SVG plugin (libqt6svg6) none could be drawn.
  if (!QImageReader::supportedImageFormats().contains("svg")) return refuse("cannot be drawn without Qt's SVG plugin");
  if (!QResource::registerResource(file, kThemeRoot)) return refuse("is not a Qt resource file");
  t.file = file;
  t.folders = ReadFolders();
  if (t.folders.isEmpty()) {
    Unload();
    return refuse("has no icon theme index");
  }
  return true;
}

QString ThemeFile() {
  EnsureTheme();
  return Theme().file;
}

QIcon ThemeIcon(const QString& iconName) {
  EnsureTheme();
  RTheme& t = Theme();
  if (t.file.isEmpty() || iconName.isEmpty()) return {};
  if (const auto it = t.icons.constFind(iconName); it != t.icons.constEnd()) return *it;
  // Most drawings of the theme are made for small fixed sizes, which the theme lookup would not enlarge:
  // take the one made for the picture size or the largest there is, and let the SVG engine scale it.
  QString best;
  int bestSize = 0;
  for (const auto& [folder, size] : t.folders) {
    const QString path = QStringLiteral(":%1/%2/%3.svg").arg(kThemeRoot, folder, iconName);
    if (!QFileInfo::exists(path)) continue;
    const bool better = best.isEmpty() || (bestSize < kButtonPicture.height() ? size > bestSize
                                                                                : size >= kButtonPicture.height() &&
                                                                                      size < bestSize);
    if (better) {
      best = path;
      bestSize = size;
    }
  }
  const QIcon icon = best.isEmpty() ? QIcon() : QIcon(best);
  t.icons.insert(iconName, icon);
  return icon;
}

QIcon Icon(const QString& name) {
  const RPicture* row = Find(name);
  return row ? ThemeIcon(QLatin1String(row->icon)) : QIcon();
}

void ShowOnButton(TAdvGlowButton& button, const QString& name) {
  const RPicture* picture = Find(name);
  if (!picture) qWarning().noquote() << "No button picture is named" << name;
  const QIcon icon = Icon(name);
  button.SetThemePicture(icon, picture ? QString::fromLatin1(picture->icon) : QString(), kButtonPicture);
  if (!picture || !button.text().isEmpty()) return;
  if (icon.isNull()) button.setText(QString::fromLatin1(picture->caption));
  else if (button.toolTip().isEmpty()) button.setToolTip(QString::fromLatin1(picture->caption));
}

QPixmap Picture(const QString& name) {
  const QPixmap drawn = DrawnPicture(name);
  if (!drawn.isNull()) return drawn;
  const QIcon icon = Icon(name);
  return icon.isNull() ? QPixmap() : icon.pixmap(kButtonPicture);
}

QPixmap DrawnPicture(const QString& name) {
  if (name == QLatin1String("QLT_SPLASH")) return DrawSplashPicture(QSize(803, 470));
  static const QStringList logos{"QLT_LOGO_1", "QLT_LOGO_2", "QLT_LOGO_3", "QLT_LOGO_4"};
  if (logos.contains(name)) return DrawLogo(QSize(240, 80));
  return {};
}

}  // namespace pictures

#pragma once
// Walks screens of the back office as a curious user would: every action of their menus and every button
// of every tab, one after the other. Whatever would wait for the user is answered at once (a code prompt
// with a supervisor's code, a question with No, a file dialog with Cancel, a modal form closed unopened),
// a window that opens is closed again, and every message is recorded with the place and the command that
// showed it. What is not this walk's to press is left out by the caller.

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <functional>
#include <map>
#include <set>

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "pos/sales/PasswordU.h"

namespace seamwalk {

// A message some command showed, where.
struct RShown {
  QString Place;
  QString Command;
  QString Text;
};

// The dialogs of the walk: nothing waits, everything is recorded.
class TWalkDialogs : public platform::Dialogs {
public:
  explicit TWalkDialogs(QString pSupervisorCode) : fCode(std::move(pSupervisorCode)) {}
  QString Place, Command;
  std::vector<RShown> Shown;
  QStringList Modals;  // the modal forms closed unopened, "class (place: command)"

  int MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons buttons) override {
    Record(text);
    if (buttons & platform::mbNo) return platform::mrNo;
    if (buttons & platform::mbCancel) return platform::mrCancel;
    return platform::mrOk;
  }
  void ShowMessage(const QString& text) override { Record(text); }
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool) override {
    if (!(caption + " " + prompt).contains("user code", Qt::CaseInsensitive)) return false;
    value = fCode;
    return true;
  }
  QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
  QString SelectDirectory(const QString&, const QString&) override { return {}; }
  int ShowModal(platform::Form& form) override {
    // The prompt of an access check gets the supervisor's code, typed and confirmed.
    if (auto* prompt = qobject_cast<TPassword_Form*>(&form); prompt && !prompt->getPassValue) {
      prompt->PassEdit->setText(fCode);
      prompt->Ok_ButtonClick();
      return form.ModalResult();
    }
    Modals << QString("%1 (%2: %3)").arg(QString::fromLatin1(form.metaObject()->className()), Place, Command);
    form.SetModalResult(platform::mrCancel);
    return platform::mrCancel;
  }

private:
  void Record(const QString& text) { Shown.push_back({Place, Command, text}); }
  QString fCode;
};

// The caption x of a message that says that "x" is not available in this version; empty for any other.
inline QString NotAvailableCaption(const QString& text) {
  static const QRegularExpression seam(QStringLiteral("\"(.+?)\" is not available in this version\\."));
  const QRegularExpressionMatch m = seam.match(text);
  return m.hasMatch() ? m.captured(1) : QString();
}

// Runs the commands of the screens given it, one at a time, with the dialogs above installed.
class TWalker {
public:
  explicit TWalker(TWalkDialogs& pDialogs) : fDialogs(pDialogs) {
    // A dialog that does not go through platform::Dialogs would wait for nobody: it is closed and named.
    QObject::connect(&fWatchdog, &QTimer::timeout, [this] {
      // A pop-up menu left open (a button's own menu) is only closed: its actions are walked apart.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (QWidget* modal = QApplication::activeModalWidget()) {
        Unscripted << QString("%1 (%2: %3)").arg(QString::fromLatin1(modal->metaObject()->className()),
                                                 fDialogs.Place, fDialogs.Command);
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        else modal->close();
      }
    });
    fWatchdog.start(100);
  }
  // Windows opened around the walk that must stay open (the main form, the screen walked).
  QSet<QWidget*> Keep;
  // Called after each command, before the windows it opened are closed (waits for background work).
  std::function<void()> Settle;
  // The dialogs that did not go through platform::Dialogs.
  QStringList Unscripted;
  // Commands that ended with an exception past their screen.
  QStringList Escaped;

  // One command at `place`: run, let the event loop settle, close what it opened.
  void Step(const QString& place, const QString& command, const std::function<void()>& run) {
    const QSet<QWidget*> before = OpenWindows();
    fDialogs.Place = place;
    fDialogs.Command = command;
    try {
      run();
    } catch (const std::exception& e) {
      Escaped << QString("%1: %2: %3").arg(place, command, QString::fromLocal8Bit(e.what()));
    }
    for (int i = 0; i < 3; ++i) QTest::qWait(5);
    if (Settle) Settle();
    for (QWidget* w : OpenWindows())
      if (!before.contains(w) && !Keep.contains(w)) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }

  // Every action of the screen's menus (its menu bars, sub-menus and pop-up menus), in their order, but
  // those whose object name or text is in `skip`. The screen is shown again when a command closed it.
  void WalkMenus(const QString& place, QWidget* screen, const QStringList& skip = {}) {
    for (const QPointer<QAction>& a : Actions(screen)) {
      if (!a || skip.contains(a->objectName()) || skip.contains(Plain(a->text()))) continue;
      if (!a->isEnabled()) continue;
      Step(place, "menu " + Plain(a->text()), [a] {
        if (a) a->trigger();
      });
      ShowAgain(screen);
    }
  }

  // Every button a user can press on the screen, on each page of each of its tab widgets.
  void WalkButtons(const QString& place, QWidget* screen, const QStringList& skip = {}) {
    std::set<const QObject*> pressed;
    const auto pressVisible = [&] {
      QList<QPointer<QAbstractButton>> buttons;
      for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) buttons << b;
      for (const QPointer<QAbstractButton>& b : buttons) {
        if (!b || pressed.count(b.data()) || !Pressable(b) || !b->isVisibleTo(screen) || !b->isEnabled()) continue;
        pressed.insert(b.data());
        const QString caption = Plain(b->text()).isEmpty() ? b->objectName() : Plain(b->text());
        if (skip.contains(caption) || skip.contains(b->objectName())) continue;
        Step(place, "button " + caption, [b] {
          if (b) b->click();
        });
        ShowAgain(screen);
      }
    };
    pressVisible();
    QList<QPointer<QTabWidget>> tabs;
    for (QTabWidget* t : screen->findChildren<QTabWidget*>()) tabs << t;
    for (const QPointer<QTabWidget>& t : tabs)
      for (int i = 0; t && i < t->count(); ++i) {
        if (!t->isTabEnabled(i)) continue;
        Step(place, "tab " + t->tabText(i), [t, i] {
          if (t) t->setCurrentIndex(i);
        });
        ShowAgain(screen);
        pressVisible();
      }
  }

  static QString Plain(QString text) { return text.remove('&').trimmed(); }

private:
  static QSet<QWidget*> OpenWindows() {
    QSet<QWidget*> open;
    for (QWidget* w : QApplication::allWidgets())
      if (w->isWindow() && w->isVisible() && !qobject_cast<QMenu*>(w)) open << w;
    return open;
  }
  static bool Pressable(const QAbstractButton* b) {
    // A button with a menu only opens it: the menu's actions are walked with the menus.
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
      if (push->menu()) return false;
    } else if (const auto* tool = qobject_cast<const QToolButton*>(b)) {
      if (tool->menu()) return false;
    } else {
      return false;
    }
    // The parts of Qt's own widgets (tab scrollers, spin and combo arrows, the menu bar's extension).
    for (QObject* p = b->parent(); p; p = p->parent()) {
      if (qobject_cast<QTabBar*>(p) || qobject_cast<QMenuBar*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
          qobject_cast<QComboBox*>(p) || qobject_cast<QScrollBar*>(p))
        return false;
      if (p->isWidgetType() && static_cast<QWidget*>(p)->isWindow()) break;
    }
    return !b->objectName().startsWith(QLatin1String("qt_"));
  }
  static void Collect(QMenu* menu, QList<QPointer<QAction>>& out, std::set<const QAction*>& seen) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || seen.count(a)) continue;
      seen.insert(a);
      if (a->menu()) Collect(a->menu(), out, seen);
      else out << a;
    }
  }
  static QList<QPointer<QAction>> Actions(QWidget* screen) {
    QList<QPointer<QAction>> out;
    std::set<const QAction*> seen;
    for (QMenuBar* bar : screen->findChildren<QMenuBar*>())
      for (QAction* a : bar->actions())
        if (!a->isSeparator() && a->menu() && !seen.count(a)) {
          seen.insert(a);
          Collect(a->menu(), out, seen);
        }
    // Pop-up menus of their own, the menus of buttons and the actions of widgets that show them as their
    // context menu.
    for (QMenu* m : screen->findChildren<QMenu*>()) Collect(m, out, seen);
    for (QPushButton* b : screen->findChildren<QPushButton*>())
      if (b->menu()) Collect(b->menu(), out, seen);
    for (QToolButton* b : screen->findChildren<QToolButton*>())
      if (b->menu()) Collect(b->menu(), out, seen);
    for (QWidget* w : screen->findChildren<QWidget*>())
      if (w->contextMenuPolicy() == Qt::ActionsContextMenu)
        for (QAction* a : w->actions())
          if (!a->isSeparator() && !a->menu() && !seen.count(a)) {
            seen.insert(a);
            out << a;
          }
    return out;
  }
  static void ShowAgain(QWidget* screen) {
    if (screen && !screen->isVisible()) {
      screen->show();
      QCoreApplication::processEvents();
    }
  }

  TWalkDialogs& fDialogs;
  QTimer fWatchdog;
};

}  // namespace seamwalk

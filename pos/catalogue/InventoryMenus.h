#pragma once
// The inventory screen's menus are filled by many files: a menu or submenu of a caption is made once
// and found again by the next file that adds to it.
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <functional>

namespace inventory {

// The submenu of `pMenu` captioned `pCaption`, made (before `pBefore` when given) if it is not there yet.
inline QMenu* SubMenu(QMenu* pMenu, const QString& pCaption, QAction* pBefore = nullptr) {
  for (QAction* a : pMenu->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  auto* sub = new QMenu(pCaption, pMenu);
  if (pBefore)
    pMenu->insertMenu(pBefore, sub);
  else
    pMenu->addMenu(sub);
  return sub;
}

// The menu bar's menu captioned `pCaption`, made if it is not there yet.
inline QMenu* TopMenu(QMenuBar* pBar, const QString& pCaption) {
  for (QAction* a : pBar->actions())
    if (a->menu() && a->text() == pCaption) return a->menu();
  return pBar->addMenu(pCaption);
}

// An entry of `pMenu` that runs `pRun`, disconnected when `pOwner` goes.
inline QAction* AddMenuItem(QObject* pOwner, QMenu* pMenu, const QString& pCaption, std::function<void()> pRun) {
  QAction* a = pMenu->addAction(pCaption);
  QObject::connect(a, &QAction::triggered, pOwner, [run = std::move(pRun)] { run(); });
  return a;
}

}  // namespace inventory

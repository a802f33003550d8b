/*
 * Creates the labels, inputs and buttons that the editor's tabs are assembled from. Each maker
 * returns a control already owned by the given parent, so the caller only has to place it in a
 * layout and must not delete it. The button makers also take their colours from MainForm when
 * there is one.
 */
#pragma once
// The small makers of the stock item editor's controls: each control gets its name as its object name.

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include "pos/core/DBLookupBox.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/core/ProgramPictures.h"

namespace updprod {

inline QLabel* Cap(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

inline QLineEdit* Edit(QWidget* parent, const char* name, int minWidth = 56) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setMinimumWidth(minWidth);
  return e;
}

// Blocks typing only; code can still fill the box with setText.
inline QLineEdit* ReadOnly(QWidget* parent, const char* name, int minWidth = 56) {
  QLineEdit* e = Edit(parent, name, minWidth);
  e->setReadOnly(true);
  return e;
}

inline QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int minWidth = 56) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->addItems(items);
  c->setMinimumWidth(minWidth);
  // The preferred width comes from the four characters set below, not from the longest entry, so a
  // long entry can't push the layout wider.
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(4);
  return c;
}

inline TDBLookupBox* Lookup(QWidget* parent, const char* name) {
  auto* b = new TDBLookupBox(parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

inline QDateEdit* DateBox(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setCalendarPopup(true);
  // A fixed day/month order with two digits each, whatever the system's own date format is.
  d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  return d;
}

inline TAdvGlowButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
  auto* b = new TAdvGlowButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  if (!hint.isEmpty()) b->setToolTip(hint);
  b->setMinimumHeight(28);
  // The main window may not exist yet; the button then keeps its default colours.
  if (MainForm) MainForm->Set_BtnColors(b, false);
  return b;
}

// A button that shows only a picture of the program's table; its hint says what it does.
inline TAdvGlowButton* Picture(QWidget* parent, const char* name, const char* picture, const QString& hint,
                               int size = 40) {
  auto* b = new TAdvGlowButton(QString(), parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  // A fixed square: unlike the other makers' controls, this one won't grow with its layout.
  b->setFixedSize(size, size);
  if (MainForm) MainForm->Set_BtnColors(b, false);
  pictures::ShowOnButton(*b, QLatin1String(picture));
  return b;
}

}  // namespace updprod

#pragma once
// The on-screen keyboard of the touch screens (the class library's touch keyboard control): big keys that
// type into the entry line that has the focus in the keyboard's window. Two layouts: "NumPad", a numeric
// pad, and "Standard", a full keyboard. The keys never take the focus, so the entry line keeps it.

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QGridLayout;
class QPushButton;

class TTouchKeyboard : public QWidget {
  Q_OBJECT
public:
  explicit TTouchKeyboard(QWidget* parent = nullptr);

  // "NumPad" or "Standard"; any other text is taken as "NumPad".
  QString KeyboardType() const { return fType; }
  void SetKeyboardType(const QString& type);

  // The key whose caption is `caption` in the current layout; nullptr when there is none.
  QPushButton* Key(const QString& caption) const;
  // Edge of a key in pixels: big enough for a finger.
  static constexpr int kKeySize = 64;
  // A smaller edge for a keyboard that shares a full screen of fields (at least 40).
  void SetKeySize(int size);

private:
  // One key: a caption, the key code and the text it types (empty for keys that type no text).
  struct TKeyDef {
    QString Caption;
    int Code;
    QString Text;
    int Row, Col, RowSpan = 1, ColSpan = 1;
  };
  void Build();
  void Press(const TKeyDef& key);
  QPushButton* AddKey(const TKeyDef& key);

  QString fType = QStringLiteral("NumPad");
  int fKeySize = kKeySize;
  bool fShift = false;
  QGridLayout* fGrid = nullptr;
  QList<QPushButton*> fKeys;
};

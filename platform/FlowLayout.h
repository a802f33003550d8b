#pragma once
// A layout that sets its widgets side by side and starts a new row when the width runs out (the class
// library's flow panel). Each row is stretched to the full width; hidden widgets take no room.

#include <QtCore/QList>
#include <QtWidgets/QLayout>

namespace platform {

class FlowLayout : public QLayout {
public:
  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  // Puts the widget at that place in the flow (at the end when the index is past it).
  void insertWidget(int index, QWidget* widget);
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

private:
  // Places the items in `rect` (only measures with apply false); the height used.
  int Arrange(const QRect& rect, bool apply) const;
  QList<QLayoutItem*> fItems;
};

}  // namespace platform

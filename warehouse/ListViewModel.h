#pragma once
// What a list view shows of a list: the rows as they stood at the last refill, each with its text, its
// MemIndex as tag and its check mark by position. Texts are made when a row is drawn, so a refill of a
// long list costs no more than one of a short one.

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>
#include <vector>

namespace warehouse {

class TListViewModel : public QAbstractListModel {
  Q_OBJECT
public:
  using TText = std::function<QString(const QStringList& row)>;
  // `checked`: the positions of the checked items, kept by the form.
  TListViewModel(QList<int>& checked, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Shows `rows` (as the table holds them now) with `text`, at column `tagColumn` their tag.
  void Refill(std::vector<QStringList> rows, int tagColumn, TText text);
  void Clear();
  void RemoveRow(int row);
  // Redraws the check marks after the checked positions changed.
  void ChecksChanged();

  int Count() const { return int(fRows.size()); }
  QString Text(int row) const;
  int Tag(int row) const;
  bool Checked(int row) const { return fChecked.contains(row); }

private:
  QList<int>& fChecked;
  std::vector<QStringList> fRows;
  int fTagColumn = 0;
  TText fText;
};

}  // namespace warehouse

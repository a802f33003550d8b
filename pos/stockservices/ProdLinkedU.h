#pragma once
// "Products linked...": every product bought from two or more suppliers, listed on demand (off the
// screen's thread, as the store may be large) and saved as a text file; "View" opens the link screen.

#include <QtCore/QStringList>
#include <QtCore/QStringListModel>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/Form.h"

class TProdAllLinkedForm : public platform::Form {
  Q_OBJECT
public:
  explicit TProdAllLinkedForm(QWidget* owner = nullptr);
  ~TProdAllLinkedForm() override;

  QLabel* Label1;  // the note: what to press, "Please wait...", then what the list shows
  QPushButton *ViewButton, *ViewAllButton, *SaveButton, *CloseButton;
  QProgressBar* ProgressBar1;
  QListView* ListBox1;
  QStringListModel Lines;

  // "View": the link screen with no product chosen.
  void ViewButtonClick();
  // "View all now": after a question, lists the products with two or more suppliers.
  void ListMultiSupplierProducts();
  // "Save to file": the list's lines to a text file the user names (starting in the home folder).
  void SaveButtonClick();

  // True while the list is being read.
  bool Checking() const { return fChecking; }
  // Told when a listing has ended, listed or failed (tests).
  std::function<void()> OnListed;

private:
  void Finished(const QStringList& lines, const QString& error);
  bool fChecking = false;
  QTimer fTicker;
  std::shared_ptr<std::atomic<int>> fRowsRead;
};

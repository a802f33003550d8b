#pragma once
// "Add product to Button": links a product to one product button of the sales screen's touch pages and
// sets the button's caption, modifier mark, price and print locations, price on the caption and discount.
// The button is the sales screen's ButtonName on its PageNum.

#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TCashForm;

class TProductForm : public platform::Form {
  Q_OBJECT
public:
  explicit TProductForm(TCashForm* cash);

  int ButtonID = 0;         // the product last selected in the list
  bool updateView = false;  // "Show price on button" changed: the page must be drawn again

  QComboBox* cbSearchField;    // the column searched
  QLineEdit* edtSearch;
  QComboBox* cbCategory;
  QPushButton* btnShowAll;     // "&Show All Products"
  QTableWidget* ProductGrid;   // name, retail price, "Sold per qty unit", category
  QLineEdit* edtButtonName;    // the button's caption
  QPushButton* btnSetName;     // "Set Name"
  QLabel* lblProductName;
  QLabel* lblPrice;
  QCheckBox* cbShowPrice;      // "Show price on button"
  QComboBox* cbModifier;       // "Is Modifier": "no" / "yes"
  QPushButton* btnSetModifier;
  QComboBox* cbPriceLocation;  // "Price Per Location"
  QPushButton* btnSetPriceLocation;
  QPushButton* btnClearPriceLocation;
  QComboBox* cbPrintLocation;  // "Send Order To"
  QPushButton* btnSetPrintLocation;
  QPushButton* btnClearPrintLocation;
  QLineEdit* edtDiscPrice;     // the discounted price
  QLineEdit* edtDisc;          // "YES" / "NO"
  QLabel* lblDiscPercent;
  QPushButton* DisButton;      // "Set..." beside "Discounted"
  QPushButton* btnDefineProduct;  // "Define For Product"
  QPushButton* btnDefineGlobal;   // "Define Global"
  QPushButton* OKButton;       // "Link Product to Button"
  QPushButton* CloseButton;
  QLabel* StatusLine;

  // The opener's presets from the button's row; false when the dialog must not be shown (no row, or a
  // sub-menu button, which has been said).
  bool Prepare(TCashForm& cash);
  // "Define For Product" (the product chosen in the list) and "Define Global": the modifier questions.
  void DefineModifiers(bool pGlobal);
  // The products whose name contains `text` (all for an empty text), within the chosen category.
  void FilterProducts(const QString& text);
  void CategoryChanged();
  void ShowAllClick();
  // Selects grid row `row`: product box, price and the status line.
  void ShowLinkStatus(int row);
  void CheckDisc();
  void OKButtonClick();
  void SetNameClick();
  void SetPrintLocation(bool clear);
  void SetPriceLocation(bool clear);
  void ShowPriceClick();
  void SetModifierClick();
  void DisButtonClick();

protected:
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  TCashForm& fCash;
  double fRetail = 0;  // the selected product's retail price
  void LoadLists();
  // Writes one column of the button's row; false (and "Button was not found") when it is missing.
  bool WriteButtonColumn(const char* column, const QVariant& value);
  QString OldCaption() const;
};

// The print locations the dialog offers, in order, and the codes they store.
inline constexpr const char* kPrintLocationNames[] = {"Kitchen 1", "Bar 1", "Kitchen 2", "Bar 2", "Kitchen 3", "Bar 3"};
inline constexpr const char* kPrintLocationCodes[] = {"kitchen", "bar", "kitchen2", "bar2", "kitchen3", "bar3"};

// `text` as a LIKE pattern that matches it anywhere, its own wildcards taken literally (escape '\').
QString ContainsPattern(const QString& text);

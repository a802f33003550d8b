#pragma once
// "Add/Edit item codes": the item codes (barcodes, stock codes, part numbers, bin locations) of one
// product, of one code, of one category or of the whole store, read a page at a time. Codes are added,
// edited, deleted, printed and bulk-prefixed here; the verification box completes the check digit of
// EAN-13, EAN-8 and UPC-A codes. Writes go through the main form's Store_BarCode and Remove_BarCode.

#include <QtCore/QList>
#include <QtCore/QString>

#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/catalogue/ProductFinder.h"
#include "pos/core/DBGrid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class TDBLookupBox;

// The code with its check digit for "EAN 13", "EAN 8" or "UPC A" (the 12 UPC digits, without the "0" put
// in front for the sum); empty when the code is too short for its type, or when one of the digits summed
// is no digit ("Only enter integer numbers!" is shown then). Characters past the summed ones are ignored:
// a typed check digit is replaced, not compared.
QString CheckRetailCode(const QString& code, const QString& type);

namespace itemcodes {

// The code types in the order the boxes offer them.
inline const QStringList& CodeTypes() {
  static const QStringList types{"Bar C", "Stock C", "Part N", "Cost C"};
  return types;
}

// The lists of the editor; every one has the same columns (BARCODEID, PRODUCTID, TYPE, TYPEDESC, BARCODE,
// product name, description, category, prices, quantity, SELPERKILOGRAM, UNIT, MAKER).
finder::RStatement CodesOfProduct(int productId);
finder::RStatement CodesEqualTo(const QString& code);
finder::RStatement AllCodes();
// Codes that start with the text, any case.
finder::RStatement CodesStartingWith(const QString& text);
// Codes of products whose category starts with the text, any case.
finder::RStatement CodesOfCategory(const QString& category);
// The categories of the category box: the union of the category table and the products' categories.
finder::RStatement Categories();

// The code after "Remove leading...": without one leading `prefix` (any case), upper-cased; nullopt when
// the code does not start so or nothing would be left of it.
std::optional<QString> WithoutLeading(const QString& code, const QString& prefix);
// The code after "Add leading...": `leading` + code, upper-cased, when the code starts with `startsWith`
// (letter case counts; an empty text matches none); nullopt otherwise.
std::optional<QString> WithLeading(const QString& code, const QString& leading, const QString& startsWith);

// A code as a list shows it.
struct RShownCode {
  int BarcodeID = 0;
  QString Code;
};
// Rewrites the codes shown, all in one write unit, telling `progress` how far it is now and then; a code
// another till changed meanwhile stays as it is. The number of codes changed.
int RewriteCodes(const QList<RShownCode>& codes, const std::function<std::optional<QString>(const QString&)>& rewrite,
                 const std::function<void(int done, int total)>& progress = {});

// "Stock Code Report": the rows as listed, with the company's name and the time it was made.
platform::Report StockCodeReport(const QString& company, const QDateTime& made, platform::ReportDataSource* rows);

}  // namespace itemcodes

class TPBarcodeForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPBarcodeForm(QWidget* owner = nullptr);
  // The grid lets go of the rows first: their columns are a member, gone before the window closes.
  ~TPBarcodeForm() override;

  // --- "Stock Code Options" ---
  TDBLookupBox* ProductBox;  // "Add item code for..."
  QPushButton* ProductGoButton;
  QComboBox* BarBox;         // "Type"
  QPushButton* AddButton;    // "ADD"
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QPushButton* ViewAllButton;
  QLineEdit* BarCodeEdit;    // "Find item code"
  QLineEdit* SortEdit;       // "Sort by.."
  // --- "Verify barcode " ---
  QLineEdit* VEdit;          // "Enter Barcode"
  QComboBox* ComBoxType;
  QLabel* StatusLabel;       // "Result:"
  QPushButton* ViewButton;   // "V&iew"
  QPushButton* MakeButton;   // "&Make Barcode"
  // --- "View.." ---
  QComboBox* CatComboBox;    // "Sort By Catagorie"
  QPushButton* CatGoButton;
  QLabel* Panel3;            // "Product Information"
  TDBGrid* DBGrid1;
  QMenuBar* MainMenu1;
  QProgressBar* ProgressBar1;  // the bulk edits of a long list

  // The rows the grid shows.
  finder::TFinderRows& Rows() { return *fRows; }
  int CurrentRow() const;
  int SortOrder() const { return sortOrder; }

  // Lists the codes of the product in ProductBox (no product: key -1).
  void updatebox();
  // Lists the codes equal to the code; a picker reads the grid's current product afterwards.
  void LocateTheBarCode(const QString& TheBarCode);
  // Rebuilds the list that is shown.
  void SortCodes();
  // Codes starting with the "Sort by.." text.
  void Filter_bar();
  // The list as shown: printed with PrintF, else previewed.
  void PrintCodes(bool PrintF);
  // The list as shown, laid out as printed.
  platform::PreparedReport PreparedCodes();
  // The product of the grid's current row, 0 when none.
  int CurrentProductID() const;

  // --- Commands ---
  void FindClick();
  void AddClick();
  void EditClick();
  void DeleteClick();
  void ViewAllClick();
  void CategoryClick();
  void ProductGoClick();
  void VerifyChange();
  void ViewTypesClick();
  void MakeBarcodeClick();
  void UpperCaseAll();
  void RemoveLeadingClick();
  void AddLeadingClick();
  void GridCellClick();

protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildLayout();
  // Shows the statement's rows; false (and the error said) when they could not be read.
  bool Show(const finder::RStatement& statement);
  void ProductInfo();
  void SetStatus(const QString& text, const QColor& colour);
  void ProductFromCurrentRow();
  void GoToRow(int row);
  // Every code of the list shown (read whole).
  QList<itemcodes::RShownCode> ShownCodes();
  void RewriteShown(const std::function<std::optional<QString>(const QString&)>& rewrite);
  void Refresh();
  // The edit's write: a changed type moves the row itself, the code goes through Store_BarCode.
  void MoveAndStore(int barcodeId, const QString& oldCode, const QString& oldType, const QString& newCode,
                    const QString& newType, int pid);

  int sortOrder = 2;
  QList<TColumn> fColumns;
  finder::TFinderRows* fRows;
};

// The code-edit dialog: the caller sets the caption, DescLabel, CodeEdit and BarBox and reads CodeEdit and
// BarBox after OK.
class TCodeEditForm : public platform::Form {
  Q_OBJECT
public:
  explicit TCodeEditForm(QWidget* owner = nullptr);
  QLabel* DescLabel;
  QComboBox* BarBox;
  QLineEdit* CodeEdit;
  QPushButton* OKButton;
  QPushButton* CloseButton;

protected:
  void FormShow() override;
};

// "Notes": a free-text note; the caller fills NoteLabel and Memo1 and reads Memo1 after OK.
class QPlainTextEdit;
class TNoteForm : public platform::Form {
  Q_OBJECT
public:
  explicit TNoteForm(QWidget* owner = nullptr);
  QLabel* NoteLabel;
  QPlainTextEdit* Memo1;
  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* ClearButton;

protected:
  void FormShow() override;
};

// "Barcode Types": samples of the code types the verification box knows.
class TVBarcodesForm : public platform::Form {
  Q_OBJECT
public:
  explicit TVBarcodesForm(QWidget* owner = nullptr);
  QLabel* Image1;
  QPushButton* CloseButton;
};

#pragma once
// "Print...": the print chooser of the open sale. The cashier picks the document heading, edits the
// customer details printed under "To:", and prints the sale as a slip, a continuous-paper or an A4
// invoice, e-mails it, prints a picking slip or delivery note, stores it as a quote, sales order or
// lay-by, or takes a lay-by deposit. The printing itself is the sales screen's document printer.

#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class TAdvGlowButton;
class TCashForm;
class TTouchKeyboard;

class TPrintForm : public platform::Form {
  Q_OBJECT
public:
  explicit TPrintForm(TCashForm& cash, QWidget* owner = nullptr);

  // Set by the opener: "quote", "laybuy" or empty for an ordinary sale.
  QString PrintType;

  QComboBox* Heading_Box = nullptr;          // "Document Heading"
  QLineEdit* edtEmail = nullptr;             // "Email"
  TAdvGlowButton* AdvGlowButton9 = nullptr;  // "Send"
  QPlainTextEdit* DetailEdit = nullptr;      // "To:"
  TAdvGlowButton* AdvGlowButton1 = nullptr;  // "Close"
  TAdvGlowButton* AdvGlowButton8 = nullptr;  // "Laybuy Deposit"
  QGroupBox* gbPrint = nullptr;              // "Print"
  TAdvGlowButton* Button1 = nullptr;         // "Cash Slip"
  TAdvGlowButton* AdvGlowButton2 = nullptr;  // "A4"
  TAdvGlowButton* Button2 = nullptr;         // "Dotmatrix"
  TAdvGlowButton* AdvGlowButton3 = nullptr;  // "Picking Slip"
  TAdvGlowButton* AdvGlowButton4 = nullptr;  // "Delivery Note"
  QCheckBox* PreviewBox = nullptr;           // "Preview Document"
  TAdvGlowButton* Button5 = nullptr;         // "Design Cash Slip"
  TAdvGlowButton* Button3 = nullptr;         // "Design Kitchen Slip"
  TAdvGlowButton* Button4 = nullptr;         // "Design Product Label"
  QGroupBox* gbSaveAss = nullptr;            // "Save As..."
  TAdvGlowButton* AdvGlowButton6 = nullptr;  // "Quote"
  TAdvGlowButton* AdvGlowButton5 = nullptr;  // "Sales Order"
  TAdvGlowButton* AdvGlowButton7 = nullptr;  // "Laybuy"
  QCheckBox* cbSasSO = nullptr;              // "Save Picking Slip As Sales Order"
  TTouchKeyboard* TouchKeyboard1 = nullptr;

  // The document kind of a heading index: "quote", "pfinv", "laybuy" or "open".
  static QString GetDocType(int headingIndex);
  QString GetDocType() const;

  void Button1Click();         // "Cash Slip"
  void Button2Click();         // "Dotmatrix"
  void AdvGlowButton2Click();  // "A4"
  void AdvGlowButton9Click();  // "Send"
  void AdvGlowButton3Click();  // "Picking Slip"
  void AdvGlowButton4Click();  // "Delivery Note"
  void AdvGlowButton6Click();  // "Quote"
  void AdvGlowButton5Click();  // "Sales Order"
  void AdvGlowButton7Click();  // "Laybuy"
  void AdvGlowButton8Click();  // "Laybuy Deposit"
  void Button5Click();         // "Design Cash Slip"
  void Button3Click();         // "Design Kitchen Slip"
  void Button4Click();         // "Design Product Label"
  void AdvGlowButton1Click();  // "Close"
  // Enter in the heading list moves on to "Cash Slip".
  void Heading_BoxKeyDown(int key);

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void PrintWith(TAdvGlowButton* button, bool okiFlag, bool a4);
  void SaveAs(const QString& kind);
  void Design(const QString& relativeFile);
  bool eventFilter(QObject* watched, QEvent* event) override;
  TCashForm& fCash;
};

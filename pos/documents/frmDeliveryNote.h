#pragma once
// "Confirm": the delivery note or picking slip of one sale: its items with item codes and amounts, the
// shop's and the client's details, the cashier's notes and the shop's terms, on the slip printer's narrow
// layout or on A4, previewed or printed in copies.

#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <optional>
#include <vector>

#include "platform/Currency.h"
#include "platform/Form.h"
#include "platform/Report.h"
#include "pos/core/GlowButton.h"

namespace delivery {

struct RItemLine {
  QString ItemCode;
  double Quantity = 0;
  QString ProductName;
  std::optional<platform::Currency> Unit;  // none for a line of quantity 0
  platform::Currency Amount;               // the stored line total
};

// The sale's header and item lines; Found false when neither sale table has it.
struct RDocument {
  bool Found = false;
  int OpenTableID = 0;
  QString InvoiceDate;
  std::vector<RItemLine> Lines;
};
RDocument LoadDocument(const QSqlDatabase& db, int openTableId);

// The company's address block from the company information, each part ended by CR LF, the e-mail last.
QString CompanyAddress(const std::function<QString(const QString&)>& field, bool zambia);

// The built-in layouts; both read the item rows of "frxDBDataset1" and the single values by name.
platform::Report SlipLayout();
platform::Report A4Layout();

}  // namespace delivery

class TfrmDelivery : public platform::Form {
  Q_OBJECT
public:
  explicit TfrmDelivery(QWidget* owner = nullptr);

  QString fType = QStringLiteral("delivery");  // "picking" for a picking slip
  int fOpentableID = 0;
  int fClientID = 0;
  QString fInvoiceNumber, fInvoiceDate, fOrderNumber;

  QLabel* lbHeading;
  QLabel* lbClientName;
  QPlainTextEdit* memDeliveryAddress;
  QLabel* lbNotes;
  QPlainTextEdit* memNotes;
  QCheckBox* cbSlipReport;  // "Slip"
  QCheckBox* cbA4;          // "A4"
  QCheckBox* cbPreview;     // "Preview"
  QLineEdit* edtCopies;     // "Copies"
  TAdvGlowButton* AdvGlowButton2;  // "Print"
  TAdvGlowButton* AdvGlowButton1;  // "Exit"
  TAdvGlowButton* Button1;         // "Design"

  // The template files below the program folder.
  QString TemplateFolder() const;
  QString SlipTemplateFile() const;
  QString A4TemplateFile() const;

  // The single values of the layouts, asked by name.
  QVariant DeliveryNoteUserDataasetGetValue(const QString& name) const;
  // False when nothing was printed or previewed (the reason has been shown).
  bool Print_Document(int pOpenTableID, bool pPreview, int pCopies);
  void AdvGlowButton2Click();
  void Button1Click();
  // The copies typed: empty gives 1, a text that is not a number counts as 1.
  static int CopiesOf(const QString& text);

  // The pages prepared last (for the print and the preview).
  platform::PreparedReport LastPages;

protected:
  void FormShow() override;
  void FormClose() override;

private:
  void FormCreate();
  platform::Report ChosenLayout() const;
};

/*
 * Builds the print chooser and turns a button press into a print, a saved document or a lay-by
 * deposit for the sale whose id is in fCash.opentable_ID_Var. FormShow picks the heading and fills
 * the "To:" text; the handlers then read both straight from the controls, so what is on screen at
 * the press is what goes out. The heading's position in the list decides the document kind passed
 * to documents::Print_Invoice. The sales screen is shared by reference, and the deposit path
 * changes its sale id for a while and puts it back. Picking slips, delivery notes and the report
 * designer are reached through hooks that may be unset.
 */
#include "pos/documents/PrintU.h"

#include <QtCore/QFile>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/GlowButton.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SalePrinting.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/TouchKeyboard.h"
#include "pos/tender/TenderModel.h"

namespace {

// Registry section shared by FormShow and FormClose; both must use it, or the remembered choices
// would not be found again.
const QString kPrint = QStringLiteral("Print");

// NoFocus keeps a tap on a button from taking the keyboard focus out of the heading list or a text
// field. Code can still call setFocus on such a button, which Heading_BoxKeyDown relies on.
TAdvGlowButton* MakeButton(QWidget* parent, const char* name, const char* caption, int height = 48) {
  auto* b = new TAdvGlowButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setMinimumHeight(height);
  b->setMinimumWidth(120);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TPrintForm::TPrintForm(TCashForm& cash, QWidget* owner) : Form(owner, Qt::Dialog), fCash(cash) {
  setObjectName(QStringLiteral("PrintForm"));
  setWindowTitle(QStringLiteral("Print..."));
  SetPosition(poOwnerFormCenter);

  Heading_Box = new QComboBox(this);
  Heading_Box->setObjectName(QStringLiteral("Heading_Box"));
  // The order is a contract: GetDocType maps positions 0, 2 and 4, FormShow selects 0 and 4 by
  // number, and the registry stores the position. Add new headings at the end, or saved settings
  // and document kinds will point at the wrong text.
  Heading_Box->addItems({QStringLiteral("QUOTATION"), QStringLiteral("TAX INVOICE"), QStringLiteral("SALES ORDER"),
                         QStringLiteral("INVOICE"), QStringLiteral("LAYBUY"), QStringLiteral("FISCAL TAX INVOICE")});
  Heading_Box->setMinimumHeight(36);
  // A combo box handles key presses itself, so Enter has to be caught in eventFilter before it
  // gets there.
  Heading_Box->installEventFilter(this);
  edtEmail = new QLineEdit(this);
  edtEmail->setObjectName(QStringLiteral("edtEmail"));
  edtEmail->setMinimumHeight(36);
  AdvGlowButton9 = MakeButton(this, "AdvGlowButton9", "Send", 36);
  AdvGlowButton9->setMinimumWidth(80);
  DetailEdit = new QPlainTextEdit(this);
  DetailEdit->setObjectName(QStringLiteral("DetailEdit"));
  AdvGlowButton1 = MakeButton(this, "AdvGlowButton1", "Close");
  AdvGlowButton8 = MakeButton(this, "AdvGlowButton8", "Laybuy Deposit");

  gbPrint = new QGroupBox(QStringLiteral("Print"), this);
  gbPrint->setObjectName(QStringLiteral("gbPrint"));
  Button1 = MakeButton(gbPrint, "Button1", "Cash Slip");
  AdvGlowButton2 = MakeButton(gbPrint, "AdvGlowButton2", "A4");
  Button2 = MakeButton(gbPrint, "Button2", "Dotmatrix");
  AdvGlowButton3 = MakeButton(gbPrint, "AdvGlowButton3", "Picking Slip");
  AdvGlowButton4 = MakeButton(gbPrint, "AdvGlowButton4", "Delivery Note");
  PreviewBox = new QCheckBox(QStringLiteral("Preview Document"), gbPrint);
  PreviewBox->setObjectName(QStringLiteral("PreviewBox"));
  Button5 = MakeButton(gbPrint, "Button5", "Design Cash Slip", 32);
  Button3 = MakeButton(gbPrint, "Button3", "Design Kitchen Slip", 32);
  Button4 = MakeButton(gbPrint, "Button4", "Design Product Label", 32);
  auto* pg = new QGridLayout(gbPrint);
  pg->addWidget(Button1, 0, 0);
  pg->addWidget(AdvGlowButton2, 0, 1);
  pg->addWidget(Button2, 0, 2);
  pg->addWidget(AdvGlowButton3, 1, 0);
  pg->addWidget(AdvGlowButton4, 1, 1);
  pg->addWidget(PreviewBox, 1, 2);
  pg->addWidget(Button5, 2, 0);
  pg->addWidget(Button3, 2, 1);
  pg->addWidget(Button4, 2, 2);

  gbSaveAss = new QGroupBox(QStringLiteral("Save As..."), this);
  gbSaveAss->setObjectName(QStringLiteral("gbSaveAss"));
  AdvGlowButton6 = MakeButton(gbSaveAss, "AdvGlowButton6", "Quote");
  AdvGlowButton5 = MakeButton(gbSaveAss, "AdvGlowButton5", "Sales Order");
  AdvGlowButton7 = MakeButton(gbSaveAss, "AdvGlowButton7", "Laybuy");
  cbSasSO = new QCheckBox(QStringLiteral("Save Picking Slip As Sales Order"), gbSaveAss);
  cbSasSO->setObjectName(QStringLiteral("cbSasSO"));
  auto* sg = new QGridLayout(gbSaveAss);
  sg->addWidget(AdvGlowButton6, 0, 0);
  sg->addWidget(AdvGlowButton5, 0, 1);
  sg->addWidget(AdvGlowButton7, 0, 2);
  sg->addWidget(cbSasSO, 1, 0, 1, 3);

  TouchKeyboard1 = new TTouchKeyboard(this);
  TouchKeyboard1->setObjectName(QStringLiteral("TouchKeyboard1"));
  TouchKeyboard1->SetKeyboardType(QStringLiteral("Standard"));

  auto* left = new QGridLayout;
  left->addWidget(new QLabel(QStringLiteral("Document Heading"), this), 0, 0);
  left->addWidget(Heading_Box, 0, 1, 1, 2);
  left->addWidget(new QLabel(QStringLiteral("Email"), this), 1, 0);
  left->addWidget(edtEmail, 1, 1);
  left->addWidget(AdvGlowButton9, 1, 2);
  left->addWidget(new QLabel(QStringLiteral("To:"), this), 2, 0, Qt::AlignTop);
  left->addWidget(DetailEdit, 2, 1, 1, 2);
  auto* closeRow = new QHBoxLayout;
  closeRow->addWidget(AdvGlowButton8);
  closeRow->addStretch();
  closeRow->addWidget(AdvGlowButton1);
  left->addLayout(closeRow, 3, 0, 1, 3);
  left->setColumnStretch(1, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(gbPrint);
  right->addWidget(gbSaveAss);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(TouchKeyboard1, 0, Qt::AlignHCenter);

  // Without a main form the buttons keep their default look; nothing later in the constructor
  // depends on the colours.
  if (MainForm) {
    for (TAdvGlowButton* b : {Button1, Button2, AdvGlowButton1, AdvGlowButton2, AdvGlowButton3, AdvGlowButton4,
                              AdvGlowButton5, AdvGlowButton6, AdvGlowButton7})
      MainForm->Set_BtnColors(b, true);
    MainForm->Set_BtnImage(AdvGlowButton1, QStringLiteral("GLB_IMG_EXIT"), true);
  }
  SetCancelButton(AdvGlowButton1);

  connect(Button1, &QPushButton::clicked, this, &TPrintForm::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TPrintForm::Button2Click);
  connect(AdvGlowButton2, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton2Click);
  connect(AdvGlowButton9, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton9Click);
  connect(AdvGlowButton3, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton3Click);
  connect(AdvGlowButton4, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton4Click);
  connect(AdvGlowButton6, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton6Click);
  connect(AdvGlowButton5, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton5Click);
  connect(AdvGlowButton7, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton7Click);
  connect(AdvGlowButton8, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton8Click);
  connect(Button5, &QPushButton::clicked, this, &TPrintForm::Button5Click);
  connect(Button3, &QPushButton::clicked, this, &TPrintForm::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TPrintForm::Button4Click);
  connect(AdvGlowButton1, &QPushButton::clicked, this, &TPrintForm::AdvGlowButton1Click);
}

// Headings without a kind of their own fall through to "open": index 1, "TAX INVOICE", gives
// "open", while index 2, "SALES ORDER", gives "pfinv". The -1 of a combo box without a selection
// also ends there.
QString TPrintForm::GetDocType(int index) {
  switch (index) {
    case 0: return QStringLiteral("quote");
    case 2: return QStringLiteral("pfinv");
    case 4: return QStringLiteral("laybuy");
    default: return QStringLiteral("open");
  }
}

QString TPrintForm::GetDocType() const { return GetDocType(Heading_Box->currentIndex()); }

// The remembered settings are applied first and PrintType afterwards, so a quote or lay-by
// overrules the heading stored from the last ordinary sale.
void TPrintForm::FormShow() {
  const platform::Registry reg;
  AdvGlowButton8->setVisible(false);
  cbSasSO->setChecked(reg.ReadBool(kPrint, QStringLiteral("SaveAsSalesOrder"), false));
  const int heading = reg.ReadInteger(kPrint, QStringLiteral("Headingindex"), 2);
  // A stored position outside the list falls back to 2: with six headings, 7 or -1 selects "SALES
  // ORDER".
  Heading_Box->setCurrentIndex(heading >= 0 && heading < Heading_Box->count() ? heading : 2);
  Heading_Box->setFocus();
  gbSaveAss->setVisible(true);
  if (PrintType == QLatin1String("quote")) {
    Heading_Box->setCurrentIndex(0);
  } else if (PrintType == QLatin1String("laybuy")) {
    Heading_Box->setCurrentIndex(4);
    // The deposit button was hidden above and comes back just for a chooser opened as a lay-by.
    AdvGlowButton8->setVisible(true);
  }
  // Text saved earlier with this sale wins. The client's own details are a fallback for when that
  // text is blank, so edits made by the cashier are not overwritten.
  DetailEdit->setPlainText(tender::Get_SlipDetail(fCash.opentable_ID_Var));
  const RClientDetails& c = fCash.gClientDetails;
  const QString name = c.Client_Name.trimmed().toUpper();
  // The name is compared trimmed and in capitals, so " Client Sale " counts as the anonymous
  // client and leaves the field blank.
  if (DetailEdit->toPlainText().trimmed().isEmpty() && !name.isEmpty() && name != QLatin1String("CLIENT SALE")) {
    QStringList lines{c.Client_Name};
    // A client stored under a phone number would otherwise show it twice: name "0821" with cell
    // "0821" gives one line, not two.
    if (!c.ClientCell.trimmed().isEmpty() && c.ClientCell.trimmed() != c.Client_Name.trimmed()) lines << c.ClientCell;
    if (!c.ClientAddress.trimmed().isEmpty()) lines << c.ClientAddress.trimmed();
    // The empty last entry makes join end the text with a line break, so typing at the end starts
    // on a fresh line.
    lines << QString();
    DetailEdit->setPlainText(lines.join(QLatin1Char('\n')));
  }
}

void TPrintForm::FormClose() {
  // For a quote or lay-by the heading was forced by FormShow, so it is not remembered as the
  // cashier's choice for ordinary sales.
  if (PrintType != QLatin1String("quote") && PrintType != QLatin1String("laybuy")) {
    platform::Registry reg;
    reg.WriteBool(kPrint, QStringLiteral("SaveAsSalesOrder"), cbSasSO->isChecked());
    reg.WriteInteger(kPrint, QStringLiteral("Headingindex"), Heading_Box->currentIndex());
  } else {
    fCash.UpateOpentableComment(fCash.opentable_ID_Var, PrintType);
  }
}

// Saves the "To:" text with the sale before printing, then prints with the heading, kind and
// e-mail address now on the form. The caller passes the button it was pressed on, because that one
// is disabled; the other print buttons stay usable.
void TPrintForm::PrintWith(TAdvGlowButton* button, bool okiFlag, bool a4) {
  tender::Save_SlipDetail(fCash.opentable_ID_Var, DetailEdit->toPlainText());
  // Once per opening of the chooser.
  button->setEnabled(false);
  documents::Print_Invoice(fCash, GetDocType(), Heading_Box->currentText(), DetailEdit->toPlainText(),
                           edtEmail->text(), okiFlag, a4, PreviewBox->isChecked(), false, false, false);
}

// The two flags choose the layout: false/false for the cash slip, true/false for dot matrix,
// true/true for A4.
void TPrintForm::Button1Click() { PrintWith(Button1, false, false); }
void TPrintForm::Button2Click() { PrintWith(Button2, true, false); }
void TPrintForm::AdvGlowButton2Click() { PrintWith(AdvGlowButton2, true, true); }

// Uses the same flags as the A4 button but passes a fixed true where PrintWith passes the "Preview
// Document" box. It bypasses PrintWith, so the "To:" text is not saved here and the button stays
// enabled for another press.
void TPrintForm::AdvGlowButton9Click() {
  documents::Print_Invoice(fCash, GetDocType(), Heading_Box->currentText(), DetailEdit->toPlainText(),
                           edtEmail->text(), true, true, true, false, false, false);
}

void TPrintForm::AdvGlowButton3Click() {
  tender::Save_SlipDetail(fCash.opentable_ID_Var, DetailEdit->toPlainText());
  if (documents::TSalePrintHooks::ShowDelivery)
    documents::TSalePrintHooks::ShowDelivery(fCash, QStringLiteral("picking"), fCash.opentable_ID_Var);
  else TMainForm::ScreenNotAvailable(QStringLiteral("Picking Slip"));
  // Comes after the picking slip because saving as a sales order goes through SaveAs, which closes
  // this form and moves the sales screen on.
  if (cbSasSO->isChecked()) AdvGlowButton5Click();
}

// Shares the ShowDelivery hook with the picking slip; the empty kind, instead of "picking", is
// what asks for a delivery note.
void TPrintForm::AdvGlowButton4Click() {
  tender::Save_SlipDetail(fCash.opentable_ID_Var, DetailEdit->toPlainText());
  if (documents::TSalePrintHooks::ShowDelivery)
    documents::TSalePrintHooks::ShowDelivery(fCash, QString(), fCash.opentable_ID_Var);
  else TMainForm::ScreenNotAvailable(QStringLiteral("Delivery Note"));
}

// Stores the kind as the sale's comment first and gives up if that fails, leaving the chooser open
// with its text intact. The detail text must be saved before fCash.AdvGlowButton8Click runs, since
// the sale id is read from fCash.
void TPrintForm::SaveAs(const QString& kind) {
  if (!fCash.UpateOpentableComment(fCash.opentable_ID_Var, kind)) return;
  tender::Save_SlipDetail(fCash.opentable_ID_Var, DetailEdit->toPlainText());
  close();
  fCash.AdvGlowButton8Click();
}

void TPrintForm::AdvGlowButton6Click() { SaveAs(QStringLiteral("quote")); }
void TPrintForm::AdvGlowButton5Click() { SaveAs(QStringLiteral("pfinv")); }
void TPrintForm::AdvGlowButton7Click() { SaveAs(QStringLiteral("laybuy")); }

void TPrintForm::AdvGlowButton8Click() {
  // Client id 0 means no client is chosen, and a deposit has to be booked to somebody.
  if (fCash.gClientDetails.ClientID == 0) {
    platform::ShowMessage(QStringLiteral("Please select a client"));
    return;
  }
  // The tender form must see a client payment rather than this sale, so the sale id is set aside
  // and replaced by 0 while it is open.
  const int sale = fCash.opentable_ID_Var;
  fCash.SaleState.Process_ClientPayment = 1;
  fCash.opentable_ID_Var = 0;
  RTenderHandOff handOff;
  handOff.ClientPayment = true;
  handOff.DetailMemo = {fCash.gClientDetails.Client_Name,
                        QStringLiteral("Account Status: ") + fCash.gClientDetails.Client_Status};
  try {
    if (TCashFormHooks::ShowTenderForm) TCashFormHooks::ShowTenderForm(fCash, handOff);
  } catch (...) {
    // Put back before rethrowing; otherwise an error in the tender form would leave the sales
    // screen with id 0 in place of its sale.
    fCash.opentable_ID_Var = sale;
    throw;
  }
  // Has to happen before the question below, because PrintWith saves the slip text under
  // fCash.opentable_ID_Var.
  fCash.opentable_ID_Var = sale;
  if (platform::MessageDlg(QStringLiteral("Print receipt and start new sale?"), platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes) {
    // The sale is marked as a lay-by whichever answer is given; "Yes" also prints the cash slip,
    // closes the chooser and moves the sales screen on.
    fCash.UpateOpentableComment(sale, QStringLiteral("laybuy"));
    PrintWith(Button1, false, false);
    close();
    fCash.AdvGlowButton8Click();
  } else {
    fCash.UpateOpentableComment(sale, QStringLiteral("laybuy"));
  }
}

void TPrintForm::Design(const QString& relativeFile) {
  // Changing the shop's report templates is a setup task, not every cashier's.
  if (!MainForm || !MainForm->CheckAccess(documents::kDesignReportsRight, MainForm->The_UserID, true)) {
    platform::ShowMessage(QStringLiteral("You are not allowed to design reports"));
    return;
  }
  QString base = MainForm->theApplocation;
  // Adds the slash if it is not there: "/opt/pos" and "/opt/pos/" both give
  // "/opt/pos/reports/slip/CashSlip.fr3". An empty base is left alone, which makes the path
  // relative to the working directory.
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  const QString file = base + relativeFile;
  // The designer gets an empty name when the template does not exist, so a path that cannot be
  // opened is not passed on.
  if (documents::TSalePrintHooks::DesignReport)
    documents::TSalePrintHooks::DesignReport(QFile::exists(file) ? file : QString());
  else TMainForm::ScreenNotAvailable(QStringLiteral("Report designer"));
}

void TPrintForm::Button5Click() { Design(QStringLiteral("reports/slip/CashSlip.fr3")); }
void TPrintForm::Button3Click() { Design(QStringLiteral("reports/kitchenOrder/KitchenOrder.fr3")); }
void TPrintForm::Button4Click() { Design(QStringLiteral("reports/kitchenOrder/OrderPerProduct.fr3")); }

void TPrintForm::AdvGlowButton1Click() { close(); }

void TPrintForm::Heading_BoxKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) Button1->setFocus();
}

// Returning true keeps Enter from the combo box as well as from the form. Other keys, and events
// of other watched objects, go on to the base class.
bool TPrintForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Heading_Box && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Heading_BoxKeyDown(key);
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

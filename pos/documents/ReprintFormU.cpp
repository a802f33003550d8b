/*
 * Turns a choice such as "Last slip" into a number on the ring of stored slips, reads that slip's
 * text, shows it in a list and fills a print layout from the same text blocks. A new choice, from
 * the combo box or the up and down buttons, runs ComboBox2Change, which leaves three results
 * behind: the list lines, fLayout and gfrxPathNew. Button1Click works from those three, so a load
 * has to come before it; FormShow does the first one. Hooks installed at the end open this dialog
 * and its neighbours from the sales, menu and client screens.
 */
#include "pos/documents/ReprintFormU.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/Report.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/core/MainUnit.h"
#include "pos/core/RegistrySettings.h"
#include "pos/documents/LogoFormU.h"
#include "pos/documents/ReOpenTableUClientDocs.h"
#include "pos/documents/ReprintU.h"
#include "pos/documents/SlipPrinting.h"
#include "pos/documents/SlipReportU.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SelectU.h"

namespace slipreprint {

namespace {
// Applies to each block of a stored slip except the header; a block of exactly 100 lines still
// passes.
constexpr int kMaxSectionLines = 100;
constexpr const char* kNotAvailable = "Slip is not available";
}  // namespace

QString EntryText(int entry) {
  const int k = entry + 1;
  if (k == 1) return QStringLiteral("Last slip");
  QString ending = QStringLiteral("th");
  if (k == 2) ending = QStringLiteral("nd");
  else if (k == 3) ending = QStringLiteral("rd");
  else if (k > 10 && (k % 10 == 1 || k % 10 == 2)) ending = QStringLiteral("nd");
  else if (k > 10 && k % 10 == 3) ending = QStringLiteral("rd");
  return QString::number(k) + ending + QStringLiteral(" last");
}

// The counter names the next slip, so entry 0 is one below it. With the counter at 3, entries 0
// and 1 give slips 2 and 1, and entry 2 gives 0, which wraps to kSlipRing. One wrap is enough
// while the counter is at least 1 and the entry is below kSlipRing: the lowest case, 1 -
// (kSlipRing - 1) - 1, comes back as 1.
int SlipNumberOf(int slipNumber, int entry) {
  int n = slipNumber - entry - 1;
  if (n < 1) n += tender::kSlipRing;
  return n;
}

// Ends in one of three states: OpenError set and Lines empty, Lines holding just the notice, or
// Available true with the full text. Callers must test Available before using Slip, since a
// rejected slip can leave its blocks filled.
RLoadedSlip LoadSlip(const QString& path) {
  RLoadedSlip r;
  if (!QFileInfo::exists(path)) {
    r.Lines << kNotAvailable;
    return r;
  }
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    r.OpenError = "The file " + path + " could not be opened!";
    return r;
  }
  const QByteArray bytes = f.readAll();
  // readAll reports no failure by itself; without this test a broken read would pass for a short
  // or empty slip.
  if (f.error() != QFileDevice::NoError) {
    r.OpenError = "The file " + path + " could not be opened!";
    return r;
  }
  r.Slip = tender::ReadStoredSlip(bytes);
  const QStringList& header = r.Slip.Blocks[0];
  // The first header line decides whether there is a slip at all; a file that yields no header
  // counts as not available, not as an error.
  if (header.isEmpty() || header[0].isEmpty()) {
    r.Lines << kNotAvailable;
    return r;
  }
  for (int b = 1; b < tender::kSlipBlocks; ++b)
    if (r.Slip.Blocks[b].size() > kMaxSectionLines) {
      r.Lines = QStringList{kNotAvailable};
      return r;
    }
  // mid takes what is there, so a header of four lines gives four. These are the same six
  // positions that FillLayout reads.
  r.Lines << header.mid(0, 6);
  const auto& customer = r.Slip.Blocks[1];
  const auto& items = r.Slip.Blocks[2];
  const auto& qty = r.Slip.Blocks[3];
  const auto& totals = r.Slip.Blocks[4];
  const auto& captions = r.Slip.Blocks[5];
  const auto& amounts = r.Slip.Blocks[6];
  r.Lines << QString() << customer << QString();
  r.Lines << "QTY ITEM" + QString(42, ' ') + "TOTAL" << QString();
  // The totals drive the rows, and a total without a matching quantity or item is left out: three
  // totals against two items show two rows.
  for (int i = 0; i < totals.size(); ++i) {
    if (i >= qty.size() || i >= items.size()) continue;
    r.Lines << qty[i] + QString(5, ' ') + items[i] + QString(22, ' ') + totals[i];
  }
  r.Lines << QString() << QString();
  for (int i = 0; i < captions.size() && i < amounts.size(); ++i) r.Lines << captions[i] + QString(14, ' ') + amounts[i];
  // Blocks 8 and 9 are not listed on screen; they reach the layout through FillLayout.
  r.Lines << r.Slip.Blocks[7];
  r.Available = true;
  return r;
}

// The block numbers are the contract with the stored file: 0 is the header, 1 to 7 and 9 go into
// the content record, and 8 goes to a control of its own. A change of order in the file must be
// matched here and in LoadSlip.
void FillLayout(TSlipReport& report, const tender::RStoredSlip& slip, int leftMarginMm) {
  TSlipContent c;
  const QStringList& h = slip.Blocks[0];
  // value() gives an empty string past the end, so a short header leaves labels blank where an
  // index would fail.
  c.LogoLabel = h.value(0);
  c.WebLabel = h.value(1);
  c.WebEnabled = true;
  c.Tel_Label = h.value(2);
  c.Tel_Enabled = true;
  c.LocationLabel = h.value(3);
  c.LoCation2Label = h.value(4);
  c.LoCation2Enabled = true;
  c.DateLabel = h.value(5);
  c.CustomerMemo = slip.Blocks[1];
  c.ProductMemo = slip.Blocks[2];
  c.qrQty = slip.Blocks[3];
  c.PriceT_M = slip.Blocks[4];
  c.TotalsMemo = slip.Blocks[5];
  c.PriceTotals_Memo = slip.Blocks[6];
  c.InfoMemo = slip.Blocks[7];
  c.Comment_Memo = slip.Blocks[9];
  c.LeftMarginMm = leftMarginMm;
  report.Fill(c);
  report.Control("AddressMemo").SetLines(slip.Blocks[8]);
}

}  // namespace slipreprint

// The layout exists from construction on, so Layout() has an object to return even before the
// first load.
TReprintForm::TReprintForm(QWidget* owner) : Form(owner, Qt::Dialog), fLayout(std::make_unique<TSlipReport>()) {
  setObjectName("ReprintForm");
  setWindowTitle("Reprint Slip");
  SetPosition(poOwnerFormCenter);
  resize(620, 640);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName("ComboBox2");
  ComboBox2->setPlaceholderText("Reprint...");
  for (int i = 0; i < tender::kSlipRing; ++i) ComboBox2->addItem(slipreprint::EntryText(i));
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  QFont mono("Monospace");
  mono.setStyleHint(QFont::TypeWriter);
  ListBox1->setFont(mono);
  left->addWidget(ComboBox2);
  left->addWidget(ListBox1, 1);
  outer->addLayout(left, 1);
  auto* side = new QVBoxLayout;
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new TAdvGlowButton(caption, this);
    b->setObjectName(name);
    b->setMinimumSize(150, 48);
    return b;
  };
  AdvGlowButton21 = button("AdvGlowButton21", QString());
  AdvGlowButton22 = button("AdvGlowButton22", QString());
  AdvGlowButton1 = button("AdvGlowButton1", "Quick Print Cash Slip");
  Button2 = button("Button2", "...reprint    or email");
  ExitButton = button("ExitButton", "Exit");
  if (MainForm) {
    MainForm->Set_BtnImage(AdvGlowButton22, "GLB_IMG_DOWN", false);
    MainForm->Set_BtnImage(AdvGlowButton21, "GLB_IMG_UP", false);
    MainForm->Set_BtnImage(AdvGlowButton1, "QLT_IMG_100", false);
    MainForm->Set_BtnImage(Button2, "QLT_IMG_101", false);
    MainForm->Set_BtnImage(ExitButton, "GLB_IMG_EXIT", false);
  }
  side->addWidget(AdvGlowButton21);
  side->addWidget(AdvGlowButton22);
  side->addStretch(1);
  side->addWidget(AdvGlowButton1);
  side->addWidget(Button2);
  side->addWidget(ExitButton);
  outer->addLayout(side);
  SetCancelButton(ExitButton);
  // Connected after the entries were added, so filling the combo box cannot start a load during
  // construction.
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
  connect(AdvGlowButton21, &QAbstractButton::clicked, this, [this] { AdvGlowButton21Click(); });
  connect(AdvGlowButton22, &QAbstractButton::clicked, this, [this] { AdvGlowButton22Click(); });
  connect(AdvGlowButton1, &QAbstractButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QAbstractButton::clicked, this, [this] { Button2Click(); });
  connect(ExitButton, &QAbstractButton::clicked, this, [this] {
    SetModalResult(platform::mrCancel);
  });
}

// Defined here, where TSlipReport is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
TReprintForm::~TReprintForm() = default;

void TReprintForm::FormShow() {
  // With signals blocked, the explicit call below is the one load, whether or not the index was
  // already 0.
  const QSignalBlocker block(ComboBox2);
  ComboBox2->setCurrentIndex(0);
  ListBox1->setFocus();
  ComboBox2Change();
}

void TReprintForm::ComboBox2Change() {
  ListBox1->clear();
  const int entry = ComboBox2->currentIndex();
  if (entry < 0) {
    ListBox1->addItem("Slip is not available");
    return;
  }
  const int n = slipreprint::SlipNumberOf(MainForm ? MainForm->SlipNumber : 1, entry);
  const QString home = MainForm ? MainForm->theApplocation : QString();
  // Built from the same number as the text file, and before any early return, so the stored pages
  // always belong to the current choice.
  gfrxPathNew = QDir(tender::SlipFolder(home)).filePath(QString("Slip_fr%1.fp3").arg(n));
  const slipreprint::RLoadedSlip slip = slipreprint::LoadSlip(tender::SlipFileName(home, n));
  // A fresh layout on each load keeps the previous slip's texts from staying behind when this one
  // cannot be read.
  fLayout = std::make_unique<TSlipReport>();
  if (!slip.OpenError.isEmpty()) {
    platform::ShowMessage(slip.OpenError);
    return;
  }
  ListBox1->addItems(slip.Lines);
  if (slip.Available)
    slipreprint::FillLayout(*fLayout, slip.Slip, RegReadInteger(platform::Registry(), "Slip", "LMargin"));
}

// Up moves towards the newest slip. Changing the index emits the signal that loads the slip, so no
// load is called here.
void TReprintForm::AdvGlowButton21Click() {
  if (ComboBox2->currentIndex() > 0) ComboBox2->setCurrentIndex(ComboBox2->currentIndex() - 1);
}

void TReprintForm::AdvGlowButton22Click() {
  if (ComboBox2->currentIndex() < ComboBox2->count() - 1) ComboBox2->setCurrentIndex(ComboBox2->currentIndex() + 1);
}

void TReprintForm::Button1Click() {
  // Separates a notice or an empty list from a real slip: the notice is one line, while a loaded
  // slip has at least seven, from one header line, the blanks and the column heading.
  if (ListBox1->count() < 4) {
    platform::MessageDlg("There is no information to print!", platform::MsgType::Confirmation, platform::mbYesNo);
    return;
  }
  platform::Registry reg;
  // A reprint never opens the drawer: the drawer-through-printer setting is off while it prints.
  const bool openC = RegReadBool(reg, "Slip", "Open_C");
  if (openC) reg.WriteBool("Slip", "Open_C", false);
  try {
    const QString wanted = RegReadText(reg, "Slip", "thermal");
    const QStringList printers = reprint::InstalledPrinterNames();
    // Falls back to the last installed printer when the configured name matches none; the
    // comparison ignores case.
    QString printer = printers.isEmpty() ? QString() : printers.last();
    for (const QString& p : printers)
      if (p.compare(wanted, Qt::CaseInsensitive) == 0) printer = p;
    // The pages the new slip stored when it was made, else the slip shown here.
    const bool stored = RegReadBool(reg, "CReg", "NewSlip") && QFileInfo::exists(gfrxPathNew);
    platform::PreparedReport pages;
    if (stored) {
      pages = platform::PreparedReport::LoadFromFile(gfrxPathNew);
      // The printer named in the stored pages overrides the one chosen from the settings.
      if (!pages.printerName.isEmpty()) printer = pages.printerName;
    } else {
      fLayout->CutReceipt1 = [] {
        if (MainForm) MainForm->CutReceipt1();
      };
      pages = fLayout->Prepare();
    }
    // A raw slip target can be printed to without an installed printer, so the PDF offer is for
    // the case where neither is there.
    if (printers.isEmpty() && !IsRawSlipTarget(printer)) {
      // Numbered by the choice, not by the slip: the third entry is offered as Slip_copy_3.pdf.
      reprint::OfferPdf(pages, "slip", QString("Slip_copy_%1.pdf").arg(ComboBox2->currentIndex() + 1));
    } else {
      reprint::PrintPages(pages, printer, 1, "QueltoSlipReprint");
      if (!stored) fLayout->QuickRepAfterPrint();
    }
  } catch (const std::exception& e) {
    // The error ends here, so control still reaches the line that switches Open_C back on.
    platform::ShowMessage("The slip could not be printed.\n" + QString::fromUtf8(e.what()));
  }
  if (openC) reg.WriteBool("Slip", "Open_C", true);
  SetModalResult(platform::mrOk);
}

void TReprintForm::Button2Click() {
  TPrintInvForm form(this);
  form.ShowModal();
}

void InstallSaleDocumentScreens() {
  TCashFormHooks::ShowReprintForm = [](TCashForm& cash) {
    TReprintForm form(&cash);
    form.ShowModal();
  };
  SelectLinks.ShowReprintForm = [](TSelectForm& menu) {
    TReprintForm form(&menu);
    form.ShowModal();
  };
  // The client picker's "Print": the reprint dialog on the invoice listed there.
  clients::TClientLinkHooks::ReprintInvoice = [](int invoice) {
    // This hook is handed no owner, so the dialog attaches to whichever modal window is open at
    // that moment.
    TPrintInvForm form(QApplication::activeModalWidget());
    form.InvEdit->setText(QString::number(invoice));
    form.ShowModal();
  };
  SelectLinks.ShowLogoForm = [](TSelectForm& menu) {
    TLogoForm form(menu.LogoImage, &menu);
    form.ShowModal();
  };
  InstallReopenPages();
}

// The receipt question, the document kind and the slip texts the PAY press writes.
#include "pos/tender/ReceiptChoice.h"

#include <QtCore/QFile>
#include <algorithm>
#include <functional>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTableWidget>

#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "platform/TextFile.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SlipText.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;

namespace tender {

namespace {

// Decides whether and as what a sale's document is printed and builds the texts of its slip.
// ReceiptChoice sets printFlag, which DocumentKind reads and may change; SlipTextsBeforeSave calls
// DocumentKind itself, so the receipt question has to come first. Slip texts are kept twice, as
// line lists in the slip object and as CRLF-joined strings in gSlipInfo, and the small line
// helpers feed both. SlipTextsBeforeSave fills the customer and payment texts, SlipTextsAfterSave
// the tax, registration and comment texts. Both append to what is there, so a second run would
// repeat lines.
const QString kCRLF = QStringLiteral("\r\n");

bool SlipBool(const char* name) {
  return RegReadBool(platform::Registry(), QStringLiteral("Slip"), QString::fromLatin1(name));
}

TSlipContent& Slip(TTenderModel& m) {
  // The slip object is made on first use from the sale form and belongs to the model; later calls
  // add to the same one.
  if (!m.SlipText) m.SlipText = std::make_unique<TSlipText>(m.Cash);
  return m.SlipText->Slip;
}

// One report line: label | amount, and the same in gSlipInfo.
void ReportLine(TTenderModel& m, const QString& label, const QString& amount) {
  // Labels and amounts are separate columns matched by position, so each call adds one entry to
  // both, even when a text is empty. An entry added to one side only would shift all later pairs.
  Slip(m).TotalsMemo << label;
  Slip(m).PriceTotals_Memo << amount;
  m.Cash.gSlipInfo.TotalsMemo += label + kCRLF;
  m.Cash.gSlipInfo.PriceTotals_Memo += amount + kCRLF;
}

// infoText replaces the line in gSlipInfo only, for entries worded differently there; when it is
// empty both get the same text.
void InfoLine(TTenderModel& m, const QString& line, const QString& infoText = {}) {
  Slip(m).InfoMemo << line;
  m.Cash.gSlipInfo.InfoMemo += (infoText.isEmpty() ? line : infoText) + kCRLF;
}

void CustomerLine(TTenderModel& m, const QString& line) {
  Slip(m).CustomerMemo << line;
  m.Cash.gSlipInfo.Customer_Memo += line + kCRLF;
}

// A block that fails says so and the press goes on without the rest of that block.
void Block(const std::function<void()>& work) {
  // Lines added before a failure stay on the slip. The handler for the lost link has to stand
  // before the general one, or the general one could take that exception and the press would go
  // on.
  try {
    work();
  } catch (const ELinkLost&) {
    // The press ends with the lost link's own message.
    throw;
  } catch (const std::exception& e) {
    if (MainForm) MainForm->LogError(QStringLiteral("Slip report error ") + QString::fromUtf8(e.what()), -1, "Tender_Press");
    platform::ShowMessage(QStringLiteral("Slip report error"));
  }
}

QString Money(const TTenderModel& m, Currency value) { return m.Symbol() + value.Format(2); }

// Up to 15 significant digits without padding zeros: 15.0 gives "15" and 15.5 gives "15.5".
QString Number(double value) { return QString::number(value, 'g', 15); }

}  // namespace

QString RClientCard::Name() const {
  // Only a wholly empty Company falls back to the person's name. If both names are empty too, the
  // result is a single blank, not an empty string.
  return Company.isEmpty() ? LastName + QLatin1Char(' ') + FirstName : Company;
}

static QStringList NonEmpty(std::initializer_list<QString> parts) {
  QStringList out;
  // Blankness is tested on the trimmed part, but the part itself is kept with its blanks.
  for (const QString& p : parts)
    if (!p.trimmed().isEmpty()) out << p;
  return out;
}

QStringList RClientCard::PostalLines() const { return NonEmpty({PostalAddress, CityPA, PostalCodePA}); }
QStringList RClientCard::PhysicalLines() const { return NonEmpty({Building, PhysicalAddress, CityPH, PostalCodePH}); }
QStringList RClientCard::AddressLines() const {
  switch (ViewAddress) {
    case 1: return PostalLines();
    case 2: return PhysicalLines();
    // Any value other than 1 or 2 lands here. The choice looks at PostalAddress alone, so a client
    // with just a postal city gets the physical lines.
    default: return PostalAddress.isEmpty() ? PhysicalLines() : PostalLines();
  }
}

RClientCard ReadClientCard(int clientId) {
  RClientCard c;
  // Found stays false for id 0, for no connection and for an id without a row; the caller then
  // holds a card of empty texts.
  if (clientId == 0 || !dmDBConnection) return c;
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select COMPANY, LASTNAME, FIRSTNAME, POSTALADDRESS, CITYPA, POSTALCODEPA, BUILDING, "
                        "PHYSICALADDRESS, CITYPH, POSTALCODEPH, TEL, CELL, FAX, EMAIL, COREGNO, ACCNUMBER, VATREGNO, "
                        "LIQUORLICENSE, VIEWADDRESS from CLIENTDETAILS where CLIENTID = ?",
                        {clientId});
  if (!q.next()) return c;
  c.Found = true;
  // The order must match the column list of the select, as values are assigned by position. A
  // column added to one has to be added at the same place in the other.
  QString* fields[] = {&c.Company, &c.LastName, &c.FirstName, &c.PostalAddress, &c.CityPA, &c.PostalCodePA,
                       &c.Building, &c.PhysicalAddress, &c.CityPH, &c.PostalCodePH, &c.Tel, &c.Cell,
                       &c.Fax, &c.Email, &c.CoRegNo, &c.AccNumber, &c.VATRegNo, &c.LiquorLicense};
  int i = 0;
  for (QString* f : fields) *f = q.value(i++).toString();
  // After the 18 texts i is 18, the position of VIEWADDRESS, which therefore has to stay last in
  // the select. A null there reads as 0.
  c.ViewAddress = q.value(i).toInt();
  return c;
}

void ReceiptChoice(TTenderModel& m) {
  // The card terminal is asked only when fInnerTActie is set; otherwise AlwaysPrint alone can skip
  // the question.
  if (m.AlwaysPrint || (MainForm && MainForm->fInnerTActie && TTenderServices::CardTerminal->OverrideRPrompt())) {
    m.printFlag = true;
    return;
  }
  bool yes;
  // A credit note is asked about even when DisplayPromt is off.
  if (m.Cash.gCreditDetails.CreditFlag) {
    yes = platform::MessageDlg(QStringLiteral("Print credit note?"), platform::MsgType::Confirmation,
                               platform::mbYesNo) == platform::mrYes;
  } else if (m.DisplayPromt) {
    yes = platform::MessageDlg(QStringLiteral("Receipt?"), platform::MsgType::Confirmation, platform::mbYesNo) ==
          platform::mrYes;
  } else {
    // With the question switched off, the preset Prompt stands in for the answer.
    yes = m.Prompt;
  }
  m.printFlag = yes;
}

void DocumentKind(TTenderModel& m) {
  const bool a4 = SlipBool("A4Invoice");
  const bool dot = SlipBool("Invdotmatrix");
  // Later settings overwrite earlier ones, so with all three on the result is Invdotmatrix; with
  // none on, fPagePrintType keeps its value. This happens even when nothing is to be printed.
  if (SlipBool("Invoicecash")) m.fPagePrintType = QStringLiteral("Invoicecash");
  if (a4) m.fPagePrintType = QStringLiteral("A4Invoice");
  if (dot) m.fPagePrintType = QStringLiteral("Invdotmatrix");
  if (!m.printFlag || !SlipBool("Cash_Invoice")) return;
  // Stays as the wording of the question when neither the A4 nor the dot matrix setting is on; Yes
  // then selects A4Invoice.
  QString kind = QStringLiteral("larger invoice");
  if (a4) kind = QStringLiteral("A4 Inoivce");
  if (dot) kind = QStringLiteral("Dotmatrix Invoice");
  // Cleared before the question so that Cancel needs no branch: printFlag stays false and the type
  // set above is kept. Yes and No both turn it on again.
  m.printFlag = false;
  const int answer = platform::MessageDlg(QStringLiteral("Select \"YES\" to print \"") + kind +
                                              QStringLiteral("\"\n\nor \"NO\" to print \"Cash Slip\""),
                                          platform::MsgType::Confirmation, platform::mbYesNoCancel);
  if (answer == platform::mrYes) {
    m.printFlag = true;
    m.fPagePrintType = dot ? QStringLiteral("Invdotmatrix") : QStringLiteral("A4Invoice");
  } else if (answer == platform::mrNo) {
    m.printFlag = true;
    m.fPagePrintType = QStringLiteral("Invoicecash");
  }
}

void SlipTextsBeforeSave(TTenderModel& m) {
  TCashForm& cash = m.Cash;
  RSlipInfo& info = cash.gSlipInfo;
  // Needs printFlag to be final, since it decides whether the cashier is asked for the kind.
  DocumentKind(m);

  // Customer block.
  if (cash.gCreditDetails.CreditFlag && cash.gCreditDetails.CreditLink_OTID != 0) {
    Block([&] {
      const QString ref = MainForm ? MainForm->GetCreditDetailStr() : QString();
      Slip(m).CustomerMemo << ref;
      info.Customer_Memo += kCRLF + ref + kCRLF;
    });
  }
  const QString details = m.DetailMemo;
  // Typed details take the place of the client's name and address; the client row is read only
  // when they are blank.
  if (!details.trimmed().isEmpty()) {
    Block([&] {
      Slip(m).CustomerMemo = details.split(QLatin1Char('\n'));
      info.Customer_Memo += kCRLF + details + kCRLF;
    });
  } else if (cash.gClientDetails.ClientID != 0) {
    // Declared outside the blocks because the address block uses it as well. If reading fails in
    // the first block, the second works on an empty card and adds no lines.
    RClientCard client;
    Block([&] {
      client = ReadClientCard(cash.gClientDetails.ClientID);
      if (!cash.gClientDetails.Oreder_Num.isEmpty())
        CustomerLine(m, QStringLiteral("Order No: ") + cash.gClientDetails.Oreder_Num);
      if (!(MainForm && MainForm->fElectroniclineActive))
        CustomerLine(m, QStringLiteral("TO: ") + client.Name());
    });
    Block([&] {
      // Postal lines when there is a postal address, else physical ones; the client's ViewAddress
      // is not consulted here.
      const QStringList lines = client.PostalAddress.isEmpty() ? client.PhysicalLines() : client.PostalLines();
      for (const QString& l : lines) CustomerLine(m, l);
    });
  }

  // The tender lines.
  struct RLine {
    TTender t;
    // The word goes into the payment type string and the label onto the slip. The leading blanks
    // separate the words when they are joined.
    const char* word;
    QString label;
  };
  const RLine lines[] = {{tCash, "cash", QStringLiteral("Cash")},
                         {tCard, " Credit card", QStringLiteral("Credit card")},
                         {tSnapScan, " SnapScan", QStringLiteral("SnapScan")},
                         {tZapper, " Zapper", QStringLiteral("Zapper")},
                         {tRoomCharge, " Room Charge", QStringLiteral("Room charge")},
                         {tUser, "", m.UserTenderName},
                         {tBank, " Bank transfer", QStringLiteral("Bank transfer")},
                         {tCheque, " Cheque", QStringLiteral("Cheque")},
                         {tVoucher, " Voucher", QStringLiteral("Voucher")},
                         {tAccount, " Account", QStringLiteral("Account")}};
  // Runs parallel to words: both grow once per used tender, and the payment block reads them with
  // the same index.
  QList<std::pair<QString, QString>> tenderLines;
  QStringList words;
  for (const RLine& l : lines) {
    const QString text = m.Fields[l.t].Text.trimmed();
    if (text.isEmpty()) continue;
    QString amount;
    if (l.t == tCash) {
      // Works on a copy because replace changes the string it is called on. Text that does not
      // parse leaves the amount empty, but the tender keeps its line.
      const std::optional<Currency> cashAmount = Currency::Parse(QString(text).replace(m.lDesimal, QLatin1Char('.')));
      amount = cashAmount ? Money(m, *cashAmount) : QString();
    } else {
      amount = m.FormatTenderAmount(text);
    }
    // The user tender's word is built here because its name is known only at run time.
    const QString word = l.t == tUser ? QStringLiteral(" ") + m.UserTenderName : QString::fromLatin1(l.word);
    words << word;
    tenderLines.append({l.label, amount});
  }

  // The sales screen's summary below the lines.
  if (cash.ProgressBar) cash.ProgressBar->hide();
  if (QTableWidget* grid = cash.BarcodeGrid) {
    // Leaves one empty row between the sale lines and the summary. With 10 rows, start is 11 and
    // the grid grows to 15, so the summary fills rows 11 to 14.
    const int start = grid->rowCount() + 1;
    grid->setRowCount(grid->rowCount() + 5);
    const auto put = [grid](int row, const QString& a, const QString& b) {
      // Returns before any item is made for a cell the grid lacks; setItem takes ownership of the
      // items it is given.
      if (row >= grid->rowCount() || grid->columnCount() < 2) return;
      grid->setItem(row, 0, new QTableWidgetItem(a));
      grid->setItem(row, 1, new QTableWidgetItem(b));
    };
    put(start, QStringLiteral("Discount"), Money(m, cash.DiscountTotal));
    put(start + 1, QStringLiteral("Tendered"), m.Amount_Edit);
    put(start + 2, QStringLiteral("Amount due"), cash.ToTalEdit ? cash.ToTalEdit->text() : QString());
    put(start + 3, cash.Menue_Panel ? cash.Menue_Panel->text() : QString(), QString());
    // Makes the last summary row current; the limit keeps the index inside the grid.
    grid->setCurrentCell(std::min(start + 3, grid->rowCount() - 1), 0);
  }

  // The payment block.
  Block([&] {
    ReportLine(m, QString(), QString());
    ReportLine(m, QStringLiteral("PAYMENT"), QString());
    m.SlipHeading = cash.gCreditDetails.CreditFlag ? QStringLiteral("TAX CREDIT NOTE")
                                                   : (MainForm ? MainForm->InvoiceHeader() : QStringLiteral("TAX INVOICE"));
    info.Invoice_Type = m.SlipHeading;
    m.fPayMentTypeString.clear();
    for (int i = 0; i < tenderLines.size(); ++i) {
      // Cash assigns while the others append, which works because cash stands first in the table;
      // placed later, it would wipe the words before it. Cash with card gives "cash Credit card".
      if (words[i] == QLatin1String("cash")) m.fPayMentTypeString = words[i];
      else m.fPayMentTypeString += words[i];
      ReportLine(m, tenderLines[i].first, tenderLines[i].second);
    }
    if (dmDBConnection && cash.opentable_ID_Var != 0) {
      QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                            "select EXP_CURRENCY || ' ' || EXP_WAYOFPAY as TENDERTYPE, abs(EXP_AMOUNT) "
                            "from EXCHANGE_PAYMENT where EXP_INV = ? and EXP_AMOUNT >= 0",
                            {cash.opentable_ID_Var});
      // Each foreign payment adds one label and one amount to gSlipInfo. A null currency or way
      // makes the joined label null and so an empty line, and the two columns stay matched.
      while (q.next()) {
        info.TotalsMemo += q.value(0).toString() + kCRLF;
        info.PriceTotals_Memo += Currency::FromVariant(q.value(1)).Format(2) + kCRLF;
      }
    }
    ReportLine(m, QString(), QString());
    ReportLine(m, QStringLiteral("AMOUNT"), Money(m, m.TotalSale));
    // Written out instead of through ReportLine because the label differs: the slip has a fixed
    // word and gSlipInfo takes gCHANGELabel.
    Slip(m).TotalsMemo << QStringLiteral("CHANGE");
    Slip(m).PriceTotals_Memo << m.fChange;
    info.TotalsMemo += m.gCHANGELabel + kCRLF;
    info.PriceTotals_Memo += m.fChange + kCRLF;
    ReportLine(m, QString(), QString());
    if (SlipBool("Invoice")) {
      ReportLine(m, QStringLiteral("GRATUITY"), m.Symbol() + QStringLiteral("______________"));
      ReportLine(m, QStringLiteral("TOTAL"), m.Symbol() + QStringLiteral("______________"));
    }
    if (MainForm && MainForm->fQ2BActive) {
      CustomerLine(m, QStringLiteral("Room Charge"));
      CustomerLine(m, m.gRoom);
      // Both columns get five entries here, so "Signature" stands opposite its rule. In gSlipInfo
      // both strings grow by four lines, which keeps the entries after them level.
      Slip(m).TotalsMemo << QString() << QStringLiteral("Room Charged") << QString() << QString()
                         << QStringLiteral("Signature");
      Slip(m).PriceTotals_Memo << QString() << QString() << QString() << QString() << QStringLiteral("______________");
      info.TotalsMemo += kCRLF + QStringLiteral("Room Charged") + kCRLF + kCRLF + QStringLiteral("Signature") + kCRLF;
      info.PriceTotals_Memo += kCRLF + kCRLF + kCRLF + kCRLF;
    }
    // Emptied first so that an order number from before does not remain when both settings are
    // off.
    info.OrderNumber.clear();
    if (RegReadBool(platform::Registry(), "Slip", "TNum") || RegReadBool(platform::Registry(), "Slip", "TTableNum")) {
      const QString line = QStringLiteral("T-Number: ") + cash.ServerTableNum;
      // From here on only the label column grows. These lines have to follow the last amount,
      // because a pair added after them would no longer match.
      Slip(m).TotalsMemo << QString() << line;
      info.TotalsMemo += kCRLF + line + kCRLF;
      m.SlipOrderLabel = QStringLiteral("Order: ") + cash.ServerTableNum;
      m.SlipOrderEnabled = true;
      info.OrderNumber = m.SlipOrderLabel;
    } else {
      m.SlipOrderEnabled = false;
    }
    QStringList tail{QStringLiteral("Served by: ") + cash.ServerName};
    // Upper case makes the comparison below independent of how the location is written, and it is
    // also the form that is printed.
    const QString location = cash.Get_POSLocation().toUpper();
    if (location != QStringLiteral("MAIN STORE")) tail << QStringLiteral("Served at: ") + location;
    // The count comes from the label on the form, or from the Display copy when there is no label.
    tail << QStringLiteral("Total Items: ") + (cash.CountLabel ? cash.CountLabel->text() : cash.Display.CountLabel);
    for (const QString& l : tail) {
      Slip(m).TotalsMemo << l;
      info.TotalsMemo += l + kCRLF;
    }
  });
}

void SlipTextsAfterSave(TTenderModel& m) {
  TCashForm& cash = m.Cash;
  RSlipInfo& info = cash.gSlipInfo;
  Block([&] {
    const bool zra = MainForm && MainForm->ZAR_Active;
    // Without a slip object, default amounts stand in, so the three class lines below are still
    // written.
    const RSlipVatClasses classes = m.SlipText ? m.SlipText->VatClasses : RSlipVatClasses{};
    if (zra) {
      InfoLine(m, QStringLiteral("Exchange Rate: ") + QString::number(cash.gCurrency.TheRate, 'f', 2));
      if (!cash.gCurrency.Country.isEmpty()) InfoLine(m, QStringLiteral("Destination: ") + cash.gCurrency.Country);
    }
    InfoLine(m, QStringLiteral("Exempted ") + Money(m, classes.gbExempted));
    InfoLine(m, QStringLiteral("Taxable ") + Money(m, classes.gbTaxable));
    InfoLine(m, QStringLiteral("Zero Rated ") + Money(m, classes.gbZeroRated));
    // The main form's rate is used when there is one, else the sale's own setting. It serves the
    // printed percentage only; the VAT amount is already in Table_Vat.
    const double perVat = MainForm ? MainForm->Per_Vat : cash.Settings.Per_Vat;
    if (SlipBool("SlipShowVAT"))
      InfoLine(m, QStringLiteral("VAT @ ") + Number(perVat) + QStringLiteral("%    ") + Money(m, cash.Table_Vat));
    // The difference is rounded, not its parts: sales of 100.126 less a discount of 0.002 give
    // 100.124 and so 100.12, while rounding both first would give 100.13.
    const Currency total = (cash.TheTotalSales - cash.DiscountTotal).Rounded(2);
    InfoLine(m, QStringLiteral("Total    ") + Money(m, total));
    if (SlipBool("SlipShowTax")) {
      // A tax that is zero or negative gets no line, even with SlipShowTax on.
      if (cash.Table_Tax1 > Currency())
        InfoLine(m, QStringLiteral("Consumption TAX @ ") + Number(MainForm ? MainForm->Per_Tax : 0) +
                        QStringLiteral("%    ") + Money(m, cash.Table_Tax1));
      if (cash.Table_Tax2 > Currency()) {
        const QString rate = Number(MainForm ? MainForm->Per_Tax2 : 0) + QStringLiteral("%    ") + Money(m, cash.Table_Tax2);
        // The third argument gives gSlipInfo its own wording; rate and amount are shared so that
        // the two cannot differ.
        InfoLine(m, QStringLiteral("Service Charge @ ") + rate, QStringLiteral("Service Charge TAX @ ") + rate);
      }
    }
    InfoLine(m, QStringLiteral("INDICATING NON-TAXABLE --> #"));
    if (!cash.VATRegNo.isEmpty())
      InfoLine(m, (zra ? QStringLiteral("TPIN: ") : QStringLiteral("VAT REG No ")) + cash.VATRegNo);
    if (MainForm) {
      for (const char* field : {"LIQUORLICENSE", "LIQUORLICENSE_2", "LIQUORLICENSE_3"}) {
        const QString value = MainForm->Get_CompInfo(QString::fromLatin1(field));
        // An empty licence or the exact text N\A is left out; any other spelling of it would be
        // printed.
        if (!value.isEmpty() && value != QLatin1String("N\\A")) InfoLine(m, value);
      }
    }
    InfoLine(m, QStringLiteral("INVOICE No: ") + QString::number(cash.opentable_ID_Var));
  });
  // Emptied before the file is looked for, so a missing or unreadable file leaves no comment from
  // before in gSlipInfo.
  info.Comment_Memo.clear();
  try {
    // The folder is joined without a separator, so theApplocation has to end with one. With no
    // main form the path is relative to the working directory.
    const QString file = (MainForm ? MainForm->theApplocation : QString()) + QStringLiteral("files/SlipComment.Txt");
    QFile f(file);
    if (f.exists()) {
      if (!f.open(QIODevice::ReadOnly)) throw platform::Exception(f.errorString());
      const QString text = platform::DecodeText(f.readAll()).Text;
      // Splits a copy, because remove changes its string and gSlipInfo below takes the text with
      // its carriage returns.
      QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
      // A final line break yields one empty entry at the end: "A\r\nB\r\n" splits into A, B and an
      // empty text. Just that one is dropped; further blank lines stay.
      if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
      Slip(m).Comment_Memo = lines;
      info.Comment_Memo = text;
    } else {
      // No file means no comment, so lines from before are removed from the slip as well.
      Slip(m).Comment_Memo.clear();
    }
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("File exist error"));
  }
}

}  // namespace tender

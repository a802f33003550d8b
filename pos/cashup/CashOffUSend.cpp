// What the cash-up screen sends out: its e-mails through the cloud notifications, the payments-recon report
// of a way of payment, the hand-over to the shared sales reports and the CSV exports of its lists.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QMenu>
#include <optional>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/analysis/SharedReportsU.h"
#include "pos/cashup/CashOffU.h"
#include "pos/cashup/ShiftClose.h"
#include "pos/core/DBGrid.h"
#include "pos/core/MainUnit.h"
#include "pos/core/Unattended.h"
#include "pos/core/StartUpUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"
#include "platform/Registry.h"
#include "pos/core/RegistrySettings.h"

using platform::Currency;
using platform::ReportBandType;
using platform::ReportHAlign;

namespace {

QSqlDatabase StoreDb() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

QString CompanyName() {
  if (!MainForm) return QString();
  try {
    return MainForm->Get_CompInfo("Company");
  } catch (const std::exception&) {
    return QString();
  }
}

// The fixed payments-recon menus and the way of payment each one reports.
const std::pair<const char*, const char*> kReconMenus[] = {
    {"Cash", "Cash"},
    {"Credit Card", "Credit Card"},
    {"EFT (manual card or bank payment)", "Bank Transfer"},
    {"Zapper", "Zapper"},
    {"SnapScan", "SnapScan"},
    {"Room Charge", "Room Charge"},
    {"Voucher", "Voucher"},
    {"Cheque", "Cheque"},
    {"Account", "Account"},
};

}  // namespace

QString CashupSafeFileText(const QString& pText) {
  // A company name can hold anything; only what is safe in a file name on every system stays.
  QString out;
  for (const QChar c : pText)
    if (c.isLetterOrNumber() || c == ' ' || c == '-' || c == '_') out += c;
  return out.trimmed();
}

QString TCashOffForm::StampText() const { return cashup::FileStamp(EndDate); }

QString TCashOffForm::TempFile(const QString& pName) const {
  return (MainForm ? MainForm->TempFolder() : QString()) + pName;
}

// ---- e-mails ----

void TCashOffForm::SendtoVosk1Click() {
  const QString xls = SlipFileName(".xls"), pdf = SlipFileName(".pdf");
  QFile::remove(xls);
  Print_SLip(false, true, xls, pdf, false);
  if (!QFile::exists(xls) || !MainForm) return;
  MainForm->SendServerNotifyMessage_5("pos_cashup", "Cashup", "Please see attached cashup ending: " + StampText(), xls,
                                      pdf, QString(), QString(), QString(), false);
}

void TCashOffForm::SendSoldReportsToVosk1Click() {
  const QString drawer = QString::number(DrawerID());
  const QString sold = TempFile("SoldCount_Drawer_" + drawer + "_Ending_" + StampText() + ".pdf");
  const QString summary = TempFile("SoldSummary_Drawer_" + drawer + "_Ending_" + StampText() + ".pdf");
  QFile::remove(sold);
  PrintItemsSold(drawer, StartDate, EndDate, true, Time_Flag, sold);
  PrintMofifiersSold(drawer, StartDate, EndDate, true, Time_Flag, summary);
  if (!QFile::exists(sold) || !MainForm) return;
  MainForm->SendServerNotifyMessage("pos_itemssold", "Items Sold", "Items Sold for cashup " + StampText(), sold,
                                    summary, QString(), QString(), QString(), false, false, false);
}

void TCashOffForm::EmailProductsSoldPerHour1Click() {
  const QString file =
      TempFile("ProductsSoldPerHour__Drawer_" + QString::number(DrawerID()) + "_Ending_" + StampText() + ".pdf");
  QFile::remove(file);
  PrintProductsPerHour(true, file);
  if (!QFile::exists(file) || !MainForm) return;
  MainForm->SendServerNotifyMessage("pos_itemssold", "Items Sold Per Hour", "Items Sold Per Hour " + StampText(),
                                    file, QString(), QString(), QString(), QString(), false, false, false);
}

void TCashOffForm::EmailStockSoldA41Click() { EmailItemsSoldA4(); }

void TCashOffForm::EmailItemsSoldA4() {
  if (!MainForm) return;
  const TUnattendedWork silent(*MainForm, gSilent);
  MainForm->SendEmailItemsSoldA4(StartDate, EndDate, true);
}

void TCashOffForm::EmailStockMovementReport1Click() {
  if (!MainForm) return;
  const TUnattendedWork silent(*MainForm, gSilent);
  MainForm->EmailStockMovement(true);
}

void TCashOffForm::EmailStockVarianceReport1Click() {
  if (!MainForm || !RegReadBool(platform::Registry(), "CReg", "EmailVariance")) return;
  const TUnattendedWork silent(*MainForm, gSilent);
  MainForm->EmailStockVariance(true);
}

void TCashOffForm::EmailStockPriceVarianceReport1Click() {
  if (!MainForm || !RegReadBool(platform::Registry(), "CReg", "EmailPriceVariance")) return;
  const TUnattendedWork silent(*MainForm, gSilent);
  MainForm->EmailPriceVariance(true);
}

void TCashOffForm::SendItemsSoldToVosk1Click() {
  if (ChoiceForm) ChoiceForm->btnCashupSynClick();
  else NotAvailable("Send Totals To Vosk");
}

// ---- the shared sales reports ----

void TCashOffForm::PrintItemsSold(const QString& pDrawer, const QDateTime& pStart, const QDateTime& pEnd, bool pPrint,
                                  bool pPerDrawer, const QString& pFileName) {
  const std::optional<TUnattendedWork> silent =
      MainForm ? std::optional<TUnattendedWork>(std::in_place, *MainForm, gSilent) : std::nullopt;
  SharedReportsDM().PrintItemsSold(pDrawer, pStart, pEnd, pPrint, pPerDrawer, pFileName);
}

void TCashOffForm::PrintMofifiersSold(const QString& pDrawer, const QDateTime& pStart, const QDateTime& pEnd,
                                      bool pPrint, bool pPerDrawer, const QString& pFileName) {
  const std::optional<TUnattendedWork> silent =
      MainForm ? std::optional<TUnattendedWork>(std::in_place, *MainForm, gSilent) : std::nullopt;
  SharedReportsDM().PrintMofifiersSold(pDrawer, pStart, pEnd, pPrint, pPerDrawer, pFileName);
}

void TCashOffForm::PrintCatturnover(bool pPrint) {
  // Every drawer of the period.
  SharedReportsDM().PrintCatturnover(QString(), StartDate, EndDate, pPrint, false);
}

// ---- payments recon ----

std::vector<TCashOffForm::RTenderPaymentRow> TCashOffForm::TenderPayments(const QString& pPayment) {
  const bool oneDrawer = Time_Flag && !DrawerName().isEmpty();
  const QString where = " where o.COMMENT in ('closed', 'credit') and o.INVDATESTAMP >= ? and o.INVDATESTAMP <= ? "
                        "and p.WAYOFPAYMENT = ?" +
                        QString(oneDrawer ? " and o.CREGNAMEID = ?" : "");
  const auto part = [&](const char* sales, const char* payments) {
    return QString("select o.OPENTABLEID, p.WAYOFPAYMENT, p.TOTAL, u.FIRSTNAME from %1 o join %2 p on "
                   "p.OPENTABLEID = o.OPENTABLEID left join USERS u on u.USERID = o.USERID")
               .arg(sales, payments) +
           where;
  };
  QVariantList params{StartDate, EndDate, pPayment};
  if (oneDrawer) params << DrawerID();
  QSqlQuery q = ExecSql(StoreDb(), part("OPENTABLETEMP", "PAYMENTTEMP") + " union all " + part("OPENTABEL", "PAYMENT") +
                                       " order by 2, 1 desc",
                        params + params);
  std::vector<RTenderPaymentRow> rows;
  while (q.next())
    rows.push_back({q.value(0).toInt(), q.value(1).toString(), Currency::FromVariant(q.value(2)), q.value(3).toString()});
  return rows;
}

bool TCashOffForm::PrintTenderPayments(bool pPrint, const QString& pPayment, const QString& pFileName) {
  gPayment = pPayment;
  const std::vector<RTenderPaymentRow> rows = TenderPayments(pPayment);
  // Any row opens the report, also when the first payment is 0.00.
  if (rows.empty()) return false;
  platform::Report r;
  r.name = "Payments Recon";
  r.jobTitle = "Payments Recon " + pPayment;
  r.page.width = 80;
  r.page.continuous = true;
  r.page.leftMargin = r.page.rightMargin = 2;
  const double w = 76;
  const auto value = [this](const char* name) { return frxUserDataSet2GetValue(name).toString(); };
  auto& title = r.AddBand("Title", ReportBandType::ReportTitle, 27);
  const QStringList head{"From: " + value("startdate"), "To: " + value("enddate"), value("Company"), value("drawer"),
                         value("Payment")};
  for (int i = 0; i < head.size(); ++i) {
    auto& m = title.AddMemo("Title" + QString::number(i), 0, 5 * i, w, 5, head[i]);
    m.allowExpressions = false;
    m.font.pointSize = 8;
    m.font.bold = i == 4;
  }
  auto& header = r.AddBand("Header", ReportBandType::Header, 5);
  header.AddMemo("HInv", 0, 0, 18, 5, "INV").font.bold = true;
  header.AddMemo("HUser", 18, 0, 34, 5, "USER").font.bold = true;
  auto& ha = header.AddMemo("HAmount", 52, 0, 24, 5, "AMOUNT");
  ha.font.bold = true;
  ha.hAlign = ReportHAlign::Right;
  std::vector<QVariantMap> data;
  Currency sum;
  for (const RTenderPaymentRow& p : rows) {
    data.push_back({{"INV", p.OpenTableID}, {"USER", p.FirstName}, {"AMOUNT", p.Total.Format(2)}});
    sum += p.Total;
  }
  platform::ReportListDataSource source(data);
  auto& lines = r.AddBand("Lines", ReportBandType::MasterData, 4.5);
  lines.dataSource = "Payments";
  lines.header = "Header";
  lines.AddMemo("Inv", 0, 0, 18, 4.5, "[INV]").font.pointSize = 8;
  lines.AddMemo("User", 18, 0, 34, 4.5, "[USER]").font.pointSize = 8;
  auto& amount = lines.AddMemo("Amount", 52, 0, 24, 4.5, "[AMOUNT]");
  amount.font.pointSize = 8;
  amount.hAlign = ReportHAlign::Right;
  auto& summary = r.AddBand("Summary", ReportBandType::Summary, 6);
  summary.frame.sides = platform::FrameTop;
  summary.AddMemo("Count", 0, 1, 18, 5, "Count").font.bold = true;
  summary.AddMemo("Number", 18, 1, 20, 5, QString::number(rows.size())).allowExpressions = false;
  QLocale grouped = QLocale::c();
  grouped.setNumberOptions(QLocale::DefaultNumberOptions);
  auto& total = summary.AddMemo("Sum", 38, 1, 38, 5, grouped.toString(sum.ToDouble(), 'f', 2));
  total.hAlign = ReportHAlign::Right;
  total.allowExpressions = false;
  total.font.bold = true;
  r.SetDataSource("Payments", &source);
  const platform::PreparedReport prepared = r.Prepare();
  if (!pPrint) {
    if (!gSilent) prepared.ShowPreview();
    return true;
  }
  if (!pFileName.isEmpty()) {
    // An export needs no printer.
    prepared.SavePdf(pFileName);
    return true;
  }
  int index = -1;
  QString printer;
  if (!MainForm || !MainForm->getOverloadedPrinterIndex(index, "slip_p", printer) || index < 0 ||
      index >= MainForm->ListBox1.size()) {
    if (!gSilent) platform::ShowMessage("Use program options to setup printers");
    return false;
  }
  prepared.Print(MainForm->ListBox1[index]);
  return true;
}

QStringList TCashOffForm::UserTenderMethods() {
  QSqlQuery q = ExecSql(StoreDb(), "select METHOD from PAYMETHOD where METHODTYPE is distinct from 'system'");
  QStringList methods;
  while (q.next()) methods << q.value(0).toString();
  return methods;
}

void TCashOffForm::PaymentsRecon(const QString& pPayment, bool pPrint) {
  try {
    PrintTenderPayments(pPrint, pPayment, QString());
  } catch (const std::exception& e) {
    ShowError("The payments report could not be made.", e);
  }
}

void TCashOffForm::UserTendersRecon(bool pPrint) {
  try {
    for (const QString& method : UserTenderMethods()) PrintTenderPayments(pPrint, method, QString());
  } catch (const std::exception& e) {
    ShowError("The payments report could not be made.", e);
  }
}

void TCashOffForm::PrintAll2Click() {
  try {
    for (const auto& [menu, way] : kReconMenus) PrintTenderPayments(true, way, QString());
    for (const QString& method : UserTenderMethods()) PrintTenderPayments(true, method, QString());
  } catch (const std::exception& e) {
    ShowError("The payments report could not be made.", e);
  }
}

// ---- CSV exports ----

void TCashOffForm::ExportGrid(QTableWidget* pGrid, bool pSelectAll, const QString& pTitle, const QString& pFileName) {
  if (!MainForm || !pGrid) return;
  // The list as the main form's exporter reads it: its columns and rows, the rows chosen as on screen.
  QStringList fields;
  for (int c = 0; c < pGrid->columnCount(); ++c) {
    const QTableWidgetItem* h = pGrid->horizontalHeaderItem(c);
    fields << (h ? h->text() : QString());
  }
  QList<QVariantList> rows;
  for (int r = 0; r < pGrid->rowCount(); ++r) {
    QVariantList row;
    for (int c = 0; c < pGrid->columnCount(); ++c) row << (pGrid->item(r, c) ? pGrid->item(r, c)->text() : QString());
    rows << row;
  }
  TClientDataSet data;
  data.SetData(fields, rows);
  TDBGrid grid;
  grid.SetDataSet(&data);
  for (const QString& f : fields) grid.Columns.append({f, f, 75, TAlignment::taLeftJustify});
  grid.RefreshGrid();
  if (pSelectAll) {
    MainForm->SelectAllRows(&grid);
  } else {
    for (const QModelIndex& index : pGrid->selectionModel()->selectedRows())
      grid.SelectBookmark(data.VisibleBookmarks().value(index.row(), -1));
  }
  MainForm->ClearCSVBOX();
  if (MainForm->ExportToCSV(&grid, pTitle, false, QString())) MainForm->SaveCSV_FILE(pFileName);
}

void TCashOffForm::ExportToCSV3Click() {
  const QString company = CompanyName();
  ExportGrid(CashGrid, true, "Payouts " + company, "Payouts_Export_" + CashupSafeFileText(company) + ".csv");
}

void TCashOffForm::ExportToCSV4Click() {
  const QString company = CompanyName();
  ExportGrid(BankGrid, true, "Payouts " + company, "Payouts_Export_" + CashupSafeFileText(company) + ".csv");
}

void TCashOffForm::ExportToCSV5Click() {
  const QString company = CompanyName();
  ExportGrid(CatGrid, true, "Cashoff Category " + company,
             "Cashoff_Category_Export_" + CashupSafeFileText(company) + ".csv");
}

void TCashOffForm::ExportCSV1Click() { ExportGrid(MoneyCountGrid, true, "Cash Counted", "CashCounted.csv"); }
void TCashOffForm::ExportCSV2Click() { ExportGrid(CashOnHandGrid, true, "Money Drop Totals", "MoneyDropTotals.csv"); }

// ---- the commands' wiring ----

QAction* TCashOffForm::MenuPath(const QStringList& pPath) const {
  QList<QAction*> actions = MainMenu->actions();
  QAction* found = nullptr;
  for (const QString& step : pPath) {
    found = nullptr;
    for (QAction* a : actions)
      if (a->text() == step) {
        found = a;
        break;
      }
    if (!found) return nullptr;
    actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
  }
  return found;
}

void TCashOffForm::SetCommand(const QStringList& pPath, std::function<void()> pHandler) {
  QAction* a = MenuPath(pPath);
  if (!a) return;
  disconnect(a, &QAction::triggered, this, nullptr);
  connect(a, &QAction::triggered, this, [this, pHandler] {
    try {
      pHandler();
    } catch (const std::exception& e) {
      ShowError("The command failed.", e);
    }
  });
}

void TCashOffForm::SetPreviewPrint(const QStringList& pPath, std::function<void()> pPreview,
                                   std::function<void()> pPrint) {
  QAction* a = MenuPath(pPath);
  if (!a) return;
  disconnect(a, &QAction::triggered, this, nullptr);
  if (!a->menu()) {
    auto* menu = new QMenu(this);
    menu->addAction("Preview");
    menu->addAction("Print");
    a->setMenu(menu);
  }
  SetCommand(pPath + QStringList{"Preview"}, std::move(pPreview));
  SetCommand(pPath + QStringList{"Print"}, std::move(pPrint));
}

void TCashOffForm::ConnectSendCommands() {
  SetCommand({"File", "Email", "Email Cashup Report"}, [this] { SendtoVosk1Click(); });
  SetCommand({"File", "Email", "Email Stock Sold A4"}, [this] { EmailStockSoldA41Click(); });
  SetCommand({"File", "Email", "Email Sold Reports"}, [this] { SendSoldReportsToVosk1Click(); });
  SetCommand({"File", "Email", "Email Products Sold Per Hour"}, [this] { EmailProductsSoldPerHour1Click(); });
  SetCommand({"File", "Email", "Email Stock Movement Report"}, [this] { EmailStockMovementReport1Click(); });
  SetCommand({"File", "Email", "Email Stock Qty Variance Report"}, [this] { EmailStockVarianceReport1Click(); });
  SetCommand({"File", "Email", "Email Stock Price Variance Report"},
             [this] { EmailStockPriceVarianceReport1Click(); });
  SetCommand({"File", "Email", "Email Hourly Sales"}, [this] { MakeHourlySalesReport(true); });
  SetCommand({"File", "Send Totals To Vosk"}, [this] { SendItemsSoldToVosk1Click(); });

  const QStringList recon{"Report", "Payments Recon"};
  for (const auto& [menu, way] : kReconMenus) {
    const QString payment = way;
    // "Account" > "Print" shows a preview too; only "Print All" prints it.
    const bool print = payment != QLatin1String("Account");
    SetPreviewPrint(recon + QStringList{menu}, [this, payment] { PaymentsRecon(payment, false); },
                    [this, payment, print] { PaymentsRecon(payment, print); });
  }
  SetPreviewPrint(recon + QStringList{"User Tenders"}, [this] { UserTendersRecon(false); },
                  [this] { UserTendersRecon(true); });
  SetCommand(recon + QStringList{"Print All"}, [this] { PrintAll2Click(); });
  SetPreviewPrint({"Report", "Sales Summary"}, [this] { PrintCatturnover(false); }, [this] { PrintCatturnover(true); });
  // "Item Sold - QTYs": the two reports, each previewed or printed, and both printed.
  if (QAction* sold = MenuPath({"Report", "Item Sold - QTYs"}); sold && !sold->menu()) {
    disconnect(sold, &QAction::triggered, this, nullptr);
    auto* menu = new QMenu(this);
    menu->addAction("Excluding Modifiers");
    menu->addAction("All Items Including Modifiers");
    menu->addAction("Print All");
    sold->setMenu(menu);
  }
  const QStringList sold{"Report", "Item Sold - QTYs"};
  const auto items = [this](bool print) {
    PrintItemsSold(QString::number(DrawerID()), StartDate, EndDate, print, Time_Flag, QString());
  };
  const auto modifiers = [this](bool print) {
    PrintMofifiersSold(QString::number(DrawerID()), StartDate, EndDate, print, Time_Flag, QString());
  };
  SetPreviewPrint(sold + QStringList{"Excluding Modifiers"}, [items] { items(false); }, [items] { items(true); });
  SetPreviewPrint(sold + QStringList{"All Items Including Modifiers"}, [modifiers] { modifiers(false); },
                  [modifiers] { modifiers(true); });
  SetCommand(sold + QStringList{"Print All"}, [items, modifiers] {
    items(true);
    modifiers(true);
  });
  SetCommand({"Report", "Preview Cashup"}, [this] { Print_SLip(false, true, QString(), QString(), true); });
  SetCommand({"Report", "Print Cashup"}, [this] { Print_SLip(true, true, QString(), QString(), true); });
}

// The items-sold screen's output: the A4 "Transaction report" of its view, its slip reports through the
// shared sales reports, the items-sold PDF of the daily e-mails and the e-mailed CSV stock report.
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <memory>

#include "platform/Clock.h"
#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "pos/analysis/AnalizeProductU.h"
#include "pos/analysis/AnalysePrintU.h"
#include "pos/analysis/AnalyseRU.h"
#include "pos/analysis/SharedReportsU.h"
#include "pos/core/MainUnit.h"
#include "pos/stockservices/StockReports.h"
#include "shared/GlobalFunctionsU.h"

namespace {

QString CompanyName() {
  if (!MainForm) return QString();
  try {
    return MainForm->Get_CompInfo("Company");
  } catch (const std::exception&) {
    return QString();
  }
}

// The grid's updates stay off while the report reads it, and come back whatever happens.
struct RControlsOffWhile {
  explicit RControlsOffWhile(TClientDataSet& rows) : Rows(rows) { Rows.DisableControls(); }
  ~RControlsOffWhile() { Rows.EnableControls(); }
  TClientDataSet& Rows;
};

// The layout's columns for one view: which components print, their captions and fields.
class TViewColumns {
public:
  TViewColumns(TAnalyseReport& r) : R(r) {}
  void On(const QString& head, const QString& caption, const QString& detail, const QString& field) {
    R.SetEnabled(head, true);
    R.SetCaption(head, caption);
    R.SetEnabled(detail, true);
    R.SetField(detail, field);
  }
  void Off(std::initializer_list<const char*> names) {
    for (const char* n : names) R.SetEnabled(n, false);
  }
  void OnOnly(std::initializer_list<const char*> names) {
    for (const char* n : names) R.SetEnabled(n, true);
  }
  void Hide(const QString& name) { Hidden << name; }
  void ApplyHidden() {
    for (const QString& n : Hidden) R.SetEnabled(n, false);
  }
  TAnalyseReport& R;
  QSet<QString> Hidden;
};

}  // namespace

void TAnalizeProductForm::BuildPrintCommands() {
  Print1 = new QAction("Print...", this);
  MainMenu->insertAction(Exit1, Print1);
  connect(Print1, &QAction::triggered, this, [this] { PrintClick(); });
  // The buttons sit in the command row beside Refresh.
  QBoxLayout* row = nullptr;
  for (QLayout* l : layout()->findChildren<QLayout*>())
    if (l->indexOf(RefreshBtn) >= 0) row = qobject_cast<QBoxLayout*>(l);
  PrintBtn = new QPushButton(this);
  PrintBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  PrintBtn->setToolTip("Print...");
  AdvGlowButton17 = new QPushButton("Email Report", this);
  if (row) {
    row->insertWidget(row->indexOf(RefreshBtn) + 1, PrintBtn);
    row->insertWidget(row->indexOf(PrintBtn) + 1, AdvGlowButton17);
  }
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintClick(); });
  connect(AdvGlowButton17, &QPushButton::clicked, this, [this] {
    try {
      AdvGlowButton17Click();
    } catch (const std::exception& e) {
      platform::ShowMessage("The stock report could not be sent: " + QString::fromLocal8Bit(e.what()));
    }
  });
  AnalysePrint = new TAnalysePrint(this, this);
}

void TAnalizeProductForm::PrintClick() { AnalysePrint->ShowModal(); }

QString TAnalizeProductForm::GridFilterText() const { return Rows.Filtered() ? Rows.Filter() : QString(); }

void TAnalizeProductForm::Print_Report(bool pA4, bool PFlag, bool pShowQty, const QString& pFileName, bool pEmail) {
  if (!pA4) {
    // The slip reports cover the screen's whole period; a file name is not theirs.
    const QString filter = GridFilterText();
    switch (ViewInteger) {
      case 12: SharedReportsDM().PrintMofifiersSold(QString(), StartDate, EndDate, PFlag, false); return;
      case 5:
      case 6:
        SharedReportsDM().PrintCategorieSold(QString(), StartDate, EndDate, PFlag, false, &Rows, QString(), filter);
        return;
      default: {
        if (fProductName != QLatin1String("PRODUCTNAME")) {
          fProductName = "PRODUCTNAME";
          Refresh();
        }
        analysis::TItemsSoldState state = State();
        state.ShowProductName = true;
        const analysis::TItemsSoldQuery query = analysis::BuildItemsSoldQuery(state);
        SharedReportsDM().PrintItemsSold(QString(), StartDate, EndDate, PFlag, false, QString(), &query, filter);
        return;
      }
    }
  }
  // A file for the e-mail, and none given: nothing to make.
  if (pEmail && pFileName.isEmpty()) return;
  TAnalyseReport rep;
  RControlsOffWhile off(Rows);
  rep.SetCaption("T_Label", Label32->text());
  rep.SetCaption("CompLabel", CompanyName());
  rep.SetCaption("DateFrom_Label", "From " + StartEdit->text() + " to " + EndEdit->text());
  rep.SetCaption("QRSoldLabel", "Items sold = " + PSoldEdit->text());
  rep.SetCaption("QRLabel13", DataFilter->checkedId() == analysis::sfCredits ? "Report for credits"
                                                                             : "Report totals incl credits");
  TViewColumns c(rep);
  const int filter = DataFilter->checkedId();
  switch (ViewInteger) {
    case 5:
      c.On("QRLabel1", "Category", "QRDBText1", "CATEGORIE");
      c.On("SoldLabel", "Items Sold", "SoldText", "QuantitySold");
      c.On("QRLabel2", "Combined Weight", "QRDBText2", "SoldWeight");
      c.On("SellLabel", "Total Sold", "SellText", "TotalSold");
      c.On("QRLabel11", "GP", "GP_P_Lable", "GP");
      c.On("ProfitLabel", "GP%", "ProfitText", "GP_P");
      c.On("InSLabel", "Avg Selling", "InSText", "AvgSelling");
      c.Off({"UnitLabel", "UnitText", "QRLabel10"});
      break;
    case 7:
      c.On("QRLabel1", "Supplier", "QRDBText1", "COMPANYNAME");
      c.On("SoldLabel", "Coms%", "SoldText", "ComsPer");
      c.On("CostLabel", "Items Sold", "CostText", "QuantitySold");
      c.On("SellLabel", "Total Sold", "SellText", "TotalSold");
      c.On("QRLabel11", "Avg Selling", "GP_P_Lable", "AvgSelling");
      c.On("UnitLabel", "Commission", "UnitText", "Comms");
      c.On("InSLabel", "Due to Supplier", "InSText", "DueToSupplier");
      c.Off({"QRLabel2", "QRDBText2", "ProfitText", "QRLabel10"});
      c.Hide("ProfitLabel");
      break;
    case 8:
      c.On("QRLabel1", "Supplier", "QRDBText1", "COMPANYNAME");
      c.On("SoldLabel", "Items Sold", "SoldText", "QuantitySold");
      c.On("CostLabel", "Avg Selling", "CostText", "AvgSelling");
      c.On("SellLabel", "Total Sold", "SellText", "TotalSold");
      c.Off({"UnitLabel", "UnitText", "QRLabel2", "QRDBText2", "InSLabel", "InSText", "QRLabel11", "GP_P_Lable",
             "ProfitText"});
      c.Hide("ProfitLabel");
      break;
    case 9:
      c.On("QRLabel1", "Location", "QRDBText1", "Location");
      c.On("SoldLabel", "Items Sold", "SoldText", "QuantitySold");
      c.On("SellLabel", "Total Sold", "SellText", "TotalSold");
      c.On("QRLabel11", "GP", "GP_P_Lable", "GP");
      c.On("ProfitLabel", "GP%", "ProfitText", "GP_P");
      c.On("InSLabel", "Avg Selling", "InSText", "AvgSelling");
      c.Off({"UnitLabel", "UnitText", "QRLabel2", "QRDBText2", "QRLabel10"});
      break;
    case 11:
      c.On("QRLabel1", "Sales Person", "QRDBText1", "SalesPerson");
      c.On("SoldLabel", "Units Per Tran", "SoldText", "UnitsPerTransaction");
      c.Off({"CostLabel", "CostText", "SellLabel", "SellText", "QRLabel11", "GP_P_Lable", "ProfitLabel", "ProfitText",
             "UnitLabel", "UnitText", "QRLabel2", "QRDBText2", "InSLabel", "InSText", "QRSoldLabel"});
      break;
    case 16:
      c.On("QRLabel1", "Items", "QRDBText1", fProductName);
      if (filter == analysis::sfSupplier)
        c.On("SoldLabel", "Supplier", "SoldText", "CompanyName");
      else
        c.On("SoldLabel", "Category", "SoldText", "CATEGORIE");
      c.On("QRLabel2", "Qty Sold", "QRDBText2", "QuantitySold");
      c.On("SellLabel", "Total Sold", "SellText", "TotalSold");
      c.On("QRLabel11", "GP", "GP_P_Lable", "GP");
      c.On("ProfitLabel", "GP%", "ProfitText", "GP_P");
      // The items-sold list has no average selling price: the column stays empty.
      c.On("InSLabel", "Avg Selling", "InSText", "AvgSelling");
      c.Off({"UnitLabel", "UnitText", "QRLabel10"});
      break;
    default:
      c.On("QRLabel1", "Product name", "QRDBText1", fProductName);
      rep.SetField("SoldText", "QuantitySold");
      rep.SetField("ProfitText", "VATInc");
      rep.SetField("InSText", "Quantity");
      rep.SetField("GP_P_Lable", "GP_P");
      if (!pShowQty) {
        c.Hide("InSText");
        rep.SetCaption("InSLabel", "Counted");
      }
      c.OnOnly({"QRLabel10"});
      c.Off({"QRLabel2", "QRDBText2", "UnitLabel", "UnitText"});
      if (filter == analysis::sfCategory) {
        c.On("QRLabel2", "Category", "QRDBText2", "Categorie");
      } else if (filter == analysis::sfSupplier) {
        c.On("QRLabel2", "Supplier", "QRDBText2", "CompanyName");
      } else if (filter == analysis::sfProduct) {
        c.On("QRLabel2", "sold per", "QRDBText2", "unit");
        c.On("UnitLabel", "Unit", "UnitText", "weight");
      }
  }
  if (ViewInteger != 8 && ViewInteger != 11)
    c.OnOnly({"SellLabel", "CostLabel", "ProfitLabel", "SellText", "CostText", "GP_P_Lable"});
  if (ViewInteger != 7 && ViewInteger != 8 && ViewInteger != 11) {
    rep.SetField("SellText", "SoldExclPrice");
    rep.SetField("CostText", "CostPrice");
  }
  c.OnOnly({"QRLabel3", "QRLabel4", "QRLabel5", "SellTLabel", "CostTLabel", "ProfitTLabel", "RepGPLabel", "QRLabel13"});
  rep.SetCaption("QRLabel3", SoldExclL->text());
  rep.SetCaption("QRLabel4", CostL->text());
  rep.SetCaption("QRLabel5", ProfitL->text());
  rep.SetCaption("SellTLabel", SoldExclE->text());
  rep.SetCaption("CostTLabel", CostEdit->text());
  rep.SetCaption("ProfitTLabel", ProfitEdit->text());
  rep.SetCaption("RepGPLabel", SoldGPEdit->text());
  if (ViewInteger != 7 && ViewInteger != 11) {
    c.OnOnly({"QRLabel6", "SellIncl"});
    rep.SetCaption("SellIncl", SoldInclE->text());
  }
  if (ViewInteger == 8) c.Off({"QRLabel4", "QRLabel5", "QRLabel6", "QRLabel10"});
  c.ApplyHidden();

  // A PDF needs no printer; paper and the preview go to the invoice printer when one is set.
  int index = -1;
  if (!pEmail && MainForm && MainForm->GetPrinterIndex(index, "inv_p") && index >= 0 &&
      index < MainForm->ListBox1.size())
    rep.Report.printerName = MainForm->ListBox1[index];
  LastA4 = rep.Prepare(Rows);
  if (pEmail) {
    LastA4.SavePdf(pFileName);
  } else if (PFlag) {
    LastA4.Print();
  } else {
    LastA4.ShowPreview();
  }
}

void TAnalizeProductForm::SendStockSoldReport(const QString& pFileName) {
  if (pFileName.isEmpty()) return;
  fProductName = "INVDESCRIPTION";
  fOrderBy = 0;
  fNoCharge = false;
  gGroupBy_SaleType = false;
  if (Rows.Filtered()) Rows.SetFiltered(false);
  const analysis::TItemsSoldState state = State();
  const analysis::TItemsSoldQuery query = analysis::BuildItemsSoldQuery(state);
  auto sold = std::make_shared<analysis::RItemsSold>();
  auto discount = std::make_shared<double>(0);
  const int user = query.View == 4 ? state.UserID : -1;
  // The list is read here and now: the PDF is written by this call.
  if (!analysis::ReadOffThread([query, state, user, sold, discount](const QSqlDatabase& db) {
        *sold = analysis::ReadItemsSold(db, query);
        *discount = accounting::GetDiscount(db, state.StartDate, state.EndDate, user > 0 ? user : -1);
      }))
    return;
  ViewInteger = query.View;
  Open_String = query.OpenString;
  Rows.SetData(sold->Fields, sold->Rows);
  fDiscount = *discount;
  Label32->setText(query.Title);
  Set_ProdGrid();
  UpdateSoldTotals();
  Print_Report(true, false, true, pFileName, true);
}

void TAnalizeProductForm::AdvGlowButton17Click() {
  if (!MainForm) return;
  if (Rows.IsEmpty()) {
    platform::ShowMessage("There is no info to send");
    return;
  }
  if (platform::MessageDlg("Email the stock report?", platform::MsgType::Confirmation, platform::mbYesNo) !=
      platform::mrYes)
    return;
  const QString company = CompanyName();
  const QString header = "Site:," + company + ";Open," + StartEdit->text() + ";Close," + EndEdit->text();
  const QString file = MainForm->TempFolder() + "StockReport.CSV";
  MainForm->SelectAllRows(DBGrid1);
  MainForm->ClearCSVBOX();
  const QString title = "Stock report " + QLocale(QLocale::English).toString(platform::Clock::Now().date(), "dd MMM yyyy");
  if (!MainForm->ExportToCSV(DBGrid1, title, false, header)) {
    platform::ShowMessage("Data could not be exported");
    return;
  }
  platform::WriteCsvFile(file, MainForm->ListBox2);
  QString email;
  if (platform::MessageDlg("Set an email address before sending?", platform::MsgType::Confirmation,
                           platform::mbYesNo) == platform::mrYes) {
    email = MainForm->UserEmail(MainForm->The_UserID);
    if (!platform::Dialogs::Instance().InputQuery("Email Address", "Enter email", email)) return;
    email = email.trimmed();
    if (!email.isEmpty() && IsInvalidEmail(email)) {
      platform::ShowMessage("Email is not valid");
      return;
    }
  }
  if (!QFile::exists(file)) return;
  MainForm->SendServerNotifyMessage("pos_stockmovement", company + " Stock Report", "See attached stock report", file,
                                    QString(), QString(), QString(), email, false, false, true);
}

namespace analysis {

void InstallItemsSoldReports() {
  // The daily e-mails' items-sold PDF, from a screen that is never shown.
  stock::StockReportScreens().StockSold = [](const QDateTime& pStart, const QDateTime& pEnd, const QString& pFile) {
    TAnalizeProductForm form;
    form.StartDate = pStart;
    form.EndDate = pEnd;
    form.ShowPeriod();
    try {
      form.SendStockSoldReport(pFile);
    } catch (const std::exception& e) {
      // No file is left, so nothing is sent; the daily job logs what is said here.
      QFile::remove(pFile);
      const auto* pe = dynamic_cast<const platform::Exception*>(&e);
      platform::ShowMessage("The items sold report could not be made: " +
                            (pe ? pe->Message() : QString::fromLocal8Bit(e.what())));
    }
  };
}

}  // namespace analysis

// The grid services every back-office screen shares: quick filter, column total, column layout files,
// select all, sorting, and the CSV export of a grid's selected rows.
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QGuiApplication>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QProgressDialog>

#include "platform/Csv.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "pos/core/MainUnit.h"

#include <algorithm>
#include "shared/DBConnectionModU.h"

namespace {

struct RWaitCursor {
  RWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~RWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

struct RControlsOff {
  TClientDataSet* dataSet;
  explicit RControlsOff(TClientDataSet* d) : dataSet(d) {
    if (dataSet) dataSet->DisableControls();
  }
  ~RControlsOff() {
    if (dataSet) dataSet->EnableControls();
  }
};

bool IsWholeNumber(const QString& text) { return platform::WholeNumber<qint64>(text).has_value(); }

QString AlignName(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify:
      return "taRightJustify";
    case TAlignment::taCenter:
      return "taCenter";
    default:
      return "taLeftJustify";
  }
}

}  // namespace

// ---- filter ----

void TMainForm::Filter_Grid(const QString& FilterOn, const QString& filterAns, const QString& FindStr,
                            TClientDataSet* Data_Set, bool pDirectMatch) {
  if (!Data_Set) return;
  if (!Data_Set->Filtered() && FilterOn.isEmpty()) return;
  RControlsOff off(Data_Set);
  Data_Set->SetFiltered(false);
  Data_Set->SetFilter(QString());
  // An apostrophe would end the quoted value: the search stops before it.
  QString find = FindStr;
  if (const qsizetype quote = find.indexOf('\''); quote >= 0) find.truncate(quote);
  if (FilterOn.trimmed().isEmpty()) return;

  const auto withoutStarForFlags = [](QString filter) {
    if (filter.toLower().contains("true") || filter.toLower().contains("false")) filter.remove('*');
    return filter;
  };
  Data_Set->FilterCaseInsensitive = true;
  if (IsWholeNumber(find)) {
    const QString filter = withoutStarForFlags(FilterOn + " " + filterAns + " '" + find + "*'");
    try {
      Data_Set->SetFilter(filter);
      Data_Set->SetFiltered(true);
    } catch (const platform::Exception&) {
      // A number column takes no wildcard: the number itself.
      try {
        Data_Set->SetFilter(QString(filter).remove('*').trimmed());
        Data_Set->SetFiltered(true);
      } catch (const platform::Exception&) {
        Data_Set->SetFilter(QString());
        platform::ShowMessage("Unable to complete search - data type not set in filter");
      }
    }
    return;
  }
  if (find.isEmpty()) return;
  try {
    const QString filter = withoutStarForFlags(FilterOn + " " + filterAns + " '" + find + (pDirectMatch ? "'" : "*'"));
    Data_Set->SetFilter(filter);
    Data_Set->SetFiltered(true);
  } catch (const EConvertError&) {
    platform::ShowMessage("Search not successfull");
    Data_Set->SetFilter(QString());
    Data_Set->SetFiltered(false);
  }
}

// ---- total ----

double TMainForm::GetGridTotal(TClientDataSet* TheDataSet, const QString& FName, const QString& FName2) {
  RWaitCursor cursor;
  if (!TheDataSet || TheDataSet->IsEmpty()) return 0;
  const int saved = TheDataSet->RecNo();
  RControlsOff off(TheDataSet);
  struct Back {
    TClientDataSet* d;
    int at;
    ~Back() { d->SetRecNo(at); }
  } back{TheDataSet, saved};
  double total = 0;
  for (TheDataSet->First(); !TheDataSet->Eof(); TheDataSet->Next()) {
    const double value = TheDataSet->FieldValue(FName).toDouble();
    total += TheDataSet->FieldText(FName2) == QLatin1String("credit") ? -std::abs(value) : value;
  }
  return total;
}

// ---- column layout ----

void TMainForm::saveColums(const QString& File_Name, TDBGrid* dbg) {
  if (!dbg) return;
  platform::IniFile ini(File_Name);
  for (int i = 0; i < dbg->Columns.size(); ++i) {
    const TColumn& c = dbg->Columns[i];
    ini.WriteString("PGrid", "Name" + QString::number(i), c.FieldName);
    ini.WriteString("PGrid", "Caption" + QString::number(i), c.Caption);
    ini.WriteInteger("PGrid", "Width" + QString::number(i), c.Width);
    ini.WriteString("PGrid", "Align" + QString::number(i), AlignName(c.Alignment));
  }
}

void TMainForm::ReadColums(const QString& File_Name, TDBGrid* dbg) {
  if (!dbg || !QFileInfo::exists(File_Name)) return;
  const platform::IniFile ini(File_Name);
  for (int i = 0; i < dbg->Columns.size(); ++i) {
    TColumn& c = dbg->Columns[i];
    c.FieldName = ini.ReadString("PGrid", "Name" + QString::number(i), QString());
    c.Caption = ini.ReadString("PGrid", "Caption" + QString::number(i), QString());
    c.Width = ini.ReadInteger("PGrid", "Width" + QString::number(i), 50);
    const QString align = ini.ReadString("PGrid", "Align" + QString::number(i), "taCenter");
    if (align == QLatin1String("taLeftJustify")) c.Alignment = TAlignment::taLeftJustify;
    else if (align == QLatin1String("taRightJustify")) c.Alignment = TAlignment::taRightJustify;
    else if (align == QLatin1String("taCenter")) c.Alignment = TAlignment::taCenter;
  }
  dbg->RefreshGrid();
}

void TMainForm::Del_Columns(const QString& File_Name) {
  if (!QFileInfo::exists(File_Name)) return;
  QFile::remove(File_Name);
  platform::ShowMessage("You need to reopen this window for the columns to reset");
}

// ---- selection and order ----

void TMainForm::SelectAllRows(TDBGrid* dbg) {
  if (!dbg || !dbg->DataSet()) return;
  TClientDataSet* data = dbg->DataSet();
  dbg->ClearSelection();
  {
    RControlsOff off(data);
    for (data->First(); !data->Eof(); data->Next()) dbg->SelectedRows << data->Bookmark();
    data->Last();
  }
  dbg->RefreshGrid();
}

bool TMainForm::SortCustomClientDataSet(TClientDataSet* DataSet, const QString& FieldName, bool pToggle) {
  if (!DataSet || DataSet->FieldIndex(FieldName) < 0) return false;
  const QString ascending = FieldName + "__IdxA";
  const QString descending = FieldName + "__IdxD";
  const bool isAscending = DataSet->IndexName() == ascending;
  const QString chosen = pToggle ? (isAscending ? descending : ascending) : (isAscending ? ascending : descending);
  const bool known = std::any_of(DataSet->IndexDefs.cbegin(), DataSet->IndexDefs.cend(),
                                 [&](const TIndexDef& d) { return d.Name == chosen; });
  if (!known) DataSet->IndexDefs << TIndexDef{chosen, FieldName, chosen == descending};
  DataSet->SetIndexName(chosen);
  return true;
}

// ---- CSV ----

namespace {

// A cell as the export writes it: a money column with the decimals the grid shows it with (13.70), any
// other floating value without the binary noise of its sum (13.700000000000001 is 13.7).
QString ExportText(const TColumn& c, const QVariant& v) {
  if (v.isNull()) return v.toString();
  if (c.Decimals >= 0 && !v.toString().trimmed().isEmpty()) return platform::Currency::FromVariant(v).Format(c.Decimals);
  if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return QString::number(v.toDouble(), 'g', 15);
  return v.toString();
}

}  // namespace

void TMainForm::ClearCSVBOX() { ListBox2.clear(); }

bool TMainForm::ExportToCSV(TDBGrid* dbg, const QString& RepTitle, bool GetBarcode, const QString& pHeader) {
  if (!dbg || !dbg->DataSet()) return false;
  TClientDataSet* data = dbg->DataSet();
  RWaitCursor cursor;
  RControlsOff off(data);
  QProgressDialog wait("Exporting " + RepTitle + "...", QString(), 0, 0, this);
  wait.setWindowTitle("Exporting " + RepTitle + "...");
  wait.setMinimumDuration(0);

  ListBox2 << platform::CsvField(RepTitle);
  if (!pHeader.trimmed().isEmpty()) {
    const qsizetype first = pHeader.indexOf(';');
    const QString part1 = first < 0 ? QString() : pHeader.left(first);
    const QString rest = first < 0 ? pHeader : pHeader.mid(first + 1);
    const qsizetype second = rest.indexOf(';');
    const QString part2 = second < 0 ? QString() : rest.left(second);
    const QString part3 = second < 0 ? rest : rest.mid(second + 1);
    for (const QString& line : {part1, part2, part3})
      if (!line.trimmed().isEmpty()) ListBox2 << platform::CsvField(line);
  }
  if (dbg->SelectedRows.isEmpty()) {
    platform::ShowMessage(QStringLiteral("No rows are selected to export"));
    return false;
  }

  // The column line; an untitled column adds one more empty field, as its cells do.
  QStringList titles;
  int productColumn = 0;
  for (int i = 0; i < dbg->Columns.size(); ++i) {
    const QString caption = dbg->Columns[i].Caption;
    titles << platform::CsvCell(caption);
    if (caption.isEmpty()) titles << QString();
    if (caption.compare("ProductID", Qt::CaseInsensitive) == 0) productColumn = i;
  }
  if (GetBarcode) titles << "Supplier1" << "Supplier2" << "Barcode" << "Cost code" << "Part no" << "Item code";
  ListBox2 << titles.join(',');

  wait.setMaximum(int(dbg->SelectedRows.size()));
  const QSqlDatabase db = dmDBConnection ? dmDBConnection->QueltoDBConnection.Db() : QSqlDatabase();
  // Each column's field found once; a field that cannot be read (-1) adds nothing.
  QList<int> fieldOf;
  for (const TColumn& c : dbg->Columns) fieldOf << (c.Caption.isEmpty() ? -1 : data->FieldIndex(c.FieldName));
  int done = 0;
  // Each line is written straight into one string, sized as the line before it: a list of cells joined
  // afterwards costs a string per cell on a wide list of many rows.
  qsizetype lineSize = 0;
  for (int bookmark : dbg->SelectedRows) {
    if (!data->GotoBookmark(bookmark)) continue;
    // The bar moves every hundred rows: redrawing it per row costs more than the row.
    if (++done % 100 == 0 || done == wait.maximum()) wait.setValue(std::min(done, wait.maximum()));
    QString line;
    line.reserve(lineSize + 16);
    bool firstCell = true;
    const auto cell = [&](const QString& text) {
      if (!firstCell) line += u',';
      firstCell = false;
      line += text;
    };
    QString productId;
    const int row = data->RecNo() - 1;
    for (int i = 0; i < dbg->Columns.size(); ++i) {
      const TColumn& c = dbg->Columns[i];
      const QVariant value = fieldOf[i] < 0 ? QVariant() : data->Value(row, fieldOf[i]);
      // An empty cell, as most of a wide list's are, is written as it stands.
      const QString text = value.isValid() ? ExportText(c, value) : QString();
      cell(text.isEmpty() ? text : platform::CsvCell(text));
      if (c.Caption.isEmpty()) cell(QString());
      if (i == productColumn) productId = text;
    }
    if (GetBarcode) {
      QStringList extra;
      try {
        bool ok = false;
        const int pid = productId.trimmed().toInt(&ok);
        if (!ok) throw platform::Exception("'" + productId + "' is not a valid integer value");
        QStringList suppliers;
        QSqlQuery s = ExecSql(db,
                              "select distinct(CompanyName) from RelatedSuppP, Supplier where RelatedSuppP.ProductID = "
                              ":PID and Supplier.SupplierID = RelatedSuppP.SupplierID order by CompanyName ",
                              {pid});
        while (s.next() && suppliers.size() < 2) suppliers << s.value(0).toString();
        extra << (suppliers.value(0)) << (suppliers.value(1));
        QSqlQuery b = ExecSql(db, "select Barcode, Type from Barcode where ProductID = :PID order by Type", {pid});
        while (b.next()) extra << b.value(0).toString();
      } catch (const platform::Exception&) {
        // The row keeps what was found so far.
      }
      for (const QString& e : extra) cell(platform::CsvCell(e));
      // Two supplier fields always, found or not.
      for (qsizetype n = extra.size(); n < 2; ++n) cell(QString());
    }
    lineSize = line.size();
    ListBox2 << std::move(line);
  }
  return true;
}

void TMainForm::SaveCSV_FILE(const QString& FName) {
  QString file = platform::Dialogs::Instance().SaveFileName("Save As", FName, "*.CSV");
  if (file.isEmpty()) return;
  if (QFileInfo(file).suffix().isEmpty()) file += ".CSV";
  platform::WriteCsvFile(file, ListBox2);
}

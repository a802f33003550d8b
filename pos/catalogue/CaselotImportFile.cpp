#include "pos/catalogue/CaselotImportFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include "platform/Exception.h"

namespace inventory {

const char kProductTemplateHeader[] =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
    "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,QTY_UPDATE_SKIP,"
    "NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,MAX_QTY,ORDER_QTY,"
    "MIN_AMOUNT,MAX_AMOUNT,SELLBY_DAYS,USEBY_DAYS,UPDATE_IMAGE_SKIP,IMAGE_PATH_URL";
const char kCaselotImportFileName[] = "Caselot_Quelto_Product_Import.csv";

namespace {

constexpr int kNameLength = 60;

// The template's columns of one marketplace line: the name, the code and the price from the line, the rest
// fixed so that the products land in the marketplace's category, supplier and group. The import takes a
// line of at least 45 fields, so the twelve after LOC_QTY_1 are there, empty.
QStringList TemplateFields(const QStringList& c) {
  const QString first = c[1], second = c[2];
  return {first.left(kNameLength).trimmed() + u' ' + second.left(kNameLength).trimmed(),
          (first + u' ' + second.trimmed()).trimmed(),
          "unit", "no", "no", "yes", "0",
          c[4].trimmed(),
          "0", "0", "", "0", "", "no", "0", "0", "0", "",
          c[3].trimmed(),
          "", "", "MAIN", "CASELOT", "", "", "CASELOT", "yes", "", "no", "", "no", "", "",
          "", "", "", "", "", "", "", "", "", "", "", ""};
}

}  // namespace

QStringList CaselotTemplateLines(const QList<platform::CsvRecord>& pRecords) {
  QStringList lines{QString::fromLatin1(kProductTemplateHeader)};
  for (qsizetype i = 1; i < pRecords.size(); ++i) {
    const platform::CsvRecord& r = pRecords[i];
    if (r.Fields.size() < 5)
      throw platform::Exception(QStringLiteral("Line %1 of the Caselot file has %2 fields where at least 5 are "
                                               "needed. No import file was written.")
                                    .arg(r.Line)
                                    .arg(r.Fields.size()));
    // Quoted values are written quoted, so a name holding a comma stays in its column.
    lines << platform::CsvLine(TemplateFields(r.Fields));
  }
  return lines;
}

QString ConvertCaselotFile(const QString& pCaselotFile) {
  const QStringList lines = CaselotTemplateLines(platform::ReadCsvFile(pCaselotFile));
  const QString out = QFileInfo(pCaselotFile).absoluteDir().filePath(QString::fromLatin1(kCaselotImportFileName));
  platform::WriteCsvFile(out, lines);
  return out;
}

}  // namespace inventory

#include "warehouse/WarehouseScan.h"

#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <ZXing/ReadBarcode.h>

namespace warehouse {

bool ReadAmount(const QString& text, double& value) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double v = locale.toDouble(text.trimmed(), &ok);
  if (ok) value = v;
  return ok;
}

double AmountOrZero(const QString& text) {
  double v = 0;
  return ReadAmount(text, v) ? v : 0;
}

bool IsInteger(const QString& text, qint64* value) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  if (ok && value) *value = v;
  return ok;
}

RScannedItem FindScannedItem(TWarehouseLists& lists, const QString& code) {
  RScannedItem item;
  item.fLastScan = code;
  TWarehouseMemTable& p = lists.mtProducts;
  for (const char* column : {"BAR_CODE", "STOCK_CODE", "PART_NUMBER", "COST_CODE"})
    if (p.LocateNoCase({QString::fromLatin1(column)}, {code})) {
      item.Found = true;
      item.fItemCode = p.Value(QString::fromLatin1(column));
      break;
    }
  if (!item.Found && p.LocateNoCase({"PRODUCTNAME"}, {code})) {
    item.Found = true;
    item.fLastScan = item.fItemCode = lists.FirstItemCode();
  }
  if (item.Found) {
    item.fProductName = p.Value("PRODUCTNAME");
    item.fRetailPrice = p.Value("RETAILPRICE");
    item.fInsTock = p.Value("QUANTITY");
    item.fProd_GUID = p.Value("GUID");
  }
  return item;
}

QString NameBeforeComma(const QString& text) {
  const int comma = text.indexOf(u',');
  return comma < 0 ? text : text.left(comma).trimmed();
}

QString CostExcludingVat(const QString& costIncl, const QString& vatPercent) {
  double cost = AmountOrZero(costIncl);
  double vat = AmountOrZero(vatPercent);
  if (vat != 0) {
    vat = vat / (vat + 100);
    cost = cost - cost * vat;
  }
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(cost, 'f', 4);
}

qint64 NextStockCode(TWarehouseMemTable& createList) { return MaxMemIndex(createList, "STOCK_CODE") + 1; }

QString AutoComplete(const QStringList& lookup, const QString& typed, bool enabled) {
  if (!enabled || typed.trimmed().isEmpty() || typed.size() != 3) return {};
  const QString wanted = typed.toLower();
  for (const QString& line : lookup)
    if (line.toLower().contains(wanted)) return line;
  return {};
}

QString UploadFileName(const QString& folder, const QString& prefix, const QDateTime& at) {
  const QString base = folder + prefix + at.toString(QStringLiteral("ddMMyyHHmmss"));
  QString name = base + ".csv";
  for (int n = 1; QFile::exists(name); ++n) name = base + "_" + QString::number(n) + ".csv";
  return name;
}

QStringList ReadBarcodes(const QImage& image) {
  if (image.isNull()) return {};
  const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
  const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                              int(gray.bytesPerLine()));
  ZXing::DecodeHints hints;
  hints.setTryHarder(true);
  QStringList codes;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
    if (r.isValid()) codes << QString::fromStdWString(r.text());
  return codes;
}

}  // namespace warehouse

// The online shop's product import queue: the shop's category tree and product list become one file in
// the product-import layout, zipped into the file folder and left as a "products" job in VOSK_SYNC_LOG for
// the job processor. Nothing here matches or writes products, and nothing is reported: a step that fails
// ends without its file or job.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QStringList>
#include <QtCore/QUuid>
#include <QtSql/QSqlQuery>

#include <zip.h>

#include <optional>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "pos/orders/EcommIntegrationAPI.h"
#include "shared/FDConnection.h"
#include "shared/WriteUnitCore.h"

namespace {

const char* const kImportHeader =
    "PRODUCT_NAME,INV_DESCRIPTION,UNIT,SOLD_QTY_UNIT,CONSIGNMENT,VAT_INC,COST_PRICE,RETAIL_PRICE,WHOLE_SALE,OTHER,RRP,"
    "QUANTITY,QUANTITY_VARIANCE,QTY_LOW_WARNING,QTY_LOW_INDICATOR,MAXDISCOUNT,MINMARKUP,BAR_CODE,STOCK_CODE,"
    "PART_NUMBER,COST_CODE,PRODUCT_GROUP,PRODUCT_CATEGORY,PRODUCT_SUB_CATEGORY,PRODUCT_MAKE,SUPPLIER,QTY_UPDATE_SKIP,"
    "NEW_PRODUCT_NAME,BOM,NOTE,PERBARCODE,LOCATION_1,LOC_QTY_1,SYSTEMID,OTHER2,CASESIZE,MIN_QTY,MAX_QTY,ORDER_QTY";
const char* const kNoCategory = "Ecomm Category";
const char* const kAppServerUser = "appserver";

// A member that must be there: its absence ends the step or skips the product.
struct RMissing {};

QJsonValue Required(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd() || it->isNull() || it->isUndefined()) throw RMissing{};
  return *it;
}

// A JSON value as the text it stands for: numbers without a needless exponent or fraction.
QString JsonText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isDouble()) {
    const double d = v.toDouble();
    if (d == double(qint64(d)) && d > -9.0e15 && d < 9.0e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
  }
  return {};
}

// A quoted field, its own quotes doubled so that a stray quote cannot shift the columns.
QString Quoted(QString text) { return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }

// A bare field, quoted only where it would otherwise split the row.
QString Bare(const QString& text) {
  if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
      text.contains(QLatin1Char('\r')))
    return Quoted(text);
  return text;
}

// Blanks out (thousands separators), comma as the decimal point; two decimals when it reads as a number.
QString ImportPrice(const QString& raw) {
  QString text;
  for (const QChar c : raw)
    if (!c.isSpace()) text += c == QLatin1Char(',') ? QLatin1Char('.') : c;
  const std::optional<platform::Currency> amount = platform::Currency::Parse(text);
  return amount ? amount->Format(2) : text;
}

// The product's row of 54 fields, or nothing when a required member is missing.
std::optional<QString> ImportRow(const QJsonObject& product, const QHash<QString, QString>& categories) {
  try {
    QString categoryId;
    bool haveCategory = false;
    const QJsonValue custom = Required(product, "custom_attributes");
    for (const QJsonValue& a : custom.toArray()) {
      const QJsonObject attribute = a.toObject();
      if (JsonText(Required(attribute, "attribute_code")) != QLatin1String("category_ids")) continue;
      const QJsonArray ids = attribute.value(QLatin1String("value")).toArray();
      if (!haveCategory && !ids.isEmpty()) {
        categoryId = JsonText(ids.first());
        haveCategory = true;
      }
    }
    QString quantity = QStringLiteral("0");
    const QJsonObject stock =
        product.value(QLatin1String("extension_attributes")).toObject().value(QLatin1String("stock_item")).toObject();
    if (stock.contains(QLatin1String("qty")) && !stock.value(QLatin1String("qty")).isNull())
      quantity = JsonText(stock.value(QLatin1String("qty")));
    QString price = JsonText(Required(product, "regular_price"));
    if (price.trimmed().isEmpty()) price = JsonText(Required(product, "price"));
    QString name = JsonText(Required(product, "name"));
    name.remove(QLatin1Char(',')).remove(QLatin1Char('"'));
    const QString sku = JsonText(Required(product, "sku")).left(150).trimmed();
    QString category = haveCategory ? categories.value(categoryId) : QString();
    if (category.trimmed().isEmpty()) category = QString::fromLatin1(kNoCategory);

    QStringList f;
    f << Quoted(name) << Quoted(name) << "unit" << "no" << "no" << "yes" << "0" << Quoted(ImportPrice(price)) << "0"
      << "0" << "0" << Bare(quantity) << "" << "no" << "0" << "0" << "0" << "" << Quoted(sku) << "" << ""
      << "MAIN" << Quoted(category) << "" << "" << "Supplier" << "yes" << "" << "no" << "" << "no" << "" << ""
      << "" << "0" << "0" << "0" << "0" << "0";
    // Fifteen more fields than the header names: the import reads them by position.
    f << "0" << "0" << "0" << "0";
    for (int i = 0; i < 11; ++i) f << QString();
    return f.join(QLatin1Char(','));
  } catch (const RMissing&) {
    return std::nullopt;
  }
}

// A folder argument as a path; an empty one would put the files at the root of the disk: the program's
// temp folder instead.
QString FolderOf(const QString& pFolder) {
  QString folder = pFolder;
  if (folder.isEmpty()) {
    folder = platform::ProgramFile("temp");
    QDir().mkpath(folder);
  }
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

// The lines in the system's code page (Windows-1252 for these files), each ended by CR LF.
QByteArray AnsiLines(const QStringList& pLines) {
  QString text;
  for (const QString& line : pLines) text += line + QStringLiteral("\r\n");
  return platform::EncodeWindows1252(text);
}

QString Stamp() { return platform::Clock::Now().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")); }

// One member in a new archive, written whole; throws platform::Exception with libzip's reason.
void WriteZip(const QString& pArchive, const QString& pMember, const QByteArray& pBytes) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(pArchive).constData(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, error);
    const QString reason = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    throw platform::Exception("Cannot create " + pArchive + ": " + reason);
  }
  // libzip reads the buffer when the archive is closed: it keeps its own copy.
  void* copy = malloc(size_t(std::max<qsizetype>(pBytes.size(), 1)));
  if (!copy) {
    zip_discard(zip);
    throw platform::Exception("Cannot create " + pArchive + ": out of memory");
  }
  memcpy(copy, pBytes.constData(), size_t(pBytes.size()));
  zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(pBytes.size()), 1);
  if (!source) {
    free(copy);
    zip_discard(zip);
    throw platform::Exception("Cannot create " + pArchive);
  }
  const zip_int64_t index = zip_file_add(zip, pMember.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    const QString reason = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    throw platform::Exception("Cannot create " + pArchive + ": " + reason);
  }
  zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
  if (zip_close(zip) != 0) {
    const QString reason = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    QFile::remove(pArchive);
    throw platform::Exception("Cannot write " + pArchive + ": " + reason);
  }
}

}  // namespace

void TEcommAPI_Worker::QueueImportJob(const QSqlDatabase& db, const QString& pJobName, const QStringList& pLines,
                                      int pProviderID, int pUserId, int pWH_ID, const QString& pWH_SyncID) {
  if (pLines.isEmpty()) return;
  const QByteArray bytes = AnsiLines(pLines);
  const QString stem = QStringLiteral("ECOMP_PVID%1_WHID%2_").arg(pProviderID).arg(pWH_ID);
  const auto stamp = [] { return platform::Clock::Now().toString(QStringLiteral("ddMMyyyy_HHmmsszzz")); };
  const QString archive = FolderOf(fFileLocation) + QLatin1Char('/') + stem + stamp() + QLatin1Char('_') + pJobName +
                          QStringLiteral(".zip");
  // The member carries no folder: the processor unpacks it where it likes.
  const QString member = stem + stamp() + QLatin1Char('_') + pJobName + QStringLiteral(".csv");
  WriteZip(archive, member, bytes);

  ExecSql(db,
          "insert into VOSK_SYNC_LOG (VSL_ID, VSL_JOB_NAME, VSL_GUID, VSL_TRANSACTION_DATE, VSL_STATUS, "
          "VSL_SERVER_RESPONSE, VSL_USER, VSL_PVID, VSL_BP_SYSTEMID, VSL_FILENAME, VSL_WH_SYNCID, VSL_WH_ID) "
          "values (-1, ?, ?, ?, 'pending', 'Queued to be processed', ?, ?, '10005', ?, ?, ?)",
          {pJobName, QUuid::createUuid().toString(QUuid::WithBraces).toUpper(), platform::Clock::Now(), pUserId,
           pProviderID, QDir::toNativeSeparators(archive), pWH_SyncID, pWH_ID});
}

QString TEcommAPI_Worker::Process_UpdateInsertProducts(const QString& pCategories, int pProviderID, int pUserId,
                                                       int pWH_ID, const QString& pWH_SyncID,
                                                       const QString& pJsonString, QString& /*pMessage*/,
                                                       const QString& pDatabase) {
  const platform::IniFile settings(platform::ProgramFile("files/settings.ini"));
  // A connection of its own, named so that two workers never share one.
  TFDConnection connection(QStringLiteral("EcommImport_%1").arg(QRandomGenerator::global()->generate64(), 0, 16));
  connection.Database = pDatabase;
  connection.UserName = QString::fromLatin1(kAppServerUser);
  connection.Password = settings.ReadString("Ecomm", "AppServerPassword", QString());
  TFDTransaction transaction(connection);

  // The category map: the root, then its direct children, in order.
  QList<QPair<QString, QString>> map;
  if (!pCategories.isEmpty()) {
    try {
      QString error;
      const QJsonDocument doc = platform::ReadJson(pCategories, &error, platform::LongListLimits());
      if (!error.isEmpty() || !doc.isObject()) throw RMissing{};
      const QJsonObject root = doc.object();
      map.append({JsonText(Required(root, "id")), JsonText(Required(root, "name"))});
      for (const QJsonValue& c : Required(root, "children_data").toArray()) {
        const QJsonObject child = c.toObject();
        QString name = JsonText(Required(child, "name"));
        name.remove(QLatin1Char(','));
        map.append({JsonText(Required(child, "id")), name});
      }
      QStringList lines;
      for (const auto& [id, name] : map) lines << id + QLatin1Char('=') + name;
      platform::WriteFileWhole(FolderOf(fLogFilePath) + QStringLiteral("/Categories_To_Insert_PVID") +
                                   QString::number(pProviderID) + QLatin1Char('_') + Stamp() + QStringLiteral(".txt"),
                               AnsiLines(lines));
    } catch (const RMissing&) {
      // The map keeps what was read before the fault.
    } catch (const platform::Exception&) {
    }
  }
  // The first entry of an id names it, as a list's name=value lookup does.
  QHash<QString, QString> categories;
  for (const auto& [id, name] : map)
    if (!categories.contains(id)) categories.insert(id, name);

  if (!pJsonString.isEmpty()) {
    try {
      QString error;
      const QJsonDocument doc = platform::ReadJson(pJsonString, &error, platform::LongListLimits());
      if (!error.isEmpty() || !doc.isObject()) throw RMissing{};
      const QJsonObject list = doc.object();
      QStringList lines{QString::fromLatin1(kImportHeader)};
      const QJsonValue items = list.value(QLatin1String("items"));
      if (items.isArray()) {
        for (const QJsonValue& item : items.toArray())
          if (const auto row = ImportRow(item.toObject(), categories)) lines << *row;
      } else if (const auto row = ImportRow(list, categories)) {
        lines << *row;
      }
      platform::WriteFileWhole(FolderOf(fLogFilePath) + QStringLiteral("/Products_To_Insert_PVID") +
                                   QString::number(pProviderID) + QLatin1Char('_') + Stamp() + QStringLiteral(".csv"),
                               AnsiLines(lines));
      // Without the appserver password there is no account to queue the job with.
      if (connection.Password.isEmpty()) throw RMissing{};
      connection.Open();
      RunWriteUnit(connection, transaction, [&](const QSqlDatabase& db) {
        QueueImportJob(db, QStringLiteral("products"), lines, pProviderID, pUserId, pWH_ID, pWH_SyncID);
      });
    } catch (const RMissing&) {
    } catch (const platform::Exception&) {
      // A folder, archive or database that fails ends the step without a job; nothing is reported.
      if (transaction.Active()) {
        try {
          transaction.Rollback();
        } catch (const platform::Exception&) {
        }
      }
    }
  }
  connection.Close();
  return {};
}

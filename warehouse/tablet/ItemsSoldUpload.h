#pragma once
// The tablet's sales as the cloud's "items sold" data set: the query, its CSV lines, the thread that
// extracts them on a connection of its own into a zipped CSV in the documents folder's "temp".

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QVariantList>
#include <QtSql/QSqlDatabase>

#include "warehouse/tablet/TabletOrder.h"  // TabletStamp: the tablet's time stamps as the file stores them

namespace warehouse {

inline constexpr const char* kItemsSoldJob = "UPLOAD : ITEMS SOLD";

// One row per sale line (one per sale without lines) of the sales whose LASTUPDATE is not older than
// :Since and whose Location is not "vosk"; the columns in the cloud's order.
QString ItemsSoldQuery();
// The LASTUPDATE from which the next upload takes sales: VSL_TRANSACTION_DATE of the newest successful
// items-sold job; empty when there is none.
QString ItemsSoldSince(const QSqlDatabase& pDb);
// The indexes the extraction reads by, made when missing.
void EnsureItemsSoldIndexes(const QSqlDatabase& pDb);
// Runs the query and returns the header line and one line per row; empty when no row. Throws
// platform::Exception on a database error, with the lines collected so far in `pPartial`.
QStringList ItemsSoldLines(const QSqlDatabase& pDb, const QString& pSql, const QVariantList& pParams,
                           QStringList* pPartial = nullptr);
// A sale's stamp as the cloud reads it: "05/03/2024-14-07-09"; the text itself when it is no time.
QString ItemsSoldDate(const QString& pStamp);

// Extracts a data set off the screen's thread on its own connection to the tablet file.
class TQueryProcess_Thread : public QThread {
  Q_OBJECT
public:
  // `pDatabase`: the tablet file of the main connection. Started by the caller once its completion is
  // connected; frees itself when the completion has run.
  TQueryProcess_Thread(const QString& pApplocation, const QString& pDatabase, const QString& pUploadType,
                       const QString& pSQL_Select, const QVariantList& pParams, bool pShowMessage, bool pSaveToFile,
                       bool pDateToday);

  QString ftheApplocation, fUploadType, fSQL_Select;
  QVariantList fParams;
  bool fShowMessage, fSaveToFile, fDateToday;
  // Results, read by the completion on the main thread.
  bool fInfoWasFound = false;
  QString fFileLocation, fZipFile, fMessage;
  QDateTime fStartedAt;  // before the query ran: the job's transaction date

protected:
  void run() override;

private:
  QString fDatabase;
  // "<documents folder>temp/DDMMYYYY_HHMMSS_<kind><ext>".
  QString TempName(const QString& pExtension) const;
};

}  // namespace warehouse

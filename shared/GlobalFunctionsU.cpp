#include "shared/GlobalFunctionsU.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>
#include <QtSql/QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/Currency.h"
#include "platform/Paths.h"
#include "shared/DBConnectionModU.h"
#include "shared/DataSet.h"
#include "shared/ItemCode.h"
#include "shared/InstallationSecrets.h"
#include "platform/Exception.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QMessageAuthenticationCode>

namespace {

constexpr qint64 kMsPerDay = 86400000;

// Every program linking this file carries this text; FileVersionText finds it in a program file the way
// the Windows program read a version resource.
constexpr std::string_view kVersionTag = "QueltoFileVersion=";
[[gnu::used]] constexpr char kVersionMark[] = "QueltoFileVersion=3.4.84.0";
static_assert(std::string_view(kVersionMark).substr(kVersionTag.size()) == std::string_view(kProgramVersion));

QSqlDatabase DataSetDb(TDataSet* dataSet) {
  if (dataSet && dataSet->Connection) return dataSet->Connection->Db();
  if (dmDBConnection) return dmDBConnection->QueltoDBConnection.Db();
  throw EDatabaseError("The data set has no connection");
}

// Milliseconds between two wall-clock readings, as they are stored; a summer-time change in between is
// not counted.
qint64 WallClockMs(const QDateTime& start, const QDateTime& end) {
  const QDateTime a(start.date(), start.time(), Qt::UTC);
  const QDateTime b(end.date(), end.time(), Qt::UTC);
  return a.msecsTo(b);
}

// A decimal integer: an optional sign and ASCII digits, nothing else.
std::optional<qint64> DecimalInt64(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  if (!decimal.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 v = text.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return v;
}

std::optional<int> DecimalInt(const QString& text) {
  const auto v = DecimalInt64(text);
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<int>(*v);
}

bool IsMachineId(const QString& id) {
  static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
  return hex32.match(id).hasMatch();
}

QString ReadMachineId(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QString id = QString::fromLatin1(f.read(256)).trimmed().toLower();
  return IsMachineId(id) ? id : QString();
}

// Parses "major.minor.release.build" at the start of `text`.
bool ParseVersion(std::string_view text, uint16_t parts[4]) {
  size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != '.') return false;
      ++pos;
    }
    uint32_t v = 0;
    const size_t first = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - first < 5)
      v = v * 10 + (text[pos++] - '0');
    if (pos == first || v > 0xFFFF) return false;
    parts[i] = static_cast<uint16_t>(v);
  }
  return true;
}

// Looks for the version mark in a file, reading it in blocks that overlap by the mark's longest length.
bool ReadVersionMark(const QString& fileName, uint16_t parts[4]) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  constexpr qint64 kBlock = 1 << 20;
  constexpr qsizetype kOverlap = 64;
  QByteArray carry;
  while (true) {
    const QByteArray chunk = f.read(kBlock);
    if (chunk.isEmpty()) return false;
    const QByteArray buf = carry + chunk;
    const std::string_view view(buf.constData(), size_t(buf.size()));
    for (size_t at = view.find(kVersionTag); at != std::string_view::npos; at = view.find(kVersionTag, at + 1)) {
      const std::string_view rest = view.substr(at + kVersionTag.size());
      // A mark cut at the block's end is found again in the next, overlapping block.
      if (rest.size() < 24 && !f.atEnd()) break;
      if (ParseVersion(rest, parts)) return true;
    }
    carry = buf.right(kOverlap);
  }
}

bool IsRunningProgram(const QString& fileName) {
  const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  const QString file = QFileInfo(fileName).canonicalFilePath();
  return !file.isEmpty() && file == self;
}

}  // namespace

qint64 QueryRecordCount(TDataSet* query) {
  if (!query) return 0;
  // Counting in the server gives the same number as fetching every row, without moving them.
  QSqlQuery q = ExecSql(DataSetDb(query), "select count(*) from (" + query->SelectText() + ")", query->SelectParams());
  return q.next() ? q.value(0).toLongLong() : 0;
}

int32_t MinutesBetween(const QDateTime& start, const QDateTime& end) {
  // The time-of-day part of a negative difference counts from its magnitude, as a date-time value does.
  const qint64 ms = std::llabs(WallClockMs(start, end)) % kMsPerDay;
  return static_cast<int32_t>(ms / 60000);
}

RWorkedTime WorkedTimeAndWage(const QDateTime& start, const QDateTime& end, double rate) {
  RWorkedTime w;
  const qint64 ms = WallClockMs(start, end);
  w.DaySpan = double(ms) / double(kMsPerDay);
  if (ms >= 0) {
    const int m = MinutesBetween(start, end);
    const qint64 days = ms / kMsPerDay;
    w.Hours = double(days * 24 + m / 60);
    w.Minutes = double(days * 1440 + m);
    w.RemainingMinutes = m % 60;
    w.Wage = w.Minutes / 60 * rate;
  }
  w.Text = QString::number(w.Hours, 'g', 15) + "h" + QString::number(w.RemainingMinutes) + "min";
  return w;
}

QString GetLocalIP() {
  QString last;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    const auto flags = nic.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
        flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback()) last = ip.toString();
    }
  }
  return last;
}

QString LocalIp() {
  const QString ip = GetLocalIP();
  return ip.isEmpty() ? QStringLiteral("127.0.0.1") : ip;
}

QString GetLocalComputerName() { return QHostInfo::localHostName().trimmed(); }

QString GetMachineId(const QString& systemFile) {
  QString id = ReadMachineId(systemFile);
  if (!id.isEmpty()) return id;
  const QString kept = platform::ProgramFile(QStringLiteral("files/machine-id"));
  id = ReadMachineId(kept);
  if (!id.isEmpty()) return id;
  id = QUuid::createUuid().toString(QUuid::Id128);
  QDir().mkpath(QFileInfo(kept).absolutePath());
  QFile f(kept);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(id.toLatin1() + "\n");
  return id;
}

uint32_t GetVolumeSerial(const QString& root) {
  QString path = root.trimmed();
  path.replace('\\', '/');
  static const QRegularExpression driveRoot(QStringLiteral("^[A-Za-z]:/?$"));
  if (path.isEmpty() || driveRoot.match(path).hasMatch()) path = QStringLiteral("/");
  if (!QFileInfo(path).isDir()) return 0;
  const QString id = GetMachineId();
  // Folds the 128-bit id into 32 bits.
  uint32_t serial = 0;
  for (int i = 0; i < 4; ++i) serial ^= id.mid(i * 8, 8).toUInt(nullptr, 16);
  return serial;
}

bool ParseDMYDateTime(const QString& text, QDateTime& value, bool dateOnly) {
  const QString s = text.trimmed();
  if (s.isEmpty()) return false;
  const qsizetype slash1 = s.indexOf('/');
  if (slash1 < 0) return false;
  const QString day = s.left(slash1);
  QString rest = s.mid(slash1 + 1);
  const qsizetype slash2 = rest.indexOf('/');
  if (slash2 < 0) return false;
  const QString month = rest.left(slash2);
  rest = rest.mid(slash2 + 1);

  QString year, hour, minute, second;
  if (dateOnly) {
    year = rest;
    hour = minute = second = QStringLiteral("13");
  } else {
    const QStringList parts = rest.split('-');
    if (parts.size() != 4) return false;
    year = parts[0];
    hour = parts[1];
    minute = parts[2];
    // The seconds end at a "." (milliseconds follow, ignored) or at the end of the text.
    second = parts[3].section('.', 0, 0);
  }
  const auto d = DecimalInt(day), mo = DecimalInt(month), y = DecimalInt(year);
  const auto h = DecimalInt(hour), mi = DecimalInt(minute), se = DecimalInt(second);
  if (!d || !mo || !y || !h || !mi || !se) return false;
  if (*y < 1 || *y > 9999) return false;
  const QDate date(*y, *mo, *d);
  const QTime time(*h, *mi, *se);
  if (!date.isValid() || !time.isValid()) return false;
  value = QDateTime(date, time);
  return true;
}

bool IsInvalidEmail(const QString& text) {
  if (text.trimmed().isEmpty()) return true;
  const QString lower = text.toLower();
  for (const QChar c : {QChar(' '), QChar(0xE4), QChar(0xF6), QChar(0xFC), QChar(0xDF), QChar('['), QChar(']'),
                        QChar('('), QChar(')'), QChar(':')})
    if (lower.contains(c)) return true;
  const qsizetype at = text.indexOf('@');
  if (at <= 0 || at == text.size() - 1) return true;
  const QString domain = text.mid(at + 1);
  if (domain.contains('@')) return true;
  if (domain.size() < 2) return true;
  // Only the domain's first "." is looked at.
  const qsizetype dot = domain.indexOf('.');
  if (dot <= 0 || dot == domain.size() - 1) return true;
  return false;
}

bool IsNumberOfLength(const QString& text, int lower, int upper) {
  if (!DecimalInt64(text)) return false;
  return text.size() > lower && text.size() < upper;
}

int LuhnDigit(const QString& digits) {
  int sum = 0;
  bool twice = true;
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    int d = digits.at(i).digitValue();
    if (twice) {
      d *= 2;
      if (d > 9) d -= 9;
    }
    sum += d;
    twice = !twice;
  }
  return (10 - sum % 10) % 10;
}

double RoundTo(double value, int decimals) {
  // Powers of ten are exact doubles up to 10^22; the places used are 0 to 10.
  const double scale = std::pow(10.0, decimals);
  const double y = value * scale;
  const double whole = std::trunc(y);
  return (whole + std::trunc((y - whole) * 2)) / scale;
}

RStockTakeVariance CalcStockTakeVariance(const QSqlRecord& product, TDataSet* barcodes, double counted,
                                         double system) {
  RStockTakeVariance r;
  // The cost price as the four-decimal money value it is stored as, then in double arithmetic.
  const double cost = platform::Currency::FromVariant(product.value(QStringLiteral("COSTPRICE"))).ToDouble();
  if (counted != 0) r.PCostPrice = cost * counted;
  // The item code of the store's codes, on the barcode table's connection.
  if (barcodes) r.ItemCode = ItemCode(DataSetDb(barcodes), product.value(QStringLiteral("PRODUCTID")).toInt());
  if (counted != system) r.QTYVar = counted - system;
  if (r.QTYVar > 0) r.CostP = cost * r.QTYVar;
  if (r.QTYVar < 0) r.CostN = cost * r.QTYVar;
  return r;
}

void GetFileVersionNumbers(const QString& fileName, uint16_t& major, uint16_t& minor, uint16_t& release,
                           uint16_t& build) {
  uint16_t parts[4] = {0, 0, 0, 0};
  // The running program knows its own version; another file is searched for the mark.
  const bool found = IsRunningProgram(fileName)
                         ? ParseVersion(std::string_view(kVersionMark).substr(kVersionTag.size()), parts)
                         : ReadVersionMark(fileName, parts);
  if (!found) std::fill(parts, parts + 4, uint16_t(0));
  major = parts[0];
  minor = parts[1];
  release = parts[2];
  build = parts[3];
}

QString FileVersionText(const QString& fileName) {
  uint16_t major = 0, minor = 0, release = 0, build = 0;
  GetFileVersionNumbers(fileName, major, minor, release, build);
  if (major == 0 && minor == 0 && release == 0 && build == 0) return {};
  return QString("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

// ---- access-code scramble and the stored form of access codes ----

QString ScrambleAccessCode(const QString& text) {
  const quint8 mask = InstallationSecrets().AccessMask;
  const QByteArray bytes = text.toLatin1().left(255);
  QString hex;
  hex.reserve(bytes.size() * 2);
  for (const char b : bytes) hex += QString("%1").arg(quint8(b) ^ mask, 2, 16, QChar('0')).toUpper();
  return hex;
}

QString UnscrambleAccessCode(const QString& hex) {
  const quint8 mask = InstallationSecrets().AccessMask;
  QByteArray bytes;
  for (qsizetype i = 0; i + 1 < hex.size() && bytes.size() < 255; i += 2) {
    bool ok = false;
    const uint code = hex.mid(i, 2).toUInt(&ok, 16);
    if (!ok || hex[i] == '+' || hex[i] == '-' || hex[i].isSpace())
      throw platform::Exception(QString("'%1' is not a valid hexadecimal value").arg(hex.mid(i, 2)));
    bytes += char(quint8(code) ^ mask);
  }
  return QString::fromLatin1(bytes);
}

QString AccessCodeHash(const QString& code, const QByteArray& secret) {
  return QString::fromLatin1(
      QMessageAuthenticationCode::hash(code.toUtf8(), secret, QCryptographicHash::Sha256).toBase64());
}

QString StoredAccessCode(const QString& code) { return AccessCodeHash(code, InstallationSecrets().AccessCodeSecret); }

QString StoredAccessCodeFromScrambled(const QString& hex) { return StoredAccessCode(UnscrambleAccessCode(hex)); }

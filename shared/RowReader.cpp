/*
 * Fetches the rows of an already executed statement through the Firebird client library and packs
 * them into batches of bytes. The constructor takes the statement handle from Qt's driver,
 * describes the columns and points the descriptor at buffers that each fetch overwrites. Next
 * copies one fetched row to the end of a batch, so the batch stays readable after later fetches.
 * TRawRow then indexes one row of a batch and converts a value when it is asked for. The batch
 * shares the column layout with the reader, so it can be read without the statement.
 */
#include "shared/RowReader.h"

#include <ibase.h>

#include <QtCore/QLocale>
#include <QtSql/QSqlQuery>
#include <QtSql/QSqlResult>
#include <cstring>
#include <limits>

#include "shared/FDConnection.h"

namespace {

// This length marks a null in a batch, which keeps a null apart from an empty text of length 0.
constexpr quint16 kNull = 0xFFFF;

template <class T>
T Load(const char* p) {
  // Copied rather than read through a cast pointer: values in a batch are packed without padding,
  // so p may be misaligned for T.
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The store's message of a failed call, as the driver would show it.
QString StatusText(const ISC_STATUS* status) {
  QStringList parts;
  char buffer[512];
  // fb_interpret moves p on by one message per call and returns 0 when none is left.
  const ISC_STATUS* p = status;
  while (fb_interpret(buffer, sizeof buffer, &p)) parts << QString::fromUtf8(buffer);
  return parts.join(QStringLiteral(" "));
}

}  // namespace

struct TRowReader::RState {
  struct RValue {
    // Points into Area, so it holds only until the next fetch overwrites the buffers.
    const char* Data;
    quint16 Length;
  };
  using RValueList = std::vector<RValue>;
  isc_stmt_handle Statement = 0;
  RValueList Values;  // of the row being placed
  std::vector<char> Area;  // XSQLDA and the buffers of its values
  // The descriptor keeps the addresses of these elements, so the vector must not grow once the
  // constructor has set them.
  std::vector<short> Nulls;
  XSQLDA* Da() { return reinterpret_cast<XSQLDA*>(Area.data()); }
};

TRowReader::TRowReader(const QSqlDatabase& db, QSqlQuery& q, const QString& sql)
    : fDb(db), fQuery(q), fSql(sql), fState(std::make_unique<RState>()) {
  const QVariant handle = q.result() ? q.result()->handle() : QVariant();
  if (!handle.isValid() || !handle.canConvert<uint>()) throw EDatabaseError("The rows cannot be read past the driver", sql);
  fState->Statement = handle.value<uint>();
  ISC_STATUS_ARRAY status;
  // The first describe has room for one column but still reports the full count in sqld, from
  // which the real descriptor is sized.
  XSQLDA probe{};
  probe.version = SQLDA_VERSION1;
  probe.sqln = 1;
  if (isc_dsql_describe(status, &fState->Statement, SQLDA_VERSION1, &probe))
    ThrowStatementFailure(fDb, fQuery, fSql, StatusText(status));
  const int columns = probe.sqld;
  fState->Area.assign(XSQLDA_LENGTH(std::max(columns, 1)), 0);
  XSQLDA* da = fState->Da();
  da->version = SQLDA_VERSION1;
  da->sqln = short(std::max(columns, 1));
  if (isc_dsql_describe(status, &fState->Statement, SQLDA_VERSION1, da))
    ThrowStatementFailure(fDb, fQuery, fSql, StatusText(status));
  auto layout = std::make_shared<std::vector<TRawRows::RColumn>>();
  std::vector<size_t> offsets;
  size_t size = 0;
  for (int c = 0; c < columns; ++c) {
    const XSQLVAR& v = da->sqlvar[c];
    // The lowest bit of sqltype says that the column may be null; the type constants are compared
    // without it.
    const short type = short(v.sqltype & ~1);
    switch (type) {
      case SQL_VARYING: case SQL_TEXT: case SQL_SHORT: case SQL_LONG: case SQL_INT64: case SQL_FLOAT:
      case SQL_DOUBLE: case SQL_BOOLEAN: break;
      default:
        throw EDatabaseError(QString("The column %1 is of a type the list reader does not read")
                                 .arg(QString::fromUtf8(v.aliasname, v.aliasname_length)),
                             sql);
    }
    layout->push_back({type, v.sqlscale});
    // Each buffer starts at a multiple of 8. A 4-byte integer followed by a VARCHAR of 10 bytes
    // gives offsets 0 and 8; the second takes 12 bytes, so a third column starts at 24.
    size = (size + 7) & ~size_t(7);
    offsets.push_back(size);
    size += size_t(v.sqllen) + (type == SQL_VARYING ? sizeof(short) : 0);
  }
  // The buffers follow the descriptor, which is not moved again.
  const size_t base = (fState->Area.size() + 7) & ~size_t(7);
  fState->Area.resize(base + size + 8);
  // The resize may have moved Area, so the descriptor is fetched again and buffer addresses are
  // set only from here on.
  da = fState->Da();
  fState->Nulls.assign(size_t(columns), 0);
  for (int c = 0; c < columns; ++c) {
    da->sqlvar[c].sqldata = fState->Area.data() + base + offsets[size_t(c)];
    da->sqlvar[c].sqlind = &fState->Nulls[size_t(c)];
    // With the null bit set, a fetch reports a null through sqlind, which Next reads for every
    // column.
    da->sqlvar[c].sqltype |= 1;
  }
  fLayout = std::move(layout);
}

// Defined here because destroying fState needs the complete RState.
TRowReader::~TRowReader() = default;

bool TRowReader::Next(TRawRows& rows) {
  ISC_STATUS_ARRAY status;
  XSQLDA* da = fState->Da();
  const ISC_STATUS result = isc_dsql_fetch(status, &fState->Statement, SQLDA_VERSION1, da);
  // 100 is the client library's code for the end of the rows, not a failure.
  if (result == 100) return false;
  if (result) ThrowStatementFailure(fDb, fQuery, fSql, StatusText(status));
  // The row's size first, so that its bytes are placed with one growth of the batch.
  RState::RValueList& values = fState->Values;
  values.resize(size_t(da->sqld));
  size_t size = 0;
  for (int c = 0; c < da->sqld; ++c) {
    const XSQLVAR& v = da->sqlvar[c];
    RState::RValue& value = values[size_t(c)];
    value = {v.sqldata, kNull};
    if (!fState->Nulls[size_t(c)]) {
      if ((v.sqltype & ~1) == SQL_VARYING) {
        // A VARYING buffer begins with the actual length in two bytes; sqllen is just the column's
        // maximum.
        value.Length = quint16(Load<short>(v.sqldata));
        value.Data += sizeof(short);
      } else {
        value.Length = quint16(v.sqllen);
      }
    }
    // A null takes 2 bytes and a 4-byte integer 6, so a row of these two takes 8.
    size += sizeof value.Length + (value.Length == kNull ? 0 : value.Length);
  }
  const size_t start = rows.fBytes.size();
  // Row starts are kept in 32 bits, so a batch must end within that range.
  if (start + size > std::numeric_limits<quint32>::max()) throw EDatabaseError("A batch of rows grew too large", fSql);
  rows.fStarts.push_back(quint32(start));
  rows.fBytes.resize(start + size);
  char* at = rows.fBytes.data() + start;
  for (const RState::RValue& value : values) {
    std::memcpy(at, &value.Length, sizeof value.Length);
    at += sizeof value.Length;
    if (value.Length == kNull) continue;
    std::memcpy(at, value.Data, value.Length);
    at += value.Length;
  }
  return true;
}

void TRawRow::Read(const TRawRows& rows, size_t row) {
  fColumns = rows.fLayout.get();
  const int columns = rows.Columns();
  fValues.resize(size_t(columns));
  // The row number is not checked and must be below Rows(). The pointers set below lead into
  // fBytes, so appending to the batch can invalidate them.
  const char* p = rows.fBytes.data() + rows.fStarts[row];
  for (int c = 0; c < columns; ++c) {
    const quint16 length = Load<quint16>(p);
    p += sizeof length;
    if (length == kNull) {
      fValues[size_t(c)] = {};
    } else {
      fValues[size_t(c)] = {p, int(length)};
      p += length;
    }
  }
}

namespace {

qint64 Unscaled(short type, const char* p) {
  switch (type) {
    case SQL_SHORT: return Load<qint16>(p);
    case SQL_LONG: return Load<qint32>(p);
    case SQL_INT64: return Load<qint64>(p);
    case SQL_BOOLEAN: return *p ? 1 : 0;
    default: return 0;
  }
}

// Zero or fewer places give 1, so unscaled columns pass through the divisions unchanged.
qint64 PowerOfTen(int places) {
  qint64 p = 1;
  while (places-- > 0) p *= 10;
  return p;
}

}  // namespace

qint64 TRawRow::Int(int c) const {
  const RValue& v = fValues[size_t(c)];
  if (v.Size < 0) return 0;
  const TRawRows::RColumn& column = (*fColumns)[size_t(c)];
  switch (column.Type) {
    case SQL_FLOAT: return qint64(Load<float>(v.Data));
    case SQL_DOUBLE: return qint64(Load<double>(v.Data));
    // Text that is not a whole number, such as "12.5", gives 0.
    case SQL_VARYING: case SQL_TEXT: return Text(c).trimmed().toLongLong();
    // Division cuts toward zero: a stored 1050 with scale -2 gives 10, and -1050 gives -10.
    default: return Unscaled(column.Type, v.Data) / PowerOfTen(-column.Scale);
  }
}

double TRawRow::Double(int c) const {
  const RValue& v = fValues[size_t(c)];
  if (v.Size < 0) return 0;
  const TRawRows::RColumn& column = (*fColumns)[size_t(c)];
  switch (column.Type) {
    case SQL_FLOAT: return double(Load<float>(v.Data));
    case SQL_DOUBLE: return Load<double>(v.Data);
    case SQL_VARYING: case SQL_TEXT: return Text(c).trimmed().toDouble();
    default: return double(Unscaled(column.Type, v.Data)) / double(PowerOfTen(-column.Scale));
  }
}

QString TRawRow::Text(int c) const {
  const RValue& v = fValues[size_t(c)];
  if (v.Size < 0) return QString();
  const TRawRows::RColumn& column = (*fColumns)[size_t(c)];
  switch (column.Type) {
    case SQL_VARYING: case SQL_TEXT: return QString::fromUtf8(v.Data, v.Size);
    case SQL_FLOAT: case SQL_DOUBLE: return QString::number(Double(c), 'g', QLocale::FloatingPointShortest);
    case SQL_BOOLEAN: return *v.Data ? QStringLiteral("true") : QStringLiteral("false");
    default: break;
  }
  const qint64 value = Unscaled(column.Type, v.Data);
  if (column.Scale >= 0) return QString::number(value);
  // Exact decimals: the digits of the magnitude with the point set `places` from the right.
  const int places = -column.Scale;
  // Negated as unsigned, because the lowest qint64 has no positive counterpart.
  const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
  QString digits = QString::number(magnitude);
  // Zeros are added until one digit stands before the point: -5 with two places goes from "5" to
  // "005", then "0.05", then "-0.05".
  if (digits.size() <= places) digits.prepend(QString(places - digits.size() + 1, u'0'));
  digits.insert(digits.size() - places, u'.');
  if (value < 0) digits.prepend(u'-');
  return digits;
}

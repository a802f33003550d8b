#pragma once
// The snapshot of an order box that the till hands to the printing side (the local server or the
// printing library): one line per grid row, every row kept, top to bottom. A line is the row's cells
// joined by commas; a cell holding a blank or any character below it, a comma or a double quote is
// enclosed in double quotes with its inner quotes doubled. Lines end with CR LF; the bytes are
// Windows-1252, the encoding the printing side reads.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ordersnapshot {

// The cells of every order row.
inline constexpr int kCells = 17;

// One row's line (no line break).
QString RowLine(const QStringList& cells);
// The stream of the rows. A character Windows-1252 has no place for goes as "?".
QByteArray Write(const QList<QStringList>& rows);
// The rows of a stream, each with at least kCells cells (missing ones empty). A quoted cell may hold line
// breaks; a quote never closed runs to the end of the stream's line.
QList<QStringList> Read(const QByteArray& stream);

}  // namespace ordersnapshot

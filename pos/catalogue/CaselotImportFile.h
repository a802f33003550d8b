#pragma once
// The marketplace's product file turned into the program's product import template, so that the ordinary
// template import can bring its products into the catalogue. Only a file is written; the store is not
// touched.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "platform/Csv.h"

namespace inventory {

// The template's header line: the columns through IMAGE_PATH_URL, the fewest the product import takes.
extern const char kProductTemplateHeader[];
// The file the conversion writes beside the marketplace file.
extern const char kCaselotImportFileName[];

// The template's lines (its header first) for the marketplace file's records, the first of which is its
// header and is skipped. Throws platform::Exception naming the line of a record with fewer than five
// fields.
QStringList CaselotTemplateLines(const QList<platform::CsvRecord>& pRecords);

// Reads the marketplace file, writes the template beside it (an earlier one is replaced whole) and returns
// its path. Throws platform::Exception when the file cannot be read or written, or a line is short; no
// file is written then.
QString ConvertCaselotFile(const QString& pCaselotFile);

}  // namespace inventory

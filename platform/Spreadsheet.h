#pragma once
// Worksheets the reports save for spreadsheet programs: the XML spreadsheet format (Excel 2003 XML, which
// Excel and LibreOffice open, under the ".xls" name the reports use). Cells that are plain numbers are
// stored as numbers so that they add up; everything else is text.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform {

// Writes the rows as one worksheet, replacing the file as a whole; platform::Exception when it cannot.
void SaveSpreadsheet(const QString& fileName, const QString& sheetName, const QList<QStringList>& rows);
// Reads the first worksheet of such a file back as text rows; platform::Exception when it is not one.
QList<QStringList> LoadSpreadsheet(const QString& fileName);

}  // namespace platform

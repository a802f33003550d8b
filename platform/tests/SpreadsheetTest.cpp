// Worksheets written for spreadsheet programs read back cell for cell, numbers typed as numbers.
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/Spreadsheet.h"

TEST(Spreadsheet, RowsReadBackWithMarkupAndNumbersKept) {
  QTemporaryDir dir;
  const QString file = dir.filePath("sheet.xls");
  // Covers markup characters, an empty cell, a decimal comma, a negative number and a row with no
  // cells, which must come back as an empty row.
  const QList<QStringList> rows{{"Cash sales", "192.00"}, {"<b>&\"x\"", ""}, {"12,5", "-3.5"}, {}};
  platform::SaveSpreadsheet(file, "Cash:up/1", rows);
  EXPECT_EQ(platform::LoadSpreadsheet(file), rows);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  // The colon and slash are dropped from the sheet name.
  EXPECT_TRUE(xml.contains("ss:Name=\"Cashup1\""));
  // The text is kept as given, trailing zeros included, although the cell is typed as a number.
  EXPECT_TRUE(xml.contains("Type=\"Number\">192.00</")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("Type=\"String\">12,5</"));
}

TEST(Spreadsheet, AFileThatIsNoSpreadsheetIsAnError) {
  QTemporaryDir dir;
  const QString file = dir.filePath("text.xls");
  QFile f(file);
  // The file can be opened and read, so the exception has to come from its content.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Cash sales\t192.00\n");
  f.close();
  EXPECT_THROW(platform::LoadSpreadsheet(file), platform::Exception);
  // The folder does not exist, and saving must throw instead of returning quietly.
  EXPECT_THROW(platform::SaveSpreadsheet(dir.filePath("missing/x.xls"), "S", {}), platform::Exception);
}

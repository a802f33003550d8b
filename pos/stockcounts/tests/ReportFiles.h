#pragma once
// Reading back what the stock reports wrote: a PDF's text through pdftotext, a text file whole.
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>

namespace reporttest {

inline QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString FileText(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace reporttest

#pragma once
// The weighing scales of the till: a serial scale that streams its reading as text (the Teraoka scale,
// fields cut at the positions of the "Scale" settings) and the Hisense counter scale reached through its
// driver library (the path in "HisenseDriver" of "Scale"), loaded and unloaded for each call.

#include <QtCore/QString>
#include <QtSerialPort/QSerialPort>

namespace devices {

class TScale {
public:
  TScale();

  QSerialPort cp_Scale;
  bool Scale_Teraoka = false;
  bool Scale_Hisense = false;
  // First character (from 1) and length of each field in the serial scale's text.
  int DP_Weight_1 = 5, DP_Weight_2 = 6;
  int DP_Tara_1 = 13, DP_Tara_2 = 6;
  int DP_UnitPrice_1 = 21, DP_UnitPrice_2 = 6;
  int DP_Amount_1 = 29, DP_Amount_2 = 7;

  // The start-up's reading of "Scale": flags, field positions and the port's line settings.
  void ReadSettings();

  // One reading for the weighed-item entry; true when one was taken. Never throws.
  bool ReadScaleValues(QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount);
  // Cuts the four fields out of a serial scale's text.
  void CutFields(const QString& text, QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount) const;
  // A reading from the serial scale's text: the four fields when the weight field holds a number (a
  // scale frame), else false with all four empty.
  bool TakeFrame(const QString& text, QString& pWeight, QString& pTara, QString& pUnitPrice, QString& pAmount) const;

  // The Hisense driver's operations; each returns the driver's result code as text. A driver that cannot
  // be loaded throws platform::Exception("Unable to Load DLL").
  QString Scale_Hisense_ReadScale(QString& pScaleValue);
  QString Scale_Hisense_SetTara(QString& pScaleValue, const QString& pSetValue);
  QString Scale_Hisense_ZeroTara();
  QString Scale_Hisense_Zero();
  QString Scale_Hisense_Default();

  // The weight in a Hisense reading: the buffer as single-byte text, trimmed of blanks and control
  // characters, up to the first "P"; empty without a "P".
  static QString HisenseWeight(const QByteArray& buffer);
};

}  // namespace devices

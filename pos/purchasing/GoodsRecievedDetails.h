#pragma once
// The register's detail lists beside its views: the serial numbers and barcodes of what a line names, and
// the export list the exchange wizard sends. Only RemoveFromExport writes.
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

class TClientDataSet;

namespace purchasing {

struct RGoodsRegisterState;

// The serial numbers whose number equals the upper-cased `pSerialNo`, with their product, goods invoice and
// sale (the serial view); nothing for a blank number.
void SerialNumberView(const QSqlDatabase& db, const QString& pSerialNo, TClientDataSet& out);
// The serial numbers recorded for one goods invoice number.
void InvoiceSerials(const QSqlDatabase& db, const QString& pInvoiceNo, TClientDataSet& out);
// The barcodes of one product: Barcode and Type, where a cost code reads "Bin".
void ProductBarcodes(const QSqlDatabase& db, int pProductID, TClientDataSet& out);

// What the exchange wizard lists to send: one product with its suppliers (GproductToExport), else the
// lines of one sale (GinvNoToExport), else the lines marked for export.
void ExportList(const QSqlDatabase& db, const RGoodsRegisterState& s, TClientDataSet& out);
// Takes one line off the export list; false when no such line is marked for export.
bool RemoveFromExport(const QSqlDatabase& db, int pGoodsID);

}  // namespace purchasing

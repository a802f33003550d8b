// Part of TMainForm's class body: included by pos/core/MainUnit.h inside the class, and may not be
// included anywhere else.
public:
  // --- Staging for the goods exchange file (pos/analysis/MainUnitExchange.cpp) ---
  // Queues the port rows of one export group ("goods", "invoice" or "product") in one write unit, after
  // the register's questions. False when the port table cannot be read or the user says no; an error is
  // shown as "There was a error exporting" and reaches the caller with nothing written.
  bool ExportData(const QString& pPortGroup, const QString& pImportType, const purchasing::RPortSource& pPortProducts);
  // Stages one sale document and writes "Invoice <number>.mzi" into "ExportFileDir" (or asks for the file
  // when "ExportFileUserSave"); false, with "Unable to export file.", when an error stopped it. Never throws.
  bool ExportInvoice(int pInvTempNo, bool bCreditFlag);
  // Stages the products (all or none) and asks where to write "Products.mzi"; false when there was
  // nothing to export or an error stopped it.
  bool ExportProducts(const QList<int>& pProductIDs);
  // The folder of exchange files: "ExportFileDir", else the program folder's "export/".
  QString ExportFileDir() const;
  // Rows queued by the last ExportData.
  int fPortRowsStaged = 0;

private:
  bool StageExport(const QString& pPortGroup, const QString& pImportType, const QList<purchasing::RPortSource>& pSources,
                   const std::function<void(int)>& pProgress = {});
  // The error of an export, with the lost-connection text when the link dropped.
  QString ExportFailure(const std::exception& e);

public:

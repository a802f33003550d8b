#include "datamanager/IndexStep.h"

#include <QtSql/QSqlQuery>

#include "shared/FDConnection.h"

const std::vector<RSpeedIndex>& SpeedIndexes() {
  static const std::vector<RSpeedIndex> indexes = {
      // Product entry: the item code of a product, its discounts, its batches, a location by name.
      {"I_BARCODE_PID", "BARCODE", "(PRODUCTID)"},
      // The product finder: a supplier's products, the products of a period or a category, the bin list.
      {"I_RELATEDSUPPP_SUPPLIER", "RELATEDSUPPP", "(SUPPLIERID)"},
      {"I_PRODUCT_DATE", "PRODUCT", "(PRODUCTDATE)"},
      {"I_PRODUCT_CATEGORIE", "PRODUCT", "(CATEGORIE)"},
      // A product save: the products of its price group, the label list entry of its name.
      {"I_PRODUCT_PRICEID", "PRODUCT", "(PRICEID)"},
      {"I_PRODUCTLABELS_NAME", "PRODUCTLABELS", "COMPUTED BY (LOWER(PRODUCTNAME))"},
      // Bin codes alone: an index on TYPE would lure the first-code-of-a-kind subqueries away from the
      // product's own codes.
      {"I_BARCODE_BIN", "BARCODE", "COMPUTED BY (case when TYPE = 'Cost C' then BARCODE end)"},
      {"I_DISCOUNT_PID", "DISCOUNT", "(PRODUCTID)"},
      {"I_DISCOUNT_CAPTION", "DISCOUNT", "(CAPTION, PAGE)"},
      {"I_PRODUCTBATCH_PID", "PRODUCTBATCH", "(PRODUCTID)"},
      {"I_LOCATION_NAME", "LOCATION", "COMPUTED BY (UPPER(LOCATION))"},
      // Button pages: the rows of one page; the print location of a product's order line.
      {"I_BUTTONS_PAGENUM", "BUTTONS", "(PAGE)"},
      {"I_BUTTONS_PRODUCTID", "BUTTONS", "(PRODUCTID)"},
      // Cash-up: till transactions and shift records of a period or a drawer.
      {"I_TRANSACT_T_DATE_TS", "TRANSACT", "(T_DATE_TS)"},
      {"I_TRANSACT_TDATESTAMP", "TRANSACT", "(TDATESTAMP)"},
      {"I_FLOATINTILL_CREG_END", "FLOATINTILL", "(CREGNAMEID, ENDSHIFT)"},
      {"I_FLOATINTILL_CREG_START", "FLOATINTILL", "(CREGNAMEID, STARTSHIFT)"},
      {"I_FLOATINTILL_ENDSHIFT", "FLOATINTILL", "(ENDSHIFT)"},
      {"I_CASHUPDETAILS_FLOAT", "CASHUPDETAILS", "(CDT_FLOATIDID, CDT_SHIFTSTART)"},
      {"I_CASHUPTOTALS_FLOAT", "CASHUPTOTALS", "(CUT_FLOATIDID)"},
      {"I_CASHUPTOTALS_DATE", "CASHUPTOTALS", "(CUT_DATE)"},
      {"I_CASHDROP_CREG", "CASHDROP", "(CHD_CREGID)"},
      {"I_CASHDROP_FLOAT", "CASHDROP", "(CHD_FLOATID)"},
      {"I_PRODUCTCREDIT_OTID", "PRODUCTCREDIT", "(OPENTABLEID)"},
      {"I_PETICASH_TRANSACTID", "PETICASH", "(TRANSACTID)"},
      {"I_CLOCKIN_DATE", "CLOCKIN", "(CLOCKINDATE)"},
      // Hours and wages: the minutes of a period, one person's minutes since they were last paid, the
      // paid-up day, the payments of a period.
      {"I_CLOCKINTIME_DATE", "CLOCKINTIME", "(CLOCKINDATE)"},
      {"I_CLOCKINTIME_USER", "CLOCKINTIME", "(USERID, CLOCKINDATE)"},
      {"I_LASTCLOCKED_USER", "LASTCLOCKED", "(USERID)"},
      {"I_PAYED_DATE", "PAYED", "(PAYDATE)"},
      // The till while selling: a scan compares barcodes without case; the period totals, payment totals
      // and sale lists take a state word and a day range; the open-sale lists a state word (and a user).
      {"I_BARCODE_LOWER", "BARCODE", "COMPUTED BY (LOWER(BARCODE))"},
      {"I_OPENTABEL_STATE_DAY", "OPENTABEL", "(COMMENT, OPENTABLEDATE)"},
      {"I_OPENTABLETEMP_STATE_DAY", "OPENTABLETEMP", "(COMMENT, OPENTABLEDATE)"},
      {"I_OPENTABLETEMP_STATE_USER", "OPENTABLETEMP", "(COMMENT, USERID)"},
      {"I_MISALLANIOUS_OTID", "MISALLANIOUS", "(OPENTABLEID)"},
      // The client report's voucher lines: the few sold products of one invoice description.
      {"I_PRODUCTSSOLD_INVDESC", "PRODUCTSSOLD", "(INVDESCRIPTION)"},
      {"I_PRODUCTSSOLDTEMP_INVDESC", "PRODUCTSSOLDTEMP", "(INVDESCRIPTION)"},
      // A scanned product's first code of each kind and its first recipe rows, read in key order within the
      // product instead of along the whole key index.
      {"I_BARCODE_PID_ID", "BARCODE", "(PRODUCTID, BARCODEID)"},
      {"I_MAKE_PID_LINKID", "MAKE", "(PRODUCTID, LINKID)"},
      {"I_MAKE_LINK_LINKID", "MAKE", "(PRODUCTLINK, LINKID)"},
      // Modifier questions: the questions a product asks, a question's options, a modifier button's options.
      {"I_QPRODUCTLINK_PID", "QPRODUCTLINK", "(PID)"},
      {"I_QPRODUCTLINK_QID", "QPRODUCTLINK", "(QID)"},
      {"I_QOPTION_QID", "QOPTION", "(QID)"},
      {"I_QOPTION_PID_PAGE", "QOPTION", "(PID, PAGENUM)"},
      // Shift close: one shift row per drawer and start, so two tills cannot close the same shift.
      // Rows without a start (older stores) are left out of the key, and so is the row of no length that
      // the till's first start writes: the drawer's first real shift starts where that one ends.
      {"I_FLOATINTILL_SHIFT_START", "FLOATINTILL",
       "COMPUTED BY (iif(STARTSHIFT is null or STARTSHIFT = ENDSHIFT, null, "
       "CREGNAMEID || ' ' || cast(STARTSHIFT as varchar(24))))",
       true},
      // The transactions list: a page of one user's sales, or of everyone's, newest first.
      {"I_OPENTABLETEMP_USER_ID_DESC", "OPENTABLETEMP", "(USERID, OPENTABLEID)", false, true},
      {"I_OPENTABLETEMP_ID_DESC", "OPENTABLETEMP", "(OPENTABLEID)", false, true},
      // Refunds: the credit notes of an invoice.
      {"I_PRODUCTCREDIT_LINK", "PRODUCTCREDIT", "(LINKTOOTID)"},
      // The client picker: each client's account row, a client's branches, an order number already used.
      {"I_CLIENTACCOUNTS_CID", "CLIENTACCOUNTS", "(CLIENTID)"},
      {"I_BRANCHCLIENTS_CID", "BRANCHCLIENTS", "(CLIENTSID)"},
      {"I_CLIENTTRANS_ORDERNUMBER", "CLIENTTRANS", "(ORDERNUMBER)"},
      // The client accounts screen: payments of a period by receive or period date, and by reference.
      {"I_CLIENTPAYMENT_DATERECEIVED", "CLIENTPAYMENT", "(DATERECEIVED)"},
      {"I_CLIENTPAYMENT_DOWNDATE", "CLIENTPAYMENT", "(DOWNDATE)"},
      {"I_CLIENTPAYMENT_REFERENCE", "CLIENTPAYMENT", "(REFERENCE)"},
      // Stock postings: the day's sheet found by its name.
      {"I_STOCKTAKES_NAME", "STOCKTAKES", "(STOCKTAKE)"},
      // The Stock Adjustments screen's summary: the sheets made within a period.
      {"I_STOCKTAKES_DATE", "STOCKTAKES", "(DATE_STOCKTAKE)"},
      // The stock item editor: how many products a supplier has, which decides how its list is read.
      {"I_RELATEDSUPPP_SID", "RELATEDSUPPP", "(SUPPLIERID)"},
      // Stock reports and audit views: the sold lines of a period, the audit rows of a period, the
      // stock-holding snapshots of a period.
      {"I_SOLDLINKS_INVDATE", "SOLDLINKS", "(INVDATE)"},
      {"I_SOLDLINKSTEMP_INVDATE", "SOLDLINKSTEMP", "(INVDATE)"},
      {"I_TRACKPRODUCT_DDATE", "TRACKPRODUCT", "(DDATE)"},
      {"I_TRACKINVOICE_RECEIVED", "TRACKINVOICE", "(DATERECEIVED)"},
      {"I_STOCKHOLDING_CAPTURED", "STOCKHOLDING", "(DATECAPTURED)"},
      // A new sale checks the clock against the end of its till's last shift: that one row, not every shift.
      {"I_FLOATINTILL_CREG_END_DESC", "FLOATINTILL", "(CREGNAMEID, ENDSHIFT)", false, true},
      // A paid fuel sale's settlement finds its forecourt transaction.
      {"I_INT_FUEL_TRANSACTIONID", "INT_FUEL", "(ILF_TRANSACTIONID)"},
      // Loyalty: the loyalty rows of one sale.
      {"I_INT_LOYALTY_OTID", "INT_LOYALTY", "(ILO_OPENTABLEID)"},
      // Production runs: a run by its reference and its lines by name, without regard to case; a run's
      // lines; a purchase order by its number and its links to runs.
      {"I_MANUFACTURE_REF_UPPER", "MANUFACTURE", "COMPUTED BY (UPPER(MAN_REFERENCE))"},
      {"I_MANUFACTURE_REF", "MANUFACTURE", "(MAN_REFERENCE)"},
      {"I_MANUFACTURE_BOM_MAN", "MANUFACTURE_BOM", "(MBOM_MAN_ID)"},
      {"I_MANUFACTURE_BOM_PNAME", "MANUFACTURE_BOM", "COMPUTED BY (UPPER(MBOM_PNAME))"},
      // The run history: the runs of a period, newest first.
      {"I_MANUFACTURE_CREATED_DESC", "MANUFACTURE", "(MAN_CREATED)", false, true},
      {"I_BOOKOUT_REF_UPPER", "BOOKOUT", "COMPUTED BY (UPPER(REFERENCE))"},
      {"I_PO_LINK_PO_UPPER", "PO_LINK", "COMPUTED BY (UPPER(POL_PO_REF))"},
      // Manufacturing formulas: a formula's lines, the list of formulas by name, the formulas a sold
      // product makes; the purchase orders linked to one run.
      {"I_FORMULA_BOM_FOR", "FORMULA_BOM", "(FBOM_FOR_ID)"},
      {"I_FORMULA_NAME_LOWER", "FORMULA", "COMPUTED BY (LOWER(FOR_NAME))"},
      {"I_FORMULA_PRODUCTID", "FORMULA", "(FOR_PRODUCTID)"},
      {"I_PO_LINK_LINK_REF", "PO_LINK", "(POL_LINK_REF)"},
      // Supplier invoices: a document's lines by number without regard to case (its GUID, total, details
      // and completion), by the number as stored (the number check) and by GUID (posting a document).
      {"I_GOODSRECIEVED_INVNO_UPPER", "GOODSRECIEVED", "COMPUTED BY (UPPER(INVOICENO))"},
      {"I_GOODSRECIEVED_INVOICENO", "GOODSRECIEVED", "(INVOICENO)"},
      {"I_GOODSRECIEVED_GUID", "GOODSRECIEVED", "(GUID)"},
      // Nigerian bills sent again: the oldest "offline" row of one fiscal type.
      {"I_TRANSENT_STATUS_TYPE_ID", "TRANSENT", "(TRS_STATUS, TRS_TYPE, TRS_ID)"},
      // Vetro loyalty: the pending transactions of the confirmation poll, apart from every other pending row.
      {"I_INT_LOYALTY_PENDING_KIND", "INT_LOYALTY", "COMPUTED BY (iif(ILO_STATUS = 'pending', ILO_TRANTYPE, null))"},
      // Cloud uploads: the rows changed since the last confirmed upload of their kind.
      {"I_OPENTABEL_LASTUPDATE", "OPENTABEL", "(LASTUPDATE)"},
      {"I_OPENTABLETEMP_LASTUPDATE", "OPENTABLETEMP", "(LASTUPDATE)"},
      {"I_VOIDTABLE_LASTUPDATED", "VOIDTABLE", "(LASTUPDATED)"},
      {"I_CASHUPTOTALS_LASTUPDATED", "CASHUPTOTALS", "(CUT_LASTUPDATED)"},
      {"I_CLIENTDETAILS_LASTUPDATED", "CLIENTDETAILS", "(LASTUPDATED)"},
      // Kitchen orders: a sale's unsent or sent lines, replaced and loaded at every save point.
      {"I_ORDERS_INV_TABLE_SENT", "ORDERS", "(INVNUMBER, TABLENUMBER, ORDERSENT)"},
      // The products-and-links list: each made product's first supplier link.
      {"I_RELATEDSUPPP_PID_ID", "RELATEDSUPPP", "(PRODUCTID, RELATEDSUPPPID)"},
      // ZRA stock reports: one counter row, one movement number, per source document, whichever till
      // registers it; the category of a reported line found without regard to case.
      {"U_ZRA_COUNTER_TYPE_ID", "ZRA_COUNTER", "(ZAC_TYPE_ID, ZAC_TYPE)", true},
      {"I_CATEGORY_UPPER", "CATEGORY", "COMPUTED BY (UPPER(CATEGORY))"},
      // The inventory screen: its list read a page at a time in name or category order.
      {"I_PRODUCT_NAME_CAT_ID", "PRODUCT", "(PRODUCTNAME, CATEGORIE, PRODUCTID)"},
      {"I_PRODUCT_CAT_NAME_ID", "PRODUCT", "(CATEGORIE, PRODUCTNAME, PRODUCTID)"},
      // The stand-alone cash-up: the shifts not yet cashed off, not every shift ever closed.
      {"I_FLOATINTILL_CASHEDOFF", "FLOATINTILL", "(CASHEDOFF)"},
      // ZRA import declarations: imported items linked to products by name without regard to case.
      {"I_PRODUCT_NAME_UPPER", "PRODUCT", "COMPUTED BY (UPPER(PRODUCTNAME))"},
      // The payment-reference check: a reference on any payment, without regard to case.
      {"I_PAYMENTTEMP_REFERENCE_UPPER", "PAYMENTTEMP", "COMPUTED BY (UPPER(REFERENCE))"},
      {"I_PAYMENT_REFERENCE_UPPER", "PAYMENT", "COMPUTED BY (UPPER(REFERENCE))"},
      // The recipe file import: a product found by its trimmed name without regard to case.
      {"I_PRODUCT_NAME_TRIM_UPPER", "PRODUCT", "COMPUTED BY (UPPER(TRIM(PRODUCTNAME)))"},
      // An online order's products found by name compared in lower case (also the editor's name check).
      {"I_PRODUCT_NAME_LOWER", "PRODUCT", "COMPUTED BY (LOWER(PRODUCTNAME))"},
      // Shelf labels: each product's first description note.
      {"I_DESCRIPTION_TABLEID_ID", "DESCRIPTION", "(TABLEID, DESCRIPTIONID)"},
      // Stock movement history: goods received by the day they were booked; the negative-stock list.
      {"I_GOODSRECIEVED_DATECREATED", "GOODSRECIEVED", "(DATECREATED)"},
      {"I_PRODUCT_QTY_ID", "PRODUCT", "(QUANTITY, PRODUCTID)"},
      // The cloud job that removes a product: the product of a GUID.
      {"I_PRODUCT_GUID", "PRODUCT", "(GUID)"},
      // The recipe cost recalculation and the has-links reset: the flagged products, not every product.
      {"I_PRODUCT_PLINKEDFLAG", "PRODUCT", "(PLINKEDFLAG)"},
      // The inventory's special-group view and the deletion of a special group: the products of one group.
      {"I_PRODUCT_SPECIALID", "PRODUCT", "(SPECIALID)"},
      // Forecourt pump transactions: one row per controller transaction, whichever till polls it. The plain
      // index above stays for stores whose earlier rows hold an id twice.
      {"U_INT_FUEL_TRANSACTIONID", "INT_FUEL", "(ILF_TRANSACTIONID)", true},
      // The fuel pumps screen's open list: the few transactions not yet on a sale nor settled.
      {"I_INT_FUEL_OPEN", "INT_FUEL",
       "COMPUTED BY (iif(ILF_OPENTABLEID <= 0 and coalesce(ILF_STATUS, '') <> 'complete', 1, null))"},
      // The inventory's column sort on the main store quantity, down (I_PRODUCT_QTY_ID serves it up): its
      // first page and the page at a product far down are read walking the index.
      {"I_PRODUCT_QTY_ID_DESC", "PRODUCT", "(QUANTITY, PRODUCTID)", false, true},
      // Cloud ledger postings: a posting, client payment or supplier payment sent again found by its cloud
      // id; the month balance of an account; the client or supplier a line names.
      {"I_TRANSACT_UNIQUEID", "TRANSACT", "(UNIQUEID, ACCID)"},
      {"I_CLIENTPAYMENT_UNIQUEID", "CLIENTPAYMENT", "(UNIQUEID)"},
      {"I_GOODSDEBIT_UNIQUEID", "GOODSDEBIT", "(UNIQUEID)"},
      {"I_BANKRECON_MONTH", "BANKRECON", "(ACCID, \"YEAR\", \"MONTH\", TYPE)"},
      {"I_CLIENTDETAILS_GUID", "CLIENTDETAILS", "(GUID)"},
      {"I_CLIENTDETAILS_COMPANY_UPPER", "CLIENTDETAILS", "COMPUTED BY (UPPER(COMPANY))"},
      {"I_SUPPLIER_COMPANY_LOWER", "SUPPLIER", "COMPUTED BY (LOWER(COMPANYNAME))"},
      // A document line's supplier and account found by name as the document-line writer compares them.
      {"I_SUPPLIER_COMPANY_UPPER", "SUPPLIER", "COMPUTED BY (UPPER(COMPANYNAME))"},
      {"I_EXPENSECAT_NAME_UPPER", "EXPENSECAT", "COMPUTED BY (UPPER(EXPENSECAT))"},
      // The sale of an online order: its order document among the online-order log's rows, by order number
      // without regard to case.
      {"I_INTEGRATION_LOG_GUID", "INTEGRATION_LOG", "COMPUTED BY (UPPER(INL_GUID))"},
      // The period totals sent to the cloud: sale headers of both periods (the release scripts' own date
      // indexes, made again where a store lost them) and supplier invoices by date. The current period's
      // date range is read through its date index, which starts with the stamp.
      {"I_OPENTABEL_DATEONLY", "OPENTABEL", "(INVDATESTAMP)"},
      {"I_OPENTABLETEMP_DATE", "OPENTABLETEMP", "(INVDATESTAMP, CREGNAMEID, COMMENT)"},
      {"I_GOODSRECIEVED_DATERECEIVED", "GOODSRECIEVED", "(DATERECEIVED)"},
      // Cloud documents: today's staged documents of a kind, a re-sent transfer's document by GUID, and
      // the sale an invoice sent again booked before, by GUID without regard to case.
      {"I_BOOKOUT_TYPE_UPDATED", "BOOKOUT", "(BOOKOUT_TYPE, LASTUPDATED)"},
      {"I_BOOKOUT_GUID", "BOOKOUT", "(GUID)"},
      // A document's lines of another write job, which a line of a new job replaces: the few stale lines,
      // not every line the document already holds.
      {"I_BOOKOUTITEM_BID_JOB", "BOOKOUTITEM", "(BOOKOUTID, UNIQUE_JOB)"},
      // The purchase order lists: the documents of the listed kinds created in a period, a range per kind
      // (their lines, fill rates and totals by document through the (document, job) index above).
      {"I_BOOKOUT_TYPE_CREATED", "BOOKOUT", "(BOOKOUT_TYPE, DATECREATED)"},
      {"I_OPENTABEL_GUID_UPPER", "OPENTABEL", "COMPUTED BY (UPPER(GUID))"},
      // The day's product changes sent to the marketplace when the inventory closes: the products changed
      // on one day by either date, not every product.
      {"I_PRODUCT_LOGDATE", "PRODUCT", "(LOGDATE)"},
      {"I_PRODUCT_STOCKDATE", "PRODUCT", "(STOCKDATE)"},
      // The cloud uploads since their marks: product renames and deletions, supplier-invoice lines and
      // stock sheets changed since the last upload, not every row (products by I_PRODUCT_LOGDATE, move
      // documents by I_BOOKOUT_TYPE_UPDATED).
      {"I_TRACKPRODUCT_TRANTIMESTAMP", "TRACKPRODUCT", "(TRANTIMESTAMP)"},
      {"I_GOODSRECIEVED_LASTUPDATED", "GOODSRECIEVED", "(DATALASTUPDATED)"},
      {"I_STOCKTAKES_LASTUPDATED", "STOCKTAKES", "(LASTUPDATED)"},
      // --- Stock sheets ---
      // A sheet's line list: its lines by sheet and product, also where a store lost the release scripts'
      // own line indexes; the sheet's move document and the branch it names.
      {"I_TRACKQTYUPDATE_SHEET_PID", "TRACKQTYUPDATE", "(STOCKTAKEID, PRODUCTID)"},
      {"I_BOOKOUT_STOCKTAKEID", "BOOKOUT", "(STOCKTAKEID)"},
      {"I_CLIENTDETAILS_WH_GUID", "CLIENTDETAILS", "(WH_GUID)"},
      // --- end of stock sheets ---
      // --- Stock adjustments history ---
      // The walk back up to each product's highest recorded selling price: a product's lines whose old or
      // new selling price lies above its own, not all its lines.
      {"I_TRACKQTYUPDATE_PID_RETAILNEW", "TRACKQTYUPDATE", "(PRODUCTID, PRODRETAILNEW)"},
      {"I_TRACKQTYUPDATE_PID_RETAILOLD", "TRACKQTYUPDATE", "(PRODUCTID, PRODRETAILOLD)"},
      // --- end of stock adjustments history ---
      // The invoice browser: a sale's lines, payments and client in either set of sale tables (the release
      // scripts' own indexes, made again where a store lost them), a sold item code, and a sale's removed
      // weighed and miscellaneous items. The headers of a period use the date indexes above.
      {"I_SOLDLINKS_TABLEID", "SOLDLINKS", "(OPENTABLEID)"},
      {"I_SOLDLINKSTEMP_TABLEID", "SOLDLINKSTEMP", "(OPENTABLEID)"},
      {"I_PAYMENT_TABLEID", "PAYMENT", "(OPENTABLEID)"},
      {"I_PAYMENTTEMP_PAYID", "PAYMENTTEMP", "(OPENTABLEID, WAYOFPAYMENT)"},
      {"I_CLIENTTRANS_OTID", "CLIENTTRANS", "(OPENTABLEID)"},
      {"I_BARCODE_BARCODE", "BARCODE", "(BARCODE)"},
      {"I_VOIDBEANS_OTID", "VOIDBEANS", "(OPENTABLEID)"},
      {"I_VOIDMISC_OTID", "VOIDMISC", "(OPENTABLEID)"},
      // The browser's clean-up of permanent headers that nothing belongs to: a sale's weighed lines.
      {"I_BEANSSOLD_OTID", "BEANSSOLD", "(OPENTABLEID)"},
      // The integration register: one row per name whatever its case, so that two tills writing a missing
      // row at once make it once.
      {"U_INTEGRATION_NAME_UPPER", "INTEGRATION", "COMPUTED BY (UPPER(INT_NAME))", true},
      // The terminal register: one row per PC's machine id, so that two starts of one PC checking in at once
      // make it once.
      {"U_YTERMINALS_MACHINEID", "YTERMINALS", "(YT_MACHINEID)", true},
      // The back-office book: a period's cash-book rows (the release scripts' own date index, made again where
      // a store lost it), one ledger account's rows of a period, and a row's petty-cash entry
      // (I_PETICASH_TRANSACTID above).
      {"I_TRANSACT_DATE", "TRANSACT", "(T_DATE)"},
      {"I_TRANSACT_EXPENSECAT_DATE", "TRANSACT", "(EXPENSECATID, T_DATE)"},
      // Deleting from the books: whether a cash-book row pays a supplier, and a period of the built ledger.
      {"I_GOODSDEBIT_TRANSACTID", "GOODSDEBIT", "(TRANSACTID)"},
      {"I_GENERALLEDGER_TXDATE", "GENERALLEDGER", "(GL_TXDATE)"},
      // One product's movement and quantity history: its sold lines of both periods (their day is the
      // sale's), its received and deleted invoice lines by day. In the current period the product's key
      // comes first of the price columns: a sale's new line finds the product row it shares among that
      // product's rows at its prices, not among every row the product has had since the last cash-up.
      {"I_PRODUCTSSOLD_PID", "PRODUCTSSOLD", "(PRODUCTID)"},
      {"I_PRODUCTSSOLDTEMP_PID_PRICE", "PRODUCTSSOLDTEMP", "(PRODUCTID, RETAILPRICE, COSTPRICE)"},
      {"I_GOODSRECIEVED_PID_DATE", "GOODSRECIEVED", "(PRODUCTID, DATERECEIVED)"},
      // The supplier-invoice register: one supplier's invoice by number and its period, the lines waiting
      // for export and the distinct line descriptions of the product look-up read in index order.
      {"I_GOODSRECIEVED_SUPP_INVNO", "GOODSRECIEVED", "(SUPPLIERID, INVOICENO)"},
      {"I_GOODSRECIEVED_SUPP_DATE", "GOODSRECIEVED", "(SUPPLIERID, DATERECEIVED)"},
      {"I_GOODSRECIEVED_PORTSTATUS", "GOODSRECIEVED", "(PORTSTATUS)"},
      {"I_GOODSRECIEVED_PRODUCTNAME", "GOODSRECIEVED", "(PRODUCTNAME)"},
      {"I_TRACKINVOICE_PID_DATE", "TRACKINVOICE", "(PRODUCTID, DDATE)"},
      // The category tree: a renamed node's products, sold lines and weighed lines found without regard to
      // case, and whether anything still names a node before it is deleted.
      {"I_PRODUCT_CATEGORIE_UPPER", "PRODUCT", "COMPUTED BY (UPPER(CATEGORIE))"},
      {"I_PRODUCTSSOLD_CATEGORIE_UPPER", "PRODUCTSSOLD", "COMPUTED BY (UPPER(CATEGORIE))"},
      {"I_PRODUCTSSOLDTEMP_CAT_UPPER", "PRODUCTSSOLDTEMP", "COMPUTED BY (UPPER(CATEGORIE))"},
      {"I_BEANSSOLD_CATEGORY_UPPER", "BEANSSOLD", "COMPUTED BY (UPPER(CATEGORY))"},
      {"I_CATEGORY_SUBID", "CATEGORY", "(SUBID)"},
      // Supplier payments: the links of one payment (its invoices, its removal) and of one invoice.
      {"I_CREDITORDOWNPAY_GOODSDEBIT", "CREDITORDOWNPAY", "(GOODSDEBIT)"},
      {"I_CREDITORDOWNPAY_SUPP_INVNO", "CREDITORDOWNPAY", "(SUPPLIERID, INVNO)"},
      // The modifier import: a question found by its text without regard to case.
      {"I_QPRODUCT_QUESTION_LOWER", "QPRODUCT", "COMPUTED BY (LOWER(QUESTION))"},
      // The stock audit of the items-sold screen: the stock sheets calculated in a period.
      {"I_STOCKTAKES_DATE_CALCULATE", "STOCKTAKES", "(DATE_CALCULATE)"},
      // Framing: a period's jobs and goods-received notes, a job's mounts, components and products, a
      // note's lines, and the jobs of a client for the client rankings.
      {"I_FDETAIL_FDATE", "FDETAIL", "(FDATE)"},
      {"I_FDETAIL_CLIENTID", "FDETAIL", "(CLIENTID)"},
      {"I_FGRNOTE_FDATE", "FGRNOTE", "(FDATE)"},
      {"I_FGRNDESC_GRNOTEID", "FGRNDESC", "(GRNOTEID)"},
      {"I_FMOUNT_ORDERNUMID", "FMOUNT", "(ORDERNUMID)"},
      {"I_FPRICELIST_ORDERNUMID", "FPRICELIST", "(ORDERNUMID)"},
      {"I_FPRODLINK_ORDERNUMID", "FPRODLINK", "(ORDERNUMID)"},
      {"I_FPRODLINK_PRODUCTID", "FPRODLINK", "(PRODUCTID)"},
      // The local server's sale import: the sale and the product of a GUID, and a table's sale, without
      // regard to case.
      {"I_OPENTABLETEMP_GUID_UPPER", "OPENTABLETEMP", "COMPUTED BY (UPPER(GUID))"},
      {"I_PRODUCT_GUID_UPPER", "PRODUCT", "COMPUTED BY (UPPER(GUID))"},
      {"I_OPENTABLETEMP_TABLE_UPPER", "OPENTABLETEMP", "COMPUTED BY (UPPER(TABLENUMBER))"},
      {"I_OPENTABEL_TABLE_UPPER", "OPENTABEL", "COMPUTED BY (UPPER(TABLENUMBER))"},
  };
  return indexes;
}

const std::vector<const char*>& RetiredIndexes() {
  // The first shift key also held the first start's row of no length, so drawer 1's first close clashed.
  // A quantity index alone drew the inventory's quantity sort away from walking I_PRODUCT_QTY_ID in order.
  // A sold product's own key index gave way to I_PRODUCTSSOLDTEMP_PID_PRICE, which starts with the same
  // column; the sale header's second index on its key only repeated the primary key, and every new sale
  // wrote a page of it at its commit. So did the sold product's second index on its key, and the header's
  // stamp index, which I_OPENTABLETEMP_DATE begins with. A completed sale and a stock move write rows whose
  // tables had more of the same: the stock log's second index on its key and its sheet index (where
  // I_TRACKQTYUPDATE_SHEET_PID begins), the recipe trace's second index on its key and one that begins with
  // its key, and the payment's index on its sale (where I_PAYMENTTEMP_PAYID begins).
  static const std::vector<const char*> names = {
      "I_FLOATINTILL_SHIFT",      "I_PRODUCT_QUANTITY",    "I_PRODUCTSSOLDTEMP_PID", "I_OPENTABLETEMP_ID",
      "I_PRODUCTSSOLDTEMP_PSID",  "I_OPENTABLETEMP_DATEONLY", "I_TRACKQTYUPDATE_ID", "I_TRACKQTYUPDATE_STID",
      "I_TRP_ID",                 "I_TRACK_RECIPE_OTID",   "I_PAYMENTTEMP_TABLEID"};
  return names;
}

namespace {

// True when two stored rows share a key the unique index would hold (keys with a null part are not
// compared). Asked before the index is made: a unique index that fails is only found out when its
// transaction commits, and the driver then has no handle left to roll that transaction back.
bool BreaksKey(TFDConnection& connection, const RSpeedIndex& index) {
  const QString definition = QString::fromLatin1(index.Definition).trimmed();
  QStringList parts;
  if (definition.startsWith("COMPUTED BY", Qt::CaseInsensitive)) {
    parts << definition.mid(11).trimmed();
  } else {
    for (const QString& column : definition.mid(1, definition.size() - 2).split(',')) parts << column.trimmed();
  }
  QStringList present;
  for (const QString& part : parts) present << part + " is not null";
  return ExecSql(connection.Db(), QString("select first 1 1 from %1 where %2 group by %3 having count(*) > 1")
                                      .arg(index.Table, present.join(" and "), parts.join(", ")))
      .next();
}

}  // namespace

QString ApplyIndexStep(TFDConnection& connection, TFDTransaction& transaction,
                       const std::function<void(const QString&)>& log) {
  for (const char* name : RetiredIndexes()) {
    try {
      transaction.StartTransaction();
      if (ExecSql(connection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {name}).next())
        ExecSql(connection.Db(), QString("DROP INDEX %1").arg(name));
      transaction.Commit();
    } catch (const EDatabaseError& e) {
      transaction.Rollback();
      return QString("Index %1: %2").arg(name, e.Message());
    }
  }
  for (const RSpeedIndex& index : SpeedIndexes()) {
    try {
      transaction.StartTransaction();
      const bool exists =
          ExecSql(connection.Db(), "select 1 from RDB$INDICES where RDB$INDEX_NAME = ?", {index.Name}).next();
      if (!exists && index.Unique && BreaksKey(connection, index)) {
        transaction.Commit();
        if (log) log(QString("index %1 not made: rows stored before it hold the same key twice").arg(index.Name));
        continue;
      }
      if (!exists)
        ExecSql(connection.Db(), QString("CREATE %1%2INDEX %3 ON %4 %5")
                                     .arg(index.Unique ? "UNIQUE " : "", index.Descending ? "DESCENDING " : "",
                                          index.Name, index.Table, index.Definition));
      transaction.Commit();
    } catch (const EDatabaseError& e) {
      // A unique index is checked when its transaction commits, and a failed commit leaves the driver
      // nothing to roll back.
      try {
        transaction.Rollback();
      } catch (const EDatabaseError&) {
      }
      if (index.Unique && e.Message().contains("duplicate", Qt::CaseInsensitive)) {
        if (log) log(QString("index %1 not made: rows stored before it hold the same key twice").arg(index.Name));
        continue;
      }
      return QString("Index %1: %2").arg(index.Name, e.Message());
    }
  }
  return QString();
}

#pragma once
// The product row of the price lists (the product finder and the data-module lists it shares): one
// select list over `PRODUCT P`, so that every list shows the same columns however it filters. Plain
// statements without a derived table or "distinct" (a product id is one row anyway), so that Firebird
// streams them in the order of an index and a page reads only its own rows.
//
// "+ 0" keeps the first-of-each-kind subqueries on the product's own rows (I_BARCODE_PID, I_MAKE_PID)
// instead of walking the whole table in key order.

#define QUELTO_PRODUCT_QUANTITY_SQL \
  "(coalesce(P.QUANTITY, 0) + coalesce((select sum(L.QUANTITY) from LOCATION L where L.TABLEID = P.PRODUCTID), 0))"

#define QUELTO_PRODUCT_SUGGESTED_SQL                                                                         \
  "(case when coalesce(P.MAX_QTY, 0) - " QUELTO_PRODUCT_QUANTITY_SQL " > 0 then coalesce(P.MAX_QTY, 0) - " \
  QUELTO_PRODUCT_QUANTITY_SQL " else 0 end)"

#define QUELTO_PRODUCT_CODES_SQL                                                                                      \
  " (select first 1 X.BARCODE from BARCODE X where X.PRODUCTID = P.PRODUCTID and X.TYPE = 'Bar C' order by X.BARCODEID + 0) as BAR_CODE,\n" \
  " (select first 1 X.BARCODE from BARCODE X where X.PRODUCTID = P.PRODUCTID and X.TYPE = 'Stock C' order by X.BARCODEID + 0) as STOCK_CODE,\n" \
  " (select first 1 X.BARCODE from BARCODE X where X.PRODUCTID = P.PRODUCTID and X.TYPE = 'Part N' order by X.BARCODEID + 0) as PART_NUMBER,\n" \
  " (select first 1 X.BARCODE from BARCODE X where X.PRODUCTID = P.PRODUCTID and X.TYPE = 'Cost C' order by X.BARCODEID + 0) as COST_CODE,\n" \
  " (select first 1 M.MAKETYPE from MAKE M where M.PRODUCTID = P.PRODUCTID order by M.LINKID + 0) as MAKETYPE,\n"            \
  " (select first 1 M.USER_NOTE from MAKE M where upper(M.MAKETYPE) = 'CONSISTS' and M.PRODUCTLINK = P.PRODUCTID\n"         \
  "  order by M.LINKID + 0) as THEPACK,\n"                                                                                   \
  " (select first 1 C.USER_NOTE from MAKE M join MAKE C on C.PRODUCTLINK = M.PRODUCTID and upper(C.MAKETYPE) = 'CONSISTS'\n" \
  "  where upper(M.MAKETYPE) = 'CONSISTS' and M.PRODUCTLINK = P.PRODUCTID order by M.LINKID, C.LINKID) as THECASE"

// The product list's columns: quantity as decimal(10,2), the retail price as decimal(15,2).
#define QUELTO_PRICE_LIST_COLUMNS_SQL                                                                            \
  "P.PRODUCTID, P.PRODUCTNAME, P.INVDESCRIPTION, P.CATEGORIE, P.CASESIZE, P.COSTPRICE, P.VATINC, P.UNIT,\n"     \
  " P.WHOLESALE, P.OTHER, P.OTHER2, cast(P.RETAILPRICE as decimal(15,2)) as RETAILPRICE, P.SELPERKILOGRAM, P.ATT_2,\n" \
  " P.ATT_4, P.BOM, P.PLINKEDFLAG, P.ONHOLD, P.CONSIGNMENT, P.MAX_QTY,\n"                                     \
  " cast(" QUELTO_PRODUCT_QUANTITY_SQL " as decimal(10,2)) as QUANTITY,\n"                                    \
  " " QUELTO_PRODUCT_SUGGESTED_SQL " as SUGGESTEDORDER,\n" QUELTO_PRODUCT_CODES_SQL

// The phrase search's columns: every PRODUCT column, the quantity with its locations and the computed ones.
#define QUELTO_PRODUCT_SEARCH_COLUMNS_SQL                                                                        \
  "P.PRODUCTID, P.PRODUCTNAME, P.INVDESCRIPTION, P.CATEGORIE, P.UNIT, P.QUANTITYTOTAL, P.LOGQTY, P.CASESIZE, P.COSTPRICE,\n" \
  " P.RETAILPRICE, P.WHOLESALE, P.OTHER, P.SPECIALPRICE, P.SPECIALID, P.PRICEID, P.MAKERID, P.VATINC, P.SELPERKILOGRAM,\n" \
  " P.CONSIGNMENT, P.QLOWWARNING, P.QLOWINDICATOR, P.MAXDISCOUNT, P.MINMARKUP, P.DISC, P.SERIALNUMBER, P.AIRTIME, P.PLINKEDFLAG,\n" \
  " P.ALLOWCLIENTDISC, P.PERBARCODE, P.PRODUCTDATE, P.INVDATE, P.DATESOLD, P.STOCKDATE, P.LOGDATE, P.SPECIALCOST,\n" \
  " P.VOLUME_CONSTRAINT, P.BOM, P.ONHOLD, P.MODIFIERCOST, P.GUID, P.SOLDNEGATIVE, P.OTHER2, P.MIN_QTY, P.MAX_QTY, P.ORDER_QTY,\n" \
  " P.LAST_COST, P.LAST_AVGCOST, P.MIN_AMOUNT, P.MAX_AMOUNT, P.SELLBY_DAYS, P.USEBY_DAYS, P.DISALLOWRETURN, P.EXCHANGEITEM, P.BASEGP,\n" \
  " P.BRAND, P.MODEL, P.COLOUR, P.SIZE, P.FLAVOUR, P.RRP_1, P.RRP_2, P.ATT_1, P.ATT_2, P.ATT_3, P.ATT_4,\n"     \
  " " QUELTO_PRODUCT_QUANTITY_SQL " as QUANTITY,\n"                                                           \
  " " QUELTO_PRODUCT_SUGGESTED_SQL " as SUGGESTEDORDER,\n" QUELTO_PRODUCT_CODES_SQL

// Products not on hold (null counts as "no").
#define QUELTO_PRODUCT_NOT_ON_HOLD_SQL "coalesce(P.ONHOLD, 'no') <> 'yes'"
// By name, case aside: the order of I_PRODUCT_NAME, which Firebird walks page by page.
#define QUELTO_PRODUCT_NAME_ORDER_SQL "order by lower(P.PRODUCTNAME)"

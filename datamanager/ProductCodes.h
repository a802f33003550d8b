#pragma once
// Each product's first item code of each kind, kept packed in one row of PRODUCTCODES (PC_PRODUCTID,
// PC_PACKED) by a trigger on BARCODE, so that a list of products reads one row per product instead of
// looking through its codes. The packed text has four parts, "Bar C", "Stock C", "Part N" and "Cost C",
// split by ascii 31; each part is the kind's first code by key, its key written ahead of it in 11 digits
// (offset so that every integer key has as many), or empty for a kind the product has none of.

#include "shared/ItemCode.h"  // kPackedCodeKeyWidth

class TFDConnection;
class TFDTransaction;

#define QUELTO_PRODUCT_CODE_PART_SQL(type)                                                                 \
  "coalesce(min(case when X.TYPE = '" type "' then cast(X.BARCODEID + 20000000000 as varchar(11)) || X.BARCODE " \
  "end), '')"
// The packed codes of the product whose key is `key` (an SQL expression), as a subquery.
#define QUELTO_PRODUCT_PACKED_CODES_SQL(key)                                                                   \
  "(select " QUELTO_PRODUCT_CODE_PART_SQL("Bar C") " || ascii_char(31) || " QUELTO_PRODUCT_CODE_PART_SQL(      \
      "Stock C") " || ascii_char(31) || " QUELTO_PRODUCT_CODE_PART_SQL("Part N") " || ascii_char(31) || "     \
      QUELTO_PRODUCT_CODE_PART_SQL("Cost C") " from BARCODE X where X.PRODUCTID = " key ")"

// Makes the table and its trigger and fills it from the codes held; true when it did that now. Safe to
// run again.
bool EnsureProductCodes(TFDConnection& connection, TFDTransaction& transaction);

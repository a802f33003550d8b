#include "pos/core/DataModuleBase.h"
#include "pos/core/DMod5U.h"
#include "pos/core/ProductRowSql.h"

// Statements of the named queries; parameters are ":name" places, bound by name.
const std::vector<RNamedQuery>& NamedQueryCatalogue() {
  static const std::vector<RNamedQuery> catalogue = {
#include "pos/core/DataModuleQueries.inc"
#include "pos/core/DataModuleQueries_4_5_9.inc"
#include "pos/core/DataModuleQueries_6_7.inc"
#include "pos/core/DataModuleQueries_8.inc"
  };
  return catalogue;
}

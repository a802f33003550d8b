#include "pos/core/DataModuleBase.h"
#include "pos/core/DMod5U.h"

// Statements of the named queries; parameters are ":name" places, bound by name.
const std::vector<RNamedQuery>& NamedQueryCatalogue() {
  static const std::vector<RNamedQuery> catalogue = {
#include "pos/core/DataModuleQueries.inc"
  };
  return catalogue;
}

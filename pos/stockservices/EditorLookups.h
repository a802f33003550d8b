#pragma once
// The lists behind the stock item editor's look-up boxes, read a page at a time (pos/core/DBLookupBox.h):
// the suppliers, a supplier's products, every product, the makes and the expense accounts.

#include <memory>

#include "pos/core/DBLookupBox.h"

namespace stock {

// Supplier lists are short; a supplier may hold most of a large store's products.
std::shared_ptr<TLookupSource> SupplierListSource();
// The products linked to the supplier. A supplier with many products is read along the product-name
// index; one with few from its links.
std::shared_ptr<TLookupSource> SupplierProductsSource(int pSupplierID);
std::shared_ptr<TLookupSource> AllProductsSource();
std::shared_ptr<TLookupSource> MakersSource();
std::shared_ptr<TLookupSource> ExpenseCategoriesSource();

// Above this many products a supplier's list is read along the product-name index.
inline constexpr int kNavigateSupplierProducts = 2000;

}  // namespace stock

#pragma once
// The recipe deduction and the stock-change log live in shared/, so that the local server's sale import
// moves stock through the same code as the till.
#include "shared/RecipeDeduction.h"

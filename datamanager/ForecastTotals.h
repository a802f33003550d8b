#pragma once
// The sold quantities the forecasts read, kept by the store as sales are written.

class TFDConnection;
class TFDTransaction;

// Every change to a sold line, its sold product or its sale header adds a row to FORECASTSOLD (keyed from
// the sequence G_FORECASTSOLD, so that a fold takes away exactly the rows it read): the product,
// the sale's day and hour, the quantity it adds (credits negative, only closed and credited sales) and the
// lines it adds (1, or -1 for one taken away). Tills only ever insert these rows, so two tills selling one
// product never write the same row. The forecasts fold a product's rows into its one FORECASTHISTORY row
// (its day and hour totals packed together) as they read them, so that a category's history is a few
// compact rows and not its sold lines spread over the whole sale history.
// Made and counted from the sales already held when missing; true when made now.
bool EnsureForecastTotals(TFDConnection& connection, TFDTransaction& transaction);
// Counts the kept rows again from the sales held (a repair; the triggers keep them).
void ReseedForecastTotals(TFDConnection& connection, TFDTransaction& transaction);

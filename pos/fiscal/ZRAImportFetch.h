#pragma once
// The inventory screen's two commands of File > Import > Integration > "Zambia Imports", which need
// nothing of that screen: "Check for ZRA Imports.." fetches the items declared as imported since a chosen
// moment, stores them as a new set and opens the review screen; "View Imported Items" opens the review
// screen alone.

namespace zra {

// Asks for the period (TSelectDateForm) and fetches from its start; the review opens when the answer has
// been handled, whether the fetch succeeded or not. A fetch already running is not started again.
void ZambiaZRAImportedItems1Click();
// Opens "ZRA Imports" modally on the newest fetch.
void ViewImportedItems1Click();
// True while a fetch waits for its answer.
bool ImportFetchRunning();

}  // namespace zra

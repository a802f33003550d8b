#pragma once
// The program block of QueltoPointOfSale: one running copy, the splash, the start-up forms and data
// modules in their order, then the message loop.

class QApplication;

// The name of the lock that keeps the program to one running copy.
inline constexpr const char* kSingleInstanceName = "6EACD0BF-F3E0-44D9-91E7-48467B5A2B6B";

int RunPointOfSale(int argc, char** argv);
// The same in an application made already (a test walking the real program).
int RunPointOfSaleIn(QApplication& app);

class TMainForm;
// Points the screens' hooks at the screens and services that fill them, as the program runs them (the
// main form and the shared forms exist already; a test walking the program's screens calls it too).
void InstallProgramHooks(TMainForm& pMainForm);

// Makes SIGTERM and SIGINT close the program (CloseOnTerminationSignal) with its database connections
// still open for the close to commit through.
void HandleTerminationSignals();
// What SIGTERM and SIGINT do: a modal dialog or form ends as if cancelled, then the main form closes the
// normal way, through its close checks and its close (a refused close leaves the program running, as a
// click on the close box would); before the main form shows, the start-up ends there.
void CloseOnTerminationSignal();
// A termination signal arrived.
bool TerminationRequested();

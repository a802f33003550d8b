#pragma once
// The program block of QueltoPointOfSale: one running copy, the splash, the start-up forms and data
// modules in their order, then the message loop.

// The name of the lock that keeps the program to one running copy.
inline constexpr const char* kSingleInstanceName = "6EACD0BF-F3E0-44D9-91E7-48467B5A2B6B";

int RunPointOfSale(int argc, char** argv);

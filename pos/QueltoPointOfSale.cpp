/*
 * Starts the point of sale and returns RunPointOfSale's result as exit code.
 */
#include "pos/core/ProgramStartUp.h"

int main(int argc, char** argv) { return RunPointOfSale(argc, argv); }

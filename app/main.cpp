/*
 * Hands the command line to runDriftApp and returns its result.
 */
#include "app/DriftApp.h"

int main(int argc, char** argv) { return drift::runDriftApp(argc, argv); }

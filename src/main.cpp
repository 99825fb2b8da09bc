/*
 * Passes the command line to runApplication, whose result is the exit code.
 */
#include "shell/screens/application.h"

int main(int argc, char** argv) { return cb::runApplication(argc, argv); }

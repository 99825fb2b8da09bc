#include "shell/application.h"

int main(int argc, char** argv) { return cb::runApplication(argc, argv); }

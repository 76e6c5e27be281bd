// Entry point of the console engine TABWELD.
#include "run_driver.h"

int main(int argc, char** argv) { return tabweld::runTabweld(argc, argv); }

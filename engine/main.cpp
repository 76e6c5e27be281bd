// Entry point of the console engine TABWELD.
#include <cstdio>

#include "run_driver.h"

int main(int argc, char** argv) {
    const int status = tabweld::runTabweld(argc, argv);
    std::fflush(stdout);
    return status;
}

// Entry point of the console engine TABWELD.
#include "run_driver.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The buffers of the passes (blocks of 256 and 512 KiB, block outputs
    // that double up to a megabyte) come from the heap and stay there when
    // freed, so that the join takes over the pages that the master load used
    // and an output that grows reuses the pages it left. glibc would map each
    // of them on its own and unmap it when freed, and fresh pages are dear: on
    // a virtual machine whose host takes back the memory its guest frees, a
    // new page costs many times a reused one. Larger buffers (a block
    // output of thousands of M items) are still mapped and unmapped, so the
    // heap never holds much more than the passes' working buffers.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
    return tabweld::runTabweld(argc, argv);
}

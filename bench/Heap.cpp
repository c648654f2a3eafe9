/*
 * Adds glibc's in-use arena bytes to its separately counted mmapped bytes.
 */
#include <malloc.h>

#include "bench/BenchSupport.h"

namespace bench {

size_t HeapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace bench

/*
 * Trims glibc's heap and measures the gain as the drop in resident memory; elsewhere it does
 * nothing.
 */
#include "runtime/core/heap_trim.h"

#include <cstdlib>  // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/core/frame_statistics.h"

namespace engine {

long long ReturnFreeHeap() {
#if defined(__GLIBC__)
    const long before = ResidentMemoryMb();
    malloc_trim(0);
    const long after = ResidentMemoryMb();
    // Megabytes become bytes: 140 falling to 120 gives 20971520, and a rise counts as 0.
    return before > after ? static_cast<long long>(before - after) << 20 : 0;
#else
    return 0;
#endif
}

}  // namespace engine

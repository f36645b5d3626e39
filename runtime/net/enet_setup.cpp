#include "runtime/net/enet_setup.h"

#include <enet/enet.h>
#include <sys/mman.h>

#include <cstdlib>
#include <mutex>

namespace net {

namespace {

// A server host's peer table (a few hundred bytes per peer, thousands of peers) is walked on every
// send pass, so its pages cost a TLB miss per peer; on 2 MB pages the whole table sits in one or
// two entries. Everything smaller goes to malloc as before.
constexpr size_t kHugePage = 2u << 20;
constexpr size_t kHugeFrom = 1u << 20;

void* Allocate(size_t size) {
    if (size < kHugeFrom) return std::malloc(size);
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) return std::malloc(size);
    madvise(p, rounded, MADV_HUGEPAGE);  // only advice: without huge pages it is plain memory
    return p;
}

}  // namespace

void InitEnet() {
    static std::once_flag once;
    std::call_once(once, [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = Allocate;
        callbacks.free = std::free;  // frees both kinds of block
        enet_initialize_with_callbacks(ENET_VERSION, &callbacks);
    });
}

}  // namespace net

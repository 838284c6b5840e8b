/*
 * Replaces the global operator new and delete with malloc and free plus counters. failAt sets the
 * target and restarts the counts that operator new checks; the live total carries on across it.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
long armedAt = 0;
std::size_t armedSize = 0;
long made = 0;
long madeOfSize = 0;
long outstanding = 0;
}  // namespace

namespace failing_allocator {
void failAt(long n, std::size_t size) {
    armedAt = n;
    armedSize = size;
    made = 0;
    madeOfSize = 0;
}
long count() { return made; }
long live() { return outstanding; }
}  // namespace failing_allocator

void* operator new(std::size_t size) {
    ++made;
    if (armedSize == 0 || size == armedSize) ++madeOfSize;
    // After failAt(2, 32) the first 32-byte request passes and the second throws. Disarming before
    // the throw lets later requests through.
    if (armedAt != 0 && madeOfSize == armedAt) {
        armedAt = 0;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhaustion, so a request for zero bytes asks
    // for one.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    ++outstanding;
    return p;
}

void operator delete(void* p) noexcept {
    if (p) --outstanding;
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

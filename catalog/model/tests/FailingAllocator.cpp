#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
long armedAt = 0;
long made = 0;
}  // namespace

namespace failing_allocator {
void failAt(long n) {
    armedAt = n;
    made = 0;
}
long count() { return made; }
}  // namespace failing_allocator

void* operator new(std::size_t size) {
    ++made;
    if (armedAt != 0 && made == armedAt) {
        armedAt = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

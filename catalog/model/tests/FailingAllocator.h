#pragma once

// Global operator new and delete of the test binary that links this, able to fail a chosen
// allocation so that behaviour under memory exhaustion can be checked, and counting what is
// still allocated so that a test can see a leak without a sanitizer.
#include <cstddef>

namespace failing_allocator {

// From now on, the n-th allocation (counting from 1) throws std::bad_alloc; 0 disarms. With a
// size, only allocations of exactly that many bytes are counted for it.
void failAt(long n, std::size_t size = 0);
// Allocations made since the last failAt.
long count();
// Allocations made and not yet released.
long live();

}  // namespace failing_allocator

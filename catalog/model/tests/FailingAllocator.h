#pragma once

// Global operator new of the test binary, able to fail on a chosen allocation so that the
// model's behaviour under memory exhaustion can be checked.
namespace failing_allocator {

// From now on, the n-th allocation (counting from 1) throws std::bad_alloc; 0 disarms.
void failAt(long n);
// Allocations made since the last failAt.
long count();

}  // namespace failing_allocator

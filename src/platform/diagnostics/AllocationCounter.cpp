#include "platform/diagnostics/AllocationCounter.h"

#include <atomic>
#include <cstddef>

// glibc exposes its allocator under __libc_* names; wrapping the public names counts every
// allocation in the process, including those of C libraries that never call operator new.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> g_Count{0};
thread_local uint64_t t_Count = 0;
[[maybe_unused]] inline void Bump() {  // unused where the address sanitizer owns malloc
  g_Count.fetch_add(1, std::memory_order_relaxed);
  ++t_Count;
}
}  // namespace

#ifndef __has_feature
#define __has_feature(x) 0
#endif

// Only glibc has the __libc_* names to forward to (a web build's C library has none: there
// the counts stay 0, and nothing measures them).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
extern "C" {
void* malloc(size_t n) {
  Bump();
  return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
  Bump();
  return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
  Bump();
  return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
  Bump();
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
  Bump();
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
  Bump();
  void* p = __libc_memalign(a, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace engine {
uint64_t AllocationCounter::count() { return g_Count.load(std::memory_order_relaxed); }
uint64_t AllocationCounter::threadCount() { return t_Count; }
}  // namespace engine

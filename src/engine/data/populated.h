// Memory for the engine's large buffers (the search's work area, the copy of Text.Dat, the
// hot-token rows, the token verses) that comes with its pages in place: a mapping whose pages
// the kernel provides in one call (huge pages from 256 KB where the system offers them), not a
// page fault at the first touch of each 4 KB page. The first search of a process touches
// megabytes of such buffers, and each fault costs more than the work done in its page.
// Small requests go to the ordinary heap, and so does a request no mapping can be made for.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace populated {

// Requests of at least this many bytes are mapped.
inline constexpr std::size_t kMapFrom = 64 * 1024;

// Zeroed bytes whose pages are in place (pages the kernel could not provide at once fault
// in on use); std::bad_alloc when no memory is left.
void* Allocate(std::size_t bytes);
void Release(void* p, std::size_t bytes) noexcept;

// Test seam: when set and answering true for a request, no mapping is made for it (as when
// the process has reached its count of mappings) and the heap gives the bytes.
extern bool (*gRefuseMap)(std::size_t bytes);

template <class T>
struct TAllocator {
  using value_type = T;
  TAllocator() noexcept = default;
  template <class U>
  TAllocator(const TAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace populated

template <class T>
using TPopulatedVector = std::vector<T, populated::TAllocator<T>>;

#include "engine/data/populated.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

#if defined(__SANITIZE_ADDRESS__)
#define VRN_POPULATED_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VRN_POPULATED_ASAN 1
#endif
#endif
#ifdef VRN_POPULATED_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace populated {

bool (*gRefuseMap)(std::size_t bytes) = nullptr;

namespace {

std::size_t PageSize() {
  static const std::size_t page = [] {
    const long p = ::sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
  }();
  return page;
}

constexpr std::size_t kHugePage = 2u << 20;
// Requests of at least this many bytes get huge pages when the system offers them: a fault
// and a page-table entry for each 2 MB instead of each 4 KB, at the cost of the rest of the
// last huge page.
constexpr std::size_t kHugeFrom = 256 * 1024;

// The mapping's length: whole pages (huge ones for a huge mapping), and under AddressSanitizer
// one page more, kept poisoned, so that a read past the end is still reported.
std::size_t MappedLength(std::size_t bytes, bool huge) {
  const std::size_t page = PageSize();
  std::size_t length = (bytes + page - 1) / page * page;
#ifdef VRN_POPULATED_ASAN
  length += page;
#endif
  if (huge) length = (length + kHugePage - 1) / kHugePage * kHugePage;
  return length;
}

// Transparent huge pages on request (the system's setting "always" or "madvise").
bool HugePagesOffered() {
  static const bool offered = [] {
    char text[128] = {};
    std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "re");
    if (f == nullptr) return false;
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    return std::strstr(text, "[never]") == nullptr && (std::strstr(text, "[madvise]") != nullptr || std::strstr(text, "[always]") != nullptr);
  }();
  return offered;
}

// A mapping of whole huge pages, aligned to one, asked to be backed by them; nullptr when it
// cannot be made.
void* MapHuge(std::size_t length) {
  const std::size_t span = length + kHugePage;
  if (span < length) return nullptr;
  void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto at = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (at + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
  if (aligned > at) ::munmap(raw, aligned - at);
  const std::uintptr_t end = at + span, want = aligned + length;
  if (end > want) ::munmap(reinterpret_cast<void*>(want), end - want);
  void* p = reinterpret_cast<void*>(aligned);
  ::madvise(p, length, MADV_HUGEPAGE);  // advice: without it the pages are small ones
  return p;
}

// Buffers the heap gave when no mapping could be made (the process's count of mappings
// reached): released to the heap.
std::mutex gFallbackLock;
std::unordered_set<void*> gFallbacks;
std::atomic<bool> gAnyFallback{false};

void* HeapFallback(std::size_t bytes) {
  void* p = ::operator new(bytes);
  std::memset(p, 0, bytes);
  const std::lock_guard<std::mutex> lock(gFallbackLock);
  try {
    gFallbacks.insert(p);
  } catch (...) {
    ::operator delete(p);
    throw;
  }
  gAnyFallback = true;
  return p;
}

bool ReleasedToHeap(void* p) {
  if (!gAnyFallback) return false;
  const std::lock_guard<std::mutex> lock(gFallbackLock);
  if (gFallbacks.erase(p) == 0) return false;
  ::operator delete(p);
  return true;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes < kMapFrom) return ::operator new(bytes);
  const bool huge = bytes >= kHugeFrom && HugePagesOffered();
  const std::size_t length = MappedLength(bytes, huge);
  if (length < bytes) throw std::bad_alloc();
  void* p = nullptr;
  if (gRefuseMap == nullptr || !gRefuseMap(bytes)) {
    if (huge) {
      p = MapHuge(length);
      // The pages the buffer uses, in one call (a huge page each, or small ones when the
      // system has no huge page free); a kernel without the call faults them in on use.
      if (p != nullptr) ::madvise(p, bytes, MADV_POPULATE_WRITE);
    } else {
      p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
      if (p == MAP_FAILED) p = nullptr;
    }
  }
  if (p == nullptr) return HeapFallback(bytes);
#ifdef VRN_POPULATED_ASAN
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + bytes, length - bytes);
#endif
  return p;
}

void Release(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kMapFrom) {
    ::operator delete(p);
    return;
  }
  if (ReleasedToHeap(p)) return;
  const std::size_t length = MappedLength(bytes, bytes >= kHugeFrom && HugePagesOffered());
#ifdef VRN_POPULATED_ASAN
  // A later mapping at these addresses must not inherit the poisoned tail.
  ASAN_UNPOISON_MEMORY_REGION(p, length);
#endif
  ::munmap(p, length);
}

}  // namespace populated

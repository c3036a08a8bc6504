#include "foundation/files/memblocks.h"

#include <mutex>
#include <new>
#include <vector>

#include "foundation/messages/errors.h"

namespace {

// The compiler's sort workers may take blocks beside the GUI thread.
std::mutex gMutex;
std::vector<TMemoryBlock> gBlocks;

void Release(const TMemoryBlock& b) {
  if (b.Handle != nullptr) {
    XMSUnLock(b.Handle);
    XMSFree(b.Handle);
  } else {
    delete[] static_cast<char*>(b.Pointer);
  }
}

}  // namespace

HGLOBAL XMSAlloc(TInt size) {
  if (size <= 0) return nullptr;
  return SysGlobalAlloc(static_cast<std::size_t>(size));
}

void* XMSLock(HGLOBAL handle) { return handle != nullptr ? SysGlobalLock(handle) : nullptr; }

bool XMSUnLock(HGLOBAL handle) { return handle != nullptr && SysGlobalUnlock(handle); }

void XMSFree(HGLOBAL handle) {
  if (handle != nullptr) SysGlobalFree(handle);
}

void* AllocateMemory(TInt size, TInt tag) {
  if (size <= 0) return nullptr;
  TMemoryBlock block{nullptr, nullptr, size, tag};
  if (size > kLargestHeapBlock) {
    block.Handle = XMSAlloc(size);
    if (block.Handle == nullptr) return nullptr;
    block.Pointer = XMSLock(block.Handle);
    if (block.Pointer == nullptr) {
      XMSFree(block.Handle);
      return nullptr;
    }
  } else {
    block.Pointer = new (std::nothrow) char[static_cast<std::size_t>(size)];
    if (block.Pointer == nullptr) return nullptr;
  }
  std::lock_guard<std::mutex> lock(gMutex);
  gBlocks.push_back(block);
  return block.Pointer;
}

void FreeMemory(void*& pointer, TInt tag) {
  TMemoryBlock found;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    std::size_t i = 0;
    while (i < gBlocks.size() && gBlocks[i].Pointer != pointer) ++i;
    if (pointer == nullptr || i == gBlocks.size())
      Signal("ClpBrd:FreeMemory - XMS Invalid Memory Pointer at " + std::to_string(tag));
    found = gBlocks[i];
    // The last entry takes the freed one's place.
    gBlocks[i] = gBlocks.back();
    gBlocks.pop_back();
  }
  Release(found);
  pointer = nullptr;
}

TInt MemoryBlockSize(const void* pointer) {
  std::lock_guard<std::mutex> lock(gMutex);
  for (const TMemoryBlock& b : gBlocks)
    if (b.Pointer == pointer) return b.Size;
  return 0;
}

std::size_t MemoryBlockCount() {
  std::lock_guard<std::mutex> lock(gMutex);
  return gBlocks.size();
}

void FreeAllMemoryBlocks(const std::function<void(TInt tag)>& leak) {
  std::vector<TMemoryBlock> left;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    left.swap(gBlocks);
  }
  for (const TMemoryBlock& b : left) {
    if (leak) leak(b.Tag);
    Release(b);
  }
}

void ResetMemoryBlocks() { FreeAllMemoryBlocks({}); }

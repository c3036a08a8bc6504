// Tracked memory blocks for large buffers: up to 65,535 bytes from the program's heap, larger
// ones as movable global memory locked for their whole life. Every block is entered in one
// table with its size and the owner tag its caller chose, so that a block never freed is
// reported at shutdown by its tag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/basetypes.h"
#include "foundation/files/winsys_files.h"

// The largest block taken from the heap.
inline constexpr TInt kLargestHeapBlock = 65535;

struct TMemoryBlock {
  void* Pointer = nullptr;
  HGLOBAL Handle = nullptr;  // nullptr for a heap block
  TInt Size = 0;
  TInt Tag = 0;
};

// A new block of size bytes, or nullptr (no message) when the size is not above 0 or no memory
// can be had.
void* AllocateMemory(TInt size, TInt tag);
// Frees a tracked block and sets pointer to nullptr; a pointer the table does not hold raises
// "ClpBrd:FreeMemory - XMS Invalid Memory Pointer at " + tag.
void FreeMemory(void*& pointer, TInt tag);
// The recorded size of a tracked block; 0 for any other pointer.
TInt MemoryBlockSize(const void* pointer);
// How many blocks the table holds.
std::size_t MemoryBlockCount();

// Movable global memory through the Windows layer; alloc and lock answer nullptr on any
// failure.
HGLOBAL XMSAlloc(TInt size);
void* XMSLock(HGLOBAL handle);
bool XMSUnLock(HGLOBAL handle);
void XMSFree(HGLOBAL handle);

// Frees every block still in the table, telling `leak` each one's tag first (shutdown).
void FreeAllMemoryBlocks(const std::function<void(TInt tag)>& leak);
// Frees every block and empties the table without a word (tests).
void ResetMemoryBlocks();

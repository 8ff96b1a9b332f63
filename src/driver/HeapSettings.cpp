#include "driver/HeapSettings.h"

#include <malloc.h>

namespace {

constexpr int kMaxHeapBlockBytes = 32 << 20; // the largest threshold the C library accepts on 64-bit
constexpr int kKeptFreeBytes = 256 << 20;    // free memory at the heap's top beyond this goes back

} // namespace

void KeepFreedMemoryForReuse() {
    mallopt(M_MMAP_THRESHOLD, kMaxHeapBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

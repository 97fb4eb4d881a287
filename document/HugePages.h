#pragma once

#include <opencv2/core.hpp>

#include <cstddef>

// Memory for large pixel buffers (the engine's, a decoded photo's, the wand's) on
// 2 MB pages where the system allows it (Linux transparent huge pages in "madvise"
// or "always" mode). The candidates of the random search land anywhere in buffers
// of up to a few hundred megabytes, so with 4 KB pages nearly every one also misses
// the TLB; and the first touch of a fresh buffer costs one page fault per 4 KB,
// which on a virtual machine is slow enough to show. Elsewhere the hint is ignored
// and the memory is ordinary.

// Bytes from which a buffer is worth 2 MB alignment and the hint.
const size_t hugePageThreshold = size_t(2) << 20;

// At least 64-byte aligned; null when the allocation fails. Release with freeHugePages.
void *allocateHugePages(size_t bytes);

// For tests of running out of memory: after allowed more allocations, every
// further one fails, until a negative limit lifts the limit again.
void limitHugePageAllocations(long allowed);
// allocateHugePages calls since the process began.
long hugePageAllocationCount();
void freeHugePages(void *data);

// Asks for huge pages under the part of [data, data + bytes) that covers whole
// 2 MB pages, for a buffer allocated elsewhere and not yet touched.
void adviseHugePages(void *data, size_t bytes);

// An allocator for cv::Mat that places matrices of hugePageThreshold bytes or more
// on huge pages and smaller ones on the ordinary heap. It lives as long as the process.
// It throws std::bad_alloc when it cannot allocate; cv::Mat then falls back to
// OpenCV's own allocator, which reports a failure as cv::Error::StsNoMem.
cv::MatAllocator *hugePageAllocator();

// An uninitialised matrix from hugePageAllocator.
cv::Mat hugePageMat(const cv::Size &size, int type);

// An empty matrix whose buffer, once OpenCV or imageToMat makes it, comes from hugePageAllocator.
cv::Mat emptyHugePageMat();

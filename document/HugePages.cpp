/*
 * Provides aligned heap memory for large buffers and an OpenCV matrix allocator built on it.
 * Buffers at or above the threshold are aligned to 2 MiB and, where the platform allows, advised
 * as huge pages; smaller ones are aligned to a cache line. Every allocation is counted, and a
 * limit set from the current count can make later allocations fail. Matrices from hugePageMat or
 * emptyHugePageMat get their data from allocateHugePages and return it through freeHugePages.
 */
#include "document/HugePages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

const size_t hugePageSize = size_t(2) << 20;
const size_t cacheLine = 64;

std::atomic<long> allocationCount{0};
std::atomic<long> allocationLimit{-1}; // the count from which allocations fail; negative: none

class HugePageAllocator : public cv::MatAllocator
{
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data0, size_t *step,
                           cv::AccessFlag, cv::UMatUsageFlags) const override
    {
        // Fills the steps from the innermost dimension outward. For a 100x50 CV_8UC3 matrix,
        // step[1] is 3, a row is 150 bytes, so step[0] is 150 and total is 7500. Given steps for
        // user data replace the packed sizes and must not be smaller.
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP) {
                    CV_Assert(total <= step[i]);
                    total = step[i];
                } else {
                    step[i] = total;
                }
            }
            total *= sizes[i];
        }
        // Held in a unique_ptr so that the bad_alloc thrown below also frees it.
        std::unique_ptr<cv::UMatData> u(new cv::UMatData(this));
        uchar *data = static_cast<uchar *>(data0);
        if (!data) {
            data = static_cast<uchar *>(allocateHugePages(total));
            if (!data)
                throw std::bad_alloc();
        }
        u->data = u->origdata = data;
        u->size = total;
        // Marked so that deallocate leaves the caller's buffer alone.
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u.release();
    }

    bool allocate(cv::UMatData *u, cv::AccessFlag, cv::UMatUsageFlags) const override
    {
        return u != nullptr;
    }

    void deallocate(cv::UMatData *u) const override
    {
        if (!u)
            return;
        CV_Assert(u->urefcount == 0 && u->refcount == 0);
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            freeHugePages(u->origdata);
        delete u;
    }
};

} // namespace

void limitHugePageAllocations(long allowed)
{
    // The limit is counted from now: with 10 allocations made, allowing 2 lets calls numbered 10
    // and 11 through and fails from 12 on.
    allocationLimit.store(allowed < 0 ? -1 : allocationCount.load() + allowed);
}

long hugePageAllocationCount()
{
    return allocationCount.load();
}

void *allocateHugePages(size_t bytes)
{
    // Counts every call, including those that fail.
    const long number = allocationCount.fetch_add(1);
    const long limit = allocationLimit.load(std::memory_order_relaxed);
    if (limit >= 0 && number >= limit)
        return nullptr;
    const bool large = bytes >= hugePageThreshold;
    const size_t alignment = large ? hugePageSize : cacheLine;
    // Rounds up to the alignment: 100 bytes at cache-line alignment become 128.
    const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
    void *data = nullptr;
    // A rounded size below the request means the addition wrapped around; a zero-byte request gets
    // one alignment unit.
    if (rounded < bytes || posix_memalign(&data, alignment, rounded == 0 ? alignment : rounded) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Before the first touch, so that the pages are huge from the start. A
    // system without transparent huge pages refuses the hint; that is fine.
    if (large)
        madvise(data, rounded, MADV_HUGEPAGE);
#endif
    return data;
}

void adviseHugePages(void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // Only whole 2 MiB pages inside the buffer are advised. With data at 1 MiB and 5 MiB long,
    // begin rounds up to 2 MiB and end down to 6 MiB, so 4 MiB are advised.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + hugePageSize - 1) / hugePageSize * hugePageSize;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / hugePageSize * hugePageSize;
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void freeHugePages(void *data)
{
    // Memory from posix_memalign is released with free.
    std::free(data);
}

cv::MatAllocator *hugePageAllocator()
{
    // Never destroyed: matrices made with it may be released during static destruction.
    static cv::MatAllocator *const allocator = new HugePageAllocator;
    return allocator;
}

cv::Mat hugePageMat(const cv::Size &size, int type)
{
    cv::Mat mat = emptyHugePageMat();
    mat.create(size, type);
    return mat;
}

cv::Mat emptyHugePageMat()
{
    cv::Mat mat;
    // The allocator is set on the empty matrix so that its later create draws from huge-page
    // memory.
    mat.allocator = hugePageAllocator();
    return mat;
}

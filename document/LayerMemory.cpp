#include "document/LayerMemory.h"

#include <cstdint>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

#ifdef __linux__
constexpr size_t hugePage = size_t(2) << 20;

struct Mapping
{
    void *base;
    size_t length;
};

void unmap(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->base, mapping->length);
    delete mapping;
}

// Zeroed memory starting on a 2 MB boundary, with the hint given before the first
// touch; the spare head and tail of the mapping are returned at once.
QImage mappedImage(int width, int height, size_t bytes)
{
    const size_t length = (bytes + hugePage - 1) / hugePage * hugePage;
    const size_t reserved = length + hugePage;
    void *raw = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return QImage();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + hugePage - 1) / hugePage * hugePage;
    if (aligned > start)
        munmap(raw, aligned - start);
    const size_t tail = start + reserved - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *base = reinterpret_cast<void *>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(base, length, MADV_HUGEPAGE);   // refused without transparent huge pages: fine
#endif
    auto *mapping = new Mapping{base, length};
    QImage image(static_cast<uchar *>(base), width, height, qsizetype(width) * 4, QImage::Format_ARGB32,
                 unmap, mapping);
    if (image.isNull())
        unmap(mapping);   // an image refused by QImage never calls its cleanup
    return image;
}
#endif

} // namespace

QImage transparentLayerImage(int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage(width, height, QImage::Format_ARGB32);
    const size_t bytes = size_t(width) * 4 * size_t(height);
    if (bytes / 4 / size_t(height) != size_t(width) || qsizetype(width) * 4 > std::numeric_limits<int>::max())
        return QImage();
#ifdef __linux__
    if (bytes >= hugePage)
        return mappedImage(width, height, bytes);
#endif
    QImage image(width, height, QImage::Format_ARGB32);
    if (!image.isNull())
        image.fill(0);
    return image;
}

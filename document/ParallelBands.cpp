#include "document/ParallelBands.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Bands per thread: enough that an uneven one is caught up by the others.
constexpr int bandsPerThread = 4;

// What the caller and its helpers share while the bands run. Its hand-over and its
// end go through the standard library's atomics and mutex, which thread checkers
// see, rather than only through the pool's own locks. A helper may start after
// the last band was taken and the caller has gone on: it holds the queue alive
// and finds nothing to do, and never calls the work.
class BandQueue
{
public:
    BandQueue(const std::function<void(int)> &work, int bands)
        : work(work)
        , bands(bands)
    {
        next.store(0, std::memory_order_release);
    }

    void takeBands()
    {
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            std::exception_ptr thrown;
            try {
                work(band);
            } catch (...) {
                thrown = std::current_exception();
            }
            const std::lock_guard<std::mutex> lock(mutex);
            if (thrown && !failure)
                failure = thrown;
            if (++bandsDone == bands)
                allDone.notify_all();
        }
    }

    // Waits for the bands that helpers still run (not for helpers that have
    // none), then throws what a band threw.
    void finish()
    {
        std::unique_lock<std::mutex> lock(mutex);
        allDone.wait(lock, [&] { return bandsDone == bands; });
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    const std::function<void(int)> &work;
    const int bands;
    std::atomic<int> next;
    std::mutex mutex;
    std::condition_variable allDone;
    int bandsDone = 0;
    std::exception_ptr failure;
};

} // namespace

void ParallelBands::forEachRowSpan(const QRegion &region, int minimumRows,
                                   const std::function<void(int y, int left, int right)> &work)
{
    if (region.isEmpty())
        return;
    const std::vector<QRect> rects(region.begin(), region.end());
    const QRect bounds = region.boundingRect();
    const int bands = countFor(bounds.height(), minimumRows);
    run(bands, [&](int band) {
        const int first = bounds.top() + top(band, bands, bounds.height());
        const int last = bounds.top() + top(band + 1, bands, bounds.height()) - 1;
        for (const QRect &r : rects) {
            for (int y = std::max(first, r.top()); y <= std::min(last, r.bottom()); ++y)
                work(y, r.left(), r.right());
        }
    });
}

int ParallelBands::countFor(int rows, int minimumRows)
{
    const int threads = std::max(1, QThread::idealThreadCount());
    return std::clamp(rows / std::max(1, minimumRows), 1, threads * bandsPerThread);
}

void ParallelBands::run(int bands, const std::function<void(int band)> &work)
{
    if (bands <= 0)
        return;
    const auto queue = std::make_shared<BandQueue>(work, bands);
    QThreadPool *pool = QThreadPool::globalInstance();
    const int wanted = std::min(bands, std::max(1, QThread::idealThreadCount())) - 1;
    // tryStart hands the task to an idle thread or refuses it; a pool that has
    // started all its threads starts no other.
    for (int helpers = 0; helpers < wanted && pool->tryStart([queue] { queue->takeBands(); }); ++helpers) {
    }
    queue->takeBands();
    queue->finish();
}

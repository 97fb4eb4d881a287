#include "document/ParallelBands.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

// Bands per thread: enough that an uneven one is caught up by the others.
constexpr int bandsPerThread = 4;

// What the caller and its helpers share while the bands run. Its hand-over and its
// end go through the standard library's atomics and mutex, which thread checkers
// see, rather than only through the pool's own locks.
class BandQueue
{
public:
    BandQueue(const std::function<void(int)> &work, int bands)
        : work(work)
        , bands(bands)
    {
        next.store(0, std::memory_order_release);
    }

    // Runs bands until none is left; a helper then says it has finished.
    void takeBands()
    {
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            try {
                work(band);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }

    void helperFinished()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++helpersFinished;
        finished.notify_one();
    }

    // Waits for the helpers, then throws what a band threw.
    void finish(int helpers)
    {
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return helpersFinished == helpers; });
        if (failure)
            std::rethrow_exception(failure);
    }

private:
    const std::function<void(int)> &work;
    const int bands;
    std::atomic<int> next;
    std::mutex mutex;
    std::condition_variable finished;
    int helpersFinished = 0;
    std::exception_ptr failure;
};

} // namespace

int ParallelBands::countFor(int rows, int minimumRows)
{
    const int threads = std::max(1, QThread::idealThreadCount());
    return std::clamp(rows / std::max(1, minimumRows), 1, threads * bandsPerThread);
}

void ParallelBands::run(int bands, const std::function<void(int band)> &work)
{
    if (bands <= 0)
        return;
    BandQueue queue(work, bands);
    int helpers = 0;
    QThreadPool *pool = QThreadPool::globalInstance();
    const int wanted = std::min(bands, std::max(1, QThread::idealThreadCount())) - 1;
    // tryStart hands the task to an idle thread or refuses it; a pool that has
    // started all its threads starts no other.
    while (helpers < wanted && pool->tryStart([&queue] {
               queue.takeBands();
               queue.helperFinished();
           }))
        ++helpers;
    queue.takeBands();
    queue.finish(helpers);
}

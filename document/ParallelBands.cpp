#include "document/ParallelBands.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace {

// Bands per thread: enough that an uneven one is caught up by the others.
constexpr int bandsPerThread = 4;

// What the caller and its helpers share while the bands run.
struct BandQueue
{
    BandQueue(const std::function<void(int)> &work, int bands)
        : work(work)
        , bands(bands)
    {
    }

    const std::function<void(int)> &work;
    const int bands;
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;

    void takeBands()
    {
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            try {
                work(band);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    }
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
    QSemaphore finished;
    int helpers = 0;
    QThreadPool *pool = QThreadPool::globalInstance();
    const int wanted = std::min(bands, std::max(1, QThread::idealThreadCount())) - 1;
    // tryStart hands the task to an idle thread or refuses it; a pool that has
    // started all its threads starts no other.
    while (helpers < wanted && pool->tryStart([&queue, &finished] {
                  queue.takeBands();
                  finished.release();
              }))
        ++helpers;
    queue.takeBands();
    finished.acquire(helpers);
    if (queue.failure)
        std::rethrow_exception(queue.failure);
}

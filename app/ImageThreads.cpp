#include "app/ImageThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// How long the pool's new threads may take to report that they run.
constexpr int startTimeoutMs = 10000;

} // namespace

int ImageThreads::startable(int most)
{
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(std::max(most, 0)));
    while (int(threads.size()) < most) {
        try {
            threads.emplace_back([&] {
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return done; });
            });
        } catch (const std::system_error &) {
            break;   // the system refused another thread
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    released.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    return int(threads.size());
}

int ImageThreads::reserve()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int wanted = std::max(pool->maxThreadCount(), 1);
    const int spare = startable(wanted + leftForTheProgram);
    if (spare == 0)
        return 0;
    // The window cannot do without the pool; the program's own threads only make
    // the fill faster, so the pool keeps one thread however few there are.
    const int count = std::clamp(spare - leftForTheProgram, 1, wanted);

    // Threads that never expire are never started again, and a pool at its
    // maximum starts no new ones: the work goes to the threads it has.
    pool->setExpiryTimeout(-1);
    pool->setMaxThreadCount(count);
    // Each task holds its thread until all have started, so that every one of
    // them starts a thread of its own.
    auto started = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i) {
        pool->start([started, release] {
            started->release();
            release->acquire();
        });
    }
    const bool allStarted = started->tryAcquire(count, startTimeoutMs);
    release->release(count);
    return allStarted ? count : started->available();
}

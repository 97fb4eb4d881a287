/*
 * Probes, at the start of a run, whether the system will start every thread the run may want, and
 * makes OpenCV serial for the run's lifetime when it will not. The constructor probes with
 * startable() and records the old count both in the object and in countBeforeSerial; the
 * destructor restores it. wanted() reads that shared count, and isThreadFailure() sorts exceptions
 * by the refused-thread cause.
 */
#include "engine/ThreadStarts.h"

#include <opencv2/core/utility.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// OpenCV's thread count while a run keeps it serial; 0 otherwise.
std::atomic<int> countBeforeSerial{0};

} // namespace

ThreadStarts::ThreadStarts()
{
    const int threads = cv::getNumThreads();
    if (threads <= 1)
        return;
    // The pool's workers and the search team's helpers, each besides the caller.
    const int wantedThreads = 2 * (threads - 1);
    if (startable(wantedThreads) >= wantedThreads)
        return;
    // A nonzero previousThreads is what serial() reports and what the destructor restores.
    previousThreads = threads;
    countBeforeSerial.store(threads, std::memory_order_relaxed);
    cv::setNumThreads(1);
}

ThreadStarts::~ThreadStarts()
{
    if (!serial())
        return;
    countBeforeSerial.store(0, std::memory_order_relaxed);
    cv::setNumThreads(previousThreads);
}

int ThreadStarts::wanted()
{
    // While serial, getNumThreads() says 1, so the saved count keeps the team's size.
    const int before = countBeforeSerial.load(std::memory_order_relaxed);
    return before > 0 ? before : cv::getNumThreads();
}

int ThreadStarts::startable(int most)
{
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::vector<std::thread> threads;
    try {
        threads.reserve(static_cast<size_t>(std::max(most, 0)));
        while (static_cast<int>(threads.size()) < most) {
            // Each thread blocks until done, so all of them are alive together and count against
            // the limit at once.
            threads.emplace_back([&] {
                std::unique_lock<std::mutex> lock(mutex);
                released.wait(lock, [&] { return done; });
            });
        }
    } catch (const std::system_error &) {
        // the system refused another thread
    } catch (const std::bad_alloc &) {
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the mutex so that no thread can check done and then start waiting after the
        // notify.
        done = true;
    }
    released.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    // A refused thread throws before it is added, so the size counts only threads that really
    // started.
    return static_cast<int>(threads.size());
}

bool ThreadStarts::isThreadFailure(const std::exception &failure)
{
    if (const auto *refused = dynamic_cast<const std::system_error *>(&failure)) {
        const std::error_code code = refused->code();
        return code == std::errc::resource_unavailable_try_again || code == std::errc::not_enough_memory;
    }
    // OpenCV's pool reports a refused worker as "pthread_create ...: <reason>".
    return dynamic_cast<const std::runtime_error *>(&failure)
        && std::strstr(failure.what(), "pthread_create") != nullptr;
}

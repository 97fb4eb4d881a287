#pragma once

#include <atomic>

// The worker's cancel flag: written by the GUI thread, polled by the engine
// between pixels and between levels, without a lock.
using CancelFlag = std::atomic<bool>;

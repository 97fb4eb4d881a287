#pragma once

// Qt converts and scales large images on its global thread pool, which starts
// its threads as the work comes. Where the system lets this user start only a
// few more threads (a per-user process limit), a pool thread that cannot start
// leaves its share of the image undone: the converting thread waits for it for
// ever, and so does the application's exit. So the pool gets its threads once,
// at start-up, as many as can start while some are left for the program's own,
// and keeps them; it never starts another.
class ImageThreads
{
public:
    // Returns how many threads the pool holds now; 0 when none could start.
    static int reserve();

    // How many more threads this process could start at this moment, up to most:
    // each is started, and all are ended again before this returns.
    static int startable(int most);

    // Threads left for the program's own when few can start: the fill's worker
    // thread, the file dialogs' folder reader, the system's message bus.
    static constexpr int leftForTheProgram = 4;
};

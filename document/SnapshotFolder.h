#pragma once

#include <QString>

// The folder that holds this process's snapshot files, one per temporary folder,
// each beside a lock file that stays held while the process lives. A crash or a
// kill leaves both behind; a later start tells them apart from a live process's
// by the lock and removes them. The folders go when the process ends normally.
class SnapshotFolder
{
public:
    // The folder under the current temporary folder, made on first use; empty
    // when it cannot be made there. Safe on any thread.
    static QString path();

    // Removes the snapshot folders under the temporary folder whose process has
    // ended. A live process's folder stays, whichever program it runs.
    static void removeOrphans();

    // The name every snapshot folder begins with.
    static QString prefix();
};

#pragma once

#include <QString>

// The folder that holds this process's snapshot files, one per base folder,
// each beside a lock file that stays held while the process lives. A crash or a
// kill leaves both behind; a later start tells them apart from a live process's
// by the lock and removes them. The folders go when the process ends normally.
// The base is private to the user, so that no one else can read, replace or
// plant a snapshot.
class SnapshotFolder
{
public:
    // The folder under the current base, made on first use; empty when it cannot
    // be made there. Safe to call from any thread.
    static QString path();

    // Where the snapshot folders live: "fillora" in the user's cache folder.
    static QString base();

    // Removes the snapshot folders of ended processes from the base, and those
    // that earlier versions left in the temporary folder. A live process's folder
    // stays, whichever program it runs; links and other users' entries are
    // neither followed nor removed.
    static void removeOrphans();

    // The name every snapshot folder begins with.
    static QString prefix();
};

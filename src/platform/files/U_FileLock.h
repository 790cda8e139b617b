#pragma once
// A lock on a whole file that belongs to the open file description: shared
// or exclusive, converted atomically, and dropped by the system when the
// descriptor closes or the program ends (also after a crash), so a lock never
// outlives the program that held it.

#include <QString>

namespace brevanto {

// Opens (making it when missing) the lock file at path for reading and
// writing, relative to its folder and without following a link; the file
// gets the folder's file mode so that every user who may open the folder can
// lock it. -1 with errno set when it cannot be opened (ELOOP: a link planted
// under its name).
int OpenLockFile(const QString& path);

// Takes or converts the lock on the open file; false, without waiting, when
// another description's lock stands in the way (the lock held before stays).
bool LockFile(int fd, bool exclusive);

}  // namespace brevanto

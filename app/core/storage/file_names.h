#pragma once

#include <QString>

// Whether an id from the server (or the device) can name one file in a folder: not empty, not
// "." or "..", and without a path separator, so that it never reaches outside the folder.
bool isPlainFileName(const QString& id);

// Throws std::invalid_argument for an id that isPlainFileName refuses.
void requirePlainFileName(const QString& id);

// Deletes a folder with everything in it; a missing folder is fine.
void removeFolder(const QString& path);

// Moves a file aside (same folder, a suffix naming the time) so that an unreadable file is
// never overwritten by a write that would forget what it held.
void setAside(const QString& path);

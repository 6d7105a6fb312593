#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file's content so that a crash at any moment leaves either the old or the new
// content: temporary file in the same folder, write, fsync, rename, fsync of the folder.
// Throws std::system_error on failure; the old file is then untouched.
void writeFileAtomically(const QString& path, const QByteArray& data, int mode = 0644);

// Reads a whole file; throws std::system_error when it cannot be opened or read.
QByteArray readWholeFile(const QString& path);

// Creates a folder and its parents, and gives the folder itself `mode`; throws
// std::system_error on failure.
void makeFolder(const QString& path, int mode = 0755);

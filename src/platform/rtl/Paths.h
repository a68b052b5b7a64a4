#pragma once
// File paths: the original named files by bare name in folders of a file
// system that ignores letter case.

#include <QString>

namespace kv::rtl {

// a and b joined by one '/'. Backslashes in b are separators; an absolute b
// is returned as it stands, and so is b when a is empty.
QString JoinPath(const QString &a, const QString &b);

// The path of the file in folder whose name equals name ignoring letter case
// (the exact spelling when that exists), or "" when there is none. name may
// hold sub-folders, which must exist as spelled.
QString FindFileCaseInsensitive(const QString &folder, const QString &name);

// A name beside path that no file (nor dangling link) has yet: path followed
// by a random suffix and ".tmp". For writing a file completely before it
// replaces the one at path.
QString UnusedNameBeside(const QString &path);

// True for a file name that UnusedNameBeside gives ("<name>.<8 hex
// digits>.tmp"): a file still being written, or one that a killed program
// left half-written; never a file in its own right.
bool IsNameBeside(const QString &path);

// Renames from over to in one step, replacing any file at to (QFile::rename
// refuses to). Returns "" on success; otherwise removes from and returns the
// system's reason.
QString ReplaceFile(const QString &from, const QString &to);

// The system's words for an error number of a file operation, a full disk
// (or a used-up quota) said as "the disk is full".
QString FileErrorText(int errorNumber);

}  // namespace kv::rtl

#pragma once
// Names that come from a server (a folder listing, a line of a log file it
// serves) and become names of local files. A server is not trusted to name a
// place on this computer: such a name must be a bare file name, or it is
// refused before anything is written.

#include <QString>

namespace kv::net {

// True for a bare file name: not empty, not "." or "..", no '/' or '\', no
// control character (a line break would also end an FTP command).
bool isBareFileName(const QString &name);

// `name` itself when it is a bare file name; otherwise raises
// kv::KovaldiError quoting it.
QString requireBareFileName(const QString &name);

// The path of the file `name` in `folder`, after requireBareFileName.
QString localPathFor(const QString &folder, const QString &name);

}  // namespace kv::net

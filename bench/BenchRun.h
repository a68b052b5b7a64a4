#pragma once
// What every benchmark's main starts with: no display unless the caller
// chose a platform, the size asked on the command line, and times in
// milliseconds.

#include <QString>
#include <QtGlobal>

namespace kv::bench {

inline void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The first argument as a whole number, or `fallback` without one.
inline int sizeArgument(int argc, char **argv, int fallback)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : fallback;
}

inline double ms(qint64 nanos)
{
    return double(nanos) / 1e6;
}

}  // namespace kv::bench

#pragma once
// Small helpers the transfer tests share: the message of the error an
// operation raises, and whole files written and read.

#include "platform/rtl/Errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace kv::test {

// The message of the KovaldiError `operation` raises; empty when it succeeds.
inline QString failureOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const KovaldiError &e) {
        return e.message();
    }
    return QString();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace kv::test

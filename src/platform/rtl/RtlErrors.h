#pragma once
// The error kinds of the text, number and file helpers.

#include "platform/rtl/Errors.h"

namespace kv::rtl {

// A text could not be converted to a number or a date, or a value does not
// fit the type it is converted to.
class ConversionError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

// A file could not be opened, read or written; the message names the file.
class InOutError : public KovaldiError {
public:
    InOutError(const QString &message, const QString &path) : KovaldiError(message), m_path(path) {}
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

}  // namespace kv::rtl

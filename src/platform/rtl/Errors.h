#pragma once
// The program's error kinds. An error that ends a handler is an exception;
// the event boundary shows it (platform/ui) and Abort ends a handler silently.

#include <QString>
#include <stdexcept>

namespace kv {

class KovaldiError : public std::runtime_error {
public:
    explicit KovaldiError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A database operation failed (SQLite error, constraint, missing table).
// The message is for the clerk; the statement that failed is kept apart
// for the developer.
class DatabaseError : public KovaldiError {
public:
    DatabaseError(const QString &message, int code = 0, const QString &sql = QString())
        : KovaldiError(message), m_code(code), m_sql(sql) {}
    int code() const { return m_code; }
    const QString &sql() const { return m_sql; }

private:
    int m_code;
    QString m_sql;
};

// A dataset was used in a way its state does not allow (not open, not in
// edit mode, unknown field, no current record).
class DataSetError : public KovaldiError {
public:
    using KovaldiError::KovaldiError;
};

// Another connection changed or deleted a record between its read and its
// write: nothing was written, and the cursor shows the record as it is now.
class RecordChangedError : public DataSetError {
public:
    using DataSetError::DataSetError;
};

// Raised by Abort(): ends the current operation and handler without a message.
class AbortError : public KovaldiError {
public:
    AbortError() : KovaldiError(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort() { throw AbortError(); }

}  // namespace kv

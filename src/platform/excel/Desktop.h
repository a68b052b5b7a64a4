#pragma once
// Showing a written workbook to the user with the desktop's program for it.

#include "platform/rtl/Errors.h"

#include <QString>

namespace kv::excel {

// No program of the desktop opens workbooks; the message names the file, so
// the user can open it in a program of their own choice.
class NoWorkbookProgram : public KovaldiError {
public:
    explicit NoWorkbookProgram(const QString &path);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Opens the workbook with the desktop's program and returns without waiting
// for it. Throws rtl::InOutError when the file does not exist and
// NoWorkbookProgram when no program could be started for it.
void ShowWorkbook(const QString &path);

}  // namespace kv::excel

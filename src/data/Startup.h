#pragma once
// The data side of the program's start, the same for the program and for
// the tests: the program folder, the layouts the table engine reads, the
// data module and the template set.

#include <QString>
#include <QStringList>

namespace kv::data {

// Records the program folder (without a trailing separator), gives the
// table engine the layouts, creates the data module and makes sure the
// template tables exist there. Returns the tables it had to create.
QStringList startDataModule(const QString &programFolder);
// Frees the data module and closes every database connection.
void stopDataModule();

}  // namespace kv::data

#pragma once
// A payroll folder turned back into what an installation of 2013 left: the
// older layout of every table the data upgrade converts, none of the tables
// it brings in, and no upgrade marker. For the upgrade's tests and bench.

#include <QString>
#include <QStringList>

namespace kv::test {

// The tables the upgrade brings in whole.
QStringList tablesBroughtInByUpgrade();

// Drops the newer columns and the brought-in tables of the payroll's
// database and removes its marker files.
void makeOldLayouts(const QString &payrollFolder);

}  // namespace kv::test

#pragma once
// The pay sheets the bank-file tests write: three included pay sheets out
// of five visited (the second is paid in cash, the third marked "Betaal
// nie"), with the edge values 1234.56, 1.005 and 0.01, an account typed with
// dashes, a name longer than 30 characters and a company name with an
// ampersand; and the hand-written golden files, read back record by record.

#include "output/bank/BankFile.h"
#include "output/bank/PaySheets.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kv::bank::test {

// Visits 1, 4 and 5 of five: employees 1, 4 and 125. `plainAccounts` types
// employee 4's account without its dashes.
PaySheetWalk fixtureWalk(bool plainAccounts = false);
BankCompany fixtureCompany();

// The golden file's bytes; fails the test when it is missing.
QByteArray golden(const QString &name);
// The records of a file's bytes: every one must end with CR LF.
QStringList records(const QByteArray &bytes);
// Characters `position` to `position + length - 1` of a record, counting from 1.
QString slice(const QString &record, int position, int length);
QByteArray fileBytes(const QString &path);

// A temporary folder for the files of one test.
class BankFileTest : public ::testing::Test {
protected:
    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const;
    // Writes the file and expects it to hold the golden file's bytes.
    void expectGolden(const BankFile &file, const QString &goldenName);

private:
    QTemporaryDir m_dir;
};

}  // namespace kv::bank::test

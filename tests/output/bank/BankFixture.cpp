/*
 * Supplies the input for the bank-file tests and compares what the writers put on disk with the
 * golden files. The pay sheets are built afresh at each call, so a test may change its own copy.
 * expectGolden writes a file, reads it and its golden twin back through fileBytes, and compares
 * the raw bytes first. When they differ, it cuts both into records to name the first place that
 * does.
 */
#include "BankFixture.h"

#include <QDir>
#include <QFile>

namespace kv::bank::test {

namespace {

BankPaySheet vanWyk()
{
    BankPaySheet s;
    s.visit = 1;
    s.number = 1;
    s.net = 1234.56;
    s.hasEmployee = true;
    s.account = "62001234567";
    s.branch = "250655";
    s.surnameInitials = "VAN WYK A";
    s.reference = "BIO-REF-0001";
    s.bank = "FIRNNANX";
    s.accountHolder = "A van Wyk";
    s.accountType = "Lopende rekening";
    s.firstNames = "Andries Petrus";
    s.surname = "Van Wyk";
    s.initials = "AP";
    // The shared index joins a wallet to its amount: slot 2 carries 150 for the fuel wallet, slot
    // 6 carries 25.5 for savings.
    s.slotReferences[2] = "Fuel Wallet";
    s.deductions[2] = 150;
    s.slotReferences[6] = "Savings Wallet";
    s.deductions[6] = 25.5;
    s.personal = {"8001015009087", "", "", QDate(1980, 1, 1), "Manlik", "White", "PO Box 12", "Paarl", "Paarl",
                  "7646", "andries@example.co.za", "0218701234", "0821234567", "12", "Paarl", "5", "Main Road",
                  "Lemoenkloof"};
    return s;
}

BankPaySheet duToit(bool plain)
{
    BankPaySheet s;
    s.visit = 4;
    s.number = 4;
    // As a double, 1.005 lies just below the tie, so it rounds to 100 cents, not 101.
    s.net = 1.005;
    s.hasEmployee = true;
    s.account = plain ? "1234567890" : "1234-567-890";
    s.branch = "051001";
    s.surnameInitials = "DU TOIT J";
    s.bank = "SBNMNANX";
    s.accountHolder = "J du Toit";
    s.accountType = "Transmission account";
    s.firstNames = "Johanna";
    s.surname = "Du Toit";
    s.initials = "J";
    s.deductions[0] = 80;  // not routed: its slot holds no wallet
    s.slotReferences[0] = "Lening 44";
    s.personal = {"", "P1234567", "NAM", QDate(1990, 6, 15), "Vroulik", "Coloured", "", "", "Windhoek", "9000", "",
                  "", "0811234567", "", "", "17", "Kerk Street", "Klein Windhoek"};
    return s;
}

BankPaySheet mokoena()
{
    BankPaySheet s;
    s.visit = 5;
    s.number = 125;
    s.net = 0.01;
    s.hasEmployee = true;
    s.account = "4071234567";
    s.branch = "470010";
    s.surnameInitials = "MOKOENA-VAN DER MERWE THANDIWE N";
    s.reference = "REF5-LONGER-THAN-13";
    s.bank = "CABLZAJJXXX";
    s.accountHolder = "T Mokoena";
    s.accountType = "Savings account";
    s.firstNames = "Thandiwe Nomsa Grace";
    s.surname = "Mokoena";
    s.initials = "TNG";
    s.slotReferences[0] = "Pension Wallet";  // routed, with nothing deducted
    s.personal = {"9505055800083", "", "", QDate(1995, 5, 5), "Vroulik", "African", "Stand 4411", "Soweto",
                  "Johannesburg", "1804", "thandiwe@example.com", "0119887766", "0731112222", "", "", "4411",
                  "Vilakazi Street", "Orlando West"};
    return s;
}

}  // namespace

PaySheetWalk fixtureWalk(bool plainAccounts)
{
    return {{vanWyk(), duToit(plainAccounts), mokoena()}, 5};
}

BankCompany fixtureCompany()
{
    return {"Kovaldi Boerdery & Seuns (Edms) Bpk", "1020304050", "632005"};
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file, which is why
    // golden() tests for existence first.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const QString &name)
{
    const QString path = QDir(QStringLiteral(KOVALDI_BANK_GOLDEN_DIR)).filePath(name);
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    return fileBytes(path);
}

QStringList records(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
    // Latin-1 turns each byte into one character, so a position in a record is also a byte
    // position in the line.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // The closing CR LF leaves an empty piece behind: two records split into three pieces, and
    // empty input into one, so the last piece goes.
    lines.removeLast();
    return lines;
}

QString slice(const QString &record, int position, int length)
{
    return record.mid(position - 1, length);
}

QString BankFileTest::path(const QString &name) const
{
    return QDir(m_dir.path()).filePath(name);
}

void BankFileTest::expectGolden(const BankFile &file, const QString &goldenName)
{
    // A failed ASSERT leaves this method only; the calling test runs on after it.
    ASSERT_TRUE(file.writable()) << file.problems.lines().join('\n').toStdString();
    writeBankFile(file);
    const QByteArray expected = golden(goldenName);
    const QByteArray written = fileBytes(file.path);
    if (written == expected)
        return;
    // Name the first record that differs, with its first differing position.
    const QStringList want = records(expected), got = records(written);
    // value() gives an empty string past the end, so a surplus or missing record with text in it
    // is reported too.
    for (int i = 0; i < qMax(want.size(), got.size()); ++i) {
        const QString w = want.value(i), g = got.value(i);
        if (w == g)
            continue;
        // For "ABC" against "ABD" the loop stops at index 2, reported as position 3 to match
        // slice(). A record that is the start of the other stops at its own end.
        int at = 0;
        while (at < w.size() && at < g.size() && w[at] == g[at])
            ++at;
        ADD_FAILURE() << goldenName.toStdString() << " record " << i + 1 << " differs at position " << at + 1
                      << "\n  expected: " << w.toStdString() << "\n  written:  " << g.toStdString();
        return;
    }
    ADD_FAILURE() << goldenName.toStdString() << ": the bytes differ (line ends or encoding)";
}

}  // namespace kv::bank::test

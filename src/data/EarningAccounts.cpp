/*
 * Loads and stores a fixed-length array of flags as numbered keys of one INI section; reader and
 * writer share the path helper and the section name, so what one writes the other finds.
 */
#include "data/EarningAccounts.h"

#include "platform/ini/IniFile.h"

#include <QDir>

namespace kv::data {

namespace {

const QString kSection = QStringLiteral("Verdienste");

ini::IniFile earningAccountsFile(const QString &programFolder)
{
    return ini::IniFile(QDir(programFolder).filePath(QStringLiteral("EarningAccounts.ini")));
}

}  // namespace

HoursWorkedChoice readHoursWorkedChoice(const QString &programFolder)
{
    const ini::IniFile file = earningAccountsFile(programFolder);
    HoursWorkedChoice choice{};
    // Keys count from 1 and array positions from 0: key "11" lands in choice[10].
    for (int key = 1; key <= kHoursWorkedChoices; ++key)
        choice[key - 1] = file.ReadBool(kSection, QString::number(key), false);
    return choice;
}

void writeHoursWorkedChoice(const QString &programFolder, const HoursWorkedChoice &choice)
{
    ini::IniFile file = earningAccountsFile(programFolder);
    for (int key = 1; key <= kHoursWorkedChoices; ++key)
        file.WriteBool(kSection, QString::number(key), choice[key - 1]);
}

}  // namespace kv::data

#include "employees/EmployeeCorrections.h"

#include "data/NatureOfPerson.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <vector>

namespace kv::employees {

namespace {

constexpr int kRsaIdLength = 13;
constexpr int kCentury = 100;

int digits(const QString &id, int from, bool &ok)
{
    const QString part = id.mid(from, 2);
    ok = ok && part.size() == 2 && part[0].isDigit() && part[1].isDigit();
    return ok ? part.toInt() : 0;
}

}  // namespace

std::optional<QDate> birthDateFromId(const QString &id, const QDate &today)
{
    if (id.size() != kRsaIdLength)
        return std::nullopt;
    bool ok = true;
    const int yy = digits(id, 0, ok);
    const int month = digits(id, 2, ok);
    const int day = digits(id, 4, ok);
    const int yearInCentury = today.year() % kCentury;
    const int year = (yy <= yearInCentury ? today.year() - yearInCentury : today.year() - yearInCentury - kCentury) + yy;
    const QDate date(year, month, day);
    if (!ok || !date.isValid())
        throw KovaldiError(QStringLiteral("The ID number %1 does not begin with a date").arg(id));
    return date;
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

QString cleanedInitials(QString initials)
{
    return withoutSpaces(initials).remove(QLatin1Char('.'));
}

QString natureOfPerson(const QString &id, const QString &passport)
{
    return data::natureOfPersonText(id.isEmpty() && passport.isEmpty() ? QLatin1Char('B') : QLatin1Char('A'));
}

void correctEveryEmployee(store::Table &employees, const std::function<bool(store::Table &)> &change)
{
    employees.CheckBrowseMode();
    std::vector<store::Bookmark> rows;
    {
        store::ControlsOff off(employees);
        for (employees.First(); !employees.Eof(); employees.Next())
            rows.push_back(employees.GetBookmark());
    }
    store::ControlsOff off(employees);
    store::Transaction transaction(employees.database());
    for (store::Bookmark row : rows) {
        employees.GotoBookmark(row);
        try {
            employees.Edit();
            if (change(employees))
                employees.Post();
            else
                employees.Cancel();
        } catch (const AbortError &) {
            throw;
        } catch (const std::exception &e) {
            if (employees.State() != store::DataSetState::Browse)
                employees.Cancel();
            QString why = dynamic_cast<const KovaldiError *>(&e) ? static_cast<const KovaldiError &>(e).message()
                                                                : QString::fromLocal8Bit(e.what());
            while (why.endsWith(QLatin1Char('.')))
                why.chop(1);
            throw KovaldiError(QStringLiteral("Employee %1 %2: %3. Nothing has been changed.")
                                   .arg(employees.FieldByName(QStringLiteral("Nommer")).AsString(),
                                        employees.FieldByName(QStringLiteral("Van & voorletters")).AsString(), why));
        }
    }
    transaction.commit();
}

}  // namespace kv::employees

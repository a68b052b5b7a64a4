// What the two clock forms' Reset and Process and their Process sel. Data
// leave in the tables, held whole against recorded files: every stored value
// of the register, the clock detail and the punches, and the pay sheets'
// hours, each value with its storage class and each row in row order. The
// punches mix what the commands treat apart: a double clocking, a night
// shift, an OUT without an IN, an eleventh IN, the week-6 days, a punch
// matched through the second clock number, punches without one, piecework
// codes and punches outside the period. A faster way of doing the same work
// must leave these files as they are.

#include "ClockFixture.h"

#include "attendance/Register5000B.h"
#include "data/Globals.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>

#include <array>
#include <memory>
#include <tuple>

namespace kv::attendance::test {
namespace {

// Week 5 of the day table (dated from Monday 24 February) starts on 24
// March: the period runs from "5Th" to "6T".
const ClockPeriod kPeriod{QDate(2025, 3, 27), QDate(2025, 4, 1)};
const QDate kThu(2025, 3, 27), kFri(2025, 3, 28), kSat(2025, 3, 29), kSun(2025, 3, 30), kMon(2025, 3, 31),
    kTue(2025, 4, 1);
const std::array<bool, 4> kPiecework{true, true, false, true};

QString storedText(const QVariant &v)
{
    if (v.typeId() == QMetaType::LongLong)
        return QStringLiteral("i") + QString::number(v.toLongLong());
    if (v.typeId() == QMetaType::Double)
        return QStringLiteral("r") + QString::number(v.toDouble(), 'g', 17);
    if (v.typeId() == QMetaType::QString)
        return QStringLiteral("t'") + v.toString() + QLatin1Char('\'');
    return QStringLiteral("b") + QString::fromLatin1(v.toByteArray().toHex());
}

// Every row of the table in row order: its row id and the columns that hold
// a value (of `only` when given).
QString storedRows(store::Table &table, const QStringList &only = {})
{
    store::Database &db = table.database();
    QStringList columns{QStringLiteral("rowid")};
    for (const QString &c : db.columnNames(table.schema(), table.TableName()))
        if (only.isEmpty() || only.contains(c, Qt::CaseInsensitive))
            columns << store::quoteIdent(c);
    store::StatementLease st = db.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns.join(QLatin1Char(',')), table.qualifiedName()));
    QString out = QStringLiteral("-- ") + table.TableName() + QLatin1Char('\n');
    while (st.step()) {
        QStringList row{QString::number(st.columnInt(0))};
        for (int i = 1; i < st.columnCount(); ++i)
            if (!st.columnIsNull(i))
                row << st.columnName(i) + QLatin1Char('=') + storedText(st.column(i));
        out += row.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
    st.reset();
    return out;
}

struct Form {
    const char *name;
    const char *rows;  // the recorded file
    bool second;       // the second clock form and its register
    // The punch grid filtered, by a filter that every punch passes: the
    // commands read the punches through the cursor then.
    bool filtered;
};

void PrintTo(const Form &form, std::ostream *out)
{
    *out << form.name;
}

class ClockRows : public ClockData, public ::testing::WithParamInterface<Form> {
protected:
    void SetUp() override
    {
        ClockData::SetUp();
        m_register2 = openRegister2(data::payrollFolder(), fd().DataSource16);
        store::OpenFor open(*m_register2);
        m_register2->EmptyTable();
        setPeriod(kPeriod.first, kPeriod.last);
        if (GetParam().filtered) {
            fd().Tablekdata->SetFilter(QStringLiteral("Magneetnr <> 'none'"));
            fd().Tablekdata->SetFiltered(true);
        }
    }
    void TearDown() override
    {
        m_register2.reset();
        fd().Tablekdata->SetFiltered(false);
        fd().Tablekdata->SetFilter(QString());
        ClockData::TearDown();
    }
    ClockTables formTables() { return GetParam().second ? tablesWithRegister(fd(), *m_register2) : tables(); }

    static void addPunches()
    {
        addSheet(1, "Anna", "15", {{"3M", 1.5}, {"W2tot", 3.0}, {"Hoev7", 4.0}});
        addSheet(2, "Ben", "16", {{"Alfanommer", "A7"}});
        addSheet(3, "Cara", "17");
        const std::initializer_list<std::tuple<const char *, QDate, QTime, const char *>> punches{
            {"15", QDate(2025, 3, 26), QTime(8, 0), "IN"},  // before the period
            {"15", kThu, QTime(7, 0), "IN"},
            {"15", kThu, QTime(7, 3), "IN"},   // a double clocking
            {"17", kThu, QTime(9, 0), "OUT"},  // the first day, no IN
            {"", kThu, QTime(10, 0), "OO8"},   // no clock number: every sheet without a second one
            {"15", kThu, QTime(12, 0), "BO5"},
            {"15", kThu, QTime(13, 0), "BI6"},
            {"15", kThu, QTime(17, 0), "OUT"},
            {"A7", kThu, QTime(8, 0), "IN"},  // Ben's second clock number
            {"A7", kThu, QTime(16, 30, 15, 250), "OUT"},
            {"17", kFri, QTime(8, 0), "IN"},
            {"17", kFri, QTime(8, 6), "IN"},  // six minutes after: stays
            {"16", kFri, QTime(9, 0), "IN"},
            {"16", kFri, QTime(17, 0), "OUT"},
            {"15", kFri, QTime(18, 0), "IN"},  // a night shift
            {"15", kSat, QTime(6, 0), "OUT"},
            {"15", kSat, QTime(8, 0), "IN"},
            {"15", kSat, QTime(12, 30), "OUT"},
            {"17", kSat, QTime(14, 0), "OUT"},  // closes Friday's open pair
            {"16", kSun, QTime(10, 0), "IN"},   // a holiday
            {"16", kSun, QTime(14, 0), "OUT"},
            {"A7", kSun, QTime(14, 0), "OUT"},  // the same time again, through the other number
            {"15", kMon, QTime(8, 0), "IN"},    // "6M"
            {"15", kMon, QTime(10, 0), "OUT"},
            {"15", QDate(2025, 4, 2), QTime(8, 0), "IN"},  // after the period
        };
        for (const auto &[clock, date, time, status] : punches)
            punch(QString::fromLatin1(clock), date, time, QString::fromLatin1(status));
        for (int k = 0; k < 11; ++k)  // eleven INs on "6T"
            punch(QStringLiteral("16"), kTue, QTime(6, 0).addSecs(360 * k), QStringLiteral("IN"));
        punch(QStringLiteral("16"), kTue, QTime(9, 0), QStringLiteral("BO5"));
    }

    void resetAndProcess(ClockTables &t)
    {
        store::Transaction transaction(t.sheets.database());
        removePunchDoubles(t, 6);
        resetAllRegisters(t, kPeriod);
        if (GetParam().second)
            fileMoments(t, kPeriod, {kPeriod.first, kPiecework, true});
        else
            processPunches(t, kPeriod, {kPeriod.first, kPiecework});
        transaction.commit();
    }
    void processFrom(ClockTables &t, const QDate &from)
    {
        if (GetParam().second)
            fileMoments(t, kPeriod, {from, kPiecework, false});
        else
            processPunches(t, kPeriod, {from, kPiecework});
    }

    QString tablesText(ClockTables &t)
    {
        QStringList hours = registerHourFields();
        for (const char *f : {"Hoev5", "Hoev6", "Hoev7", "Hoev8"})
            hours << QString::fromLatin1(f);
        return storedRows(t.reg) + storedRows(t.detail) + storedRows(t.punches)
               + storedRows(t.sheets, QStringList{QStringLiteral("Nommer")} + hours);
    }

private:
    std::unique_ptr<store::Table> m_register2;
};

QByteArray recorded(const QString &name)
{
    QFile file(QStringLiteral(KOVALDI_CLOCK_ROWS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_P(ClockRows, ResetAndProcessAndProcessSelDataLeaveTheRecordedRows)
{
    addPunches();
    ClockTables t = formTables();
    resetAndProcess(t);
    QString text = QStringLiteral("== Reset and Process\n") + tablesText(t);
    processFrom(t, kSat);
    text += QStringLiteral("== Process sel. Data from Saturday\n") + tablesText(t);
    const QString name = QStringLiteral("clock_rows_%1.txt").arg(QString::fromLatin1(GetParam().rows));
    const QByteArray expected = recorded(name);
    if (text.toUtf8() != expected) {
        // What the run left, beside the test program, to compare by hand.
        QFile actual(QDir::current().filePath(QString::fromLatin1(GetParam().name) + QStringLiteral(".actual")));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(text.toUtf8());
    }
    EXPECT_EQ(text.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(BothForms, ClockRows,
                         ::testing::Values(Form{"first", "first", false, false}, Form{"second", "second", true, false},
                                           Form{"firstFiltered", "first", false, true},
                                           Form{"secondFiltered", "second", true, true}),
                         [](const ::testing::TestParamInfo<Form> &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::attendance::test

#include "ClockFixture.h"

#include "data/Globals.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QFile>

namespace kv::attendance::test {

kv::test::TestPayroll *ClockData::s_payroll = nullptr;

namespace {

void setValues(store::DataSet &ds, Values values)
{
    for (const auto &[field, value] : values)
        ds.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

QString rowText(store::DataSet &ds, const QStringList &skip)
{
    QStringList parts;
    for (const QString &name : ds.FieldNames())
        if (!skip.contains(name))
            parts << name + QLatin1Char('=') + ds.FieldByName(name).AsString();
    return parts.join(QLatin1Char(' '));
}

}  // namespace

void ClockData::SetUpTestSuite()
{
    s_payroll = new kv::test::TestPayroll();
}

void ClockData::TearDownTestSuite()
{
    delete s_payroll;
    s_payroll = nullptr;
}

void ClockData::SetUp()
{
    data::mainWindow().SetStelsel(QStringLiteral("TOETS"));
    data::ProgramFolder = payroll().programFolder();
    data::TFormdata &m = fd();
    m.closeAll();
    m.Table16->SetFiltered(false);
    m.Table16->SetFilter(QString());
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    for (store::Table *t : {m.Table16, m.TableRegister, m.Tableklokdetail, m.Tablekdata, m.Table27}) {
        store::OpenFor open(*t);
        t->EmptyTable();
    }
    for (const char *name : {"RESET.INI", "verwerk.ini"})
        QFile::remove(QDir(payroll().payrollFolder()).filePath(QString::fromLatin1(name)));
    QFile::remove(QDir(payroll().programFolder()).filePath(QStringLiteral("Klok.ini")));
    for (store::Table *t : {m.Tablemagt, m.Table6, m.Table16, m.TableRegister, m.Tableklokdetail, m.TableBSUre,
                            m.Tablekdata, m.Table27, m.Table4})
        t->Open();
    setPeriod(march().first, march().last);
    dateDayTable(*m.TableBSUre, march().first);
    store::Table &days = *m.TableBSUre;
    for (days.First(); !days.Eof(); days.Next()) {
        const QString key = days.FieldByName(QStringLiteral("Day")).AsString();
        days.Edit();
        days.FieldByName(QStringLiteral("Nhrs"))
            .SetAsFloat(key.endsWith(QLatin1String("Su")) ? 0
                        : key.endsWith(QLatin1Char('S'))  ? 5
                                                          : 9);
        days.FieldByName(QStringLiteral("Holiday")).SetAsBoolean(key.endsWith(QLatin1String("Su")));
        days.Post();
    }
    dialogs().clear();
}

void ClockData::TearDown()
{
    payroll().onModal({});
    fd().Table16->SetFiltered(false);
    fd().Table16->SetFilter(QString());
    fd().closeAll();
    EXPECT_EQ(dialogs().problems().toStdString(), "");
}

void ClockData::setPeriod(const QDate &first, const QDate &last)
{
    store::Table &calendar = *fd().Table6;
    if (calendar.Locate(QStringLiteral("Periodenr"), 1))
        calendar.Edit();
    else {
        calendar.Append();
        calendar.FieldByName(QStringLiteral("Periodenr")).SetAsInteger(1);
    }
    calendar.FieldByName(QStringLiteral("Begindatum")).SetValue(first);
    calendar.FieldByName(QStringLiteral("Einddatum")).SetValue(last);
    calendar.Post();
    store::Table &company = *fd().Tablemagt;
    company.First();
    company.Edit();
    setValues(company, {{"Periode", 1}, {"BPerDatum", first}, {"EPerDatum", last}});
    company.Post();
}

void ClockData::addSheet(int number, const QString &name, const QString &clock, Values values)
{
    store::Table &sheets = *fd().Table16;
    sheets.Append();
    sheets.FieldByName(QStringLiteral("Nommer")).SetAsInteger(number);
    sheets.FieldByName(QStringLiteral("Naam")).SetAsString(name);
    sheets.FieldByName(QStringLiteral("Magneetnr")).SetAsString(clock);
    setValues(sheets, values);
    sheets.Post();
}

void ClockData::punch(const QString &clock, const QDate &date, const QTime &time, const QString &status)
{
    store::Table &punches = *fd().Tablekdata;
    punches.Append();
    punches.FieldByName(QStringLiteral("Magneetnr")).SetAsString(clock);
    punches.FieldByName(QStringLiteral("Datum")).SetValue(date);
    punches.FieldByName(QStringLiteral("Tyd")).SetValue(time);
    punches.FieldByName(QStringLiteral("Status")).SetAsString(status);
    punches.Post();
}

void ClockData::goTo(int number)
{
    ASSERT_TRUE(fd().Table16->Locate(QStringLiteral("Nommer"), number)) << number;
    fd().TableRegister->FollowMaster();
    fd().Tableklokdetail->FollowMaster();
}

QVariant ClockData::sheet(int number, const char *field)
{
    return kv::test::storedValue(payroll().payrollFolder(), QStringLiteral("BSTAAT"), QStringLiteral("Nommer"), number,
                                 QString::fromLatin1(field));
}

DaySlots ClockData::dayOf(int number, const QDate &date)
{
    goTo(number);
    DaySlots day;
    store::Table &reg = *fd().TableRegister;
    if (!reg.Locate(QStringLiteral("Date"), date)) {
        ADD_FAILURE() << "no register row of " << number << " on " << date.toString().toStdString();
        return day;
    }
    for (int k = 0; k < 10; ++k) {
        const store::Field &in = reg.FieldByName(QStringLiteral("In%1").arg(k));
        const store::Field &out = reg.FieldByName(QStringLiteral("Out%1").arg(k));
        if (!in.IsNull())
            day.in[size_t(k)] = in.AsTime();
        if (!out.IsNull())
            day.out[size_t(k)] = out.AsTime();
    }
    return day;
}

QVariant ClockData::registerValue(int number, const QDate &date, const char *field)
{
    goTo(number);
    store::Table &reg = *fd().TableRegister;
    if (!reg.Locate(QStringLiteral("Date"), date))
        return QStringLiteral("<no row>");
    return reg.FieldByName(QString::fromLatin1(field)).Value();
}

int ClockData::registerRows(int number)
{
    goTo(number);
    return fd().TableRegister->RecordCount();
}

int ClockData::detailRows(int number)
{
    goTo(number);
    return fd().Tableklokdetail->RecordCount();
}

int ClockData::punchCount()
{
    store::OpenFor open(*fd().Tablekdata);
    fd().Tablekdata->Refresh();
    return fd().Tablekdata->RecordCount();
}

QString ClockData::snapshot()
{
    QStringList out;
    store::Table &sheets = *fd().Table16;
    for (sheets.First(); !sheets.Eof(); sheets.Next()) {
        out << rowText(sheets, {});
        fd().TableRegister->FollowMaster();
        fd().Tableklokdetail->FollowMaster();
        for (store::Table *t : {fd().TableRegister, fd().Tableklokdetail})
            for (t->First(); !t->Eof(); t->Next())
                out << rowText(*t, {QStringLiteral("Nr")});
    }
    sheets.First();
    return out.join(QLatin1Char('\n'));
}

void ClockData::resetAndProcess(ProcessOptions options)
{
    ClockTables t = tables();
    resetAllRegisters(t, march());
    processPunches(t, march(), options);
}

}  // namespace kv::attendance::test

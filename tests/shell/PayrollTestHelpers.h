#pragma once
// What the tests of the create and delete dialogs share: a main window that
// records its close-payroll calls and can speak English, and plain reads of
// a folder's tables and entries.

#include "data/Globals.h"
#include "data/login/PasswordHash.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace kv::test {

// Keep one alive at a time: the destructor sets the registered window to null, even if another
// instance was registered meanwhile.
class RecordingMainWindow : public data::MainWindowFields {
public:
    explicit RecordingMainWindow(bool english = false) : eng(english)
    {
        data::setMainWindow(this);
        data::setHashIterationsForTests(1000);
    }
    ~RecordingMainWindow() override
    {
        data::setMainWindow(nullptr);
        data::setHashIterationsForTests(0);
    }

    QString Stelsel() const override { return stelsel; }
    void SetStelsel(const QString &name) override { stelsel = name; }
    QString Gebruiker() const override { return gebruiker; }
    void SetGebruiker(const QString &name) override { gebruiker = name; }
    bool Eng() const override { return eng; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    // Counts the call and clears the names but closes no tables, so a test that needs them closed
    // must do that itself.
    void ClosePayroll() override
    {
        ++closed;
        stelsel.clear();
        gebruiker.clear();
    }
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}

    bool eng;
    int closed = 0;
    QString stelsel;
    QString gebruiker;
};

// Every row of a table, field name -> value.
inline QList<QVariantMap> tableRows(const QString &folder, const QString &table)
{
    store::Table t(table);
    t.SetDatabaseName(folder);
    t.SetTableName(table);
    t.Open();
    QList<QVariantMap> rows;
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantMap row;
        for (const QString &name : t.FieldNames())
            row.insert(name, t.FieldByName(name).Value());
        rows << row;
    }
    t.Close();
    return rows;
}

inline bool tableExists(const QString &folder, const QString &table)
{
    const store::Session::Location loc = store::Session::instance().resolve(folder);
    return loc.db->tableExists(loc.schema, table);
}

inline void execIn(const QString &folder, const QString &sql, const QVariantList &params = {})
{
    const store::Session::Location loc = store::Session::instance().resolve(folder);
    // Replaces on a copy, since replace() changes the string in place. Other percent signs, as in
    // a LIKE pattern, pass through unchanged.
    loc.db->exec(QString(sql).replace(QLatin1String("%schema"), store::quoteIdent(loc.schema)), params);
}

inline QStringList entriesOf(const QString &folder)
{
    // Lists one level only, sub-folders included, with hidden names so that leftover dot files
    // show up too.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

}  // namespace kv::test

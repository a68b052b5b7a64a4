#pragma once
// The payroll dialog's tests: a program folder with the payroll "TOETS", a
// main window that records what the dialog asks of it, and helpers that
// read and write a payroll's tables and the files around it.

#include "support/TestPayroll.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/TemplateSet.h"
#include "platform/store/Database.h"
#include "platform/store/Table.h"
#include "shell/OpenBoxdir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>

namespace kv::test {

// The main window's fields, recording the payroll-open switches and closes.
class RecordingMainWindow : public data::MainWindowFields {
public:
    QString Stelsel() const override { return stelsel; }
    void SetStelsel(const QString &name) override { stelsel = name; }
    QString Gebruiker() const override { return gebruiker; }
    void SetGebruiker(const QString &name) override { gebruiker = name; }
    bool Eng() const override { return false; }
    bool LabourCosting() const override { return false; }
    void SetLabourCosting(bool) override {}
    bool DeductionReport() const override { return false; }
    void SetDeductionReport(bool) override {}
    void ClosePayroll() override
    {
        ++closes;
        data::closePayrollData();
        stelsel.clear();
        gebruiker.clear();
        data::Formdata->CDS_StelselNaam->Close();
    }
    void SwitchToPayrollOpen(const QString &companyName) override { switchedTo << companyName; }
    void Repaint() override {}

    QString stelsel, gebruiker;
    QStringList switchedTo;
    int closes = 0;
};

class OpenFixture : public ::testing::Test {
protected:
    OpenFixture()
    {
        data::setMainWindow(&window);
        payroll.formdata().closeAll();
    }
    ~OpenFixture() override
    {
        data::setMainWindow(nullptr);
        QDir::setCurrent(m_startFolder);
    }

    QString program() const { return payroll.programFolder(); }
    QString programFile(const QString &name) const { return QDir(program()).filePath(name); }

    QString addPayroll(const QString &name)
    {
        const QString folder = programFile(name);
        QDir().mkpath(folder);
        data::copyTemplateSet(program(), folder);
        return folder;
    }

    // Replaces the company records of a payroll by one per name.
    static void setCompanies(const QString &folder, const QStringList &names)
    {
        store::Table firma;
        firma.SetTableName(QStringLiteral("FIRMA"));
        firma.SetDatabaseName(folder);
        firma.Open();
        while (!firma.IsEmpty()) {
            firma.First();
            firma.Delete();
        }
        for (const QString &name : names) {
            firma.Append();
            firma.FieldByName(QStringLiteral("FirmaNaam")).SetAsString(name);
            firma.Post();
        }
        firma.Close();
    }

    static QStringList companies(const QString &folder)
    {
        store::Table firma;
        firma.SetTableName(QStringLiteral("FIRMA"));
        firma.SetDatabaseName(folder);
        firma.Open();
        QStringList names;
        for (firma.First(); !firma.Eof(); firma.Next())
            names << firma.FieldByName(QStringLiteral("FirmaNaam")).AsString();
        firma.Close();
        return names;
    }

    // Runs SQL on the folder's database; "%1" stands for its schema.
    static void exec(const QString &folder, const QString &sql)
    {
        const store::Session::Location location = store::Session::instance().resolve(folder);
        location.db->exec(sql.contains(QLatin1String("%1")) ? sql.arg(store::quoteIdent(location.schema)) : sql);
    }

    static bool tableExists(const QString &folder, const QString &table)
    {
        const store::Session::Location location = store::Session::instance().resolve(folder);
        return location.db->tableExists(location.schema, table);
    }

    static QByteArray readFile(const QString &file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    static void writeFile(const QString &file, const QByteArray &data)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(data);
    }

    // Writes garbage over part of a file, as a disk fault would.
    static void overwrite(const QString &file, qint64 offset, qint64 length)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadWrite));
        ASSERT_TRUE(out.seek(offset));
        ASSERT_EQ(out.write(QByteArray(length, '\xA5')), length);
    }

    // Writes garbage over the root page of `table` in the folder's database
    // (or over its header when `table` is empty). Every connection of the
    // session is closed first, so that the next use reads the damaged file.
    static void damageDatabase(const QString &folder, const QString &table)
    {
        qint64 offset = 0, length = 100;
        if (!table.isEmpty()) {
            const store::Session::Location location = store::Session::instance().resolve(folder);
            const QString schema = store::quoteIdent(location.schema);
            const qint64 root =
                location.db
                    ->scalar(QStringLiteral("SELECT rootpage FROM %1.sqlite_master WHERE name=? COLLATE NOCASE").arg(schema),
                             {table})
                    .toLongLong();
            length = location.db->scalar(QStringLiteral("PRAGMA %1.page_size").arg(schema)).toLongLong();
            ASSERT_GT(root, 1) << table.toStdString();
            offset = (root - 1) * length;
        }
        store::Session::instance().closeAll();
        overwrite(QDir(folder).filePath(QLatin1String(store::databaseFileName())), offset, length);
    }

    // An archive with exactly these entries, written without any check.
    static void writeRawZip(const QString &path, const QList<std::pair<QString, QByteArray>> &entries)
    {
        int code = 0;
        zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(zip, nullptr);
        for (const auto &[name, data] : entries) {
            zip_source_t *source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
            ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE), 0);
        }
        ASSERT_EQ(zip_close(zip), 0);
    }

    // Every file below folder, relative to it, sorted.
    static QStringList filesBelow(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(folder).relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Drives the modal forms the dialog shows: the log-in gets `loginTag`,
    // every other form is closed with OK; the class of each is recorded.
    void driveModalForms(int loginTag)
    {
        payroll.onModal([this, loginTag](ui::Form &form) {
            shownForms << QString::fromLatin1(form.metaObject()->className());
            if (shownForms.last() == QLatin1String("kv::shell::TPasswordDlg")) {
                form.SetTag(loginTag);
                return int(loginTag == 1 ? ui::mrOk : ui::mrCancel);
            }
            return int(ui::mrOk);
        });
    }

    static void select(shell::TOpenBoxdir &dialog, const QString &name)
    {
        const QList<QTreeWidgetItem *> rows = dialog.StelList->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        dialog.StelList->setCurrentItem(rows.first());
    }

    static QStringList column(const QTreeWidget *list, int column)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }

    QString m_startFolder = QDir::currentPath();
    TestPayroll payroll;
    RecordingMainWindow window;
    QStringList shownForms;
};

}  // namespace kv::test

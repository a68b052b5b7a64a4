#include "returns/certificates/OutstandingPaySheets.h"

#include "data/Globals.h"
#include "data/payrolls/PayrollDuplicate.h"
#include "data/PayRun.h"
#include "data/Unitdata.h"
#include "employees/EmployeePaySheet.h"
#include "platform/rtl/Errors.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Database.h"
#include "platform/store/StorageValues.h"
#include "platform/store/Table.h"

#include <QHash>

namespace kv::returns {

namespace {

data::TFormdata &fd()
{
    return *data::Formdata;
}

// Each employee's last employment period's dismissal date (invalid when
// empty); employees without a period are not in it.
QHash<int, QDate> lastDismissals()
{
    store::Table &periods = *fd().TableOntslag;
    store::StatementLease rows = periods.database().prepare(
        QStringLiteral("SELECT Nommer, Ontslagdatum FROM %1 WHERE Nommer IS NOT NULL ORDER BY Nommer, Nr")
            .arg(periods.qualifiedName()));
    QHash<int, QDate> last;
    while (rows.step())
        last.insert(int(rows.columnInt(0)), store::fromStorage(rows.statement(), 1, store::FieldType::Date).toDate());
    return last;
}

// The employee table without its pay-sheet link while the walks run, and
// with the link it had afterwards.
class Unlinked {
public:
    Unlinked() : m_staff(*fd().Table12), m_master(m_staff.MasterSource()), m_fields(m_staff.MasterFields())
    {
        reopen(nullptr, QString());
    }
    ~Unlinked()
    {
        try {
            reopen(m_master, m_fields);
        } catch (...) {
            // The tab's show handler links the table again.
        }
    }
    Unlinked(const Unlinked &) = delete;
    Unlinked &operator=(const Unlinked &) = delete;

private:
    void reopen(store::DataSource *master, const QString &fields)
    {
        for (store::Table *table : {fd().Table12, fd().Table16, fd().TableOntslag})
            table->Close();
        m_staff.SetIndexName(QStringLiteral("SNumeries"));
        m_staff.SetMasterSource(master);
        m_staff.SetMasterFields(fields);
        for (store::Table *table : {fd().Table16, fd().Table12, fd().TableOntslag})
            table->Open();
        m_staff.Refresh();
        fd().Table16->Refresh();
    }

    store::Table &m_staff;
    store::DataSource *m_master;
    QString m_fields;
};

}  // namespace

int outstandingPaySheetSteps()
{
    store::Table &staff = *fd().Table12;
    return staff.database()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nommer IS NOT NULL").arg(staff.qualifiedName()))
        .toInt();
}

QString outstandingRebuildRefused()
{
    if (data::returnCopyMark(data::payrollFolder()))
        return {};
    return QStringLiteral("The pay sheets of the tax year are made again only in the copy of the payroll that "
                          "\"Duplicate Payroll\" makes for a return: here it would remove every pay sheet with "
                          "the amounts of the period at hand. Nothing was changed.");
}

PaySheetRebuild rebuildOutstandingPaySheets(const QDate &firstDay, const std::function<void()> &step)
{
    if (const QString refused = outstandingRebuildRefused(); !refused.isEmpty())
        throw KovaldiError(refused);
    if (data::PaySheetOpen)
        throw KovaldiError(QStringLiteral("The pay-sheet form is open: close it first. While it is open no pay "
                                          "sheet can be made, so the pay sheets were left as they are."));
    store::OpenedTables opened{fd().Table1};
    data::fillPaySheetColumns(*fd().Table1);
    const QHash<int, QDate> dismissals = lastDismissals();
    Unlinked unlinked;
    store::Table &staff = *fd().Table12;
    store::Table &sheets = *fd().Table16;
    const QString nommer = QStringLiteral("Nommer");
    PaySheetRebuild result;
    store::Transaction transaction(staff.database(), store::TransactionKind::Immediate);
    try {
        for (staff.First(); !staff.Eof(); staff.Next()) {
            step();
            if (employees::goToNumber(sheets, nommer, staff.FieldByName(nommer).AsInteger())) {
                sheets.Delete();
                ++result.removed;
            }
        }
        for (staff.First(); !staff.Eof(); staff.Next()) {
            step();
            const int number = staff.FieldByName(nommer).AsInteger();
            if (employees::tableHoldsNumber(sheets, nommer, number))
                continue;
            const auto last = dismissals.constFind(number);
            if (last != dismissals.cend() && last->isValid() && *last <= firstDay)
                continue;
            employees::appendPaySheet(fd());
            ++result.created;
        }
        transaction.commit();
    } catch (...) {
        transaction.rollback();
        for (store::Table *cursor : {fd().Table12, fd().Table16})
            if (cursor->State() == store::DataSetState::Edit || cursor->State() == store::DataSetState::Insert)
                cursor->Cancel();
        fd().refreshOpenTables();
        throw;
    }
    return result;
}

}  // namespace kv::returns

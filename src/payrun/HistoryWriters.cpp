#include "payrun/HistoryWriters.h"

#include "data/PaySheetCalc.h"
#include "platform/store/Table.h"

namespace kv::payrun {

namespace {

const QString kLedgerParticulars = QStringLiteral("Betaling/Aftrekking");

}  // namespace

QHash<int, double> employeeAges(const store::Table &staffComponent)
{
    store::Table staff(QStringLiteral("PostingAges"));
    staff.SetDatabaseName(staffComponent.DatabaseName());
    staff.SetTableName(staffComponent.TableName());
    if (staffComponent.hasLayout())
        staff.SetLayout(staffComponent.declaredLayout());
    staff.OnCalcFields = data::Table12CalcFields;
    staff.Open();
    QHash<int, double> ages;
    store::Field &number = staff.FieldByName(QStringLiteral("Nommer"));
    store::Field &age = staff.FieldByName(QStringLiteral("Ouderdom1"));
    for (staff.First(); !staff.Eof(); staff.Next())
        ages.insert(number.AsInteger(), age.AsFloat());
    staff.Close();
    return ages;
}

HistoryWriter::HistoryWriter(store::Table &history) : m_w(history)
{
    for (const char *name : {"Periode", "Klok", "Rekening", "Datum", "Verwysing", "Beskrywing", "Hoev", "Tarief",
                             "Debiet", "Krediet", "Bygewerk", "Kode", "Ind", "Klaringno"})
        m_f.push_back(m_w.fieldIndex(QString::fromLatin1(name)));
}

void HistoryWriter::write(const RowStamp &stamp, int employee, const HistoryRow &row)
{
    m_w.set(m_f[0], stamp.period);
    m_w.set(m_f[1], employee);
    m_w.set(m_f[2], row.account);
    m_w.set(m_f[3], stamp.date);
    m_w.set(m_f[4], stamp.reference);
    m_w.set(m_f[5], row.description);
    m_w.set(m_f[6], row.quantity);
    m_w.set(m_f[7], row.tariff);
    m_w.set(m_f[8], row.debit);
    m_w.set(m_f[9], row.credit);
    m_w.set(m_f[10], stamp.user);
    m_w.set(m_f[11], row.code);
    if (row.indicator)
        m_w.set(m_f[12], *row.indicator);
    if (row.clearing)
        m_w.set(m_f[13], *row.clearing);
    m_w.append();
}

LedgerWriter::LedgerWriter(store::Table &ledger) : m_w(ledger)
{
    for (const char *name : {"Datum", "Verw", "Besonderhede", "Debiet", "Krediet", "Bygewerk", "Rekening", "Klok"})
        m_f.push_back(m_w.fieldIndex(QString::fromLatin1(name)));
}

void LedgerWriter::write(const RowStamp &stamp, int employee, const LedgerLine &line)
{
    m_w.set(m_f[0], stamp.date);
    m_w.set(m_f[1], stamp.reference);
    m_w.set(m_f[2], kLedgerParticulars);
    m_w.set(m_f[3], line.debit);
    m_w.set(m_f[4], line.credit);
    m_w.set(m_f[5], stamp.user);
    m_w.set(m_f[6], line.account);
    m_w.set(m_f[7], employee);
    m_w.append();
}

}  // namespace kv::payrun

#include "payrun/HistoryWriters.h"

#include "data/PaySheetCalc.h"
#include "platform/store/Table.h"

namespace kv::payrun {

namespace {

const QString kLedgerParticulars = QStringLiteral("Betaling/Aftrekking");

QString fitted(const store::Field &field, const QString &text)
{
    return field.Size() > 0 ? text.left(field.Size()) : text;
}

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

HistoryWriter::HistoryWriter(store::Table &history) : m_t(history)
{
    for (const char *name : {"Periode", "Klok", "Rekening", "Datum", "Verwysing", "Beskrywing", "Hoev", "Tarief",
                             "Debiet", "Krediet", "Bygewerk", "Kode", "Ind", "Klaringno"})
        m_f.push_back(&history.FieldByName(QString::fromLatin1(name)));
}

void HistoryWriter::write(const RowStamp &stamp, int employee, const HistoryRow &row)
{
    m_t.Append();
    m_f[0]->SetAsInteger(stamp.period);
    m_f[1]->SetAsInteger(employee);
    m_f[2]->SetAsInteger(row.account);
    m_f[3]->SetValue(stamp.date);
    m_f[4]->SetAsString(fitted(*m_f[4], stamp.reference));
    m_f[5]->SetAsString(row.description);
    m_f[6]->SetAsFloat(row.quantity);
    m_f[7]->SetAsFloat(row.tariff);
    m_f[8]->SetAsFloat(row.debit);
    m_f[9]->SetAsFloat(row.credit);
    m_f[10]->SetAsString(stamp.user);
    m_f[11]->SetAsString(row.code);
    if (row.indicator)
        m_f[12]->SetAsString(*row.indicator);
    if (row.clearing)
        m_f[13]->SetAsString(*row.clearing);
    m_t.Post();
}

LedgerWriter::LedgerWriter(store::Table &ledger) : m_t(ledger)
{
    for (const char *name : {"Datum", "Verw", "Besonderhede", "Debiet", "Krediet", "Bygewerk", "Rekening", "Klok"})
        m_f.push_back(&ledger.FieldByName(QString::fromLatin1(name)));
}

void LedgerWriter::write(const RowStamp &stamp, int employee, const LedgerLine &line)
{
    m_t.Append();
    m_f[0]->SetValue(stamp.date);
    m_f[1]->SetAsString(fitted(*m_f[1], stamp.reference));
    m_f[2]->SetAsString(kLedgerParticulars);
    m_f[3]->SetAsFloat(line.debit);
    m_f[4]->SetAsFloat(line.credit);
    m_f[5]->SetAsString(stamp.user);
    m_f[6]->SetAsInteger(line.account);
    m_f[7]->SetAsInteger(employee);
    m_t.Post();
}

}  // namespace kv::payrun

#include "payrun/Coins.h"

#include "data/Money.h"
#include "data/Unitdata.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/rtl/Rounding.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::payrun {

const std::array<Denomination, kDenominations> Denominations{{
    {"R200", "R200", "R200", 200},  {"R100", "R100", "R100", 100}, {"R50", "R50", "R50", 50},
    {"R20", "R20", "R20", 20},      {"R10", "R10", "R10", 10},     {"R5", "R5", "R5", 5},
    {"R2", "R2", "R2", 2},          {"R1", "R1", "R1", 1},         {"50c", "C50", "50c", 0.5},
    {"20c", "C20", "20c", 0.2},     {"10c", "C10", "10c", 0.1},    {"5c", "C5", "5c", 0.05},
    {"2c", "C2", "2c", 0.02},       {"1c", "C1", "1c", 0.01},
}};

namespace {

// The position of the largest note allowed; every note for a text the
// setup does not offer.
int largestAllowed(const QString &largestNote)
{
    for (int i = 0; i <= 4; ++i)
        if (largestNote == QLatin1String(Denominations[i].caption))
            return i;
    return 0;
}

void letEventsRun() { QCoreApplication::processEvents(); }

const QString kCash = QStringLiteral("Kontantuitbetaling");

bool getsEnvelope(store::Table &sheet, store::Table &firma)
{
    const QString group = sheet.FieldByName(QStringLiteral("Werkspan")).AsString();
    const int employee = sheet.FieldByName(QStringLiteral("Nommer")).AsInteger();
    return sheet.FieldByName(QStringLiteral("Betaalmetode")).AsString() == kCash
           && group >= firma.FieldByName(QStringLiteral("BWspan")).AsString()
           && group <= firma.FieldByName(QStringLiteral("EWspan")).AsString()
           && employee >= firma.FieldByName(QStringLiteral("BKlok")).AsInteger()
           && employee <= firma.FieldByName(QStringLiteral("EKlok")).AsInteger()
           && sheet.FieldByName(QStringLiteral("Betaal")).AsString() == QLatin1String("Betaal");
}

// One row per envelope; returns the grand total.
long double fillEnvelopes(store::Table &sheet, store::Table &envelopes, store::Table &firma, int &count)
{
    long double total = 0;
    for (sheet.First(); !sheet.Eof(); sheet.Next()) {
        if (getsEnvelope(sheet, firma)) {
            const double amount = data::RoundToCents(sheet.FieldByName(QStringLiteral("NKleing")).AsFloat());
            envelopes.Append();
            envelopes.FieldByName(QStringLiteral("Bedrag")).SetAsCurrency(amount);
            envelopes.Post();
            total += amount;
            ++count;
        }
        letEventsRun();
    }
    return total;
}

CoinCounts countEnvelopes(store::Table &envelopes, const QString &largestNote)
{
    CoinCounts totals{};
    for (envelopes.First(); !envelopes.Eof(); envelopes.Next()) {
        const CoinCounts counts = countEnvelope(envelopes.FieldByName(QStringLiteral("Bedrag")).AsFloat(), largestNote);
        envelopes.Edit();
        for (int i = 0; i < kDenominations; ++i) {
            const double count = static_cast<double>(counts[i]);  // exact: counts stay far below 2^53
            envelopes.FieldByName(QLatin1String(Denominations[i].countField)).SetAsFloat(count);
            totals[i] += counts[i];
        }
        envelopes.Post();
        letEventsRun();
    }
    return totals;
}

void writeCompanyTotals(store::Table &firma, const CoinBreakdown &b)
{
    detail::EditScope edit(firma);
    for (int i = 0; i < kDenominations; ++i)
        firma.FieldByName(QLatin1String(Denominations[i].companyField))
            .SetAsCurrency(static_cast<double>(static_cast<long double>(b.counts[i]) * Denominations[i].value));
    firma.FieldByName(QStringLiteral("Kleingeldtotaal")).SetAsCurrency(b.total);
    edit.post();
}

}  // namespace

CoinCounts countEnvelope(double amount, const QString &largestNote)
{
    CoinCounts counts{};
    const double envelope = data::RoundToCents(amount);
    if (!rtl::FitsCurrency(envelope))
        return counts;
    // Every denomination is whole cents, so the rest stays whole cents: the
    // rounding of each remainder to cents is done once, here.
    rtl::Currency rest = rtl::ToCurrency(envelope);
    for (int i = largestAllowed(largestNote); i < kDenominations; ++i) {
        const rtl::Currency value = rtl::ToCurrency(Denominations[i].value);
        counts[i] = data::CountDenomination(rest, value);
        rest -= rtl::Currency::fromUnits(counts[i] * value.units());
    }
    return counts;
}

CoinBreakdown BreakDownCoins(data::TFormdata &module)
{
    letEventsRun();
    store::Table &envelopes = *module.Table2;
    store::Table &firma = detail::company(module);
    store::Table &sheet = detail::paySheet(module);
    if (!envelopes.Active())
        envelopes.Open();
    envelopes.EmptyTable();
    envelopes.Refresh();
    if (firma.State() == store::DataSetState::Browse)
        firma.First();

    CoinBreakdown b;
    b.total = static_cast<double>(fillEnvelopes(sheet, envelopes, firma, b.envelopes));
    b.counts = countEnvelopes(envelopes, firma.FieldByName(QStringLiteral("Kleingeld_grootste")).AsString());
    writeCompanyTotals(firma, b);
    letEventsRun();
    return b;
}

// ---------------------------------------------------------------- the form

TKleingeldform::TKleingeldform(QWidget *parent) : ui::Form(parent)
{
    createControls();
    FormCreate();
}

TKleingeldform::~TKleingeldform() { FormDestroy(); }

void TKleingeldform::createControls()
{
    SetCaption(QStringLiteral("Kleingeld"));
    auto *counts = new QGridLayout;
    for (int i = 0; i < kDenominations; ++i) {
        Edit[i] = new QLineEdit(this);
        Edit[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        Edit[i]->setReadOnly(true);
        Edit[i]->setAlignment(Qt::AlignRight);
        counts->addWidget(new QLabel(QLatin1String(Denominations[i].caption), this), i % 7, (i / 7) * 2);
        counts->addWidget(Edit[i], i % 7, (i / 7) * 2 + 1);
    }
    DBGrid1 = new ui::DBGrid(this);
    QList<ui::GridColumn> columns{{QStringLiteral("Bedrag"), {}}};
    for (const Denomination &d : Denominations)
        columns.append({QLatin1String(d.countField), {}});
    DBGrid1->SetColumns(columns);
    DBGrid1->SetReadOnly(true);
    if (data::Formdata)
        DBGrid1->SetDataSource(data::Formdata->DataSource3);
    for (int column = 1; column <= kDenominations; ++column)
        DBGrid1->setColumnWidth(column, 37);
    SpeedButton1 = new QPushButton(QStringLiteral("Bereken"), this);
    SpeedButton1->setToolTip(QStringLiteral("Bereken kleingeld ontleding"));
    SpeedButton1->hide();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->hide();
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(DBGrid1);
}

void TKleingeldform::FormCreate()
{
    if (data::Formdata && !data::Formdata->Table2->Active())
        data::Formdata->Table2->Open();
    SpeedButton1Click();
}

void TKleingeldform::SpeedButton1Click()
{
    m_breakdown = BreakDownCoins(*data::Formdata);
    for (int i = 0; i < kDenominations; ++i)
        Edit[i]->setText(QStringLiteral("%1").arg(m_breakdown.counts[i], 5));
    Close();
}

void TKleingeldform::FormDestroy()
{
    if (data::Formdata && data::Formdata->Table2)
        data::Formdata->Table2->Close();
}

}  // namespace kv::payrun

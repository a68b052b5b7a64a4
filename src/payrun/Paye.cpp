#include "payrun/Paye.h"

#include "data/Globals.h"
#include "data/Money.h"
#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "payrun/ProcessSteps.h"
#include "payrun/ProcessStepsSupport.h"
#include "platform/os/Os.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/RtlErrors.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <dlfcn.h>

#include <cmath>

namespace kv::payrun {

using detail::number;
using detail::slot;

namespace {

bool english() { return data::mainWindow().Eng(); }

QString say(const QString &inEnglish, const QString &inAfrikaans) { return english() ? inEnglish : inAfrikaans; }

// The library for the length of one question; freed however the question ends.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString &path)
    {
        m_handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw TaxExchangeError(say(QStringLiteral("the tax-table library \"%1\" could not be loaded (%2)"),
                                       QStringLiteral("die belastingtabel-biblioteek \"%1\" kon nie gelaai word nie (%2)"))
                                       .arg(path, QString::fromLocal8Bit(::dlerror())));
    }
    ~LoadedLibrary() { ::dlclose(m_handle); }
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    using Entry = void (*)();
    Entry entry(const QString &name, const QString &path) const
    {
        ::dlerror();
        void *symbol = ::dlsym(m_handle, name.toLatin1().constData());
        if (!symbol)
            throw TaxExchangeError(say(QStringLiteral("the tax-table library \"%1\" has no entry point %2"),
                                       QStringLiteral("die belastingtabel-biblioteek \"%1\" het geen ingang %2 nie"))
                                       .arg(path, name));
        return reinterpret_cast<Entry>(symbol);
    }

private:
    void *m_handle = nullptr;
};

// Created afresh for every question. The old file is removed rather than
// truncated, and nothing is synced to disk: the file lives only until the
// library has read it, and a truncated or replaced file would make the
// file system flush it at once (ext4 does so for truncate-and-rewrite).
void writeQuestion(const TaxQuestion &question)
{
    QFile file(QString::fromLatin1(kQuestionFile));
    QByteArray bytes;
    for (const QString &line : questionLines(question))
        bytes += rtl::toWindows1252(line) + "\r\n";
    if (file.exists())
        file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw TaxExchangeError(say(QStringLiteral("the question file \"%1\" could not be written (%2)"),
                                   QStringLiteral("die vraaglêer \"%1\" kon nie geskryf word nie (%2)"))
                                   .arg(QString::fromLatin1(kQuestionFile), file.errorString()));
}

// An answer left by an earlier question must never be taken for this one.
void removeOldAnswer()
{
    QFile answer(QString::fromLatin1(kAnswerFile));
    if (answer.exists() && !answer.remove())
        throw TaxExchangeError(say(QStringLiteral("the old answer file \"%1\" could not be deleted (%2)"),
                                   QStringLiteral("die ou antwoordlêer \"%1\" kon nie geskrap word nie (%2)"))
                                   .arg(QString::fromLatin1(kAnswerFile), answer.errorString()));
}

// The answer's first line as far as it can be shown: up to a line break of
// any kind, and not more than a line of a message.
QString answerLine(const QString &line)
{
    static const QRegularExpression kBreak(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]"));
    constexpr int kLongest = 200;
    QString first = line.section(kBreak, 0, 0);
    if (first.size() > kLongest)
        first = first.left(kLongest) + QStringLiteral("...");
    return first;
}

double readAnswer(const QString &path)
{
    const QString file = QString::fromLatin1(kAnswerFile);
    if (!QFile::exists(file))
        throw TaxExchangeError(say(QStringLiteral("the tax-table library \"%1\" wrote no answer in \"%2\""),
                                   QStringLiteral("die belastingtabel-biblioteek \"%1\" het geen antwoord in \"%2\" geskryf nie"))
                                   .arg(path, file));
    QStringList lines;
    try {
        lines = rtl::ReadTextFile(file);
    } catch (const rtl::InOutError &e) {
        throw TaxExchangeError(say(QStringLiteral("the answer file \"%1\" could not be read (%2)"),
                                   QStringLiteral("die antwoordlêer \"%1\" kon nie gelees word nie (%2)"))
                                   .arg(file, e.message()));
    }
    const QString first = answerLine(lines.isEmpty() ? QString() : lines.first());
    if (const std::optional<double> tax = parseTaxAnswer(first)) {
        if (*tax < 0)
            throw TaxExchangeError(say(QStringLiteral("the tax-table library answered a negative tax (%1)"),
                                       QStringLiteral("die belastingtabel-biblioteek het 'n negatiewe belasting "
                                                      "geantwoord (%1)"))
                                       .arg(first));
        return *tax;
    }
    // The library's refusal says why (a tax year whose table it does not
    // hold, say); it is passed on in its own words.
    static const QLatin1String kRefusal("ERROR: ");
    if (first.startsWith(kRefusal) && first.size() > kRefusal.size())
        throw TaxExchangeError(say(QStringLiteral("the tax-table library gave no tax: %1"),
                                   QStringLiteral("die belastingtabel-biblioteek het geen belasting gegee nie: %1"))
                                   .arg(first.mid(kRefusal.size())));
    throw TaxExchangeError(say(QStringLiteral("the tax-table library answered \"%1\" instead of an amount"),
                               QStringLiteral("die belastingtabel-biblioteek het \"%1\" geantwoord in plaas van 'n bedrag"))
                               .arg(first));
}

}  // namespace

QString taxTablesLibraryPath()
{
    return os::ExecutableFolder() + QLatin1Char('/') + QLatin1String(kTaxTablesLibraryFile);
}

double periodsPerYear(const QString &betaalPeriode)
{
    static const std::pair<const char *, double> kPeriods[] = {
        {"Jaarliks", 1},       {"Maandeliks", 12},   {"Vier Weekliks", 13}, {"Drie Weekliks", 17.33},
        {"Twee Weekliks", 26}, {"Weekliks", 52},     {"Daagliks", 365},
    };
    for (const auto &[text, periods] : kPeriods)
        if (betaalPeriode == QLatin1String(text))
            return periods;
    return 0;
}

QString taxEntryPoint(const QString &belastingTabelle)
{
    if (belastingTabelle == QLatin1String("R.S.A."))
        return QStringLiteral("BelastRSA");
    if (belastingTabelle == QLatin1String("Swaziland"))
        return QStringLiteral("BelastSWAZ");
    return QStringLiteral("BelastNAM");
}

QStringList questionLines(const TaxQuestion &question)
{
    return {rtl::FloatToStr(question.taxable), rtl::FloatToStr(question.age), rtl::FloatToStr(question.periodsPerYear),
            QString::number(question.taxYear)};
}

std::optional<double> parseTaxAnswer(const QString &line)
{
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!kNumber.match(line).hasMatch())
        return std::nullopt;
    QString text = line.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

TaxableIncome taxableIncome(data::TFormdata &module, double age)
{
    store::Table &sheet = detail::paySheet(module);
    store::Table &chart = detail::accounts(module);
    long double taxable = 0;
    double medical = 0;
    for (chart.First(); !chart.Eof(); chart.Next()) {
        const int n = chart.FieldByName(QStringLiteral("No")).AsInteger();
        const long double percent = number(chart, QStringLiteral("Bel"));
        if (n >= 1 && n <= 10) {
            taxable += percent * number(sheet, slot("Bedr", n)) / 100;
        } else if (n >= 11 && n <= 20) {
            const double amount = number(sheet, slot("Bedrag", n - 10));
            if (sheet.FieldByName(slot("Kode", n)).AsString() != QLatin1String("4005"))
                taxable -= percent * amount / 100;
            else if (age >= 65)
                taxable -= amount;
            else
                medical = number(sheet, QStringLiteral("Medcapped"));
        }
    }
    return {static_cast<double>(taxable), medical};
}

double askTaxTables(const QString &libraryPath, const QString &entryPoint, const TaxQuestion &question)
{
    removeOldAnswer();
    LoadedLibrary library(libraryPath);
    const LoadedLibrary::Entry call = library.entry(entryPoint, libraryPath);
    writeQuestion(question);
    call();
    return readAnswer(libraryPath);
}

// ---------------------------------------------------------------- the step

namespace {

double askForEmployee(data::TFormdata &module, const QString &library, const TaxQuestion &question)
{
    const QString entry = taxEntryPoint(detail::companyText(module, QStringLiteral("BelastingTabelle")));
    try {
        return askTaxTables(library, entry, question);
    } catch (const TaxExchangeError &e) {
        throw KovaldiError(
            say(QStringLiteral("The PAYE of employee %1 could not be worked out: %2. The processing has stopped; "
                               "this pay sheet keeps its earlier PAYE."),
                QStringLiteral("Die LBS van werknemer %1 kon nie bereken word nie: %2. Die verwerking is gestaak; "
                               "hierdie betaalstaat behou sy vorige LBS."))
                .arg(detail::employeeLabel(module), e.message()));
    }
}

}  // namespace

void CalcPaye(data::TFormdata &module, const ProcessSettings &settings, const ProgressTick &tick)
{
    detail::TickOnExit progress(tick);
    store::Table &sheet = detail::paySheet(module);
    const long long taxYear = rtl::Round(number(detail::company(module), QStringLiteral("Belastingjaar")));
    // The age on the last day of the tax year being processed, not the
    // displayed `Ouderdom1` (worked out from today, so wrong for a period
    // of an earlier tax year): it decides the rebates and the medical rule.
    const double age = data::taxTableAge(
        detail::employee(module).FieldByName(QStringLiteral("Geboortedatum")).AsDate(), taxYear);
    const TaxableIncome income = taxableIncome(module, age);
    const bool registered = detail::registered(sheet, QStringLiteral("LBS"));
    const bool byFormula = sheet.FieldByName(QStringLiteral("A_Vas1")).AsInteger() == 2;
    const double taxable = data::RoundToCents(income.taxable);

    // The tax is asked for only where it is written: a registered employee
    // whose PAYE slot is worked out by formula.
    if (registered && byFormula) {
        const TaxQuestion question{income.taxable, age,
                                   periodsPerYear(detail::companyText(module, QStringLiteral("BetaalPeriode"))),
                                   taxYear};
        const QString library = settings.choices.taxLibrary.isEmpty() ? taxTablesLibraryPath()
                                                                       : settings.choices.taxLibrary;
        const double tax = data::RoundToCents(askForEmployee(module, library, question));
        detail::EditScope edit(sheet);
        sheet.FieldByName(QStringLiteral("Bedrag1"))
            .SetAsCurrency(static_cast<double>(static_cast<long double>(data::RoundToCents(tax)) - income.medicalCredit));
        sheet.FieldByName(QStringLiteral("BelasbareBedr")).SetAsCurrency(taxable);
        edit.post();
        return;
    }
    detail::EditScope edit(sheet);
    sheet.FieldByName(QStringLiteral("BelasbareBedr")).SetAsCurrency(registered ? 0.0 : taxable);
    if (!registered && byFormula)
        sheet.FieldByName(QStringLiteral("Bedrag1")).SetAsCurrency(0);
    edit.post();
}

}  // namespace kv::payrun

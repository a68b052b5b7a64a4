#pragma once
// The regional settings every conversion between text and numbers or dates
// uses. They are read once from the system locale; the program and tests may
// fix them.

#include <QChar>
#include <QString>

class QLocale;

namespace kv::rtl {

struct RegionalSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QChar thousandSeparator = QLatin1Char(',');
    // A QDate::toString format, e.g. "dd/MM/yyyy".
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");

    static RegionalSettings fromLocale(const QLocale &locale);
};

// The settings in force: those of QLocale::system() until setRegional is called.
RegionalSettings regional();
void setRegional(const RegionalSettings &settings);

// Puts settings in force for its lifetime and restores the previous ones.
class RegionalOverride {
public:
    explicit RegionalOverride(const RegionalSettings &settings);
    ~RegionalOverride();
    RegionalOverride(const RegionalOverride &) = delete;
    RegionalOverride &operator=(const RegionalOverride &) = delete;

private:
    RegionalSettings m_previous;
};

}  // namespace kv::rtl

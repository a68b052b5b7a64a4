#include "platform/rtl/Regional.h"

#include <QLocale>
#include <mutex>

namespace kv::rtl {

namespace {

QChar firstChar(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

struct RegionalState {
    std::mutex mutex;
    RegionalSettings settings = RegionalSettings::fromLocale(QLocale::system());
};

RegionalState &state()
{
    static RegionalState instance;
    return instance;
}

}  // namespace

RegionalSettings RegionalSettings::fromLocale(const QLocale &locale)
{
    RegionalSettings settings;
    settings.decimalSeparator = firstChar(locale.decimalPoint(), QLatin1Char('.'));
    settings.thousandSeparator = firstChar(locale.groupSeparator(), QLatin1Char(','));
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    if (!dateFormat.isEmpty())
        settings.shortDateFormat = dateFormat;
    return settings;
}

RegionalSettings regional()
{
    RegionalState &s = state();
    std::lock_guard lock(s.mutex);
    return s.settings;
}

void setRegional(const RegionalSettings &settings)
{
    RegionalState &s = state();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
}

RegionalOverride::RegionalOverride(const RegionalSettings &settings) : m_previous(regional())
{
    setRegional(settings);
}

RegionalOverride::~RegionalOverride()
{
    setRegional(m_previous);
}

}  // namespace kv::rtl

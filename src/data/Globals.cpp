#include "data/Globals.h"

#include "data/PayrollFolders.h"

#include <QDir>

namespace kv::data {

QString ProgramFolder;
int UserLevel = 0;
bool PaySheetOpen = false;
bool PostingSucceeded = false;

namespace {

class StoredFields : public MainWindowFields {
public:
    QString Stelsel() const override { return m_stelsel; }
    void SetStelsel(const QString &name) override { m_stelsel = name; }
    QString Gebruiker() const override { return m_gebruiker; }
    void SetGebruiker(const QString &name) override { m_gebruiker = name; }
    bool Eng() const override { return m_eng; }
    bool LabourCosting() const override { return m_labourCosting; }
    void SetLabourCosting(bool on) override { m_labourCosting = on; }
    bool DeductionReport() const override { return m_deductionReport; }
    void SetDeductionReport(bool on) override { m_deductionReport = on; }
    // The data is closed while the payroll's name is still set, so payrollFolder() keeps answering
    // until the closing is done.
    void ClosePayroll() override
    {
        closePayrollData();
        m_stelsel.clear();
        m_gebruiker.clear();
    }
    void SwitchToPayrollOpen(const QString &) override {}
    void Repaint() override {}
    bool m_eng = false;

private:
    QString m_stelsel, m_gebruiker;
    bool m_labourCosting = false, m_deductionReport = false;
};

StoredFields &stored()
{
    static StoredFields s;
    return s;
}

// Not owned: a window that goes away must first be taken out with setMainWindow(nullptr).
MainWindowFields *g_window = nullptr;

}  // namespace

MainWindowFields &mainWindow()
{
    return g_window ? *g_window : stored();
}

void setMainWindow(MainWindowFields *window)
{
    g_window = window;
}

QString payrollFolder()
{
    const QString name = mainWindow().Stelsel();
    // An empty name joined to the path would give the program folder itself, hence the test.
    return name.isEmpty() ? QString() : QDir(ProgramFolder).filePath(name);
}

}  // namespace kv::data

namespace kv::data {

QString programSettingsPath()
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Kovaldi.ini"));
}

}  // namespace kv::data

// The period attendance register workbook over 5 000 pay sheets and a
// 31-day period, through the register printing form's "Period": the sheet
// filled, then the workbook written whole. Prints the times against the
// target (the whole within 5 seconds).
//
//   registers_workbook_bench [pay sheets]      default 5000

#include "BenchRun.h"
#include "attendance/registers/BRegist.h"
#include "data/Unitdata.h"
#include "platform/rtl/Regional.h"
#include "platform/store/DataSetGuards.h"
#include "platform/store/Table.h"
#include "reports/ExportSheet.h"
#include "support/TestMainWindow.h"
#include "support/TestPayroll.h"
#include "support/UrlRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

using namespace kv;

// Appends `count` pay sheets, numbered from 1, in one transaction. `transaction` is declared after
// `open`, so it is destroyed first, while the guard on Table16 still stands.
void addSheets(data::TFormdata &m, int count)
{
    store::OpenFor open(*m.Table16);
    m.Table16->SetIndexName(QStringLiteral("Numeries"));
    store::Transaction transaction(m.Table16->database());
    for (int n = 1; n <= count; ++n) {
        m.Table16->Append();
        m.Table16->FieldByName(QStringLiteral("Nommer")).SetAsInteger(n);
        m.Table16->FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("Werker %1").arg(n));
        m.Table16->Post();
    }
    transaction.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    kv::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    const int count = kv::bench::sizeArgument(argc, argv, 5000);
    kv::test::TestMainWindow window(true);
    rtl::RegionalOverride regional({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy/MM/dd")});
    kv::test::TestPayroll payroll;
    addSheets(payroll.formdata(), count);
    // Sends the workbook into the test payroll's own program folder, set before the form can
    // export anything.
    reports::ExportSheet::setExportFolder(QDir(payroll.programFolder()).filePath(QStringLiteral("Exports")));
    // Has to exist before the button is pressed: the workbook's path is later read from the URLs
    // it recorded.
    kv::test::UrlRecorder desktop;

    attendance::registers::TAboutBox form;
    // click() acts as a user would and also emits clicked(), which setChecked() does not.
    form.CheckBox1->click();
    form.DateTimePicker1->setDate(QDate(2025, 3, 1));
    form.DateTimePicker2->setDate(QDate(2025, 3, 31));
    QElapsedTimer timer;
    // Started once the form is built and its dates are set, so only the button's own work is
    // timed.
    timer.start();
    form.Button4Click();
    const qint64 nanos = timer.nsecsElapsed();
    // The last URL opened is taken as the workbook; with none recorded the path stays empty and
    // the size prints as 0 KB.
    const QString path = desktop.opened.isEmpty() ? QString() : desktop.opened.back().toLocalFile();
    const double seconds = double(nanos) / 1e9;
    std::printf("Period workbook, %d pay sheets x 31 days: %8.1f ms (%lld KB)   target 5000 ms: %s\n", count,
                seconds * 1000, QFileInfo(path).size() / 1024, seconds <= 5 ? "met" : "MISSED");
    // Fails only when no workbook was opened. A missed time target is printed but still exits with
    // 0.
    return path.isEmpty() ? 1 : 0;
}

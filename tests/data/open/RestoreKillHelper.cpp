// restore_kill_helper <program folder> <archive> <payroll folder> <step>
// Restores the payroll with its shared rows and stops just before the named
// step of the swap ("MoveAside", "MoveIn", "ReplaceRows", "Finish"): it
// writes "paused" and waits there, to be killed as a power cut would stop
// it. Exit codes: 0 restored without reaching the step, 1 the restore
// failed, 2 wrong arguments.

#include "data/Startup.h"
#include "data/open/PayrollArchive.h"
#include "platform/rtl/Errors.h"

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

using kv::data::RestoreStep;

int main(int argc, char **argv)
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const std::pair<const char *, RestoreStep> steps[] = {
        {"MoveAside", RestoreStep::MoveAside},
        {"MoveIn", RestoreStep::MoveIn},
        {"ReplaceRows", RestoreStep::ReplaceRows},
        {"Finish", RestoreStep::Finish},
    };
    if (arguments.size() != 5)
        return 2;
    const auto *stop = std::find_if(std::begin(steps), std::end(steps),
                                    [&](const auto &step) { return arguments[4] == QLatin1String(step.first); });
    if (stop == std::end(steps))
        return 2;
    try {
        kv::data::startDataModule(arguments[1]);
        kv::data::restorePayrollArchive(arguments[2], arguments[3], {}, kv::data::SharedRows::Replace,
                                        [&](RestoreStep step) {
                                            if (step != stop->second)
                                                return;
                                            std::fputs("paused\n", stdout);
                                            std::fflush(stdout);
                                            for (;;)
                                                pause();
                                        });
    } catch (const kv::KovaldiError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

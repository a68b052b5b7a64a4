// eti_posting_kill_helper <program folder> <payroll folder> [after-commit]
// Posts the ETI of months 3 and 4 for employees 1 to 3 of the payroll, as
// "Post or Adjust  ETI" does, and kills itself (SIGKILL, as a power cut
// would stop it) once the differences file is written, just before the
// commit, or with "after-commit" once the posting is committed, before its
// file is moved into place. Exit codes: 1 the posting failed before that
// point, 2 wrong arguments; reaching the end is 3.

#include "data/Startup.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/StagedFiles.h"
#include "returns/eti/EtiPosting.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    const QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3 && (arguments.size() != 4 || arguments[3] != QLatin1String("after-commit")))
        return 2;
    try {
        kv::data::startDataModule(arguments[1]);
        kv::data::Formdata->pointAt(arguments[2], arguments[1]);
        kv::returns::eti::PostingContext context;
        context.payrollFolder = arguments[2];
        context.payrollName = QStringLiteral("TOETS");
        context.user = QStringLiteral("Klerk");
        context.today = QDate(2025, 6, 10);
        context.stamp = QDateTime(context.today, QTime(9, 30));
        if (arguments.size() == 4)
            kv::store::setAfterCommitHook([] { std::raise(SIGKILL); });
        else
            context.beforeCommit = [] { std::raise(SIGKILL); };
        kv::returns::eti::postEtiDifferences(*kv::data::Formdata, {3, 4, 1, 3, false}, context);
    } catch (const kv::KovaldiError &e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 3;
}

// Kovaldi: payroll and personnel for employers in South Africa, Namibia and
// Eswatini. The program folder is the working folder at launch.

#include "app/Main.h"
#include "app/Startup.h"
#include "platform/ui/ErrorDisplay.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    kv::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kovaldi"));
    try {
        kv::app::startUp(QDir::currentPath());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Kovaldi cannot start: %s\n", e.what());
        return 1;
    }
    int rc = 0;
    {
        kv::app::TMainForm mainForm;
        kv::app::MainForm = &mainForm;
        mainForm.show();
        rc = app.exec();
        kv::app::MainForm = nullptr;
    }
    kv::app::shutDown();
    return rc;
}

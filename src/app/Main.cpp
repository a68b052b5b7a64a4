#include "app/Main.h"

namespace kv::app {

TMainForm *MainForm = nullptr;

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kovaldi"));
    resize(800, 600);
}

}  // namespace kv::app

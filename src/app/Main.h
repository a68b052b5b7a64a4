#pragma once
// The main window. For now an empty window over the program folder; the
// menu and the payroll commands come with the shell.

#include <QMainWindow>

namespace kv::app {

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
};

extern TMainForm *MainForm;

}  // namespace kv::app

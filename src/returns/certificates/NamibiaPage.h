#pragma once
// The page "Namibia" of the history and returns dialog's certificate tabs:
// the current pay-sheet employee's Namibian certificate amounts in a grid,
// the fund names and registration numbers the clerk types in, "NAM
// Verwerk" (the certificates made from the history, NamibianCertificates.h)
// and "Namibia IRP5" (their preview); and the page "Namibia Help". The
// preview with medical aid ("Namibia IRP5 (With Medical Aid)") is the
// certificate pages' own.

#include "platform/ui/ProgressForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

namespace kv::ui {
class DBEdit;
class DBGrid;
}  // namespace kv::ui

namespace kv::returns {

class NamibiaPage : public QWidget {
    Q_OBJECT
public:
    // Builds the page's controls into `page`, above what it holds already,
    // and the help text into `helpPage` ("Namibia Help").
    NamibiaPage(QWidget *page, QWidget *helpPage);

    void Button12Click();  // "NAM Verwerk"
    void Button11Click();  // "Namibia IRP5"

    ui::DBGrid *NamibiaGrid = nullptr;  // the employee's `NamKodes` row
    // The names (N…) and registration numbers (R…) of the pension,
    // provident and retirement funds and the assurance company.
    ui::DBEdit *EditN4472 = nullptr, *EditN4473 = nullptr, *EditN4475 = nullptr, *EditN4474 = nullptr;
    ui::DBEdit *EditR4472 = nullptr, *EditR4473 = nullptr, *EditR4475 = nullptr, *EditR4474 = nullptr;
    QPushButton *Button12 = nullptr, *Button11 = nullptr;
    ui::ProgressBar *NamibiaProgress = nullptr;  // shown while "NAM Verwerk" runs
    QPlainTextEdit *NamibiaHelp = nullptr;       // the codes and what to fill in

private:
    QWidget *createFundBoxes();
};

}  // namespace kv::returns

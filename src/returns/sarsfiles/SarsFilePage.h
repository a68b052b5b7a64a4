#pragma once
// The page "Create SARS File" of the returns dialog: the file name, the
// TEST/LIVE indicator, the starting certificate number and the button
// "Skep SARS lêer" that writes the employer reconciliation file
// (ReconciliationFile.h); the minimum wage per month on the "ETI" page
// that the file's ETI months carry; and, hidden on the "Creator info"
// page, "Bundle Old", which writes the income-tax registration file
// (RegistrationFile.h), and beside it "Bundle Registration", which writes
// the registration bundle (RegistrationBundle.h). Each shows its fault
// list on "Warnings" and the file on "IRP5 / UIF Text files".

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace kv::ui {
class DBComboBox;
}

namespace kv::returns {

struct SarsFilePageControls {
    QWidget *page = nullptr;             // "Create SARS File"
    QWidget *etiPage = nullptr;          // "ETI"
    QWidget *creatorPage = nullptr;      // "Creator info"
    QLineEdit *fileName = nullptr;       // `Edit16`
    QComboBox *period = nullptr;         // `ComboBox3`
    QPlainTextEdit *warnings = nullptr;  // `Memo1`
    QPlainTextEdit *file = nullptr;      // `Memo2`
    // "Druk sertifikate" and "Besigtig sertifikate", enabled by the bundle.
    QPushButton *printCertificates = nullptr;
    QPushButton *viewCertificates = nullptr;
};

class SarsFilePage : public QObject {
    Q_OBJECT
public:
    SarsFilePage(const SarsFilePageControls &controls, QWidget *dialog);

    void SpeedButton4Click();  // "Skep SARS lêer"
    void Button6Click();       // "Bundle Old" (hidden)
    void BitBtn30Click();      // "Bundle Registration"

    QPushButton *SpeedButton4 = nullptr;
    QPushButton *Button6 = nullptr;
    QPushButton *BitBtn30 = nullptr;
    ui::DBComboBox *DBComboBoxIndicator = nullptr;  // `Skepper` `Indikator`
    ui::DBComboBox *DBComboBoxStartNo = nullptr;    // `FIRMA` `IRP5NO`
    QLineEdit *Edit15 = nullptr;                    // "Minimum Wage pm"

private:
    // The return period once the clerk has confirmed, with the typed edits
    // posted; none after No or when no period is chosen (which is said).
    std::optional<QString> confirmedPeriod();
    void postPendingEdits();
    void showResult(const QStringList &faults, const QStringList &lines);
    void refreshTables();
    // What a build wrote, for its closing message.
    struct FileWritten {
        QString path;
        int records = 0;     // the employees' records
        QString contents;    // those records in words
        QString recordName;  // one record, for a file without any
        qsizetype faults = 0;
    };
    // What the file holds, with a warning that names the "Warnings" page
    // when its fault list holds anything; or what is missing from a file
    // without an employee's record.
    void tellDone(const FileWritten &written);

    SarsFilePageControls m_controls;
    QWidget *m_dialog;
};

}  // namespace kv::returns

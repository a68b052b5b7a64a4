#pragma once
// The interview form: per job title (`POSNAAM`) a list of qualities or test
// questions (`VRAELYS`) with their weights; during an interview the
// interviewer notes the answers and gives each a mark out of 10, and the
// calculator turns the marks into the applicant's percentage. The
// interview's header (applicant, interviewer, date, percentage, general
// impressions) lives in the company record, which so holds one interview
// at a time; "Druk" prints the header, the questions with their marks and
// comments, and the percentage. Both tables are the form's own cursors on
// the open payroll. Afrikaans, or English under the English flag.
//
//   TOnderhoud form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QList>

#include <memory>

class QLineEdit;
class QPushButton;

namespace kv::store {
class DataSource;
class Table;
}

namespace kv::employees {
struct EmployeeReport;
}

namespace kv::personnel {

struct InterviewMark {
    double weight;
    double mark;  // out of 10
};
struct InterviewScore {
    double percentage;
    double weightTotal;
};
// The weighted marks as a percentage (0 without weights).
InterviewScore interviewScore(const QList<InterviewMark> &marks);
// The weight total as the form shows it: two decimals, ten characters wide.
QString weightTotalText(double total);

class TOnderhoud : public ui::Form {
    Q_OBJECT
public:
    explicit TOnderhoud(QWidget *parent = nullptr);
    ~TOnderhoud() override;

    void FormCreate();
    void FormDestroy();
    void SpeedButton2Click();   // the calculator
    void Vandagsedatum1Click();  // "Vandag se datum"
    void PrintClick();          // "Druk": the interview through the preview

    // The completed interview as the printout shows it.
    employees::EmployeeReport interviewReport();

    store::Table &jobTitles() { return *m_jobs; }
    store::Table &questions() { return *m_questions; }

    ui::DBEdit *DBEdit1 = nullptr;  // Aansoeker
    ui::DBEdit *DBEdit2 = nullptr;  // Verslagdatum
    ui::DBEdit *DBEdit3 = nullptr;  // Vraesteller
    ui::DBEdit *DBEdit4 = nullptr;  // AansoekerPunt
    ui::DBMemo *DBMemo1 = nullptr;  // Aansoekeropm
    QLineEdit *Edit1 = nullptr;     // the weight total
    ui::DBGrid *DBGrid1 = nullptr;  // job titles
    ui::DBGrid *DBGrid2 = nullptr;  // questions
    QPushButton *SpeedButton2 = nullptr, *BitBtn1 = nullptr, *BitBtnPrint = nullptr;

private:
    void createControls();

    std::unique_ptr<store::Table> m_jobs;
    std::unique_ptr<store::Table> m_questions;
    store::DataSource *m_jobSource = nullptr;
    store::DataSource *m_questionSource = nullptr;
    bool m_openedCompany = false;
    bool m_destroyed = false;
};

}  // namespace kv::personnel

#pragma once
// "Year End Procedure": the year-end dialog `TJaarafsDlg`. The clerk types
// the new year's payroll name; "Proceed with Year End" asks its questions,
// refreshes the company's period dates from the calendar, checks the name
// and makes the new payroll beside the open one (data::runYearEnd), listing
// in "Foute.txt" of the open payroll what could not be carried over. Its
// captions are English always. When a run has passed the last warning the
// dialog closes with YearEndDone() set, and the main window then closes the
// open payroll.

#include "platform/ui/Forms.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kv::payrun {

inline constexpr char kYearEndErrorFile[] = "Foute.txt";

class TJaarafsDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TJaarafsDlg(QWidget *parent = nullptr);  // runs FormCreate

    void FormCreate();
    void BitBtn1Click();  // the year-end procedure
    void Timer1Timer();   // blinks the banner

    bool YearEndDone() const { return m_done; }

    QLabel *Panel2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *CancelBtn = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void createControls();
    bool refreshAndConfirmDates();
    void runPastLastWarning();
    void closingSteps(const QStringList &missing);

    bool m_done = false;
    bool m_bannerRed = false;
    QDate m_firstBegin, m_firstEnd;
};

}  // namespace kv::payrun

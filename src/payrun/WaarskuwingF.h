#pragma once
// "Waarskuwing": the last confirmation before a pay period is posted into
// the permanent history and closed. It names the period with its dates,
// lists every pay sheet marked "Betaal nie" (those are left out of the
// posting) and blinks a warning panel. "Gaan Voort" runs the posting,
// "Kanselleer" leaves without it.
//
// Caller: the pay-sheet form's posting command creates it with its posting
// (TFormbstaat::BitBtn19Click, given the OK button as sender), shows it
// modally and frees it, then reads data::PostingSucceeded: the dialog
// clears it when created, on Cancel and just before the posting starts;
// the posting sets it when it completes. While the posting runs the dialog
// is hidden; it closes when the posting returns, whatever the outcome (an
// error of the posting goes on to the caller's error display). The pay-sheet
// table is left unfiltered.

#include "platform/ui/Forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

namespace kv::store {
class OpenedTables;
}
namespace kv::ui {
class DBText;
}

namespace kv::payrun {

class TWaarskuwingForm : public ui::Form {
    Q_OBJECT
public:
    // The posting of the period; called with the OK button as sender.
    using Posting = std::function<void(QObject *sender)>;

    explicit TWaarskuwingForm(Posting posting, QWidget *parent = nullptr);
    ~TWaarskuwingForm() override;

    void FormCreate();
    void Timer1Timer();
    void OKButtonClick();
    void CancelButtonClick();

    QLabel *Panel2 = nullptr;  // "WAARSKUWING", blinking
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    ui::DBText *DBText1 = nullptr;  // FIRMA `Periode`
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr;  // start date of the period
    QLabel *Label6 = nullptr;
    QLineEdit *Edit2 = nullptr;  // end date of the period
    QLabel *Label7 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;  // "Nommer Naam" of each pay sheet marked "Betaal nie"
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QTimer *Timer1 = nullptr;

private:
    void createControls();
    void ToEng();
    void showPeriodDates();
    void listUnpaid();

    Posting m_posting;
    std::unique_ptr<store::OpenedTables> m_tables;
};

}  // namespace kv::payrun

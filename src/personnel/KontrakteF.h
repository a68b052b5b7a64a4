#pragma once
// The service contracts: the texts of the contracts by type (`DKTipes`) and
// language (`DKTAAL`) in numbered paragraphs (`DKPara`), each employee's
// duties (`PligVer`) and benefits (`Voordele`), and the printed contract of
// the current employee in the current type and language, in English. The
// tables are the data module's, open while the form is.
//
//   TKontrakteForm form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv::store {
class ClientDataSet;
}

namespace kv::report {
class Report;
}

namespace kv::data {
class TFormdata;
}

namespace kv::personnel {

// "Identity Number : ..." when there is one, else "Passport Number : ...",
// else "No Identity/Passport Number".
QString contractIdentityLine(const QString &passport, const QString &id);
// "Commencing on the <day> day of <month> in the year <year>."
QString contractCommencementLine(const QString &day, const QString &month, const QString &year);

// The contract record (`WatInLabelPrint` the commencement line, `IDLabel`
// the identity line, `Label11` the pay per work period), made and filled
// for the current employee.
void fillContractRecord(data::TFormdata &module, store::ClientDataSet &record, const QString &day,
                        const QString &month, const QString &year);
// The contract over the record and the paragraphs of the current type and
// language (the data module's `Table55`).
std::unique_ptr<report::Report> contractLayout(data::TFormdata &module, store::ClientDataSet &record);

class TKontrakteForm : public ui::Form {
    Q_OBJECT
public:
    explicit TKontrakteForm(QWidget *parent = nullptr);
    ~TKontrakteForm() override;

    void FormShow();
    void FormHide();
    void PrintClick();  // "Print"

    QTabWidget *PageControl1 = nullptr;
    ui::DBGrid *DBGrid1 = nullptr;  // employees, duties page
    ui::DBGrid *DBGrid2 = nullptr;  // duties
    ui::DBMemo *DBMemo1 = nullptr;  // benefits
    ui::DBGrid *DBGrid3 = nullptr;  // employees, contracts page
    ui::DBGrid *DBGrid4 = nullptr;  // types
    ui::DBGrid *DBGrid5 = nullptr;  // languages
    ui::DBGrid *DBGrid6 = nullptr;  // paragraphs
    ui::DBMemo *DBMemo2 = nullptr;  // the paragraph's text
    QLineEdit *EditDay = nullptr, *EditMonth = nullptr, *EditYear = nullptr;
    QPushButton *BitBtnPrint = nullptr, *BitBtnDone = nullptr;

    void done(int result) override;

private:
    void createControls();
    QWidget *createDutiesPage();
    QWidget *createContractsPage();
    bool m_hidden = false;
};

}  // namespace kv::personnel

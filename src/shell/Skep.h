#pragma once
// The wizard that creates a new payroll: seven pages collect the company
// details, the first pay period and the first user's password; OK makes a
// new folder under the program folder and fills it from the template set.
// The company details go into a company record of the wizard's own, made
// fresh from the template's defaults each time (TemplateContent.h), and
// from there into the new payroll alone: the template's company record is
// never written, so no payroll starts with another one's name, references,
// bank or country. The new payroll is not opened.
//
// A South African payroll is also asked the SDL and UIF references of the
// files for the tax office (offered as "L" and "U" with the PAYE number's
// nine digits once a valid one is typed); OK refuses a PAYE, SDL or UIF
// reference that the reconciliation file would report as invalid.
//
// The main window creates it, shows it modally and frees it:
//   TSkepDlg dlg(this);
//   dlg.ShowModal();

#include "platform/store/ClientDataSet.h"
#include "platform/store/DataSource.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVariantMap>

#include <memory>

class QFormLayout;

namespace kv::shell {

class TSkepDlg : public ui::Form {
    Q_OBJECT
public:
    explicit TSkepDlg(QWidget *parent = nullptr);
    ~TSkepDlg() override;

    static constexpr int PageCount = 7;

    // The wizard's company record (in memory) and the new payroll's user and
    // period tables.
    std::unique_ptr<store::ClientDataSet> Table1;
    std::unique_ptr<store::Table> Table2;
    std::unique_ptr<store::Table> Table3;
    store::DataSource *DataSource1;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6, *TabSheet7;

    // Page 1: the name and its explanations.
    QLineEdit *Edit1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    // Page 2: the company's name, numbers and tax tables; the SDL and UIF
    // references are shown for South Africa only.
    ui::DBEdit *FirmaNaam, *MaatskappyNo, *LBSnommer, *SDLRefNo, *UIFRefNo, *WVFNommer, *Vraesteller;
    ui::DBComboBox *BelastingTabelle, *Diplomatiek;
    QLabel *DiplomatiekLabel, *DiplomatiekHint;
    // Page 3: address.
    ui::DBEdit *Adreslyn1, *Adreslyn2, *Adreslyn3, *Adreslyn4, *Poskode, *Telefoon, *Faks, *Epos, *Webadres;
    // The captions of the address lines: what the reconciliation file and
    // the company setup take each line for.
    QLabel *AdreslynLabel[4] = {};
    // Page 4: bank.
    ui::DBComboBox *Bankier;
    ui::DBEdit *Banktak, *Bankrek, *Bankadres1, *Bankadres2;
    // Page 5: logo.
    ui::DBImage *DBFirmaLogo;
    QToolButton *SpeedButton3, *SpeedButton4;
    // Page 6: pay period.
    ui::DBComboBox *BetaalPeriode;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    // Page 7: first user.
    QLineEdit *Wagwoord, *Edit2, *Edit3;

    QLabel *StatusLabel;
    QPushButton *BitBtn1, *BitBtn2, *OKBtn, *CancelBtn;

    int Page() const { return m_page; }

    // Handlers.
    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void Edit1KeyPress(QChar key);
    void Edit1KeyUp();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void OKBtnClick();
    void CancelBtnClick();
    void FormClose();
    void ToEng();
    // Copies the template set into the new folder, naming each table in
    // StatusLabel as it goes.
    void CopyTemplateFiles(const QString &payrollFolder);

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPages();
    QWidget *buildNamePage();
    QWidget *buildCompanyPage();
    QWidget *buildAddressPage();
    QWidget *buildBankPage();
    QWidget *buildLogoPage();
    QWidget *buildPeriodPage();
    QWidget *buildPasswordPage();
    void buildButtons();
    ui::DBEdit *dbEdit(QWidget *parent, const char *field);
    ui::DBComboBox *dbList(QWidget *parent, const char *field, const QStringList &items);

    void showPage(int page);
    bool passwordsAccepted();
    bool companyNamed();
    bool referencesAccepted();
    void showCountryBoxes();
    void offerLevyReferences(const QString &paye);
    void startCompanyRecord();
    QVariantMap companyRecord();
    void postPeriodDates();
    bool makePayrollFolder(const QString &folder);
    void fillNewPayroll(const QString &folder);
    void writeFirstUser(const QString &folder);
    void writeFirstPeriod(const QString &folder);
    void writeControlsToRecord();
    void showProgress(const QString &table);

    int m_page = 1;
    bool m_keyRefused = false;
    QFormLayout *m_companyRows = nullptr;
    QString m_payeText;  // the PAYE box's text the SDL and UIF boxes were offered for
};

}  // namespace kv::shell

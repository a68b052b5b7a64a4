#pragma once
// The black-list form: puts a person on the program-wide black list
// (Blacklist.h), shows and edits the list, checks an identity number
// against it and exchanges it as "Afkeur.lys" (to mail to other users) or
// "Afkeur.csv" (opened with the desktop's spreadsheet program), both in
// the program folder. The listing company is the installation's company
// record (`FIRMA` in the program folder). Afrikaans only.
//
// Caller (the main window's "&Black list", after it closed the payroll):
//   TFormSwartlys form(this);
//   form.ShowModal();

#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kv::store {
class DataSource;
class Table;
}

namespace kv::employees {

class BlacklistTable;

class TFormSwartlys : public ui::Form {
    Q_OBJECT
public:
    explicit TFormSwartlys(QWidget *parent = nullptr);
    ~TFormSwartlys() override;

    void FormCreate();
    void FormClose();
    void PlaasOpLysClick();   // "Plaas op lys"
    void InvoerClick();       // "Invoer"
    void UitvoerClick();      // "Bou uitvoer lêer om per epos te versend"
    void ExcelClick();        // "Uitvoer na EXCEL"
    void CheckClick();        // "Check"
    void UitgangClick();      // "&Uitgang"

    store::Table &list();
    store::Table &company() { return *m_company; }

    QTabWidget *PageControl1 = nullptr;
    // The person.
    QLineEdit *EditID = nullptr, *EditVan = nullptr, *EditNaam = nullptr, *EditRede = nullptr;
    QLineEdit *EditAdres1 = nullptr, *EditAdres2 = nullptr, *EditAdres3 = nullptr, *EditPoskode = nullptr;
    // The listing company.
    QDateEdit *DateTimePicker1 = nullptr;
    ui::DBEdit *DBEditFirma = nullptr, *DBEditTelefoon = nullptr, *DBEditFaks = nullptr, *DBEditEpos = nullptr;
    QLineEdit *EditKontak = nullptr, *EditSelfoon = nullptr;
    QPushButton *ButtonPlaas = nullptr, *ButtonInvoer = nullptr, *ButtonUitvoer = nullptr, *ButtonExcel = nullptr,
                *ButtonUitgang = nullptr;
    // "Lys".
    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    // "Toets of ID op lys verskyn".
    QLineEdit *EditToets = nullptr, *EditUitslag = nullptr;
    QPushButton *ButtonCheck = nullptr;

    void done(int result) override;

private:
    void createControls();
    QWidget *createEntryPage();
    QWidget *createListPage();
    QWidget *createCheckPage();
    QString refusal() const;
    QString writeExchangeFile(const QString &name);

    std::unique_ptr<BlacklistTable> m_list;
    std::unique_ptr<store::Table> m_company;
    store::DataSource *m_listSource = nullptr;
    store::DataSource *m_companySource = nullptr;
    bool m_closed = false;
};

}  // namespace kv::employees

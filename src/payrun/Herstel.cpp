#include "payrun/Herstel.h"

#include "data/TaxYear.h"
#include "data/Unitdata.h"
#include "payrun/TaxTableExchange.h"
#include "payrun/TaxAdjust.h"
#include "platform/rtl/TextFile.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/Layouts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::payrun {

namespace {

const QString kWarning = QStringLiteral(
    "Waarskuwing : Vir BELASTING AANPASSING om korrek te werk, moet u seker maak dat slegs die laaste ONTSLAG DATUM  "
    "van elke persoon leeg mag wees. Daar mag nie twee leë ontslagdatum in die periodes indiens tabel hierlangsaan "
    "verskyn nie. ");

const QString kInstructions = QStringLiteral(
    "Verwerking hoef nie eers gedoen te word nie.\n"
    "Slegs die laaste ontslagdatum in die periodes indiens van 'n werknemer mag leeg wees.\n"
    "Kies die periodes vanaf 1 tot en met die huidige periode.\n"
    "Kliek op die berekenknoppie en dan op \"Terug\".\n"
    "Wanneer daarna verwerk word vir die muntontleding, merk LBS af (die verwerking sal anders die aangepaste "
    "bedrag vervang).");

template <typename W>
W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

ui::DBComboBox *choiceBox(const QString &name, const QString &field, const QStringList &items)
{
    auto *box = named(new ui::DBComboBox, name);
    box->addItems(items);
    box->SetDataSource(data::Formdata->DataSource1);
    box->SetDataField(field);
    return box;
}

ui::DBLookupComboBox *periodBox(const QString &name, const QString &field)
{
    auto *box = named(new ui::DBLookupComboBox, name);
    box->SetDataSource(data::Formdata->DataSource1);
    box->SetDataField(field);
    box->SetListSource(data::Formdata->DataSource6);
    box->SetKeyField(QStringLiteral("Periodenr"));
    box->SetListField(QStringLiteral("Periodenr;Begindatum;Einddatum"));
    box->setMaxVisibleItems(15);
    return box;
}

QStringList taxYears()
{
    QStringList years;
    for (int year = 2021; year <= data::kNewestTaxYear; ++year)
        years << QString::number(year);
    return years;
}

}  // namespace

TFormherstel::TFormherstel(QWidget *parent, const QString &libraryPath)
    : ui::Form(parent), m_library(libraryPath.isEmpty() ? taxTablesLibraryPath() : libraryPath)
{
    createControls();
    FormCreate();
}

void TFormherstel::createControls()
{
    data::TFormdata &fd = *data::Formdata;
    SetCaption(QStringLiteral("BELASTING AANPASSING / BELASTING KOMPENSASIE"));
    Label7 = named(new QLabel(kWarning), QStringLiteral("Label7"));
    Label7->setWordWrap(true);
    DBText1 = named(new ui::DBText, QStringLiteral("DBText1"));
    DBText1->SetDataSource(fd.DataSource16);
    DBText1->SetDataField(QStringLiteral("Nommer"));
    DBText2 = named(new ui::DBText, QStringLiteral("DBText2"));
    DBText2->SetDataSource(fd.DataSource16);
    DBText2->SetDataField(QStringLiteral("Naam"));
    DBNavigator2 = named(new ui::DBNavigator, QStringLiteral("DBNavigator2"));
    DBNavigator2->SetDataSource(fd.DataSource16);
    DBNavigator2->SetVisibleButtons(ui::NavigateButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast));
    DBGrid1 = named(new ui::DBGrid, QStringLiteral("DBGrid1"));
    DBGrid1->SetDataSource(fd.Ontslagsource);
    DBGrid1->SetColumns({ui::GridColumn(QStringLiteral("Indiensdatum"), QString()),
                         ui::GridColumn(QStringLiteral("Ontslagdatum"), QString())});

    auto *group = named(new QGroupBox(QStringLiteral("Belasting Kompensasie")), QStringLiteral("GroupBox1"));
    DBLookupComboBox1 = periodBox(QStringLiteral("DBLookupComboBox1"), QStringLiteral("BPeriode"));
    DBLookupComboBox2 = periodBox(QStringLiteral("DBLookupComboBox2"), QStringLiteral("EPeriode"));
    DBComboBox1 = choiceBox(QStringLiteral("DBComboBox1"), QStringLiteral("BelastingTabelle"),
                            {QStringLiteral("R.S.A."), QStringLiteral("Namibia"), QStringLiteral("Swaziland")});
    DBComboBox2 = choiceBox(QStringLiteral("DBComboBox2"), QStringLiteral("Belastingjaar"), taxYears());
    DBComboBox3 = choiceBox(QStringLiteral("DBComboBox3"), QStringLiteral("BetaalPeriode"),
                            {QStringLiteral("Jaarliks"), QStringLiteral("Maandeliks"), QStringLiteral("Vier Weekliks"),
                             QStringLiteral("Drie Weekliks"), QStringLiteral("Twee Weekliks"),
                             QStringLiteral("Weekliks"), QStringLiteral("Daagliks")});
    DBNavigator1 = named(new ui::DBNavigator, QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(fd.DataSource1);
    DBNavigator1->SetVisibleButtons(ui::NavigateButtons(ui::nbFirst | ui::nbPost | ui::nbCancel));
    auto *example = named(new QLabel(QStringLiteral(
                              "Belastingjaar 2006 is vanaf 1 Maart 2005 tot 28 Februarie 2006.\n"
                              "Belastingjaar 2007 is vanaf 1 Maart 2006 tot 28 Februarie 2007.")),
                          QStringLiteral("Label4"));
    SpeedButton9 = named(new QPushButton(QStringLiteral("BEREKEN VIR HUIDIGE FINANSIëLE JAAR")),
                         QStringLiteral("SpeedButton9"));
    SpeedButton9->setToolTip(QStringLiteral("Vir gebruik om huidige periode in ag te neem"));
    SpeedButton1 = named(new QPushButton(QStringLiteral("BEREKEN VIR VOORIGE FINANSIëLE JAAR")),
                         QStringLiteral("SpeedButton1"));
    Memo1 = named(new QPlainTextEdit(kInstructions), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Button1 = named(new QPushButton(QStringLiteral("Besigtig Belasting aanpassingsverslag")), QStringLiteral("Button1"));
    Button1->setEnabled(false);
    Memo2 = named(new QPlainTextEdit, QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));  // the report's columns line up
    BitBtn1 = named(new QPushButton(QStringLiteral("Terug")), QStringLiteral("BitBtn1"));

    auto *settings = new QGridLayout(group);
    const std::pair<const char *, QWidget *> rows[] = {{"Beginperiode", DBLookupComboBox1},
                                                       {"Eindperiode", DBLookupComboBox2},
                                                       {"Tabelle", DBComboBox1},
                                                       {"Belasting jaar", DBComboBox2},
                                                       {"Betaal periode", DBComboBox3}};
    int row = 0;
    for (const auto &[caption, box] : rows) {
        settings->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        settings->addWidget(box, row++, 1);
    }
    settings->addWidget(DBNavigator1, row++, 0, 1, 2);
    settings->addWidget(example, row++, 0, 1, 2);
    settings->addWidget(SpeedButton9, row++, 0, 1, 2);
    settings->addWidget(SpeedButton1, row++, 0, 1, 2);
    settings->addWidget(Memo1, row++, 0, 1, 2);
    settings->addWidget(named(new QLabel(QStringLiteral("Aanpassing.txt")), QStringLiteral("Label5")), row++, 0);
    settings->addWidget(Button1, row++, 0, 1, 2);

    auto *employee = new QVBoxLayout;
    auto *who = new QHBoxLayout;
    who->addWidget(DBText1);
    who->addWidget(DBText2, 1);
    employee->addWidget(Label7);
    employee->addLayout(who);
    employee->addWidget(DBNavigator2);
    employee->addWidget(DBGrid1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(employee, 1);
    top->addWidget(group, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(named(new QLabel(QStringLiteral("Aanpassing.txt = Verslag")), QStringLiteral("Label6")));
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addWidget(Memo2, 2);
    layout->addLayout(bottom);
    resize(ui::sizeOnScreen(*this, QSize(1000, 720)));

    ui::connectGuarded(SpeedButton9, &QPushButton::clicked, this, &TFormherstel::SpeedButton9Click);
    ui::connectGuarded(SpeedButton1, &QPushButton::clicked, this, &TFormherstel::SpeedButton1Click);
    ui::connectGuarded(Button1, &QPushButton::clicked, this, &TFormherstel::Button1Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormherstel::BitBtn1Click);
}

void TFormherstel::FormCreate()
{
    data::TFormdata &fd = *data::Formdata;
    for (store::Table *t : {fd.Tablemagt, fd.Table6, fd.TableOntslag})
        if (!t->Active())
            t->Open();
}

void TFormherstel::calculate(bool currentYear)
{
    const QString question = currentYear ? QStringLiteral("Doen belasting aanpassing ?")
                                         : QStringLiteral("Bepaal belasting tekorte/oorskotte ?");
    if (ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    Button1->setEnabled(true);
    runTaxAdjustment(*data::Formdata, currentYear ? AdjustmentYear::Current : AdjustmentYear::Previous, m_library);
    ui::ShowMessage(QStringLiteral("Done"));
}

void TFormherstel::SpeedButton9Click() { calculate(true); }

void TFormherstel::SpeedButton1Click() { calculate(false); }

void TFormherstel::Button1Click()
{
    Memo2->clear();
    Memo2->setPlainText(rtl::ReadTextFile(QString::fromLatin1(kAdjustmentReportFile)).join(QLatin1Char('\n')));
}

void TFormherstel::BitBtn1Click()
{
    store::Table &sheets = *data::Formdata->Table16;
    if (sheets.Active())
        sheets.First();
    SetModalResult(ui::mrOk);
}

}  // namespace kv::payrun

#include "setup/UnitGeneralSetup.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

std::vector<store::Table *> listTables()
{
    data::TFormdata &dm = *data::Formdata;
    return {dm.Table4, dm.Table7, dm.Table8, dm.Table9};
}

}  // namespace

TFormGeneralSetup::TFormGeneralSetup(QWidget *parent) : ui::Form(parent)
{
    FormCreate();
}

TFormGeneralSetup::~TFormGeneralSetup()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormGeneralSetup::addPage(const QString &title, const QStringList &notes, store::DataSource *source,
                                const QList<ui::GridColumn> &columns, ui::DBGrid *&grid,
                                ui::DBNavigator *&navigator, QPushButton *&close)
{
    auto *page = new QWidget(PageControl1);
    auto *layout = new QVBoxLayout(page);
    for (const QString &note : notes) {
        auto *label = new QLabel(note, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    grid = new ui::DBGrid(page);
    grid->SetDataSource(source);
    grid->SetColumns(columns);
    layout->addWidget(grid, 1);
    navigator = new ui::DBNavigator(page);
    navigator->SetDataSource(source);
    navigator->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbInsert |
                                 ui::nbDelete | ui::nbPost);
    layout->addWidget(navigator);
    close = new QPushButton(QStringLiteral("Close"), page);
    ui::connectGuarded(close, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
    layout->addWidget(close, 0, Qt::AlignRight);
    PageControl1->addTab(page, title);
}

void TFormGeneralSetup::FormCreate()
{
    setObjectName(QStringLiteral("FormGeneralSetup"));
    SetCaption(QStringLiteral("General Setup"));
    for (store::Table *table : listTables())
        table->Open();

    data::TFormdata &dm = *data::Formdata;
    PageControl1 = new QTabWidget(this);
    addPage(QStringLiteral("Work Groups"),
            {QStringLiteral("Each worker must be linked to a WORK GROUP. Pay slips and attendance registers are "
                            "printed per work group.")},
            dm.DataSource4, {{QStringLiteral("Werkspan"), QStringLiteral("Work Group")}}, DBGrid1, DBNavigator1,
            BitBtn1);
    addPage(QStringLiteral("Banks"),
            {QStringLiteral("Setup of Banks."),
             QStringLiteral("Workers paid by BANK TRANSFER must be linked to a bank.")},
            dm.DataSource7, {{QStringLiteral("Bank"), QString()}}, DBGrid2, DBNavigator2, BitBtn2);
    addPage(QStringLiteral("Grades"),
            {QStringLiteral("Optional field."),
             QStringLiteral("Grade your Workers. Examples: Schooled, Unschooled, Half Schooled")},
            dm.DataSource8,
            {{QStringLiteral("Gradering"), QStringLiteral("Grade")},
             {QStringLiteral("Omskrywing"), QStringLiteral("Description")}},
            DBGrid3, DBNavigator3, BitBtn3);
    addPage(QStringLiteral("Departments"),
            {QStringLiteral("Optional field."),
             QStringLiteral("Costing can be done per Department. Examples: Production, Admin, Labour, etc.")},
            dm.DataSource9, {{QStringLiteral("Departement"), QStringLiteral("Department")}}, DBGrid4,
            DBNavigator4, BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
}

void TFormGeneralSetup::FormClose()
{
    m_closed = true;
    // A cell still being typed in writes its text, as leaving it would.
    if (QWidget *editor = focusWidget())
        editor->clearFocus();
    // The tables are closed also when a post fails (the failure is shown).
    struct CloseAll {
        ~CloseAll()
        {
            for (store::Table *table : listTables())
                table->Close();
        }
    } closeAll;
    for (store::Table *table : listTables())
        if (table->State() == store::DataSetState::Edit || table->State() == store::DataSetState::Insert)
            table->Post();
}

void TFormGeneralSetup::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

}  // namespace kv::setup

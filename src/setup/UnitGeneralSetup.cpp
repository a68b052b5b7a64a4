#include "setup/UnitGeneralSetup.h"

#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Each list's table, the field that names a row, and what a row is.
struct NamedList {
    store::Table *table;
    QString nameField;
    QString what;
};

std::vector<NamedList> namedLists()
{
    data::TFormdata &dm = *data::Formdata;
    return {{dm.Table4, QStringLiteral("Werkspan"), QStringLiteral("work group")},
            {dm.Table7, QStringLiteral("Bank"), QStringLiteral("bank")},
            {dm.Table8, QStringLiteral("Gradering"), QStringLiteral("grade")},
            {dm.Table9, QStringLiteral("Departement"), QStringLiteral("department")}};
}

std::vector<store::Table *> listTables()
{
    std::vector<store::Table *> tables;
    for (const NamedList &list : namedLists())
        tables.push_back(list.table);
    return tables;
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
    // The new row is typed into at once: the grid takes the keys.
    ui::DBGrid *typedInto = grid;
    navigator->OnClick = [typedInto](ui::NavigateBtn button) {
        if (button == ui::nbInsert)
            typedInto->setFocus();
    };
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
    refuseRowsWithoutName();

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
    // Each page's keys go to its grid.
    DBGrid1->setFocus();
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        ui::DBGrid *const grids[] = {DBGrid1, DBGrid2, DBGrid3, DBGrid4};
        if (page >= 0 && page < 4)
            grids[page]->setFocus();
    });
}

// A row is stored only with its name: a row posted without one (by the
// navigator, by moving to another row or by closing the form) is refused
// with a message. While the form is open the rule stands before the
// table's own BeforePost, which closing the form puts back.
void TFormGeneralSetup::refuseRowsWithoutName()
{
    for (const NamedList &list : namedLists()) {
        store::Table *table = list.table;
        m_ownBeforePost.emplace_back(table, table->BeforePost);
        table->BeforePost = [this, list, own = table->BeforePost](store::DataSet &ds) {
            if (ds.FieldByName(list.nameField).AsString().trimmed().isEmpty()) {
                ui::MessageDlg(m_closed ? QStringLiteral("A %1 without a name is not stored.").arg(list.what)
                                        : QStringLiteral("A %1 without a name cannot be stored: type its name, "
                                                         "or delete the row.")
                                              .arg(list.what),
                               ui::mtError, ui::mbOK);
                Abort();
            }
            if (own)
                own(ds);
        };
    }
}

void TFormGeneralSetup::FormClose()
{
    m_closed = true;
    // A cell still being typed in writes its text, as leaving it would.
    if (QWidget *editor = focusWidget())
        editor->clearFocus();
    // The tables are closed, with their own BeforePost back, also when a
    // post fails (the failure is shown).
    struct CloseAll {
        TFormGeneralSetup &form;
        ~CloseAll()
        {
            for (store::Table *table : listTables())
                table->Close();
            for (auto &[table, own] : form.m_ownBeforePost)
                table->BeforePost = own;
            form.m_ownBeforePost.clear();
        }
    } closeAll{*this};
    for (store::Table *table : listTables()) {
        if (table->State() != store::DataSetState::Edit && table->State() != store::DataSetState::Insert)
            continue;
        try {
            table->Post();
        } catch (const AbortError &) {
            table->Cancel();  // a row refused without its name (the message said so) is dropped
        }
    }
}

void TFormGeneralSetup::done(int result)
{
    if (!m_closed)
        FormClose();
    ui::Form::done(result);
}

}  // namespace kv::setup

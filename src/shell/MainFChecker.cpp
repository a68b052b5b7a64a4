#include "shell/MainFChecker.h"

#include "data/Globals.h"
#include "data/PayrollFolders.h"
#include "data/repair/TableRepair.h"
#include "platform/rtl/Errors.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "platform/ui/ProgressForm.h"
#include "platform/ui/WaitCursor.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::shell {

using ui::connectGuarded;

namespace {

QTreeWidget *reportView(const QString &name, const QStringList &headers, const QList<int> &widths, QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setHeaderLabels(headers);
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < widths.size(); ++i)
        view->header()->resizeSection(i, widths[i]);
    return view;
}

QString companyName(const QString &folder)
{
    store::Table firma;
    firma.SetDatabaseName(folder);
    firma.SetTableName(QStringLiteral("FIRMA"));
    firma.Open();
    firma.First();
    const QString name = firma.IsEmpty() ? QString() : firma.FieldByName(QStringLiteral("FirmaNaam")).AsString();
    firma.Close();
    return name;
}

}  // namespace

TMainFormChecker::TMainFormChecker(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("MainFormChecker"));
    SetCaption(QStringLiteral("Key Violation Checker"));
    StelList = reportView(QStringLiteral("StelList"), {QStringLiteral("Naam"), QStringLiteral("Firmanaam")}, {100, 200},
                          this);
    PathEdit = new QLineEdit(this);
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    Errors = reportView(QStringLiteral("Errors"),
                        {QStringLiteral("Table"), QStringLiteral("Error"), QStringLiteral("Details")}, {250, 100, 300},
                        this);
    CheckButton = new QPushButton(QStringLiteral("Check"), this);
    CheckButton->setObjectName(QStringLiteral("CheckButton"));
    Button1 = new QPushButton(QStringLiteral("Fix"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    ExitButton = new QPushButton(QStringLiteral("Exit"), this);
    ExitButton->setObjectName(QStringLiteral("ExitButton"));
    SetCancelButton(ExitButton);
    P = new ui::ProgressBar(this);
    P->setObjectName(QStringLiteral("P"));
    P->SetPosition(0);

    auto *col = new QVBoxLayout(this);
    col->addWidget(new QLabel(QStringLiteral("Select the payroll with the key violation  error"), this));
    col->addWidget(StelList);
    col->addWidget(new QLabel(QStringLiteral("Payroll selected above"), this));
    col->addWidget(PathEdit);
    col->addWidget(Errors, 1);
    col->addWidget(P);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {CheckButton, Button1, ExitButton})
        buttons->addWidget(b);
    col->addLayout(buttons);
    resize(720, 520);

    connectGuarded(StelList, &QTreeWidget::itemSelectionChanged, this, &TMainFormChecker::StelListClick);
    connectGuarded(CheckButton, &QPushButton::clicked, this, &TMainFormChecker::CheckButtonClick);
    connectGuarded(Button1, &QPushButton::clicked, this, &TMainFormChecker::Button1Click);
    connectGuarded(ExitButton, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
    FormCreate();
}

void TMainFormChecker::FormCreate()
{
    PathEdit->setText(QDir(data::ProgramFolder).path() + QLatin1Char('/'));
    for (const data::PayrollFolderEntry &entry : data::payrollFolders(data::ProgramFolder)) {
        QString company;
        if (entry.problem.isEmpty())
            company = companyName(QDir(data::ProgramFolder).filePath(entry.name));
        else
            company = entry.problem;
        new QTreeWidgetItem(StelList, {entry.name, company});
    }
}

void TMainFormChecker::StelListClick()
{
    const QTreeWidgetItem *item = StelList->currentItem();
    if (!item || !item->isSelected())
        return;
    PathEdit->setText(QDir(data::ProgramFolder).filePath(item->text(0)) + QLatin1Char('/'));
}

QString TMainFormChecker::folder() const
{
    return QDir::cleanPath(PathEdit->text().trimmed());
}

void TMainFormChecker::CheckButtonClick()
{
    Errors->clear();
    const ui::WaitCursor wait;
    for (const data::TableCheckResult &result : data::checkTables(folder())) {
        new QTreeWidgetItem(Errors, {result.table, result.problem.isEmpty() ? QString() : QStringLiteral("Error"),
                                     result.problem});
    }
}

void TMainFormChecker::Button1Click()
{
    QTreeWidgetItem *item = Errors->currentItem();
    if (!item || !item->isSelected())
        return;
    const ui::WaitCursor wait;
    P->SetMax(1);
    P->SetPosition(0);
    const qint64 rows = data::rebuildTable(folder(), item->text(0));
    P->SetPosition(1);
    item->setText(1, QString());
    item->setText(2, QStringLiteral("Rebuilt with %1 rows; the database before it is %2")
                         .arg(rows)
                         .arg(data::rebuildCopyPath(folder())));
    P->SetPosition(0);
}

}  // namespace kv::shell

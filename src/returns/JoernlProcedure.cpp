// The "IRP5 Procedure" page of the history and returns dialog: a column of
// buttons, each opening one of the tax authority's procedure documents
// shipped in the program folder (the certificate pages add "Clear
// Warnings"); and the monthly ETI lists of the "ETI" page's menu.

#include "returns/Joernl.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/os/Os.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "returns/ReturnHelpers.h"

#include <QDate>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kv::returns {

void TTabbedJoernaalDlg::createIrp5ProcedurePage()
{
    auto *layout = new QVBoxLayout(TabSheet9);
    auto *scroll = new QScrollArea(TabSheet9);
    scroll->setWidgetResizable(true);
    auto *column = new QWidget(scroll);
    auto *buttons = new QVBoxLayout(column);
    for (const ProcedureDocument &d : procedureDocuments()) {
        auto *button = new QPushButton(QString::fromLatin1(d.caption), column);
        button->setObjectName(QString::fromLatin1(d.button));
        const QString document = QString::fromLatin1(d.document);
        connect(button, &QPushButton::clicked, this,
                [this, document] { ui::guarded(this, [&] { openProcedureDocument(document); }); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    scroll->setWidget(column);
    layout->addWidget(scroll);
    auto *note = new QLabel(
        QStringLiteral("If a button does not open its document, the PDF file is in the program's folder."), TabSheet9);
    note->setObjectName(QStringLiteral("Label125"));
    note->setWordWrap(true);
    layout->addWidget(note);
    RichEdit1 = new QPlainTextEdit(TabSheet9);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->hide();
    layout->addWidget(RichEdit1);
}

// The "ETI" page: the ETI rows of the pay sheet on show, and the menu that
// lists one calendar month's ETI of every pay sheet.
void TTabbedJoernaalDlg::createEtiExportPage(QWidget *page)
{
    DBGrid8 = new ui::DBGrid(page);
    DBGrid8->setObjectName(QStringLiteral("DBGrid8"));
    DBGrid8->SetDataSource(data::fd().DS_ETI);
    QList<ui::GridColumn> columns;
    for (const char *field : {"No", "Month", "Gross", "Minimum", "ETI", "StartPer", "EndPer", "DisQ", "MNo"})
        columns << ui::GridColumn(QString::fromLatin1(field), QString::fromLatin1(field), true);
    DBGrid8->SetColumns(columns);
    DBGrid8->SetReadOnly(true);
    auto *layout = qobject_cast<QVBoxLayout *>(page->layout());
    (layout ? layout : new QVBoxLayout(page))->addWidget(DBGrid8);
    PopupMenu6 = new QMenu(this);
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    for (int month = 1; month <= 12; ++month) {
        const QString name = QLocale(QLocale::English).standaloneMonthName(month, QLocale::ShortFormat);
        QAction *item = PopupMenu6->addAction(QStringLiteral("Export ") + name);
        item->setObjectName(QStringLiteral("Export") + name + QStringLiteral("1"));
        ui::connectGuarded(item, &QAction::triggered, this, [this, month] { exportEtiMonth(month); });
    }
    DBGrid8->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid8, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu6->popup(DBGrid8->viewport()->mapToGlobal(at)); });
}

// The help note of "Creator info" behind its "i" button.
void TTabbedJoernaalDlg::createCreatorHelp()
{
    BitBtn45 = new QPushButton(QStringLiteral("i"), TabSheet12);
    BitBtn45->setObjectName(QStringLiteral("BitBtn45"));
    BitBtn45->setToolTip(QStringLiteral("More information on daily worked hours"));
    BitBtn45->setFixedWidth(BitBtn45->fontMetrics().horizontalAdvance(QStringLiteral("  i  ")) + 16);
    Memo11 = new QPlainTextEdit(TabSheet12);
    Memo11->setObjectName(QStringLiteral("Memo11"));
    Memo11->setReadOnly(true);
    Memo11->setPlainText(QStringLiteral("HULP SKERM\n\n\nDIPLOMATIEKE VRYWARING\nSien werknemersbelasting IRP 10(a)"));
    Memo11->setStyleSheet(QStringLiteral("background-color: silver;"));
    Memo11->hide();
    if (auto *form = qobject_cast<QFormLayout *>(TabSheet12->layout())) {
        form->addRow(BitBtn45);
        form->addRow(Memo11);
    } else {
        auto *box = qobject_cast<QBoxLayout *>(TabSheet12->layout());
        if (!box)
            box = new QVBoxLayout(TabSheet12);
        box->addWidget(BitBtn45, 0, Qt::AlignLeft | Qt::AlignTop);
        box->addWidget(Memo11);
        box->addStretch();
    }
    ui::connectGuarded(BitBtn45, &QPushButton::clicked, this, &TTabbedJoernaalDlg::BitBtn45Click);
}

void TTabbedJoernaalDlg::BitBtn45Click()
{
    Memo11->setVisible(Memo11->isHidden());
}

// "Set Period for Aug 2013" on the tax period's last day: the return of
// August 2013, which starts on 1 March as every tax period does.
void TTabbedJoernaalDlg::createSetPeriodMenu(QWidget *lastDay)
{
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *item = PopupMenu3->addAction(QStringLiteral("Set Period for Aug 2013"));
    item->setObjectName(QStringLiteral("SetPeriodforAug20131"));
    ui::connectGuarded(item, &QAction::triggered, this, &TTabbedJoernaalDlg::SetPeriodforAug20131Click);
    lastDay->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lastDay, &QWidget::customContextMenuRequested, this,
            [this, lastDay](const QPoint &at) { PopupMenu3->popup(lastDay->mapToGlobal(at)); });
}

void TTabbedJoernaalDlg::SetPeriodforAug20131Click()
{
    store::Table &creator = *data::fd().Table45;
    creator.Open();
    creator.Edit();
    creator.FieldByName(QStringLiteral("FindatumLaaste")).SetValue(QDate(2013, 8, 31));
    creator.FieldByName(QStringLiteral("FindatumEerste")).SetValue(QDate(2013, 3, 1));
    creator.Post();
}

// A missing document or one without a viewer changes nothing; the page's
// note tells the clerk where the documents lie.
void TTabbedJoernaalDlg::openProcedureDocument(const QString &document)
{
    os::OpenWithDesktop(QDir(data::ProgramFolder).filePath(document));
}

void TTabbedJoernaalDlg::exportEtiMonth(int month)
{
    const QString path = writeEtiMonthList(data::fd(), month, data::payrollFolder());
    const bool opened = os::OpenWithDesktop(path);
    ui::ShowMessage(QStringLiteral("Filename: ") + etiMonthFileName(month));
    if (!opened)
        ui::ShowMessage(QStringLiteral("The file %1 could not be opened.").arg(QDir::toNativeSeparators(path)));
}

}  // namespace kv::returns

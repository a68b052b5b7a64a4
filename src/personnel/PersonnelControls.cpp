/*
 * Builds the widgets of the personnel dialogs and opens and closes the tables behind them. A
 * builder makes its widget a child of the given parent, which then owns it, gives it an object
 * name and, where it shows data, binds it to a source or field; placing it in a layout is left to
 * the caller. The table helpers form a pair: one list serves both, run forwards to open and
 * backwards to close.
 */
#include "personnel/PersonnelControls.h"

#include "data/Globals.h"
#include "platform/store/Table.h"
#include "platform/ui/ErrorDisplay.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::personnel {

// The flag is read at each call, so a caption already set does not follow a later change of
// language by itself.
QString inLanguage(const QString &afrikaans, const QString &english)
{
    return data::mainWindow().Eng() ? english : afrikaans;
}

ui::DBGrid *grid(QWidget *parent, const QString &name, store::DataSource *source,
                 const QList<ui::GridColumn> &columns, bool readOnly)
{
    auto *g = new ui::DBGrid(parent);
    g->setObjectName(name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    g->SetReadOnly(readOnly);
    return g;
}

ui::DBNavigator *navigator(QWidget *parent, const QString &name, store::DataSource *source,
                           ui::NavigateButtons buttons)
{
    auto *n = new ui::DBNavigator(parent);
    n->setObjectName(name);
    n->SetDataSource(source);
    n->SetVisibleButtons(buttons);
    return n;
}

ui::DBEdit *dbEdit(QWidget *parent, const QString &name, store::DataSource *source, const QString &field)
{
    auto *e = new ui::DBEdit(parent);
    e->setObjectName(name);
    e->SetDataSource(source);
    e->SetDataField(field);
    return e;
}

ui::DBMemo *dbMemo(QWidget *parent, const QString &name, store::DataSource *source, const QString &field)
{
    auto *m = new ui::DBMemo(parent);
    m->setObjectName(name);
    m->SetDataSource(source);
    m->SetDataField(field);
    return m;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

Help help(QWidget *parent, const QString &name, const QString &text)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setPlainText(text);
    memo->setVisible(false);
    auto *toggle = button(parent, name + QStringLiteral("Button"), QStringLiteral("?"));
    // Room for two question marks plus 16 pixels keeps this one-character button narrow.
    toggle->setFixedWidth(toggle->fontMetrics().horizontalAdvance(QStringLiteral("??")) + 16);
    ui::connectGuarded(toggle, &QPushButton::clicked, toggle, [memo] { memo->setVisible(!memo->isVisible()); });
    return {memo, toggle};
}

void openTables(const std::vector<store::Table *> &tables)
{
    for (store::Table *t : tables)
        if (!t->Active())
            t->Open();
}

void closeTables(const std::vector<store::Table *> &tables)
{
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        store::Table *t = *it;
        if (!t->Active())
            continue;
        // A record still being edited or inserted is stored first. If Post throws, the loop ends
        // there: this table and those before it in the list stay open.
        if (t->State() != store::DataSetState::Browse)
            t->Post();
        t->Close();
    }
}

SideColumn sideColumn(QWidget *parent, store::DataSource *employees, const QString &closeCaption)
{
    constexpr QSize kPhoto(100, 120);
    auto *photo = new ui::DBImage(parent);
    photo->setObjectName(QStringLiteral("DBImage1"));
    photo->SetDataSource(employees);
    photo->SetDataField(QStringLiteral("FotoKlein"));
    photo->SetStretch(true);
    photo->setFixedSize(kPhoto);
    photo->setFrameShape(QFrame::Box);
    QPushButton *close = button(parent, QStringLiteral("BitBtnDone"), closeCaption);
    // The layout has no parent yet, so the caller must add it to the dialog's own layout. The
    // stretch takes the spare height between photo and button.
    auto *layout = new QVBoxLayout;
    layout->addWidget(photo);
    layout->addStretch();
    layout->addWidget(close);
    return {layout, photo, close};
}

}  // namespace kv::personnel

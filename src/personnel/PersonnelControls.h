#pragma once
// The small pieces the personnel dialogs build their pages from: grids and
// navigators on a data source, a help text that a "?" button shows and
// hides, and captions chosen by the main window's English flag.

#include "platform/ui/DataControls.h"

#include <QString>

#include <vector>

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kv::store {
class Table;
}

namespace kv::personnel {

// The caption for the language the program runs in.
QString inLanguage(const QString &afrikaans, const QString &english);

ui::DBGrid *grid(QWidget *parent, const QString &name, store::DataSource *source,
                 const QList<ui::GridColumn> &columns, bool readOnly);
ui::DBNavigator *navigator(QWidget *parent, const QString &name, store::DataSource *source,
                           ui::NavigateButtons buttons);
ui::DBEdit *dbEdit(QWidget *parent, const QString &name, store::DataSource *source, const QString &field);
ui::DBMemo *dbMemo(QWidget *parent, const QString &name, store::DataSource *source, const QString &field);
QPushButton *button(QWidget *parent, const QString &name, const QString &caption);

// A read-only help text, hidden, and the "?" button that shows or hides it.
struct Help {
    QPlainTextEdit *text;
    QPushButton *button;
};
Help help(QWidget *parent, const QString &name, const QString &text);

// Opens those of the tables that are closed, in the order given (masters
// first).
void openTables(const std::vector<store::Table *> &tables);
// Stores a pending edit of each open table and closes it, the last first.
void closeTables(const std::vector<store::Table *> &tables);

// The column beside a dialog's notebook: the current employee's small
// photo at the top and the closing button at the foot.
struct SideColumn {
    QBoxLayout *layout;
    ui::DBImage *photo;
    QPushButton *close;
};
SideColumn sideColumn(QWidget *parent, store::DataSource *employees, const QString &closeCaption);

inline constexpr ui::NavigateButtons kBrowse = ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast;
inline constexpr ui::NavigateButtons kAllButtons = kBrowse | ui::nbInsert | ui::nbDelete | ui::nbEdit | ui::nbPost
                                                   | ui::nbCancel | ui::nbRefresh;

}  // namespace kv::personnel

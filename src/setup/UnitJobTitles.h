#pragma once
// The form "Job Titles": the positions POSNAAM (the data module's
// `Table10`) in a read-only grid, with an add panel of plain boxes and an
// edit panel bound to the current job title; only one panel shows at a
// time. Creating the form opens the table; closing it, however it is
// closed, posts a pending edit and closes the table. English only.
//
// Caller (the setup hub's "Job Titles Setup"):
//   TFormJobTitles form(this);
//   form.ShowModal();

#include "platform/store/DataSetGuards.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::setup {

class TFormJobTitles : public ui::Form {
    Q_OBJECT
public:
    explicit TFormJobTitles(QWidget *parent = nullptr);
    ~TFormJobTitles() override;

    void FormCreate();
    void FormClose();
    void ButtonAddClick();     // "Add": shows the add panel
    void ButtonEditClick();    // "Edit": shows the edit panel
    void ButtonDeleteClick();  // "Delete": asks, then deletes the current job title
    void AddCancelClick();     // add panel "Cancel"
    void AddAddClick();        // add panel "Add": the new job title
    void EditPostClick();      // edit panel "Post"
    void EditCancelClick();    // edit panel "Cancel"

    ui::DBGrid *DBGrid1 = nullptr;
    ui::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *ButtonAdd = nullptr, *ButtonDelete = nullptr, *ButtonEdit = nullptr, *ButtonHelp = nullptr;
    QPushButton *BitBtn1 = nullptr;  // closes

    QFrame *PanelAdd = nullptr;
    QLineEdit *Edit1 = nullptr;  // "Job Title: "
    QLineEdit *Edit2 = nullptr;  // "Days or Hours per Pay Period: "
    QLineEdit *Edit3 = nullptr;  // "Daily or Hourly rate: "
    QPlainTextEdit *Memo1 = nullptr;  // "Description: "
    QPushButton *AddCancel = nullptr, *AddAdd = nullptr;

    QFrame *PanelEdit = nullptr;
    ui::DBEdit *DBEdit1 = nullptr;  // `Posbenaming`
    ui::DBEdit *DBEdit2 = nullptr;  // `Ure`
    ui::DBEdit *DBEdit3 = nullptr;  // `Uurtarief`
    ui::DBMemo *DBMemo1 = nullptr;  // `Omskrywing`
    QPushButton *EditCancel = nullptr, *EditPost = nullptr;

    void done(int result) override;

private:
    void createControls();
    QFrame *createPanel(const QString &name, QWidget *fields[4], QPushButton *&cancel, QPushButton *&accept,
                        const QString &acceptText);
    void clearAddPanel();
    bool m_closed = false;
    store::OpenedTables m_tables;  // the positions table, while the form is open
};

}  // namespace kv::setup

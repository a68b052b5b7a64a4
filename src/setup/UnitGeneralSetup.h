#pragma once
// The form "General Setup": the lists the employee file offers, one page
// each with an editable grid, a navigator and a close button: the work
// groups (WSPAN, `Table4`), the banks (BANK, `Table7`), the grades (GRAD,
// `Table8`) and the departments (DEPT, `Table9`). Creating the form opens
// the four tables; closing it, however it is closed, posts a row still
// being edited or inserted in any of them and closes all four. A row
// without its name (the work group, bank, grade or department) is refused
// with a message, and dropped when the form closes. English only.
//
// Caller (the setup hub's "General Setup"):
//   TFormGeneralSetup form(this);
//   form.ShowModal();

#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/Forms.h"

#include <QPushButton>
#include <QTabWidget>

#include <utility>
#include <vector>

namespace kv::setup {

class TFormGeneralSetup : public ui::Form {
    Q_OBJECT
public:
    explicit TFormGeneralSetup(QWidget *parent = nullptr);
    ~TFormGeneralSetup() override;

    void FormCreate();
    void FormClose();

    QTabWidget *PageControl1 = nullptr;  // "Work Groups", "Banks", "Grades", "Departments"
    ui::DBGrid *DBGrid1 = nullptr;       // work groups
    ui::DBGrid *DBGrid2 = nullptr;       // banks
    ui::DBGrid *DBGrid3 = nullptr;       // grades
    ui::DBGrid *DBGrid4 = nullptr;       // departments
    ui::DBNavigator *DBNavigator1 = nullptr, *DBNavigator2 = nullptr;
    ui::DBNavigator *DBNavigator3 = nullptr, *DBNavigator4 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr;  // close

    void done(int result) override;

private:
    void addPage(const QString &title, const QStringList &notes, store::DataSource *source,
                 const QList<ui::GridColumn> &columns, ui::DBGrid *&grid, ui::DBNavigator *&navigator,
                 QPushButton *&close);
    void refuseRowsWithoutName();
    bool m_closed = false;
    // The tables' own BeforePost, put back when the form closes.
    std::vector<std::pair<store::Table *, store::DataSetEvent>> m_ownBeforePost;
};

}  // namespace kv::setup

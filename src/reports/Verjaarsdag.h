#pragma once
// The birthday list shown after every log-in: the employees whose birthday
// falls within the current pay period, one line each, which the user can
// save as "Verjaarsdae.txt" in the current folder.

#include "platform/store/DataSetGuards.h"
#include "platform/ui/Forms.h"

#include <QStringList>

#include <vector>

class QListWidget;
class QPushButton;

namespace kv::store {
class Table;
}

namespace kv::reports {

class TFormVerjaarsdag : public kv::ui::Form {
    Q_OBJECT
public:
    // Opens the company record, the employee records and the period
    // calendar and builds the list (FormCreate).
    explicit TFormVerjaarsdag(QWidget *parent = nullptr);
    // Closes what FormCreate opened, if FormClose has not done so already.
    ~TFormVerjaarsdag() override;

    void FormCreate();
    void FormClose();
    // Writes the list to "Verjaarsdae.txt" in the current folder.
    void BitBtn2Click();
    // Closes the form.
    void BitBtn1Click();

    // The lines of the list, in order.
    QStringList Lines() const;

    QListWidget *ListBox1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void createControls();
    void openTable(kv::store::Table *table);
    void closeOpenedTables();
    void buildList();

    // The tables this form opened; tables that were open already stay open.
    kv::store::OpenedTables m_tables;
};

}  // namespace kv::reports

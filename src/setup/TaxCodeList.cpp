#include "setup/TaxCodeList.h"

#include "data/Unitdata.h"
#include "platform/ui/DataControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kv::setup {

namespace {

// Paints the code column that a pick takes in its colour, the other code
// column in the window colour.
class CodeColumnDelegate : public QStyledItemDelegate {
public:
    CodeColumnDelegate(const int &chosen, QColor colour, QObject *parent)
        : QStyledItemDelegate(parent), m_chosen(chosen), m_colour(colour)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0 && index.column() != 1)
            return;
        if (index.column() != m_chosen)
            option->backgroundBrush = option->palette.brush(QPalette::Base);
        else if (m_colour.isValid())
            option->backgroundBrush = QBrush(m_colour);
        else
            option->backgroundBrush = option->palette.brush(QPalette::ToolTipBase);
    }

private:
    const int &m_chosen;
    QColor m_colour;
};

}  // namespace

TaxCodeList::TaxCodeList(const TaxCodeListTexts &texts, QWidget *parent) : QFrame(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(texts.instruction, this));
    auto *choices = new QHBoxLayout;
    domesticChoice = new QRadioButton(texts.domestic, this);
    foreignChoice = new QRadioButton(texts.foreign, this);
    clearButton = new QPushButton(texts.clear, this);
    cancelButton = new QPushButton(texts.cancel, this);
    choices->addWidget(domesticChoice);
    choices->addWidget(foreignChoice);
    choices->addStretch();
    choices->addWidget(clearButton);
    if (!texts.cancelBelowGrid)
        choices->addWidget(cancelButton);
    layout->addLayout(choices);

    grid = new kv::ui::DBGrid(this);
    grid->SetDataSource(data::fd().DataSource43);
    static const char *const fields[] = {"Kode", "BuiteKode", "Beskrywing", "Grp", "GrpBeskrywing"};
    QList<kv::ui::GridColumn> columns;
    for (std::size_t i = 0; i < texts.columnTitles.size(); ++i)
        columns.append({QString::fromLatin1(fields[i]), texts.columnTitles[i]});
    grid->SetColumns(columns);
    grid->SetReadOnly(true);
    grid->SetRowSelect(true);
    grid->setItemDelegate(new CodeColumnDelegate(m_chosenColumn, texts.chosenColumnColour, grid));
    layout->addWidget(grid);
    if (texts.cancelBelowGrid)
        layout->addWidget(cancelButton, 0, Qt::AlignRight);
}

void TaxCodeList::setChosenColumn(int column)
{
    m_chosenColumn = column;
    grid->viewport()->update();
}

}  // namespace kv::setup

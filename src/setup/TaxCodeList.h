#pragma once
// The tax-certificate code list that the account setup form (Afrikaans) and
// the PAYE setup form (English) show over their own controls: an
// instruction, the choice of the domestic or the foreign code, a button
// that clears the code and one that cancels, and a read-only grid over the
// code list (Kodes, the data module's `Table43`) with whole-row selection.
// The column a pick takes (`Kode` or `BuiteKode`) is painted in its own
// colour. Each form passes its captions and connects the controls to its
// own handlers; the list only shows.

#include <QColor>
#include <QFrame>
#include <QString>

#include <array>

class QPushButton;
class QRadioButton;

namespace kv::ui {
class DBGrid;
}

namespace kv::setup {

struct TaxCodeListTexts {
    QString instruction;
    QString domestic;
    QString foreign;
    QString clear;
    QString cancel;
    // Titles of the columns `Kode`, `BuiteKode`, `Beskrywing`, `Grp` and
    // `GrpBeskrywing`; an empty title shows the field name.
    std::array<QString, 5> columnTitles;
    // The colour of the column a pick takes; invalid: the palette's tool-tip
    // background. The other code column has the window colour.
    QColor chosenColumnColour;
    // Cancel below the grid at the right; else beside the clear button.
    bool cancelBelowGrid = false;
};

class TaxCodeList : public QFrame {
    Q_OBJECT
public:
    TaxCodeList(const TaxCodeListTexts &texts, QWidget *parent);

    // 0 `Kode` (domestic), 1 `BuiteKode` (foreign); repaints the grid.
    int chosenColumn() const { return m_chosenColumn; }
    void setChosenColumn(int column);

    QRadioButton *domesticChoice = nullptr;
    QRadioButton *foreignChoice = nullptr;
    QPushButton *clearButton = nullptr;
    QPushButton *cancelButton = nullptr;
    kv::ui::DBGrid *grid = nullptr;

private:
    int m_chosenColumn = 0;
};

}  // namespace kv::setup

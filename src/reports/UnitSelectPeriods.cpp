/*
 * Builds a fixed-size dialog whose controls are bound straight to two data sources: one lists the
 * pay periods, the other holds the choices being edited. The two period boxes come from one
 * helper, and the ten account boxes from a loop that derives each name, caption and field from its
 * number. The buttons only report how the dialog ended.
 */
#include "reports/UnitSelectPeriods.h"

#include "platform/ui/DataControls.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kv::reports {

namespace {

// `periods` fills the drop-down list and `choices` receives the result. The list shows number,
// begin date and end date, but only the key, Periodenr, goes into `field`: picking period 3 in the
// first box puts 3 into BeginPer.
ui::DBLookupComboBox *periodLookup(QWidget *parent, const char *name, store::DataSource &choices,
                                   store::DataSource &periods, const char *field)
{
    auto *lookup = new ui::DBLookupComboBox(parent);
    lookup->setObjectName(QString::fromLatin1(name));
    lookup->setFixedWidth(275);
    lookup->SetListSource(&periods);
    lookup->SetKeyField(QStringLiteral("Periodenr"));
    lookup->SetListField(QStringLiteral("Periodenr;Begindatum;EindDatum"));
    lookup->SetDataSource(&choices);
    lookup->SetDataField(QString::fromLatin1(field));
    return lookup;
}

}  // namespace

// The controls keep working on both sources while the dialog exists, so the sources must outlive
// it.
TFormSelectPeriods::TFormSelectPeriods(store::DataSource &choices, store::DataSource &periods, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("FormSelectPeriods"));
    SetCaption(QStringLiteral("Select Periods"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    setFont(font);
    setFixedSize(382, 261);

    Label2 = new QLabel(QStringLiteral("From Period:"), this);
    Label3 = new QLabel(QStringLiteral("To Period:"), this);
    Label1 = new QLabel(QStringLiteral("Choose the accounts to add up"), this);
    DBLookupComboBox1 = periodLookup(this, "DBLookupComboBox1", choices, periods, "BeginPer");
    DBLookupComboBox2 = periodLookup(this, "DBLookupComboBox2", choices, periods, "EindPer");
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(DBLookupComboBox1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(DBLookupComboBox2, 1, 1);
    grid->addWidget(Label1, 2, 0, 1, 2);
    // Numbers run from 1 but the array from 0, so box n is stored at n - 1. Each column takes five
    // boxes from row 3: box 1 is at row 3, column 0; box 6 at row 3, column 1; box 10 at row 7,
    // column 1. The buttons follow in row 8, so more boxes per column would collide with them.
    for (int n = 1; n <= 10; ++n) {
        auto *box = new ui::DBCheckBox(this);
        box->setObjectName(QStringLiteral("DBCheckBox%1").arg(n));
        box->setText(QStringLiteral("Account %1").arg(n));
        box->SetDataSource(&choices);
        box->SetDataField(QStringLiteral("Acc%1").arg(n));
        DBCheckBoxes[size_t(n - 1)] = box;
        grid->addWidget(box, 3 + (n - 1) % 5, n <= 5 ? 0 : 1);
    }
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Export"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    grid->addWidget(BitBtn2, 8, 0, Qt::AlignLeft);
    grid->addWidget(BitBtn1, 8, 1, Qt::AlignRight);
    SetCancelButton(BitBtn2);
    // Nothing is copied from the controls here, since they are bound to the fields; the caller
    // learns only the modal result.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrOk); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrCancel); });
}

}  // namespace kv::reports

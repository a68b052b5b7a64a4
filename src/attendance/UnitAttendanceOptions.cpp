#include "attendance/UnitAttendanceOptions.h"

#include "data/Unitdata.h"
#include "platform/store/Table.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ErrorDisplay.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <tuple>

namespace kv::attendance {

namespace {

constexpr int kListRows = 12;
constexpr int kListWidth = 400;

}  // namespace

TFormAttendanceOptions::TFormAttendanceOptions(data::TFormdata &fd, QWidget *parent) : ui::Form(parent), m_fd(fd)
{
    setObjectName(QStringLiteral("FormAttendanceOptions"));
    SetCaption(QString());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto *grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("From"), this);
    Label2 = new QLabel(QStringLiteral("to"), this);
    DBLookupComboBox1 = new ui::DBLookupComboBox(this);
    DBLookupComboBox2 = new ui::DBLookupComboBox(this);
    int row = 0;
    for (auto [label, box, field] :
         {std::tuple{Label1, DBLookupComboBox1, "BKlok"}, std::tuple{Label2, DBLookupComboBox2, "EKlok"}}) {
        box->setObjectName(QStringLiteral("DBLookupComboBox%1").arg(row + 1));
        box->SetDataSource(fd.DataSource1);
        box->SetDataField(QString::fromLatin1(field));
        box->SetListSource(fd.DataSource16);
        box->SetKeyField(QStringLiteral("Nommer"));
        box->SetListField(QStringLiteral("Nommer;Naam"));
        box->setMaxVisibleItems(kListRows);
        box->view()->setMinimumWidth(kListWidth);
        // Wide enough to show the chosen employee's number and name.
        box->setMinimumWidth(kListWidth / 2);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    grid->addWidget(BitBtn1, row, 0, 1, 2, Qt::AlignCenter);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormAttendanceOptions::BitBtn1Click);
    FormCreate();
}

TFormAttendanceOptions::~TFormAttendanceOptions()
{
    if (!m_closed)
        ui::guarded(this, [this] { FormClose(); });
}

void TFormAttendanceOptions::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        ui::guarded(this, [this] { FormClose(); });
    }
    ui::Form::done(result);
}

void TFormAttendanceOptions::FormCreate()
{
    m_fd.Tablemagt->First();
}

void TFormAttendanceOptions::BitBtn1Click()
{
    m_fd.Tablemagt->CheckBrowseMode();
    SetModalResult(ui::mrOk);
}

void TFormAttendanceOptions::FormClose()
{
    m_fd.Tablemagt->CheckBrowseMode();
}

}  // namespace kv::attendance

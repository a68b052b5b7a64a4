// The fast-entry form's keys: F3 and F4 order the pay sheets by number or
// name and number them again, F5 and F6 page backwards and forwards (round
// the ends), F7 finds a pay sheet by employee number; and the record items
// of the right-click menus.

#include "fastentry/SpoedF.h"

#include "data/Unitdata.h"
#include "platform/rtl/NumberParse.h"
#include "platform/store/Table.h"
#include "platform/ui/Dialogs.h"

#include <QTabWidget>

namespace kv::fastentry {

namespace {

store::Table &paySheets()
{
    return *data::Formdata->Table16;
}

}  // namespace

// Each key is tested on its own, in the order F3, F4, F6, F5, F7.
void TSpoedForm::keyAction(int key)
{
    if (key == Qt::Key_F3)
        BitBtn7Click();
    if (key == Qt::Key_F4)
        BitBtn8Click();
    if (key == Qt::Key_F6)
        nextPage();
    if (key == Qt::Key_F5)
        previousPage();
    if (key == Qt::Key_F7)
        searchByNumber();
}

void TSpoedForm::BitBtn7Click()
{
    paySheets().SetIndexName(QStringLiteral("Numeries"));
    RenumberVolgnr();
}

void TSpoedForm::BitBtn8Click()
{
    paySheets().SetIndexName(QStringLiteral("Alfabeties"));
    RenumberVolgnr();
}

void TSpoedForm::nextPage()
{
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + 1) % PageControl1->count());
}

void TSpoedForm::previousPage()
{
    const int count = PageControl1->count();
    PageControl1->setCurrentIndex((PageControl1->currentIndex() + count - 1) % count);
}

// The order becomes the number order without new sequence numbers; a
// number without a pay sheet among those listed changes nothing.
void TSpoedForm::searchByNumber()
{
    store::Table &sheets = paySheets();
    sheets.SetIndexName(QStringLiteral("Numeries"));
    const QString answer = ui::InputBox(QStringLiteral("SOEK VOLGENS NOMMER"), QStringLiteral("Verlangde no"),
                                        QStringLiteral("1"));
    int number = 0;
    if (!rtl::TryStrToInt(answer, number)) {
        ui::ShowMessage(QStringLiteral("Ongeldige nommer"));
        number = 1;
    }
    sheets.FindKey({number});
}

void TSpoedForm::firstRecord()
{
    paySheets().First();
}

void TSpoedForm::lastRecord()
{
    paySheets().Last();
}

}  // namespace kv::fastentry

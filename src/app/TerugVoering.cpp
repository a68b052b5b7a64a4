#include "app/TerugVoering.h"

#include "platform/ui/ErrorDisplay.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::app {

TTerugVoeringForm::TTerugVoeringForm(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("TerugVoeringForm"));
    SetCaption(QStringLiteral("Terugvoering"));
    auto *layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral(
        "Het u hulp nodig met die program? Besoek asseblief die produk se forum, waar u vrae kan vra en "
        "antwoorde kan vind.\n\n"
        "Ons verwelkom enige voorstelle om die program te verbeter, en opbouende kritiek is altyd welkom."));
    BitBtn2 = new QPushButton(QStringLiteral("Gaan Terug"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    ui::connectGuarded(BitBtn2, &QPushButton::clicked, this, &TTerugVoeringForm::BitBtn2Click);
    SetCancelButton(BitBtn2);
    layout->addWidget(Memo1);
    layout->addWidget(BitBtn2);
}

void TTerugVoeringForm::BitBtn2Click()
{
    SetModalResult(ui::mrOk);
}

}  // namespace kv::app

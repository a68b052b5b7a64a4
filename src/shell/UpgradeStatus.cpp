#include "shell/UpgradeStatus.h"

#include "platform/ui/ProgressForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::shell {

TFormUpgradeStatus::TFormUpgradeStatus(QWidget *parent) : Form(parent)
{
    setObjectName(QStringLiteral("FormUpgradeStatus"));
    SetCaption(QStringLiteral("Upgrade"));
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    ProgressBar1 = new ui::ProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label3 = new QLabel(QStringLiteral("UPGRADING FROM KOVALDI 2010  OR 2011 OR 2012 OR 2013 OR 2014 TO 2015"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto *col = new QVBoxLayout(this);
    col->addWidget(Label3);
    col->addWidget(Label1);
    col->addWidget(ProgressBar1);
    resize(520, 140);
}

void TFormUpgradeStatus::repaintNow()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormUpgradeStatus::startTag(int folders)
{
    Show();
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(folders);
    ProgressBar1->SetPosition(0);
    ProgressBar1->show();
    Label1->show();
    repaintNow();
}

void TFormUpgradeStatus::showFolder(const QString &folder)
{
    Label1->setText(folder);
    ProgressBar1->SetPosition(ProgressBar1->Position() + 1);
    repaintNow();
}

void TFormUpgradeStatus::finishTag()
{
    ProgressBar1->hide();
    Label1->clear();
    Label1->hide();
    repaintNow();
    Hide();
}

}  // namespace kv::shell

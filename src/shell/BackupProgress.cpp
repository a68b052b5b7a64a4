#include "shell/BackupProgress.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace kv::shell {

TBackupProgressForm::TBackupProgressForm(QWidget *parent)
    : Form(parent),
      Label1(new QLabel(QStringLiteral("Filename :"), this)),
      LeerLabel(new QLabel(this)),
      Label2(new QLabel(QStringLiteral("Payroll :"), this)),
      StelselLabel(new QLabel(this)),
      Progress(new ui::ProgressBar(this)),
      Memo1(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("BackupProgressForm"));
    SetCaption(QStringLiteral("Wag asseblief..."));
    // A tool window without a close box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1->setObjectName(QStringLiteral("Label1"));
    LeerLabel->setObjectName(QStringLiteral("LeerLabel"));
    Label2->setObjectName(QStringLiteral("Label2"));
    StelselLabel->setObjectName(QStringLiteral("StelselLabel"));
    Progress->setObjectName(QStringLiteral("Progress"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Progress->SetMin(0);
    Progress->SetPosition(0);
    Progress->SetStep(1);
    Progress->setTextVisible(false);
    Memo1->setReadOnly(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(LeerLabel, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(StelselLabel, 1, 1);
    grid->addWidget(Progress, 2, 0, 1, 2);
    grid->addWidget(Memo1, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(420);
}

void TBackupProgressForm::Repaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace kv::shell

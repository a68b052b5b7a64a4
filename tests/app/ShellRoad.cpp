#include "ShellRoad.h"

#include "app/Main.h"
#include "reports/Verjaarsdag.h"
#include "shell/OpenBoxdir.h"
#include "shell/PasswordDlg.h"
#include "shell/Skep.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kv::test {

int logIn(ui::Form &form, const QString &password)
{
    auto &dlg = dynamic_cast<shell::TPasswordDlg &>(form);
    dlg.Wagwoord->setText(password);
    dlg.OKBtn->click();
    return ui::mrNone;
}

void createPayroll(app::TMainForm &main, const QString &name, const QString &password,
                   const std::function<void(shell::TSkepDlg &)> &fill)
{
    ui::ScopedModalHook hook([&](ui::Form &f) {
        auto &dlg = dynamic_cast<shell::TSkepDlg &>(f);
        dlg.Edit1->setText(name);
        dlg.FirmaNaam->setText(kCompanyName);
        emit dlg.FirmaNaam->textEdited(kCompanyName);  // as typed
        if (fill)
            fill(dlg);
        for (int i = 1; i < shell::TSkepDlg::PageCount; ++i)
            dlg.BitBtn2->click();
        EXPECT_EQ(dlg.Page(), 7);
        dlg.Wagwoord->setText(password);
        dlg.Edit2->setText(password);
        dlg.Edit3->setText("Anna");
        dlg.OKBtn->click();
        return ui::mrNone;
    });
    main.BitBtn2Click();
}

void openPayroll(app::TMainForm &main, const QString &name, const QString &password, QStringList *shownForms)
{
    ui::ScopedModalHook hook([&](ui::Form &f) -> int {
        if (shownForms)
            *shownForms << QString::fromLatin1(f.metaObject()->className());
        if (dynamic_cast<shell::TPasswordDlg *>(&f))
            return logIn(f, password);
        if (dynamic_cast<reports::TFormVerjaarsdag *>(&f))
            return ui::mrOk;
        auto &dlg = dynamic_cast<shell::TOpenBoxdir &>(f);
        const auto rows = dlg.StelList->findItems(name, Qt::MatchExactly, 0);
        EXPECT_EQ(rows.size(), 1);
        if (rows.isEmpty())
            return ui::mrCancel;
        dlg.StelList->setCurrentItem(rows.first());
        dlg.OKButton->click();
        if (dlg.isVisible())
            dlg.Close();  // a refused log-in leaves the dialog open
        return ui::mrNone;
    });
    main.BitBtn3Click();
}

}  // namespace kv::test

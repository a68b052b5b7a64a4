// The row of a form's closing buttons: the desktop's order by role, the
// form's default button alone reacting to Enter, hidden buttons staying
// hidden.

#include "platform/ui/ButtonRow.h"
#include "platform/ui/Forms.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace kv::ui;

namespace {

// A style that lays dialog buttons out as a given desktop does.
class ButtonLayoutStyle : public QProxyStyle {
public:
    explicit ButtonLayoutStyle(QDialogButtonBox::ButtonLayout layout) : m_layout(layout) {}
    // Only the button layout hint is answered here; every other hint goes on to the base style, so
    // the widgets otherwise behave as usual.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return m_layout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QDialogButtonBox::ButtonLayout m_layout;
};

// The buttons start as children of the form and are then handed to the row, which becomes their
// parent. Neither is made default here, so a test can decide that itself. Each click handler only
// sets the modal result, which is what ShowModal gives back.
class OkCancelForm : public Form {
public:
    OkCancelForm()
    {
        Edit1 = new QLineEdit(this);
        OKBtn = new QPushButton(QStringLiteral("Aanvaar"), this);
        OKBtn->setObjectName(QStringLiteral("OKBtn"));
        CancelBtn = new QPushButton(QStringLiteral("Kanselleer"), this);
        CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
        Row = new ButtonRow({{OKBtn, ButtonRow::AcceptRole}, {CancelBtn, ButtonRow::RejectRole}}, this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Edit1);
        layout->addWidget(Row);
        SetCancelButton(CancelBtn);
        connect(OKBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
        connect(CancelBtn, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    }
    QLineEdit *Edit1;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    ButtonRow *Row;
};

// The buttons from left to right as the row lays them out.
QStringList captionsInOrder(const ButtonRow &row)
{
    QList<QPushButton *> shown;
    for (QAbstractButton *button : row.buttons())
        if (auto *push = qobject_cast<QPushButton *>(button); push && !push->isHidden())
            shown << push;
    // Sorted by position, since the order of buttons() need not be the order on screen. All share
    // the row as parent, so their x values compare directly, but only after the row has been laid
    // out; hence the call from inside the modal hook.
    std::sort(shown.begin(), shown.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton *button : shown)
        captions << button->text();
    return captions;
}

TEST(ButtonRow, TheButtonsKeepTheirNamesCaptionsAndHandlersInTheDesktopsOrder)
{
    struct Case {
        QDialogButtonBox::ButtonLayout layout;
        QStringList expected;
    } cases[] = {
        {QDialogButtonBox::GnomeLayout, {"Kanselleer", "Aanvaar"}},
        {QDialogButtonBox::KdeLayout, {"Aanvaar", "Kanselleer"}},
        {QDialogButtonBox::WinLayout, {"Aanvaar", "Kanselleer"}},
    };
    for (const Case &c : cases) {
        OkCancelForm form;
        ButtonLayoutStyle style(c.layout);
        form.Row->setStyle(&style);
        form.resize(400, 120);
        // The hook runs while ShowModal has the form up. Returning mrNone leaves the form's own
        // result standing, so the mrOk checked below can only come from the click handler of
        // OKBtn.
        ScopedModalHook hook([&](Form &f) {
            auto &shown = dynamic_cast<OkCancelForm &>(f);
            EXPECT_EQ(captionsInOrder(*shown.Row), c.expected) << c.layout;
            EXPECT_EQ(shown.findChild<QPushButton *>(QStringLiteral("OKBtn")), shown.OKBtn);
            EXPECT_EQ(shown.OKBtn->parentWidget(), shown.Row);
            shown.OKBtn->click();
            return int(mrNone);
        });
        EXPECT_EQ(form.ShowModal(), mrOk) << c.layout;
        // setStyle takes no ownership, and the local style is destroyed before the form, so the
        // row must let go of it first.
        form.Row->setStyle(nullptr);
    }
}

TEST(ButtonRow, EnterPressesOnlyTheButtonTheFormMadeDefault)
{
    // The false pass matters most: Qt makes push buttons in a QDialog auto-default, so Enter could
    // press one that nobody chose, and the result would be mrOk instead of mrNone.
    for (const bool okIsDefault : {false, true}) {
        OkCancelForm form;
        form.OKBtn->setDefault(okIsDefault);
        ScopedModalHook hook([](Form &f) {
            auto &shown = dynamic_cast<OkCancelForm &>(f);
            shown.Edit1->setFocus();
            QTest::keyClick(shown.Edit1, Qt::Key_Return);
            return int(mrNone);
        });
        EXPECT_EQ(form.ShowModal(), okIsDefault ? mrOk : mrNone) << okIsDefault;
        // Showing the form must not have changed the default flag either way.
        EXPECT_EQ(form.OKBtn->isDefault(), okIsDefault);
    }
}

TEST(ButtonRow, AButtonTheFormHidStaysHiddenWhenTheRowLaysOutAgain)
{
    OkCancelForm form;
    form.OKBtn->hide();  // shown on the last page of a wizard, say
    auto *help = form.Row->add(new QPushButton(QStringLiteral("Help")), ButtonRow::HelpRole);
    // The form has not been shown yet, so isVisible would be false for every button; isHidden is
    // what tells them apart.
    EXPECT_TRUE(form.OKBtn->isHidden());
    EXPECT_FALSE(help->isHidden());
    EXPECT_FALSE(form.CancelBtn->isHidden());

    ButtonLayoutStyle style(QDialogButtonBox::GnomeLayout);
    // A change of style makes the row arrange its buttons afresh, a second occasion on which a
    // hidden one could reappear.
    form.Row->setStyle(&style);
    EXPECT_TRUE(form.OKBtn->isHidden());
    form.Row->setStyle(nullptr);

    // A button hidden before it joins the row stays hidden too.
    auto *more = new QPushButton(QStringLiteral("More"));
    // A new widget that was never shown also reports itself hidden, so the explicit hide() is what
    // sets this button apart from Help, which came out shown.
    more->hide();
    form.Row->add(more, ButtonRow::ActionRole);
    EXPECT_TRUE(more->isHidden());
    EXPECT_TRUE(form.OKBtn->isHidden());

    // Called before the form is up, this only lifts the hiding; the button becomes visible
    // together with the form, as the hook checks.
    form.OKBtn->show();
    ScopedModalHook hook([](Form &f) {
        auto &shown = dynamic_cast<OkCancelForm &>(f);
        EXPECT_TRUE(shown.OKBtn->isVisible());
        EXPECT_FALSE(shown.findChild<QPushButton *>(QStringLiteral("OKBtn"))->isDefault());
        // No button is clicked here, so the hook's own return value becomes the result of
        // ShowModal.
        return int(mrCancel);
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

}  // namespace

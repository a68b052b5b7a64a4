#include "shell/Formwagw.h"

#include "data/Globals.h"
#include "data/Unitdata.h"
#include "platform/rtl/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ErrorDisplay.h"
#include "shell/PasswordDlg.h"
#include "shell/PasswordMask.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace kv::shell {

using namespace data;

namespace {

constexpr int kPasswordColumn = 1;

// The grid's password column: a fixed mask for a row that has a password,
// never the stored value, and no editor (a new password has its own edit).
class MaskedPasswordDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return value.toString().isEmpty() ? QString() : QStringLiteral("######");
    }
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return nullptr;
    }
};

// The level list drops down each level with its description.
class LevelItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setNames(const QHash<int, QString> &names) { m_names = names; }
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        const QString level = value.toString();
        const QString name = m_names.value(level.toInt());
        return name.isEmpty() ? level : level + QStringLiteral("  ") + name;
    }

private:
    QHash<int, QString> m_names;
};

}  // namespace

bool askLevel5Password(QString &plain)
{
    const QString caption = QStringLiteral("User access levels");
    const QString prompt = QString::fromUtf8(
        data::mainWindow().Eng() ? "No user has access level 5. Password of the new user \"Gebruiker5\":"
                                 : "Geen gebruiker het toegangsvlak 5 nie. Wagwoord van die nuwe gebruiker "
                                   "\"Gebruiker5\":");
    for (;;) {
        QString value;
        if (!ui::InputQuery(caption, prompt, value))
            return false;
        if (value.isEmpty())
            ui::MessageDlg(data::emptyPasswordMessage(), ui::mtError, ui::mbOK);
        else if (value.size() > data::kMaxPasswordLength)
            ui::MessageDlg(data::passwordTooLongMessage(), ui::mtError, ui::mbOK);
        else {
            plain = value;
            return true;
        }
    }
}

QString userListHelpText()
{
    return QStringLiteral(
        "Toegangsvlakke:\n"
        "5 - Program opsteller: alle toegang.\n"
        "4 - Personeelbestuurder.\n"
        "3 - Betaalmeester.\n"
        "2 - Personeelklerk.\n"
        "1 - Betaalklerk.\n"
        "\n"
        "Die betaalmeester het al die regte van die betaalklerk, en die personeelbestuurder al die regte van "
        "die personeelklerk, maar nie andersom nie.\n"
        "\n"
        "Daar moet altyd ten minste een wagwoord met toegangsvlak 5 wees. As die laaste een verwyder is, word "
        "'n gebruiker \"Gebruiker5\" met die aanvanklike wagwoord (of 'n wagwoord wat u intik) en toegangsvlak 5 "
        "geskep.\n"
        "\n"
        "Enige aantal gebruikers mag dieselfde toegangsvlak hê, maar gebruikers mag nie dieselfde wagwoord hê "
        "nie.");
}

TFormwagw::TFormwagw(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("Formwagw"));
    // Left only through the OK button: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    ui::guarded(this, [this] { FormCreate(); });
}

TFormwagw::~TFormwagw()
{
    FormDestroy();
}

void TFormwagw::buildControls()
{
    Label1 = new QLabel(this);
    DBLookupComboBox1 = new ui::DBLookupComboBox(this);
    LevelDescription = new QLabel(this);
    DBNavigator1 = new ui::DBNavigator(this);
    DBGrid1 = new ui::DBGrid(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->hide();
    NewPasswordLabel = new QLabel(this);
    NewPassword = new QLineEdit(this);
    NewPassword->setObjectName(QStringLiteral("NewPassword"));
    makePasswordEdit(*NewPassword);
    NewPasswordLabel->setBuddy(NewPassword);
    SpeedButton1 = new QToolButton(this);
    BitBtn1 = new QPushButton(this);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(DBLookupComboBox1);
    top->addWidget(LevelDescription, 1);
    auto *password = new QHBoxLayout;
    password->addWidget(NewPasswordLabel);
    password->addWidget(NewPassword, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton1);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    auto *layout = new QGridLayout(this);
    layout->addLayout(top, 0, 0);
    layout->addWidget(DBNavigator1, 1, 0);
    layout->addWidget(DBGrid1, 2, 0);
    layout->addWidget(Memo1, 2, 0);  // covers the grid when shown
    layout->addLayout(password, 3, 0);
    layout->addLayout(bottom, 4, 0);

    DBNavigator1->SetVisibleButtons(ui::nbFirst | ui::nbPrior | ui::nbNext | ui::nbLast | ui::nbInsert
                                    | ui::nbDelete | ui::nbPost | ui::nbCancel);
    DBNavigator1->BeforeAction = [this](ui::NavigateBtn which) { navigatorAction(which); };
    DBGrid1->setItemDelegateForColumn(kPasswordColumn, new MaskedPasswordDelegate(DBGrid1));
    DBLookupComboBox1->setItemDelegate(new LevelItemDelegate(DBLookupComboBox1));
    DBLookupComboBox1->setMaxVisibleItems(5);
    DBLookupComboBox1->view()->setMinimumWidth(300);

    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, &TFormwagw::SpeedButton1Click);
    ui::connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormwagw::BitBtn1Click);
    ui::connectGuarded(NewPassword, &QLineEdit::editingFinished, this, &TFormwagw::NewPasswordDone);
}

void TFormwagw::FormCreate()
{
    // The captions are English whatever the English flag says.
    SetCaption(QStringLiteral("User access levels"));
    setToolTip(QStringLiteral("Die hoogste toegangsvlak is 5 en die laagste is 1."));
    Label1->setText(QStringLiteral("Zoom to access levels"));
    NewPasswordLabel->setText(QStringLiteral("New password:"));
    SpeedButton1->setText(QStringLiteral("?"));
    BitBtn1->setText(QStringLiteral("OK"));
    Memo1->setPlainText(userListHelpText());
    DBGrid1->SetColumns({{QStringLiteral("Gebruiker"), QStringLiteral("User")},
                         {QStringLiteral("Wagwoord"), QStringLiteral("Password")},
                         {QStringLiteral("Toegang"), QStringLiteral("Access")}});
    if (!Formdata)
        throw KovaldiError(QStringLiteral("The data module does not exist"));

    store::DataSource *users = Formdata->DataSourceWagwd;
    m_rules = std::make_unique<UserTableRules>(*Formdata->Tablewagwd);
    DBNavigator1->SetDataSource(users);
    DBGrid1->SetDataSource(users);
    DBLookupComboBox1->SetDataSource(users);
    DBLookupComboBox1->SetDataField(QStringLiteral("Toegang"));
    DBLookupComboBox1->SetListSource(Formdata->DataSourceToegangd);
    DBLookupComboBox1->SetKeyField(QStringLiteral("Toegangsvlak"));
    DBLookupComboBox1->SetListField(QStringLiteral("Toegangsvlak;Beskrywing"));
    connect(users, &store::DataSource::dataChanged, this, &TFormwagw::usersChanged);
    connect(users, &store::DataSource::recordChanged, this, &TFormwagw::showLevelDescription);
    connect(users, &store::DataSource::stateChanged, this, &TFormwagw::usersStateChanged);

    Formdata->Tablewagwd->Open();
    Formdata->Tabletoegangd->Open();
    loadLevelDescriptions();
    showLevelDescription();
}

void TFormwagw::FormDestroy()
{
    if (!Formdata)
        return;
    Formdata->Tabletoegangd->Close();
    Formdata->Tablewagwd->Close();
}

void TFormwagw::loadLevelDescriptions()
{
    store::Table &levels = *Formdata->Tabletoegangd;
    m_levelNames.clear();
    for (levels.First(); !levels.Eof(); levels.Next())
        m_levelNames.insert(levels.FieldByName(QStringLiteral("Toegangsvlak")).AsInteger(),
                            levels.FieldByName(QStringLiteral("Beskrywing")).AsString());
    levels.First();
    if (auto *delegate = dynamic_cast<LevelItemDelegate *>(DBLookupComboBox1->itemDelegate()))
        delegate->setNames(m_levelNames);
}

bool TFormwagw::gridIsReading() const
{
    return Formdata && ui::CursorVisit::visiting(Formdata->Tablewagwd);
}

void TFormwagw::usersChanged()
{
    // The grid reading other rows is no change of the current one.
    if (gridIsReading())
        return;
    forgetNewPassword();
    showLevelDescription();
}

void TFormwagw::usersStateChanged()
{
    const store::DataSet *users = Formdata ? Formdata->Tablewagwd : nullptr;
    if (!users || users->State() == store::DataSetState::Browse || users->State() == store::DataSetState::Inactive)
        forgetNewPassword();
}

void TFormwagw::showLevelDescription()
{
    store::DataSet *users = Formdata ? Formdata->Tablewagwd : nullptr;
    if (gridIsReading())
        return;
    QString text;
    if (users && users->Active()) {
        const store::Field &level = users->FieldByName(QStringLiteral("Toegang"));
        if (!level.IsNull())
            text = m_levelNames.value(level.AsInteger());
    }
    LevelDescription->setText(text);
}

void TFormwagw::forgetNewPassword()
{
    NewPassword->clear();
    NewPassword->setModified(false);
}

void TFormwagw::NewPasswordDone()
{
    if (!NewPassword->isModified() || !m_rules)
        return;
    const QString plain = NewPassword->text();
    NewPassword->setModified(false);
    m_rules->setTypedPassword(plain);
}

void TFormwagw::navigatorAction(ui::NavigateBtn which)
{
    if (which == ui::nbCancel)
        forgetNewPassword();
    else
        NewPasswordDone();
}

void TFormwagw::SpeedButton1Click()
{
    Memo1->setVisible(!Memo1->isVisible());
    if (Memo1->isVisible())
        Memo1->raise();
}

void TFormwagw::BitBtn1Click()
{
    NewPasswordDone();
    store::Table &users = *Formdata->Tablewagwd;
    users.CheckBrowseMode();
    ensureLevel5User(*m_rules, askLevel5Password);
    logInAgain();
    m_closing = true;
    SetModalResult(ui::mrOk);
}

void TFormwagw::logInAgain()
{
    auto dialog = std::make_unique<TPasswordDlg>(this);
    dialog->ShowModal();
    if (dialog->Tag() != 1)
        mainWindow().ClosePayroll();
}

void TFormwagw::CloseForDesktop()
{
    // The log-in that OK asks is closed unanswered in turn, which closes the
    // payroll; a level-5 password that is not given leaves the list open.
    ui::guarded(this, [this] { BitBtn1Click(); });
}

void TFormwagw::closeEvent(QCloseEvent *event)
{
    if (m_closing)
        ui::Form::closeEvent(event);
    else
        event->ignore();
}

void openUserList()
{
    if (UserLevel != 5) {
        ui::MessageDlg(mainWindow().Eng() ? QStringLiteral("Access level too low")
                                          : QStringLiteral("Toegangsvlak te laag"),
                       ui::mtError, ui::mbOK);
        return;
    }
    auto form = std::make_unique<TFormwagw>();
    form->ShowModal();
}

}  // namespace kv::shell

#include "platform/ui/ErrorDisplay.h"

#include "platform/rtl/Errors.h"
#include "platform/ui/Dialogs.h"

#include <QWidget>

namespace kv::ui {

QString errorDisplayText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showError(const QString &message, QWidget *context)
{
    MessageRequest request;
    request.type = mtError;
    request.text = errorDisplayText(message);
    request.caption = applicationTitle();
    request.buttons = mbOK;
    request.parent = context ? context->window() : nullptr;
    dialogService().message(request);
}

void showCurrentException(QWidget *context)
{
    try {
        throw;
    } catch (const AbortError &) {
        // Abort() ends the handler without a word.
    } catch (const KovaldiError &e) {
        showError(e.message(), context);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()), context);
    }
}

bool guarded(QWidget *context, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &) {
        showCurrentException(context);
    }
    return false;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &) {
        showCurrentException(qobject_cast<QWidget *>(receiver));
    } catch (...) {
        showError(QStringLiteral("Unknown error"), qobject_cast<QWidget *>(receiver));
    }
    return false;
}

QString Application::Title()
{
    return applicationTitle();
}

void Application::SetTitle(const QString &title)
{
    setApplicationTitle(title);
}

void Application::ProcessMessages()
{
    QCoreApplication::processEvents();
}

}  // namespace kv::ui

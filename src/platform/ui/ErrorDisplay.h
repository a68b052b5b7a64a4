#pragma once
// The one place that shows an error which ended a handler. A handler that
// fails throws; guarded() (around a handler) and Application::notify (around
// every event) catch it: Abort ends the handler silently, any other error is
// shown as an error message box with an OK button, and the program goes on.

#include <QApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>


namespace kv::ui {

// The text shown for an error message: a message ending in a letter, digit
// or other sign above "." gets a closing ".", as the original's error handler
// added it ("File not found" -> "File not found.", "Done." and "Why!" stay).
QString errorDisplayText(const QString &message);

// Shows an error as the application's error handler does: an error box
// (mtError, OK) captioned with the application's title.
void showError(const QString &message, QWidget *context = nullptr);
// Shows the exception in flight (call inside a catch block); Abort is silent.
void showCurrentException(QWidget *context = nullptr);

// Runs the handler; returns true when it ended normally, false when an error
// ended it (shown, or silent for Abort).
bool guarded(QWidget *context, const std::function<void()> &handler);

namespace detail {

template <typename Handler, typename... Args>
void callHandler(Handler &handler, Args &&...args)
{
    if constexpr (std::is_invocable_v<Handler &, Args...>)
        std::invoke(handler, std::forward<Args>(args)...);
    else
        std::invoke(handler);
}

template <typename Receiver, typename Method, typename... Args>
void callMethod(Receiver *receiver, Method method, Args &&...args)
{
    if constexpr (std::is_invocable_v<Method, Receiver *, Args...>)
        std::invoke(method, receiver, std::forward<Args>(args)...);
    else
        std::invoke(method, receiver);
}

inline QWidget *contextWidget(QObject *object)
{
    return qobject_cast<QWidget *>(object);
}

}  // namespace detail

// Connects a signal to a handler method through guarded():
//   connectGuarded(BitBtn1, &QPushButton::clicked, this, &TFormX::BitBtn1Click);
// The method takes the signal's arguments or none.
template <typename Sender, typename Signal, typename Receiver, typename Method>
    requires std::is_member_function_pointer_v<Method>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Method method)
{
    return QObject::connect(sender, signal, receiver, [receiver, method](auto &&...args) {
        guarded(detail::contextWidget(receiver), [&] { detail::callMethod(receiver, method, args...); });
    });
}

// The same with a function object, run in the context of `context`.
template <typename Sender, typename Signal, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>)
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QObject *context, Handler handler)
{
    return QObject::connect(sender, signal, context, [context, handler](auto &&...args) mutable {
        guarded(detail::contextWidget(context), [&] { detail::callHandler(handler, args...); });
    });
}

// The application object: no exception leaves the event loop; an error that
// escapes a handler is shown like one caught by guarded().
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The title captioning plain message boxes and errors.
    static QString Title();
    static void SetTitle(const QString &title);
    // Lets pending events run, as long loops do to keep the window alive.
    static void ProcessMessages();
};

}  // namespace kv::ui

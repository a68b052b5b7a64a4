#pragma once
// The version line and the notification text fetched at each start, and
// what the start page makes of them. Both addresses are settings of the
// installation, "Kovaldi.ini" [Updates] VersionAddress and
// NotificationAddress, with no default: without them nothing is fetched and
// nothing is said. [Updates] User names an FTPS account (anonymous when
// empty), its password kept in the secret store under
// updatesPasswordSecret(); [Updates] CAFile a PEM file of authorities
// trusted in place of the system's roots. The files lie in the program
// folder: "kovaldiweergawe.txt", "notifications1.txt" (just fetched),
// "notifications.txt" (the one last accepted) and "notif.ini".

#include <QString>

namespace kv::app {

// The running version's label.
inline constexpr const char *kVersionLabel = "2025m";

struct VersionLine {
    QString version;  // before the first "^"
    QString label;    // between the "^" and the first "*"
    QString message;  // after the "*"; a single blank means none
};

// Missing "^": an empty version, the label the text before the "*";
// missing "*": an empty label and the whole line as the message.
VersionLine splitVersionLine(const QString &line);

// <0, 0, >0 as `version` sorts before, equal to, after `running`, by
// character code (a text that starts the other is the smaller).
int compareVersions(const QString &version, const QString &running);

// Every two blanks in a row become one, in one pass from the left (so four
// blanks give two).
QString collapseBlankPairs(const QString &text);

QString updatesPasswordSecret();

// The two downloads. Returns false, having fetched nothing, when the
// version address is not set. A failed version download shows
// "Connection failed!" once; a failed notification download says nothing
// and leaves `notificationFetched` false. Old copies stay when a download
// fails.
bool fetchVersionAndNotification(const QString &programFolder, bool &notificationFetched);

// What the fetched notification means for the start page.
struct NotificationState {
    bool show = false;   // "Notifications" is shown
    bool blink = false;  // the image blinks: a new text not yet read
    QString text;        // the accepted text, blanks collapsed
};

// Compares "notifications1.txt" with "notifications.txt" by their first
// lines, takes a changed one as the accepted text (marking it unread) and
// returns the state. Only called when a notification was fetched.
NotificationState acceptNotification(const QString &programFolder);

// [Notifications] Read of "notif.ini": false when "No" or missing.
bool notificationRead(const QString &programFolder);
void setNotificationRead(const QString &programFolder, bool read);

}  // namespace kv::app

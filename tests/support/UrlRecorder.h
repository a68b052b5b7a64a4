#pragma once
// Stands in for the desktop in tests: installed as the handler of URL
// schemes, it records the addresses QDesktopServices was asked to open.

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kv::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Handles the schemes until the recorder is destroyed.
    explicit UrlRecorder(const QStringList &schemes = {QStringLiteral("file")});
    ~UrlRecorder() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

}  // namespace kv::test

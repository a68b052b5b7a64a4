#pragma once
// A test that kills a process at a point of its work, as a power cut or a
// kill would: the test runs its own executable again as a child, only the
// current test, with a case name in the environment. The child does the
// work up to the point, says so on its standard output and waits there; the
// parent kills it with SIGKILL and then looks at what the kill left behind.
//
//   TEST_F(Suite, AKilledBuild) {
//       if (kv::test::childCase() == "bundle") {          // the child
//           setHookAtThePoint([] { kv::test::waitToBeKilled(); });
//           writeTheBundle(kv::test::childValue("FOLDER"));  // never returns
//       }
//       const kv::test::KilledChild child =                 // the parent
//           kv::test::killAtPoint("bundle", {{"FOLDER", folder}});
//       ASSERT_TRUE(child.reachedPoint) << child.output.toStdString();
//       ... what is on disk now
//   }

#include <QByteArray>
#include <QProcess>
#include <QMap>
#include <QString>

#include <memory>

namespace kv::test {

// The case the parent runs this process for; empty in a test run as usual.
QString childCase();
// A value the parent handed the child by name; empty when none was.
QString childValue(const QString &name);

// In the child: tells the parent it stands at the point and waits there
// to be killed.
[[noreturn]] void waitToBeKilled();

struct KilledChild {
    bool reachedPoint = false;  // false: the child ended, or timed out, first
    QString output;             // what the child wrote, for a failure message
};

// In the parent: runs the current test again in a child process for
// `childCase` with `values`, kills it with SIGKILL once it stands at the
// point (or after `timeoutMs`) and returns when it is gone.
KilledChild killAtPoint(const QString &childCase, const QMap<QString, QString> &values = {}, int timeoutMs = 30000);

// In the parent: starts the current test again in a child process for
// `childCase` with `values` (its output merged) and leaves it running, for
// a test that runs copies side by side: the test talks to the child through
// its standard input and output and waits for its end.
std::unique_ptr<QProcess> startChild(const QString &childCase, const QMap<QString, QString> &values = {});

// A child that stops at the point instead (SIGSTOP, as a machine under load
// may leave a process for a while) and goes on when the parent lets it:
//
//   if (kv::test::childCase() == "first") {                  // the child
//       setHookAtThePoint([] { kv::test::stopAtPoint(); });
//       writeTheFile(...);
//       std::_Exit(0);
//   }
//   kv::test::StoppedChild child("first", {{"FOLDER", folder}});
//   ASSERT_TRUE(child.stopped()) << child.output().toStdString();
//   ... the parent's own work while the child stands still
//   EXPECT_EQ(child.goOn(), 0) << child.output().toStdString();
void stopAtPoint();

class StoppedChild {
public:
    StoppedChild(const QString &childCase, const QMap<QString, QString> &values = {}, int timeoutMs = 30000);
    // Kills a child still there.
    ~StoppedChild();
    StoppedChild(const StoppedChild &) = delete;
    StoppedChild &operator=(const StoppedChild &) = delete;

    // Whether the child stands stopped at the point.
    bool stopped() const { return m_stopped; }
    // Lets it go on and waits for its end: its exit code, or -1 when it did
    // not end by itself in time.
    int goOn();
    QString output() const { return QString::fromLocal8Bit(m_output); }

private:
    std::unique_ptr<QProcess> m_child;
    bool m_stopped = false;
    int m_timeoutMs;
    QByteArray m_output;
};

}  // namespace kv::test

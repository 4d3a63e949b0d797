// Both editors end on SIGTERM and SIGINT as other desktop programs do, so a
// desktop's log-out or Ctrl+C in a terminal never needs SIGKILL. Each editor runs
// as its own process (offscreen), waits in its first Load dialog, and gets the signal.
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

// True once the process has been asleep (waiting for events) for a while: its
// start-up, joysticks included, is over.
bool WaitUntilIdle(qint64 pid) {
  int asleep = 0;
  for (int tries = 0; tries < 200 && asleep < 5; ++tries) {
    QTest::qWait(100);
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    asleep = close > 0 && text.mid(close + 2, 1) == "S" ? asleep + 1 : 0;
  }
  return asleep >= 5;
}

}  // namespace

class EditorSignalTests : public QObject {
  Q_OBJECT
 private slots:
  void editorEndsOnTheSignal_data();
  void editorEndsOnTheSignal();
};

void EditorSignalTests::editorEndsOnTheSignal_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<int>("signal");
  QTest::newRow("zarvoControls SIGTERM") << ZARVO_CONTROLS_PROGRAM << SIGTERM;
  QTest::newRow("zarvoControls SIGINT") << ZARVO_CONTROLS_PROGRAM << SIGINT;
  QTest::newRow("zarvoOptions SIGTERM") << ZARVO_OPTIONS_PROGRAM << SIGTERM;
  QTest::newRow("zarvoOptions SIGINT") << ZARVO_OPTIONS_PROGRAM << SIGINT;
}

void EditorSignalTests::editorEndsOnTheSignal() {
  QFETCH(QString, program);
  QFETCH(int, signal);
  QProcess editor;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  editor.setProcessEnvironment(environment);
  editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  editor.start(program, {});
  QVERIFY2(editor.waitForStarted(10000), qPrintable(program));
  QVERIFY(WaitUntilIdle(editor.processId()));
  QCOMPARE(::kill(static_cast<pid_t>(editor.processId()), signal), 0);
  const bool ended = editor.waitForFinished(5000);
  if (!ended) {
    editor.kill();
    editor.waitForFinished(5000);
  }
  QVERIFY2(ended, "the editor kept running after the signal");
  QCOMPARE(editor.exitStatus(), QProcess::CrashExit);  // ended by the signal itself
}

QTEST_GUILESS_MAIN(EditorSignalTests)
#include "editor_signal_tests.moc"

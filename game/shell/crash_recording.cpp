// A fatal signal during a recorded run: the crash log names the recording,
// which is saved as far as it went.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/paths.h"
#include "game/shell/recording_session.h"

namespace {

// The crash handler's view of the run being recorded.
const RecordingSession* crashSession = nullptr;
char crashLogPath[4096];
char crashLogTail[8192];
char crashStreamPath[4096];
const char kCrashHeading[] = "This data was created the last time zarvo encountered an error.\r\n";

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = ::write(fd, p, n);
    if (k <= 0) return;
    p += k, n -= static_cast<size_t>(k);
  }
}

// Only system calls and plain memory reads: the program is in an unknown state.
void OnFatalSignal(int signal) {
  // The crash log's shape: the heading, the error number (the signal's), what it was, the recording.
  int fd = ::open(crashLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) {
    char number[16];
    int n = 0;
    for (int v = signal; v > 0 && n < 15; v /= 10) number[n++] = static_cast<char>('0' + v % 10);
    char text[16];
    for (int k = 0; k < n; ++k) text[k] = number[n - 1 - k];
    WriteAll(fd, kCrashHeading, std::strlen(kCrashHeading));
    WriteAll(fd, text, static_cast<size_t>(n));
    WriteAll(fd, "\r\nFatal signal ", 15);
    WriteAll(fd, text, static_cast<size_t>(n));
    WriteAll(fd, crashLogTail, std::strlen(crashLogTail));
    ::close(fd);
  }
  const RecordingSession* s = crashSession;
  if (s) {
    // What was recorded up to the last finished pass, with its end line.
    fd = ::open(s->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const RecordingWriter& w = s->writer;
      WriteAll(fd, s->crashHeader.data(), s->crashHeader.size());
      // The passes streamed so far, then those still held in memory.
      char buffer[4096];
      for (off_t at = 0; at < w.streamed && w.stream >= 0;) {
        const ssize_t n = ::pread(w.stream, buffer, sizeof buffer, at);
        if (n <= 0) break;
        WriteAll(fd, buffer, static_cast<size_t>(n));
        at += n;
      }
      WriteAll(fd, w.body.data(), w.body.size());
      char tail[64];
      int n = 0;
      auto put = [&](const char* text) {
        while (*text && n < 60) tail[n++] = *text++;
      };
      auto putNumber = [&](int64_t v) {
        char d[24];
        int k = 0;
        do d[k++] = static_cast<char>('0' + v % 10), v /= 10;
        while (v > 0 && k < 20);
        while (k > 0 && n < 60) tail[n++] = d[--k];
      };
      if (w.repeats > 0) put("*"), putNumber(w.repeats), put("\n");
      put("end "), putNumber(w.passes > 0 ? w.passes - 1 : 0), put("\n");
      WriteAll(fd, tail, static_cast<size_t>(n));
      ::close(fd);
      if (crashStreamPath[0]) ::unlink(crashStreamPath);  // all of it is in the recording now
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void ArmCrashRecording(RecordingSession& s, const std::string& programFolder) {
  s.crashHeader = FormatRecordingHeader(s.writer.header);
  std::snprintf(crashLogPath, sizeof crashLogPath, "%s", JoinPath(programFolder, "crashlog.txt").c_str());
  std::snprintf(crashLogTail, sizeof crashLogTail, "\r\nRecording of this run: %s\r\n", s.path.c_str());
  std::snprintf(crashStreamPath, sizeof crashStreamPath, "%s", s.streamPath.c_str());
  crashSession = &s;
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &sa, nullptr);
}

void DisarmCrashRecording() { crashSession = nullptr; }

// The recording file: a short text header, then one line per event pass.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <unistd.h>

#include "common/atomic_file.h"
#include "platform/record/recording.h"

namespace {

const char kMagic[] = "zarvo recording";

// Accepts only an optional leading minus followed by decimal digits, at most 20 characters, so
// text that strtoll alone would take, such as " 7", "+7" or "7x", is refused, and so is a lone
// "-". ERANGE catches digit strings past the int64 range. The value must then fall within lo..hi,
// so "-5" with lo 0 fails.
bool ParseInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
  if (s.empty() || s.size() > 20) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  errno = 0;
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Always returns at least one piece: empty input gives one empty string. Neighbouring or trailing
// separators give empty pieces, so "1,,2" gives "1", "", "2" and "1," gives "1", "". Callers
// reject those pieces through ParseInt.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// A list of numbers "a,b,c" each within lo..hi.
bool ParseList(const std::string& s, int64_t lo, int64_t hi, std::vector<int64_t>& out) {
  // On failure, out keeps the numbers parsed before the bad part.
  out.clear();
  for (const std::string& part : Split(s, ',')) {
    int64_t v;
    if (!ParseInt(part, lo, hi, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Appends to out without clearing it, so an 'L' token gathers width, height and bits for every
// mode in one vector: "640x480x32,800x600x16" gives 640,480,32,800,600,16. Each number must be
// within 0..1048576.
bool ParseMode(const std::string& s, std::vector<int64_t>& out) {
  std::vector<std::string> p = Split(s, 'x');
  if (p.size() != 3) return false;
  for (const std::string& part : p) {
    int64_t v;
    if (!ParseInt(part, 0, 1 << 20, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Bytes written as lowercase hex digits, two a byte.
bool ParseHex(const std::string& s, std::string& out) {
  // Odd lengths are refused, and so are packets longer than kMaxRecordedPacketBytes, the size the
  // writer cuts received packets to. Only lowercase digits are accepted, so "0aff" gives the bytes
  // 0x0a and 0xff while "0AFF" fails. An empty string gives an empty packet.
  if (s.size() % 2 || s.size() > 2 * kMaxRecordedPacketBytes) return false;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  out.clear();
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = digit(s[i]), lo = digit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// The network's answers, from version 2 on.
bool ParseNetToken(const std::string& rest, PassEvent& e) {
  // e.kind is already set by ParseToken, and rest is the token without its kind letter.
  const size_t colon = rest.find(':');
  const std::string before = rest.substr(0, colon);
  const std::string after = colon == std::string::npos ? "" : rest.substr(colon + 1);
  switch (e.kind) {
    // The upper bound covers the run counts that RecordingPlatform::NothingCame folds into a
    // single token.
    case 'n': return ParseInt(rest, 1, 1ll << 40, e.a);  // this many polls found nothing
    case 'c':                                             // a peer connected
    case 'd': return ParseInt(rest, 0, 15, e.a);          // a peer disconnected
    case 'r':  // a packet from a peer: peer:bytes in hex
      return colon != std::string::npos && ParseInt(before, 0, 15, e.a) && ParseHex(after, e.text);
    // Without a colon, after is empty and the error text stays empty.
    case 'N':  // opening the network: 1, or 0:error text
      if (!ParseInt(before, 0, 1, e.a)) return false;
      e.text = UnescapeRecordingText(after);
      return true;
    case 'P': return ParseInt(rest, 0, 65535, e.a);      // the port hosted on
    case 'R': return ParseInt(rest, 0, INT32_MAX, e.a);  // a peer's round trip in ms
    case 'V': return ParseInt(rest, 0, INT32_MAX, e.a);  // how much it varies, in ms
    default: return false;
  }
}

// The caller ensures t is not empty. e is reset first so nothing from an earlier token carries
// over. Letters not listed here are tried as network tokens only from format 2 on, so a format 1
// recording that holds them is refused.
bool ParseToken(const std::string& t, PassEvent& e, int format) {
  e = PassEvent{};
  e.kind = t[0];
  const std::string rest = t.substr(1);
  const size_t colon = rest.find(':');
  const std::string before = rest.substr(0, colon);
  const std::string after = colon == std::string::npos ? "" : rest.substr(colon + 1);
  switch (e.kind) {
    case 'k':  // key-down event: code[:shift]
      if (!ParseInt(before, 1, 255, e.a)) return false;
      // The shift part is optional: "k65" leaves b at 0, while "k65:3" sets b to 3.
      return colon == std::string::npos || ParseInt(after, 0, 7, e.b);
    case 's':  // key state byte: code:value
      return colon != std::string::npos && ParseInt(before, 0, 255, e.a) && ParseInt(after, 0, 255, e.b);
    case 'm':  // mouse motion dx,dy
      return ParseList(rest, -1000000, 1000000, e.values) && e.values.size() == 2;
    case 'b': return ParseInt(rest, 0, 7, e.a);
    case 'f':
    case 'M':
    case 'S': return ParseInt(rest, 0, 1, e.a);
    case 'j':  // joystick state: index:a0,...,a5,buttons or index:- (not readable)
      if (colon == std::string::npos || !ParseInt(before, 0, 15, e.a)) return false;
      // "j3:-" marks joystick 3 as unreadable, with b set to 1 and no values.
      if (after == "-") return e.b = 1, true;
      // The values are the kJoyAxes axes and then a button mask of up to 32 bits. The axes alone
      // are limited to 65535 on the next line.
      if (!ParseList(after, 0, 0xFFFFFFFFll, e.values) || e.values.size() != kJoyAxes + 1) return false;
      return std::all_of(e.values.begin(), e.values.end() - 1, [](int64_t v) { return v <= 65535; });
    case 'B': {  // message box answer (or 0: not shown), 'z' when the keys were released after it
      // "3z" gives answer 3 with b set to 1, while "3" gives b 0.
      const bool released = !rest.empty() && rest.back() == 'z';
      e.b = released;
      if (!ParseInt(released ? rest.substr(0, rest.size() - 1) : rest, 0, 7, e.a)) return false;
      return e.a == 0 || e.a == kAnswerOk || e.a == kAnswerCancel || e.a == kAnswerRetry || e.a == kAnswerYes ||
             e.a == kAnswerNo;
    }
    case 'L':  // display modes WxHxB,...
      // A bare "L" is what the writer produces when the system lists no modes.
      if (rest.empty()) return true;
      for (const std::string& m : Split(rest, ','))
        if (!ParseMode(m, e.values)) return false;
      return true;
    case 'D': return ParseMode(rest, e.values);
    // The count can be 16 while indexes stop at 15, matching the clamp in SnapshotJoysticks.
    case 'J': return ParseInt(rest, 0, 16, e.a);
    case 'G': return ParseInt(rest, 0, 15, e.a);  // joystick i has the standard pad layout
    case 'H':  // joystick i's last n buttons are its hats' directions: i:n
      return colon != std::string::npos && ParseInt(before, 0, 15, e.a) && ParseInt(after, 0, 32, e.b);
    case 'h':  // joystick i plugged in (+) or pulled out (-)
      if (colon == std::string::npos || !ParseInt(before, 0, 15, e.a)) return false;
      if (after != "+" && after != "-") return false;
      e.b = after == "+";
      return true;
    case 'C': {  // joystick caps: index:axes,buttons,min0,max0,...,min5,max5,name
      if (colon == std::string::npos || !ParseInt(before, 0, 15, e.a)) return false;
      std::vector<std::string> p = Split(after, ',');
      // The parts are two counts, a min and max for each axis, and the name last. The name is
      // escaped, so it can hold no comma.
      if (p.size() != 3 + 2 * kJoyAxes) return false;
      int64_t v;
      for (size_t i = 0; i + 1 < p.size(); ++i) {
        if (!ParseInt(p[i], 0, 65535, v)) return false;  // counts, then each axis's range
        e.values.push_back(v);
      }
      e.text = UnescapeRecordingText(p.back());
      // values[0] is the axis count and values[1] the button count. Both are checked only after
      // every number has been read.
      return e.values[0] <= kJoyAxes && e.values[1] <= 32;
    }
    case 'A':  // sound start: 1, or 0:error text
      if (!ParseInt(before, 0, 1, e.a)) return false;
      e.text = UnescapeRecordingText(after);
      return true;
    default: return format >= 2 && ParseNetToken(rest, e);
  }
}

// Returns the text from pos up to the next newline and moves pos past that newline. When no
// newline follows, ended is set, pos moves to the end and the rest of the text is returned. At the
// end of the text the result is an empty line.
std::string NextLine(const std::string& text, size_t& pos, bool& ended) {
  size_t nl = text.find('\n', pos);
  ended = nl == std::string::npos;
  std::string line = text.substr(pos, ended ? std::string::npos : nl - pos);
  pos = ended ? text.size() : nl + 1;
  return line;
}

}  // namespace

// Control bytes, space, comma, percent, colon and bytes from 127 up become %XX in uppercase hex,
// so escaped text never holds a line, field or token separator: "a b" becomes "a%20b". Empty text
// becomes "%", so the field is never blank.
std::string EscapeRecordingText(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c <= ' ' || c == ',' || c == '%' || c == ':' || c >= 127) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out.empty() ? "%" : out;  // a lone % is the empty text
}

// %XX with uppercase hex digits gives back one byte. A '%' not followed by two such digits is
// dropped and the characters after it are kept, so "%" gives "" and "%4a" gives "4a".
std::string UnescapeRecordingText(const std::string& s) {
  std::string out;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && digit(s[i + 1]) >= 0 && digit(s[i + 2]) >= 0) {
      out += static_cast<char>(digit(s[i + 1]) * 16 + digit(s[i + 2]));
      i += 2;
    } else if (s[i] != '%') {
      out += s[i];
    }
  }
  return out;
}

// The line order must match the order ParseRecording reads. Each embedded file's raw contents
// follow a line giving their byte length, and then one newline, which the parser checks for.
std::string FormatRecordingHeader(const RecordingHeader& h) {
  std::string out = std::string(kMagic) + " " + std::to_string(kRecordingFormat) + "\n";
  out += "program " + EscapeRecordingText(h.program) + "\n";
  out += "data " + EscapeRecordingText(h.dataHash) + "\n";
  for (const auto& [path, hash] : h.dataFiles)
    out += "datafile " + EscapeRecordingText(path) + " " + EscapeRecordingText(hash) + "\n";
  out += "seed " + std::to_string(h.seed) + (h.fixedSeed ? " fixed\n" : " clock\n");
  out += "switches " + EscapeRecordingText(h.switches) + "\n";
  out += "canvas " + std::to_string(h.canvasWidth) + " " + std::to_string(h.canvasHeight) + "\n";
  out += "clock " + std::to_string(h.clockStart) + "\n";
  if (h.online)
    out += std::string("online ") + (h.onlineHost ? "host " : "join ") + EscapeRecordingText(h.onlineAddress) + " " +
           std::to_string(h.onlinePlayers) + " " + std::to_string(h.onlineWaitFor) + " " +
           std::to_string(h.onlineFrames) + " " + EscapeRecordingText(h.onlineName) + "\n";
  for (const auto& [path, contents] : h.files)
    out += "file " + EscapeRecordingText(path) + " " + std::to_string(contents.size()) + "\n" + contents + "\n";
  out += "begin\n";
  return out;
}

// An empty line is a pass with no events. Tokens are separated by single spaces, so a double space
// gives an empty token and fails. bad holds the failing token for the error message and is cleared
// on success.
bool ParsePassLine(const std::string& line, ParsedPass& out, std::string& bad, int format) {
  out = ParsedPass{};
  if (line.empty()) return true;
  for (const std::string& t : Split(line, ' ')) {
    bad = t;
    if (t.empty()) return false;
    if (t[0] == 't') {
      // The clock never runs backwards.
      if (!out.clock.empty() || !ParseList(t.substr(1), 0, 1000000000ll, out.clock)) return false;
    } else if (t == "x") {
      // "x" is written when the platform's event pump reports the window closed.
      out.close = true;
    } else {
      PassEvent e;
      if (!ParseToken(t, e, format)) return false;
      out.events.push_back(std::move(e));
    }
  }
  bad.clear();
  return true;
}

// fail builds the message from the current lineNumber. Callers use error.empty() to tell a field
// failure, which has already set error, from a wrong value count, which still needs its own
// message.
bool ParseRecording(const std::string& text, const std::string& name, Recording& out, std::string& error) {
  out = Recording{};
  out.name = name;
  RecordingHeader& h = out.header;
  size_t pos = 0;
  int lineNumber = 0;
  bool ended = false;
  auto fail = [&](const std::string& what) {
    error = name + ": line " + std::to_string(lineNumber) + ": " + what;
    return false;
  };
  // Header lines: a keyword, then its values.
  auto field = [&](const char* keyword, std::vector<std::string>& values) {
    ++lineNumber;
    std::string line = NextLine(text, pos, ended);
    values = Split(line, ' ');
    if (values[0] != keyword) return fail(std::string("expected \"") + keyword + "\", found \"" + line.substr(0, 40) + "\"");
    values.erase(values.begin());
    return true;
  };
  std::vector<std::string> v;
  ++lineNumber;
  const std::string first = NextLine(text, pos, ended);
  // The first line must start with the magic text. A version of 1 sets format 1. Any other first
  // line is accepted only when its version is kRecordingFormat.
  if (first.rfind(kMagic, 0) != 0) return fail("not a zarvo recording");
  if (first == std::string(kMagic) + " 1")
    out.format = 1;
  else if (first != std::string(kMagic) + " " + std::to_string(kRecordingFormat))
    return fail("\"" + first.substr(0, 40) + "\" is not recording format 1 or " + std::to_string(kRecordingFormat));
  int64_t n1, n2;
  if (!field("program", v) || v.size() != 1) return error.empty() ? fail("bad program line") : false;
  h.program = UnescapeRecordingText(v[0]);
  if (!field("data", v) || v.size() != 1) return error.empty() ? fail("bad data line") : false;
  h.dataHash = UnescapeRecordingText(v[0]);
  // Any number of data file lines (the text ends somewhere, so this does too).
  for (;;) {
    // pos is remembered so that the first line that is not a datafile line is read again by the
    // next field call. lineNumber counts only the lines consumed.
    const size_t at = pos;
    const std::string line = NextLine(text, pos, ended);
    if (line.rfind("datafile ", 0) != 0) {
      pos = at;
      break;
    }
    ++lineNumber;
    v = Split(line, ' ');
    if (v.size() != 3) return fail("bad datafile line");
    h.dataFiles.emplace_back(UnescapeRecordingText(v[1]), UnescapeRecordingText(v[2]));
  }
  if (!field("seed", v)) return false;
  // The seed must be a non-negative int64 and is stored as unsigned. The second word must be
  // "fixed" or "clock".
  if (v.size() != 2 || !ParseInt(v[0], 0, INT64_MAX, n1) || (v[1] != "fixed" && v[1] != "clock"))
    return fail("bad seed line");
  h.seed = static_cast<uint64_t>(n1);
  h.fixedSeed = v[1] == "fixed";
  if (!field("switches", v) || v.size() != 1) return error.empty() ? fail("bad switches line") : false;
  h.switches = UnescapeRecordingText(v[0]);
  if (!field("canvas", v)) return false;
  if (v.size() != 2 || !ParseInt(v[0], 1, 16384, n1) || !ParseInt(v[1], 1, 16384, n2)) return fail("bad canvas line");
  h.canvasWidth = static_cast<int>(n1), h.canvasHeight = static_cast<int>(n2);
  if (!field("clock", v)) return false;
  // The start clock is limited to half the int64 range either way.
  if (v.size() != 1 || !ParseInt(v[0], INT64_MIN / 2, INT64_MAX / 2, h.clockStart)) return fail("bad clock line");
  // The online line is optional and read only from format 2 on.
  if (out.format >= 2 && text.compare(pos, 7, "online ") == 0) {
    ++lineNumber;
    v = Split(NextLine(text, pos, ended), ' ');
    int64_t players, waitFor, frames;
    // Players 0: a watcher, which only joins.
    if (v.size() != 7 || (v[1] != "host" && v[1] != "join") || !ParseInt(v[3], v[1] == "join" ? 0 : 1, 4, players) ||
        !ParseInt(v[4], 0, 4, waitFor) || !ParseInt(v[5], 0, INT64_MAX / 2, frames))
      return fail("bad online line");
    h.online = true;
    h.onlineHost = v[1] == "host";
    h.onlineAddress = UnescapeRecordingText(v[2]);
    h.onlinePlayers = static_cast<int>(players), h.onlineWaitFor = static_cast<int>(waitFor);
    h.onlineFrames = frames;
    h.onlineName = UnescapeRecordingText(v[6]);
  }
  for (;;) {
    ++lineNumber;
    std::string line = NextLine(text, pos, ended);
    if (line == "begin") break;
    v = Split(line, ' ');
    if (v[0] != "file" || v.size() != 3 || !ParseInt(v[2], 0, 1 << 24, n1))
      return fail(ended ? "ends in the header" : "expected \"file\" or \"begin\", found \"" + line.substr(0, 40) + "\"");
    // The contents need n1 bytes and then a newline: "file a 3\nabc\n" gives "abc". The newlines
    // inside the contents are counted so that later error line numbers stay right.
    if (text.size() - pos < static_cast<size_t>(n1) + 1 || text[pos + n1] != '\n')
      return fail("the file " + UnescapeRecordingText(v[1]) + " is cut short");
    h.files.emplace_back(UnescapeRecordingText(v[1]), text.substr(pos, n1));
    for (int64_t i = 0; i < n1; ++i) lineNumber += text[pos + i] == '\n';
    ++lineNumber;  // the line end after the contents
    pos += n1 + 1;
  }
  // Each pass line is parsed only to validate it. out.lines keeps the raw text with a run count.
  ParsedPass scratch;
  std::string bad;
  int64_t lines = 0;
  for (;;) {
    ++lineNumber;
    // Reaching the end here means the last line was complete but no end line followed. lines - 1
    // is used because the first line is the start, not a pass.
    if (pos >= text.size()) return fail("ends after pass " + std::to_string(lines - 1) + " without its end line (cut short?)");
    std::string line = NextLine(text, pos, ended);
    // A last line with no newline means the text was cut off.
    if (ended) return fail("ends inside pass " + std::to_string(lines) + " (cut short?)");
    // "end N" must name lines - 1 passes and must end the text exactly.
    if (line.rfind("end ", 0) == 0) {
      if (!ParseInt(line.substr(4), 0, INT64_MAX, n1)) return fail("bad end line \"" + line.substr(0, 40) + "\"");
      if (lines == 0) return fail("no passes before the end line");
      if (n1 != lines - 1)
        return fail("the end line says " + std::to_string(n1) + " passes, the file holds " + std::to_string(lines - 1));
      if (pos != text.size()) return fail("text after the end line");
      break;
    }
    // "*k" adds k runs of the line before it: "k65" then "*3" stands for four "k65" lines, and
    // lines grows by 3. A repeat cannot come first.
    if (!line.empty() && line[0] == '*') {
      if (out.lines.empty() || !ParseInt(line.substr(1), 1, 1ll << 40, n1))
        return fail("pass " + std::to_string(lines) + ": bad repeat \"" + line.substr(0, 40) + "\"");
      out.lines.back().second += n1;
      lines += n1;
      continue;
    }
    if (!ParsePassLine(line, scratch, bad, out.format))
      return fail("pass " + std::to_string(lines) + ": bad event \"" + bad.substr(0, 40) + "\"");
    out.lines.emplace_back(line, 1);
    ++lines;
  }
  out.passes = lines - 1;
  return true;
}

// The path doubles as the recording's name in error messages.
bool ReadRecordingFile(const std::string& path, Recording& out, std::string& error) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return ParseRecording(text, path, out, error);
}

namespace {
// The pass in progress as a line: its tokens, then its clock deltas without the
// trailing zeros (readings past the list repeat the last value).
std::string CurrentLine(const RecordingWriter& w) {
  // Trailing zero deltas are dropped: clock {5,0,0} gives "t5", and {0,0} gives no t token at all.
  size_t n = w.clock.size();
  while (n > 0 && w.clock[n - 1] == 0) --n;
  if (n == 0) return w.line;
  std::string out = w.line;
  if (!out.empty()) out += ' ';
  out += 't';
  for (size_t i = 0; i < n; ++i) {
    if (i) out += ',';
    out += std::to_string(w.clock[i]);
  }
  return out;
}
}  // namespace

// Once the writer is full, passes are dropped and no longer counted. Otherwise a line equal to the
// one before only raises repeats. Three passes of "k65" write "k65\n" with repeats at 2, and
// "*2\n" is written when a different line comes or by RecordingTail. The first line is always
// written, because passes is still 0.
void FinishPass(RecordingWriter& w) {
  if (w.full) {
    w.line.clear();
    w.clock.clear();
    return;
  }
  w.line = CurrentLine(w);
  w.clock.clear();
  if (w.passes > 0 && w.line == w.previous) {
    ++w.repeats;
  } else {
    // Only the run of the line before is held back: its count is written once a different line comes.
    if (w.repeats > 0) w.body += "*" + std::to_string(w.repeats) + "\n";
    w.repeats = 0;
    w.body += w.line;
    w.body += '\n';
    w.previous.swap(w.line);
  }
  w.line.clear();
  ++w.passes;
  // The size counts both the bytes already streamed and the bytes still buffered. After it reaches
  // the cap, Add and FinishPass write nothing more.
  if (w.streamed + static_cast<int64_t>(w.body.size()) >= static_cast<int64_t>(kMaxRecordingBytes)) w.full = true;
  if (w.body.size() >= kRecordingFlushBytes) FlushRecording(w);
}

// Writes body at offset streamed, retrying on EINTR and looping over partial writes. With no
// stream, or after a failure, the body stays in memory, still bounded by the full check in
// FinishPass.
void FlushRecording(RecordingWriter& w) {
  if (w.stream < 0 || w.streamFailed) return;
  size_t done = 0;
  while (done < w.body.size()) {
    const ssize_t n = ::pwrite(w.stream, w.body.data() + done, w.body.size() - done, w.streamed);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The disk is full or gone: what was not written stays here.
      w.body.erase(0, done);
      w.streamFailed = true;
      return;
    }
    done += static_cast<size_t>(n);
    w.streamed += n;
  }
  w.body.clear();
  // The buffer is shrunk only when its capacity exceeds twice the flush size.
  if (w.body.capacity() > 2 * kRecordingFlushBytes) w.body.shrink_to_fit();
}

// Adds the held-back repeat count, then the unfinished pass unless the writer is full, then the
// end line. With 10 finished lines and a pass in progress, this writes 11 lines and "end 10",
// which matches the parser's lines - 1.
std::string RecordingTail(const RecordingWriter& w) {
  std::string out;
  int64_t passes = w.passes;
  if (w.repeats > 0) out += "*" + std::to_string(w.repeats) + "\n";
  if (!w.full) {
    out += CurrentLine(w) + "\n";  // the pass in progress, as far as it went
    ++passes;
  }
  // Line 0 (the start) is not a pass.
  out += "end " + std::to_string(passes - 1) + "\n";
  return out;
}

// The header is formatted from w.header at the time of the call, so the canvas and clock values
// set in Open are included.
std::string RecordingText(const RecordingWriter& w) { return FormatRecordingHeader(w.header) + w.body + RecordingTail(w); }

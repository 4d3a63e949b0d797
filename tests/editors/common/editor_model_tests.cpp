// The editors' file model: shipped files read and written back field for
// field, the check before saving, extensions, key names, damaged files, and a
// GameStyle of form defaults that the game takes as it is.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "common/atomic_file.h"
#include "common/control_set_format.h"
#include "common/data_error.h"
#include "common/gamestyle_format.h"
#include "common/text_fields.h"
#include "editors/common/style_file.h"
#include "game/shell/game_window.h"
#include "game/shell/settings.h"
#include "platform/headless/headless_platform.h"

namespace {

// An unreadable file aborts the whole test program through qFatal.
std::string ReadText(const std::string& path) {
  std::string text;
  if (!ReadWholeFile(path, text)) qFatal("cannot read %s", path.c_str());
  return text;
}

// Every field of a file as text; fields 103 to 105 are the three numbers of one line.
std::vector<std::string> FileFields(const std::string& text, StyleKind kind) {
  // Reads exactly StyleFieldCount(kind) fields. Fields 103–105 pass through ReadNumberField and
  // FormatNumber, so they compare by value, not by spelling.
  FieldReader r = FieldReaderFromText(text, "fields");
  std::vector<std::string> fields;
  for (int field = 1; field <= StyleFieldCount(kind); ++field)
    fields.push_back(field >= 103 && field <= 105 ? FormatNumber(ReadNumberField(r), false) : ReadStringField(r));
  // Leftover fields add a marker entry, so a file with extra fields never compares equal.
  if (!AtEndOfFields(r)) fields.push_back("(more fields follow)");
  return fields;
}

StyleKind KindOf(const std::string& name) {
  // Only a case-sensitive ".cfg" ending counts as a GameStyle; anything else, such as ".Controls",
  // is read as a control set.
  return name.ends_with(".cfg") ? StyleKind::GameStyle : StyleKind::ControlSet;
}

// A text of `fields` lines as an editor writes them, for damaging.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits on CR LF only; text after the last CR LF is dropped, so Joined(Lines(x)) == x holds
  // only when every line ends in CR LF.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets CR LF, including the last one.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

class EditorModelTests : public QObject {
  Q_OBJECT
 private slots:
  void shippedFilesComeBackFieldForField();
  void checkBeforeSave_data();
  void checkBeforeSave();
  void extensionIsAppended_data();
  void extensionIsAppended();
  void keyNames();
  void saveCheckFollowsTheGamesReader_data();
  void saveCheckFollowsTheGamesReader();
  void damagedFileLoadsWhatItCan();
  void missingFileIsUnreadable();
  void saveReplacesWholeOrNothing();
  void defaultGameStyleIsTakenByTheGame();
};

void EditorModelTests::shippedFilesComeBackFieldForField() {
  int files = 0;
  // Every file in the shipped Configs folder is read, written again and compared.
  for (const auto& entry : std::filesystem::directory_iterator(ZARVO_SOURCE_DATA "/Configs")) {
    const std::string path = entry.path().string();
    const StyleKind kind = KindOf(path);
    // Reading starts from the defaults, so anything not read keeps its default value.
    StyleFields fields = DefaultStyleFields(kind);
    std::vector<std::string> problems;
    QVERIFY2(ReadStyleFile(path, kind, fields, problems), path.c_str());
    QVERIFY2(problems.empty(), problems.empty() ? "" : problems[0].c_str());
    const std::string original = ReadText(path);
    // Saved from the fields just read; the field lists must match the file's own.
    const std::string saved = StyleFileText(fields, kind);
    QCOMPARE(FileFields(saved, kind), FileFields(original, kind));
    // One value a line, the forcefield colour on one line: 106 or 103 CR LF lines.
    QCOMPARE(Lines(saved).size(), size_t(kind == StyleKind::GameStyle ? 106 : 103));
    // Proves every saved line ends in CR LF and nothing trails the last one.
    QCOMPARE(Joined(Lines(saved)), saved);
    ++files;
  }
  // A floor on the count, so an empty or missing folder fails instead of passing.
  QVERIFY(files >= 10);
}

void EditorModelTests::checkBeforeSave_data() {
  QTest::addColumn<bool>("controlSet");
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");
  // `box` indexes fields.text. A word or empty text in a Single becomes "1.0", and one in an Int
  // becomes "1".
  QTest::newRow("word in Turning Rate") << false << 5 << "fast" << "1.0";
  QTest::newRow("empty Single") << false << 0 << "" << "1.0";
  // Ints are held to ±32000, but 32000.5 is left as typed; only −32000.5, which rounds down past
  // −32000, is changed.
  QTest::newRow("40000 in Starting Lives") << false << 21 << "40000" << "32000";
  QTest::newRow("32000.5 stays") << false << 21 << "32000.5" << "32000.5";
  QTest::newRow("-32000.5 rounds down past the limit") << false << 21 << "-32000.5" << "-32000";
  QTest::newRow("word in an Int") << false << 12 << "many" << "1";
  // Longs are held to ±1000000000, so −2e9 becomes −1000000000.
  QTest::newRow("-2e9 in Game Timer Limit") << false << 25 << "-2e9" << "-1000000000";
  QTest::newRow("Long 1000000000.9 stays") << false << 24 << "1000000000.9" << "1000000000.9";
  QTest::newRow("blanks around a number go") << false << 4 << " 0.5 " << "0.5";
  // Blanks around a number are trimmed, and a D exponent is kept as typed.
  QTest::newRow("exponent with D") << false << 6 << "2.5D-4" << "2.5D-4";
  QTest::newRow("Gravity File is free text") << false << 11 << "my grav" << "my grav";
  QTest::newRow("Free Ship every is a Long, as the game reads it") << false << 29 << "99999" << "99999";
  // Boxes 27 and 29 are checked by the type the game reads them as, not by their look: 27 as an
  // Int, 29 as a Long.
  QTest::newRow("Lap Multiplier is an Int, as the game reads it") << false << 27 << "40000" << "32000";
  QTest::newRow("word in Mouse Radius") << true << 28 << "wide" << "1.0";
  // In a control set, box 29 is a Single, so 99999 stands.
  QTest::newRow("second Mouse Radius is a Single") << true << 29 << "99999" << "99999";
  QTest::newRow("word in second Mouse Radius") << true << 29 << "x" << "1.0";
}

void EditorModelTests::checkBeforeSave() {
  QFETCH(bool, controlSet);
  QFETCH(int, box);
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  const StyleKind kind = controlSet ? StyleKind::ControlSet : StyleKind::GameStyle;
  StyleFields fields = DefaultStyleFields(kind);
  fields.text[box] = typed.toStdString();
  // description and maxRocks get values the check would not let through, to show it leaves both
  // alone.
  fields.description = "no check";
  fields.maxRocks = "not tested";
  CheckFieldsBeforeSave(fields, kind);
  QCOMPARE(QString::fromStdString(fields.text[box]), saved);
  QCOMPARE(fields.description, std::string("no check"));
  QCOMPARE(fields.maxRocks, std::string("not tested"));
}

void EditorModelTests::extensionIsAppended_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("ext");
  QTest::addColumn<QString>("result");
  QTest::newRow("no extension") << "/a/Mine" << ".cfg" << "/a/Mine.cfg";
  QTest::newRow("already there") << "/a/Mine.cfg" << ".cfg" << "/a/Mine.cfg";
  QTest::newRow("capitals") << "/a/Mine.CFG" << ".cfg" << "/a/Mine.CFG.cfg";
  QTest::newRow("control set") << "Pads" << ".Controls" << "Pads.Controls";
  QTest::newRow("control set kept") << "Pads.Controls" << ".Controls" << "Pads.Controls";
  QTest::newRow("control set lower case") << "Pads.controls" << ".Controls" << "Pads.controls.Controls";
  QTest::newRow("control set capitals") << "Pads.CONTROLS" << ".Controls" << "Pads.CONTROLS.Controls";
}

void EditorModelTests::extensionIsAppended() {
  QFETCH(QString, name);
  QFETCH(QString, ext);
  QFETCH(QString, result);
  // The extension is added unless the name already ends with it in the same case: "Mine.CFG"
  // becomes "Mine.CFG.cfg".
  QCOMPARE(QString::fromStdString(WithExtension(name.toStdString(), ext.toStdString())), result);
}

void EditorModelTests::keyNames() {
  const std::pair<int, const char*> cases[] = {
      {8, "But 4"},  {46, "Del"},     {110, "Num."},   {1, "But 1"},  {2, "But 2"},    {4, "But 3"},
      {65, "A"},     {90, "Z"},       {48, "0"},       {96, "Num0"},  {105, "Num9"},   {112, "F1"},
      {123, "F12"},  {192, "`"},      {220, "\\"},     {222, "'"},    {144, "NumLock"}, {0, "unknown"},
      // Named as the keycaps read unshifted, as the game's help names player 1's keys.
      {188, ","},    {190, "."},      {191, "/"},      {186, ";"},    {187, "="},
      {3, "unknown"}, {124, "unknown"}, {255, "unknown"}, {256, "unknown"}, {-1, "unknown"},
  };
  // Codes 1, 2 and 4 are mouse buttons 1 to 3; 8 is "But 4". Codes with no name, out of range or
  // negative, give "unknown".
  for (const auto& [code, name] : cases) QCOMPARE(KeyName(code), std::string(name));
}

void EditorModelTests::saveCheckFollowsTheGamesReader_data() {
  QTest::addColumn<bool>("controlSet");
  // The first word picks the field and the second is its index, so "key 3" is
  // fields.block.keys[3].
  QTest::addColumn<QString>("target");   // description, text N, maxRocks, team P, key K
  QTest::addColumn<QString>("typed");
  // The caption counts players from 1: "team 2" is refused as "Player 3 Team".
  QTest::addColumn<QString>("refused");  // the caption the refusal names; "" when saved
  QTest::newRow("comma in a description") << false << "description" << "Odd, Style" << "";
  // Only a description that starts with a quote is refused; a comma, or a quote further in, is
  // saved.
  QTest::newRow("quote starting a description") << false << "description" << "\"Odd Style" << "Description";
  QTest::newRow("quote inside a description") << false << "description" << "Odd \"Style\"" << "";
  QTest::newRow("quote and comma") << false << "description" << "Odd \"Style\", too" << "Description";
  QTest::newRow("blanks around a description") << false << "description" << "  Odd  " << "";
  QTest::newRow("comma in the gravity file") << false << "text 11" << "a,b.grav" << "";
  QTest::newRow("single precision overflow") << false << "text 5" << "1e39" << "Turning Rate";
  QTest::newRow("largest single") << false << "text 5" << "3.4028234e38" << "";
  QTest::newRow("word in Max Junk pieces") << false << "maxRocks" << "lots" << "Max Junk pieces";
  // Max Junk pieces must be one number within 16 bits.
  QTest::newRow("Max Junk pieces past 16 bits") << false << "maxRocks" << "40000" << "Max Junk pieces";
  QTest::newRow("two numbers in Max Junk pieces") << false << "maxRocks" << "5 6" << "Max Junk pieces";
  QTest::newRow("comma in a block text of a GameStyle") << false << "team 1" << "1,2" << "";
  QTest::newRow("comma in a control set's description") << true << "description" << "Pads, two" << "";
  QTest::newRow("word as a team") << true << "team 0" << "red" << "Player 1 Team";
  QTest::newRow("team past 16 bits") << true << "team 2" << "40000" << "Player 3 Team";
  QTest::newRow("two numbers as a key") << true << "key 3" << "5 6" << "Player 1 Fire 1 key";
  QTest::newRow("comma in a key") << true << "key 7" << "5,6" << "Player 2 Fire 2 key";
  QTest::newRow("blank key reads as 0") << true << "key 0" << "" << "";
}

// What the check lets through, the game's reader takes whole, and the editor
// reads back as it was; what it refuses names the field.
void EditorModelTests::saveCheckFollowsTheGamesReader() {
  QFETCH(bool, controlSet);
  QFETCH(QString, target);
  QFETCH(QString, typed);
  QFETCH(QString, refused);
  const StyleKind kind = controlSet ? StyleKind::ControlSet : StyleKind::GameStyle;
  StyleFields fields = DefaultStyleFields(kind);
  const QStringList parts = target.split(' ');
  // With no index word, n stays 0 and goes unused.
  const int n = parts.size() > 1 ? parts[1].toInt() : 0;
  const std::string value = typed.toStdString();
  if (parts[0] == "description") fields.description = value;
  else if (parts[0] == "text") fields.text[n] = value;
  else if (parts[0] == "maxRocks") fields.maxRocks = value;
  else if (parts[0] == "team") fields.block.players[n].team = value;
  else fields.block.keys[n] = value;
  // The check runs first, so SaveProblems sees the text it changed, as a save would.
  CheckFieldsBeforeSave(fields, kind);
  const std::vector<std::string> problems = SaveProblems(fields, kind);
  if (!refused.isEmpty()) {
    // Exactly one problem, starting with the field's caption and ": ".
    QCOMPARE(problems.size(), size_t(1));
    QVERIFY2(problems[0].starts_with(refused.toStdString() + ": "), problems[0].c_str());
    return;
  }
  QVERIFY2(problems.empty(), problems.empty() ? "" : problems[0].c_str());
  const std::string text = StyleFileText(fields, kind);
  // The game's own readers must take the saved text, and a GameStyle read must use up every field.
  FieldReader game = FieldReaderFromText(text, "saved");
  if (kind == StyleKind::GameStyle) {
    GameStyleValues style;
    ReadGameStyleFields(game, style);
    QCOMPARE(style.styleName, fields.description);
    QCOMPARE(style.gravityFile, fields.text[11]);
    QVERIFY(AtEndOfFields(game));
  } else {
    const ControlSet set = ReadControlSetFields(game);
    QCOMPARE(set.name, fields.description);
  }
  StyleFields again = DefaultStyleFields(kind);
  std::vector<std::string> readProblems;
  // The editor's reader must read the text back with no problems and give back every value that
  // was set.
  ReadStyleText(text, "saved", kind, again, readProblems);
  QVERIFY(readProblems.empty());
  QCOMPARE(again.description, fields.description);
  QCOMPARE(again.text[11], fields.text[11]);
  QCOMPARE(again.maxRocks, fields.maxRocks);
  for (int p = 0; p < kBlockPlayers; ++p) QCOMPARE(again.block.players[p].team, fields.block.players[p].team);
  for (int k = 0; k < kBlockKeys; ++k) QCOMPARE(again.block.keys[k], fields.block.keys[k]);
}

void EditorModelTests::damagedFileLoadsWhatItCan() {
  QTemporaryDir dir;
  // Line index = field − 1 here, because all three changed fields come before the forcefield line.
  std::vector<std::string> lines = Lines(ReadText(ZARVO_SOURCE_DATA "/Configs/TwoKeyboard.Controls"));
  lines[2] = "red";            // field 3, player 1's colour
  lines[35] = "Z";             // field 36, a key: free text, no problem
  // Keeps fields 1–60, so field 61 is the first one missing.
  lines.resize(60);            // the file ends after field 60
  const std::string path = QDir(dir.path()).filePath("Broken.Controls").toStdString();
  ReplaceFileAtomically(path, Joined(lines));

  StyleFields before = DefaultStyleFields(StyleKind::ControlSet);
  StyleFields fields = before;
  std::vector<std::string> problems;
  QVERIFY(ReadStyleFile(path, StyleKind::ControlSet, fields, problems));
  // One problem for the bad colour and one for the short file; field 36's "Z" is valid key text.
  QCOMPARE(problems.size(), size_t(2));
  QVERIFY2(problems[0].starts_with(path + ", field 3 (Player 1 Player Color): "), problems[0].c_str());
  QVERIFY2(problems[0].find("\"red\" is not a number") != std::string::npos, problems[0].c_str());
  QVERIFY2(problems[1].starts_with(path + ", field 61 (Frame Time Limit): the file ends"), problems[1].c_str());
  // Read where it could, kept where it could not.
  QCOMPARE(fields.description, std::string("Two on Keyboard"));
  // Player 1's bad colour keeps its default, while player 2's is read from the file.
  QCOMPARE(fields.block.players[0].colour, before.block.players[0].colour);
  QCOMPARE(fields.block.players[1].colour, uint32_t(16777056));
  QCOMPARE(fields.block.keys[1], std::string("Z"));
  // text[1] falls within the 60 fields kept; text[2] and the last text come later, so they keep
  // their defaults.
  QCOMPARE(fields.text[1], std::string("0.0"));
  QCOMPARE(fields.text[2], before.text[2]);
  QCOMPARE(fields.text[kStyleTexts - 1], before.text[kStyleTexts - 1]);

  // Numbers out of their range are problems too; components above 255 are 255.
  std::vector<std::string> cfg = Lines(ReadText(ZARVO_SOURCE_DATA "/Configs/Default.cfg"));
  cfg[1] = "99999";            // default players
  // Line index 102 holds fields 103–105, so index 103 below is field 106.
  cfg[102] = "300 -5 7";       // forcefield
  cfg[103] = "16777216";       // checkpoint colour
  fields = DefaultStyleFields(StyleKind::GameStyle);
  problems.clear();
  ReadStyleText(Joined(cfg), "Range.cfg", StyleKind::GameStyle, fields, problems);
  // The default-players value and the checkpoint colour are problems, but the forcefield is not:
  // its components are clamped instead.
  QCOMPARE(problems.size(), size_t(2));
  QVERIFY2(problems[0].starts_with("Range.cfg, field 2 (Default Players): "), problems[0].c_str());
  QVERIFY2(problems[1].starts_with("Range.cfg, field 106 (Checkpoint Color): "), problems[1].c_str());
  // 300 becomes 255 and −5 becomes 0, giving 255 + 7·65536 = 459007.
  QCOMPARE(fields.forcefield, uint32_t(255 + 0 * 256 + 7 * 65536));
  // 16777216 is one past the largest 24-bit colour, so the checkpoint keeps its default.
  QCOMPARE(fields.checkpoint, DefaultStyleFields(StyleKind::GameStyle).checkpoint);
  // Fields after the bad ones are still read.
  QCOMPARE(fields.maxRocks, std::string("20"));
}

void EditorModelTests::missingFileIsUnreadable() {
  StyleFields fields = DefaultStyleFields(StyleKind::GameStyle);
  std::vector<std::string> problems;
  // A missing file returns false with one problem naming the path, and the fields stay at their
  // defaults.
  QVERIFY(!ReadStyleFile("/nonexistent/None.cfg", StyleKind::GameStyle, fields, problems));
  QCOMPARE(problems.size(), size_t(1));
  QVERIFY(problems[0].starts_with("/nonexistent/None.cfg"));
  QCOMPARE(fields.description, std::string("MyGameMode"));
}

void EditorModelTests::saveReplacesWholeOrNothing() {
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("Mine.Controls").toStdString();
  // The 5000 x's are longer than the new text, so any leftover tail would show in the comparison.
  ReplaceFileAtomically(path, std::string(5000, 'x'));  // longer than the new file
  StyleFields fields = DefaultStyleFields(StyleKind::ControlSet);
  SaveStyleFile(fields, StyleKind::ControlSet, path);
  QCOMPARE(ReadText(path), StyleFileText(fields, StyleKind::ControlSet));
  // Hidden files are counted too, so a leftover temporary file would fail the test.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
  bool thrown = false;
  try {
    // The folder does not exist, so the save must throw a DataError that names the file.
    SaveStyleFile(fields, StyleKind::ControlSet, QDir(dir.path()).filePath("no/such/folder.Controls").toStdString());
  } catch (const DataError& e) {
    thrown = std::string(e.what()).find("folder.Controls") != std::string::npos;
  }
  QVERIFY(thrown);
}

// A GameStyle saved straight from the form defaults runs as it is: the game
// raises no time scale or frame limit and says nothing.
void EditorModelTests::defaultGameStyleIsTakenByTheGame() {
  QTemporaryDir dir;
  // The game looks for styles in a Configs folder under its program folder.
  QDir(dir.path()).mkpath("Configs");
  StyleFields fields = DefaultStyleFields(StyleKind::GameStyle);
  // Saved after the same check an editor runs before saving.
  CheckFieldsBeforeSave(fields, StyleKind::GameStyle);
  SaveStyleFile(fields, StyleKind::GameStyle, QDir(dir.path()).filePath("Configs/Form.cfg").toStdString());

  // A headless platform collects message boxes instead of showing them, and any complaint from the
  // game lands in messageBoxes.
  auto platform = std::make_unique<HeadlessPlatform>();
  std::string error;
  platform->Open(PlatformOptions{}, error);
  auto window = std::make_unique<GameWindow>();
  GameWindow& g = *window;
  g.platform = platform.get();
  g.programFolder = dir.path().toStdString();
  // Selects Form.cfg among the listed styles before ReadGameStyle reads it.
  ListGameStyles(g, "Form.cfg");
  ReadGameStyle(g);
  // An empty list means the game raised nothing and reported nothing.
  QVERIFY2(platform->messageBoxes.empty(), platform->messageBoxes.empty() ? "" : platform->messageBoxes[0].c_str());
  QCOMPARE(g.settings.style.styleName, std::string("MyGameMode"));
  QCOMPARE(g.settings.style.normalTimeScale, 1.0f);
  QCOMPARE(g.settings.style.slowmoTimeScale, 0.35f);
  QCOMPARE(g.settings.style.frameTimeLimit, 100.0f);
  // The default maxRocks text "20" is read by the game as the 16-bit value 20.
  QCOMPARE(g.settings.style.maxJunk, int16_t(20));
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "60000");
  // No widgets are made here, so a core application is enough.
  QCoreApplication app(argc, argv);
  EditorModelTests tests;
  return QTest::qExec(&tests, argc, argv);
}

#include "editor_model_tests.moc"

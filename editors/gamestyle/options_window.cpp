// The GameStyle editor's window: nine pages of labelled fields, the tab strip and
// the right column, built from one table of fields.
#include "editors/gamestyle/options_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/rounding.h"
#include "common/text_fields.h"
#include "common/weapon_list_format.h"
#include "editors/common/editor_actions.h"

namespace {

// Says which of the window's controls a table row fills: txtO, chkO, lblColor, txtMaxRocks, txtINI
// or check1.
enum class FieldKind { Text, Check, Colour, MaxRocks, IniText, IniCheck };

struct FieldRow {
  int page;       // 0..8; page 8's global options go in their own frame
  FieldKind kind;
  int index;      // txtO, chkO, lblColor, txtINI or Check1 index
  // For check boxes the caption is the box's own text, and the form row gets an empty label.
  const char* caption;
  const char* tooltip;
};

// Every field in the order it stands on its page.
constexpr FieldRow kFieldRows[] = {
    {0, FieldKind::Text, 18, "Starting Weapon", "Number of primary weapon that is given to player at start of game (see weaponlist.txt)"},
    {0, FieldKind::Text, 19, "Starting Secondary", "Number of secondary weapon that is given to player at start of game (see weaponlist.txt)"},
    {0, FieldKind::Text, 20, "Starting Item", "Number of special item that is given to player at start of game (see weaponlist.txt)"},
    {0, FieldKind::Text, 21, "Starting Lives", "Number of lives the player has at the start of the game"},
    {0, FieldKind::Text, 22, "Max Lives", "Max number of lives any player can have in reserve"},
    {0, FieldKind::Text, 23, "Damage Scale", "Multiplies bullet and explosion damage by this much"},
    {0, FieldKind::Text, 29, "Free Ship every", "Players get a bonus ship each time they get this many points"},
    {0, FieldKind::Check, 7, "Use HitPoints", "If unchecked: hits between ships, bullets, rocks, and AI will result in instant destruction"},
    {0, FieldKind::Check, 13, "Bullets match ship color", "If unchecked, bullets will be their own specified colors"},

    {1, FieldKind::Text, 4, "Global Game Scale", "Multiplies all object sizes and speeds by this amount"},
    {1, FieldKind::Text, 5, "Turning Rate", "in Radians per millisecond (6.28 = full circle)"},
    {1, FieldKind::Text, 6, "Thrust Strength", "Pixels per millisecond per millisecond"},
    {1, FieldKind::Text, 7, "Max Ship Speed", "in Pixels per millisecond"},
    {1, FieldKind::Text, 8, "Max Junk Speed", "in Pixels per millisecond"},
    {1, FieldKind::Text, 9, "Ship Scale", "Multiplies ship's size by this amount"},
    {1, FieldKind::Text, 10, "Junk Scale", "Multiplies Junk sizes by this amount"},
    {1, FieldKind::Text, 11, "Gravity File", "Name of the gravity file that will be used to generate the grav field"},
    {1, FieldKind::Check, 4, "TTP Collisions", "\"To The Pixel\" collisions: when checked, ships, shots, junk and enemies hit each other only where their outlines touch; when clear, as soon as the boxes around them overlap, which is quicker but counts near misses as hits. Turn this off if the game runs too slowly."},
    {1, FieldKind::Check, 5, "Use Gravity", "If true, a gravity field will be used (note: this takes a few seconds to load)"},

    {2, FieldKind::Text, 24, "Player Kill Score", "How many points you get for killing another player (or lose for killing teammates)"},
    {2, FieldKind::Text, 25, "Game Timer Limit", "How many seconds the game will last. Set to 0 for untimed games"},
    {2, FieldKind::Check, 8, "Bullets hit Teammates", "If unchecked, bullets will pass through teammates harmlessly"},
    {2, FieldKind::Check, 9, "Bullets Damage Players", "Allows players to damage each other with bullets. Note: explosions always damage players"},

    {3, FieldKind::Text, 0, "Normal Time scale", "The amount of game seconds that pass every real second"},
    {3, FieldKind::Text, 1, "Slowmo Time scale", "The amount of game seconds that pass every real second (during slowmo)"},
    {3, FieldKind::Text, 2, "Frame Time Limit", "Maximum number of milliseconds that one game frame can be (prevents skipping)"},
    {3, FieldKind::Check, 3, "Show Framerate", "For debug or curiosity, displays FPS and Tick Time in the center of the screen"},

    {4, FieldKind::Text, 15, "Pickup Chance", "The chance that a weapon/item will appear each time junk is destroyed"},
    {4, FieldKind::Text, 16, "Free Pickup Interval", "Free pickups appear every (this many) seconds"},
    {4, FieldKind::Text, 17, "Pickup Stay Time", "Multiplies the amount of time the pickups will float around the screen before disappearing"},
    {4, FieldKind::Check, 6, "Junk contains pickups", "Check this to allow weapons and items to appear when junk is destroyed"},

    {5, FieldKind::Text, 27, "Lap Multiplier", "Multiplies number of laps in each track by this much. (Note: rounds to next lowest whole number)"},
    {5, FieldKind::Check, 11, "zarvo Rally", "Enables zarvo Rally racing mode"},
    {5, FieldKind::Check, 12, "Enable Weapons", "Enables weapons during zarvo Rally races"},
    {5, FieldKind::Colour, 1, "Checkpoint Color", "Click to choose the color for the checkpoints"},
    {5, FieldKind::Colour, 2, "Fence Color", "Click to choose the color for the fences"},

    {6, FieldKind::Text, 26, "AI Frequency", "The higher this number, the more often AI enemies will appear"},
    {6, FieldKind::Check, 10, "Enable AI ships", "Check this to allow AI enemies to appear"},

    {7, FieldKind::Text, 12, "Starting pieces", "Number of junk pieces that appear in the first level"},
    {7, FieldKind::Text, 13, "New Junk/Level", "Number of additional chunks that appear in the first level and beyond"},
    {7, FieldKind::Text, 14, "Starting Game Level", "Level the game starts at (add 1 to this number for the starting level)"},
    {7, FieldKind::MaxRocks, 0, "Max Junk pieces", "Max number of junk chunks that will start on any level"},

    {8, FieldKind::Text, 3, "Playing field aspect", "Game's playing field will be set to this, which is width divided by height. Default is 4/3 or 1.33333"},
    {8, FieldKind::Check, 0, "Allow Screen shaking", "When checked, certain explosions will make the whole screen shake"},
    {8, FieldKind::Check, 1, "Allow Screen Wrap", "When checked, stuff will go through the screen edges instead of bouncing off "},
    {8, FieldKind::Check, 2, "Mute Sounds", "when checked, will turn off the sounds for this game mode"},
    {8, FieldKind::Colour, 0, "Forcefield Color", "Click to choose a color"},

    {8, FieldKind::IniText, 0, "Game Scale", "Alters the size of all objects and all speeds"},
    {8, FieldKind::IniText, 1, "Time Scale", "Alters the rate at which game time passes"},
    {8, FieldKind::IniCheck, 0, "Mute all Sounds", "Turns off ALL sounds in the game"},
    {8, FieldKind::IniCheck, 1, "Disable Screen Shaking", "Turns off shaking effects from explosions"},
    {8, FieldKind::IniCheck, 2, "Disable Slomo Effects", "Turns off slowmo effects from explosions"},
    {8, FieldKind::IniText, 2, "Stars", "The number of background stars to draw"},
};

// Captions of the page buttons in page order. kPageTitles gives the frame titles in the same
// order.
constexpr const char* kTabCaptions[kStylePages] = {"Ships",   "Physics", "Multiplay", "Speed/Timing", "Pickups",
                                                   "Rally",   "Enemies", "Junk",      "Other"};
// Frame titles: a group box takes a single ampersand as a shortcut marker, so
// the doubled one shows as one ampersand.
constexpr const char* kPageTitles[kStylePages] = {
    "Player Ships",      "Game Physics",   "Multiplay/Teamplay",  "Speed && Timing",      "Pickups",
    "Racing/Rally Mode", "Enemy/AI ships", "Junk && Game Levels", "Screen and Appearance"};

// The minimum width is the given number of zero digits in the box's own font plus 12 pixels, so
// the width follows the font. Example: 12 digits of 7 pixels each give 96.
QLineEdit* NewTextBox(QWidget* parent, int widthInDigits) {
  auto* edit = new QLineEdit(parent);
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(widthInDigits, '0')) + 12);
  return edit;
}

// A flat button whose face SetSwatchColour paints. It is six zeros wide and one text line plus 8
// pixels tall.
QPushButton* NewSwatch(QWidget* parent) {
  auto* swatch = new QPushButton(parent);
  swatch->setFlat(true);
  const QFontMetrics metrics = swatch->fontMetrics();
  swatch->setFixedSize(metrics.horizontalAdvance(QString(6, '0')), metrics.height() + 8);
  return swatch;
}

// Labels are right-aligned, fields stay at their size hints and rows never wrap, so each frame is
// only as wide as its widest row.
QFormLayout* NewFormLayout(QWidget* frame) {
  auto* form = new QFormLayout(frame);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  return form;
}

// Starting Weapon, Starting Secondary and Starting Item: the number the file
// keeps, with the names of WeaponList.txt beside it.
int WeaponSlotOf(int textIndex) {
  // Maps a txtO index to a weapon slot from 0 to kWeaponBoxes-1, or to -1 for any other box.
  return textIndex >= kFirstWeaponBox && textIndex < kFirstWeaponBox + kWeaponBoxes ? textIndex - kFirstWeaponBox : -1;
}

// The number box that AddFieldRow has already stored in txtO is moved into this row and paired
// with a new combo box kept in weaponName[slot].
QWidget* NewWeaponRow(OptionsWindow& w, QWidget* frame, int slot) {
  auto* row = new QWidget(frame);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  QLineEdit* number = w.txtO[kFirstWeaponBox + slot];
  // The box is reparented into the row, so the form holds the row widget rather than the box.
  number->setParent(row);
  number->setMinimumWidth(number->fontMetrics().horizontalAdvance("00000") + 12);
  // Setting the maximum to the minimum fixes the number box at five digits plus 12 pixels.
  number->setMaximumWidth(number->minimumWidth());
  auto* names = w.weaponName[slot] = new QComboBox(row);
  // This placeholder shows while the current index is -1, which ShowWeaponName sets for a number
  // that matches no entry.
  names->setPlaceholderText("(not in WeaponList.txt)");
  names->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The combo box is at least 16 characters wide, even before FillWeaponNames fills it.
  names->setMinimumContentsLength(16);
  layout->addWidget(number);
  layout->addWidget(names);
  return row;
}

// Adds one row of the table to its frame's form and to the window's control arrays.
QWidget* AddFieldRow(OptionsWindow& w, QWidget* frame, QFormLayout* form, const FieldRow& row) {
  QWidget* control = nullptr;
  switch (row.kind) {
    case FieldKind::Text:
      // The box is stored before the weapon check, because NewWeaponRow takes it from txtO.
      control = w.txtO[row.index] = NewTextBox(frame, 12);
      if (int slot = WeaponSlotOf(row.index); slot >= 0) {
        // A weapon box enters the form inside its row; the tooltip below still goes on the number
        // box itself.
        form->addRow(row.caption, NewWeaponRow(w, frame, slot));
        break;
      }
      form->addRow(row.caption, control);
      break;
    case FieldKind::MaxRocks:
      control = w.txtMaxRocks = NewTextBox(frame, 12);
      form->addRow(row.caption, control);
      break;
    case FieldKind::IniText:
      control = w.txtINI[row.index] = NewTextBox(frame, 12);
      form->addRow(row.caption, control);
      break;
    case FieldKind::Check:
      // Check boxes show their caption themselves, so the form row is added without label text.
      control = w.chkO[row.index] = new QCheckBox(row.caption, frame);
      form->addRow(QString(), control);
      break;
    case FieldKind::IniCheck:
      control = w.check1[row.index] = new QCheckBox(row.caption, frame);
      form->addRow(QString(), control);
      break;
    case FieldKind::Colour:
      control = w.lblColor[row.index] = NewSwatch(frame);
      form->addRow(row.caption, control);
      break;
  }
  // When the form has a QLabel for this control, it gets the same tooltip, so hovering over the
  // caption explains the field too.
  control->setToolTip(row.tooltip);
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(control))) label->setToolTip(row.tooltip);
  return control;
}

// Gives the label columns of two frames one width, so their fields line up.
void AlignLabelColumns(QFormLayout* a, QFormLayout* b) {
  // Collects every label widget of both forms and the widest size hint among them. Each label then
  // gets that width as its minimum and right alignment, so both frames start their fields at one
  // x.
  int width = 0;
  std::vector<QWidget*> labels;
  for (QFormLayout* form : {a, b})
    for (int row = 0; row < form->rowCount(); ++row)
      if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole); item && item->widget()) {
        labels.push_back(item->widget());
        width = std::max(width, item->widget()->sizeHint().width());
      }
  for (QWidget* label : labels) {
    label->setMinimumWidth(width);
    if (auto* text = qobject_cast<QLabel*>(label)) text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

// Builds page `page`; its controls are appended to tabOrder in the order they stand.
QWidget* BuildPage(OptionsWindow& w, int page, std::vector<QWidget*>& tabOrder) {
  // Each page is a plain widget holding its frame; page 8 also holds the Global Options frame
  // below it.
  auto* picture = new QWidget(w.pages);
  auto* layout = new QVBoxLayout(picture);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new QGroupBox(kPageTitles[page], picture);
  // The Pickups page gets a frame-wide tooltip.
  if (page == 4) frame->setToolTip("Pickups include weapons and special bonus items");
  QFormLayout* form = NewFormLayout(frame);
  layout->addWidget(frame);
  QGroupBox* global = nullptr;
  QFormLayout* globalForm = nullptr;
  if (page == 8) {
    global = new QGroupBox("Global Options", picture);
    globalForm = NewFormLayout(global);
    layout->addWidget(global);
  }
  // Rows are taken in table order, which sets both their order on the page and the Tab order.
  // IniText and IniCheck rows go into the global frame, and every other row goes into the page
  // frame.
  for (const FieldRow& row : kFieldRows) {
    if (row.page != page) continue;
    const bool isGlobal = row.kind == FieldKind::IniText || row.kind == FieldKind::IniCheck;
    tabOrder.push_back(AddFieldRow(w, isGlobal ? global : frame, isGlobal ? globalForm : form, row));
    // For a weapon row the combo box follows its number box in tabOrder, so Tab reaches the name
    // list next.
    if (row.kind == FieldKind::Text && WeaponSlotOf(row.index) >= 0)
      tabOrder.push_back(w.weaponName[WeaponSlotOf(row.index)]);
  }
  if (global) {
    // Broken by hand: a word-wrapped label gives this page a height of its own,
    // and the fixed-size window would change height with the page.
    auto* note = new QLabel(
        "Note: these Global Options will override or alter\nthe standard options in every game configuration",
        global);
    globalForm->addRow(note);
    // Apply sits in the global frame and is the last stop in page 8's Tab order.
    w.command4 = new QPushButton("Apply", global);
    w.command4->setToolTip("Save these options to zarvo.ini");
    globalForm->addRow(QString(), w.command4);
    tabOrder.push_back(w.command4);
    // Alignment runs only after every row exists, because it measures the labels.
    AlignLabelColumns(form, globalForm);
  }
  // The stacked widget is as tall as its tallest page, so this stretch keeps shorter frames at the
  // top.
  layout->addStretch(1);
  return picture;
}

// Builds the Description box with its label, then Load, Save and Help, with stretch below them.
QWidget* BuildRightColumn(OptionsWindow& w) {
  auto* column = new QWidget(&w);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel("Description", column);
  w.txtDesc = new QLineEdit(column);
  // At most 16 characters typed; a longer description loaded from a file is kept whole
  // (a maximum length would cut it on loading, and Save would lose the rest).
  w.txtDesc->setValidator(new QRegularExpressionValidator(QRegularExpression("^.{0,16}$"), w.txtDesc));
  // The width is half of seventeen W's plus 40 pixels, so it follows the font.
  w.txtDesc->setMinimumWidth(w.txtDesc->fontMetrics().horizontalAdvance(QString(17, 'W')) / 2 + 40);
  w.txtDesc->setToolTip("This is the name of the game style that will appear in the game menu");
  // The label shares the box's tooltip and passes its focus to the box as buddy.
  label->setToolTip(w.txtDesc->toolTip());
  label->setBuddy(w.txtDesc);
  layout->addWidget(label);
  layout->addWidget(w.txtDesc);
  // Leaves one text line's height of space between the description and the buttons.
  layout->addSpacing(label->fontMetrics().height());
  w.command1 = new QPushButton("Load", column);
  w.command1->setToolTip("Load a game configuration");
  w.command2 = new QPushButton("Save", column);
  w.command2->setToolTip("Save these options to a game configuration file");
  w.command3 = new QPushButton("Help", column);
  w.command3->setToolTip("View a text file explaining what this program does");
  for (QPushButton* button : {w.command1, w.command2, w.command3}) layout->addWidget(button);
  layout->addStretch(1);
  return column;
}

// Must run after every page and the right column are built. Only the txtO loop skips nulls, so the
// table has to fill every entry of chkO, txtINI, check1, lblColor and weaponName.
void ConnectControls(OptionsWindow& w) {
  QObject::connect(w.command1, &QPushButton::clicked, &w, [&w] { LoadGameStyle(w); });
  QObject::connect(w.command2, &QPushButton::clicked, &w, [&w] { SaveGameStyle(w); });
  QObject::connect(w.command3, &QPushButton::clicked, &w, [&w] { ShowOptionsHelp(w); });
  QObject::connect(w.command4, &QPushButton::clicked, &w, [&w] { ApplyGlobalOptionsCommand(w); });
  for (int i = 0; i < kStylePages; ++i)
    QObject::connect(w.tabButton[i], &QPushButton::clicked, &w, [&w, i] { ShowPage(w, i); });
  for (int i = 0; i < kStyleColours; ++i)
    QObject::connect(w.lblColor[i], &QPushButton::clicked, &w, [&w, i] { ChooseColour(w, i); });
  auto markModified = [&w] { w.modified = true; };
  // Connects textEdited rather than textChanged, so only typing marks the style modified and
  // setText from a load does not.
  QObject::connect(w.txtDesc, &QLineEdit::textEdited, &w, markModified);
  QObject::connect(w.txtMaxRocks, &QLineEdit::textEdited, &w, markModified);
  for (QLineEdit* box : w.txtO) {
    if (!box) continue;
    QObject::connect(box, &QLineEdit::textEdited, &w, markModified);
    // The window's eventFilter selects the whole text when one of these boxes gets the focus.
    box->installEventFilter(&w);  // focus selects the whole text
  }
  // clicked comes from the user's toggles, not from setChecked, so showing fields does not mark
  // the style modified.
  for (QCheckBox* box : w.chkO) QObject::connect(box, &QCheckBox::clicked, &w, markModified);
  for (int slot = 0; slot < kWeaponBoxes; ++slot) {
    QLineEdit* number = w.txtO[kFirstWeaponBox + slot];
    QComboBox* names = w.weaponName[slot];
    // Uses textChanged here, so the shown name follows the number whether it was typed or set by a
    // load.
    QObject::connect(number, &QLineEdit::textChanged, &w, [&w, slot] { ShowWeaponName(w, slot); });
    // Picking a name writes its weapon number, taken from the item data, into the box. That
    // setText raises textChanged, which reselects the name through ShowWeaponName. modified is set
    // by hand, because setText does not emit textEdited.
    QObject::connect(names, &QComboBox::activated, &w, [&w, number, names](int entry) {
      number->setText(names->itemData(entry).toString());
      w.modified = true;
    });
  }
  // The global options keep a flag of their own, cleared only by a successful Apply, so closing
  // asks about zarvo.ini separately.
  auto markGlobalsModified = [&w] { w.globalsModified = true; };
  for (QLineEdit* box : w.txtINI) QObject::connect(box, &QLineEdit::textEdited, &w, markGlobalsModified);
  for (QCheckBox* box : w.check1) QObject::connect(box, &QCheckBox::clicked, &w, markGlobalsModified);
}

}  // namespace

// Builds the tab strip and every page, then the right column. All of these controls must exist
// before FillWeaponNames, ConnectControls and the first Show calls, which use them without null
// checks.
OptionsWindow::OptionsWindow(const QString& folder) : programFolder(folder) {
  setObjectName("Form1");
  setWindowTitle("zarvo GameStyles - Untitled");
  // Fixed border: a close button but no minimise or maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* strip = new QHBoxLayout;
  strip->setSpacing(2);
  for (int i = 0; i < kStylePages; ++i) {
    tabButton[i] = new QPushButton(kTabCaptions[i], left);
    tabButton[i]->setAutoDefault(false);
    strip->addWidget(tabButton[i]);
  }
  leftLayout->addLayout(strip);
  pages = new QStackedWidget(left);
  std::vector<QWidget*> tabOrder;
  for (int i = 0; i < kStylePages; ++i) {
    // Pages are built in index order and append to one shared tabOrder list. Tab therefore runs
    // through page 0's fields, then page 1's and so on, and widgets on hidden pages cannot take
    // the focus.
    picture1[i] = BuildPage(*this, i, tabOrder);
    pages->addWidget(picture1[i]);
  }
  leftLayout->addWidget(pages);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(left);
  layout->addWidget(BuildRightColumn(*this));
  // The window takes the size of its contents, whatever the font and scaling.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Tab goes through the shown page's fields, then the right column, then the
  // page buttons; the first field has the focus.
  for (QWidget* widget : {static_cast<QWidget*>(txtDesc), static_cast<QWidget*>(command1),
                          static_cast<QWidget*>(command2), static_cast<QWidget*>(command3)})
    tabOrder.push_back(widget);
  for (QPushButton* button : tabButton) tabOrder.push_back(button);
  // Chains neighbours in pairs: setTabOrder(a, b) followed by setTabOrder(b, c) gives the order a,
  // b, c.
  for (size_t i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

  // Names are filled before the first fields are shown, so setting the weapon numbers can already
  // select their names.
  FillWeaponNames(*this);
  ConnectControls(*this);
  // Defaults are shown after ConnectControls, so textChanged updates the weapon names while
  // modified stays false.
  ShowFieldsInWindow(*this, DefaultStyleFields(StyleKind::GameStyle));
  // globals holds the GlobalOptions defaults until StartOptionsEditor reads zarvo.ini.
  ShowGlobalsInWindow(*this, globals);
  ShowPage(*this, 0);
  // The focus starts on Starting Weapon, the first field of page 0.
  txtO[18]->setFocus();
}

// Reads the list once and fills every slot's combo box with the same items. Item k carries k as
// its data, so an entry with an empty display name is skipped but still keeps its number. Example:
// three entries whose second has no display name give two items with data 0 and 2.
void FillWeaponNames(OptionsWindow& w) {
  const std::vector<std::string> entries = ReadWeaponNames(w.programFolder.toStdString());
  for (QComboBox* names : w.weaponName) {
    names->clear();
    for (size_t k = 0; k < entries.size(); ++k) {
      const std::string name = WeaponDisplayName(entries[k]);
      if (!name.empty()) names->addItem(QString::fromStdString(name), QString::number(k));
    }
  }
  // clear() dropped each selection, so every slot is matched to its current number again.
  for (int slot = 0; slot < kWeaponBoxes; ++slot) ShowWeaponName(w, slot);
}

// Text that does not parse, or a value of 32768 or more in magnitude, leaves entry at -1, which
// shows the placeholder. Example: " 7.0 " is trimmed, parses to 7 and selects the item whose data
// is "7".
void ShowWeaponName(OptionsWindow& w, int slot) {
  QComboBox* names = w.weaponName[slot];
  double value = 0;
  const std::string text = w.txtO[kFirstWeaponBox + slot]->text().trimmed().toStdString();
  int entry = -1;
  // The game reads the number rounded half to even.
  if (ParseNumberText(text, value) && std::fabs(value) < 32768)
    entry = names->findData(QString::number(RoundHalfEven(value)));
  names->setCurrentIndex(entry);
}

void ShowPage(OptionsWindow& w, int index) {
  // Indexes outside the pages are ignored.
  if (index < 0 || index >= kStylePages) return;
  // Every button's style is cleared before the chosen one turns green with black text, so exactly
  // one button is highlighted.
  for (QPushButton* button : w.tabButton) button->setStyleSheet(QString());
  w.tabButton[index]->setStyleSheet("QPushButton { background-color: rgb(0, 255, 0); color: black; }");
  w.pages->setCurrentIndex(index);
  // shownPage is kept in step with the stack's current page.
  w.shownPage = index;
}

void SetSwatchColour(OptionsWindow& w, int index, uint32_t colour) {
  // Only the low 24 bits are kept: red is the lowest byte, green the next and blue the third.
  // Example: 0x00FF8000 paints rgb(0, 128, 255).
  w.colour[index] = colour & 0xFFFFFF;
  const int r = colour & 255, g = (colour >> 8) & 255, b = (colour >> 16) & 255;
  w.lblColor[index]->setStyleSheet(
      QString("QPushButton { background-color: rgb(%1, %2, %3); border: 1px solid palette(dark); }").arg(r).arg(g).arg(b));
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
  // Both questions must pass, the style file first. Cancelling the first skips the zarvo.ini
  // question because of the short-circuit.
  if (ConfirmLosingChanges(*this) && ConfirmLosingGlobalChanges(*this))
    event->accept();
  else
    event->ignore();
}

bool OptionsWindow::eventFilter(QObject* watched, QEvent* event) {
  // Typing into a box that just got the focus replaces its text; the selection
  // waits for the click that gave the focus to finish placing the cursor.
  if (event->type() == QEvent::FocusIn) {
    // Every watched QLineEdit is handled this way. ConnectControls installs this filter on the
    // txtO boxes.
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
  }
  // The base result is returned, so the focus event still reaches the box.
  return QWidget::eventFilter(watched, event);
}

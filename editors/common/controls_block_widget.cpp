// The players-and-controls block's controls: building the pages, the player
// tabs, the controller lists and the colour swatches.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "editors/common/controls_block.h"
#include "platform/joystick_reader.h"

namespace {

// Captions indexed by function number, as BuildPlayerPage casts the loop counter to
// PlayerFunction; the order here must match that enumeration.
constexpr const char* kFunctionCaptions[kPlayerFunctions] = {"Thrust", "Left", "Right",
                                                             "Fire 1", "Fire 2", "Warp"};
constexpr const char* kBindingTip = "Click to set this control";
// QColorDialog keeps a process-wide table of this many custom colours, and AskColour resets every
// slot before each dialog.
constexpr int kColourDialogCustomColours = 16;

// The same kind of button serves key bindings and the joystick Thrust and Warp masks; its caption
// comes later from ShowBindingNames, so it starts empty.
QPushButton* MakeBindingLabel(QWidget* parent) {
  auto* label = new QPushButton(parent);
  label->setToolTip(kBindingTip);
  // Wide enough for the longest key name ("NumLock", "unknown") at any font size.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance("NumLock") * 2);
  return label;
}

// One player's page: settings on the left, the six bindings on the right.
QWidget* BuildPlayerPage(ControlsBlockWidget& b, int p) {
  auto* page = new QWidget;
  auto* settings = new QGroupBox("Player " + QString::number(p + 1), page);
  auto* form = new QFormLayout(settings);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  // The swatch shows its colour through a style sheet set by ShowSwatchColour, while its colour
  // number lives in b.colour[p].
  b.lblPColor[p] = new QPushButton(settings);
  b.lblPColor[p]->setToolTip("Click to set player's ship color");
  b.lblPColor[p]->setAccessibleName("Player Color");
  form->addRow("Player Color", b.lblPColor[p]);

  b.txtTeam[p] = new QLineEdit(settings);
  b.txtTeam[p]->setToolTip("TeamID number for this player");
  form->addRow("Team", b.txtTeam[p]);

  b.ctrlType[p] = new QComboBox(settings);
  b.ctrlType[p]->setToolTip("Controller this player will use");
  // One width whatever the list holds: a player page whose list gains an entry
  // (a joystick not connected) must not widen the window when it is shown.
  b.ctrlType[p]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  b.ctrlType[p]->setMinimumContentsLength(QString("Joystick 4 (not connected)").size());
  form->addRow("Controller", b.ctrlType[p]);

  // Read-only and without focus: only ChooseController writes it, from the selected entry's
  // Qt::UserRole joystick number.
  b.txtJoyID[p] = new QLineEdit("0", settings);
  b.txtJoyID[p]->setReadOnly(true);
  b.txtJoyID[p]->setFocusPolicy(Qt::NoFocus);
  form->addRow("JoystickID#", b.txtJoyID[p]);

  // These starting texts are replaced when the constructor loads the default block through
  // ShowBlockInWidget.
  b.txtDead[p] = new QLineEdit("250", settings);
  form->addRow("Deadzone", b.txtDead[p]);

  b.chkJoyPad[p] = new QCheckBox("Joystick is a gamepad", settings);
  b.chkJoyPad[p]->setToolTip("If checked, Joystick turns ship left/right the same way as the keyboard controls");
  form->addRow(b.chkJoyPad[p]);

  auto* controls = new QGroupBox("Controls", page);
  auto* grid = new QGridLayout(controls);
  grid->addWidget(new QLabel("Key or button", controls), 0, 1, Qt::AlignHCenter);
  grid->addWidget(new QLabel("Joystick button", controls), 0, 2, Qt::AlignHCenter);
  // Row 0 holds the column headers, so function f sits on row f + 1; column 2 gets a button only
  // on the Thrust and Warp rows.
  for (int f = 0; f < kPlayerFunctions; ++f) {
    int index = KeyLabelIndex(p, static_cast<PlayerFunction>(f));
    grid->addWidget(new QLabel(kFunctionCaptions[f], controls), f + 1, 0);
    b.lblCtrl[index] = MakeBindingLabel(controls);
    b.lblCtrl[index]->setAccessibleName(QString("Player %1 %2").arg(p + 1).arg(kFunctionCaptions[f]));
    grid->addWidget(b.lblCtrl[index], f + 1, 1);
    if (f == kFnThrust) {
      b.lblJoyThrust[p] = MakeBindingLabel(controls);
      b.lblJoyThrust[p]->setAccessibleName(QString("Player %1 joystick Thrust").arg(p + 1));
      grid->addWidget(b.lblJoyThrust[p], f + 1, 2);
    } else if (f == kFnWarp) {
      b.lblJoyWarp[p] = MakeBindingLabel(controls);
      b.lblJoyWarp[p]->setAccessibleName(QString("Player %1 joystick Warp").arg(p + 1));
      grid->addWidget(b.lblJoyWarp[p], f + 1, 2);
    }
  }
  // The stretch on the row below the last binding keeps the binding rows packed at the top when
  // the page is taller.
  grid->setRowStretch(kPlayerFunctions + 1, 1);

  auto* layout = new QHBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  // Equal stretch factors give the settings and the bindings half the page width each.
  layout->addWidget(settings, 1);
  layout->addWidget(controls, 1);
  return page;
}

// Connects only to clicked, textEdited and activated, which Qt emits for user actions alone, so
// loading a block through ShowBlockInWidget raises no edited signal.
void ConnectPlayer(ControlsBlockWidget& b, int p) {
  auto edited = [&b] { emit b.edited(); };
  QObject::connect(b.lblPColor[p], &QPushButton::clicked, &b, [&b, p] {
    // The dialog works on a copy: on Cancel the stored colour, the swatch and the edited signal
    // are all left alone.
    uint32_t chosen = b.colour[p];
    if (AskColour(b.window(), chosen)) {
      SetPlayerSwatch(b, p, chosen);
      emit b.edited();
    }
  });
  QObject::connect(b.txtTeam[p], &QLineEdit::textEdited, &b, edited);
  QObject::connect(b.txtDead[p], &QLineEdit::textEdited, &b, edited);
  QObject::connect(b.chkJoyPad[p], &QCheckBox::clicked, &b, edited);
  QObject::connect(b.ctrlType[p], &QComboBox::activated, &b, [&b, p](int entry) {
    ChooseController(b, p, entry);
    ShowBindingNames(b);  // a known pad names its buttons, another device numbers them
    emit b.edited();
  });
  // The captures' return values are not used here.
  QObject::connect(b.lblJoyThrust[p], &QPushButton::clicked, &b, [&b, p] { CaptureJoystickButtons(b, p, false); });
  QObject::connect(b.lblJoyWarp[p], &QPushButton::clicked, &b, [&b, p] { CaptureJoystickButtons(b, p, true); });
}

}  // namespace

// The order matters: the pages must be built before the binding buttons are connected, and the
// controller lists filled before ShowBlockInWidget looks up stored controller numbers in them.
ControlsBlockWidget::ControlsBlockWidget(JoystickReader* joysticks, EscapeInCapture escape, QWidget* parent)
    : QWidget(parent), joysticks(joysticks), escape(escape) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* defaults = new QGroupBox("Default Players", this);
  auto* defaultsRow = new QHBoxLayout(defaults);
  for (int p = 0; p < kBlockPlayers; ++p) {
    chkP[p] = new QCheckBox("Player " + QString::number(p + 1), defaults);
    defaultsRow->addWidget(chkP[p]);
    connect(chkP[p], &QCheckBox::clicked, this, [this] { emit edited(); });
  }
  // This check is overwritten below by the default block's defaultPlayers bits.
  chkP[0]->setChecked(true);
  layout->addWidget(defaults);

  auto* tabs = new QHBoxLayout;
  tabs->setSpacing(0);
  for (int p = 0; p < kBlockPlayers; ++p) {
    tabButton[p] = new QPushButton("Player " + QString::number(p + 1), this);
    tabButton[p]->setAutoFillBackground(true);
    tabs->addWidget(tabButton[p]);
    connect(tabButton[p], &QPushButton::clicked, this, [this, p] { ShowPlayerPage(*this, p); });
  }
  layout->addLayout(tabs);

  pages = new QStackedWidget(this);
  for (int p = 0; p < kBlockPlayers; ++p) {
    picPControls[p] = BuildPlayerPage(*this, p);
    pages->addWidget(picPControls[p]);
  }
  layout->addWidget(pages);
  // Every lblCtrl slot is filled by one of the four BuildPlayerPage calls above, so this loop runs
  // after all of them.
  for (int i = 0; i < kBlockKeys; ++i)
    connect(lblCtrl[i], &QPushButton::clicked, this, [this, i] { CaptureKeyBinding(*this, i); });
  for (int p = 0; p < kBlockPlayers; ++p) ConnectPlayer(*this, p);

  // The prompt is a child outside the layout, hidden until a capture shows it; resizeEvent keeps
  // it over the pages.
  picPress = new QLabel("Press a key or button now", this);
  // When Arial Black is not installed, the sans-serif hint and the Black weight pick a heavy
  // substitute.
  QFont font("Arial Black", 24);
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(QFont::Black);
  picPress->setFont(font);
  picPress->setAlignment(Qt::AlignCenter);
  picPress->setWordWrap(true);
  picPress->setAutoFillBackground(true);
  QPalette palette = picPress->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  picPress->setPalette(palette);
  picPress->hide();

  // ShowBlockInWidget then selects each player's stored controller in these lists, and
  // ShowPlayerPage makes Player 1's tab green.
  FillControllerLists(*this);
  ShowBlockInWidget(*this, DefaultStyleFields(StyleKind::ControlSet).block);
  ShowPlayerPage(*this, 0);
}

void ControlsBlockWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The overlay is not managed by a layout, so it has to copy the page stack's rectangle after
  // every resize.
  picPress->setGeometry(pages->geometry());
}

// With player 2, tab 2 gets the green style sheet, the other three an empty one (the normal look),
// page 2 shows and currentPlayer becomes 2.
void ShowPlayerPage(ControlsBlockWidget& b, int player) {
  for (int p = 0; p < kBlockPlayers; ++p) {
    // The chosen tab is green, the others keep the normal button colour.
    b.tabButton[p]->setStyleSheet(p == player ? "background-color: rgb(0, 255, 0); color: black;" : "");
    b.tabButton[p]->setChecked(p == player);
  }
  b.pages->setCurrentIndex(player);
  b.currentPlayer = player;
}

// Refresh runs before Count and Name so the lists reflect the joysticks connected now. Each list
// is cleared, which also drops any kept entry, and the player is reset to Keyboard.
void FillControllerLists(ControlsBlockWidget& b) {
  if (b.joysticks) b.joysticks->Refresh();
  for (int p = 0; p < kBlockPlayers; ++p) {
    QComboBox* list = b.ctrlType[p];
    list->clear();
    // Keyboard and Mouse both carry joystick number 0 in Qt::UserRole; their stored numbers are 0
    // and 1.
    list->addItem("Keyboard", 0);
    list->setItemData(0, 0, kControllerRole);
    list->addItem("Mouse", 0);
    list->setItemData(1, 1, kControllerRole);
    ChooseController(b, p, 0);
    int count = b.joysticks ? b.joysticks->Count() : 0;
    // Joysticks with an empty name are skipped. A listed joystick's stored number is its entry
    // index: with joystick 0 as the first entry added after Mouse, it gets entry 2, stored number
    // 2 and JoystickID# 0.
    for (int j = 0; j < count; ++j) {
      std::string name = b.joysticks->Name(j);
      if (name.empty()) continue;
      list->addItem(QString::fromStdString(name), j);
      list->setItemData(list->count() - 1, list->count() - 1, kControllerRole);
    }
  }
}

// Selects entry and copies its Qt::UserRole joystick number into JoystickID#; keyboard and mouse
// show 0.
void ChooseController(ControlsBlockWidget& b, int player, int entry) {
  QComboBox* list = b.ctrlType[player];
  // A controller kept from a file (a joystick not connected here) leaves the
  // list once the player chooses another.
  const int kept = list->findData(true, kKeptControllerRole);
  // Removing an entry shifts the entries after it down by one: with kept at 1 and entry 3, the
  // entry becomes 2 before it is selected.
  if (kept >= 0 && kept != entry) {
    list->removeItem(kept);
    if (entry > kept) --entry;
  }
  list->setCurrentIndex(entry);
  b.txtJoyID[player]->setText(QString::number(list->itemData(entry).toInt()));
}

// Any earlier kept entry is removed first, so a list holds at most one. A stored number the list
// lacks is appended: 5 gives "Joystick 4 (not connected)" with joystick number 3 and stored number
// 5; -1 gives "Controller -1 (unknown)" with joystick number 0.
void ShowStoredController(ControlsBlockWidget& b, int player, int controller) {
  QComboBox* list = b.ctrlType[player];
  const int kept = list->findData(true, kKeptControllerRole);
  if (kept >= 0) list->removeItem(kept);
  int entry = list->findData(controller, kControllerRole);
  if (entry < 0) {
    // Entries count keyboard 0, mouse 1, then the joysticks from 2: the stored
    // number names a joystick that is not connected to this machine.
    const QString text = controller >= 2
                             ? QString("Joystick %1 (not connected)").arg(controller - 1)
                             : QString("Controller %1 (unknown)").arg(controller);
    list->addItem(text, std::max(0, controller - 2));
    entry = list->count() - 1;
    list->setItemData(entry, controller, kControllerRole);
    list->setItemData(entry, true, kKeptControllerRole);
  }
  ChooseController(b, player, entry);
}

// An empty list has current index -1, which is reported as 0, the keyboard.
int StoredController(const ControlsBlockWidget& b, int player) {
  const QComboBox* list = b.ctrlType[player];
  const int entry = list->currentIndex();
  return entry < 0 ? 0 : list->itemData(entry, kControllerRole).toInt();
}

void ShowSwatchColour(QPushButton* swatch, uint32_t colour) {
  // The low byte is red, the next green, the third blue: 255 shows as #ff0000 and 65280 as
  // #00ff00.
  QColor c(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
  swatch->setStyleSheet(QString("background-color: %1; border: 1px solid palette(dark); min-height: 1.4em;")
                            .arg(c.name()));
}

void SetPlayerSwatch(ControlsBlockWidget& b, int player, uint32_t colour) {
  b.colour[player] = colour;
  ShowSwatchColour(b.lblPColor[player], colour);
}

bool AskColour(QWidget* owner, uint32_t& colour) {
  // A fresh table of custom colours each time: none are kept between dialogs.
  for (int i = 0; i < kColourDialogCustomColours; ++i) QColorDialog::setCustomColor(i, Qt::white);
  // The dialog opens on black whatever the player's current colour.
  QColorDialog dialog(Qt::black, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  QColor c = dialog.selectedColor();
  // This packs the colour the way ShowSwatchColour unpacks it: red 0, green 255, blue 0 gives
  // 65280.
  colour = static_cast<uint32_t>(c.red()) + 256u * c.green() + 65536u * c.blue();
  return true;
}

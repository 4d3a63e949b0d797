// The players-and-controls block both editors share: default players, four
// player pages (colour, team, controller, joystick settings, six bindings),
// the capture of a binding from a key, a mouse button or a joystick button,
// and the colour dialog. Controls keep their form names.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

#include "editors/common/style_file.h"

class JoystickReader;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// What Escape does while a key is being captured.
enum class EscapeInCapture { Cancel, Clear };  // zarvoOptions cancels, zarvoControls clears

constexpr int kCaptureWaitMs = 500;   // pause before a capture listens, so the click is not taken
constexpr int kCapturePollMs = 10;    // joystick polling while a capture waits
constexpr int kTildeCode = 192;
constexpr int kEscapeCode = 27;
// Item data of a controller list entry: Qt::UserRole holds its joystick number.
constexpr int kControllerRole = Qt::UserRole + 1;      // the number the file stores
constexpr int kKeptControllerRole = Qt::UserRole + 2;  // true: kept from a file, not connected

class ControlsBlockWidget : public QWidget {
  Q_OBJECT
 public:
  ControlsBlockWidget(JoystickReader* joysticks, EscapeInCapture escape, QWidget* parent = nullptr);

  QCheckBox* chkP[kBlockPlayers] = {};             // "Default Players"
  QPushButton* tabButton[kBlockPlayers] = {};      // "Player 1".."Player 4"
  QStackedWidget* pages = nullptr;                 // PicPControls(0..3)
  QWidget* picPControls[kBlockPlayers] = {};
  QPushButton* lblPColor[kBlockPlayers] = {};
  QLineEdit* txtTeam[kBlockPlayers] = {};
  QComboBox* ctrlType[kBlockPlayers] = {};
  QLineEdit* txtDead[kBlockPlayers] = {};
  QLineEdit* txtJoyID[kBlockPlayers] = {};
  QCheckBox* chkJoyPad[kBlockPlayers] = {};
  QPushButton* lblJoyThrust[kBlockPlayers] = {};
  QPushButton* lblJoyWarp[kBlockPlayers] = {};
  QPushButton* lblCtrl[kBlockKeys] = {};
  QLabel* picPress = nullptr;                      // "Press a key or button now"

  uint32_t colour[kBlockPlayers] = {};             // the swatches' colour numbers
  QString thrustTag[kBlockPlayers], warpTag[kBlockPlayers];  // joystick button masks as text
  QString keyTag[kBlockKeys];                      // binding codes as text
  int currentPlayer = 0;
  JoystickReader* joysticks;                       // may be null: no joysticks
  EscapeInCapture escape;
  QWidget* focusButton = nullptr;                  // takes the focus while a capture runs
  int captureWaitMs = kCaptureWaitMs;
  bool capturing = false;

 signals:
  void edited();  // any field changed by the user

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// controls_block_widget.cpp
void ShowPlayerPage(ControlsBlockWidget& b, int player);   // player tabs: green tab, currentPlayer
void FillControllerLists(ControlsBlockWidget& b);          // "Keyboard", "Mouse", then the joysticks
void ChooseController(ControlsBlockWidget& b, int player, int entry);  // sets txtJoyID as a click does
// Selects the stored controller number (0 keyboard, 1 mouse, 2 and up the
// joysticks); a joystick not connected gets an entry of its own, "Joystick 2
// (not connected)", so the number survives a load and a save.
void ShowStoredController(ControlsBlockWidget& b, int player, int controller);
int StoredController(const ControlsBlockWidget& b, int player);  // the selected entry's number
void SetPlayerSwatch(ControlsBlockWidget& b, int player, uint32_t colour);
void ShowSwatchColour(QPushButton* swatch, uint32_t colour);
// The colour dialog: no colour preselected, fresh custom colours; false on Cancel.
bool AskColour(QWidget* owner, uint32_t& colour);

// controls_block_form.cpp
ControlsBlock BlockFromWidget(const ControlsBlockWidget& b);
void ShowBlockInWidget(ControlsBlockWidget& b, const ControlsBlock& block);
// Captions from the tags; a known pad's player's buttons by their standard names.
void ShowBindingNames(ControlsBlockWidget& b);

// binding_capture.cpp
// Captures a binding for lblCtrl(keyIndex): a key, a mouse button or a button of
// the current player's joystick. Returns the code taken, -1 when nothing changed.
int CaptureKeyBinding(ControlsBlockWidget& b, int keyIndex);
// Captures a joystick button mask for player p's thrust or warp label; -1 when cancelled.
int CaptureJoystickButtons(ControlsBlockWidget& b, int player, bool warp);

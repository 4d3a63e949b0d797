// The players-and-controls block between its controls and the file model.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/text_fields.h"
#include "editors/common/controls_block.h"
#include "platform/joystick_reader.h"
#include "platform/platform.h"

namespace {

// The caption of a binding tag: a number shows its key name, other text as it is.
QString BindingCaption(const QString& tag) {
  double value = 0;
  if (!ParseNumberText(tag.trimmed().toStdString(), value)) return QString(tag).replace("&", "&&");
  if (!(std::fabs(value) < 1e9)) return QString::fromStdString(KeyName(-1));
  return QString::fromStdString(KeyName(static_cast<int>(std::nearbyint(value))));
}

// A player whose controller is a known pad connected here: the buttons the game
// reads from it (Fire 1, Fire 2, the joystick's Thrust and Warp) show by the
// pad's standard names, as a capture from it names them.
bool OnStandardPad(const ControlsBlockWidget& b, int player) {
  if (!b.joysticks || StoredController(b, player) < 2) return false;
  bool isNumber = false;
  const int number = b.txtJoyID[player]->text().trimmed().toInt(&isNumber);
  return isNumber && b.joysticks->IsStandardPad(number);
}

QString PadCaption(const QString& tag) {
  double value = 0;
  if (!ParseNumberText(tag.trimmed().toStdString(), value) || !(value >= 1 && value < 4294967296.0))
    return BindingCaption(tag);
  return QString::fromStdString(PadButtonsText(true, static_cast<uint32_t>(std::nearbyint(value))));
}

}  // namespace

ControlsBlock BlockFromWidget(const ControlsBlockWidget& b) {
  ControlsBlock block;
  block.defaultPlayers = 0;
  for (int p = 0; p < kBlockPlayers; ++p)
    if (b.chkP[p]->isChecked()) block.defaultPlayers |= 1 << p;
  for (int p = 0; p < kBlockPlayers; ++p) {
    BlockPlayer& pl = block.players[p];
    pl.colour = b.colour[p];
    pl.team = b.txtTeam[p]->text().toStdString();
    pl.controller = StoredController(b, p);
    pl.gamepad = b.chkJoyPad[p]->isChecked();
    pl.joystick = b.txtJoyID[p]->text().toStdString();
    pl.deadZone = b.txtDead[p]->text().toStdString();
    pl.thrustMask = b.thrustTag[p].toStdString();
    pl.warpMask = b.warpTag[p].toStdString();
  }
  for (int i = 0; i < kBlockKeys; ++i) block.keys[i] = b.keyTag[i].toStdString();
  return block;
}

void ShowBlockInWidget(ControlsBlockWidget& b, const ControlsBlock& block) {
  for (int p = 0; p < kBlockPlayers; ++p) b.chkP[p]->setChecked(block.defaultPlayers & (1 << p));
  for (int p = 0; p < kBlockPlayers; ++p) {
    const BlockPlayer& pl = block.players[p];
    SetPlayerSwatch(b, p, pl.colour);
    b.txtTeam[p]->setText(QString::fromStdString(pl.team));
    ShowStoredController(b, p, pl.controller);
    b.chkJoyPad[p]->setChecked(pl.gamepad);
    b.txtJoyID[p]->setText(QString::fromStdString(pl.joystick));  // the file's number wins
    b.txtDead[p]->setText(QString::fromStdString(pl.deadZone));
    b.thrustTag[p] = QString::fromStdString(pl.thrustMask);
    b.warpTag[p] = QString::fromStdString(pl.warpMask);
  }
  for (int i = 0; i < kBlockKeys; ++i) b.keyTag[i] = QString::fromStdString(block.keys[i]);
  ShowBindingNames(b);
}

void ShowBindingNames(ControlsBlockWidget& b) {
  for (int i = 0; i < kBlockKeys; ++i) b.lblCtrl[i]->setText(BindingCaption(b.keyTag[i]));
  for (int p = 0; p < kBlockPlayers; ++p) {
    const bool pad = OnStandardPad(b, p);
    const auto caption = [pad](const QString& tag) { return pad ? PadCaption(tag) : BindingCaption(tag); };
    b.lblJoyThrust[p]->setText(caption(b.thrustTag[p]));
    b.lblJoyWarp[p]->setText(caption(b.warpTag[p]));
    for (PlayerFunction f : {kFnFire1, kFnFire2}) {
      const int i = KeyLabelIndex(p, f);
      b.lblCtrl[i]->setText(caption(b.keyTag[i]));
    }
  }
}

// The players-and-controls block between its controls and the file model.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "common/text_fields.h"
#include "editors/common/controls_block.h"

namespace {

// The caption of a binding tag: a number shows its key name, other text as it is.
QString BindingCaption(const QString& tag) {
  double value = 0;
  if (!ParseNumberText(tag.trimmed().toStdString(), value)) return QString(tag).replace("&", "&&");
  if (!(std::fabs(value) < 1e9)) return QString::fromStdString(KeyName(-1));
  return QString::fromStdString(KeyName(static_cast<int>(std::nearbyint(value))));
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
    b.lblJoyThrust[p]->setText(BindingCaption(b.thrustTag[p]));
    b.lblJoyWarp[p]->setText(BindingCaption(b.warpTag[p]));
  }
}

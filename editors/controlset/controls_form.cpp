// The control-set editor's fields between the window and the file model.
#include <QLineEdit>

#include "editors/common/controls_block.h"
#include "editors/controlset/controls_window.h"

StyleFields FieldsFromControlsWindow(const ControlsWindow& w) {
  // Copying hidden first means that fields this window never shows keep the values of the last
  // load, so Save writes them back unchanged.
  StyleFields fields = w.hidden;
  fields.description = w.txtDesc->text().toStdString();
  fields.block = BlockFromWidget(*w.block);
  fields.text[kMouseRadiusBox] = w.txtMouseRadius->text().toStdString();
  return fields;
}

void ShowFieldsInControlsWindow(ControlsWindow& w, const StyleFields& fields) {
  // hidden is replaced first, so the next FieldsFromControlsWindow starts from exactly these
  // fields.
  w.hidden = fields;
  w.txtDesc->setText(QString::fromStdString(fields.description));
  ShowBlockInWidget(*w.block, fields.block);
  w.txtMouseRadius->setText(QString::fromStdString(fields.text[kMouseRadiusBox]));
}

// Moving GameStyle fields and global options between the file model and the window.
#include <QCheckBox>
#include <QLineEdit>

#include "editors/gamestyle/options_window.h"

namespace {
// Short converters between std::string and the Qt text boxes.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QLineEdit* box) { return box->text().toStdString(); }
}  // namespace

// The three colours come from the swatch values, which SetSwatchColour has already masked to 24
// bits.
StyleFields FieldsFromWindow(const OptionsWindow& w) {
  StyleFields fields = w.hidden;  // the block and Mouse Radius travel unchanged
  fields.description = S(w.txtDesc);
  for (int i = 0; i < kStyleTexts; ++i)
    if (w.txtO[i]) fields.text[i] = S(w.txtO[i]);
  // chkO is read without a null check, so every index below kStyleChecks must have been built.
  for (int i = 0; i < kStyleChecks; ++i) fields.check[i] = w.chkO[i]->isChecked();
  fields.forcefield = w.colour[0];
  fields.checkpoint = w.colour[1];
  fields.fence = w.colour[2];
  fields.maxRocks = S(w.txtMaxRocks);
  return fields;
}

void ShowFieldsInWindow(OptionsWindow& w, const StyleFields& fields) {
  // hidden is set first, so the next FieldsFromWindow starts from these fields. setText does not
  // emit textEdited, so showing fields leaves modified as it was.
  w.hidden = fields;
  w.txtDesc->setText(Q(fields.description));
  for (int i = 0; i < kStyleTexts; ++i)
    if (w.txtO[i]) w.txtO[i]->setText(Q(fields.text[i]));
  for (int i = 0; i < kStyleChecks; ++i) w.chkO[i]->setChecked(fields.check[i]);
  // SetSwatchColour stores the colour as well as painting the swatch, which is how
  // FieldsFromWindow reads it back.
  SetSwatchColour(w, 0, fields.forcefield);
  SetSwatchColour(w, 1, fields.checkpoint);
  SetSwatchColour(w, 2, fields.fence);
  w.txtMaxRocks->setText(Q(fields.maxRocks));
}

// The scales and stars come back exactly as typed; fitting them for the game happens only on
// Apply.
GlobalOptions GlobalsFromWindow(const OptionsWindow& w) {
  GlobalOptions options = w.globals;  // names and saved volume are not shown
  options.gameScale = S(w.txtINI[0]);
  options.timeScale = S(w.txtINI[1]);
  options.stars = S(w.txtINI[2]);
  options.muteAll = w.check1[0]->isChecked();
  options.noShake = w.check1[1]->isChecked();
  options.noSlomo = w.check1[2]->isChecked();
  return options;
}

void ShowGlobalsInWindow(OptionsWindow& w, const GlobalOptions& options) {
  // globals keeps the names and volume that are not shown, for the next GlobalsFromWindow.
  w.globals = options;
  w.txtINI[0]->setText(Q(options.gameScale));
  w.txtINI[1]->setText(Q(options.timeScale));
  w.txtINI[2]->setText(Q(options.stars));
  w.check1[0]->setChecked(options.muteAll);
  w.check1[1]->setChecked(options.noShake);
  w.check1[2]->setChecked(options.noSlomo);
}

// The control-set editor's window: the players-and-controls frame on the left,
// the description and the commands on the right, sized by its layout.
#include "editors/controlset/controls_window.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

#include "editors/common/controls_block.h"
#include "editors/common/editor_actions.h"

namespace {

// Takes the keyboard focus while a binding is captured, so no text box gets the key.
QWidget* MakeFocusSink(QWidget* parent) {
  auto* sink = new QWidget(parent);
  sink->setObjectName("command4");
  sink->setFocusPolicy(Qt::ClickFocus);  // never reached with Tab
  sink->setFixedSize(0, 0);
  return sink;
}

}  // namespace

ControlsWindow::ControlsWindow(const QString& programFolder, JoystickReader* joysticks)
    : hidden(DefaultStyleFields(StyleKind::ControlSet)), programFolder(programFolder) {
  setWindowTitle("zarvo Controls - Untitled");
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  auto* frame = new QGroupBox("Players && Controls", this);
  auto* frameLayout = new QVBoxLayout(frame);
  block = new ControlsBlockWidget(joysticks, EscapeInCapture::Clear, frame);
  frameLayout->addWidget(block);
  auto* radiusRow = new QFormLayout;
  txtMouseRadius = new QLineEdit(QString::fromStdString(hidden.text[kMouseRadiusBox]), frame);
  txtMouseRadius->setToolTip("Size of radius around ship where mouse cursor stays");
  txtMouseRadius->setMaximumWidth(txtMouseRadius->fontMetrics().horizontalAdvance("0000000000") + 16);
  txtMouseRadius->installEventFilter(this);
  radiusRow->addRow("Mouse Radius", txtMouseRadius);
  frameLayout->addLayout(radiusRow);

  auto* column = new QVBoxLayout;
  auto* descLabel = new QLabel("Description", this);
  txtDesc = new QLineEdit(QString::fromStdString(hidden.description), this);
  // At most 16 characters typed; a longer description loaded from a file is kept whole
  // (a maximum length would cut it on loading).
  txtDesc->setValidator(new QRegularExpressionValidator(QRegularExpression("^.{0,16}$"), txtDesc));
  txtDesc->setToolTip("This is the name of the control set that will appear in the game menu");
  descLabel->setBuddy(txtDesc);
  command1 = new QPushButton("Load", this);
  command1->setToolTip("Load a control set");
  command2 = new QPushButton("Save", this);
  command2->setToolTip("Save these controls to a control set file");
  command3 = new QPushButton("Help", this);
  command3->setToolTip("View a text file explaining what this program does");
  command5 = new QPushButton("Calibrate Joysticks", this);
  command5->setToolTip("Open the desktop's joystick settings");
  command4 = MakeFocusSink(this);
  column->addWidget(descLabel);
  column->addWidget(txtDesc);
  column->addSpacing(12);
  for (QWidget* button : {command1, command2, command3, command5}) column->addWidget(button);
  column->addStretch(1);
  column->addWidget(command4);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(frame, 1);
  layout->addLayout(column);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed border, sized to what it holds

  block->focusButton = command4;
  // Tab order: the description and commands follow the block.
  setTabOrder(txtMouseRadius, txtDesc);
  setTabOrder(txtDesc, command1);
  setTabOrder(command1, command2);
  setTabOrder(command2, command3);
  setTabOrder(command3, command5);

  auto edited = [this] { modified = true; };
  connect(block, &ControlsBlockWidget::edited, this, edited);
  connect(txtDesc, &QLineEdit::textEdited, this, edited);
  connect(txtMouseRadius, &QLineEdit::textEdited, this, edited);
  connect(command1, &QPushButton::clicked, this, [this] { LoadControlSet(*this); });
  connect(command2, &QPushButton::clicked, this, [this] { SaveControlSet(*this); });
  connect(command3, &QPushButton::clicked, this, [this] { ShowControlsHelp(*this); });
  connect(command5, &QPushButton::clicked, this, [this] { CalibrateJoysticks(*this); });
  ShowFieldsInControlsWindow(*this, hidden);
}

void ControlsWindow::closeEvent(QCloseEvent* event) {
  if (ConfirmLosingControlChanges(*this))
    event->accept();
  else
    event->ignore();
}

// Focus on "Mouse Radius" selects its whole text, so typing replaces it; after
// the event loop, as a mouse press would otherwise place the cursor instead.
bool ControlsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtMouseRadius && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, txtMouseRadius, &QLineEdit::selectAll);
  return QWidget::eventFilter(watched, event);
}

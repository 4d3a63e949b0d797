// Drawing the copy's progress.
#include "installer/progress_box.h"

#include <QPainter>

constexpr int kProgressWidth = 300;
constexpr int kProgressHeight = 22;

// picture_ keeps the fill drawn so far; paintEvent only copies it, so each ShowEntry draws just
// the new part.
ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent), picture_(kProgressWidth, kProgressHeight) {
  setObjectName("prg1");
  setFixedSize(kProgressWidth, kProgressHeight);
  Clear();
}

void ProgressBox::Clear() {
  picture_.fill(Qt::white);
  filledTo_ = 0;
  update();
}

// n of zero or less draws nothing. Example for n = 3: k = 1 gives x = 100, k = 2 gives x = 200;
// the product is taken in long long so k * 300 cannot overflow an int.
void ProgressBox::ShowEntry(int k, int n) {
  if (n <= 0) return;
  int x = static_cast<int>(static_cast<long long>(k) * kProgressWidth / n);
  // Every column up to x, so a short list leaves no gaps between its lines.
  QPainter painter(&picture_);
  // The rectangle runs from the last fill edge through column x inclusive, so with x equal to
  // filledTo_ it is one column wide.
  painter.fillRect(QRect(filledTo_, 0, x - filledTo_ + 1, kProgressHeight), QColor(0, 0, 255));
  filledTo_ = x;
  update();
}

void ProgressBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

ProgressText::ProgressText(const QString& text, ProgressBox* box) : QLabel(text, box), box_(box) {
  setAttribute(Qt::WA_TranslucentBackground);
}

// The text is drawn twice with different clips: white over the filled columns up to filledTo()
// inclusive, black over the rest, so it stays readable where the blue passes under it.
void ProgressText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int split = box_->filledTo() + 1;
  painter.setClipRect(0, 0, split, height());
  painter.setPen(Qt::white);
  painter.drawText(rect(), alignment(), text());
  painter.setClipRect(split, 0, width() - split, height());
  painter.setPen(Qt::black);
  painter.drawText(rect(), alignment(), text());
}

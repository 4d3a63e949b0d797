// Drawing the backdrop.
#include "installer/backdrop.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

// Renders a fixed picture for the frameless black window: gradient bands first, then the caption
// twice with an offset to give it a shadow. resizeEvent rebuilds that picture at each new size,
// and paintEvent only copies it to the screen, so painting never recomputes the gradient.
QPixmap PaintBackdrop(int width, int height) {
  QPixmap picture(width, height);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  // Bands two rows apart, each four rows tall, the blue falling from 255 to 0 down the height.
  double blue = 255;
  for (int i = 0; i <= height; i += 2) {
    int level = static_cast<int>(std::nearbyint(blue));  // halves to even
    // The clamp keeps any floating-point drift of blue inside 0..255.
    painter.fillRect(QRect(QPoint(-1, i - 1), QPoint(width, i + 2)), QColor(0, 0, std::clamp(level, 0, 255)));
    // Stepping 510/height every two rows brings the blue from 255 to 0 by the last row: height 100
    // gives 5.1 per band, and 255 − 50 × 5.1 = 0 at i = 100.
    blue -= 510.0 / height;
  }
  QFont font("Arial Black", 72, QFont::Black);
  font.setStyleHint(QFont::SansSerif);
  painter.setFont(font);
  int ascent = QFontMetrics(font).ascent();
  painter.setPen(Qt::black);
  // drawText takes the baseline, so adding the ascent puts the caption's top 8 pixels down. The
  // black copy, drawn first 4 pixels right of and below the white one, shows as its shadow.
  painter.drawText(8, 8 + ascent, "zarvo");
  painter.setPen(Qt::white);
  painter.drawText(4, 4 + ascent, "zarvo");
  return picture;
}

Backdrop::Backdrop() : QWidget(nullptr, Qt::FramelessWindowHint) {
  setObjectName("frmCurtain");
  setWindowTitle("zarvo");
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
}

void Backdrop::resizeEvent(QResizeEvent*) { picture_ = PaintBackdrop(width(), height()); }

void Backdrop::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
}

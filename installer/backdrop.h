// The installer's full-screen backdrop: a blue-to-black gradient with the
// drop-shadowed "zarvo" caption in the upper left corner.
#pragma once

#include <QPixmap>
#include <QWidget>

// Paints the backdrop onto an image of the given size.
QPixmap PaintBackdrop(int width, int height);

class Backdrop : public QWidget {
 public:
  Backdrop();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap picture_;  // drawn once per size, like a form that redraws itself
};

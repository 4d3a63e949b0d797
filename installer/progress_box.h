// The copy's progress box: 300 pixels wide, filled in blue as far as the copy
// has come, with the percentage drawn over it.
#pragma once

#include <QPixmap>
#include <QWidget>

class ProgressBox : public QWidget {
 public:
  explicit ProgressBox(QWidget* parent);
  void Clear();
  // Entry k of n is being copied: fills up to x = k / n * 300.
  void ShowEntry(int k, int n);
  int filledTo() const { return filledTo_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  int filledTo_ = 0;  // pixels
};

// The copy's progress box: 300 pixels wide, filled in blue as far as the copy
// has come, with the percentage drawn over it.
#pragma once

#include <QLabel>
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

// The percentage over the box: white where the box is filled, black beyond.
class ProgressText : public QLabel {
 public:
  ProgressText(const QString& text, ProgressBox* box);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ProgressBox* box_;
};

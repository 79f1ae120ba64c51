#pragma once
// The up-down spinner Qt lacks: two small arrow buttons stacked on each other, with a
// position of its own in a range. A click is reported with its direction only when it
// moves the position; a click past the end of the range is not reported.
#include <QWidget>

class QToolButton;

enum class UpDownDirection { Up, Down };

class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int Position() const { return position; }
    int Minimum() const { return minimum; }
    int Maximum() const { return maximum; }

    // Acts as a click on one of the arrows.
    void Step(UpDownDirection direction);

    QToolButton* UpButton() const { return upButton; }
    QToolButton* DownButton() const { return downButton; }

  signals:
    void Clicked(UpDownDirection direction);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* upButton;
    QToolButton* downButton;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
};

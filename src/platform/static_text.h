#pragma once
// A static text or label that reports clicks and double clicks, as the arrow labels and
// the list name of the main window need.
#include <QLabel>

class StaticText : public QLabel {
    Q_OBJECT
  public:
    explicit StaticText(QWidget* parent = nullptr);

    // A sunken static text has a thin sunken frame around its caption.
    void SetSunken(bool sunken);
    // An auto-sized label grows and shrinks in width with its caption, from its left edge.
    void SetAutoSize(bool on);
    // For a caption that changes all the time (a counter, the clock): the label fills
    // its own background in its palette's colour, the colour of the panel beneath, so a
    // new caption repaints the label alone and not the panel under it too.
    void PaintOwnBackground();
    // Sets the caption, and the width with it when auto-sized. QLabel::setText is not
    // virtual, so it is deleted here instead of hidden: every caption goes this way.
    void SetCaption(const QString& text);
    void setText(const QString& text) = delete;
    // For a label whose caption is a value: screen readers are given the name and the
    // value together ("Размер шрифта лога: 8"), in step with every caption, since a name
    // set alone would stand in for the value and hide it.
    void SetValueName(const QString& name);

  signals:
    void Clicked();
    void DoubleClicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void FitWidth();
    void ShowValueName();
    bool autoSize = false;
    QString valueName;
};

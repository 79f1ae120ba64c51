#pragma once
// A one-line edit field whose maximum length limits only what the user types or pastes;
// text set by the program is kept whole (QLineEdit::setMaxLength would cut it).
#include <QLineEdit>
#include <functional>

class EditField : public QLineEdit {
    Q_OBJECT
  public:
    explicit EditField(QWidget* parent = nullptr);

    // 0 means no limit.
    void SetMaxTypedLength(int length) { maxTypedLength = length; }
    int MaxTypedLength() const { return maxTypedLength; }

    // Called with every key press before the field acts on it; returning true consumes
    // the key, as a handler that clears the key does.
    std::function<bool(QKeyEvent&)> keyPressHandler;

  signals:
    void KeyReleased(QKeyEvent* event);
    void DoubleClicked();
    void FocusEntered();
    void FocusLeft();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void KeepEditWithinLimit(const QString& edited);
    int maxTypedLength = 0;
    // The length before the edit being handled: textEdited comes before textChanged.
    int lengthBefore = 0;
};

/*
 * Presents the log view to assistive tools as one flat, read-only text. Once installed, a factory
 * answers the accessibility framework's request for a log view with an adapter object, which reads
 * the view and its store at each call and so has no copy that could go stale. Offsets count
 * through the whole text, line breaks included, and the view and its store turn them into lines.
 * Points and rectangles are converted between screen and viewport coordinates here.
 */
#include "rx/log_view_accessible.h"

#include <QAccessibleWidget>

#include "rx/log_stream_view.h"

namespace {

class LogViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit LogViewAccessible(LogStreamView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    // The cast holds because Factory makes this object only for a LogStreamView.
    LogStreamView* View() const { return static_cast<LogStreamView*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The role is that of an editable text, so the state has to say that it cannot be changed.
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return View()->toPlainText();
        }
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            // The text interface is the second base class and may lie at another address than the
            // object, so the cast has to come before the pointer turns into void*.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    // The one selection there can be.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && View()->HasSelection()) {
            *start = static_cast<int>(View()->SelectionStart());
            *end = static_cast<int>(View()->SelectionEnd());
        }
    }
    int selectionCount() const override { return View()->HasSelection() ? 1 : 0; }
    // There is one selection at most, so adding one replaces it.
    void addSelection(int start, int end) override { View()->Select(start, end); }
    // Collapses the selection onto the caret, which stays where it is.
    void removeSelection(int index) override {
        if (index == 0) {
            View()->Select(View()->CaretPosition(), View()->CaretPosition());
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            View()->Select(start, end);
        }
    }

    int cursorPosition() const override { return static_cast<int>(View()->CaretPosition()); }
    // Also drops the selection. Select does not scroll, so the position is brought into sight
    // separately.
    void setCursorPosition(int position) override {
        View()->Select(position, position);
        View()->ShowPosition(position);
    }

    QString text(int start, int end) const override {
        return View()->toPlainText().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(View()->Store().TextLength()); }

    QRect characterRect(int offset) const override {
        const QRect rect = View()->CharacterRect(offset);
        // A null rectangle means not in sight. It is returned unmapped, as mapping would give it a
        // place on the screen.
        if (rect.isNull()) {
            return rect;
        }
        return QRect(View()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = View()->viewport()->mapFromGlobal(point);
        // PositionAt would give a point outside the view the nearest position, so such points are
        // turned away first.
        if (!View()->viewport()->rect().contains(local)) {
            return -1;
        }
        return static_cast<int>(View()->PositionAt(local));
    }
    void scrollToSubstring(int start, int) override { View()->ShowPosition(start); }
    // A marked entry's characters carry "mark", as marked text in a web page does.
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        const LogLineStore& store = View()->Store();
        if (store.Empty() || offset < 0 || offset >= store.TextLength()) {
            return QString();
        }
        // The range reported is the whole line around the offset. For a line that starts at 100
        // and is 20 long, offset 105 gives 100 to 120; offset 120 is the line break and keeps the
        // empty range set above.
        const int line = store.LineOfText(offset);
        const auto lineStart = static_cast<int>(store.TextStart(line));
        const int lineEnd = lineStart + static_cast<int>(store.At(line).length);
        if (offset >= lineEnd) {
            return QString();  // the line break
        }
        *start = lineStart;
        *end = lineEnd;
        return store.At(line).marked ? QStringLiteral("mark:true;") : QString();
    }
};

// Returning null for other classes leaves them to the framework's other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("LogStreamView") && object->isWidgetType()) {
        return new LogViewAccessible(static_cast<LogStreamView*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallLogViewAccessibility() {
    // A static local is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

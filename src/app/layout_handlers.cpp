// The main window's layout: the places taken before any resize, and the rules applied
// on every change of the window's size (the arithmetic is in layout.cpp).
#include <QFrame>
#include <QPlainTextEdit>
#include <QResizeEvent>

#include "app/main_window.h"
#include "app/view_steps.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "tx/send_mode_state.h"

// Keeps the starting geometry of the window and its named controls as the fixed base for later
// layout passes. Each resize event then feeds that base and the current sizes to LayoutFor and
// applies the placements in order. Until the capture has run, resizing moves nothing.
void CaptureInitialLayout(TForm1& form) {
    form.initialLayout.width = form.width();
    form.initialLayout.height = form.height();
    for (const std::string& name : LayoutControlNames()) {
        const auto* control = form.findChild<QWidget*>(QString::fromStdString(name));
        if (control != nullptr) {
            const QRect place = control->geometry();
            form.initialLayout.controls[name] = {place.left(), place.top(), place.width(),
                                                 place.height()};
        }
    }
    form.initialLayout.captured = true;
}

void TForm1::FormCanResize() {
    if (!initialLayout.captured) {
        return;
    }
    // Everything is read before the loop, because setGeometry below changes these same controls.
    LayoutNow now;
    now.width = width();
    now.height = height();
    now.fileMode = modes->fileMode;
    now.commandLineWidth = MainStrCmd->width();
    now.commandLineLeft = MainStrCmd->x();
    now.logViewLeft = MainWindow->x();
    now.tailWidth = AddStrCmd->width();
    now.listNameLeft = STListName->x();
    now.logPanelHeight = LogPanel->height();
    for (const Placement& p : LayoutFor(initialLayout, now)) {
        // A reference into the cache, so a found control is searched for once; a null entry is
        // looked up again next pass.
        QWidget*& control = layoutControls[p.name];
        if (control == nullptr) {
            control = findChild<QWidget*>(QString::fromStdString(p.name));
        }
        if (control == nullptr) {
            continue;
        }
        // Read afresh per placement, so a second one for the same control builds on the first.
        QRect place = control->geometry();
        // moveLeft keeps the width: left 10, width 100 moved to 30 still spans 100.
        if (p.left) {
            place.moveLeft(*p.left);
        }
        if (p.top) {
            place.moveTop(*p.top);
        }
        if (p.width) {
            place.setWidth(*p.width);
        }
        if (p.height) {
            place.setHeight(*p.height);
        }
        control->setGeometry(place);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormCanResize();
}

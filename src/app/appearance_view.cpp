// The appearance controls of the main window: the colour presets, the log font size, and
// the wiring of the shell's handlers (the colours and sizes themselves: appearance.h).
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/appearance.h"
#include "app/main_window.h"
#include "app/view_steps.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"

// Keeps the stored form in the state, so a system colour stays a number there; the fields get it
// resolved against the palette of this moment. SecondWindow is not among them.
void TForm1::ApplyFieldColours(ColourValue background, ColourValue text) {
    state.fieldBackColour = background;
    state.fieldTextColour = text;
    const QPalette& palette = QApplication::palette();
    const std::array<QWidget*, 6> fields = {MainStrCmd, FastOldCmd, AddStrCmd,
                                            OldCmdList, LBTail,     MainWindow};
    for (QWidget* field : fields) {
        SetBackground(field, ColourFromValue(background, palette));
    }
    for (QWidget* field : fields) {
        SetTextColour(field, ColourFromValue(text, palette));
    }
}

// Only the shown size is clamped: a stored 0 shows as 1 point and stays 0 in the state.
void TForm1::ApplyLogFontSize() {
    const int pixels = PointsToPixels(ShownFontPoints(state.logFontSize));
    for (QWidget* view : std::initializer_list<QWidget*>{MainWindow, SecondWindow}) {
        QFont font = view->font();
        font.setPixelSize(pixels);
        view->setFont(font);
    }
}

void TForm1::BTPalitraClick() {
    // The button's tag carries the preset number between clicks: 5 applies the last preset and
    // becomes 0.
    const int before = Tag(BTPalitra);
    const ColourPreset preset = PresetAfter(before);
    ApplyFieldColours(preset.background, preset.text);
    SetTag(BTPalitra, NextPreset(before));
}

void TForm1::SriftClick(bool up) {
    state.logFontSize = SteppedFontSize(state.logFontSize, up);
    SriftText->SetCaption(QString::number(state.logFontSize));
    // The state decides the size, and the spinner is set back to it: at 100 a click up leaves both
    // at 100.
    Srift->SetValue(state.logFontSize);
    ApplyLogFontSize();
}

void ConnectShellHandlers(TForm1& form) {
    QObject::connect(form.BTPalitra, &QPushButton::clicked, &form, &TForm1::BTPalitraClick);
    // With the form as context, the connection ends when the form is destroyed.
    QObject::connect(form.Srift, &UpDown::Clicked, &form, [&form](UpDownDirection direction) {
        form.SriftClick(direction == UpDownDirection::Up);
    });
    ConnectHoverHandlers(form);
    ConnectHousekeeping(form);
}

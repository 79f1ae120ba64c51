// "Colors" and the font-size spinner, and the colours the settings file stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/appearance.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "support/window_fixture.h"

namespace {

// Colour conversion and font-size steps are checked first as plain functions over tables, then
// through the form, by clicks on BTPalitra and steps of Srift. The form tests compare both the
// values kept in form.state and what the widgets show. They take their expected colours from
// ColourFromValue, so they rest on the table here. GoogleTest builds a new fixture for each form
// test, so neither sees the other's changes.
TEST(StoredColour, SystemColoursComeFromThePaletteOrTheWindowsDefaults) {
    QPalette palette;
    // Three different colours, so that a value mapped to the wrong palette role shows up.
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Button, QColor(7, 8, 9));
    // A high byte of FF selects a system colour by the low byte: 05, 08 and 0F follow the palette,
    // 0B and 1E give fixed colours, and the unknown 40 gives black. Otherwise the low byte is red,
    // then green, then blue: 0x00FFFF00 has red 00, green FF, blue FF.
    const struct {
        const char* what;
        ColourValue value;
        QColor colour;
    } rows[] = {
        {"window", 0xFF000005, QColor(1, 2, 3)},
        {"window text", 0xFF000008, QColor(4, 5, 6)},
        {"button face", 0xFF00000F, QColor(7, 8, 9)},
        {"inactive border: no role", 0xFF00000B, QColor(244, 247, 252)},
        {"menu bar: no role", 0xFF00001E, QColor(240, 240, 240)},
        {"no such system colour", 0xFF000040, QColor(0, 0, 0)},
        {"aqua, red in the low byte", 0x00FFFF00, QColor(0, 255, 255)},
        {"red", 0x000000FF, QColor(255, 0, 0)},
        {"blue", 0x00FF0000, QColor(0, 0, 255)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ColourFromValue(row.value, palette), row.colour) << row.what;
    }
}

TEST(FontSize, StepsStayWithin2And100AndComeBackOneAtATime) {
    // A size already outside the range is not pulled to the nearest limit: 150 goes down to 149,
    // not 100, and -5 goes up to -4, not 2. Only a step leading further out is refused, so 150 up
    // and 0 down stay put.
    const struct {
        int32_t size;
        bool up;
        int32_t after;
    } rows[] = {{8, true, 9},  {8, false, 7}, {100, true, 100}, {99, true, 100},
                {2, false, 2}, {3, false, 2}, {150, true, 150}, {150, false, 149},
                {0, false, 0}, {0, true, 1},  {-5, true, -4}};
    for (const auto& row : rows) {
        EXPECT_EQ(SteppedFontSize(row.size, row.up), row.after)
            << row.size << (row.up ? " up" : " down");
    }
}

class Appearance : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Refers into program, which is declared before it and so is built first.
    TForm1& form = program.form;

    std::vector<QWidget*> Fields() const {
        return {form.MainStrCmd, form.FastOldCmd, form.AddStrCmd,
                form.OldCmdList, form.LBTail,     form.MainWindow};
    }
};

TEST_F(Appearance, ColorsCyclesTheSixPresetsOntoTheSixFields) {
    // Taken before the first click, to show at the end that these three widgets kept their
    // backgrounds.
    const QColor secondBefore = Background(form.SecondWindow);
    const QColor listsBefore = Background(form.CBLists);
    const QColor filterBefore = Background(form.FiltrLog);
    // The fourth click gives green on black, the fifth blue on red, and the sixth the system's
    // window colours.
    const struct {
        ColourValue background;
        ColourValue text;
    } afterClick[] = {
        {0xFF00000B, 0xFF000008}, {0xFF00001E, 0xFF000008}, {0x00FFFF00, 0xFF000008},
        {0x00000000, 0x0000FF00}, {0x000000FF, 0x00FF0000}, {0xFF000005, 0xFF000008},
        {0xFF00000B, 0xFF000008},  // the seventh click starts the cycle again
    };
    EXPECT_EQ(Tag(form.BTPalitra), 0);
    int click = 0;
    for (const auto& expected : afterClick) {
        SCOPED_TRACE(++click);
        QTest::mouseClick(form.BTPalitra, Qt::LeftButton);
        EXPECT_EQ(form.state.fieldBackColour, expected.background);
        EXPECT_EQ(form.state.fieldTextColour, expected.text);
        // System colours are resolved through the application's palette, so the expectation holds
        // on a desktop of any colours.
        const QColor back = ColourFromValue(expected.background, QApplication::palette());
        const QColor text = ColourFromValue(expected.text, QApplication::palette());
        for (QWidget* field : Fields()) {
            EXPECT_EQ(Background(field), back) << field->objectName().toStdString();
            EXPECT_EQ(field->palette().color(QPalette::Text), text)
                << field->objectName().toStdString();
        }
    }
    // The tag began at 0; seven clicks through a cycle of six leave it at 1.
    EXPECT_EQ(Tag(form.BTPalitra), 1);
    EXPECT_EQ(Background(form.SecondWindow), secondBefore);
    EXPECT_EQ(Background(form.CBLists), listsBefore);
    EXPECT_EQ(Background(form.FiltrLog), filterBefore);
}

TEST_F(Appearance, SpinnerSetsTheLogFontAndShowsTheSizeOnEveryClick) {
    const struct {
        const char* what;
        int32_t before;
        UpDownDirection direction;
        int32_t after;
    } rows[] = {{"up from 8", 8, UpDownDirection::Up, 9},
                {"up at 100", 100, UpDownDirection::Up, 100},
                {"down at 2", 2, UpDownDirection::Down, 2},
                {"down from a stored 150", 150, UpDownDirection::Down, 149}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts afresh. The cleared caption proves that the size is written even when it
        // does not change, as at 100 and 2, and with the position back at 0 the result must follow
        // from the stored size and the direction.
        form.state.logFontSize = row.before;
        form.SriftText->SetCaption(QString());
        form.Srift->SetPosition(0);
        form.Srift->Step(row.direction);
        EXPECT_EQ(form.state.logFontSize, row.after);
        EXPECT_EQ(form.SriftText->text(), QString::number(row.after));
        // The second view takes the font size too, although the colour presets leave it alone.
        for (QWidget* view : std::initializer_list<QWidget*>{form.MainWindow, form.SecondWindow}) {
            EXPECT_EQ(view->font().pixelSize(), PointsToPixels(row.after));
        }
    }
}

}  // namespace

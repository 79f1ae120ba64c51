// The main window as the user first sees it: every control in its container, at its
// place and size, with its caption, tooltip, font and visibility.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "help/help_texts.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/widget_helpers.h"
#include "support/window_fixture.h"

namespace {

// What is expected of one control, found by its object name. The container is the object name of
// its direct parent, and the place is relative to that parent.
struct ControlRow {
    const char* name;
    const char* container;
    QRect place;
    const char* caption;  // nullptr: not checked here
    // The control's own shown or hidden state, whether or not the window is on the screen.
    bool visible;
    // Always compared, unlike the caption: an empty string demands that the control has no
    // tooltip.
    const char* tooltip;
};

// Rows straight from the design: left, top, width, height inside the container.
const ControlRow kControls[] = {
    {"Panel1", "Form1", {4, 0, 937, 25}, nullptr, true, ""},
    {"BTConnect", "Panel1", {0, 0, 65, 25}, "Connect", true, ""},
    {"BTRescan", "Panel1", {64, 0, 65, 25}, "ReScan", true, ""},
    {"ComPort", "Panel1", {128, 0, 61, 21}, nullptr, true, "Port"},
    {"BaudRate", "Panel1", {188, 0, 61, 21}, nullptr, true, "BaudRate"},
    {"ComBits", "Panel1", {248, 0, 37, 21}, nullptr, true, "Bits"},
    {"ComStopBits", "Panel1", {284, 0, 37, 21}, nullptr, true, "StopBit"},
    {"AutoConnect", "Panel1", {324, 4, 89, 17}, "AutoConnect", true, ""},
    {"TimeOutRx",
     "Panel1",
     {408, 0, 17, 24},
     nullptr,
     true,
     "Временнй интервал разделения пакетов, мс"},
    {"TimeOutAns", "Panel1", {428, 4, 89, 17}, "TimeRX: 0", true, ""},
    {"FiltrLog", "Panel1", {520, 4, 57, 19}, nullptr, true, "Фильтр сообщений"},
    {"Srift", "Panel1", {584, 0, 17, 24}, nullptr, true, "Размер шрифта"},
    {"SriftText", "Panel1", {604, 4, 29, 17}, "8", true, ""},
    {"BTLog", "Panel1", {636, 0, 61, 25}, "Clear", true, "Очистить окно лога"},
    {"StartLog", "Panel1", {696, 0, 61, 25}, "Start Log", true, ""},
    {"StartStop", "Panel1", {756, 0, 61, 25}, "||", true, "Остановить/продолжить вывод лога"},
    {"BTPalitra", "Panel1", {816, 0, 61, 25}, "Colors", true, "Цвет окна лога"},
    {"BtInfo", "Panel1", {876, 0, 61, 25}, "Info", true, ""},
    {"LogPanel", "Form1", {4, 404, 937, 45}, nullptr, true, ""},
    {"TextTime", "LogPanel", {4, 16, 53, 17}, "", true, ""},
    {"OutMode", "LogPanel", {64, 0, 117, 45}, nullptr, true, ""},
    {"VisTime", "OutMode", {4, 16, 57, 17}, "TIME + ", true, ""},
    {"RBASCII", "OutMode", {64, 8, 49, 17}, "ASCII", true, "Пример: \"command\""},
    {"RBHEX", "OutMode", {64, 24, 49, 17}, "HEX", true, "Пример: \"00 01 02 03 0D 0E 12 13\""},
    {"InputMode", "LogPanel", {184, 0, 477, 45}, nullptr, true, ""},
    {"Label1", "InputMode", {4, 16, 67, 16}, "Отправка:", true, ""},
    {"RBManual", "InputMode", {76, 8, 57, 17}, "Ручная", true, ""},
    {"RBAfterAns", "InputMode", {160, 8, 97, 17}, "После ответа", true, ""},
    {"RBSel", "InputMode", {76, 24, 89, 17}, "При выборе", true, ""},
    {"RBPeriod", "InputMode", {160, 24, 81, 17}, "Период, мс:", true, ""},
    {"PeriodTX", "InputMode", {244, 24, 33, 19}, "1000", true, ""},
    {"SendAsReconn", "InputMode", {284, 8, 165, 17}, "Отправить при соединении", true, ""},
    {"CiklSend", "InputMode", {284, 24, 189, 17}, "Циклическая отправка из файла", false, ""},
    {"PStats", "LogPanel", {668, 1, 268, 43}, nullptr, true, ""},
    {"LSend", "PStats", {8, 8, 31, 13}, "Send: 0", true, "Число отправленных пакетов"},
    {"LRead", "PStats", {8, 24, 32, 13}, "Read: 0", true, "Число принятых пакетов"},
    {"MinTimeWait",
     "PStats",
     {96, 8, 62, 13},
     "MIN_T_W:  NA",
     true,
     "Минимальное время между принятыми пакетами"},
    {"MaxTimeWait",
     "PStats",
     {96, 24, 65, 13},
     "MAX_T_W: NA",
     true,
     "Максимальное время между принятыми пакетами"},
    {"BTClrStat", "PStats", {228, 12, 35, 21}, "0", true, "Обнулить статистику"},
    {"MainPanel", "Form1", {4, 450, 937, 297}, nullptr, true, ""},
    {"MainStrCmd", "MainPanel", {8, 6, 641, 19}, "", true, ""},
    {"Str1", "MainPanel", {636, 8, 27, 17}, "\u2193", true, ""},
    {"LPlus", "MainPanel", {652, 4, 13, 24}, "+", true, ""},
    {"AddStrCmd",
     "MainPanel",
     {668, 6, 261, 19},
     "$0D",
     true,
     "Примеры: $0D$0A, *[XOR_8(1..n)]$0D$0A. Список алгоритмов расчёта контрольной суммы "
     "появляется при нажатии \"Стрелка вниз\". "},
    {"Str2", "MainPanel", {916, 8, 27, 17}, "\u2193", true, ""},
    {"CBLists", "MainPanel", {8, 32, 289, 33}, nullptr, true, "Можно дважды кликнуть мышкой"},
    {"STListName",
     "MainPanel",
     {8, 32, 289, 33},
     nullptr,
     false,
     "Список откроется по двойному клику"},
    {"ListNameEDT", "MainPanel", {8, 32, 289, 33}, nullptr, false, ""},
    {"EditAllCmd", "MainPanel", {302, 32, 87, 33}, "Редактор", true, ""},
    {"DelList", "MainPanel", {388, 32, 93, 33}, "Очистить", false, "Очистить весь список команд"},
    {"SaveF", "MainPanel", {388, 48, 93, 17}, "Сохранить", false, "Сохранить все изменения в файл"},
    {"OldCommandsBT", "MainPanel", {480, 32, 85, 33}, "Отправленные", false, ""},
    {"ListDec", "MainPanel", {480, 32, 85, 33}, "<<<<<", false, ""},
    {"ListInc", "MainPanel", {564, 32, 85, 33}, ">>>>>", false, ""},
    {"ButtonReadFile", "MainPanel", {564, 32, 85, 33}, "Из файла", true, ""},
    {"RBName", "MainPanel", {668, 32, 113, 17}, "Имя команды", true, ""},
    {"RbData", "MainPanel", {668, 48, 117, 17}, "Командная строка", true, ""},
    {"SendStart", "MainPanel", {668, 32, 129, 33}, "Отправить из файла", false, ""},
    {"ButtonSend", "MainPanel", {800, 32, 129, 33}, "Отправить", true, ""},
    {"OldCmdList", "MainPanel", {8, 72, 877, 193}, nullptr, false, ""},
    {"FastOldCmd", "MainPanel", {8, 24, 641, 241}, nullptr, false, ""},
    {"LBTail", "MainPanel", {668, 24, 261, 241}, nullptr, false, ""},
    {"STLog", "MainPanel", {8, 272, 641, 17}, "Запись в файл не ведётся", true, ""},
    {"StaticText1",
     "MainPanel",
     {8, 272, 641, 17},
     "Двойной клик по команде откроет окно редактирования справки",
     false,
     ""},
    {"StaticText3", "MainPanel", {668, 272, 261, 17}, "TX: 0, RX: 0", true, ""},
    {"MainWindow", "Form1", {4, 28, 937, 373}, "", true, ""},
    {"SecondWindow", "Form1", {4, 28, 937, 373}, nullptr, false, ""},
};

// The labels among the controls: their width follows the caption.
bool AutoSized(const char* name) {
    // For these names the width in the table is not compared, since it depends on the font's
    // metrics. The list is built once, at the first call.
    static const QStringList labels = {"LSend", "LRead", "MinTimeWait", "MaxTimeWait", "Label1"};
    return labels.contains(QString::fromLatin1(name));
}

// Gives the text a user reads on a control, whatever its class. Combo boxes and multi-line edits
// have no property called "text" and need their own calls. Buttons, labels and one-line fields are
// read through that property, and a widget without it gives an empty string.
QString Caption(const QWidget* widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget)) {
        return memo->toPlainText();
    }
    return widget->property("text").toString();
}

// The test framework builds a new fixture for each test, so every test starts with a fresh window
// and may change it freely.
class MainWindowLayout : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Must stay below program: members are initialised in the order they are declared, and this
    // reference is bound to a part of it.
    TForm1& form = program.form;

    // Searches all levels below the form, so finding a control says nothing about its container;
    // tests check the parent separately. A missing name is recorded as a failure and null is
    // returned, so callers assert on the result before using it.
    QWidget* Control(const char* name) {
        auto* widget = form.findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(MainWindowLayout, EveryControlSitsAtItsDesignPlaceWithItsTexts) {
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.name);
        QWidget* widget = Control(row.name);
        ASSERT_NE(widget, nullptr);
        // A fatal check, because the next line reads the parent's name through this pointer.
        ASSERT_NE(widget->parentWidget(), nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.container));
        if (AutoSized(row.name)) {
            // A label grows with its caption from its design place, so it is never cut.
            EXPECT_EQ(widget->pos(), row.place.topLeft());
            // Together with the position this leaves only the width open, which must be at least
            // what the label asks for its caption.
            EXPECT_EQ(widget->height(), row.place.height());
            EXPECT_GE(widget->width(), widget->sizeHint().width());
        } else {
            EXPECT_EQ(widget->geometry(), row.place);
        }
        // isHidden() looks at the control's own state. isVisible() would also be false whenever a
        // container or the window itself is not shown.
        EXPECT_EQ(!widget->isHidden(), row.visible);
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(row.tooltip));
        if (row.caption != nullptr) {
            EXPECT_EQ(Caption(widget), QString::fromUtf8(row.caption));
        }
    }
}

// Measures each caption in its button's own font, so a large font on a narrow button counts with
// its real width.
TEST_F(MainWindowLayout, CaptionsFitTheirControls) {
    const auto buttons = form.findChildren<QAbstractButton*>();
    // Keeps the loop from passing on an empty or nearly empty list. The 48 macro buttons alone are
    // not enough to satisfy it.
    ASSERT_GT(buttons.size(), 60);
    for (const QAbstractButton* button : buttons) {
        // Tool buttons are left out, along with buttons that have no text to measure.
        if (button->text().isEmpty() || qobject_cast<const QToolButton*>(button) != nullptr) {
            continue;
        }
        SCOPED_TRACE(button->objectName().toStdString());
        // Check boxes and radio buttons give about 17 pixels to their indicator.
        const bool indicator = qobject_cast<const QPushButton*>(button) == nullptr;
        // BTConnect, 65 wide, leaves 61 pixels for its text; the check box AutoConnect, 89 wide,
        // leaves 72.
        const int room = button->width() - (indicator ? 17 : 4);
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), room);
    }
}

TEST_F(MainWindowLayout, WindowHasItsCaptionAndDesignClientArea) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillon v1.09"));
    // size() leaves out the window frame, so this is the area the controls are laid out in.
    EXPECT_EQ(form.size(), QSize(943, 749));
}

TEST_F(MainWindowLayout, MacroGridCellsAndHelpLines) {
    for (int i = 1; i <= kMacroCount; ++i) {
        SCOPED_TRACE(i);
        // Column and row count from 1 here, and the numbers run down each column. For i = 23 they
        // are 3 and 7, which puts the cell at 8 + 176 = 184 and 72 + 144 = 216.
        const int column = (i - 1) / 8 + 1;
        const int row = (i - 1) % 8 + 1;
        // Cells are one pixel larger than their step, 89 at 88 and 25 at 24, so neighbours share a
        // border line. The sixth column is wider, 201.
        const QRect cell(8 + 88 * (column - 1), 72 + 24 * (row - 1), column == 6 ? 201 : 89, 25);
        QWidget* button = Control(("Button" + std::to_string(i)).c_str());
        auto* edit = form.findChild<EditField*>(QStringLiteral("Edit%1").arg(i));
        ASSERT_NE(button, nullptr);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(button->geometry(), cell);
        // Button and edit field share one cell, and at the start only the button is shown.
        EXPECT_EQ(edit->geometry(), cell);
        EXPECT_FALSE(button->isHidden());
        EXPECT_TRUE(edit->isHidden());
        EXPECT_EQ(edit->MaxTypedLength(), 50);
        // The array index, the number in the object name and the tag must agree, all counted from
        // 1. With any of them shifted, a control would stand for a different macro.
        EXPECT_EQ(form.macroButtons[i], button);
        EXPECT_EQ(form.macroEdits[i], edit);
        EXPECT_EQ(Tag(button), i);
        EXPECT_EQ(Tag(edit), i);
    }
    // The help lines count from 1, but the lines of a help topic count from 0, hence the i - 1
    // below. Their places overlap by one pixel as in the grid: 17 high at a step of 16.
    for (int i = 1; i <= kHelpLineCount; ++i) {
        SCOPED_TRACE(i);
        QWidget* line = Control(("STH" + std::to_string(i)).c_str());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->parentWidget(), form.MainPanel);
        EXPECT_EQ(line->geometry(), QRect(668, 72 + 16 * (i - 1), 261, 17));
        EXPECT_EQ(form.helpLines[i], line);
        EXPECT_EQ(Tag(line), i);
        // The general help text fills the panel from start-up on.
        EXPECT_EQ(Caption(line), QString::fromUtf8(HelpTopicLines(HelpTopic::Help)[i - 1]));
        // Only the first line is bold; it serves as the heading, and the check after the loop
        // expects it centred.
        EXPECT_EQ(line->font().bold(), i == 1);
    }
    EXPECT_TRUE(form.helpLines[1]->alignment() & Qt::AlignHCenter);
}

// Covers controls with a font of their own, and two, BTConnect and MainStrCmd, at the 8 points the
// log views also use.
TEST_F(MainWindowLayout, OwnFontsOfControls) {
    struct FontRow {
        const char* name;
        int points;
        bool bold;
    };
    const FontRow rows[] = {
        {"StartStop", 24, true},  {"BTClrStat", 10, true},  {"Label1", 10, false},
        {"LPlus", 14, true},      {"Str1", 7, true},        {"Str2", 7, true},
        {"CBLists", 15, true},    {"STListName", 18, true}, {"ListNameEDT", 15, true},
        {"ListDec", 12, true},    {"ListInc", 12, true},    {"BTConnect", 8, false},
        {"MainStrCmd", 8, false},
    };
    for (const FontRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* widget = Control(row.name);
        ASSERT_NE(widget, nullptr);
        // The table gives points while the fonts are set in pixels, so the expected size goes
        // through the same conversion helper.
        EXPECT_EQ(widget->font().pixelSize(), PointsToPixels(row.points));
        EXPECT_EQ(widget->font().bold(), row.bold);
    }
    EXPECT_TRUE(form.FiltrLog->font().bold());
}

TEST_F(MainWindowLayout, LogViewsUseAFontWithEveryGlyphTheyShow) {
    // Control pictures, Latin and Cyrillic from one font: no fallback lookups while
    // binary data streams in.
    for (const QWidget* view :
         std::initializer_list<const QWidget*>{form.MainWindow, form.SecondWindow}) {
        const QFontMetrics metrics(view->font());
        // The symbols for carriage return and delete, a Cyrillic letter, a Latin letter and the
        // section sign: one sample from each range the views show.
        for (char16_t c : {u'\u240D', u'\u2421', u'\u0416', u'A', u'\u00A7'}) {
            // The character's code is printed as a number, so a failure tells which one is absent.
            EXPECT_TRUE(metrics.inFont(QChar(c))) << int(c);
        }
        EXPECT_EQ(view->font().pixelSize(), PointsToPixels(8));
    }
}

TEST_F(MainWindowLayout, ListsAndLimits) {
    // Collects the entries in order, so the comparisons below fail on a changed order as well as
    // on a changed text.
    auto items = [](const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) {
            list << combo->itemText(i);
        }
        return list;
    };
    EXPECT_EQ(items(form.BaudRate),
              QStringList({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(items(form.ComBits), QStringList({"5", "6", "7", "8"}));
    EXPECT_EQ(items(form.ComStopBits), QStringList({"1", "1,5", "2"}));
    for (const QComboBox* combo :
         {form.ComPort, form.BaudRate, form.ComBits, form.ComStopBits, form.CBLists}) {
        // Editable boxes accept text that is not in their list, so code reading them can't rely on
        // a listed value.
        EXPECT_TRUE(combo->isEditable()) << combo->objectName().toStdString();
    }
    // These limits hold for typing and pasting; text set by the program may be longer.
    EXPECT_EQ(form.FiltrLog->MaxTypedLength(), 250);
    EXPECT_EQ(form.PeriodTX->MaxTypedLength(), 5);
    EXPECT_EQ(form.ListNameEDT->MaxTypedLength(), 150);
    EXPECT_EQ(form.MainStrCmd->MaxTypedLength(), 0);
    // The nine eight-bit sums keep their places; the CRCs and the LRC follow them.
    const QStringList sums = {"[SUM_8(0..n)]",      "[SUM_8(1..n)]",      "[SUM_8(2..n)]",
                              "[XOR_8 (0..n)]",     "[XOR_8 (1..n)]",     "[XOR_8 (2..n)]",
                              "[FF - SUM_8(0..n)]", "[FF - SUM_8(1..n)]", "[FF - SUM_8(2..n)]"};
    // Fatal, because item() gives null past the end and the lines below use its result unchecked.
    // The 21 entries are the nine sums at 0 to 8 and twelve more at 9 to 20.
    ASSERT_EQ(form.LBTail->count(), 21);
    for (int i = 0; i < sums.size(); ++i) {
        EXPECT_EQ(form.LBTail->item(i)->text(), sums[i]) << i;
    }
    EXPECT_EQ(form.LBTail->item(9)->text(), "[CRC16_MODBUS(0..n)]");
    EXPECT_EQ(form.LBTail->item(20)->text(), "[LRC_8(2..n)]");
    EXPECT_FALSE(form.ListDec->isEnabled());
    // The two log views differ here: the first can't be edited by the user, the second can.
    EXPECT_TRUE(form.MainWindow->isReadOnly());
    EXPECT_FALSE(form.SecondWindow->isReadOnly());
}

TEST_F(MainWindowLayout, TimersTickAtTheirIntervals) {
    struct TimerRow {
        QTimer* timer;
        const char* name;
        int interval;
        // Whether the timer runs right after start-up. TimerPeriod alone is expected to be
        // stopped.
        bool running;
    };
    const TimerRow rows[] = {
        {form.CheckConnect, "CheckConnect", 1000, true},
        {form.RxTimer, "RxTimer", 1, true},
        {form.TimerPeriod, "TimerPeriod", 1, false},
        {form.CustomFunctions, "CustomFunctions", 10, true},
    };
    for (const TimerRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.timer->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(row.timer->interval(), row.interval);
        // Qt lets a coarse timer drift by up to five percent of its interval so that wake-ups can
        // be joined. The timers of 1 ms must be precise; the slower ones can stay coarse.
        EXPECT_EQ(row.timer->timerType(), row.interval == 1 ? Qt::PreciseTimer : Qt::CoarseTimer);
        if (row.timer != form.RxTimer) {  // the receive timer may rest while nothing waits
            EXPECT_EQ(row.timer->isActive(), row.running);
        }
    }
}

// Qt makes radio buttons with the same parent exclude each other. The send modes share InputMode
// and the output formats share OutMode, while RBName and RbData lie directly on MainPanel.
TEST_F(MainWindowLayout, RadioGroupsAreIndependent) {
    // One button of each group is switched on before anything is checked. If two groups were
    // joined, a later click would clear an earlier choice, and the last three checks would show
    // it.
    form.RBHEX->setChecked(true);
    form.RBPeriod->setChecked(true);
    form.RbData->setChecked(true);
    EXPECT_FALSE(form.RBASCII->isChecked());
    EXPECT_FALSE(form.RBManual->isChecked());
    EXPECT_FALSE(form.RBName->isChecked());
    EXPECT_TRUE(form.RBHEX->isChecked());
    EXPECT_TRUE(form.RBPeriod->isChecked());
    EXPECT_TRUE(form.RbData->isChecked());
}

}  // namespace

// The context menus of the main window's controls: Qt's own entries (those of the edit
// fields and the log view's copy entries) in Russian, as the window's captions are, and
// every menu opened from the keyboard with Shift+F10 as with a right click. Also Qt's
// message-box buttons and file-dialog caption in Russian.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <ostream>

#include "platform/context_menu_key.h"
#include "platform/edit_field.h"
#include "rx/log_stream_view.h"
#include "support/menu_probe.h"
#include "support/window_fixture.h"

namespace {

// Opens context menus with synthetic events and compares the texts of their entries. MenuEntries
// runs the given action, a right click or Shift+F10, and returns the entries as a list of strings,
// which the tests search for Russian and English texts or compare between mouse and keyboard. The
// parameterised suites share the ContextMenus fixture and pick their widgets through functions of
// the form. The last two tests need no main window: one asks IsContextMenuKey directly, the other
// reads the texts of Qt's dialogs without showing them.
void RightClick(QWidget* widget) {
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &click);
}

void PressShiftF10(QWidget* widget) {
    QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
}

// What Qt's Russian translation calls its edit fields' entries.
const QStringList kRussianEditEntries = {
    QStringLiteral("&Отменить действие"), QStringLiteral("&Повторить действие"),
    QStringLiteral("&Вырезать"),          QStringLiteral("&Копировать"),
    QStringLiteral("В&ставить"),          QStringLiteral("Удалить"),
    QStringLiteral("Выделить всё")};
// The lists are searched for whole strings, not parts, so the ampersand that marks the access key
// must stand exactly where Qt's untranslated text has it, as in "Cu&t".
const QStringList kEnglishEntries = {QStringLiteral("&Undo"), QStringLiteral("Cu&t"),
                                     QStringLiteral("&Copy"), QStringLiteral("&Paste"),
                                     QStringLiteral("Select All")};

class ContextMenus : public ::testing::Test {
  protected:
    ContextMenus() {
        form.show();
        // setFocus gives a widget the keyboard focus only while its window is active, and the
        // ShiftF10 tests rely on that focus.
        QApplication::setActiveWindow(&form);
    }
    ProgramUnderTest program;
    // Must stay below program: members are initialised in the order they are declared, and this
    // reference is taken from program.
    TForm1& form = program.form;
};

void ExpectNoEnglish(const QStringList& texts) {
    for (const QString& english : kEnglishEntries) {
        EXPECT_FALSE(texts.contains(english))
            << english.toStdString() << " in " << texts.join('|').toStdString();
    }
}

// The click goes to the viewport, the child widget that covers the text area and receives the
// mouse there, not to the view around it.
TEST_F(ContextMenus, TheLogViewsCopyEntriesAreRussian) {
    const QStringList texts = MenuEntries([&] { RightClick(form.MainWindow->viewport()); });
    EXPECT_TRUE(texts.contains(QStringLiteral("&Копировать"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Выделить всё"))) << texts.join('|').toStdString();
    // The program's own entries stay as they are.
    EXPECT_TRUE(texts.contains(QStringLiteral("Кодировка: Windows-1251")));
    ExpectNoEnglish(texts);
}

struct EditFieldCase {
    const char* name;
    // A function rather than a pointer to the widget: the rows are built before a test's form
    // exists, so the field can be looked up only once the fixture has made one.
    QLineEdit* (*field)(TForm1&);
};

// GoogleTest finds this by the argument's type when it prints a parameter. Without it the row
// would be shown as raw bytes, function pointer included.
void PrintTo(const EditFieldCase& row, std::ostream* out) {
    *out << row.name;
}

// ContextMenus already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class EditFieldMenus : public ContextMenus, public ::testing::WithParamInterface<EditFieldCase> {};

TEST_P(EditFieldMenus, QtsEntriesAreRussian) {
    QLineEdit* field = GetParam().field(form);
    const QStringList texts = MenuEntries([&] { RightClick(field); });
    for (const QString& entry : kRussianEditEntries) {
        EXPECT_TRUE(texts.contains(entry))
            << entry.toStdString() << " not in " << texts.join('|').toStdString();
    }
    ExpectNoEnglish(texts);
}

// The lambdas name QLineEdit* as their result because a lambda converts only to a function pointer
// with the same return type, and a member may be declared as a class derived from it. lineEdit()
// already returns QLineEdit*, so that row can do without.
INSTANTIATE_TEST_SUITE_P(
    Fields, EditFieldMenus,
    ::testing::Values(EditFieldCase{"CommandLine",
                                    [](TForm1& f) -> QLineEdit* { return f.MainStrCmd; }},
                      EditFieldCase{"Tail", [](TForm1& f) -> QLineEdit* { return f.AddStrCmd; }},
                      EditFieldCase{"Filter", [](TForm1& f) -> QLineEdit* { return f.FiltrLog; }},
                      EditFieldCase{"PortField", [](TForm1& f) { return f.ComPort->lineEdit(); }}),
    [](const ::testing::TestParamInfo<EditFieldCase>& info) {
        return std::string(info.param.name);
    });

// Shift+F10 on a control opens the menu a right click on it opens.
struct KeyCase {
    const char* name;
    // Differs from clicked where a control is built of several widgets: the port box holds the
    // focus, but its inner line edit is what the mouse hits.
    QWidget* (*focus)(TForm1&);    // what has the keyboard focus
    QWidget* (*clicked)(TForm1&);  // where a right click opens the same menu
};

void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class ShiftF10 : public ContextMenus, public ::testing::WithParamInterface<KeyCase> {};

// The mouse menu serves as the reference, so the test holds no entry texts of its own and goes on
// working when a menu gains an entry.
TEST_P(ShiftF10, OpensTheMenuOfTheFocusedControl) {
    QWidget* focus = GetParam().focus(form);
    focus->setFocus();
    const QStringList byMouse = MenuEntries([&] { RightClick(GetParam().clicked(form)); });
    // Two empty lists would compare equal, and the test would pass with no menu opened at all.
    ASSERT_FALSE(byMouse.isEmpty());
    const QStringList byKey = MenuEntries([&] { PressShiftF10(focus); });
    // Compares the order of the entries as well as their texts.
    EXPECT_EQ(byKey, byMouse);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ShiftF10,
    ::testing::Values(KeyCase{"LogView", [](TForm1& f) -> QWidget* { return f.MainWindow; },
                              [](TForm1& f) { return f.MainWindow->viewport(); }},
                      KeyCase{"PortBox", [](TForm1& f) -> QWidget* { return f.ComPort; },
                              [](TForm1& f) -> QWidget* { return f.ComPort->lineEdit(); }},
                      KeyCase{"ConnectButton", [](TForm1& f) -> QWidget* { return f.BTConnect; },
                              [](TForm1& f) -> QWidget* { return f.BTConnect; }},
                      KeyCase{"CommandLine", [](TForm1& f) -> QWidget* { return f.MainStrCmd; },
                              [](TForm1& f) -> QWidget* { return f.MainStrCmd; }},
                      KeyCase{"Filter", [](TForm1& f) -> QWidget* { return f.FiltrLog; },
                              [](TForm1& f) -> QWidget* { return f.FiltrLog; }}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Only Shift+F10 asks for a menu; F10 alone and with other modifiers is another key.
TEST(ContextMenuKeyChoice, IsShiftF10Alone) {
    struct Row {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool asks;
    };
    // The keypad flag must not matter, while any other extra modifier in the table must: Shift
    // with Keypad asks for the menu, Shift with Control does not. A bare test for the Shift bit
    // would accept both.
    const Row rows[] = {
        {"ShiftF10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"ShiftF10OnTheKeypadFlag", Qt::Key_F10, Qt::ShiftModifier | Qt::KeypadModifier, true},
        {"F10Alone", Qt::Key_F10, Qt::NoModifier, false},
        {"ControlShiftF10", Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"ShiftF9", Qt::Key_F9, Qt::ShiftModifier, false},
    };
    for (const Row& row : rows) {
        // The event is only built and handed to the function, never sent, so no widget or focus
        // plays a part.
        const QKeyEvent event(QEvent::KeyPress, row.key, row.modifiers);
        EXPECT_EQ(IsContextMenuKey(event), row.asks) << row.what;
    }
}

TEST(QtDialogTexts, MessageBoxButtonsAndFileDialogCaptionsAreRussian) {
    // The three standard buttons are asked for here, so button() finds each of them below; their
    // captions come from Qt and not from this call.
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillon"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));

    QFileDialog dialog;
    // Keeps to Qt's own dialog, whose caption goes through Qt's translation, instead of one
    // supplied by the desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Открыть"));
    // One dialog serves both checks: while no title has been set by hand, the default caption
    // follows the accept mode.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Сохранить как"));
}

}  // namespace

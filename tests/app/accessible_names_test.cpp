// What a screen reader finds in the windows, read through Qt's accessibility interface
// (what the AT-SPI bridge hands on): every control it reaches has a name, the named
// controls say what they are, and the port box tells its link state in words too.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/accessible_names.h"
#include "app/open_port_window.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"
#include "support/device_fixture.h"

namespace {

QString Text(QWidget* widget, QAccessible::Text which) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(which) : QStringLiteral("<none>");
}

// The roles a user acts on or reads; each needs a name of its own.
bool IsControl(QAccessible::Role role) {
    // A role missing from this list is not checked itself, but FindUnnamed still goes through its
    // children.
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::List:
        case QAccessible::Graphic:
            return true;
        default:
            return false;
    }
}

// The controls in the accessible tree below the interface without a name, by path.
void FindUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed) {
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        // A null child is skipped, because everything below dereferences it.
        if (child == nullptr) {
            continue;
        }
        const QObject* object = child->object();
        // An accessible element need not have a QObject behind it; it then adds an empty segment,
        // so a child of "a/b" is reported as "a/b/".
        const QString here =
            path + QLatin1Char('/') + (object != nullptr ? object->objectName() : QString());
        // A name made only of spaces counts as missing. An invisible control is let off, since a
        // reader does not reach it.
        if (IsControl(child->role()) && !child->state().invisible &&
            child->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << here;
        }
        // The descent stands outside the check, so containers, named controls and invisible nodes
        // are searched too, and each descendant is judged by its own role and state.
        FindUnnamed(child, here, unnamed);
    }
}

// Adds nothing to ProgramWithDevice but a suite name; the form, the program, the device and
// Connect() used below are inherited.
class AccessibleNames : public ProgramWithDevice {};

TEST_F(AccessibleNames, EveryControlOfTheMainWindowHasAName) {
    // Without this the widgets would report themselves invisible, and FindUnnamed would pass over
    // them all.
    form.show();
    // The grid of an empty list, then editor mode with its edit fields and list name.
    for (int pass = 0; pass < 2; ++pass) {
        QStringList unnamed;
        FindUnnamed(QAccessible::queryAccessibleInterface(&form), form.objectName(), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
        // The click follows the check, so the first pass sees the window as it was shown and the
        // second what one click made of it.
        form.EditAllCmd->click();
    }
}

TEST_F(AccessibleNames, AMacroButtonIsNamedByItsCaptionOrItsNumber) {
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(form.macroButtons[7]);
    ASSERT_NE(button, nullptr);
    // The empty caption is the precondition of the next check: the name has to come from the
    // button's number, here its index 7.
    EXPECT_EQ(form.macroButtons[7]->text(), QString());
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Макрос 7"));
    form.macroButtons[7]->setText(QStringLiteral("Reset"));
    // The same interface is asked again after the caption changed, so the name has to follow the
    // current caption, which wins over the number.
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Reset"));
    ASSERT_NE(button->actionInterface(), nullptr);
    EXPECT_TRUE(button->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

TEST_F(AccessibleNames, ControlsWithoutACaptionSayWhatTheyAre) {
    // The port and line parameter rows ask the edit field inside the combo box, which is a widget
    // of its own with its own name; likewise the up and down buttons are asked apart from their
    // spinner. Index 48 goes with "Макрос 48", so number and index agree without an offset.
    const struct {
        QWidget* control;
        const char* name;
    } named[] = {
        {form.MainStrCmd, "Командная строка"},
        {form.AddStrCmd, "Окончание команды"},
        {form.FiltrLog, "Фильтр сообщений"},
        {form.PeriodTX, "Период отправки, мс"},
        {form.Srift, "Размер шрифта лога"},
        {form.Srift->UpButton(), "Увеличить шрифт лога"},
        {form.Srift->DownButton(), "Уменьшить шрифт лога"},
        {form.TimeOutRx->UpButton(), "Увеличить интервал разделения пакетов"},
        {form.MainWindow, "Лог"},
        {form.SecondWindow, "Лог, вывод остановлен"},
        {form.StartStop, "Остановить вывод лога"},
        {form.BTClrStat, "Обнулить статистику"},
        {form.ListDec, "Предыдущий список"},
        {form.ListInc, "Следующий список"},
        {form.ComPort->lineEdit(), "Порт"},
        {form.BaudRate->lineEdit(), "Скорость, бод"},
        {form.ComBits->lineEdit(), "Биты данных"},
        {form.ComStopBits->lineEdit(), "Стоповые биты"},
        {form.macroEdits[48], "Макрос 48"},
    };
    for (const auto& row : named) {
        EXPECT_EQ(Text(row.control, QAccessible::Name), QString::fromUtf8(row.name))
            << row.control->objectName().toStdString();
    }
    // A caption that says what the control does stays its name.
    EXPECT_EQ(Text(form.BTConnect, QAccessible::Name), QStringLiteral("Connect"));
}

TEST_F(AccessibleNames, ThePortBoxTellsTheLinkStateBesidesItsColour) {
    // Reads the description anew at every call, so each check below sees the state left by the
    // step before it.
    const auto description = [this] { return Text(form.ComPort, QAccessible::Description); };
    EXPECT_EQ(description(), LinkDescription(LinkState::Closed));
    Connect();
    EXPECT_EQ(description(), LinkDescription(LinkState::Open));
    EXPECT_EQ(Background(form.ComPort), LinkOpenColour());
    device.Unplug();
    // The timer's handler is called directly, so the loss is noticed at once and the test need not
    // wait for a tick.
    form.CheckConnectTimer();
    EXPECT_EQ(description(), LinkDescription(LinkState::Lost));
    // Set only after the Lost state was checked: with it on, the next timer call tries to reopen
    // the port instead of leaving it lost.
    form.AutoConnect->setChecked(true);
    form.CheckConnectTimer();  // the device is still away: the reopen fails, and says why
    // The state's words come first, then a full stop and the reason, with the device path in place
    // of %1.
    EXPECT_EQ(description(), LinkDescription(LinkState::Reopening) +
                                 QStringLiteral(". Устройства %1 нет: проверьте, подключено ли "
                                                "оно и верно ли указано имя порта.")
                                     .arg(QString::fromStdString(device.Path())));
    device.PlugBack();
    form.CheckConnectTimer();
    // The comparison is exact, so the reason of the failed reopen must be gone once the port is
    // open again.
    EXPECT_EQ(description(), LinkDescription(LinkState::Open));
    form.BTConnect->click();  // disconnect
    EXPECT_EQ(description(), LinkDescription(LinkState::Closed));
}

// A label whose caption is a value gives the value too: a name alone would be read in its
// place, and the user would never hear the size.
TEST_F(AccessibleNames, TheFontSizeLabelGivesItsValueWithItsName) {
    const auto name = [this] { return Text(form.SriftText, QAccessible::Name); };
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("8"));
    EXPECT_EQ(name(), QStringLiteral("Размер шрифта лога: 8"));
    // Two steps take the size from 8 through 9 to 10; the caption and the accessible name must
    // both follow.
    form.Srift->Step(UpDownDirection::Up);
    form.Srift->Step(UpDownDirection::Up);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("10"));
    EXPECT_EQ(name(), QStringLiteral("Размер шрифта лога: 10"));
}

TEST_F(AccessibleNames, ThePauseButtonSaysWhetherTheLogIsPaused) {
    // The name tells what a click will do, the description what the log is doing now, so the two
    // change together. The third row equals the first: a second click must bring everything back.
    const struct {
        const char* caption;
        const char* name;
        const char* description;
    } states[] = {
        {"||", "Остановить вывод лога", "Вывод лога идёт"},
        {">", "Продолжить вывод лога", "Вывод лога остановлен"},
        {"||", "Остановить вывод лога", "Вывод лога идёт"},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.caption);
        EXPECT_EQ(form.StartStop->text(), QString::fromUtf8(state.caption));
        EXPECT_EQ(Text(form.StartStop, QAccessible::Name), QString::fromUtf8(state.name));
        EXPECT_EQ(Text(form.StartStop, QAccessible::Description),
                  QString::fromUtf8(state.description));
        // Clicking last makes each row describe the button before its click, the first row being
        // the state at start.
        form.StartStop->click();
    }
}

TEST(LinkStates, EachHasItsOwnWords) {
    const LinkState states[] = {LinkState::Closed, LinkState::Open, LinkState::Lost,
                                LinkState::Reopening};
    QStringList seen;
    for (const LinkState state : states) {
        const QString words = LinkDescription(state);
        EXPECT_FALSE(words.isEmpty());
        // Comparing each text with those already seen covers every pair of the four states: 0 + 1
        // + 2 + 3 = 6 comparisons.
        EXPECT_FALSE(seen.contains(words)) << words.toStdString();
        seen << words;
    }
}

TEST_F(AccessibleNames, TheOpenPortPictureCarriesItsLetteringAsItsDescription) {
    QLabel* picture = program.windows->OpenPortError.Image1;
    // Lettering drawn in a picture is not text to a screen reader, so the description has to
    // repeat it word for word; the name only has to exist.
    EXPECT_EQ(Text(picture, QAccessible::Description), QStringLiteral("Сначала открой порт!"));
    EXPECT_FALSE(Text(picture, QAccessible::Name).isEmpty());
}

}  // namespace

// Hover help: the texts of the help panel, the dwell detection as plain code, and the
// mouse-move handling of the real window with a stepped pointer and clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "help/help_texts.h"
#include "help/hover_help.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "support/window_fixture.h"

namespace {

// One expected line of the help panel. The text is repeated here in full, so a changed help text
// has to be changed in this table too.
struct HelpTextRow {
    HelpTopic topic;
    // Counts from 1, while the array from HelpTopicLines starts at 0.
    int line;
    const char* text;
    // Counted in the decoded text and not in UTF-8 bytes: the heading of Connect has 19 characters
    // but takes 37 bytes, as each Cyrillic letter takes two.
    int length;  // in characters, blanks included
};

// Every line of every topic, character for character.
const HelpTextRow kHelpTexts[] = {
    {HelpTopic::Help, 1, "Краткая справка по каждой команде", 33},
    {HelpTopic::Help, 2, "   Здесь будет отображаться описание команд.", 44},
    {HelpTopic::Help, 3, "   Редактируемая  справка  отображается при", 43},
    {HelpTopic::Help, 4, "   наведении  указателя  мышки  на кнопку с", 43},
    {HelpTopic::Help, 5, "   соответствующей командой.", 28},
    {HelpTopic::Help, 6, "   Для редактирования справки нужно открыть", 43},
    {HelpTopic::Help, 7, "   редактор  и  дважды  кликнуть  мышкой по", 43},
    {HelpTopic::Help, 8, "   соответствующей   команде    в    режиме", 43},
    {HelpTopic::Help, 9, "   редактирования. ", 19},
    {HelpTopic::Help, 10, "   Для вывода справки по элементам управле-", 43},
    {HelpTopic::Help, 11, "   ния нужно задержать указатель мыши в не-", 43},
    {HelpTopic::Help, 12, "   подвижном состоянии над нужным элементом.", 44},
    {HelpTopic::Connect, 1, "Создание соединения", 19},
    {HelpTopic::Connect, 2, "   ", 3},
    {HelpTopic::Connect, 3, "   ", 3},
    {HelpTopic::Connect, 4, "   ", 3},
    {HelpTopic::Connect, 5, "   ", 3},
    {HelpTopic::Connect, 6, "   ", 3},
    {HelpTopic::Connect, 7, "   ", 3},
    {HelpTopic::Connect, 8, "   ", 3},
    {HelpTopic::Connect, 9, "   ", 3},
    {HelpTopic::Connect, 10, "   ", 3},
    {HelpTopic::Connect, 11, "   ", 3},
    {HelpTopic::Connect, 12, "   ", 3},
    {HelpTopic::Rescan, 1, "Сканирование доступных COM-портов", 33},
    {HelpTopic::Rescan, 2, "   ", 3},
    {HelpTopic::Rescan, 3, "   Алгоритм берёт список доступных портов из", 44},
    {HelpTopic::Rescan, 4, "   реестра Windows.  Если программа запущена", 44},
    {HelpTopic::Rescan, 5, "   от имени пользователя, то Windos может не", 44},
    {HelpTopic::Rescan, 6, "   дать  список  портов, в этом случае нужно", 44},
    {HelpTopic::Rescan, 7, "   выбрать нужный порт из выпадающего списка", 44},
    {HelpTopic::Rescan, 8, "   вручную.", 11},
    {HelpTopic::Rescan, 9, "   Используемая   библиотека    поддерживает", 44},
    {HelpTopic::Rescan, 10, "   работу   только  с  портами   COM1..COM9,", 44},
    {HelpTopic::Rescan, 11, "   поэтому   при    необходимости    следует", 44},
    {HelpTopic::Rescan, 12, "   переназначить имя в настройках COM-порта.", 44},
    {HelpTopic::AutoConnect, 1, "Автосоединение с COM-портом", 27},
    {HelpTopic::AutoConnect, 2, "   ", 3},
    {HelpTopic::AutoConnect, 3, "   Данная  опция  актуальна  для эмуляторов", 43},
    {HelpTopic::AutoConnect, 4, "   COM-порта, когда возможно временное про-", 43},
    {HelpTopic::AutoConnect, 5, "   падание порта в системе:  перезапуск  МК", 43},
    {HelpTopic::AutoConnect, 6, "   или переподключение переходника USB-COM", 42},
    {HelpTopic::AutoConnect, 7, "   ", 3},
    {HelpTopic::AutoConnect, 8, "   ", 3},
    {HelpTopic::AutoConnect, 9, "   ", 3},
    {HelpTopic::AutoConnect, 10, "   ", 3},
    {HelpTopic::AutoConnect, 11, "   ", 3},
    {HelpTopic::AutoConnect, 12, "   ", 3},
    {HelpTopic::TimeRX, 1, "Время накопления принимаемых данных", 35},
    {HelpTopic::TimeRX, 2, "   ", 3},
    {HelpTopic::TimeRX, 3, "   При получении длинных сообщений возможна", 43},
    {HelpTopic::TimeRX, 4, "   фрагментация принимаемых пакетов и вывод", 43},
    {HelpTopic::TimeRX, 5, "   данных частями в разных строках лога.", 40},
    {HelpTopic::TimeRX, 6, "   Для  исключения  данной   ситуации  есть", 43},
    {HelpTopic::TimeRX, 7, "   возможность  задать  максималльное время", 43},
    {HelpTopic::TimeRX, 8, "   накопления данных в приёмном буфере.", 39},
    {HelpTopic::TimeRX, 9, "   Данная настройка  актуальна при работе с", 43},
    {HelpTopic::TimeRX, 10, "   бинарными данными, когда нет явных приз-", 43},
    {HelpTopic::TimeRX, 11, "   наков разделения пакетов", 27},
    {HelpTopic::TimeRX, 12, "   ", 3},
    {HelpTopic::Filtr, 1, "Фильрация сообщений лога", 24},
    {HelpTopic::Filtr, 2, "   ", 3},
    {HelpTopic::Filtr, 3, "   Здесь задаётся набор символов,по которым", 43},
    {HelpTopic::Filtr, 4, "   фильруются  выводимые  сообщения в логе.", 43},
    {HelpTopic::Filtr, 5, "   Если  окно   пустое,  то  выводятся  все", 43},
    {HelpTopic::Filtr, 6, "   данные,  отправляемые  и  получаемые  по", 43},
    {HelpTopic::Filtr, 7, "   COM-порту.", 13},
    {HelpTopic::Filtr, 8, "   Данную  возможность  удобно использовать", 43},
    {HelpTopic::Filtr, 9, "   для захвата нужных данных в т.ч. и в би-", 43},
    {HelpTopic::Filtr, 10, "   нарном режиме.", 17},
    {HelpTopic::Filtr, 11, "   ", 3},
    {HelpTopic::Filtr, 12, "   ", 3},
    {HelpTopic::ModeManual, 1, "Отправка команд вручную", 23},
    {HelpTopic::ModeManual, 2, "   ", 3},
    {HelpTopic::ModeManual, 3, "   Команда будет  отправляться  по  нажатию", 43},
    {HelpTopic::ModeManual, 4, "   Enter или кнопки \"Отправить\"", 31},
    {HelpTopic::ModeManual, 5, "   ", 3},
    {HelpTopic::ModeManual, 6, "   ", 3},
    {HelpTopic::ModeManual, 7, "   ", 3},
    {HelpTopic::ModeManual, 8, "   ", 3},
    {HelpTopic::ModeManual, 9, "   ", 3},
    {HelpTopic::ModeManual, 10, "   ", 3},
    {HelpTopic::ModeManual, 11, "   ", 3},
    {HelpTopic::ModeManual, 12, "   ", 3},
    {HelpTopic::ModeSel, 1, "Отправка команд при выборе", 26},
    {HelpTopic::ModeSel, 2, "   ", 3},
    {HelpTopic::ModeSel, 3, "   Команда будет  отправляться  по  нажатию", 43},
    {HelpTopic::ModeSel, 4, "   соответствующей  кнопки  с  макросом или", 43},
    {HelpTopic::ModeSel, 5, "   при  выборе команды в списке прочитанных", 43},
    {HelpTopic::ModeSel, 6, "   из файла.", 12},
    {HelpTopic::ModeSel, 7, "   ", 3},
    {HelpTopic::ModeSel, 8, "   ", 3},
    {HelpTopic::ModeSel, 9, "   ", 3},
    {HelpTopic::ModeSel, 10, "   ", 3},
    {HelpTopic::ModeSel, 11, "   ", 3},
    {HelpTopic::ModeSel, 12, "   ", 3},
    {HelpTopic::ModeAfterAns, 1, "Отправка команды после ответа", 29},
    {HelpTopic::ModeAfterAns, 2, "   ", 3},
    {HelpTopic::ModeAfterAns, 3, "   Содержимое консольной строки будет  отп-", 43},
    {HelpTopic::ModeAfterAns, 4, "   равляться  сразу   же   после  получения", 43},
    {HelpTopic::ModeAfterAns, 5, "   ответа ответа на предыдущую команду  или", 43},
    {HelpTopic::ModeAfterAns, 6, "   после получения каких-либо данных.", 37},
    {HelpTopic::ModeAfterAns, 7, "   ", 3},
    {HelpTopic::ModeAfterAns, 8, "   При отправке команд из файла после ответа", 44},
    {HelpTopic::ModeAfterAns, 9, "   на  предыдущую  команду  будет отправлена", 44},
    {HelpTopic::ModeAfterAns, 10, "   следующая по списку команда.", 31},
    {HelpTopic::ModeAfterAns, 11, "   ", 3},
    {HelpTopic::ModeAfterAns, 12, "   ", 3},
    {HelpTopic::ModePeriod, 1, "Периодическая отправка команд", 29},
    {HelpTopic::ModePeriod, 2, "   ", 3},
    {HelpTopic::ModePeriod, 3, "   Содержимое   консольной   строки   будет", 43},
    {HelpTopic::ModePeriod, 4, "   отправляться с указанной периодичностью.", 43},
    {HelpTopic::ModePeriod, 5, "   ", 3},
    {HelpTopic::ModePeriod, 6, "   ", 3},
    {HelpTopic::ModePeriod, 7, "   ", 3},
    {HelpTopic::ModePeriod, 8, "   ", 3},
    {HelpTopic::ModePeriod, 9, "   ", 3},
    {HelpTopic::ModePeriod, 10, "   ", 3},
    {HelpTopic::ModePeriod, 11, "   ", 3},
    {HelpTopic::ModePeriod, 12, "   ", 3},
    {HelpTopic::ForConnect, 1, "Отправка команд после соединения", 32},
    {HelpTopic::ForConnect, 2, "   ", 3},
    {HelpTopic::ForConnect, 3, "   Если выбрана данная опция,  то  отправка", 43},
    {HelpTopic::ForConnect, 4, "   команд  начнётся  сразу  после  создания", 43},
    {HelpTopic::ForConnect, 5, "   соединения. Алгоритм отправки зависит от", 43},
    {HelpTopic::ForConnect, 6, "   выбранного режима: возможна отправка как", 43},
    {HelpTopic::ForConnect, 7, "   одной команды  в ручном  режиме,  так  и", 43},
    {HelpTopic::ForConnect, 8, "   последовательности команд из файла, если", 43},
    {HelpTopic::ForConnect, 9, "   открыт файл с командами  и выбран  режим", 43},
    {HelpTopic::ForConnect, 10, "   \"После ответа\" или \"Период, мс\"", 34},
    {HelpTopic::ForConnect, 11, "   ", 3},
    {HelpTopic::ForConnect, 12, "   ", 3},
    {HelpTopic::Consol, 1, "Консольная строка", 17},
    {HelpTopic::Consol, 2, "   ", 3},
    {HelpTopic::Consol, 3, "   Набор отправляемых данных формируется из", 43},
    {HelpTopic::Consol, 4, "   содержимого   данной   и  дополнительной", 43},
    {HelpTopic::Consol, 5, "   строки.", 10},
    {HelpTopic::Consol, 6, "   ENTER - отправка команды;", 28},
    {HelpTopic::Consol, 7, "   ESC - очистка строки;", 24},
    {HelpTopic::Consol, 8, "   \"Стрелка вниз\" - показать ранее  отправ-", 43},
    {HelpTopic::Consol, 9, "   ленные команды.", 18},
    {HelpTopic::Consol, 10, "   Также содержимое строки меняется при на-", 43},
    {HelpTopic::Consol, 11, "   жатии  кнопки  соответствующего  макроса", 43},
    {HelpTopic::Consol, 12, "   во всех режимах, кроме \"При выборе\"", 38},
    {HelpTopic::AddConsol, 1, "Хвост пакета", 12},
    {HelpTopic::AddConsol, 2, "   ", 3},
    {HelpTopic::AddConsol, 3, "   Содержимое добавляется ко всем командам,", 43},
    {HelpTopic::AddConsol, 4, "   отправляемым в порт.", 23},
    {HelpTopic::AddConsol, 5, "   $XX - добавить HEX-число в ASCII-режиме,", 43},
    {HelpTopic::AddConsol, 6, "   например: $0D$0A - добавлять \\r\\n.", 37},
    {HelpTopic::AddConsol, 7, "   В бинарном  режиме  можно записывать без", 43},
    {HelpTopic::AddConsol, 8, "   символа \"$\",но между числами должен быть", 43},
    {HelpTopic::AddConsol, 9, "   пробел.", 10},
    {HelpTopic::AddConsol, 10, "   Также можно добавлять в  хвост сообщения", 43},
    {HelpTopic::AddConsol, 11, "   шаблон,  содержащий  контрольную  сумму,", 43},
    {HelpTopic::AddConsol, 12, "   например: \"*[XOR_8(1..n)]$0D$0A\"", 35},
    {HelpTopic::CiklSend, 1, "Циклическая отправка", 20},
    {HelpTopic::CiklSend, 2, "   ", 3},
    {HelpTopic::CiklSend, 3, "  Команды из файла отправляются  циклически,", 44},
    {HelpTopic::CiklSend, 4, "  т.е. после достижения конца файла отправка", 44},
    {HelpTopic::CiklSend, 5, "  команд начинается заново, начиная с первой", 44},
    {HelpTopic::CiklSend, 6, "  команды.", 10},
    {HelpTopic::CiklSend, 7, "  ", 2},
    {HelpTopic::CiklSend, 8, "  ", 2},
    {HelpTopic::CiklSend, 9, "  ", 2},
    {HelpTopic::CiklSend, 10, "  ", 2},
    {HelpTopic::CiklSend, 11, "  ", 2},
    {HelpTopic::CiklSend, 12, "  ", 2},
};

TEST(HelpTexts, EveryLineOfEveryTopicCharacterForCharacter) {
    int rows = 0;
    for (const HelpTextRow& row : kHelpTexts) {
        // Decoded from UTF-8 first, so that the size below counts characters.
        const QString text = QString::fromUtf8(HelpTopicLines(row.topic)[row.line - 1]);
        EXPECT_EQ(text, QString::fromUtf8(row.text))
            << "topic " << static_cast<int>(row.topic) << " line " << row.line;
        // The length is written down apart from the text, so a blank lost from the help text and
        // from the table alike is still noticed. The padding matters because the lines are spaced
        // out by hand to a common width.
        EXPECT_EQ(text.size(), row.length)
            << "topic " << static_cast<int>(row.topic) << " line " << row.line;
        ++rows;
    }
    // The table has to cover everything: 14 topics of 12 lines make 168 rows. A topic added
    // without its rows fails here, although each row that is present matches.
    EXPECT_EQ(rows, kHelpTopicCount * kHelpTopicLines);
    // Line 6 of the tail topic holds a backslash and r, a backslash and n: four characters.
    EXPECT_TRUE(QString::fromUtf8(HelpTopicLines(HelpTopic::AddConsol)[5])
                    .endsWith(QStringLiteral(" \\r\\n.")));
}

// The plain dwell detection, with a pointer the test moves and counts the reads of.
class Dwell : public ::testing::Test {
  protected:
    HoverDwell dwell;
    // Where the pretended pointer stands; a test moves it between ticks.
    QPoint pointer{100, 100};
    // Grows each time the detection asks for the pointer, which shows that it does not ask on
    // every tick.
    int reads = 0;

    // Runs n ticks and gathers the slots that ran out, in the order they were reported. The
    // pointer is handed over as a function and not as a value, so it is read only on a tick that
    // needs it.
    std::vector<int> Ticks(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            for (int k : dwell.Tick([this] {
                     ++reads;
                     return pointer;
                 })) {
                shown.push_back(k);
            }
        }
        return shown;
    }
};

// Moved gets no position, so the first tick afterwards reads the pointer as the anchor and the
// hundredth reads it again to compare. If both agree the slot is reported once and disarmed, so
// the 200 ticks that follow neither report nor read anything.
TEST_F(Dwell, RestingPointerShowsTheTopicOnTheHundredthTick) {
    dwell.Moved(1);
    EXPECT_TRUE(dwell.AnyArmed());
    EXPECT_TRUE(Ticks(99).empty());
    EXPECT_EQ(Ticks(1), std::vector<int>{1});
    EXPECT_FALSE(dwell.AnyArmed());
    EXPECT_EQ(reads, 2);  // when armed and when run out, never in between
    EXPECT_TRUE(Ticks(200).empty());
    EXPECT_EQ(reads, 2);
}

TEST_F(Dwell, PointerThatMovedByOnePixelShowsNothing) {
    dwell.Moved(4);
    Ticks(50);
    // Moved between the two readings and without a call to Moved, so only the comparison at the
    // end can notice it: (101, 100) against the anchor (100, 100).
    pointer.rx() += 1;
    EXPECT_TRUE(Ticks(50).empty());
    // The anchor stays where the wait began and does not follow the pointer.
    EXPECT_EQ(dwell.Anchor(4), QPoint(100, 100));
}

// Slot 2 is armed at tick 0, slot 13 at tick 60, and slot 2 again at tick 90. Slot 13 therefore
// runs out at tick 160, the last of the 70, and slot 2 at tick 190, after 70 + 29 + 1 ticks. Had
// the second move not restarted slot 2, it would have shown up at tick 100, within the 70.
TEST_F(Dwell, EveryMoveStartsTheWaitOverAndSlotsRunOnTheirOwn) {
    dwell.Moved(2);
    Ticks(60);
    dwell.Moved(13);
    Ticks(30);
    dwell.Moved(2);  // the wait of slot 2 starts over
    EXPECT_EQ(Ticks(70), std::vector<int>{13});
    EXPECT_EQ(Ticks(29), std::vector<int>{});
    EXPECT_EQ(Ticks(1), std::vector<int>{2});
}

// The slots are armed as 9, then 3, and still come out as 3, 9: the slot number decides, not the
// order of the moves. Both share the reading on the first tick and the one on the hundredth, hence
// two reads and not four.
TEST_F(Dwell, SlotsRunningOutOnOneTickShowInSlotOrder) {
    dwell.Moved(9);
    dwell.Moved(3);
    EXPECT_EQ(Ticks(100), (std::vector<int>{3, 9}));
    EXPECT_EQ(reads, 2);  // once per tick that needs it
}

// The window: moves are real mouse-move events sent to the controls, the pointer and
// the clock are the recording environment's, and the tick is stepped by hand.
class HoverWindow : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // Refers into program, so it has to stay below it.
    TForm1& form = program.form;

    void SetUp() override {
        form.show();
        // The controls need their final places on the screen before MoveOver turns local points
        // into global ones.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // A real timeout would add a tick between the stepped ones and spoil the counts of 99 and
        // 1. The tick handler may start the timer again, which the last test relies on.
        form.CustomFunctions->stop();  // the test ticks
    }

    // A move over the point of the widget, the pointer going there on the screen.
    void MoveOver(QWidget* widget, QPoint local = QPoint(3, 3)) {
        // The pointer and the event are given the same global point, and the pointer is set before
        // the event is sent, so that whatever handles the move already finds the pointer there.
        // The wait itself compares env.pointer, so an event without that assignment would look
        // like a pointer at rest.
        const QPoint global = widget->mapToGlobal(local);
        program.env.pointer = global;
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // Delivered at once: when MoveOver returns, the control has handled the move and the panel
        // can be checked without running the event loop.
        QApplication::sendEvent(widget, &move);
    }
    // Moves the clock by 10 ms before each tick, so 100 ticks are both a full dwell and one second
    // on the clock.
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            program.env.Advance(10);
            form.CustomFunctionsTimer();
        }
    }
    // The labels count from 1 but the list from 0, so helpLines[1] is Panel()[0].
    QStringList Panel() const {
        QStringList lines;
        for (int i = 1; i <= kHelpLineCount; ++i) {
            lines << form.helpLines[i]->text();
        }
        return lines;
    }
    // The expected panel for a topic, in the same form as Panel returns it, so the two lists can
    // be compared whole.
    static QStringList Topic(HelpTopic topic) {
        QStringList lines;
        for (const char* line : HelpTopicLines(topic)) {
            lines << QString::fromUtf8(line);
        }
        return lines;
    }
    // A null QString compares equal to an empty one, so this matches labels that were cleared.
    static QStringList Empty() { return QStringList(kHelpLineCount, QString()); }
};

TEST_F(HoverWindow, StartsWithTheGeneralTextThatTheFirstMoveOverThePortBarClears) {
    // Checked before any move, as the first move over a handled control takes this text away.
    EXPECT_EQ(Panel(), Topic(HelpTopic::Help));
    EXPECT_TRUE(form.helpLines[1]->font().bold());
    EXPECT_TRUE(form.helpLines[1]->alignment() & Qt::AlignHCenter);
    // Over the bare bar, between the stop-bits box and AutoConnect.
    MoveOver(form.Panel1, QPoint(322, 10));
    // No tick has run since the move: it is the move itself that clears the panel.
    EXPECT_EQ(Panel(), Empty());
}

TEST_F(HoverWindow, RestingOnAControlShowsItsTopicAfterASecond) {
    const struct {
        const char* name;
        QWidget* control;
        HelpTopic topic;
    } rows[] = {
        {"BTConnect", form.BTConnect, HelpTopic::Connect},
        {"TimeOutAns", form.TimeOutAns, HelpTopic::TimeRX},
        {"FiltrLog", form.FiltrLog, HelpTopic::Filtr},
        {"RBPeriod", form.RBPeriod, HelpTopic::ModePeriod},
        {"AddStrCmd", form.AddStrCmd, HelpTopic::AddConsol},
    };
    // The rows share one window, so each starts with the topic of the row before still on the
    // panel, and its move has to clear that first.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MoveOver(row.control);
        // Cleared by the move; the new topic must not appear until the wait is over.
        EXPECT_EQ(Panel(), Empty());
        // One tick short of the dwell, so a wait that ends too early fails on the next line and
        // one that ends too late fails after the last tick.
        Ticks(99);
        EXPECT_EQ(Panel(), Empty());
        Ticks(1);
        EXPECT_EQ(Panel(), Topic(row.topic));
    }
}

// The second move comes at tick 50. The first wait would have ended at tick 100, where the panel
// is still empty; the new one ends at tick 150, where the topic appears.
TEST_F(HoverWindow, OnePixelMoveDuringTheSecondStartsTheWaitOver) {
    MoveOver(form.BTConnect);
    Ticks(50);
    // One pixel to the right of the default point (3, 3), still on the same button.
    MoveOver(form.BTConnect, QPoint(4, 3));
    Ticks(50);
    EXPECT_EQ(Panel(), Empty());
    Ticks(50);
    EXPECT_EQ(Panel(), Topic(HelpTopic::Connect));
}

TEST_F(HoverWindow, LeavingForAControlWithoutHandlingShowsNothingAndKeepsAShownTopic) {
    MoveOver(form.BTConnect);
    // One tick lets the wait take its anchor on the button. Without it the anchor would be read
    // only after the pointer had reached the next control, and the topic would wrongly count as
    // rested on.
    Ticks(1);
    MoveOver(form.ComPort);  // no handling: the panel stays as it is
    // The wait of the button runs out after 99 more of these ticks, but by then the pointer is
    // over another control and no longer at the anchor, so nothing is shown.
    Ticks(200);
    EXPECT_EQ(Panel(), Empty());

    MoveOver(form.BTRescan);
    // A full dwell this time, to have a topic on the panel before the pointer leaves.
    Ticks(100);
    ASSERT_EQ(Panel(), Topic(HelpTopic::Rescan));
    MoveOver(form.ComPort);
    MoveOver(form.BaudRate);
    Ticks(100);
    // Moves over controls without handling neither clear the panel nor start a wait, so the topic
    // outlives both moves and another hundred ticks.
    EXPECT_EQ(Panel(), Topic(HelpTopic::Rescan));
}

// These controls clear the panel but have no topic of their own to show afterwards.
TEST_F(HoverWindow, ControlThatOnlyClearsLeavesThePanelEmpty) {
    for (QWidget* clearing :
         std::initializer_list<QWidget*>{form.ButtonSend, form.EditAllCmd, form.MainWindow}) {
        SCOPED_TRACE(clearing->objectName().toStdString());
        // Puts the general text back before each control; otherwise the panel would be empty
        // already and the check after the move would prove nothing.
        form.OutHelpHelp();
        MoveOver(clearing);
        EXPECT_EQ(Panel(), Empty());
        // Longer than a dwell of 100 ticks, so a wait armed by mistake would have shown its topic
        // by now.
        Ticks(150);
        EXPECT_EQ(Panel(), Empty());
    }
}

TEST_F(HoverWindow, MacroButtonShowsItsHelpAtOnceAndTheEarlierWaitShowsNothing) {
    form.macroPanel.store.List(1).SetHelp(1, 1, "Heading");
    form.macroPanel.store.List(1).SetHelp(1, 2, "   line two");
    MoveOver(form.BTConnect);
    // Gives the wait of the connect button its anchor, so there is a real wait under way that the
    // macro's help has to outlive.
    Ticks(1);
    MoveOver(form.macroButtons[1]);
    // No tick has run since the move: a macro button does not wait for a dwell.
    EXPECT_EQ(Panel()[0], QStringLiteral("Heading"));
    EXPECT_EQ(Panel()[1], QStringLiteral("   line two"));
    // The whole panel is kept, not just the two lines set above, so a topic that overwrote any
    // line would be noticed.
    const QStringList macroHelp = Panel();
    // Carries the earlier wait past its hundredth tick. It finds the pointer away from its anchor
    // and leaves the macro's help alone.
    Ticks(150);
    EXPECT_EQ(Panel(), macroHelp);
}

// The tick rests while no duty has anything to do, and runs every 10 ms again as soon
// as one has.
TEST_F(HoverWindow, TickRestsUntilTheNextSecondAndWakesForADuty) {
    // A quarter of a second into the second, so the rest until the next one is 750 ms and cannot
    // be mistaken for the tick's 10 ms.
    program.env.clock = QDateTime(QDate(2026, 12, 30), QTime(9, 5, 7, 250));
    form.CustomFunctionsTimer();
    EXPECT_EQ(form.TextTime->text(), QStringLiteral("09:05:07"));
    // SetUp stopped this timer, so the tick handler itself must have started it again for the
    // rest.
    EXPECT_TRUE(form.CustomFunctions->isActive());
    EXPECT_EQ(form.CustomFunctions->interval(), 750);  // until 09:05:08

    MoveOver(form.SendAsReconn);
    // The move alone wakes the tick. If the new interval came only with the next tick, the dwell
    // could begin up to a second late.
    EXPECT_EQ(form.CustomFunctions->interval(), 10);
    Ticks(100);
    EXPECT_EQ(Panel(), Topic(HelpTopic::ForConnect));
    // Only "not 10" is asked for, because the length of a rest depends on the clock. The clock now
    // stands at 08.250 and the later check is made at 08.270, which mean rests of 750 and 730 ms;
    // a rest begun at .990 would last 10 ms and look like the working tick.
    EXPECT_NE(form.CustomFunctions->interval(), 10);  // nothing left to do

    form.RBPeriod->setChecked(true);
    // Periodic sending and the cyclic option together give the tick a duty, and ticking the box
    // wakes it without waiting for the rest to end.
    form.CiklSend->setChecked(true);
    EXPECT_EQ(form.CustomFunctions->interval(), 10);
    // Stopped by hand so that the restart by the next tick can be seen.
    form.TimerPeriod->stop();
    Ticks(1);
    EXPECT_TRUE(form.TimerPeriod->isActive());  // the cyclic restart
    // The cyclic duty lasts as long as its option is set, so the tick must not rest even though
    // the restart is done.
    EXPECT_EQ(form.CustomFunctions->interval(), 10);

    form.CiklSend->setChecked(false);
    // Taking the duty away does not itself start a rest; the tick decides on that when it finds
    // nothing left to do.
    Ticks(1);
    EXPECT_NE(form.CustomFunctions->interval(), 10);
    // The history list takes over this width only in the tick, so a resize has to wake it. The
    // window must be visible for this, as a hidden widget gets its resize event only when it is
    // shown.
    form.MainStrCmd->resize(500, form.MainStrCmd->height());
    EXPECT_EQ(form.CustomFunctions->interval(), 10);
    // The one tick that the wake-up brings is enough to carry the width over.
    Ticks(1);
    EXPECT_EQ(form.FastOldCmd->width(), 500);
}

}  // namespace

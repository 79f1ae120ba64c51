// The device's text encoding in the main window, with a pseudo-terminal as the device:
// the choice in the log view's context menu, UTF-8 from the device shown right, a
// character cut by a packet boundary, the filter, the pause copy and HEX mode, and the log
// file keeping the bytes as they came.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include "receive_fixture.h"
#include "rx/log_line.h"

namespace {

using namespace std::string_literals;

const QString kUtf8Choice = QStringLiteral("Кодировка: UTF-8");
const QString kCp1251Choice = QStringLiteral("Кодировка: Windows-1251");

class EncodingWindow : public RecordedReceive {
  protected:
    // Right-clicks the log view and, in the menu that opens, clicks the entry with that
    // text. Returns the texts of the menu's entries.
    QStringList ChooseInMenu(const QString& entry) {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                texts << action->text();
                if (action->text() == entry) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            } else {
                menu->close();
            }
        });
        QWidget* viewport = form.MainWindow->viewport();
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                viewport->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(viewport, &click);
        return texts;
    }
    bool Checked(const char* choice) const {
        const auto* action = form.findChild<QAction*>(QString::fromLatin1(choice));
        return action != nullptr && action->isChecked();
    }
};

// "Привет, мир 中文" in UTF-8.
const std::string kGreeting =
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80 "
    "\xE4\xB8\xAD\xE6\x96\x87";

TEST_F(EncodingWindow, TheMenuChoosesTheEncodingAndTheViewShowsItsBytesAnew) {
    EXPECT_TRUE(Checked("EncodingCp1251"));
    EXPECT_FALSE(Checked("EncodingUtf8"));
    Receive(kGreeting + "\r\n");
    EXPECT_NE(Lines(), std::vector<std::string>{"Привет, мир 中文"});

    const QStringList entries = ChooseInMenu(kUtf8Choice);
    EXPECT_TRUE(entries.contains(kCp1251Choice)) << entries.join('|').toStdString();
    EXPECT_TRUE(entries.contains(kUtf8Choice));
    EXPECT_EQ(form.state.textEncoding, TextEncoding::Utf8);
    EXPECT_TRUE(Checked("EncodingUtf8"));
    EXPECT_FALSE(Checked("EncodingCp1251"));
    EXPECT_EQ(Lines(), std::vector<std::string>{"Привет, мир 中文"});

    Receive("\xD0\xB5\xD1\x89\xD1\x91 \xCE\xB1\xCE\xB2\r\n");  // "ещё αβ"
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Привет, мир 中文", "ещё αβ"}));
    ChooseInMenu(kCp1251Choice);
    EXPECT_EQ(form.state.textEncoding, TextEncoding::Cp1251);
    EXPECT_NE(Lines()[0], "Привет, мир 中文");
    // Whatever the view showed, the file has every byte as the device sent it.
    EXPECT_EQ(FileBytes(),
              kGreeting + "\r\0\r\n"s + "\xD0\xB5\xD1\x89\xD1\x91 \xCE\xB1\xCE\xB2\r\0\r\n"s);
}

TEST_F(EncodingWindow, ACharacterCutByAPacketBoundaryIsShownWholeOnce) {
    form.rx->SetEncoding(TextEncoding::Utf8);
    form.VisTime->setChecked(true);
    // "Привет": the line pauses inside the и (D0 B8).
    const std::string head = "\xD0\x9F\xD1\x80\xD0";
    const std::string rest = "\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    Receive(head);
    const std::string first = TimeStampPrefix(LogDirection::RX, program.env.clock.time());
    Tick(5);
    Receive(rest + "\r\n");
    const std::string second = TimeStampPrefix(LogDirection::RX, program.env.clock.time());
    EXPECT_EQ(Lines(), (std::vector<std::string>{first + "При", second + "вет"}));
    EXPECT_EQ(FileBytes(), first + head + "\0\r\n"s + second + rest + "\r\0\r\n"s);

    // The view emptied in between: the rest has no head to join and shows as it is.
    Receive(head);
    form.BTLogClick();
    Receive(rest);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(
        Lines()[0].ends_with("\xEF\xBF\xBD"
                             "вет"))
        << Lines()[0];
}

TEST_F(EncodingWindow, TheFilterMatchesTheEntriesInTheChosenEncoding) {
    form.FiltrLog->setText(QStringLiteral("мир"));
    const std::string world = "\xD0\xBC\xD0\xB8\xD1\x80";  // "мир" in UTF-8
    Receive(world + "\r\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{});
    form.rx->SetEncoding(TextEncoding::Utf8);
    Receive(world + "!\r\n");
    Receive("peace\r\n");
    EXPECT_EQ(Lines(), std::vector<std::string>{"мир!"});
}

TEST_F(EncodingWindow, ThePauseCopiesTheTextAsShown) {
    form.rx->SetEncoding(TextEncoding::Utf8);
    Receive(kGreeting + "\r\n");
    form.StartStopClick();
    EXPECT_EQ(form.SecondWindow->toPlainText(),
              QStringLiteral("Привет, мир 中文\n\n>>>>>>>>>> STOP <<<<<<<<<<"));
}

TEST_F(EncodingWindow, HexModeShowsTheSameDigits) {
    form.RBHEX->setChecked(true);
    form.rx->SetEncoding(TextEncoding::Utf8);
    Receive("\xD0\x9F");
    EXPECT_EQ(Lines(), std::vector<std::string>{"D0 9F"});
}

}  // namespace

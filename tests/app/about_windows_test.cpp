// The About window and the open-the-port window: their frames, the About controls at
// their places, the details they show, the focus on every activation, and the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "app/about_window.h"
#include "app/open_port_window.h"
#include "platform/environment.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"

namespace {

struct WindowRow {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> make;
    const char* name;
    QSize client;
};

const WindowRow kWindows[] = {
    {"About", [] { return std::make_unique<TInfo>(); }, "Info", {581, 462}},
    {"open the port",
     [] { return std::make_unique<TOpenPortError>(); },
     "OpenPortError",
     {587, 480}},
};

TEST(SmallWindowFrames, FixedSizeOnlyCloseButtonCentredAndOnlyHiddenByClosing) {
    for (const WindowRow& row : kWindows) {
        SCOPED_TRACE(row.what);
        auto window = row.make();
        EXPECT_EQ(window->objectName(), QString::fromLatin1(row.name));
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(row.name));
        EXPECT_EQ(window->size(), row.client);
        EXPECT_EQ(window->minimumSize(), row.client);
        EXPECT_EQ(window->maximumSize(), row.client);
        const Qt::WindowFlags flags = window->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(window->palette().color(QPalette::Window), QColor(Qt::white));

        // Moved aside and shown again: back in the middle of the screen.
        window->move(0, 0);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QPoint screenCentre = window->screen()->availableGeometry().center();
        EXPECT_LE((window->frameGeometry().center() - screenCentre).manhattanLength(), 4);

        window->close();
        EXPECT_TRUE(window->isHidden());
        EXPECT_FALSE(window->testAttribute(Qt::WA_DeleteOnClose));
    }
}

struct ControlRow {
    const char* name;
    QRect place;       // an empty width or height is not checked
    const char* text;  // nullptr: not checked here
    int pixelSize;     // 0: not checked
    bool visible;
};

// Design places in the client area; fonts of 10 and 18 points at 96 dpi.
const ControlRow kInfoControls[] = {
    {"Label1", {156, 4, 0, 0}, "Терминал для работы с COM-портом", 13, true},
    {"Label2", {176, 28, 0, 0}, "Quillon v1.09", 24, true},
    {"Image4", {0, 84, 253, 309}, nullptr, 0, true},
    {"Image1", {261, 85, 107, 75}, nullptr, 0, true},
    {"Image2", {261, 201, 107, 75}, nullptr, 0, true},
    {"Image3", {261, 317, 107, 75}, nullptr, 0, true},
    {"Edit1", {376, 112, 0, 0}, nullptr, 11, true},
    {"Edit3", {376, 228, 0, 0}, nullptr, 11, true},
    {"Edit2", {380, 344, 0, 0}, nullptr, 11, true},
    {"StaticText1", {184, 428, 0, 0}, nullptr, 13, true},
    {"Button1", {4, 412, 37, 25}, "Button1", 0, false},
};

QString TextOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        return button->text();
    }
    return qobject_cast<const QLineEdit*>(widget)->text();
}

TEST(AboutWindowControls, EachAtItsPlaceWithItsTextAndFont) {
    TInfo info;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    for (const ControlRow& row : kInfoControls) {
        SCOPED_TRACE(row.name);
        auto* control = info.findChild<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), &info);
        EXPECT_EQ(control->pos(), row.place.topLeft());
        if (row.place.width() > 0) {
            EXPECT_EQ(control->size(), row.place.size());
        }
        // Nothing runs past the right or lower edge of the window.
        EXPECT_LE(control->geometry().right(), info.width() - 1);
        EXPECT_LE(control->geometry().bottom(), info.height() - 1);
        if (row.text != nullptr) {
            EXPECT_EQ(TextOf(control), QString::fromUtf8(row.text));
        }
        if (row.pixelSize > 0) {
            EXPECT_EQ(control->font().pixelSize(), row.pixelSize);
            EXPECT_TRUE(control->font().bold());
        }
        EXPECT_EQ(control->isVisible(), row.visible);
    }
    for (QLineEdit* edit : {info.Edit1, info.Edit3, info.Edit2}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->hasFrame());
        EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_FALSE(edit->text().isEmpty());
    }
    EXPECT_EQ(info.StaticText1->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST(AboutWindowPictures, EveryPictureIsLoadedAndFillsItsPlace) {
    RecordingEnvironment env;
    TInfo info;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    for (QLabel* picture : {info.Image4, info.Image1, info.Image2, info.Image3}) {
        SCOPED_TRACE(picture->objectName().toStdString());
        const QPixmap pixmap = picture->pixmap();
        ASSERT_FALSE(pixmap.isNull());
        EXPECT_EQ(pixmap.size(), picture->size());
    }
}

TEST(AboutWindowDetails, ShowVersionToolkitAndTheFolderInUseWhenShown) {
    RecordingEnvironment env;
    TInfo info;  // made before the working folder changes, as at program start
    TempWorkDir folder;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));

    EXPECT_TRUE(info.Edit1->text().contains(QStringLiteral("1.09")));
    EXPECT_TRUE(info.Edit2->text().contains(QString::fromLatin1(qVersion())));
    EXPECT_EQ(QFileInfo(info.Edit3->text()).canonicalFilePath(),
              QFileInfo(folder.Path()).canonicalFilePath());
    // The place-and-date line carries the day the window is shown.
    EXPECT_TRUE(info.StaticText1->text().endsWith(QStringLiteral("30.12.2026")))
        << info.StaticText1->text().toStdString();
    info.close();

    env.Advance(24 * 60 * 60 * 1000);
    info.show();
    EXPECT_TRUE(info.StaticText1->text().endsWith(QStringLiteral("31.12.2026")));
    info.close();
}

// What the keyboard focus looks like while the About window is open.
struct FocusSeen {
    bool active = false;
    bool buttonHidden = false;
    QWidget* focused = nullptr;
};

// Opens the window modally as the program does, notes the focus once it is active, and
// closes it as the user would.
FocusSeen OpenModallyAndClose(TInfo& info) {
    FocusSeen seen;
    QTimer::singleShot(0, &info, [&] {
        seen.active = QTest::qWaitForWindowActive(&info);
        seen.buttonHidden = info.Button1->isHidden();
        seen.focused = QApplication::focusWidget();
        info.close();
    });
    Env().ShowModal(info);
    return seen;
}

TEST(AboutWindowFocus, NoDetailFieldIsFocusedOnAnyOpening) {
    TInfo info;
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        const FocusSeen seen = OpenModallyAndClose(info);
        ASSERT_TRUE(seen.active);
        EXPECT_TRUE(seen.buttonHidden);
        for (QWidget* detail : {info.Edit1, info.Edit3, info.Edit2}) {
            EXPECT_NE(seen.focused, detail) << detail->objectName().toStdString();
        }
        EXPECT_TRUE(info.isHidden());
        // The user clicked into a detail field before closing: the next opening does not
        // bring the focus back to it.
        info.Edit3->setFocus(Qt::MouseFocusReason);
    }
}

TEST(AboutWindowFocus, ActivationSentDirectlyLeavesTheWindowItselfFocused) {
    TInfo info;
    info.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
    info.Edit1->setFocus(Qt::MouseFocusReason);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&info, &activate);
    EXPECT_EQ(info.focusWidget(), &info);
    EXPECT_TRUE(info.Button1->isHidden());
    info.close();
}

TEST(OpenPortWindow, ThePictureFillsTheClientArea) {
    TOpenPortError window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.Image1, nullptr);
    EXPECT_EQ(window.Image1->objectName(), QStringLiteral("Image1"));
    EXPECT_EQ(window.Image1->geometry(), window.rect());
    const QPixmap pixmap = window.Image1->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), window.size());

    // A drawing in ink on white paper, not a blank or a solid block.
    const QImage image = pixmap.toImage();
    int ink = 0;
    int paper = 0;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            const int lightness = image.pixelColor(x, y).lightness();
            ink += lightness < 60 ? 1 : 0;
            paper += lightness > 245 ? 1 : 0;
        }
    }
    const int samples = (image.height() / 4) * (image.width() / 4);
    EXPECT_GT(ink, samples / 100);
    EXPECT_GT(paper, samples / 3);
}

// The pictures are decoded only while their window shows: a closed window holds none,
// and every opening shows them again, at the places the files' sizes give.
TEST(SmallWindowPictures, AreHeldOnlyWhileTheWindowShows) {
    RecordingEnvironment env;
    TInfo info;
    TOpenPortError openPort;
    struct Row {
        const char* what;
        QWidget* window;
        std::vector<QLabel*> pictures;
    };
    const Row rows[] = {
        {"About window", &info, {info.Image4, info.Image1, info.Image2, info.Image3}},
        {"open-the-port window", &openPort, {openPort.Image1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (QLabel* picture : row.pictures) {
            EXPECT_TRUE(picture->pixmap().isNull()) << picture->objectName().toStdString();
            EXPECT_FALSE(picture->size().isEmpty()) << picture->objectName().toStdString();
        }
        for (int opening = 1; opening <= 2; ++opening) {
            row.window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(row.window));
            for (QLabel* picture : row.pictures) {
                EXPECT_FALSE(picture->pixmap().isNull()) << opening;
            }
            row.window->close();
            for (QLabel* picture : row.pictures) {
                EXPECT_TRUE(picture->pixmap().isNull()) << opening;
            }
        }
    }
}

}  // namespace

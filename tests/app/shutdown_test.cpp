// Closing the main window: a file error keeps it open once, and never for good.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "app/termination.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tx/history.h"
#include "tx/send_state.h"

namespace {

TEST(ShutDown, AFailedHistoryWriteKeepsTheWindowOpenOnceThenLetsItClose) {
    ProgramUnderTest program;
    program.form.show();
    // Something that cannot be replaced by a file stands where the history goes.
    ASSERT_EQ(std::remove(program.folder.File("OldCmd").c_str()), 0);
    ASSERT_TRUE(QDir(program.folder.Path()).mkdir("OldCmd"));

    EXPECT_FALSE(program.form.close());
    EXPECT_TRUE(program.form.isVisible());
    ASSERT_EQ(program.env.messages.size(), 1);

    EXPECT_TRUE(program.form.close());
    EXPECT_FALSE(program.form.isVisible());
    EXPECT_EQ(program.env.messages.size(), 2);  // told again, and closed
}

// The working folder removed while the program runs: each close says once that the
// settings cannot be written, the second one ends the program, and nothing is made
// anywhere else (a history whose file has gone is not saved, as at any close).
TEST(ShutDown, AWorkingFolderRemovedMeanwhileIsToldOncePerCloseAndTheSecondCloseEnds) {
    ProgramUnderTest program;
    program.form.show();
    program.form.tx->history.Record("sent before the folder went");
    const QString folder = program.folder.Path();
    ASSERT_TRUE(QDir(folder).removeRecursively());

    const QString told = QStringLiteral("No such file or directory\nЗапись файла \"Cfg\"");
    EXPECT_FALSE(program.form.close());
    EXPECT_EQ(program.env.messages, QStringList{told});
    EXPECT_TRUE(program.form.close());
    EXPECT_EQ(program.env.messages, (QStringList{told, told}));
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(ShutDown, CancelledCloseKeepsTheWindowAndClearsTheRequest) {
    ProgramUnderTest program;
    program.form.show();
    program.form.state.cancelClose = true;
    EXPECT_FALSE(program.form.close());
    EXPECT_FALSE(program.form.state.cancelClose);
    EXPECT_TRUE(program.form.close());
    EXPECT_TRUE(program.env.messages.isEmpty());
}

TEST(ShutDown, TerminationSignalClosesTheWindowLikeTheUser) {
    ProgramUnderTest program;
    program.form.show();
    CloseOnTerminationSignals(program.form);
    ASSERT_EQ(std::remove(program.folder.File("OldCmd").c_str()), 0);
    ASSERT_TRUE(QDir(program.folder.Path()).mkdir("OldCmd"));  // so the close is seen
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.env.messages.isEmpty(); }, 5000));
    EXPECT_TRUE(program.form.isVisible());  // the first close kept it open on the error
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program.form.isVisible(); }, 5000));
}

// With the system's own message boxes, as the program runs: every box the close shows is
// really on the screen (seen visible while it waits) before its OK is pressed.
TEST(ShutDown, MessageBoxesOfTheCloseAreShownWithTheSystemEnvironment) {
    ProgramFolder folder;
    AppWindows windows(folder.File("sys"));
    TForm1& form = windows.Form1;
    form.show();
    QStringList shown;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->isVisible()) {
                shown << box->text();
                box->accept();
            }
        }
    });
    presser.start(10);
    ASSERT_EQ(std::remove(folder.File("OldCmd").c_str()), 0);
    ASSERT_TRUE(QDir(folder.Path()).mkdir("OldCmd"));

    EXPECT_FALSE(form.close());
    EXPECT_EQ(shown,
              QStringList{"Is a directory\nЗапись файла \"OldCmd\": это не обычный файл, а папка"});
    EXPECT_TRUE(form.close());
    EXPECT_EQ(shown.size(), 2);
}

}  // namespace

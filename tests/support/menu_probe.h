#pragma once
// Reads the menu a step opens: its entries' texts (what Qt's edit fields write after a
// tab, their shortcuts, left out; separators left out), then chooses one entry or none
// and closes it. Works for menus the step waits on (exec) and for those it leaves open
// (popup).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

inline QStringList MenuEntries(const std::function<void()>& open, int choose = -1) {
    QStringList texts;
    bool seen = false;
    std::function<void()> look = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            QTimer::singleShot(10, look);
            return;
        }
        QList<QAction*> entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries << action;
                texts << action->text().section(QLatin1Char('\t'), 0, 0);
            }
        }
        seen = true;
        if (choose >= 0 && choose < entries.size()) {
            entries[choose]->trigger();
        }
        menu->close();
    };
    QTimer::singleShot(0, look);
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen; }, 10000)) << "no menu opened";
    return texts;
}

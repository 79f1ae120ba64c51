// The plot window's ties to the main window: the log view's context-menu entry and the
// keyboard shortcut that show it, and every completed received packet handed to it.
#include <QAction>
#include <QKeySequence>

#include "app/main_window.h"
#include "platform/environment.h"
#include "plot/plot_window.h"
#include "rx/log_stream_view.h"

void TForm1::ConnectPlot() {
    auto* show = new QAction(QStringLiteral("Показать график"), this);
    show->setObjectName(QStringLiteral("ShowPlot"));
    show->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    show->setShortcutContext(Qt::WindowShortcut);
    addAction(show);
    MainWindow->AddMenuAction(show);
    connect(show, &QAction::triggered, this, &TForm1::ShowPlot);
}

void TForm1::ShowPlot() {
    if (Plot == nullptr) {
        return;
    }
    Plot->show();
    Plot->raise();
    Plot->activateWindow();
}

void TForm1::FeedPlot(std::string_view packet, DataMode mode) {
    // The packet's own bytes, not its log entry: the entry's time stamp is made of
    // numbers, and its rendering folds line ends.
    if (Plot != nullptr) {
        Plot->AddReceivedEntry(packet, mode, Env().EpochMs());
    }
}

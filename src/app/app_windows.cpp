#include "app/app_windows.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>

#include "app/accessible_names.h"
#include "app/fixed_dialog.h"
#include "app/qt_translation.h"
#include "app/termination.h"
#include "app/version.h"
#include "platform/context_menu_key.h"
#include "platform/environment.h"
#include "platform/widget_helpers.h"
#include "plot/plot_settings.h"

AppWindows::AppWindows(const std::string& portListRoot)
    : Form1(portListRoot),
      FormEditHelpCmd(Form1.macroPanel, Form1.helpLines),
      Save([this] { return Form1.SaveAllLists(); }, [this] { Form1.state.cancelClose = true; }),
      FormEditCmd(Form1.macroPanel,
                  [this] { Form1.RunMacroEditor(Form1.macroPanel.editedMacro); }) {
    Form1.FormEditHelpCmd = &FormEditHelpCmd;
    Form1.Save = &Save;
    Form1.Info = &Info;
    Form1.FormEditCmd = &FormEditCmd;
    Form1.OpenPortError = &OpenPortError;
    SetAccessibleNames(OpenPortError);
    // The plot's own settings wait beside the record; the main window read them first.
    Form1.MakePlot = [this] {
        Plot = std::make_unique<TPlot>();
        Plot->ApplySettings(PlotSettingsFromPairs(Form1.files.settingsExtra.Values()));
        return Plot.get();
    };
}

void EndProgramWithMainWindow(const TForm1& form) {
    // exit, not quit: quit first asks every window to close and gives up when one
    // refuses.
    QObject::connect(&form, &TForm1::Closed, QCoreApplication::instance(),
                     [] { QCoreApplication::exit(0); });
}

void TellOfSharedWorkFolder(QWidget& window, const WorkFolderClaim& claim) {
    if (claim.HeldElsewhere()) {
        Env().MessageBox(&window,
                         QStringLiteral("В этой папке уже работает другая копия программы.\n"
                                        "Настройки, историю и макросы каждая копия "
                                        "сохраняет целиком: сохранённое одной заменит "
                                        "сохранённое другой."));
    }
}

void BeginRun(TForm1& form, const WorkFolderClaim& claim, const StartOptions& options) {
    // From the event loop, not before it: a close while one of these boxes waits ends the
    // loop that runs, and a loop started only after the close would run on with no window.
    QTimer::singleShot(0, &form, [&form, &claim, options] {
        TellOfSharedWorkFolder(form, claim);
        ApplyPortOptions(form, options);
    });
}

namespace {

// The window's icon in the sizes window managers show, 16 to 128 pixels: the 256-pixel
// one alone would be held decoded (256 kB) for a title bar's 16 pixels.
QIcon WindowIcon() {
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& size : sizes.entryList()) {
        icon.addPixmap(QPixmap(sizes.filePath(size + QStringLiteral("/quillon.png")), "PNG"));
    }
    return icon;
}

}  // namespace

void SetUpApplication() {
    IgnoreFileSizeSignal();
    IgnoreBrokenPipeSignal();
    // Painting stays on the window's thread: Qt's raster engine otherwise splits a large
    // fill over the global thread pool, whose threads (a stack and a malloc arena each,
    // kept after they end) cost more memory than the fills cost time.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    QApplication::setApplicationVersion(ProgramVersion());
    RegisterResources();
    QApplication::setWindowIcon(WindowIcon());
    new ContextMenuKey(QCoreApplication::instance());
    if (!InstallQtTranslation(*QCoreApplication::instance())) {
        std::fprintf(stderr,
                     "quillon: %s cannot be read (Debian package qt6-translations-l10n); "
                     "menus and dialogs of Qt stay English\n",
                     QtTranslationFile().toLocal8Bit().constData());
    }
    // The design font: 11 pixels high (8 points at 96 dpi). The window's places and sizes
    // were laid out for a narrow sans-serif; Liberation Sans has the metrics of Arial,
    // close to it, so captions fit their controls. Without it, the desktop's sans-serif.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Liberation Sans"))
                     ? QFont(QStringLiteral("Liberation Sans"))
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(PointsToPixels(kDesignFontPoints));
    QApplication::setFont(font);
}

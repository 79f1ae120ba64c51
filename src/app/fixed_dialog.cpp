#include "app/fixed_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "platform/widget_helpers.h"

// The pictures are compiled into the static UI library; registering them keeps the
// linker from dropping them. The macro cannot stand inside a namespace.
void RegisterResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(quillon);
        return true;
    }();
    (void)registered;
}

FixedDialog::FixedDialog(const QString& name, QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    RegisterResources();
    setObjectName(name);
    setWindowTitle(name);
    setFixedSize(clientSize);
    SetBackground(this, Qt::white);
}

void FixedDialog::showEvent(QShowEvent* event) {
    // On the screen, not over the window that opened it.
    adjustPosition(nullptr);
    QDialog::showEvent(event);
}

void EscapeProofDialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject itself on Esc.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QLabel* MakePicture(QWidget* parent, const char* name, int left, int top, const QString& file) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    const QPixmap pixmap(file);
    picture->setPixmap(pixmap);
    picture->setGeometry(left, top, pixmap.width(), pixmap.height());
    return picture;
}

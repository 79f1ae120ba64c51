#include "app/fixed_dialog.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <utility>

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

namespace {

// A picture decoded while its window shows and dropped when it hides: decoded, the
// pictures of the small windows take over a megabyte, and those windows are seldom open.
class ShownPicture : public QLabel {
  public:
    ShownPicture(QWidget* parent, QString file) : QLabel(parent), file(std::move(file)) {}

  protected:
    void showEvent(QShowEvent* event) override {
        if (pixmap().isNull()) {
            setPixmap(QPixmap(file));
        }
        QLabel::showEvent(event);
    }
    void hideEvent(QHideEvent* event) override {
        setPixmap(QPixmap());
        QLabel::hideEvent(event);
    }

  private:
    const QString file;
};

}  // namespace

QLabel* MakePicture(QWidget* parent, const char* name, int left, int top, const QString& file) {
    auto* picture = new ShownPicture(parent, file);
    picture->setObjectName(QString::fromLatin1(name));
    // The size from the file's header, without decoding the picture.
    picture->setGeometry(QRect(QPoint(left, top), QImageReader(file).size()));
    return picture;
}

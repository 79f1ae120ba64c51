#include "app/open_port_window.h"

#include <QLabel>

namespace {
// The outer size 603 x 519 less a classic frame and caption.
constexpr int kClientWidth = 587;
constexpr int kClientHeight = 480;
}  // namespace

TOpenPortError::TOpenPortError(QWidget* parent)
    : FixedDialog(QStringLiteral("OpenPortError"), QSize(kClientWidth, kClientHeight), parent) {
    // The request to open the port is lettered into the drawing itself.
    Image1 = MakePicture(this, "Image1", 0, 0, QStringLiteral(":/pictures/open_port.png"));
    Image1->setGeometry(0, 0, kClientWidth, kClientHeight);
    Image1->setScaledContents(true);
}

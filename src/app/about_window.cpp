#include "app/about_window.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSysInfo>
#include <QtGlobal>

#include "app/version.h"
#include "platform/environment.h"
#include "platform/widget_helpers.h"

namespace {

constexpr int kInfoWidth = 581;
constexpr int kInfoHeight = 462;
// Space kept free between a detail and the right edge of the window.
constexpr int kRightMargin = 8;
constexpr int kEditHeight = 21;

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                  int points) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(DesignFont(points, true));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A detail field: read-only, borderless, white, bold, running to the right edge. The
// mouse can select in it to copy the text; the Tab key passes it by.
QLineEdit* MakeDetail(QWidget* parent, const char* name, int left, int top) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, kInfoWidth - kRightMargin - left, kEditHeight);
    edit->setReadOnly(true);
    edit->setFrame(false);
    edit->setFont(DesignFont(8, true));
    edit->setFocusPolicy(Qt::ClickFocus);
    SetBackground(edit, Qt::white);
    return edit;
}

void SetDetail(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setToolTip(text);
    // A long text shows its beginning.
    edit->setCursorPosition(0);
}

}  // namespace

TInfo::TInfo(QWidget* parent)
    : FixedDialog(QStringLiteral("Info"), QSize(kInfoWidth, kInfoHeight), parent) {
    Label1 =
        MakeLabel(this, "Label1", 156, 4, QStringLiteral("Терминал для работы с COM-портом"), 10);
    Label2 = MakeLabel(this, "Label2", 176, 28, ProgramTitle(), 18);
    Image4 = MakePicture(this, "Image4", 0, 84, QStringLiteral(":/pictures/about_terminal.png"));
    Image1 = MakePicture(this, "Image1", 261, 85, QStringLiteral(":/pictures/detail_port.png"));
    Image2 = MakePicture(this, "Image2", 261, 201, QStringLiteral(":/pictures/detail_folder.png"));
    Image3 = MakePicture(this, "Image3", 261, 317, QStringLiteral(":/pictures/detail_toolkit.png"));
    Edit1 = MakeDetail(this, "Edit1", 376, 112);
    Edit3 = MakeDetail(this, "Edit3", 376, 228);
    Edit2 = MakeDetail(this, "Edit2", 380, 344);

    StaticText1 = MakeLabel(this, "StaticText1", 184, 428, QString(), 10);
    StaticText1->resize(kInfoWidth - kRightMargin - 184, StaticText1->height());
    SetBackground(StaticText1, Qt::white);

    // Only there to take the focus on activation; never seen.
    Button1 = new QPushButton(QStringLiteral("Button1"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(4, 412, 37, 25);
    Button1->setAutoDefault(false);
    Button1->hide();

    // What the program is, and which one.
    SetDetail(Edit1, QStringLiteral("COM-терминал, версия ") + ProgramVersion());
    // The toolkit it runs on, as loaded at run time.
    SetDetail(Edit2, QStringLiteral("Библиотека Qt %1").arg(QString::fromLatin1(qVersion())));
    ShowDetails();
}

void TInfo::ShowDetails() {
    // The program keeps its files in the working folder, which the user may have changed
    // since the window was made.
    SetDetail(Edit3, QDir::toNativeSeparators(QDir::currentPath()));
    // Where it runs and when: the system's name and today's date.
    const QString line = QStringLiteral("%1, %2").arg(
        QSysInfo::prettyProductName(), Env().Now().date().toString(QStringLiteral("dd.MM.yyyy")));
    StaticText1->setText(
        QFontMetrics(StaticText1->font()).elidedText(line, Qt::ElideMiddle, StaticText1->width()));
    StaticText1->setToolTip(line);
}

void TInfo::showEvent(QShowEvent* event) {
    ShowDetails();
    FixedDialog::showEvent(event);
}

bool TInfo::event(QEvent* event) {
    const bool handled = FixedDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return handled;
}

void TInfo::FormActivate() {
    Button1->show();
    Button1->setFocus(Qt::ActiveWindowFocusReason);
    Button1->hide();
    // Hiding a focused control hands the focus on to the next one; the window keeps it
    // instead, so no detail field is focused.
    setFocus(Qt::ActiveWindowFocusReason);
}

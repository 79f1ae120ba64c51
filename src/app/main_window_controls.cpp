// Builds the controls of the main window at their design places (client area 943 x 749).
// Places are left, top, width, height in pixels relative to the container.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/accessible_names.h"
#include "app/main_window.h"
#include "app/version.h"
#include "macros/fixed_row_height.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"
#include "serial/serial_link.h"
#include "tx/checksum.h"

namespace {

// Makes a widget of type W as a child of parent, so Qt deletes it together with its parent and
// nothing else may own it. The widget becomes visible along with its parent unless it is hidden
// explicitly, which is why the alternative controls below each call hide().
template <typename W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A panel with the classic raised bevel.
QFrame* MakePanel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* panel = Make<QFrame>(parent, name, left, top, width, height);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

StaticText* MakeStatic(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const QString& caption, bool sunken) {
    auto* text = Make<StaticText>(parent, name, left, top, width, height);
    text->SetCaption(caption);
    text->SetSunken(sunken);
    return text;
}

template <typename B>
B* MakeButton(QWidget* parent, const char* name, int left, int top, int width, int height,
              const QString& caption) {
    auto* button = Make<B>(parent, name, left, top, width, height);
    button->setText(caption);
    return button;
}

// The user may type a value that is not listed; NoInsert keeps such text out of the list when
// Enter is pressed, so the items stay exactly those given here. The selected argument counts from
// 0, as in ComBits, where 3 stands for "8"; -1 is passed for lists that start empty.
QComboBox* MakeCombo(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QStringList& items, int selected) {
    auto* combo = Make<QComboBox>(parent, name, left, top, width, height);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    SelectItem(combo, selected);
    return combo;
}

EditField* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                    int maxLength) {
    auto* edit = Make<EditField>(parent, name, left, top, width, height);
    edit->SetMaxTypedLength(maxLength);
    return edit;
}

// The size is fixed at 17 x 24, so callers give just the left and top. The starting position 0
// must lie inside the range passed in; both ranges used in this file are symmetrical around it.
UpDown* MakeUpDown(QWidget* parent, const char* name, int left, int top, int minimum, int maximum) {
    auto* upDown = Make<UpDown>(parent, name, left, top, 17, 24);
    upDown->SetRange(minimum, maximum);
    upDown->SetPosition(0);
    return upDown;
}

// The log views show every byte as a character, control pictures included. FreeSans
// holds all of them (Latin, Cyrillic, the control pictures), so no glyph has to be
// looked for in a fallback font, which would slow a stream of binary data threefold.
QFont LogViewFont() {
    // Starting from the application font keeps its size and style; the family alone changes, and
    // where FreeSans is not installed the application font stays as it is.
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("FreeSans"))) {
        font.setFamily(QStringLiteral("FreeSans"));
    }
    return font;
}

// The geometry repeats that of MainWindow in CreateLogView, so this editor covers the live log
// exactly when it is shown. A change to one rectangle must be made to the other.
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
    auto* memo = Make<QPlainTextEdit>(parent, name, 4, 28, 937, 373);
    memo->setFont(LogViewFont());
    // A scroll bar that is always present keeps the text width constant, so lines do not wrap anew
    // when the text grows past one screen.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Long runs without spaces break inside the run instead of leaving the visible width.
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return memo;
}

// Lists start hidden because they lie over other controls of the macro panel and would cover them
// until a handler needs one.
QListWidget* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* list = Make<QListWidget>(parent, name, left, top, width, height);
    list->hide();
    return list;
}

// Replaces the whole font by the design font of the given size, unlike SetBold, which keeps the
// widget's current family and size and changes the weight alone.
void SetFont(QWidget* widget, int points, bool bold) {
    widget->setFont(DesignFont(points, bold));
}

void SetBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// Places are relative to Panel1, not to the window. Neighbouring buttons share a border pixel:
// BTConnect covers 0 to 65 and BTRescan starts at 64. Keep that one-pixel overlap when a width
// changes, and move everything to its right by the same amount.
void CreatePortBar(TForm1& form) {
    form.Panel1 = MakePanel(&form, "Panel1", 4, 0, 937, 25);
    // Takes back the bevel that MakePanel has just set, since the buttons fill the full height of
    // 25 pixels.
    form.Panel1->setFrameStyle(QFrame::NoFrame);
    form.BTConnect = MakeButton<QPushButton>(form.Panel1, "BTConnect", 0, 0, 65, 25, "Connect");
    form.BTRescan = MakeButton<QPushButton>(form.Panel1, "BTRescan", 64, 0, 65, 25, "ReScan");
    form.ComPort = MakeCombo(form.Panel1, "ComPort", 128, 0, 61, 21, {}, -1);
    // The list is empty at this point, so the field shows this word until a port name replaces it.
    // Code that reads the field earlier gets "ComPort" as its text.
    form.ComPort->setEditText(QStringLiteral("ComPort"));
    form.ComPort->setToolTip(QStringLiteral("Port"));
    // Device paths are longer than the field: the list opens wide enough to show them.
    form.ComPort->view()->setMinimumWidth(160);
    form.BaudRate =
        MakeCombo(form.Panel1, "BaudRate", 188, 0, 61, 21,
                  {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, 0);
    form.BaudRate->setToolTip(QStringLiteral("BaudRate"));
    form.ComBits = MakeCombo(form.Panel1, "ComBits", 248, 0, 37, 21, {"5", "6", "7", "8"}, 3);
    form.ComBits->setToolTip(QStringLiteral("Bits"));
    form.ComStopBits = MakeCombo(form.Panel1, "ComStopBits", 284, 0, 37, 21, {"1", "1,5", "2"}, 0);
    form.ComStopBits->setToolTip(QStringLiteral("StopBit"));
    form.AutoConnect =
        MakeButton<QCheckBox>(form.Panel1, "AutoConnect", 324, 4, 89, 17, "AutoConnect");
    form.TimeOutRx = MakeUpDown(form.Panel1, "TimeOutRx", 408, 0, -10000, 10000);
    form.TimeOutRx->setToolTip(QStringLiteral("Временнй интервал разделения пакетов, мс"));
    form.TimeOutAns = MakeStatic(form.Panel1, "TimeOutAns", 428, 4, 89, 17, "TimeOutAns", true);
    form.FiltrLog = MakeEdit(form.Panel1, "FiltrLog", 520, 4, 57, 19, 250);
    SetBold(form.FiltrLog);
    form.FiltrLog->setToolTip(QStringLiteral("Фильтр сообщений"));
    form.Srift = MakeUpDown(form.Panel1, "Srift", 584, 0, -100, 100);
    form.Srift->setToolTip(QStringLiteral("Размер шрифта"));
    form.SriftText = MakeStatic(form.Panel1, "SriftText", 604, 4, 29, 17, "8", true);
    // MakeUpDown leaves the position at 0, so the starting font size is set here. It has to agree
    // with the caption "8" given to SriftText just above, because that caption is a separate
    // literal.
    form.Srift->SetValue(8);
    form.BTLog = MakeButton<QPushButton>(form.Panel1, "BTLog", 636, 0, 61, 25, "Clear");
    form.BTLog->setToolTip(QStringLiteral("Очистить окно лога"));
    form.StartLog = MakeButton<QPushButton>(form.Panel1, "StartLog", 696, 0, 61, 25, "Start Log");
    form.StartStop = MakeButton<QPushButton>(form.Panel1, "StartStop", 756, 0, 61, 25, "||");
    SetFont(form.StartStop, 24, true);
    form.StartStop->setToolTip(QStringLiteral("Остановить/продолжить вывод лога"));
    form.BTPalitra = MakeButton<QPushButton>(form.Panel1, "BTPalitra", 816, 0, 61, 25, "Colors");
    form.BTPalitra->setToolTip(QStringLiteral("Цвет окна лога"));
    form.BtInfo = MakeButton<QPushButton>(form.Panel1, "BtInfo", 876, 0, 61, 25, "Info");
}

// Creates the live view first and the frozen copy second, in the same rectangle. Later siblings
// are stacked above earlier ones in Qt, so the copy lies on top whenever it is visible.
void CreateLogView(TForm1& form) {
    // The main view is read-only and made for a stream of entries; the frozen copy is
    // an editable text editor.
    form.MainWindow = Make<LogStreamView>(&form, "MainWindow", 4, 28, 937, 373);
    form.MainWindow->setFont(LogViewFont());
    form.MainWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    form.MainWindow->Append("MainWindow");
    form.SecondWindow = MakeMemo(&form, "SecondWindow");
    // The tooltip colour tells the frozen copy apart from the live log, which has the same place
    // and font.
    SetBackground(form.SecondWindow, QApplication::palette().color(QPalette::ToolTipBase));
    // Without this the copy would cover the live log from the start.
    form.SecondWindow->hide();
}

// Radio buttons in Qt exclude one another among the children of one parent. OutMode and InputMode
// are therefore separate frames: with both sets placed directly on LogPanel, choosing RBHEX would
// clear RBManual and the send mode would be lost.
void CreateModeBar(TForm1& form) {
    form.LogPanel = MakePanel(&form, "LogPanel", 4, 404, 937, 45);
    form.TextTime = MakeStatic(form.LogPanel, "TextTime", 4, 16, 53, 17, "", true);
    form.TextTime->PaintOwnBackground();

    form.OutMode = MakePanel(form.LogPanel, "OutMode", 64, 0, 117, 45);
    form.VisTime = MakeButton<QCheckBox>(form.OutMode, "VisTime", 4, 16, 57, 17, "TIME + ");
    form.RBASCII = MakeButton<QRadioButton>(form.OutMode, "RBASCII", 64, 8, 49, 17, "ASCII");
    form.RBASCII->setToolTip(QStringLiteral("Пример: \"command\""));
    // Handlers are connected after all controls exist, so the starting choices and texts set in
    // these functions run none of them. Whatever must follow from a starting state has to be done
    // in the start-up step.
    form.RBASCII->setChecked(true);
    form.RBHEX = MakeButton<QRadioButton>(form.OutMode, "RBHEX", 64, 24, 49, 17, "HEX");
    form.RBHEX->setToolTip(QStringLiteral("Пример: \"00 01 02 03 0D 0E 12 13\""));

    form.InputMode = MakePanel(form.LogPanel, "InputMode", 184, 0, 477, 45);
    form.Label1 = MakeStatic(form.InputMode, "Label1", 4, 16, 67, 16, "Отправка:", false);
    SetFont(form.Label1, 10, false);
    form.RBManual = MakeButton<QRadioButton>(form.InputMode, "RBManual", 76, 8, 57, 17, "Ручная");
    form.RBManual->setChecked(true);
    form.RBAfterAns =
        MakeButton<QRadioButton>(form.InputMode, "RBAfterAns", 160, 8, 97, 17, "После ответа");
    form.RBSel = MakeButton<QRadioButton>(form.InputMode, "RBSel", 76, 24, 89, 17, "При выборе");
    form.RBPeriod =
        MakeButton<QRadioButton>(form.InputMode, "RBPeriod", 160, 24, 81, 17, "Период, мс:");
    form.PeriodTX = MakeEdit(form.InputMode, "PeriodTX", 244, 24, 33, 19, 5);
    // The field takes up to five typed characters, so 99999 is the longest period that can be
    // typed.
    form.PeriodTX->setText(QStringLiteral("1000"));
    form.SendAsReconn = MakeButton<QCheckBox>(form.InputMode, "SendAsReconn", 284, 8, 165, 17,
                                              "Отправить при соединении");
    form.CiklSend = MakeButton<QCheckBox>(form.InputMode, "CiklSend", 284, 24, 189, 17,
                                          "Циклическая отправка из файла");
    form.CiklSend->hide();

    // The frames stand side by side inside the 937 pixels of LogPanel: InputMode ends at 184 + 477
    // = 661, PStats starts at 668 and ends at 936.
    form.PStats = MakePanel(form.LogPanel, "PStats", 668, 1, 268, 43);
    form.LSend = MakeStatic(form.PStats, "LSend", 8, 8, 31, 13, "LSend", false);
    form.LSend->setToolTip(QStringLiteral("Число отправленных пакетов"));
    form.LRead = MakeStatic(form.PStats, "LRead", 8, 24, 32, 13, "LRead", false);
    form.LRead->setToolTip(QStringLiteral("Число принятых пакетов"));
    form.MinTimeWait = MakeStatic(form.PStats, "MinTimeWait", 96, 8, 62, 13, "MinTimeWait", false);
    form.MinTimeWait->setToolTip(QStringLiteral("Минимальное время между принятыми пакетами"));
    form.MaxTimeWait = MakeStatic(form.PStats, "MaxTimeWait", 96, 24, 65, 13, "MaxTimeWait", false);
    form.MaxTimeWait->setToolTip(QStringLiteral("Максимальное время между принятыми пакетами"));
    form.BTClrStat = MakeButton<QPushButton>(form.PStats, "BTClrStat", 228, 12, 35, 21, "0");
    SetFont(form.BTClrStat, 10, true);
    form.BTClrStat->setToolTip(QStringLiteral("Обнулить статистику"));
    // Labels (unlike static texts) grow with their captions.
    for (StaticText* label :
         {form.LSend, form.LRead, form.MinTimeWait, form.MaxTimeWait, form.Label1}) {
        // With automatic sizing the widths passed to MakeStatic are just starting values, so a
        // longer caption is not cut off at 31 or 62 pixels.
        label->SetAutoSize(true);
    }
    for (StaticText* counter : {form.LSend, form.LRead, form.MinTimeWait, form.MaxTimeWait}) {
        counter->PaintOwnBackground();
    }
}

// Several controls share one place and take turns: CBLists, STListName and ListNameEDT;
// OldCommandsBT and ListDec; ButtonReadFile and ListInc; SendStart over the two radio buttons. At
// most one of each set is left visible here. A handler that shows one must hide its rivals, or the
// one created later covers the others.
void CreateMacroPanel(TForm1& form) {
    form.MainPanel = MakePanel(&form, "MainPanel", 4, 450, 937, 297);
    QWidget* p = form.MainPanel;
    form.MainStrCmd = MakeEdit(p, "MainStrCmd", 8, 6, 641, 19, 0);
    // MainStrCmd reaches to 8 + 641 = 649 while this label starts at 636, so it has to be created
    // after the field to be drawn above its right end.
    form.Str1 = MakeStatic(p, "Str1", 636, 8, 27, 17, "Str1", false);
    SetFont(form.Str1, 7, true);
    form.LPlus = MakeStatic(p, "LPlus", 652, 4, 13, 24, "+", false);
    SetFont(form.LPlus, 14, true);
    form.AddStrCmd = MakeEdit(p, "AddStrCmd", 668, 6, 261, 19, 0);
    form.AddStrCmd->setText(QStringLiteral("$0D"));
    form.AddStrCmd->setToolTip(QStringLiteral(
        "Примеры: $0D$0A, *[XOR_8(1..n)]$0D$0A. Список алгоритмов расчёта контрольной суммы "
        "появляется при нажатии \"Стрелка вниз\". "));
    form.Str2 = MakeStatic(p, "Str2", 916, 8, 27, 17, "Str2", false);
    SetFont(form.Str2, 7, true);

    form.CBLists = MakeCombo(p, "CBLists", 8, 32, 289, 33, {}, -1);
    SetFont(form.CBLists, 15, true);
    // A view does not take ownership of its delegate; CBLists is passed as the parent so that the
    // delegate is deleted with the combo box.
    form.CBLists->setItemDelegate(new FixedRowHeight(25, form.CBLists));
    form.CBLists->setToolTip(QStringLiteral("Можно дважды кликнуть мышкой"));
    form.STListName = MakeStatic(p, "STListName", 8, 32, 289, 33, "", true);
    SetFont(form.STListName, 18, true);
    form.STListName->setToolTip(QStringLiteral("Список откроется по двойному клику"));
    form.STListName->hide();
    form.ListNameEDT = MakeEdit(p, "ListNameEDT", 8, 32, 289, 33, 150);
    SetFont(form.ListNameEDT, 15, true);
    form.ListNameEDT->hide();

    form.EditAllCmd = MakeButton<QPushButton>(p, "EditAllCmd", 302, 32, 87, 33, "Редактор");
    form.DelList = MakeButton<QPushButton>(p, "DelList", 388, 32, 93, 33, "Очистить");
    form.DelList->setToolTip(QStringLiteral("Очистить весь список команд"));
    form.DelList->hide();
    // Lies over the lower half of DelList, which spans 32 to 65, so the two do not fit together at
    // full height.
    form.SaveF = MakeButton<QPushButton>(p, "SaveF", 388, 48, 93, 17, "Сохранить");
    form.SaveF->setToolTip(QStringLiteral("Сохранить все изменения в файл"));
    form.SaveF->hide();
    form.OldCommandsBT =
        MakeButton<QPushButton>(p, "OldCommandsBT", 480, 32, 85, 33, "Отправленные");
    form.OldCommandsBT->hide();
    form.ListDec = MakeButton<QPushButton>(p, "ListDec", 480, 32, 85, 33, "<<<<<");
    SetFont(form.ListDec, 12, true);
    // Disabled as well as hidden: showing the button is not enough to make it clickable, it must
    // be enabled too.
    form.ListDec->setEnabled(false);
    form.ListDec->hide();
    form.ListInc = MakeButton<QPushButton>(p, "ListInc", 564, 32, 85, 33, ">>>>>");
    SetFont(form.ListInc, 12, true);
    form.ListInc->hide();
    form.ButtonReadFile = MakeButton<QPushButton>(p, "ButtonReadFile", 564, 32, 85, 33, "Из файла");
    form.RBName = MakeButton<QRadioButton>(p, "RBName", 668, 32, 113, 17, "Имя команды");
    form.RBName->setChecked(true);
    form.RbData = MakeButton<QRadioButton>(p, "RbData", 668, 48, 117, 17, "Командная строка");
    form.SendStart =
        MakeButton<QPushButton>(p, "SendStart", 668, 32, 129, 33, "Отправить из файла");
    form.SendStart->hide();
    form.ButtonSend = MakeButton<QPushButton>(p, "ButtonSend", 800, 32, 129, 33, "Отправить");

    // Fills columns of eight from top to bottom. Macro 10 gives column 2 and row 2, so left 96 and
    // top 96. The steps of 88 and 24 are one less than the width 89 and height 25, which makes
    // neighbours share a border. Column 6, macros 41 to 48, is 201 wide and ends at 649, level
    // with MainStrCmd. A 49th macro would start a column at 536, on top of the sixth.
    for (int i = 1; i <= kMacroCount; ++i) {
        const int column = (i - 1) / 8 + 1;
        const int row = (i - 1) % 8 + 1;
        const int left = 8 + 88 * (column - 1);
        const int top = 72 + 24 * (row - 1);
        const int width = column == 6 ? 201 : 89;
        // The names are held in variables because Make receives a bare pointer into them, which
        // must stay valid during the call.
        const QByteArray buttonName = "Button" + QByteArray::number(i);
        const QByteArray editName = "Edit" + QByteArray::number(i);
        form.macroButtons[i] = Make<QPushButton>(p, buttonName.constData(), left, top, width, 25);
        // The edit field has exactly the place of its button and starts hidden, so editing a
        // caption means swapping the two.
        form.macroEdits[i] = MakeEdit(p, editName.constData(), left, top, width, 25, 50);
        form.macroEdits[i]->hide();
    }
    for (int i = 1; i <= kHelpLineCount; ++i) {
        const QByteArray name = "STH" + QByteArray::number(i);
        form.helpLines[i] =
            MakeStatic(p, name.constData(), 668, 72 + 16 * (i - 1), 261, 17, "", false);
        SetBackground(form.helpLines[i], HelpLineColour());
    }
    // The first line is the heading of the help text, set bold and centred; the others keep the
    // default alignment.
    SetBold(form.helpLines[1]);
    form.helpLines[1]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // The three lists are created after the macro buttons and help lines so that they appear above
    // them when shown. FastOldCmd and LBTail have the left edge and width of MainStrCmd and
    // AddStrCmd and start at 24, just under those fields, so they look like their drop-down lists.
    form.OldCmdList = MakeList(p, "OldCmdList", 8, 72, 877, 193);
    form.FastOldCmd = MakeList(p, "FastOldCmd", 8, 24, 641, 241);
    form.LBTail = MakeList(p, "LBTail", 668, 24, 261, 241);
    for (const std::string_view name : kChecksumTemplates) {
        // A string_view need not end in a zero byte, so its length is passed along. Rows keep the
        // order of kChecksumTemplates.
        form.LBTail->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    form.STLog = MakeStatic(p, "STLog", 8, 272, 641, 17, "Запись в файл не ведётся", true);
    form.StaticText1 =
        MakeStatic(p, "StaticText1", 8, 272, 641, 17,
                   "Двойной клик по команде откроет окно редактирования справки", true);
    SetBackground(form.StaticText1, NoticeColour());
    // This notice has the same rectangle as STLog and is created later, so it would hide the log
    // file status if it stayed visible.
    form.StaticText1->hide();
    form.StaticText3 = MakeStatic(p, "StaticText3", 668, 272, 261, 17, "TX: 0, RX: 0", true);
    form.StaticText3->PaintOwnBackground();
}

// The form is the parent of each timer, so they stop and are deleted with the window.
void CreateTimers(TForm1& form) {
    auto makeTimer = [&form](const char* name, int interval, bool enabled) {
        auto* timer = new QTimer(&form);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        // A 1 ms interval needs the precise type; a coarse timer lets Qt shift its ticks by about
        // 5 % of the interval.
        timer->setTimerType(interval == 1 ? Qt::PreciseTimer : Qt::CoarseTimer);
        // Starting a timer here is possible although its handler is not connected yet: timeouts
        // are delivered by the event loop, and the constructor goes on to connect the handlers
        // before control returns there.
        if (enabled) {
            timer->start();  // ticks from the moment the event loop runs
        }
        return timer;
    };
    form.CheckConnect = makeTimer("CheckConnect", SerialLink::kCheckIntervalMs, true);
    form.RxTimer = makeTimer("RxTimer", 1, true);
    // Stays stopped at first, in keeping with RBManual as the starting send mode; it has to be
    // started when periodic sending is wanted.
    form.TimerPeriod = makeTimer("TimerPeriod", 1, false);
    form.CustomFunctions = makeTimer("CustomFunctions", 10, true);
}

}  // namespace

// The control pointers have no value before this runs, so nothing may touch them earlier. Calling
// resize() here is possible because Qt holds back the resize event of a window that is not yet
// shown, so resizeEvent does not meet missing controls. SetAccessibleNames comes last because it
// works on the finished controls.
void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle());
    resize(943, 749);
    SetBackground(this, ButtonFaceColour());
    CreatePortBar(*this);
    CreateLogView(*this);
    CreateModeBar(*this);
    CreateMacroPanel(*this);
    CreateTimers(*this);
    SetAccessibleNames(*this);  // what screen readers call the controls just built
}

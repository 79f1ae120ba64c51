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

#include "app/main_window.h"
#include "app/version.h"
#include "macros/fixed_row_height.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"
#include "tx/checksum.h"

namespace {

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
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("FreeSans"))) {
        font.setFamily(QStringLiteral("FreeSans"));
    }
    return font;
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
    auto* memo = Make<QPlainTextEdit>(parent, name, 4, 28, 937, 373);
    memo->setFont(LogViewFont());
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return memo;
}

QListWidget* MakeList(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* list = Make<QListWidget>(parent, name, left, top, width, height);
    list->hide();
    return list;
}

void SetFont(QWidget* widget, int points, bool bold) {
    widget->setFont(DesignFont(points, bold));
}

void SetBold(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

}  // namespace

void TForm1::CreateControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle());
    resize(943, 749);
    SetBackground(this, ButtonFaceColour());
    CreatePortBar();
    CreateLogView();
    CreateModeBar();
    CreateMacroPanel();
    CreateTimers();
}

void TForm1::CreatePortBar() {
    Panel1 = MakePanel(this, "Panel1", 4, 0, 937, 25);
    Panel1->setFrameStyle(QFrame::NoFrame);
    BTConnect = MakeButton<QPushButton>(Panel1, "BTConnect", 0, 0, 65, 25, "Connect");
    BTRescan = MakeButton<QPushButton>(Panel1, "BTRescan", 64, 0, 65, 25, "ReScan");
    ComPort = MakeCombo(Panel1, "ComPort", 128, 0, 61, 21, {}, -1);
    ComPort->setEditText(QStringLiteral("ComPort"));
    ComPort->setToolTip(QStringLiteral("Port"));
    // Device paths are longer than the field: the list opens wide enough to show them.
    ComPort->view()->setMinimumWidth(160);
    BaudRate = MakeCombo(Panel1, "BaudRate", 188, 0, 61, 21,
                         {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, 0);
    BaudRate->setToolTip(QStringLiteral("BaudRate"));
    ComBits = MakeCombo(Panel1, "ComBits", 248, 0, 37, 21, {"5", "6", "7", "8"}, 3);
    ComBits->setToolTip(QStringLiteral("Bits"));
    ComStopBits = MakeCombo(Panel1, "ComStopBits", 284, 0, 37, 21, {"1", "1,5", "2"}, 0);
    ComStopBits->setToolTip(QStringLiteral("StopBit"));
    AutoConnect = MakeButton<QCheckBox>(Panel1, "AutoConnect", 324, 4, 89, 17, "AutoConnect");
    TimeOutRx = MakeUpDown(Panel1, "TimeOutRx", 408, 0, -10000, 10000);
    TimeOutRx->setToolTip(QStringLiteral("Временнй интервал разделения пакетов, мс"));
    TimeOutAns = MakeStatic(Panel1, "TimeOutAns", 428, 4, 89, 17, "TimeOutAns", true);
    FiltrLog = MakeEdit(Panel1, "FiltrLog", 520, 4, 57, 19, 250);
    SetBold(FiltrLog);
    FiltrLog->setToolTip(QStringLiteral("Фильтр сообщений"));
    Srift = MakeUpDown(Panel1, "Srift", 584, 0, -100, 100);
    Srift->setToolTip(QStringLiteral("Размер шрифта"));
    SriftText = MakeStatic(Panel1, "SriftText", 604, 4, 29, 17, "8", true);
    BTLog = MakeButton<QPushButton>(Panel1, "BTLog", 636, 0, 61, 25, "Clear");
    BTLog->setToolTip(QStringLiteral("Очистить окно лога"));
    StartLog = MakeButton<QPushButton>(Panel1, "StartLog", 696, 0, 61, 25, "Start Log");
    StartStop = MakeButton<QPushButton>(Panel1, "StartStop", 756, 0, 61, 25, "||");
    SetFont(StartStop, 24, true);
    StartStop->setToolTip(QStringLiteral("Остановить/продолжить вывод лога"));
    BTPalitra = MakeButton<QPushButton>(Panel1, "BTPalitra", 816, 0, 61, 25, "Colors");
    BTPalitra->setToolTip(QStringLiteral("Цвет окна лога"));
    BtInfo = MakeButton<QPushButton>(Panel1, "BtInfo", 876, 0, 61, 25, "Info");
}

void TForm1::CreateLogView() {
    // The main view is read-only and made for a stream of entries; the frozen copy is
    // an editable text editor.
    MainWindow = Make<LogStreamView>(this, "MainWindow", 4, 28, 937, 373);
    MainWindow->setFont(LogViewFont());
    MainWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
    MainWindow->Append("MainWindow");
    SecondWindow = MakeMemo(this, "SecondWindow");
    SetBackground(SecondWindow, QApplication::palette().color(QPalette::ToolTipBase));
    SecondWindow->hide();
}

void TForm1::CreateModeBar() {
    LogPanel = MakePanel(this, "LogPanel", 4, 404, 937, 45);
    TextTime = MakeStatic(LogPanel, "TextTime", 4, 16, 53, 17, "", true);
    TextTime->PaintOwnBackground();

    OutMode = MakePanel(LogPanel, "OutMode", 64, 0, 117, 45);
    VisTime = MakeButton<QCheckBox>(OutMode, "VisTime", 4, 16, 57, 17, "TIME + ");
    RBASCII = MakeButton<QRadioButton>(OutMode, "RBASCII", 64, 8, 49, 17, "ASCII");
    RBASCII->setToolTip(QStringLiteral("Пример: \"command\""));
    RBASCII->setChecked(true);
    RBHEX = MakeButton<QRadioButton>(OutMode, "RBHEX", 64, 24, 49, 17, "HEX");
    RBHEX->setToolTip(QStringLiteral("Пример: \"00 01 02 03 0D 0E 12 13\""));

    InputMode = MakePanel(LogPanel, "InputMode", 184, 0, 477, 45);
    Label1 = MakeStatic(InputMode, "Label1", 4, 16, 67, 16, "Отправка:", false);
    SetFont(Label1, 10, false);
    RBManual = MakeButton<QRadioButton>(InputMode, "RBManual", 76, 8, 57, 17, "Ручная");
    RBManual->setChecked(true);
    RBAfterAns = MakeButton<QRadioButton>(InputMode, "RBAfterAns", 160, 8, 97, 17, "После ответа");
    RBSel = MakeButton<QRadioButton>(InputMode, "RBSel", 76, 24, 89, 17, "При выборе");
    RBPeriod = MakeButton<QRadioButton>(InputMode, "RBPeriod", 160, 24, 81, 17, "Период, мс:");
    PeriodTX = MakeEdit(InputMode, "PeriodTX", 244, 24, 33, 19, 5);
    PeriodTX->setText(QStringLiteral("1000"));
    SendAsReconn = MakeButton<QCheckBox>(InputMode, "SendAsReconn", 284, 8, 165, 17,
                                         "Отправить при соединении");
    CiklSend = MakeButton<QCheckBox>(InputMode, "CiklSend", 284, 24, 189, 17,
                                     "Циклическая отправка из файла");
    CiklSend->hide();

    PStats = MakePanel(LogPanel, "PStats", 668, 1, 268, 43);
    LSend = MakeStatic(PStats, "LSend", 8, 8, 31, 13, "LSend", false);
    LSend->setToolTip(QStringLiteral("Число отправленных пакетов"));
    LRead = MakeStatic(PStats, "LRead", 8, 24, 32, 13, "LRead", false);
    LRead->setToolTip(QStringLiteral("Число принятых пакетов"));
    MinTimeWait = MakeStatic(PStats, "MinTimeWait", 96, 8, 62, 13, "MinTimeWait", false);
    MinTimeWait->setToolTip(QStringLiteral("Минимальное время между принятыми пакетами"));
    MaxTimeWait = MakeStatic(PStats, "MaxTimeWait", 96, 24, 65, 13, "MaxTimeWait", false);
    MaxTimeWait->setToolTip(QStringLiteral("Максимальное время между принятыми пакетами"));
    BTClrStat = MakeButton<QPushButton>(PStats, "BTClrStat", 228, 12, 35, 21, "0");
    SetFont(BTClrStat, 10, true);
    BTClrStat->setToolTip(QStringLiteral("Обнулить статистику"));
    // Labels (unlike static texts) grow with their captions.
    for (StaticText* label : {LSend, LRead, MinTimeWait, MaxTimeWait, Label1}) {
        label->SetAutoSize(true);
    }
    for (StaticText* counter : {LSend, LRead, MinTimeWait, MaxTimeWait}) {
        counter->PaintOwnBackground();
    }
}

void TForm1::CreateMacroPanel() {
    MainPanel = MakePanel(this, "MainPanel", 4, 450, 937, 297);
    QWidget* p = MainPanel;
    MainStrCmd = MakeEdit(p, "MainStrCmd", 8, 6, 641, 19, 0);
    Str1 = MakeStatic(p, "Str1", 636, 8, 27, 17, "Str1", false);
    SetFont(Str1, 7, true);
    LPlus = MakeStatic(p, "LPlus", 652, 4, 13, 24, "+", false);
    SetFont(LPlus, 14, true);
    AddStrCmd = MakeEdit(p, "AddStrCmd", 668, 6, 261, 19, 0);
    AddStrCmd->setText(QStringLiteral("$0D"));
    AddStrCmd->setToolTip(QStringLiteral(
        "Примеры: $0D$0A, *[XOR_8(1..n)]$0D$0A. Список алгоритмов расчёта контрольной суммы "
        "появляется при нажатии \"Стрелка вниз\". "));
    Str2 = MakeStatic(p, "Str2", 916, 8, 27, 17, "Str2", false);
    SetFont(Str2, 7, true);

    CBLists = MakeCombo(p, "CBLists", 8, 32, 289, 33, {}, -1);
    SetFont(CBLists, 15, true);
    CBLists->setItemDelegate(new FixedRowHeight(25, CBLists));
    CBLists->setToolTip(QStringLiteral("Можно дважды кликнуть мышкой"));
    STListName = MakeStatic(p, "STListName", 8, 32, 289, 33, "", true);
    SetFont(STListName, 18, true);
    STListName->setToolTip(QStringLiteral("Список откроется по двойному клику"));
    STListName->hide();
    ListNameEDT = MakeEdit(p, "ListNameEDT", 8, 32, 289, 33, 150);
    SetFont(ListNameEDT, 15, true);
    ListNameEDT->hide();

    EditAllCmd = MakeButton<QPushButton>(p, "EditAllCmd", 302, 32, 87, 33, "Редактор");
    DelList = MakeButton<QPushButton>(p, "DelList", 388, 32, 93, 33, "Очистить");
    DelList->setToolTip(QStringLiteral("Очистить весь список команд"));
    DelList->hide();
    SaveF = MakeButton<QPushButton>(p, "SaveF", 388, 48, 93, 17, "Сохранить");
    SaveF->setToolTip(QStringLiteral("Сохранить все изменения в файл"));
    SaveF->hide();
    OldCommandsBT = MakeButton<QPushButton>(p, "OldCommandsBT", 480, 32, 85, 33, "Отправленные");
    OldCommandsBT->hide();
    ListDec = MakeButton<QPushButton>(p, "ListDec", 480, 32, 85, 33, "<<<<<");
    SetFont(ListDec, 12, true);
    ListDec->setEnabled(false);
    ListDec->hide();
    ListInc = MakeButton<QPushButton>(p, "ListInc", 564, 32, 85, 33, ">>>>>");
    SetFont(ListInc, 12, true);
    ListInc->hide();
    ButtonReadFile = MakeButton<QPushButton>(p, "ButtonReadFile", 564, 32, 85, 33, "Из файла");
    RBName = MakeButton<QRadioButton>(p, "RBName", 668, 32, 113, 17, "Имя команды");
    RBName->setChecked(true);
    RbData = MakeButton<QRadioButton>(p, "RbData", 668, 48, 117, 17, "Командная строка");
    SendStart = MakeButton<QPushButton>(p, "SendStart", 668, 32, 129, 33, "Отправить из файла");
    SendStart->hide();
    ButtonSend = MakeButton<QPushButton>(p, "ButtonSend", 800, 32, 129, 33, "Отправить");

    for (int i = 1; i <= kMacroCount; ++i) {
        const int column = (i - 1) / 8 + 1;
        const int row = (i - 1) % 8 + 1;
        const int left = 8 + 88 * (column - 1);
        const int top = 72 + 24 * (row - 1);
        const int width = column == 6 ? 201 : 89;
        const QByteArray buttonName = "Button" + QByteArray::number(i);
        const QByteArray editName = "Edit" + QByteArray::number(i);
        macroButtons[i] = Make<QPushButton>(p, buttonName.constData(), left, top, width, 25);
        macroEdits[i] = MakeEdit(p, editName.constData(), left, top, width, 25, 50);
        macroEdits[i]->hide();
    }
    for (int i = 1; i <= kHelpLineCount; ++i) {
        const QByteArray name = "STH" + QByteArray::number(i);
        helpLines[i] = MakeStatic(p, name.constData(), 668, 72 + 16 * (i - 1), 261, 17, "", false);
        SetBackground(helpLines[i], HelpLineColour());
    }
    SetBold(helpLines[1]);
    helpLines[1]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    OldCmdList = MakeList(p, "OldCmdList", 8, 72, 877, 193);
    FastOldCmd = MakeList(p, "FastOldCmd", 8, 24, 641, 241);
    LBTail = MakeList(p, "LBTail", 668, 24, 261, 241);
    for (const std::string_view name : kChecksumTemplates) {
        LBTail->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    STLog = MakeStatic(p, "STLog", 8, 272, 641, 17, "Запись в файл не ведётся", true);
    StaticText1 = MakeStatic(p, "StaticText1", 8, 272, 641, 17,
                             "Двойной клик по команде откроет окно редактирования справки", true);
    SetBackground(StaticText1, NoticeColour());
    StaticText1->hide();
    StaticText3 = MakeStatic(p, "StaticText3", 668, 272, 261, 17, "TX: 0, RX: 0", true);
    StaticText3->PaintOwnBackground();
}

void TForm1::CreateTimers() {
    auto makeTimer = [this](const char* name, int interval, bool enabled) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(interval);
        timer->setTimerType(interval == 1 ? Qt::PreciseTimer : Qt::CoarseTimer);
        if (enabled) {
            timer->start();  // ticks from the moment the event loop runs
        }
        return timer;
    };
    CheckConnect = makeTimer("CheckConnect", 1000, true);
    RxTimer = makeTimer("RxTimer", 1, true);
    TimerPeriod = makeTimer("TimerPeriod", 1, false);
    CustomFunctions = makeTimer("CustomFunctions", 10, true);
}

#include "app/accessible_names.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/main_window.h"
#include "app/open_port_window.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "rx/log_stream_view.h"

namespace {

void Name(QWidget* widget, const char* name) {
    widget->setAccessibleName(QString::fromUtf8(name));
}

// An editable combo box: Qt on Linux names the box by its text and hands a screen reader
// the name of the edit field inside it, so both carry the name.
void NameBox(QComboBox* box, const char* name) {
    Name(box, name);
    if (box->lineEdit() != nullptr) {
        Name(box->lineEdit(), name);
    }
}

// The macro number a grid button carries for the factory below.
constexpr const char* kMacroNumber = "accessibleMacroNumber";

// A macro button is named by its caption, the macro's name or command line; an empty
// one by its number, so no button of the grid is read out as a nameless one.
class MacroButtonAccessible : public QAccessibleWidget {
  public:
    explicit MacroButtonAccessible(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }
    QString text(QAccessible::Text which) const override {
        const auto* button = static_cast<const QPushButton*>(widget());
        if (which == QAccessible::Name && !button->text().isEmpty()) {
            // Captions double every "&" so that none is a mnemonic; the name is the text.
            return QString(button->text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        if (which == QAccessible::Name) {
            return QStringLiteral("Макрос %1").arg(button->property(kMacroNumber).toInt());
        }
        return QAccessibleWidget::text(which);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<QPushButton*>(widget())->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }
};

QAccessibleInterface* MacroButtonFactory(const QString& /*className*/, QObject* object) {
    auto* button = qobject_cast<QPushButton*>(object);
    if (button != nullptr && button->property(kMacroNumber).isValid()) {
        return new MacroButtonAccessible(button);
    }
    return nullptr;
}

// A spinner and its two arrows: what it sets, and which way each arrow moves it.
void NameSpinner(UpDown* spinner, const char* name, const char* up, const char* down) {
    Name(spinner, name);
    Name(spinner->UpButton(), up);
    Name(spinner->DownButton(), down);
}

}  // namespace

void SetAccessibleNames(TForm1& form) {
    // Port bar.
    NameBox(form.ComPort, "Порт");
    NameBox(form.BaudRate, "Скорость, бод");
    NameBox(form.ComBits, "Биты данных");
    NameBox(form.ComStopBits, "Стоповые биты");
    NameSpinner(form.TimeOutRx, "Интервал разделения пакетов, мс",
                "Увеличить интервал разделения пакетов", "Уменьшить интервал разделения пакетов");
    Name(form.FiltrLog, "Фильтр сообщений");
    NameSpinner(form.Srift, "Размер шрифта лога", "Увеличить шрифт лога", "Уменьшить шрифт лога");
    form.SriftText->SetValueName(QStringLiteral("Размер шрифта лога"));
    ShowLogPauseState(form.StartStop, false);

    // Log views.
    Name(form.MainWindow, "Лог");
    Name(form.SecondWindow, "Лог, вывод остановлен");

    // Mode bar.
    Name(form.PeriodTX, "Период отправки, мс");
    Name(form.BTClrStat, "Обнулить статистику");

    // Macro panel.
    Name(form.MainStrCmd, "Командная строка");
    Name(form.Str1, "Отправленные команды");
    Name(form.AddStrCmd, "Окончание команды");
    Name(form.Str2, "Шаблоны контрольных сумм");
    NameBox(form.CBLists, "Список макросов");
    Name(form.ListNameEDT, "Имя списка макросов");
    Name(form.ListDec, "Предыдущий список");
    Name(form.ListInc, "Следующий список");
    Name(form.FastOldCmd, "Отправленные команды");
    Name(form.LBTail, "Шаблоны контрольных сумм");
    Name(form.OldCmdList, "Команды из файла");
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(MacroButtonFactory);
        return true;
    }();
    (void)factoryInstalled;
    for (int i = 1; i <= kMacroCount; ++i) {
        form.macroButtons[i]->setProperty(kMacroNumber, i);
        form.macroEdits[i]->setAccessibleName(QStringLiteral("Макрос %1").arg(i));
    }

    form.ComPort->setAccessibleDescription(LinkDescription(LinkState::Closed));
}

void SetAccessibleNames(TOpenPortError& window) {
    // The request is lettered into the drawing; this is its text.
    Name(window.Image1, "Открытие порта");
    window.Image1->setAccessibleDescription(QStringLiteral("Сначала открой порт!"));
}

QString LinkDescription(LinkState state) {
    switch (state) {
        case LinkState::Open:
            return QStringLiteral("Соединение установлено");
        case LinkState::Lost:
            return QStringLiteral("Соединение потеряно");
        case LinkState::Reopening:
            return QStringLiteral("Соединение потеряно, идёт переподключение");
        case LinkState::Closed:
            break;
    }
    return QStringLiteral("Нет соединения");
}

void ShowLinkState(QComboBox* port, LinkState state, const QString& detail) {
    const QColor colour = [state] {
        switch (state) {
            case LinkState::Open:
                return LinkOpenColour();
            case LinkState::Lost:
                return LinkLostColour();
            case LinkState::Reopening:
                return ReopenFailedColour();
            case LinkState::Closed:
                break;
        }
        return WindowColour();
    }();
    SetBackground(port, colour);
    QString description = LinkDescription(state);
    if (!detail.isEmpty()) {
        description += QStringLiteral(". ") + detail;
    }
    if (port->accessibleDescription() != description) {
        port->setAccessibleDescription(description);
    }
}

void ShowLogPauseState(QPushButton* pause, bool paused) {
    pause->setAccessibleName(paused ? QStringLiteral("Продолжить вывод лога")
                                    : QStringLiteral("Остановить вывод лога"));
    pause->setAccessibleDescription(paused ? QStringLiteral("Вывод лога остановлен")
                                           : QStringLiteral("Вывод лога идёт"));
}

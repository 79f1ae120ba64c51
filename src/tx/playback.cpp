// Command-file playback: the file view that replaces the macro grid ("Из файла" and
// "Назад"), a click on a file line, and "Отправить из файла". The lines are kept as the
// file's bytes and go out as they are (FileCommand); they are shown as the device's
// encoding reads them.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "app/main_window.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "tx/command_file.h"
#include "tx/outgoing_command.h"
#include "tx/send_mode_state.h"

namespace {

const QString kListNameTip = QStringLiteral("Список откроется по двойному клику");

// What the user is told of a file that was read only in part.
QString BigFileText(const CommandFile& file) {
    if (file.cut) {
        static_assert(kMaxCommandFileBytes == 1 << 20, "the message names the size");
        return QStringLiteral("Большой файл: прочитан только его первый мегабайт");
    }
    return QStringLiteral("Большой файл");
}

// The listed lines into the view, and kept as read for sending.
void ShowCommandLines(TForm1& form, std::vector<std::string> lines) {
    form.OldCmdList->clear();
    for (const std::string& line : lines) {
        form.OldCmdList->addItem(DeviceText(line, form.state.textEncoding));
    }
    form.modes->lines = std::move(lines);
}

// The file view in place of the macro view, or back.
void ShowFileView(TForm1& form, bool file) {
    form.CBLists->setVisible(!file);
    form.CiklSend->setVisible(file);
    form.STListName->setVisible(file);
    form.OldCmdList->setVisible(file);
    form.SendStart->setVisible(file);
    form.EditAllCmd->setVisible(!file);
    form.RBName->setVisible(!file);
    form.RbData->setVisible(!file);
}

}  // namespace

void TForm1::ButtonReadFileClick() {
    if (modes->fileMode) {
        ButtonReadFile->setText(QStringLiteral("Из файла"));
        modes->fileMode = false;
        STListName->SetCaption(FromCp1251(macros.List(state.currentList).ListName()));
        STListName->setToolTip(kListNameTip);
        // It shares its place with the list selector again, and its width.
        STListName->resize(CBLists->width(), STListName->height());
        ShowCommandLines(*this, {});
        ShowFileView(*this, false);
        return;  // the position and the period timer go on as they are
    }
    const QString path = Env().OpenFileName(this, QString());
    if (path.isEmpty()) {
        return;
    }
    ButtonReadFile->setText(QStringLiteral("Назад"));
    modes->fileMode = true;
    modes->playbackIndex = 0;
    STListName->setToolTip(QString());
    // The file's name reaches up to the button.
    STListName->resize(STListName->x() + ButtonReadFile->x() - 20, STListName->height());
    CiklSend->setEnabled(RBAfterAns->isChecked() || RBPeriod->isChecked());
    OldCmdList->setEnabled(true);
    ShowFileView(*this, true);
    STListName->SetCaption(path);

    CommandFile file;
    const FileError failure = ReadCommandFile(QFile::encodeName(path).toStdString(), file);
    ShowCommandLines(*this, std::move(file.lines));
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return;
    }
    if (file.linesRead == kMaxCommandFileLines || file.cut) {
        Env().MessageBox(this, BigFileText(file));
    }
}

void TForm1::OldCmdListClick() {
    const int row = OldCmdList->currentRow();
    if (row < 0 || row >= static_cast<int>(modes->lines.size())) {
        return;
    }
    // The list takes no click while the line is sent (the open-the-port window may show).
    OldCmdList->setEnabled(false);
    const std::string line = modes->lines[static_cast<size_t>(row)];
    if (RBSel->isChecked()) {
        SendFileLine(line);
    } else {
        // Read as the device reads it, so that the command line sends the same bytes.
        MainStrCmd->setText(DeviceText(line, state.textEncoding));
    }
    OldCmdList->setEnabled(true);
    MainStrCmd->setFocus();
}

void TForm1::SendStartClick() {
    StartSendCommands();
}

void TForm1::StartSendCommands() {
    if (RBManual->isChecked() || RBAfterAns->isChecked()) {
        const auto index = static_cast<size_t>(modes->playbackIndex);
        if (index < modes->lines.size()) {
            SendFileLine(modes->lines[index]);
            ++modes->playbackIndex;
        } else {
            modes->playbackIndex = 0;
            Env().MessageBox(this, AllCommandsSentText());
        }
    } else if (RBPeriod->isChecked()) {
        EnablePeriodTimer();
    }
}

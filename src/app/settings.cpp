// The settings file at start-up and at close: the record read and applied to the
// controls in a fixed order (the radio buttons' handlers run as a click would run
// them), the font-size check, and the record filled from the controls and written.
// What the record has no room for goes into "CfgExtra" beside it: the full text of the
// port box, the port bar's line choices, the device's text encoding.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "app/main_window.h"
#include "app/settings_file.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/widget_helpers.h"
#include "plot/plot_settings.h"
#include "plot/plot_window.h"
#include "rx/receive_state.h"
#include "rx/view_encoding.h"
#include "serial/line_options.h"
#include "serial/serial_link.h"

namespace so = settings_offset;

namespace {

// Selects the button of a stored value (1 for the first); any other value selects none
// and leaves the buttons as they are. Selecting a button runs its click behaviour.
void SelectStored(uint8_t stored, std::initializer_list<QRadioButton*> buttons) {
    if (stored >= 1 && stored <= buttons.size()) {
        buttons.begin()[stored - 1]->setChecked(true);
    }
}

// The stored value of the selected button, or the value as it was when none is.
uint8_t StoredSelection(uint8_t before, std::initializer_list<QRadioButton*> buttons) {
    uint8_t value = 1;
    for (QRadioButton* button : buttons) {
        if (button->isChecked()) {
            return value;
        }
        ++value;
    }
    return before;
}

}  // namespace

bool TForm1::LoadSettings() {
    const SettingsFileRead read = LoadSettingsFile(
        kSettingsFileName, files.settingsRecord,
        DesignSettings(state.fieldBackColour, state.fieldTextColour, state.logFontSize));
    files.settingsLoad.Record(read.failure);
    if (read.failure.Failed()) {
        Env().MessageBox(this, FileErrorText(read.failure));
        return false;
    }
    // A companion that cannot be read is reported and never written over; the record's
    // settings apply all the same, and what the companion holds takes its defaults.
    const FileError extraRead = ReadCfgExtra(kCfgExtraFileName, files.settingsExtra);
    files.settingsExtraLoad.Record(extraRead);
    if (extraRead.Failed()) {
        Env().MessageBox(this, FileErrorText(extraRead));
    }
    // The port bar's line choices and the device's text encoding live beside the record
    // only; missing ones are defaults.
    SetLineOptions(LineOptionsFromPairs(files.settingsExtra.Values()));
    rx->SetEncoding(TextEncodingFromPairs(files.settingsExtra.Values()));
    if (!read.existed) {
        return true;  // the controls keep their design values
    }
    SettingsRecord& r = files.settingsRecord;
    r.bytes[so::kPortName + kPortNameCapacity] = 0;
    const std::string recordPort = r.PortName();
    const QString keptPort = QString::fromStdString(files.settingsExtra.Get(kCfgExtraPortKey));
    const bool useKept = files.settingsExtra.Has(kCfgExtraPortKey) &&
                         UseKeptPortName(recordPort, ToCp1251(keptPort));
    ComPort->setEditText(useKept ? keptPort : FromCp1251(recordPort));
    SelectItem(BaudRate, r.ItemIndex(so::kBaudIndex));
    SelectItem(ComBits, r.ItemIndex(so::kDataBitsIndex));
    SelectItem(ComStopBits, r.ItemIndex(so::kStopBitsIndex));
    AutoConnect->setChecked(r.Byte(so::kAutoConnect) != 0);
    state.rxTimeoutMs = r.Int32(so::kRxTimeoutMs);
    FiltrLog->setText(FromCp1251(r.Text(so::kLogFilter)));
    state.logFontSize = r.Int32(so::kFontSize);
    ApplyFieldColours(r.UInt32(so::kBackColor), r.UInt32(so::kTextColor));
    ApplyLogFontSize();
    VisTime->setChecked(r.Byte(so::kShowTime) != 0);
    SelectStored(r.Byte(so::kSendMode), {RBManual, RBSel, RBAfterAns, RBPeriod});
    // Selecting HEX empties the tail; the stored tail is put back below.
    SelectStored(r.Byte(so::kDataMode), {RBASCII, RBHEX});
    (r.Byte(so::kShowNames) != 0 ? RBName : RbData)->setChecked(true);
    PeriodTX->setText(QString::number(r.Int32(so::kPeriodMs)));
    SendAsReconn->setChecked(r.Byte(so::kSendOnConnect) != 0);
    MainStrCmd->setText(FromCp1251(r.Text(so::kCommandLine)));
    AddStrCmd->setText(FromCp1251(r.Text(so::kTail)));
    if (!FiltrLog->text().isEmpty()) {
        SetBackground(FiltrLog, WindowColour());
    }
    ShowRxTimeout();
    if (state.rxTimeoutMs > 0) {
        SetBackground(TimeOutAns, NoticeColour());
    }
    return true;
}

void TForm1::CheckFontSize() {
    const int32_t stored = files.settingsRecord.Int32(so::kFontSize);
    if (stored > 100 || stored < 2) {
        // The size the log view really shows.
        files.settingsRecord.SetInt32(so::kFontSize, ShownFontPoints(state.logFontSize));
    }
    SriftText->SetCaption(QString::number(files.settingsRecord.Int32(so::kFontSize)));
}

bool TForm1::SaveSettings() {
    // A file whose load never ran or failed holds settings this run never saw.
    if (!files.settingsLoad.MayWriteBack()) {
        return true;
    }
    SettingsRecord& r = files.settingsRecord;
    const QString port = ComPort->currentText();
    r.SetPortName(ToCp1251(port));
    r.SetItemIndex(so::kBaudIndex, SelectedItem(BaudRate));
    r.SetItemIndex(so::kDataBitsIndex, SelectedItem(ComBits));
    r.SetItemIndex(so::kStopBitsIndex, SelectedItem(ComStopBits));
    r.SetByte(so::kAutoConnect, AutoConnect->isChecked() ? 1 : 0);
    r.SetInt32(so::kRxTimeoutMs, state.rxTimeoutMs);
    r.SetText(so::kLogFilter, ToCp1251(FiltrLog->text()));
    r.SetInt32(so::kFontSize, state.logFontSize);
    r.SetUInt32(so::kBackColor, state.fieldBackColour);
    r.SetUInt32(so::kTextColor, state.fieldTextColour);
    r.SetByte(so::kShowTime, VisTime->isChecked() ? 1 : 0);
    r.SetByte(so::kSendMode,
              StoredSelection(r.Byte(so::kSendMode), {RBManual, RBSel, RBAfterAns, RBPeriod}));
    r.SetByte(so::kDataMode, StoredSelection(r.Byte(so::kDataMode), {RBASCII, RBHEX}));
    r.SetInt32(so::kPeriodMs, StoredPeriod(ToCp1251(PeriodTX->text())));
    r.SetByte(so::kSendOnConnect, SendAsReconn->isChecked() ? 1 : 0);
    r.SetText(so::kCommandLine, ToCp1251(MainStrCmd->text()));
    r.SetText(so::kTail, ToCp1251(AddStrCmd->text()));
    r.SetByte(so::kShowNames, RBName->isChecked() ? 1 : 0);

    FileError failure = SaveSettingsFile(kSettingsFileName, r);
    if (!failure.Failed() && files.settingsExtraLoad.MayWriteBack()) {
        // A port name that cannot stay on its line (the port box takes none, but a record
        // edited by hand may hold one) is refused here, and its line keeps what it held.
        files.settingsExtra.Set(kCfgExtraPortKey, port.toStdString());
        files.settingsExtra.SetAll(LineOptionsToPairs(link->Options()));
        files.settingsExtra.SetAll(TextEncodingToPairs(state.textEncoding));
        if (Plot != nullptr) {
            files.settingsExtra.SetAll(PlotSettingsToPairs(Plot->Settings()));
        }
        failure = WriteCfgExtra(kCfgExtraFileName, files.settingsExtra);
    }
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
        return false;
    }
    return true;
}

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
#include "app/view_steps.h"
#include "platform/colours.h"
#include "platform/edit_field.h"
#include "platform/environment.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/up_down.h"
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

bool LoadSettings(TForm1& form) {
    const SettingsFileRead read =
        LoadSettingsFile(kSettingsFileName, form.files.settingsRecord,
                         DesignSettings(form.state.fieldBackColour, form.state.fieldTextColour,
                                        form.state.logFontSize));
    form.files.settingsLoad.Record(read.failure);
    if (read.failure.Failed()) {
        Env().MessageBox(&form, FileErrorText(read.failure));
        return false;
    }
    // A companion that cannot be read is reported and never written over; the record's
    // settings apply all the same, and what the companion holds takes its defaults.
    const FileError extraRead = ReadCfgExtra(kCfgExtraFileName, form.files.settingsExtra);
    form.files.settingsExtraLoad.Record(extraRead);
    if (extraRead.Failed()) {
        Env().MessageBox(&form, FileErrorText(extraRead));
    }
    // The port bar's line choices and the device's text encoding live beside the record
    // only; missing ones are defaults.
    form.SetLineOptions(LineOptionsFromPairs(form.files.settingsExtra.Values()));
    form.rx->SetEncoding(TextEncodingFromPairs(form.files.settingsExtra.Values()));
    form.rx->SetPacketOptions(PacketOptionsFromPairs(form.files.settingsExtra.Values()));
    if (!read.existed) {
        return true;  // the controls keep their design values
    }
    SettingsRecord& r = form.files.settingsRecord;
    r.bytes[so::kPortName + kPortNameCapacity] = 0;
    const std::string recordPort = r.PortName();
    const QString keptPort = QString::fromStdString(form.files.settingsExtra.Get(kCfgExtraPortKey));
    const bool useKept = form.files.settingsExtra.Has(kCfgExtraPortKey) &&
                         UseKeptPortName(recordPort, ToCp1251(keptPort));
    form.ComPort->setEditText(useKept ? keptPort : FromCp1251(recordPort));
    SelectItem(form.BaudRate, r.ItemIndex(so::kBaudIndex));
    // A rate typed instead of chosen selects no item; the record's own item wins.
    if (SelectedItem(form.BaudRate) < 0 && form.files.settingsExtra.Has(kCfgExtraBaudTextKey)) {
        form.BaudRate->setEditText(
            QString::fromStdString(form.files.settingsExtra.Get(kCfgExtraBaudTextKey)));
    }
    SelectItem(form.ComBits, r.ItemIndex(so::kDataBitsIndex));
    SelectItem(form.ComStopBits, r.ItemIndex(so::kStopBitsIndex));
    form.AutoConnect->setChecked(r.Byte(so::kAutoConnect) != 0);
    form.state.rxTimeoutMs = r.Int32(so::kRxTimeoutMs);
    form.FiltrLog->setText(FromCp1251(r.Text(so::kLogFilter)));
    form.state.logFontSize = r.Int32(so::kFontSize);
    form.ApplyFieldColours(r.UInt32(so::kBackColor), r.UInt32(so::kTextColor));
    form.ApplyLogFontSize();
    form.VisTime->setChecked(r.Byte(so::kShowTime) != 0);
    SelectStored(r.Byte(so::kSendMode),
                 {form.RBManual, form.RBSel, form.RBAfterAns, form.RBPeriod});
    // Selecting HEX empties the tail; the stored tail is put back below.
    SelectStored(r.Byte(so::kDataMode), {form.RBASCII, form.RBHEX});
    (r.Byte(so::kShowNames) != 0 ? form.RBName : form.RbData)->setChecked(true);
    form.PeriodTX->setText(QString::number(r.Int32(so::kPeriodMs)));
    form.SendAsReconn->setChecked(r.Byte(so::kSendOnConnect) != 0);
    form.MainStrCmd->setText(FromCp1251(r.Text(so::kCommandLine)));
    form.AddStrCmd->setText(FromCp1251(r.Text(so::kTail)));
    if (!form.FiltrLog->text().isEmpty()) {
        SetBackground(form.FiltrLog, WindowColour());
    }
    form.ShowRxTimeout();
    if (form.state.rxTimeoutMs > 0) {
        SetBackground(form.TimeOutAns, NoticeColour());
    }
    return true;
}

void CheckFontSize(TForm1& form) {
    const int32_t stored = form.files.settingsRecord.Int32(so::kFontSize);
    if (stored > 100 || stored < 2) {
        // The size the form.log view really shows.
        form.files.settingsRecord.SetInt32(so::kFontSize, ShownFontPoints(form.state.logFontSize));
    }
    const int32_t shown = form.files.settingsRecord.Int32(so::kFontSize);
    form.SriftText->SetCaption(QString::number(shown));
    form.Srift->SetValue(shown);
}

bool SaveSettings(TForm1& form) {
    // A file whose load never ran or failed holds settings this run never saw.
    if (!form.files.settingsLoad.MayWriteBack()) {
        return true;
    }
    SettingsRecord& r = form.files.settingsRecord;
    const QString port = form.ComPort->currentText();
    r.SetPortName(ToCp1251(port));
    r.SetItemIndex(so::kBaudIndex, SelectedItem(form.BaudRate));
    r.SetItemIndex(so::kDataBitsIndex, SelectedItem(form.ComBits));
    r.SetItemIndex(so::kStopBitsIndex, SelectedItem(form.ComStopBits));
    r.SetByte(so::kAutoConnect, form.AutoConnect->isChecked() ? 1 : 0);
    r.SetInt32(so::kRxTimeoutMs, form.state.rxTimeoutMs);
    r.SetText(so::kLogFilter, ToCp1251(form.FiltrLog->text()));
    r.SetInt32(so::kFontSize, form.state.logFontSize);
    r.SetUInt32(so::kBackColor, form.state.fieldBackColour);
    r.SetUInt32(so::kTextColor, form.state.fieldTextColour);
    r.SetByte(so::kShowTime, form.VisTime->isChecked() ? 1 : 0);
    r.SetByte(so::kSendMode,
              StoredSelection(r.Byte(so::kSendMode),
                              {form.RBManual, form.RBSel, form.RBAfterAns, form.RBPeriod}));
    r.SetByte(so::kDataMode, StoredSelection(r.Byte(so::kDataMode), {form.RBASCII, form.RBHEX}));
    r.SetInt32(so::kPeriodMs, StoredPeriod(ToCp1251(form.PeriodTX->text())));
    r.SetByte(so::kSendOnConnect, form.SendAsReconn->isChecked() ? 1 : 0);
    r.SetText(so::kCommandLine, ToCp1251(form.MainStrCmd->text()));
    r.SetText(so::kTail, ToCp1251(form.AddStrCmd->text()));
    r.SetByte(so::kShowNames, form.RBName->isChecked() ? 1 : 0);

    FileError failure = SaveSettingsFile(kSettingsFileName, r);
    if (!failure.Failed() && form.files.settingsExtraLoad.MayWriteBack()) {
        // A port name that cannot stay on its line (the port box takes none, but a record
        // edited by hand may hold one) is refused here, and its line keeps what it held.
        form.files.settingsExtra.Set(kCfgExtraPortKey, port.toStdString());
        if (SelectedItem(form.BaudRate) < 0 || form.files.settingsExtra.Has(kCfgExtraBaudTextKey)) {
            form.files.settingsExtra.Set(kCfgExtraBaudTextKey,
                                         form.BaudRate->currentText().toStdString());
        }
        form.files.settingsExtra.SetAll(LineOptionsToPairs(form.link->Options()));
        form.files.settingsExtra.SetAll(TextEncodingToPairs(form.state.textEncoding));
        // Packet options never turned on leave the file as it was.
        const auto defaults = PacketOptionsToPairs(PacketOptions{});
        for (const auto& [key, value] : PacketOptionsToPairs(form.rx->packetOptions)) {
            if (value != defaults.at(key) || form.files.settingsExtra.Has(key)) {
                form.files.settingsExtra.Set(key, value);
            }
        }
        // A plot never shown keeps the choices read at the start (normalised as an open
        // plot would give them back).
        form.files.settingsExtra.SetAll(PlotSettingsToPairs(
            form.Plot != nullptr ? form.Plot->Settings()
                                 : PlotSettingsFromPairs(form.files.settingsExtra.Values())));
        failure = WriteCfgExtra(kCfgExtraFileName, form.files.settingsExtra);
    }
    if (failure.Failed()) {
        Env().MessageBox(&form, FileErrorText(failure));
        return false;
    }
    return true;
}

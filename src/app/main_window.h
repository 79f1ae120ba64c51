#pragma once
// The main window: every control of the four bands, the shared state and the handlers.
// Each subsystem's folder defines the handlers it owns (src/app/link_view.cpp
// defines BTConnectClick, and so on); this header only declares them, grouped the same
// way.
#include <QTime>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/appearance.h"
#include "app/cfg_extra.h"
#include "app/layout.h"
#include "app/settings_record.h"
#include "help/housekeeping.h"
#include "macros/macro_panel.h"
#include "platform/data_mode.h"
#include "platform/log_direction.h"
#include "platform/startup_load.h"
#include "rx/log_stream_view.h"
#include "serial/line_errors.h"
#include "serial/tty_class.h"

class QCheckBox;
class QComboBox;
class QPoint;
class QFrame;
class QKeyEvent;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class EditField;
class StaticText;
class UpDown;
struct OutgoingCommand;
class TFormEditCmd;
class TFormEditHelpCmd;
class TInfo;
class TOpenPortError;
class TPlot;
class ReceiveState;
struct SendModeState;
struct SendState;
class TSave;
enum class LinkState;
enum class PortResult;
struct LineOptions;
struct OpenRequest;
class SerialLink;

constexpr int kMacroCount = 48;
constexpr int kHelpLineCount = 12;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the controls and runs the start-up sequence; the port list is read from
    // portListRoot (tests point it at a tree of their own).
    explicit TForm1(std::string portListRoot = kTtyClassRoot, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows created after this one, reached by the handlers that show them.
    TFormEditHelpCmd* FormEditHelpCmd = nullptr;
    TSave* Save = nullptr;
    TInfo* Info = nullptr;
    TFormEditCmd* FormEditCmd = nullptr;
    TOpenPortError* OpenPortError = nullptr;
    TPlot* Plot = nullptr;  // the plot of received numbers, created after the others

    AppState state;

    // ----- Port bar
    QFrame* Panel1;
    QPushButton* BTConnect;
    QPushButton* BTRescan;
    QComboBox* ComPort;
    QComboBox* BaudRate;
    QComboBox* ComBits;
    QComboBox* ComStopBits;
    QCheckBox* AutoConnect;
    UpDown* TimeOutRx;
    StaticText* TimeOutAns;
    EditField* FiltrLog;
    UpDown* Srift;
    StaticText* SriftText;
    QPushButton* BTLog;
    QPushButton* StartLog;
    QPushButton* StartStop;
    QPushButton* BTPalitra;
    QPushButton* BtInfo;

    // ----- Log view
    LogStreamView* MainWindow;
    QPlainTextEdit* SecondWindow;

    // ----- Mode bar
    QFrame* LogPanel;
    StaticText* TextTime;
    QFrame* OutMode;
    QCheckBox* VisTime;
    QRadioButton* RBASCII;
    QRadioButton* RBHEX;
    QFrame* InputMode;
    StaticText* Label1;
    QRadioButton* RBManual;
    QRadioButton* RBAfterAns;
    QRadioButton* RBSel;
    QRadioButton* RBPeriod;
    EditField* PeriodTX;
    QCheckBox* SendAsReconn;
    QCheckBox* CiklSend;
    QFrame* PStats;
    StaticText* LSend;
    StaticText* LRead;
    StaticText* MinTimeWait;
    StaticText* MaxTimeWait;
    QPushButton* BTClrStat;

    // ----- Macro panel
    QFrame* MainPanel;
    EditField* MainStrCmd;
    StaticText* Str1;
    StaticText* LPlus;
    EditField* AddStrCmd;
    StaticText* Str2;
    QComboBox* CBLists;
    StaticText* STListName;
    EditField* ListNameEDT;
    QPushButton* EditAllCmd;
    QPushButton* DelList;
    QPushButton* SaveF;
    QPushButton* OldCommandsBT;
    QPushButton* ListDec;
    QPushButton* ListInc;
    QPushButton* ButtonReadFile;
    QRadioButton* RBName;
    QRadioButton* RbData;
    QPushButton* SendStart;
    QPushButton* ButtonSend;
    QListWidget* OldCmdList;
    QListWidget* FastOldCmd;
    QListWidget* LBTail;
    StaticText* STLog;
    StaticText* StaticText1;
    StaticText* StaticText3;

    // Control arrays, 1-based as their tags: element 0 is unused.
    std::array<QPushButton*, kMacroCount + 1> macroButtons{};
    std::array<EditField*, kMacroCount + 1> macroEdits{};
    std::array<StaticText*, kHelpLineCount + 1> helpLines{};

    // ----- Timers
    QTimer* CheckConnect;
    QTimer* RxTimer;
    QTimer* TimerPeriod;
    QTimer* CustomFunctions;

    // ----- Serial link (src/serial/serial_link.h; shown by src/app/link_view.cpp)
    // The port, its settings, the connection check and the reopen. Its tree (where the
    // port list, the device nodes and the stable names are) is the window's portListRoot,
    // /dev and /dev/serial/by-id.
    SerialLink* link = nullptr;
    // The port is open: the link holds a device.
    bool PortOpen() const;
    void ScanPorts();
    void BTRescanClick();
    // Opens the port chosen in the port bar with its line settings: Ok, or why not.
    PortResult OpenPort();
    // The device path for the text of ComPort, in the file system's encoding.
    std::string PortDevicePath() const;
    // What an open asks for, as the port bar shows it now.
    OpenRequest PortRequest() const;
    void ClosePort();
    void PortWrite(const char* bytes, int n);
    void PortQueuedInput();
    int PortRead(char* buffer, int n);
    bool PortProbe();
    // The driver's error counters of the open port (SerialLink::ErrorCounts).
    PortResult PortErrorCounts(LineErrorCounts& counts);
    void BTConnectClick();
    // The once-a-second check: the probe, then the link's steps with AutoConnect's choice.
    void CheckConnectTimer();
    // The port's descriptor has hung up: the packet being collected is completed, then
    // the check's steps run at once, as its next tick would run them.
    void PortHungUp();
    // Shows what the link reports: the states, the moved port, the tooltip's facts.
    void ConnectLinkHandlers();
    // The port bar's context menu (right click on ComPort or BTConnect): parity and
    // flow control, applied at the next open, and DTR and RTS, at once while open.
    void ConnectPortBarMenu();
    void ShowPortBarMenu(QWidget* source, const QPoint& position);
    void SetLineOptions(const LineOptions& options);
    // ComPort's tooltip: the full path, what the port is, the line choices, what the
    // driver did not take, why a reopen fails. Set only when its text changes.
    void ShowPortToolTip();
    // ComPort's colour and description for the link state, with what the user should
    // know of it: the settings the driver did not take while open, why the reopen fails
    // while reopening (forgotten in any other state).
    void ShowLink(LinkState state);

    // ----- About window (src/app)
    void BtInfoClick();

    // ----- Mode bar (src/app)
    // The data mode of sending and receiving alike: HEX when RBHEX is selected, else
    // ASCII (also when a damaged settings file left neither selected).
    DataMode DataModeNow() const;

    // ----- Receive and log (src/app/receive_view.cpp)
    // The receive side's state, its tick and the log (src/rx/receive_state.h), a child
    // of this window; these handlers hand it the window's choices and show what it holds.
    ReceiveState* rx = nullptr;
    // The entry for one packet, time-stamped when VisTime is ticked; an entry appended to
    // the view and the log file when it passes the filter, or marked after it was
    // (ReceiveState::AddLogLine).
    std::string MakeLogLine(LogDirection direction, const std::string& body);
    bool AddLogLine(const std::string& line, bool marked = false,
                    std::optional<LogEntryRef>* shownAs = nullptr);
    void MarkLogEntry(LogEntryRef entry);
    // The captions of the statistics panel: "Send: n", "Read: n", the read gaps
    // ("MIN_T_W:  n", "MAX_T_W: n", or NA for both before a gap was measured), the byte
    // totals, and PStats's tooltip (line errors since the connection, given-up packets).
    void ShowByteTotals();
    void ShowSendCount();
    void ShowReadCount();
    void ShowReadGaps();
    void ShowStatisticsToolTip();
    // The captions reads changed since they were last shown: once a batch.
    void ShowPendingStatistics();
    void CloseLogFile();
    void RxTimerTimer();
    // Forwards to the receive object, for the port operations and the close.
    bool CompleteLeftPacket();
    void RxPortChanged();
    void WatchLineErrors();
    void TimeOutRxClick(bool up);
    // TimeOutAns := "TimeRX: " rxTimeoutMs.
    void ShowRxTimeout();
    void BTClrStatClick();
    void TrimLog();
    void FlushLogView();
    void BTLogClick();
    void StartStopClick();
    void FiltrLogClick();
    void FiltrLogExit();
    void StartLogClick();

    // ----- Sending (src/app/send_view.cpp; the queue in src/tx)
    // The one send: a command in its two forms (tx/outgoing_command.h) with the current
    // tail. Records it, logs the sent entry, writes the packet and counts the send. With
    // the port closed it shows the open-the-port window instead; a request during a send
    // is dropped.
    void SendCommand(const OutgoingCommand& command);
    // A command the program holds in Windows-1251 (a macro), in the device's encoding.
    void SendPortData(const std::string& command);
    // The text of the command line, encoded from what was typed.
    void SendCommandLine();
    // A line of a command file, its bytes as they are.
    void SendFileLine(const std::string& line);
    // Drops the packets going out and waiting; the port is closing.
    void DropOutgoingPackets();
    void ButtonSendClick();
    // Key handlers of the edit fields return true when they consume the key.
    bool MainStrCmdKeyPress(QKeyEvent& event);
    void MainStrCmdKeyUp(QKeyEvent& event);
    // The text of AddStrCmd with its checksum templates expanded for the command.
    std::string ConvAddStr(const std::string& command);
    void RBASCIIClick();
    void RBHEXClick();
    bool AddStrCmdKeyPress(QKeyEvent& event);
    void AddStrCmdKeyUp(QKeyEvent& event);
    void Str2Click();
    bool LBTailKeyPress(QKeyEvent& event);
    void LBTailExit();
    // The history: its drop-down list, and the start-up and shut-down steps of its file.
    void ReadOldCmd();
    void OpenHistoryDropDown();
    void Str1Click();
    bool FastOldCmdKeyPress(QKeyEvent& event);
    void FastOldCmdKeyUp(QKeyEvent& event);
    void FastOldCmdExit();
    // Both report a file error themselves and then return false. The save writes only a
    // file whose load succeeded.
    bool LoadHistory();
    bool SaveHistory();
    StartupLoad historyLoad;
    // The send side's own state (src/tx/send_state.h), a child of this window.
    SendState* tx = nullptr;

    // ----- Send modes and playback (src/app/send_view.cpp)
    // The send-mode buttons' handlers, run whenever a button becomes selected (by the
    // user or by the settings at start-up): what each mode enables; the periodic one
    // starts the period timer, and none stops it.
    void RBManualClick();
    void RBSelClick();
    void RBAfterAnsClick();
    void RBPeriodClick();
    // Lets only digits and Backspace be typed; true when the key is swallowed.
    bool PeriodTXKeyPress(QKeyEvent& event);
    // The field's editing has ended (Enter, or the focus left it): its text, when it is
    // a number, becomes the period in force.
    void PeriodTXExit();
    // The period timer's tick: the command line or the next file line, once a period.
    // Between ticks that can do something the timer rests (send_view.cpp).
    void TimerPeriodTimer();
    // Enables the period timer; an enabled one goes on as it is.
    void EnablePeriodTimer();
    // The enabled period timer ticks at once: what its rest counted on has changed
    // (the mode, the period in force, the port having opened).
    void WakePeriodTimer();
    // The after-answer step: a completed received packet sends the next command.
    void AfterAnswerStep();
    // The housekeeping tick's duty: with CiklSend ticked in the periodic mode, the
    // period timer is enabled.
    void CyclicRestart();
    // A packet is going out or waits its turn.
    bool PacketOnItsWay() const;
    void ButtonReadFileClick();
    void OldCmdListClick();
    void SendStartClick();
    // Starts or goes on with the playback of the loaded file in the current mode.
    void StartSendCommands();
    // Connects the mode buttons, PeriodTX, the period timer and the file view.
    void ConnectSendModeHandlers();
    // The state of the send modes and the file view (src/tx/send_mode_state.h).
    SendModeState* modes = nullptr;

    // ----- Send on connect (src/app/link_view.cpp)
    // Run after every successful connect, the user's and the automatic reopen's (once
    // its wait has ended): the period timer looks at the open port, and with
    // SendAsReconn ticked the send-on-connect step runs.
    void PortConnected();
    void CheckSendDataAftConnect();

    // ----- Macro library (src/app/macro_view.cpp; state in macros/macro_panel.h)
    MacroPanel macroPanel;
    // Which text of the macros the grid shows: the names unless RbData is selected.
    MacroDisplay DisplayModeNow() const;
    // Shows the list on the panel: the grid, the list's name and the selector with the
    // list selected. An unnamed list is named "[n]" in the store. The current list
    // number stays as it is: callers set it first.
    void ReadListCmd(int list);
    // Copies the panel's texts into the list (callers pass the current one): its name
    // from ListNameEDT, the shown text of every macro from its edit field.
    void WriteListCmd(int list);
    // Copies the panel into the current list and writes the whole library to its file.
    // A failure is reported with the system's text and leaves the old file as it was.
    bool SaveAllLists();
    // The panel's handlers; macro is the number of the button or edit field.
    void ButtonCmdClick(int macro);
    void ButtonCmdHelp(int macro);
    void EditCmdHelp(int macro);
    // The twelve help lines of the macro of the current list into STH1..STH12.
    void ShowMacroHelp(int macro);
    void RBNameClick();
    void RbDataClick();
    void CBListsClick(int index);
    void CBListsDblClick();
    void STListNameDblClick();
    void ListIncClick();
    void ListDecClick();
    void DelListClick();
    // The start-up step of the library's file: read and validated, rebuilt when missing
    // or damaged (the damaged file kept as "CmdConfig.damaged"), then list 1 shown. A
    // file error is reported and returns false.
    bool LoadMacroLibrary();
    // Editor mode and the edit dialogs, which work on macroPanel.editedMacro.
    void EditAllCmdClick();
    void SaveEditTextCmd(int macro);
    void ShowHelpAsFocus(int macro);
    void ShowWindowEdtHelp(int macro);
    void SaveFClick();
    // A right click on a macro button: the small command-edit dialog for that macro.
    void ButtonCmdEditClick(int macro);
    // The macro editor for the macro of the current list, modally; the help panel
    // carries its help lines in, and out into the store (cut to 151) once it closes.
    void RunMacroEditor(int macro);

    // ----- Layout, appearance and settings (src/app)
    // The places of the controls before any resize, taken once by the start-up.
    InitialLayout initialLayout;
    void CaptureInitialLayout();
    // The controls the layout places, found by name once.
    std::map<std::string, QWidget*> layoutControls;
    // Lays the window out for its size as it is now.
    void FormCanResize();
    // "Colors": the next of the six colour presets onto the log and command fields.
    void BTPalitraClick();
    // A reported click of the font-size spinner.
    void SriftClick(bool up);
    // The colours of the log and command fields (MainStrCmd, FastOldCmd, AddStrCmd,
    // OldCmdList, LBTail, MainWindow), kept as their stored values in AppState.
    void ApplyFieldColours(ColourValue background, ColourValue text);
    // The font size of both log views := logFontSize.
    void ApplyLogFontSize();
    // The settings record, all zero until the start-up reads it.
    SettingsRecord settingsRecord;
    // Whether "Cfg" may be written at close: only once its load has run and succeeded.
    StartupLoad settingsLoad;
    // "CfgExtra" as read at start-up: written back with the full port name at close,
    // only if its load succeeded (a missing file is such a load).
    CfgExtra settingsExtra;
    StartupLoad settingsExtraLoad;
    // Reads "Cfg" and applies it, or creates it; a file error is reported and returns
    // false. A failure to read "CfgExtra" is reported and the start-up goes on.
    bool LoadSettings();
    void CheckFontSize();
    // The shut-down's settings step: the record filled from the controls and written,
    // with the full port name beside it. False when a write failed (reported).
    bool SaveSettings();

    // ----- Plot (src/app/help_plot_view.cpp)
    // Shows the plot window (the log view's context menu "Показать график", Ctrl+G).
    void ShowPlot();
    // Every completed received packet, as its bytes, for the plot.
    void FeedPlot(std::string_view packet, DataMode mode);

    // ----- Help and housekeeping (src/app/help_plot_view.cpp; state in help/housekeeping.h)
    // The 10 ms housekeeping tick: the history list's width, the log size limit, the
    // clock, the cyclic restart and the dwell detection. It rests while none of them has
    // anything to do.
    void CustomFunctionsTimer();
    // A duty may have something to do: the tick runs every 10 ms again. The log view
    // calls it for every entry appended, so its size limit is looked at.
    void WakeHousekeeping();
    // The twelve help lines emptied; a help topic (or the general text) shown in them.
    void ClearHelp();
    void ShowHelpTopic(HelpTopic topic);
    void OutHelpHelp();
    // The mouse-move handlers: over the control of a dwell slot (1..13), and over a
    // control or panel that only clears the help.
    void HelpControlMouseMove(int slot);
    void ClearingMouseMove();
    void ConnectHoverHandlers();
    // Wakes the resting tick when a duty gets something to do.
    void ConnectHousekeeping();
    // Connects the handlers of the layout, the appearance controls, the help and the
    // housekeeping tick.
    void ConnectShellHandlers();
    Housekeeping housekeeping;

  signals:
    // The close went through: the shut-down sequence has run and the port is released.
    void Closed();

  protected:
    // The shut-down sequence (src/app/shutdown.cpp).
    void closeEvent(QCloseEvent* event) override;
    // The layout follows every change of the window's size (layout_handlers.cpp).
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Builds every control at its design place (main_window_controls.cpp).
    void CreateControls();
    void CreatePortBar();
    void CreateLogView();
    void CreateModeBar();
    void CreateMacroPanel();
    void CreateTimers();
    // Enables or disables the controls that choose the port and its line.
    void SetPortControlsEnabled(bool enabled);
    // Connects the controls' events to their handlers; each subsystem connects its own.
    void ConnectHandlers();
    void ConnectReceiveHandlers();  // src/rx
    void ConnectSendHandlers();     // src/app/send_view.cpp
    void ConnectMacroHandlers();    // src/macros
    void ConnectPlot();             // src/plot
    // The start-up sequence (startup.cpp).
    void FormCreate();
    // What a close writes before its save prompt (shutdown.cpp); false when a write
    // failed (reported). stopAtFailure ends the writes at a failed history.
    bool WriteWhatNeedsNoAnswer(bool stopAtFailure);
    // Set once a close has failed on a file error: a later close still reports what
    // fails, but goes ahead, so the program can always be ended.
    bool closeFailedBefore = false;
    // The history's file bytes as a close last wrote them: a later close writes the
    // history again only when it has changed since.
    std::string historyWrittenAtClose;
};

#pragma once
// The main window: every control of the four bands, the shared state and the handlers.
// Each subsystem's folder defines the handlers it owns (src/serial/connection.cpp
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
#include "help/hover_help.h"
#include "macros/macro_store.h"
#include "platform/data_mode.h"
#include "platform/log_direction.h"
#include "platform/startup_load.h"
#include "rx/log_stream_view.h"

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
enum class MacroDisplay;
struct OutgoingCommand;
class TFormEditCmd;
class TFormEditHelpCmd;
class TInfo;
class TOpenPortError;
class TPlot;
struct SendModeState;
struct SendState;
class TSave;
enum class LinkState;

constexpr int kMacroCount = 48;
constexpr const char* kSystemPortListRoot = "/sys/class/tty";
constexpr int kHelpLineCount = 12;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the controls and runs the start-up sequence; the port list is read from
    // portListRoot (tests point it at a tree of their own).
    explicit TForm1(std::string portListRoot = kSystemPortListRoot, QWidget* parent = nullptr);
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

    // ----- Serial link (src/serial)
    // Where the port list is read from: the tty class, which also decides which devices
    // may be opened as ports.
    std::string portListRoot;
    // Where the device nodes and udev's stable names of adapters are.
    std::string portDevRoot = "/dev";
    std::string portByIdRoot = "/dev/serial/by-id";
    PortTree PortTreeNow() const;
    void ScanPorts();
    void BTRescanClick();
    // Opens the port chosen in the port bar with its line settings: Ok, or why not.
    PortResult OpenPort();
    // The device path for the text of ComPort, in the file system's encoding.
    std::string PortDevicePath() const;
    void ClosePort();
    void PortWrite(const char* bytes, int n);
    void PortQueuedInput();
    int PortRead(char* buffer, int n);
    bool PortProbe();
    // The driver's error counters of the open port (SerialPort::ErrorCounts).
    PortResult PortErrorCounts(LineErrorCounts& counts);
    // The one stand-in for the device's counters, for tests (a pseudo-terminal keeps
    // none): when set, PortErrorCounts asks it instead of the port.
    std::function<PortResult(LineErrorCounts&)> errorCountsSource;
    void BTConnectClick();
    void CheckConnectTimer();
    // The check's steps after its probe, ok being the probe's result: the colours, the
    // close of a dead port and, with AutoConnect ticked, the reopen.
    void LinkCheckSteps(bool ok);
    // Runs once a reopened port has had its settling time: the step after a connection.
    void ReopenSettled();
    // Counts the settling time after an automatic reopen (single-shot); stopped when the
    // port closes or the user connects, so a settled step always belongs to the open port.
    QTimer* reopenSettle = nullptr;
    // How long a reopened device is given to come up (a board that restarts at the open)
    // before the step after a connection.
    static constexpr int kReopenSettleMs = 2000;
    // The port's descriptor has hung up: the packet being collected is completed, then
    // the check's steps run at once, as its next tick would run them.
    void PortHungUp();
    // Before a reopen: puts into ComPort the port that is now the adapter last opened
    // (under a new number after a replug); false while that adapter is away.
    bool ChooseReopenPort();
    // After an open: asks the driver for low latency when the adapter's timer would split
    // packets at TimeRX, and notes it for the tooltip when that does not help.
    void LowerLatency(const std::string& ttyName);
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

    // ----- Receive and log (src/rx)
    // Empties line and starts it with the time stamp when VisTime is ticked: of the time
    // given, or of now.
    void BeginLogLine(std::string& line, LogDirection direction,
                      std::optional<QTime> time = std::nullopt);
    // The entry for one packet: the body, preceded by the time stamp when VisTime is ticked.
    std::string MakeLogLine(LogDirection direction, const std::string& body);
    // Appends an entry that passes the filter to the view and hands it to the log file.
    // A marked entry is marked in the view only (the file's format has no room for it).
    // shownAs, when given, is set to the entry in the view, or to none when the filter
    // dropped it. Returns false when writing the log file failed (the failure is already
    // reported).
    bool AddLogLine(const std::string& line, bool marked = false,
                    std::optional<LogEntryRef>* shownAs = nullptr);
    // Marks an entry in the view after it was appended, as AddLogLine marks one.
    void MarkLogEntry(LogEntryRef entry);
    // StaticText3 := "TX: " txTotalBytes " RX: " rxTotalBytes.
    void ShowByteTotals();
    // The captions of the statistics panel: "Send: n", "Read: n", and the read gaps
    // ("MIN_T_W:  n", "MAX_T_W: n", or NA for both before a gap was measured).
    void ShowSendCount();
    void ShowReadCount();
    void ShowReadGaps();
    // PStats's tooltip: the line errors since the connection and the given-up packets.
    void ShowStatisticsToolTip();
    // Shows the captions that reads changed since they were last shown; the log view's
    // batch draw calls it, so they change at most once a batch.
    void ShowPendingStatistics();
    void CloseLogFile();

    // The receive tick of RxTimer: reads what waits into rxBuffer and completes packets.
    void RxTimerTimer();
    // Reads at most count waiting bytes, bounded by the free space of rxBuffer; returns
    // how many came.
    int ReadComInBufRx(uint32_t count);
    // The completion after a read of the tick (bytesCame: the read took some in); false
    // when logging failed.
    bool ReceiveRound(bool bytesCame, int32_t now);
    // A read of the tick: what waits, as much as rxBuffer has room for, read at once
    // (the read never waits, so no count is asked first); bytes that came count as a
    // read, with the gap since the previous read at the week-clock time now. Returns
    // how many came.
    int ReadWaitingBytes(int32_t now);
    // Completes the buffered packet: renders, stamps and logs it, then, when the answer
    // may drive sending, runs the after-answer step. False when logging it failed
    // (already reported); the tick then ends there.
    // stamp: when the tick that completes it would have run, for a packet whose
    // completion was left to the next event (else now).
    bool ReadBufRxInLog(bool force, bool answerDrivesSending = true,
                        std::optional<QTime> stamp = std::nullopt);
    // A packet left to complete later (ReceiveState::deferred): completed as the tick
    // that would have come after its read would have completed it, once the week-clock
    // time now is past that tick (bytes that came before it would have woken the port
    // watch sooner) or has fallen back; until then it stays left. An inactivity time
    // raised meanwhile starts the ticks again instead, to wait it out. A tick that goes on
    // to read, or a send whose take-in finds bytes, forgets it after this: what it reads
    // joins the packet as at that tick. False when logging it failed.
    bool SettleDeferredPacket(int32_t now);
    // Completes a packet left for later at once, as at the close, when no tick follows.
    // False when logging it failed (reported).
    bool CompleteLeftPacket();
    // Before a send's purge: reads what waits in the port and completes it as received
    // entries, as the tick would, without the after-answer step. False when logging
    // failed (already reported).
    bool TakeInBeforePurge();
    // The port operations call this after every open and close of the port, so the
    // receive timer watches the current device while it rests.
    void RxPortChanged();
    // The line's error counters (line_error_watch.cpp), after every open and close of the
    // port: an open takes the driver's counts as the zero point, or learns that it keeps
    // none and then does not ask it again; a close forgets them. PStats's tooltip shows
    // the counts since the connection while there are any.
    void WatchLineErrors();
    // For the receive tick, after each read of bytes: reads the counters once, shows them
    // when they changed, and answers whether one rose since the last call. False, with
    // no question to the driver, while none are watched.
    bool LineErrorsRose();
    // The counts since the connection; nothing while none are watched.
    std::optional<LineErrorTally> lineErrors;
    // A counter rose while the packet being collected came in: its entry is marked.
    bool rxEntryMarked = false;
    // The received entry being composed; kept, so a stream composes its entries
    // without allocating.
    std::string rxEntry;
    void TimeOutRxClick(bool up);
    // TimeOutAns := "TimeRX: " rxTimeoutMs.
    void ShowRxTimeout();
    void BTClrStatClick();

    // The size limit of the log view, run by the housekeeping tick.
    void TrimLog();
    // Draws the entries gathered since the last batch (the log file has them already).
    void FlushLogView();
    void BTLogClick();
    void StartStopClick();
    void FiltrLogClick();
    void FiltrLogExit();

    void StartLogClick();
    // Writes the entry to the log file at once while recording; false when the write
    // failed (reported, and recording paused).
    bool WriteLogFileLine(const std::string& line);

    // The receive side's own state (src/rx/receive_state.h), a child of this window.
    struct ReceiveState;
    ReceiveState* rx = nullptr;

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

    // ----- Send on connect (src/serial)
    // Run after every successful connect, the user's and the automatic reopen's (once
    // its wait has ended): the period timer looks at the open port, and with
    // SendAsReconn ticked the send-on-connect step runs.
    void PortConnected();
    void CheckSendDataAftConnect();

    // ----- Macro library (src/macros)
    // The 100 lists; all zero until the load at start-up fills them.
    MacroStore macros;
    // The accessors of the edit dialogs (Windows-1251 texts); the setters cut the text
    // to its field (51 characters for a name, 251 for a command line).
    std::string GetMacroName(int list, int macro) const;
    std::string GetMacroData(int list, int macro) const;
    void SetMacroName(int list, int macro, std::string_view text);
    void SetMacroData(int list, int macro, std::string_view text);
    int CurrentListNumber() const;
    // Which text of the macros the grid shows: the names unless RbData is selected.
    MacroDisplay DisplayModeNow() const;
    // Shows the list on the panel: the grid, the list's name and the selector with the
    // list selected. An unnamed list is named "[n]" in the store. The current list
    // number stays as it is: callers set it first.
    void ReadListCmd(int list);
    // Copies the panel's texts into the list (callers pass the current one): its name
    // from ListNameEDT, the shown text of every macro from its edit field.
    void WriteListCmd(int list);
    // Empties the list's name and every text of its macros.
    void ClrListCmd(int list);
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
    // Whether the file may be written: only after its load (or rebuild) succeeded.
    StartupLoad macrosLoad;
    // Editor mode (macro_editing.cpp). The macro the edit dialogs work on: the one whose
    // edit field changed or was double-clicked last, or whose button was right-clicked.
    int editedMacro = 0;
    void EditAllCmdClick();
    void SaveEditTextCmd(int macro);
    void ShowHelpAsFocus(int macro);
    void ShowWindowEdtHelp(int macro);
    void SaveFClick();
    // A right click on a macro button: the small command-edit dialog for that macro.
    void ButtonCmdEditClick(int macro);
    // The user's edits into the current list; a text that differs from the stored one
    // (after the cut to its field) is recorded in macrosChanged.
    void StoreEditedText(int macro, MacroDisplay which, const QString& text);
    void StoreTypedListName(int list);
    // The macro editor for the macro of the current list, modally; the help panel
    // carries its help lines in, and out into the store (cut to 151) once it closes.
    void RunMacroEditor(int macro);
    void StoreHelpFromPanel(int macro);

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

    // ----- Plot (src/plot)
    // Shows the plot window (the log view's context menu "Показать график", Ctrl+G).
    void ShowPlot();
    // Every completed received packet, as its bytes, for the plot.
    void FeedPlot(std::string_view packet, DataMode mode);

    // ----- Help and housekeeping (src/help)
    // The 10 ms housekeeping tick: the history list's width, the log size limit, the
    // clock, the cyclic restart and the dwell detection. It rests while none of them has
    // anything to do (housekeeping.cpp).
    void CustomFunctionsTimer();
    // A duty may have something to do: the tick runs every 10 ms again. The log view
    // calls it for every entry appended, so its size limit is looked at.
    void WakeHousekeeping();
    // The second the clock shows, in seconds since the epoch.
    qint64 clockSecond = -1;
    // The twelve help lines emptied; a help topic (or the general text) shown in them.
    void ClearHelp();
    void ShowHelpTopic(HelpTopic topic);
    void OutHelpHelp();
    // The mouse-move handlers: over the control of a dwell slot (1..13), and over a
    // control or panel that only clears the help (hover_handlers.cpp).
    void HelpControlMouseMove(int slot);
    void ClearingMouseMove();
    void ConnectHoverHandlers();
    // Wakes the resting tick when a duty gets something to do.
    void ConnectHousekeeping();
    // Connects the handlers of the layout, the appearance controls, the help and the
    // housekeeping tick.
    void ConnectShellHandlers();
    HoverDwell hover;
    bool housekeepingResting = false;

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
    // The steps of OpenPort that choose, open and configure the device.
    PortResult OpenPortDevice();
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

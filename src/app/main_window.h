#pragma once
// The main window: the controls of the four bands, their handlers and the operations run
// on the window. State and decisions live in the subsystems' objects; each view file of
// src/app shows one of them (the steps between the view files: app/view_steps.h).
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/appearance.h"
#include "app/layout.h"
#include "app/window_files.h"
#include "help/housekeeping.h"
#include "macros/macro_panel.h"
#include "platform/data_mode.h"
#include "platform/log_direction.h"
#include "rx/log_stream_view.h"
#include "serial/tty_class.h"

class QCheckBox;
class QComboBox;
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
enum class PortResult;
struct LineOptions;
class SerialLink;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    // Builds the controls and runs the start-up; the port list is read from portListRoot.
    explicit TForm1(std::string portListRoot = kTtyClassRoot, QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows created after this one, reached by the handlers that show them.
    TFormEditHelpCmd* FormEditHelpCmd = nullptr;
    TSave* Save = nullptr;
    TInfo* Info = nullptr;
    TFormEditCmd* FormEditCmd = nullptr;
    TOpenPortError* OpenPortError = nullptr;
    // The plot window is made the first time it is shown (MakePlot, given by whoever owns
    // it): until then the program holds neither its chart nor its controls. Null before.
    TPlot* Plot = nullptr;
    std::function<TPlot*()> MakePlot;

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

    // ----- The link (src/serial/serial_link.h), shown by link_view.cpp
    SerialLink* link = nullptr;
    bool PortOpen() const;
    void ScanPorts();
    void BTRescanClick();
    PortResult OpenPort();
    void ClosePort();
    void PortWrite(const char* bytes, int n);
    void PortQueuedInput();
    void BTConnectClick();
    void CheckConnectTimer();
    void SetLineOptions(const LineOptions& options);
    // After every successful connect: the period timer, and the send-on-connect step.
    void PortConnected();
    void CheckSendDataAftConnect();

    void BtInfoClick();
    // HEX when RBHEX is selected, else ASCII (also when neither is).
    DataMode DataModeNow() const;

    // ----- Receive and log (src/rx/receive_state.h), shown by receive_view.cpp
    ReceiveState* rx = nullptr;
    std::string MakeLogLine(LogDirection direction, const std::string& body);
    bool AddLogLine(const std::string& line, bool marked = false,
                    std::optional<LogEntryRef>* shownAs = nullptr);
    void MarkLogEntry(LogEntryRef entry);
    void ShowByteTotals();
    void ShowSendCount();
    void ShowStatisticsToolTip();
    void ShowPendingStatistics();
    void CloseLogFile();
    void RxTimerTimer();
    bool CompleteLeftPacket();
    void RxPortChanged();
    void WatchLineErrors();
    void TimeOutRxClick(bool up);
    void ShowRxTimeout();
    void BTClrStatClick();
    void TrimLog();
    void FlushLogView();
    void BTLogClick();
    void StartStopClick();
    void FiltrLogClick();
    void FiltrLogExit();
    void StartLogClick();

    // ----- Sending (src/tx/send_state.h, send_mode_state.h), shown by send_view.cpp
    SendState* tx = nullptr;
    SendModeState* modes = nullptr;
    // The one send; with the port closed it shows the open-the-port window instead.
    void SendCommand(const OutgoingCommand& command);
    void SendPortData(const std::string& command);  // a macro, held in Windows-1251
    void SendCommandLine();
    void SendFileLine(const std::string& line);  // its bytes as they are
    void DropOutgoingPackets();
    void ButtonSendClick();
    // Key handlers of the edit fields return true when they consume the key.
    bool MainStrCmdKeyPress(QKeyEvent& event);
    void MainStrCmdKeyUp(QKeyEvent& event);
    std::string ConvAddStr(const std::string& command);
    void RBASCIIClick();
    void RBHEXClick();
    bool AddStrCmdKeyPress(QKeyEvent& event);
    void AddStrCmdKeyUp(QKeyEvent& event);
    void Str2Click();
    bool LBTailKeyPress(QKeyEvent& event);
    void LBTailExit();
    void ReadOldCmd();
    void OpenHistoryDropDown();
    void Str1Click();
    bool FastOldCmdKeyPress(QKeyEvent& event);
    void FastOldCmdKeyUp(QKeyEvent& event);
    void FastOldCmdExit();
    void RBManualClick();
    void RBSelClick();
    void RBAfterAnsClick();
    void RBPeriodClick();
    bool PeriodTXKeyPress(QKeyEvent& event);
    void PeriodTXExit();
    void TimerPeriodTimer();
    void WakePeriodTimer();
    void AfterAnswerStep();
    void CyclicRestart();
    bool PacketOnItsWay() const;
    void ButtonReadFileClick();
    void OldCmdListClick();
    void SendStartClick();
    void StartSendCommands();

    // ----- Macro library (src/macros/macro_panel.h), shown by macro_view.cpp
    MacroPanel macroPanel;
    MacroDisplay DisplayModeNow() const;
    void ReadListCmd(int list);
    void WriteListCmd(int list);
    bool SaveAllLists();
    // The panel's handlers; macro is the number of the button or edit field.
    void ButtonCmdClick(int macro);
    void ButtonCmdHelp(int macro);
    void EditCmdHelp(int macro);
    void RBNameClick();
    void RbDataClick();
    void CBListsClick(int index);
    void CBListsDblClick();
    void STListNameDblClick();
    void ListIncClick();
    void ListDecClick();
    void DelListClick();
    void EditAllCmdClick();
    void SaveFClick();
    void ButtonCmdEditClick(int macro);
    void SaveEditTextCmd(int macro);
    void ShowHelpAsFocus(int macro);
    void ShowWindowEdtHelp(int macro);
    void RunMacroEditor(int macro);

    // ----- Layout, appearance and settings
    InitialLayout initialLayout;
    std::map<std::string, QWidget*> layoutControls;
    WindowFiles files;
    void FormCanResize();
    void BTPalitraClick();
    void SriftClick(bool up);
    void ApplyFieldColours(ColourValue background, ColourValue text);
    void ApplyLogFontSize();

    // ----- Plot, help and housekeeping (help/housekeeping.h), help_plot_view.cpp
    void ShowPlot();
    void FeedPlot(std::string_view packet, DataMode mode);
    void CustomFunctionsTimer();
    void WakeHousekeeping();
    void ClearHelp();
    void OutHelpHelp();
    void HelpControlMouseMove(int slot);
    void ClearingMouseMove();
    Housekeeping housekeeping;

  signals:
    // The close went through: the shut-down sequence has run and the port is released.
    void Closed();

  protected:
    void closeEvent(QCloseEvent* event) override;    // the shut-down sequence
    void resizeEvent(QResizeEvent* event) override;  // the layout follows the size

  private:
    void CreateControls();
    void ConnectHandlers();
    void FormCreate();
};

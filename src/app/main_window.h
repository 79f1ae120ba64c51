#pragma once
// The main window: every control of the four bands, the shared state and the handlers.
// Each subsystem's folder defines the handlers it owns (src/serial/connection.cpp
// defines BTConnectClick, and so on); this header only declares them, grouped the same
// way.
#include <QWidget>
#include <array>

#include "app/app_state.h"
#include "rx/log_line.h"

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
class TInfo;
class TOpenPortError;

constexpr int kMacroCount = 48;
constexpr int kHelpLineCount = 12;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and runs the start-up sequence.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The windows created after this one, reached by the handlers that show them.
    TInfo* Info = nullptr;
    TOpenPortError* OpenPortError = nullptr;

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
    QPlainTextEdit* MainWindow;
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
    // Where the port list is read from; tests point it at a tree of their own.
    std::string portListRoot = "/sys/class/tty";
    void ScanPorts();
    void BTRescanClick();
    bool OpenPort();
    void ClosePort();
    void PortWrite(const char* bytes, int n);
    void PortQueuedInput();
    int PortRead(char* buffer, int n);
    bool PortProbe();
    void BTConnectClick();
    void CheckConnectTimer();
    // The send-on-connect step; runs after each successful connection.
    void CheckSendDataAftConnect();

    // ----- About window (src/app)
    void BtInfoClick();

    // ----- Receive and log (src/rx)
    // The entry for one packet: the body, preceded by the time stamp when VisTime is ticked.
    std::string MakeLogLine(LogDirection direction, const std::string& body);
    // Appends an entry that passes the filter to the view and hands it to the log file.
    // Returns false when writing the log file failed (the failure is already reported).
    bool AddLogLine(const std::string& line);
    // StaticText3 := "TX: " txTotalBytes " RX: " rxTotalBytes.
    void ShowByteTotals();
    void CloseLogFile();

    // ----- Sending (src/tx)
    // Declarations of the send subsystem go here.

protected:
    // The shut-down sequence (src/app/shutdown.cpp).
    void closeEvent(QCloseEvent* event) override;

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
    void ConnectSendHandlers();     // src/tx
    // The start-up sequence (startup.cpp).
    void FormCreate();
};

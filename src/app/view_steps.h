#pragma once
// The steps the window's construction, start-up and close run in its view files: each
// view connects its own controls, and the files are loaded and saved by the view that
// shows them. A load or save reports a file error itself and then returns false.
class TForm1;

// The handlers of each view, connected once by the constructor.
void ConnectLinkHandlers(TForm1& form);
void ConnectPortBarMenu(TForm1& form);
void ConnectReceiveHandlers(TForm1& form);
void ConnectSendHandlers(TForm1& form);
// The send modes and the command-file playback, connected by ConnectSendHandlers.
void ConnectSendModeHandlers(TForm1& form);
void ConnectMacroHandlers(TForm1& form);
void ConnectPlot(TForm1& form);
// The layout, the appearance controls, the help and the housekeeping tick.
void ConnectShellHandlers(TForm1& form);
void ConnectHoverHandlers(TForm1& form);
// Wakes the resting housekeeping tick when a duty gets something to do.
void ConnectHousekeeping(TForm1& form);

// The places of the controls before any resize, taken once by the start-up.
void CaptureInitialLayout(TForm1& form);
// Reads "Cfg" and applies it, or creates it; a failure to read "CfgExtra" is reported
// and the start-up goes on.
bool LoadSettings(TForm1& form);
void CheckFontSize(TForm1& form);
// The settings record filled from the controls and written, with the full port name
// beside it.
bool SaveSettings(TForm1& form);
bool LoadHistory(TForm1& form);
// Writes only a file whose load succeeded.
bool SaveHistory(TForm1& form);
// The library's file read and validated, rebuilt when missing or damaged (the damaged
// file kept as "CmdConfig.damaged"), then list 1 shown.
bool LoadMacroLibrary(TForm1& form);

#pragma once
// The folder the program works in: its files (settings, history, macro library, log
// files) lie in the current folder. Started from a shell that is the folder the user is
// in; started from the desktop menu it is the data folder, so the files never scatter in
// the home folder.
#include <QString>

// The data folder: $XDG_DATA_HOME/quillon, or ~/.local/share/quillon when XDG_DATA_HOME
// is unset, empty or not an absolute path (as the XDG base directory rules say). Empty
// when neither gives an absolute path.
QString DesktopWorkFolder(const QString& xdgDataHome, const QString& home);

// Makes the folder the current one; with create, a missing folder (and its parents) is
// made first, readable by its owner only. Returns an empty text, or the reason in
// words: the folder's name and the system's text for the error.
QString EnterWorkFolder(const QString& folder, bool create);

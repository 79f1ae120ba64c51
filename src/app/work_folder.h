#pragma once
// The folder the program works in: its files (settings, history, macro library, log
// files) lie in the current folder. Started from a shell that is the folder the user is
// in; started from the desktop menu it is the data folder, so the files never scatter in
// the home folder.
#include <QByteArray>
#include <QString>
#include <string_view>

#include "platform/unique_fd.h"

// Paths as the system has them, in bytes, and as text: UTF-8 decoded, and every byte
// that is not part of valid UTF-8 (a folder named on an old system in Windows-1251 or
// Latin-1) kept as a character of its own (U+DC80 to U+DCFF), so that the path comes
// back byte for byte. The plain text conversions would replace such bytes and lose the
// folder.
QString DecodePath(std::string_view bytes);
QByteArray EncodePath(const QString& path);

// The data folder: $XDG_DATA_HOME/quillon, or ~/.local/share/quillon when XDG_DATA_HOME
// is unset, empty or not an absolute path (as the XDG base directory rules say). Empty
// when neither gives an absolute path.
QString DesktopWorkFolder(const QString& xdgDataHome, const QString& home);

// Makes the data folder the current one, made first when missing; the reason in words
// when it cannot be, also when neither variable gives an absolute path to find it by.
QString EnterDesktopWorkFolder(const QString& xdgDataHome, const QString& home);

// Makes the folder the current one; with create, a missing folder (and its parents) is
// made first, readable by its owner only. Returns an empty text, or the reason in
// words: the folder's name and the system's text for the error.
QString EnterWorkFolder(const QString& folder, bool create);

// The current folder, claimed for this program while the object lives: two programs in
// one folder each write the files whole at their own saves, so what one saved the other
// replaces unseen. The claim is an advisory lock on the folder itself (no file of its
// own is left behind), held until the object is destroyed or the process ends.
class WorkFolderClaim {
  public:
    // Claims the current folder. A folder that cannot be locked at all (one this user
    // may not read, a file system without locks) counts as nobody else's.
    static WorkFolderClaim Take();

    // Another program held the folder when the claim was taken.
    bool HeldElsewhere() const { return heldElsewhere; }

  private:
    UniqueFd folder;
    bool heldElsewhere = false;
};

#pragma once
// The program's name and version, as every window and the application object show them.
#include <QString>

inline QString ProgramVersion() {
    return QStringLiteral("1.09");
}

// "Quillon v1.09": the main window's title and the About window's heading.
inline QString ProgramTitle() {
    return QStringLiteral("Quillon v") + ProgramVersion();
}

#pragma once
// The fixed colours of the program, each named once: the link colours of the port field,
// the yellow of a field that holds a setting away from its default, the
// macro being edited, the help lines' cream.
#include <QColor>

inline QColor LinkOpenColour() {
    return {0, 255, 0};  // lime
}
inline QColor LinkLostColour() {
    return {255, 0, 0};  // red
}
inline QColor ReopenFailedColour() {
    return {255, 255, 0};  // yellow
}
inline QColor NoticeColour() {
    return {255, 255, 0};  // yellow
}
// The edit field of the macro open in the macro editor.
inline QColor EditedMacroColour() {
    return {0, 255, 0};  // lime
}
inline QColor HelpLineColour() {
    return {255, 251, 240};  // cream
}

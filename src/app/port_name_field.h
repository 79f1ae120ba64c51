#pragma once
// The port box takes a port name only as one line. The full name is kept on a line of
// the settings companion file, where a line break would start a line of its own (one
// that could choose settings the user never chose); a NUL cannot stand in a device
// path at all.
#include <QString>

class QComboBox;
class QWidget;

// What the user is told when an edit of the port box is refused.
QString PortNameRefusedText();

// An edit by the user (a paste, a drop, an input method's text) that would put a line
// feed, a carriage return or a NUL into the box is undone at once and reported in a
// message box over parent. Text the program sets is not checked here.
void RefuseLineBreaksInPortName(QComboBox* port, QWidget* parent);

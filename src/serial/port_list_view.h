#pragma once
// The drop-down list of ComPort: each item's text is the path the field takes and the
// open uses; the list shows what the port is beside it, and opens as wide as its lines.
#include <QString>
#include <Qt>

class QComboBox;

// The item data that holds what the list shows beside the path.
constexpr int kPortDetailsRole = Qt::UserRole + 1;

// The line the list shows for a port: the path, then its details two blanks apart, as in
// "/dev/ttyUSB0  FTDI FT232R USB UART  A50285BI"; the bare path when nothing is known.
QString PortListLine(const QString& path, const QString& details);

// Makes the combo box's list show each item's details after its text.
void ShowPortDetailsInList(QComboBox* combo);
// Widens the list to its longest line (never narrower than it was made).
void FitPortListWidth(QComboBox* combo);

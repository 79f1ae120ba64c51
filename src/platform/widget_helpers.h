#pragma once
// Small helpers for the conventions the windows share: tags, fonts given in points of a
// 96-dpi screen, background colours, the selected item of an editable combo box.
#include <QColor>
#include <QFont>

class QComboBox;
class QWidget;

// The tag: a small number a control carries for its handlers.
void SetTag(QWidget* widget, int tag);
int Tag(const QWidget* widget);

// Font sizes are given in points of a 96-dpi screen: 8 points are 11 pixels high. Fonts
// are set in pixels so the design positions hold on any screen.
constexpr int kDesignFontPoints = 8;  // the windows' own font
int PointsToPixels(int points);
QFont DesignFont(int points, bool bold = false);

void SetBackground(QWidget* widget, const QColor& colour);
QColor Background(const QWidget* widget);
void SetTextColour(QWidget* widget, const QColor& colour);
// The window's own background: the system button-face colour.
QColor ButtonFaceColour();
QColor WindowColour();

// A tooltip that shows the text exactly as it stands: Qt would take a text that looks
// like markup (a command line "<b>AT</b>") as rich text.
QString LiteralToolTip(const QString& text);

// The index of the item the combo box shows, or -1 when its text was typed and matches
// no item (as an editable combo box of the classic toolkit reports it).
int SelectedItem(const QComboBox* combo);
// Selects an item by index; -1 or an index beyond the list selects none and empties
// the text.
void SelectItem(QComboBox* combo, int index);

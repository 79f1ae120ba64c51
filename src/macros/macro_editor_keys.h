#pragma once
// The keys of the macro editor dialog as a plain rule. The fields stand in one order:
// CmdName, CmdData, help fields 1 to 12. Enter steps forward and closes the dialog from
// the last field; Backspace in an empty field steps back. No other key has a rule.

// The position of a field in that order: 0 CmdName, 1 CmdData, 2..13 help fields 1..12.
constexpr int kCmdNameField = 0;
constexpr int kCmdDataField = 1;
constexpr int kFirstHelpField = 2;
constexpr int kLastEditorField = kFirstHelpField + 11;

// The character codes that have a rule.
constexpr char kEnterChar = 13;
constexpr char kBackspaceChar = 8;

struct EditorKeyStep {
    int focusTo = -1;       // the field that takes the focus, -1 for none
    bool consumed = false;  // the key goes no further
    bool closes = false;    // the dialog closes
};

// What a key typed into `field` does; `fieldEmpty` is whether the field held no text
// before the key.
EditorKeyStep EditorKeyRule(int field, char key, bool fieldEmpty);

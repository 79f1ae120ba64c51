#include "macros/macro_editor_keys.h"

EditorKeyStep EditorKeyRule(int field, char key, bool fieldEmpty) {
    EditorKeyStep step;
    if (key == kEnterChar) {
        step.consumed = true;
        if (field == kLastEditorField) {
            step.closes = true;
        } else {
            step.focusTo = field + 1;
        }
    } else if (key == kBackspaceChar && fieldEmpty && field != kCmdNameField) {
        // Not consumed: the empty field has nothing the Backspace could delete.
        step.focusTo = field - 1;
    }
    return step;
}

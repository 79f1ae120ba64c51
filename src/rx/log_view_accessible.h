#pragma once
// What screen readers and other assistive tools read from the log view: a read-only,
// multi-line text with its text, caret, selection and the place of each character in
// sight, through Qt's accessible text interface, as they read a text editor's.
class LogStreamView;

// Makes the accessibility framework describe every LogStreamView this way (once).
void InstallLogViewAccessibility();

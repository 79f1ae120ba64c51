#pragma once
// Qt's own texts (the edit fields' context menus, the file dialog, the buttons of message
// boxes) in Russian, the language of the window's captions, whatever the locale: a window
// that mixes a Russian caption with an English "Cancel" reads as broken. The command
// line's help stays English, as the options' descriptions are.
#include <QString>

class QCoreApplication;

// The file of Qt's Russian texts: qtbase_ru.qm in Qt's translations folder (Debian
// package qt6-translations-l10n).
QString QtTranslationFile();

// Installs Qt's Russian texts into the application, for as long as it runs. False when
// the file cannot be loaded; Qt's texts then stay English and the program works on.
bool InstallQtTranslation(QCoreApplication& application);

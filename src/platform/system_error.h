#pragma once
// The system's own text for an error number, as the message boxes show it.
#include <QString>

QString SystemErrorText(int error);

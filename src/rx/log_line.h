#pragma once
// Log entries: the direction of an entry and how its text is composed.
#include <string>

enum class LogDirection { TX, RX };

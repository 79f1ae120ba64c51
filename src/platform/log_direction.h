#pragma once
// The direction of a log entry: sent to the device or received from it.

enum class LogDirection { TX, RX };

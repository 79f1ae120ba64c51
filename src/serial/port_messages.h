#pragma once
// What the user is told when a port cannot be opened or none is found.
#include <QString>

#include "serial/open_failure.h"

// The reason for a failed open, one line: the device missing, held by another program
// (with the holders' names and process ids when known), not permitted (with the group
// that grants access and how to join it), and so on. Empty for PortResult::Ok.
QString OpenFailureReason(const OpenFailure& failure);

// The message of a failed connect: the fixed text, then the reason on a line of its own.
QString OpenFailedMessage(const OpenFailure& failure);

// Why a reopen is not even tried: the adapter last opened, at devicePath then, is
// nowhere to be found (another adapter may have taken its number).
QString AdapterAwayReason(const std::string& devicePath);

// The second message of a rescan that finds no port: where serial devices appear.
QString NoPortsFoundText();

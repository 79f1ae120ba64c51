#pragma once
// The fixed texts of the help panel: the general text shown at start-up and the
// thirteen topics of the controls that have one, twelve lines each, in UTF-8.
#include <array>
#include <cstddef>

constexpr int kHelpTopicLines = 12;
// The help lines of the main window, STH1..STH12, which show a topic.
constexpr int kHelpLineCount = kHelpTopicLines;
using HelpLines = std::array<const char*, kHelpTopicLines>;

// The general text, then the topics in the order of their controls' slots (1..13).
enum class HelpTopic {
    Help,
    Connect,       // BTConnect
    Rescan,        // BTRescan
    AutoConnect,   // AutoConnect
    TimeRX,        // TimeOutAns
    Filtr,         // FiltrLog
    ModeManual,    // RBManual
    ModeSel,       // RBSel
    ModeAfterAns,  // RBAfterAns
    ModePeriod,    // RBPeriod
    ForConnect,    // SendAsReconn
    Consol,        // MainStrCmd
    AddConsol,     // AddStrCmd
    CiklSend,      // CiklSend
};
constexpr int kHelpTopicCount = 14;
constexpr int kHoverSlotCount = 13;

const HelpLines& HelpTopicLines(HelpTopic topic);
// The topic of the control in dwell slot 1..13.
HelpTopic TopicOfSlot(int slot);

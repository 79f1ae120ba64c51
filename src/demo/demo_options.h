#pragma once
// The demo program's command line, read by one plain function.
#include <cstdint>
#include <string>
#include <vector>

#include "demo/demo_protocols.h"

constexpr const char* kDemoLinkPath = "/tmp/ttyQuillonDemo";

struct DemoOptions {
    DemoMode mode = DemoMode::At;
    std::string linkPath = kDemoLinkPath;
    uint8_t modbusAddress = 1;
};

struct DemoCommandLine {
    DemoOptions options;
    bool showHelp = false;
    std::string error;  // empty when the arguments were understood
};

// The arguments after the program's name.
DemoCommandLine ParseDemoOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string DemoUsage();

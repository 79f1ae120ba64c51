#pragma once
// The demo device's end of the line: a pseudo-terminal behind a stable symbolic link,
// which a program opens as it opens /dev/ttyUSB0. Unplugging closes the pseudo-terminal
// (the program's descriptor is hung up, as when an adapter is pulled) and points the
// link at a name that never exists; plugging back makes a new one behind the same link.
#include <string>
#include <string_view>

class DemoPort {
  public:
    // Plugs in at once. Refuses (throws std::runtime_error) to replace anything at
    // linkPath but a symbolic link, so a mistyped path never removes a file.
    explicit DemoPort(std::string linkPath);
    // Unplugs and removes the link.
    ~DemoPort();
    DemoPort(const DemoPort&) = delete;
    DemoPort& operator=(const DemoPort&) = delete;

    const std::string& LinkPath() const { return linkPath; }
    // The pseudo-terminal the link points at now; empty while unplugged.
    const std::string& DevicePath() const { return devicePath; }
    bool IsPlugged() const { return master >= 0; }
    // The descriptor to wait on for bytes from the program; -1 while unplugged.
    int Descriptor() const { return master; }

    void Unplug();
    // Throws std::runtime_error when no pseudo-terminal can be made.
    void PlugBack();

    // What the program has sent, without waiting; empty when nothing waits.
    std::string Read();
    // Sends to the program what the line takes now; the rest is dropped, as a device
    // talking to a port nobody reads loses it. Nothing while unplugged.
    void Write(std::string_view bytes);
    // Drops what the program has not read when it is more than a few sentences, so a
    // program that connects late is not handed minutes of old data.
    void DropStaleInput();

  private:
    void PointLinkAt(const std::string& target);
    void CloseEnds();

    std::string linkPath;
    std::string devicePath;
    int master = -1;
    // Kept open while plugged: the terminal lives on between the program's opens, and
    // its settings and unread bytes stay as they are.
    int slave = -1;
    unsigned generation = 0;
};

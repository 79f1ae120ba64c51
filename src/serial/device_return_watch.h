#pragma once
// Notices the moment a device node may have come back: an adapter plugged in again, a
// stable link made anew. It watches folders (inotify) for the names of interest being
// created, moved in or given new rights (udev sets the rights a moment after it makes a
// node), and reports it; the connection control then tries its reopen at once instead of
// at its next once-a-second check.
//
// A watch is a hint, never the only way back: the once-a-second check stays. Where
// inotify is missing or refuses, this reports nothing and everything works as before.
#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QSocketNotifier;

// A name to look out for in a folder; an empty name stands for any name there.
struct WatchPoint {
    std::string folder;
    std::string name;

    friend bool operator==(const WatchPoint&, const WatchPoint&) = default;
};

// Where the device at path would show up again: its name in its folder, or, while that
// folder is missing too (udev removes /dev/serial/by-id with the last adapter), the name
// of the first missing folder in the nearest folder above that exists.
WatchPoint WatchPointFor(const std::string& path);

class DeviceReturnWatch : public QObject {
  public:
    // onChange runs from the event loop, once per turn however many names changed, never
    // from inside the notifier's own signal.
    DeviceReturnWatch(QObject* parent, std::function<void()> onChange);
    ~DeviceReturnWatch() override;

    // Watches for the devices at paths (WatchPointFor each) and for any name in
    // anyNameFolders from now on; nothing at all when both are empty. A report still
    // queued from before is dropped.
    void Watch(const std::vector<std::string>& paths,
               const std::vector<std::string>& anyNameFolders = {});
    void Stop() { Watch({}, {}); }
    // The points being watched now: empty when nothing is, or inotify is not there.
    const std::vector<WatchPoint>& Watched() const { return points; }

  private:
    // Sets the kernel's watches up for the points of the wanted paths as they are now.
    void Arm();
    void Activated();
    void Drain();
    bool Watching(int wd) const;
    bool Wanted(int wd, const char* name) const;

    std::function<void()> onChange;
    int inotifyFd = -1;
    QSocketNotifier* notifier = nullptr;
    std::vector<std::string> paths;
    std::vector<std::string> anyNameFolders;
    std::vector<WatchPoint> points;
    std::vector<int> pointWatch;  // the kernel's watch of each point
    unsigned watchCount = 0;      // which Watch a queued report belongs to
    bool reportQueued = false;
};

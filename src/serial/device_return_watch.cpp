#include "serial/device_return_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace {

// What makes a name worth a reopen: it appears (made, or renamed into the folder) or its
// rights change. The folder's own removal or move ends the kernel's watch; it is then
// set up again on the nearest folder that still exists.
constexpr uint32_t kEvents =
    IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

WatchPoint WatchPointFor(const std::string& path) {
    std::filesystem::path name = std::filesystem::path(path).lexically_normal();
    std::filesystem::path folder = name.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    while (!IsFolder(folder) && folder.has_relative_path()) {
        name = folder;
        folder = folder.parent_path();
        if (folder.empty()) {
            folder = ".";
        }
    }
    return WatchPoint{folder.string(), name.filename().string()};
}

DeviceReturnWatch::DeviceReturnWatch(QObject* parent, std::function<void()> onChange)
    : QObject(parent), onChange(std::move(onChange)) {}

DeviceReturnWatch::~DeviceReturnWatch() {
    delete notifier;  // before its descriptor is closed
    if (inotifyFd >= 0) {
        ::close(inotifyFd);
    }
}

void DeviceReturnWatch::Watch(const std::vector<std::string>& newPaths,
                              const std::vector<std::string>& newAnyNameFolders) {
    paths = newPaths;
    anyNameFolders = newAnyNameFolders;
    ++watchCount;
    reportQueued = false;
    Arm();
}

void DeviceReturnWatch::Arm() {
    // Tried again at each watch: a refusal (too many instances, descriptors) may pass.
    if (inotifyFd < 0 && !(paths.empty() && anyNameFolders.empty())) {
        inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotifyFd >= 0) {
            notifier = new QSocketNotifier(inotifyFd, QSocketNotifier::Read, this);
            QObject::connect(notifier, &QSocketNotifier::activated, this, [this] { Activated(); });
        }
    }
    if (inotifyFd < 0) {
        return;  // the once-a-second check alone brings the device back
    }
    std::vector<WatchPoint> wanted;
    for (const std::string& path : paths) {
        wanted.push_back(WatchPointFor(path));
    }
    for (const std::string& folder : anyNameFolders) {
        wanted.push_back(WatchPoint{folder, {}});
    }
    // A folder watched already keeps its kernel watch (adding it again gives the same
    // one), so no event of it is lost in between.
    std::vector<WatchPoint> armed;
    std::vector<int> armedWatch;
    for (const WatchPoint& point : wanted) {
        if (std::find(armed.begin(), armed.end(), point) != armed.end()) {
            continue;
        }
        const int wd = ::inotify_add_watch(inotifyFd, point.folder.c_str(), kEvents);
        if (wd >= 0) {
            armed.push_back(point);
            armedWatch.push_back(wd);
        }
    }
    for (const int wd : pointWatch) {
        if (std::find(armedWatch.begin(), armedWatch.end(), wd) == armedWatch.end()) {
            // Several old points may share it: a second removal fails harmlessly.
            ::inotify_rm_watch(inotifyFd, wd);
        }
    }
    points = std::move(armed);
    pointWatch = std::move(armedWatch);
    if (points.empty()) {
        // What is still queued is of the watches just ended: never read, it would wake
        // the next watch at once.
        Drain();
    }
    notifier->setEnabled(!points.empty());
}

void DeviceReturnWatch::Drain() {
    alignas(inotify_event) char buffer[4096];
    while (::read(inotifyFd, buffer, sizeof buffer) > 0 || errno == EINTR) {
    }
}

bool DeviceReturnWatch::Watching(int wd) const {
    return std::find(pointWatch.begin(), pointWatch.end(), wd) != pointWatch.end();
}

bool DeviceReturnWatch::Wanted(int wd, const char* name) const {
    for (size_t i = 0; i < points.size(); ++i) {
        if (pointWatch[i] == wd && (points[i].name.empty() || points[i].name == name)) {
            return true;
        }
    }
    return false;
}

void DeviceReturnWatch::Activated() {
    // Every event waiting is read, so the level-triggered notifier is quiet afterwards.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    bool wanted = false;
    bool rearm = false;
    for (;;) {
        const ssize_t got = ::read(inotifyFd, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                rearm = true;  // events were lost: what changed is unknown
                continue;
            }
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                // A watched folder went away (the end of a watch removed here is no news).
                rearm = rearm || Watching(event->wd);
                continue;
            }
            if (event->len > 0 && Wanted(event->wd, event->name)) {
                wanted = true;
                // A missing folder on the way has appeared: it is watched itself now.
                rearm = rearm || (event->mask & IN_ISDIR) != 0;
            }
        }
    }
    if (rearm) {
        Arm();
        wanted = true;  // what changed meanwhile is unknown: look once
    }
    if (!wanted || reportQueued) {
        return;
    }
    reportQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this, reported = watchCount] {
            if (reported == watchCount && reportQueued) {
                reportQueued = false;
                onChange();
            }
        },
        Qt::QueuedConnection);
}

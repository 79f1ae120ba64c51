// Finding the other processes that hold a device, from a /proc tree.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "serial/open_failure.h"
#include "serial/port_holder.h"
#include "support/fake_device.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A /proc look-alike: each process a folder with "comm" and descriptor links under fd/.
class FakeProc : public ::testing::Test {
  protected:
    // Descriptor links are numbered from 3 in the order of openFiles, so {notes, device} becomes
    // fd/3 and fd/4. A target need not exist: a symbolic link is made without looking at what it
    // names, which is how a dangling descriptor gets into the tree.
    void AddProcess(const std::string& pid, const std::string& comm,
                    const std::vector<std::string>& openFiles) {
        const fs::path folder = fs::path(root) / pid;
        fs::create_directories(folder / "fd");
        // The name ends in a newline, as in the real /proc. The holders expected below carry none,
        // so the lookup has to cut it off.
        WriteFileBytes((folder / "comm").string(), comm + "\n");
        int fd = 3;
        for (const std::string& target : openFiles) {
            fs::create_symlink(target, folder / "fd" / std::to_string(fd++));
        }
    }
    // Takes st_rdev, the number of the device the node stands for. st_dev would be the file system
    // the node lies on, the same for both fake devices.
    dev_t DeviceOf(const std::string& path) const {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0);
        return info.st_rdev;
    }

    // Declared first because root and both devices take their paths from it, and members are
    // initialised in order of declaration. Destruction runs the other way, so the folder outlives
    // the devices.
    TempWorkDir folder;
    const std::string root = folder.File("proc");
    FakeDevice device{folder.File("ttyFAKE0")};
    FakeDevice otherDevice{folder.File("ttyFAKE1")};
};

// The expected order is by number: 77 comes before 4242, though as text "4242" would sort first.
// 4242 is added first, so order of creation does not give the result either.
TEST_F(FakeProc, FindsEveryOtherProcessWithTheDeviceOpenInOrderOfPid) {
    const std::string notes = folder.File("notes.txt");
    WriteFileBytes(notes, "x");
    AddProcess("4242", "minicom", {notes, device.Path()});
    AddProcess("77", "screen", {device.Path()});
    AddProcess("100", "picocom", {otherDevice.Path(), "/dev/null"});
    AddProcess("500", "self", {device.Path()});  // this process: never its own holder
    AddProcess("31", "gone", {folder.File("closed-long-ago")});
    AddProcess("self", "alias", {device.Path()});  // not a process id
    AddProcess("12x", "odd", {device.Path()});
    WriteFileBytes(root + "/uptime", "1.0 1.0\n");

    EXPECT_EQ(FindPortHolders(DeviceOf(device.Path()), root, 500),
              (std::vector<PortHolder>{{77, "screen"}, {4242, "minicom"}}));
    // The same tree asked for the other device gives only 100, so a match depends on the device
    // and not just on having a terminal open.
    EXPECT_EQ(FindPortHolders(DeviceOf(otherDevice.Path()), root, 500),
              (std::vector<PortHolder>{{100, "picocom"}}));
}

TEST_F(FakeProc, MissingProcTreeFindsNobody) {
    EXPECT_TRUE(FindPortHolders(DeviceOf(device.Path()), folder.File("absent"), 1).empty());
}

// No root is passed here, so the search goes through the system's own process list. After the
// release only this process still has the device open, and the list must be empty again.
TEST(PortHolders, TheRealOtherProcessHoldingTheDeviceIsFound) {
    TempWorkDir folder;
    FakeDevice device(folder.File("ttyFAKE0"));
    device.HoldByOtherProcess();
    // This process keeps the device open too (the fake device's own end) and is left out.
    const OpenFailure failure = DescribeOpenFailure(PortResult::Busy, device.Path(), EWOULDBLOCK);
    // Stops the test unless there is exactly one holder, since the lines below read holders[0].
    ASSERT_EQ(failure.holders.size(), 1u);
    EXPECT_NE(failure.holders[0].pid, ::getpid());
    EXPECT_TRUE(fs::exists("/proc/" + std::to_string(failure.holders[0].pid)));
    device.ReleaseOtherProcess();
    EXPECT_TRUE(DescribeOpenFailure(PortResult::Busy, device.Path(), EWOULDBLOCK).holders.empty());
}

}  // namespace

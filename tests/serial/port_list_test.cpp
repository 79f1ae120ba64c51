// Listing the serial ports from a sysfs tree, and mapping port names to devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "serial/port_list.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct NameRow {
    const char* name;
    friend void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }
    std::string portName;
    std::string expected;
};

class DevicePathForNameRows : public ::testing::TestWithParam<NameRow> {};

TEST_P(DevicePathForNameRows, MapsTheName) {
    EXPECT_EQ(DevicePathForName(GetParam().portName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    PortList, DevicePathForNameRows,
    ::testing::Values(NameRow{"Com1IsTheFirstLegacyPort", "COM1", "/dev/ttyS0"},
                      NameRow{"Com3", "COM3", "/dev/ttyS2"},
                      NameRow{"LowerCase", "com3", "/dev/ttyS2"},
                      NameRow{"MixedCaseTwoDigits", "Com12", "/dev/ttyS11"},
                      NameRow{"LeadingZero", "COM03", "/dev/ttyS2"},
                      NameRow{"Com0IsJustAName", "COM0", "/dev/COM0"},
                      NameRow{"ComWithoutNumber", "COM", "/dev/COM"},
                      NameRow{"ComWithLetters", "COMx", "/dev/COMx"},
                      NameRow{"ComWithBlank", "COM 3", "/dev/COM 3"},
                      NameRow{"ComNegative", "COM-1", "/dev/COM-1"},
                      NameRow{"ComNumberTooLarge", "COM99999999999", "/dev/COM99999999999"},
                      NameRow{"ComWithSuffix", "COM3a", "/dev/COM3a"},
                      NameRow{"DeviceName", "ttyUSB0", "/dev/ttyUSB0"},
                      NameRow{"AbsolutePathUnchanged", "/x/y", "/x/y"},
                      NameRow{"RelativePathUnchanged", "./ttyFAKE0", "./ttyFAKE0"},
                      NameRow{"EmptyStaysEmpty", "", ""}),
    [](const ::testing::TestParamInfo<NameRow>& info) { return std::string(info.param.name); });

// A /sys/class/tty look-alike in a temporary folder.
class FakeSysfs : public ::testing::Test {
  protected:
    TempWorkDir folder;
    const std::string root = folder.File("tty");

    // A tty entry; withDevice gives it a "device" entry (a link, as sysfs has, or a
    // folder); uartType, when not empty, is written to its "type" file.
    void AddEntry(const std::string& name, bool withDevice, const std::string& uartType = "",
                  bool deviceAsFolder = false) {
        const fs::path entry = fs::path(root) / name;
        fs::create_directories(entry);
        if (withDevice) {
            if (deviceAsFolder) {
                fs::create_directory(entry / "device");
            } else {
                // Dangling on purpose: the link itself is what counts.
                fs::create_symlink("../../devices/" + name, entry / "device");
            }
        }
        if (!uartType.empty()) {
            WriteFileBytes((entry / "type").string(), uartType);
        }
    }

    // The paths of the ports listed from sysfsRoot, their nodes under devRoot; no udev
    // names, so only the listing itself is looked at.
    std::vector<std::string> ListedPaths(const std::string& sysfsRoot,
                                         const std::string& devRoot = "/dev") {
        std::vector<std::string> paths;
        for (const PortEntry& entry :
             ListPorts(PortTree{sysfsRoot, devRoot, folder.File("by-id")})) {
            paths.push_back(entry.path);
        }
        return paths;
    }
};

TEST_F(FakeSysfs, ListsDevicesInNaturalOrderAndLeavesOutTheRest) {
    AddEntry("ttyUSB10", true);
    AddEntry("ttyUSB2", true, "", true);
    AddEntry("ttyS10", true, "4\n");
    AddEntry("ttyS9", true, "4\n");
    AddEntry("ttyS0", true, "4\n");
    AddEntry("ttyS1", true, "0\n");  // no UART behind it
    AddEntry("ttyS2", true);         // no type file: kept
    AddEntry("ttyACM0", true);
    AddEntry("tty0", false);
    AddEntry("console", false);
    AddEntry("ptmx", false);

    EXPECT_EQ(ListedPaths(root),
              (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS9",
                                        "/dev/ttyS10", "/dev/ttyUSB2", "/dev/ttyUSB10"}));
}

TEST_F(FakeSysfs, OddEntriesAreListedAsTheyAreOrLeftOutWithoutHarm) {
    AddEntry("tty with blanks", true);
    // Entries that lead nowhere: a link to itself, a plain file, a device link that is
    // a loop of its own and one that leads up to the root.
    fs::create_directories(root);
    fs::create_symlink("ttyLoop", fs::path(root) / "ttyLoop");
    WriteFileBytes(root + "/ttyFile", "x");
    fs::create_directories(fs::path(root) / "ttyLoopingDevice");
    fs::create_symlink("device", fs::path(root) / "ttyLoopingDevice" / "device");
    fs::create_directories(fs::path(root) / "ttyUpToTheRoot");
    fs::create_symlink("/", fs::path(root) / "ttyUpToTheRoot" / "device");

    const std::vector<PortEntry> ports =
        ListPorts(PortTree{root, "/dev", folder.File("by-id")});
    std::vector<std::string> paths;
    for (const PortEntry& entry : ports) {
        paths.push_back(entry.path);
        EXPECT_FALSE(entry.usb) << entry.name;
        EXPECT_EQ(PortDetails(entry), "") << entry.name;
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/dev/tty with blanks", "/dev/ttyLoopingDevice",
                                               "/dev/ttyUpToTheRoot"}));
}

TEST_F(FakeSysfs, ThousandsOfEntriesAreAllListedInNaturalOrder) {
    constexpr int kEntries = 2000;
    for (int n = kEntries - 1; n >= 0; --n) {
        AddEntry("ttyUSB" + std::to_string(n), true);
    }
    const std::vector<std::string> paths = ListedPaths(root);
    ASSERT_EQ(paths.size(), static_cast<size_t>(kEntries));
    for (int n = 0; n < kEntries; ++n) {
        ASSERT_EQ(paths[static_cast<size_t>(n)], "/dev/ttyUSB" + std::to_string(n));
    }
}

TEST_F(FakeSysfs, TypeZeroLeavesOutOnlyLegacyPorts) {
    AddEntry("ttyUSB0", true, "0\n");
    AddEntry("ttyS3", true, "0\n");
    EXPECT_EQ(ListedPaths(root, "/devroot"), std::vector<std::string>{"/devroot/ttyUSB0"});
}

TEST_F(FakeSysfs, EmptyRootGivesNoPorts) {
    fs::create_directories(root);
    EXPECT_TRUE(ListedPaths(root).empty());
}

TEST_F(FakeSysfs, MissingOrUnreadableRootGivesNoPorts) {
    EXPECT_TRUE(ListedPaths(folder.File("absent")).empty());
    WriteFileBytes(folder.File("plainfile"), "x");
    EXPECT_TRUE(ListedPaths(folder.File("plainfile")).empty());
}

}  // namespace

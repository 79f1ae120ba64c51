// The port list as a Linux user knows it: what each port is and its stable name, read
// from a fake sysfs and /dev/serial/by-id tree.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_port_tree.h"
#include "serial/port_identity.h"
#include "serial/port_list.h"
#include "support/temp_dir.h"

namespace {

// Checks how ports are listed, described and recognised again. The fixture builds a device tree in
// a temporary folder, and the tests hand that tree to ListPorts or PortEntryForPath and compare
// paths, order and description. The SameAdapter rows need no tree: they compare identities written
// out by hand. The link names here serve both parts, as by-id entries in the tree and as the first
// field of an identity.
const char kFtdiA[] = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
const char kFtdiB[] = "usb-FTDI_FT232R_USB_UART_A907QX2C-if00-port0";
const char kUno[] = "usb-Arduino__www.arduino.cc__0043_85734323231351E0F1E1-if00";

class PortDescriptions : public ::testing::Test {
  protected:
    // Must stay declared before fake, whose initializer uses it; members are built in order of
    // declaration.
    TempWorkDir folder;
    FakePortTree fake{folder, folder.File("sys")};

    // Two FTDI adapters with serial numbers, a CDC-ACM board, a legacy port with a UART
    // and one without.
    void AddTypicalPorts() {
        fake.AddUsbDevice({"usb1/1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"});
        fake.AddUsbDevice({"usb1/1-2", "0403", "6001", "FTDI", "FT232R USB UART", "A907QX2C"});
        // The product name is empty, so the expected description goes from the manufacturer
        // straight to the serial number.
        fake.AddUsbDevice(
            {"usb1/1-3", "2341", "0043", "Arduino (www.arduino.cc)", "", "85734323231351E0F1E1"});
        // Added before ttyUSB2, and also before it in plain text order, since '1' sorts before
        // '2'. Only comparing the numbers, 2 < 10, gives the order the list test expects.
        fake.AddUsbPort("ttyUSB10", "usb1/1-2", "00", "188:10", kFtdiB);
        fake.AddUsbPort("ttyUSB2", "usb1/1-1", "00", "188:2", kFtdiA);
        fake.AddUsbPort("ttyACM0", "usb1/1-3", "00", "166:0", kUno, false);
        fake.AddLegacyPort("ttyS0", "4");
        // The port without a UART. ListPorts leaves it out, so the five ports added here give four
        // entries.
        fake.AddLegacyPort("ttyS1", "0");
    }
    std::string Dev(const std::string& name) const { return fake.tree.dev + "/" + name; }
    std::string ById(const std::string& name) const { return fake.tree.byId + "/" + name; }
};

TEST_F(PortDescriptions, ListNamesEveryAdapterInNaturalOrder) {
    AddTypicalPorts();
    std::vector<std::pair<std::string, std::string>> shown;
    for (const PortEntry& entry : ListPorts(fake.tree)) {
        shown.emplace_back(entry.path, PortDetails(entry));
    }
    // Details are joined by two blanks, while manufacturer and product are one blank apart. A
    // legacy port has no details, hence the empty string.
    EXPECT_EQ(shown,
              (std::vector<std::pair<std::string, std::string>>{
                  {Dev("ttyACM0"), "Arduino (www.arduino.cc)  85734323231351E0F1E1  " + ById(kUno)},
                  {Dev("ttyS0"), ""},
                  {Dev("ttyUSB2"), "FTDI FT232R USB UART  A50285BI  " + ById(kFtdiA)},
                  {Dev("ttyUSB10"), "FTDI FT232R USB UART  A907QX2C  " + ById(kFtdiB)},
              }));
}

// With no manufacturer, product, serial number or by-id link to show, the description falls back
// to the vendor and product ids.
TEST_F(PortDescriptions, DeviceWithoutNamesOrLinksShowsItsIds) {
    fake.AddUsbDevice({"usb2/2-4", "1a86", "7523", "", "", ""});
    fake.AddUsbPort("ttyUSB0", "usb2/2-4", "00", "188:0", "");
    const std::vector<PortEntry> entries = ListPorts(fake.tree);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, Dev("ttyUSB0"));
    EXPECT_EQ(PortDetails(entries[0]), "USB 1a86:7523");
    // Stops the test here if there is no USB part, since the next line dereferences the optional.
    ASSERT_TRUE(entries[0].usb);
    EXPECT_EQ(entries[0].usb->interfaceNumber, "00");
}

TEST_F(PortDescriptions, MissingTreesGiveBarePortsAndNoError) {
    fake.AddLegacyPort("ttyS0", "4");
    PortTree tree = fake.tree;
    // Changes a copy, so the fixture's own tree keeps its by-id folder.
    tree.byId = folder.File("absent");  // no udev, as in many containers
    const std::vector<PortEntry> entries = ListPorts(tree);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, Dev("ttyS0"));
    EXPECT_EQ(PortDetails(entries[0]), "");
    EXPECT_FALSE(entries[0].usb);
}

TEST_F(PortDescriptions, PathIsKnownByItsDeviceNumbersThroughAnyLink) {
    AddTypicalPorts();
    // Whatever a node is called, the tty class entry with its numbers says what it is;
    // any character node serves to carry the numbers here.
    const std::string node = "/dev/null";
    fake.AddUsbDevice({"usb3/3-1", "0403", "6015", "FTDI", "FT230X Basic UART", "DK0AB1CD"});
    // Gives ttyUSB7 the device numbers of /dev/null, so looking up /dev/null has to arrive at
    // ttyUSB7 by number, as the names share nothing.
    fake.AddUsbPort("ttyUSB7", "usb3/3-1", "00", FakePortTree::DevNumbersOf(node), "");
    const std::optional<PortEntry> entry = PortEntryForPath(node, fake.tree);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "ttyUSB7");
    // The entry keeps the path that was asked for; only its name comes from the tty class.
    EXPECT_EQ(entry->path, node);
    ASSERT_TRUE(entry->usb);
    EXPECT_EQ(entry->usb->serial, "DK0AB1CD");
    // A path that does not exist gives no entry.
    EXPECT_FALSE(PortEntryForPath(folder.File("nothing"), fake.tree));
}

struct SameAdapterRow {
    const char* name;
    friend void PrintTo(const SameAdapterRow& row, std::ostream* out) { *out << row.name; }
    PortIdentity a;
    PortIdentity b;
    bool same;
};

class SameAdapterRows : public ::testing::TestWithParam<SameAdapterRow> {};

TEST_P(SameAdapterRows, Decides) {
    // Asked both ways round, because the answer must not depend on which identity was stored
    // first.
    EXPECT_EQ(SameAdapter(GetParam().a, GetParam().b), GetParam().same);
    EXPECT_EQ(SameAdapter(GetParam().b, GetParam().a), GetParam().same);
}

const PortIdentity kA{kFtdiA, "0403", "6001", "A50285BI", "00"};

// Where both sides have a link, the links alone decide: the last row differs from kA only there
// and is another adapter. With a link missing on either side, vendor, product, serial number and
// interface must all agree; interfaces "00" and "01" of one device are therefore different ports.
INSTANTIATE_TEST_SUITE_P(
    PortIdentity, SameAdapterRows,
    ::testing::Values(
        SameAdapterRow{"SameLinkAndAttributes", kA, kA, true},
        SameAdapterRow{"OtherSerialNumber", kA, {kFtdiB, "0403", "6001", "A907QX2C", "00"}, false},
        SameAdapterRow{
            "LinkNotYetMadeAttributesSame", kA, {"", "0403", "6001", "A50285BI", "00"}, true},
        SameAdapterRow{
            "LinkNotYetMadeOtherSerial", kA, {"", "0403", "6001", "A907QX2C", "00"}, false},
        SameAdapterRow{"OtherPortOfTheSameAdapter",
                       {"", "0403", "6010", "FT4Y1ABC", "00"},
                       {"", "0403", "6010", "FT4Y1ABC", "01"},
                       false},
        SameAdapterRow{"OtherProduct", kA, {"", "0403", "6015", "A50285BI", "00"}, false},
        SameAdapterRow{"LinksDecideWhereBothHaveOne",
                       kA,
                       {"usb-other-if00-port0", "0403", "6001", "A50285BI", "00"},
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The settings companion "CfgExtra" as a file: lines kept byte for byte, values that
// cannot stay on their line refused, and every way its read can fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "app/cfg_extra.h"
#include "platform/unique_fd.h"
#include "plot/plot_settings.h"
#include "rx/view_encoding.h"
#include "serial/line_options.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

namespace {

using namespace std::string_literals;

TEST(CfgExtra, KeepsUnknownLinesInTheirPlaceAndReplacesTheKnownOne) {
    CfgExtra extra = CfgExtra::Parse("theme=dark\r\nport=/dev/ttyS0\nnot a setting\n");
    EXPECT_EQ(extra.Get("port"), "/dev/ttyS0");
    EXPECT_EQ(extra.Get("theme"), "dark");
    EXPECT_TRUE(extra.Has("theme"));
    EXPECT_FALSE(extra.Has("por"));
    EXPECT_TRUE(extra.Set("port", "/dev/ttyUSB1=x"));
    EXPECT_EQ(extra.Format(), "theme=dark\r\nport=/dev/ttyUSB1=x\nnot a setting\n");
    EXPECT_EQ(extra.Get("port"), "/dev/ttyUSB1=x");
    CfgExtra empty;
    EXPECT_TRUE(empty.Set("port", ""));
    EXPECT_EQ(empty.Format(), "port=\n");
    EXPECT_TRUE(empty.Has("port"));
}

// Files as another version, another program or an editor left them: whatever the
// program does not know comes back byte for byte, save after save.
TEST(CfgExtra, UnknownLinesComeBackByteForByteAtEverySave) {
    const struct {
        const char* what;
        std::string text;
    } rows[] = {
        {"lines ending in CR LF", "theme=dark\r\nlater=1\r\n"},
        {"a line ending in CR CR LF", "note=x\r\r\nlater=1\n"},
        {"a carriage return inside a line", "note=a\rb\n"},
        {"a NUL inside a line", "note=a\0b\n"s},
        {"empty lines", "\n\r\n\nlater=1\n"},
        {"a last line without its line feed", "later=1"},
        {"a last line ending in a carriage return", "later=1\r"},
        {"bytes that are no UTF-8", "note=\xCF\xF0\xE8\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string text = row.text;
        for (int save = 0; save < 3; ++save) {
            CfgExtra extra = CfgExtra::Parse(text);
            EXPECT_TRUE(extra.Set(kCfgExtraPortKey, "/dev/ttyUSB0"));
            text = extra.Format();
        }
        // The known line follows them; a last line that had no end gets one first.
        const std::string kept = row.text.ends_with('\n') ? row.text : row.text + "\n";
        EXPECT_EQ(text, kept + "port=/dev/ttyUSB0\n");
    }
}

TEST(CfgExtra, AReplacedLineKeepsItsOwnLineEnd) {
    const struct {
        const char* what;
        const char* text;
        const char* written;
    } rows[] = {
        {"CR LF", "port=COM1\r\nlater=1\n", "port=/dev/ttyUSB0\r\nlater=1\n"},
        {"LF", "later=1\r\nport=COM1\n", "later=1\r\nport=/dev/ttyUSB0\n"},
        {"none at the end", "later=1\nport=COM1", "later=1\nport=/dev/ttyUSB0"},
        {"only the first of two lines", "port=COM1\nport=COM2\n", "port=/dev/ttyUSB0\nport=COM2\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CfgExtra extra = CfgExtra::Parse(row.text);
        EXPECT_TRUE(extra.Set(kCfgExtraPortKey, "/dev/ttyUSB0"));
        EXPECT_EQ(extra.Format(), row.written);
        EXPECT_EQ(extra.Get(kCfgExtraPortKey), "/dev/ttyUSB0");
    }
}

// Every key the program writes, with the values it writes for it.
std::map<std::string, std::string> ProgramPairs() {
    LineOptions options;
    options.flow = FlowControl::XonXoff;
    PlotSettings plot;
    plot.geometry = PlotGeometry{10, 20, 300, 200};
    std::map<std::string, std::string> pairs = LineOptionsToPairs(options);
    pairs.merge(TextEncodingToPairs(TextEncoding::Utf8));
    pairs.merge(PlotSettingsToPairs(plot));
    pairs[kCfgExtraPortKey] = "/dev/ttyUSB0";
    return pairs;
}

// A value with a line end in it would write a line of its own, which the next start reads
// as a setting: the first line of a key wins, so it would choose what the user never
// chose. Such a value is refused, whatever the key, and the file after a restart holds
// exactly the settings it held before.
TEST(CfgExtra, NoValueCanWriteALineOfItsOwn) {
    const struct {
        const char* what;
        std::string breaks;
    } rows[] = {
        {"line feed", "\n"},
        {"carriage return", "\r"},
        {"CR LF", "\r\n"},
        {"NUL", "\0"s},
    };
    TempWorkDir folder;
    const std::string path = folder.File(kCfgExtraFileName);
    const std::map<std::string, std::string> stored = ProgramPairs();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CfgExtra extra;
        ASSERT_TRUE(extra.SetAll(stored));
        const std::string before = extra.Format();
        for (const auto& [key, value] : stored) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(extra.Set(key, value + row.breaks + "line.flow=rtscts"));
            EXPECT_FALSE(extra.Set(key, row.breaks + value));
            EXPECT_FALSE(extra.Set(key, value + row.breaks));
            EXPECT_FALSE(extra.SetAll({{key, "x" + row.breaks + "y"}}));
            EXPECT_EQ(extra.Format(), before);
        }
        ASSERT_FALSE(WriteCfgExtra(path, extra).Failed());
        CfgExtra read;
        ASSERT_FALSE(ReadCfgExtra(path, read).Failed());
        EXPECT_EQ(read.Values(), stored);
    }
}

TEST(CfgExtra, KeysThatCannotStandInALineAreRefused) {
    for (const std::string& key : {""s, "line.flow=x"s, "a\nb"s, "a\rb"s, "a\0b"s}) {
        CfgExtra extra;
        EXPECT_FALSE(extra.Set(key, "1")) << key;
        EXPECT_EQ(extra.Format(), "");
    }
}

TEST(CfgExtra, AMissingFileReadsAsEmptyWithoutFailure) {
    TempWorkDir folder;
    CfgExtra extra = CfgExtra::Parse("port=COM1\n");
    EXPECT_FALSE(ReadCfgExtra(folder.File(kCfgExtraFileName), extra).Failed());
    EXPECT_EQ(extra.Format(), "");
    // A link to nothing: its file is missing.
    ASSERT_EQ(::symlink("gone", folder.File(kCfgExtraFileName).c_str()), 0);
    EXPECT_FALSE(ReadCfgExtra(folder.File(kCfgExtraFileName), extra).Failed());
}

TEST(CfgExtra, AFileOfTheLargestSizeIsReadWhole) {
    TempWorkDir folder;
    const std::string path = folder.File(kCfgExtraFileName);
    const std::string line = "port=COM1\n";
    std::string text = line + std::string(kCfgExtraMaxSize - line.size() - 1, 'x') + "\n";
    ASSERT_EQ(text.size(), kCfgExtraMaxSize);
    WriteFileBytes(path, text);
    CfgExtra extra;
    ASSERT_FALSE(ReadCfgExtra(path, extra).Failed());
    EXPECT_EQ(extra.Get(kCfgExtraPortKey), "COM1");
    EXPECT_EQ(extra.Format(), text);
}

// A file of holes: as large as asked, without taking the disk's room.
void PutSparseFile(const std::string& path, off_t size) {
    const UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(::ftruncate(file.Get(), size), 0);
}

// What may stand under the name; each is reported as a failure and read as empty.
struct Unreadable {
    const char* what;
    std::function<void(const TempWorkDir&)> prepare;
    int error;
    bool tooLarge = false;
    bool asNobody = false;
};

TEST(CfgExtra, EveryFailedReadIsReportedAndReadsAsEmpty) {
    const Unreadable rows[] = {
        {"a folder",
         [](const TempWorkDir& f) { ASSERT_EQ(::mkdir(f.File("CfgExtra").c_str(), 0755), 0); },
         EISDIR},
        {"a named pipe",
         [](const TempWorkDir& f) { ASSERT_EQ(::mkfifo(f.File("CfgExtra").c_str(), 0644), 0); },
         EINVAL},
        // The kernel's file of this process's memory: a regular file whose read fails.
        {"a file whose read fails",
         [](const TempWorkDir& f) {
             ASSERT_EQ(::symlink("/proc/self/mem", f.File("CfgExtra").c_str()), 0);
         },
         EIO},
        {"one byte over the limit",
         [](const TempWorkDir& f) {
             PutSparseFile(f.File("CfgExtra"), static_cast<off_t>(kCfgExtraMaxSize + 1));
         },
         EFBIG, true},
        {"4 GB of holes",
         [](const TempWorkDir& f) { PutSparseFile(f.File("CfgExtra"), off_t{4} << 30); }, EFBIG,
         true},
        {"a file its user may not read",
         [](const TempWorkDir& f) {
             WriteFileBytes(f.File("CfgExtra"), "port=COM1\n");
             ASSERT_EQ(::chmod(f.File("CfgExtra").c_str(), 0), 0);
         },
         EACCES, false, true},
    };
    for (const Unreadable& row : rows) {
        SCOPED_TRACE(row.what);
        TempWorkDir folder;
        row.prepare(folder);
        const std::string path = folder.File(kCfgExtraFileName);
        CfgExtra extra = CfgExtra::Parse("port=COM1\n");
        FileError failure;
        if (row.asNobody) {
            ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0755), 0);
            const UnprivilegedUser nobody;
            if (UniqueFd(::open(path.c_str(), O_RDONLY)).IsOpen()) {
                continue;  // this user reads a file of mode 000 all the same
            }
            failure = ReadCfgExtra(path, extra);
        } else {
            failure = ReadCfgExtra(path, extra);
        }
        EXPECT_EQ(failure.error, row.error);
        EXPECT_EQ(failure.action, FileAction::Read);
        EXPECT_EQ(failure.path, path);
        EXPECT_EQ(failure.tooLarge, row.tooLarge);
        if (row.tooLarge) {
            EXPECT_GT(failure.size, kCfgExtraMaxSize);
            EXPECT_EQ(failure.limit, kCfgExtraMaxSize);
        }
        EXPECT_EQ(extra.Format(), "");
    }
}

TEST(CfgExtra, ATextOverTheLimitIsNeverWritten) {
    TempWorkDir folder;
    const std::string path = folder.File(kCfgExtraFileName);
    WriteFileBytes(path, "port=COM1\n");
    CfgExtra extra;
    ASSERT_TRUE(extra.Set(kCfgExtraPortKey, std::string(kCfgExtraMaxSize, 'x')));
    const FileError failure = WriteCfgExtra(path, extra);
    EXPECT_EQ(failure.error, EFBIG);
    EXPECT_EQ(failure.action, FileAction::Write);
    EXPECT_TRUE(failure.tooLarge);
    EXPECT_EQ(ReadFileBytes(path), "port=COM1\n");
}

TEST(CfgExtra, KeptPortNameIsUsedOnlyWhenItBeginsWithTheRecordsNameOnOneLine) {
    const struct {
        std::string record;
        std::string kept;
        bool used;
    } rows[] = {
        {"/dev", "/dev/ttyUSB0", true},
        {"COM1", "COM10", true},
        {"COM1", "COM1", true},
        {"COM3", "/dev/ttyUSB0", false},
        {"COM1", "COM", false},
        {"/dev", "/de", false},
        {"/dev", "/dev/ttyS9\rline.flow=rtscts", false},
        {"COM1", "COM1\r", false},
        {"/dev", "/dev/ttyS9\0x"s, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UseKeptPortName(row.record, row.kept), row.used) << row.record << " " << row.kept;
    }
}

}  // namespace

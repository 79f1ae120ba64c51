// What `cmake --install` puts under a prefix, a home one and a system one, and what the
// Debian package of `cpack -G DEB` holds: the two programs, the desktop entry (valid by
// desktop-file-validate), the AppStream data (valid by appstreamcli), the icon in every
// size of the hicolor theme, the compressed manual pages and changelog, the copyright
// file; the package clean by lintian, with stripped programs.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the build's own install and packaging commands as child processes and checks the files they
// leave behind. Execute turns every command into an exit code and its text, and the checks are
// built on that. Each Install test fills a temporary folder of its own, while the Package tests
// share one package made before the first of them. The staged, home and packaged trees pass
// through the same CheckTree, so a change in the installed files is made once, in ExpectedFiles.
// The build folder must hold a finished build first, since installing only copies what is there.
constexpr int kDeadlineMs = 120000;

// An exit code of -1 stands for a program that did not start, ran past the deadline or crashed, so
// a test that expects 0 fails for all three.
struct Outcome {
    int exitCode = -1;
    QString output;  // standard output and error together
};

// Blocks until the program ends. The deadline covers the run after the start, and a run that
// exceeds it is reported through exit code -1 with the reason as its output, so callers need no
// separate error path.
Outcome Execute(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    // With the channels merged, a single readAll returns the error messages too, and a failed
    // expectation can print them. It also means that a stray warning becomes part of any output
    // compared exactly.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Returning here destroys the QProcess, which kills a child that is still running, so a hung
    // command does not outlive its test.
    if (!process.waitForStarted() || !process.waitForFinished(kDeadlineMs)) {
        return {-1, program + QStringLiteral(" did not run: ") + process.errorString()};
    }
    // The exit code has a meaning only after a normal exit; a crash is mapped to -1 so that it
    // cannot pass for a 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Every file below the folder, as paths relative to it.
QSet<QString> FilesBelow(const QString& root) {
    QSet<QString> files;
    // Hidden is needed for dot files to be listed, so that one installed by mistake shows up as an
    // extra file. Folders are not listed themselves, so an empty one goes unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Paths relative to the root let trees under different folders be compared with each other
        // and with ExpectedFiles.
        files.insert(QDir(root).relativeFilePath(it.next()));
    }
    return files;
}

// The sections of an ELF file that stripping removes (symbols, debugging information),
// as readelf lists them; empty for a stripped program.
QStringList UnstrippedSections(const QString& program) {
    // The -W option keeps each section on one line with its name in full, which the comparison of
    // whole words below relies on.
    const Outcome sections =
        Execute(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"), program});
    if (sections.exitCode != 0) {
        // The message is returned as if it were a section: the list is then not empty, and a
        // missing or failing readelf fails the test instead of passing for a stripped program.
        return {QStringLiteral("readelf failed: ") + sections.output};
    }
    QStringList found;
    for (const QString& word : sections.output.split(QRegularExpression(QStringLiteral("\\s+")))) {
        // The .dynsym section is left out on purpose of this match: dynamic linking needs it, so
        // it stays in a stripped program as well.
        if (word == QStringLiteral(".symtab") || word.startsWith(QStringLiteral(".debug_"))) {
            found << word;
        }
    }
    return found;
}

// The text of a gzip-compressed file.
QString Gunzipped(const QString& path) {
    const Outcome unpacked = Execute(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    // A file that is missing or not gzip gives a null string, which fails the callers' startsWith
    // checks.
    return unpacked.exitCode == 0 ? unpacked.output : QString();
}

// A set of paths as a sorted list, which a failed comparison prints readably.
std::vector<std::string> Sorted(const QSet<QString>& paths) {
    // A QSet has no fixed order, so equal sets could print differently; the sorted std::string
    // list also shows as plain text in a googletest failure.
    std::vector<std::string> sorted;
    for (const QString& path : paths) {
        sorted.push_back(path.toStdString());
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Both the expected paths and the check of each image's real size loop over this list, so a new
// icon size is added here alone.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The files every install holds, relative to the prefix.
QSet<QString> ExpectedFiles() {
    // The QUILLON_ macros have to be string literals, because they are joined to their neighbours
    // at compile time.
    QSet<QString> files = {
        QStringLiteral("bin/quillon"),
        QStringLiteral("bin/quillon-demo"),
        QStringLiteral("share/applications/quillon.desktop"),
        QStringLiteral("share/icons/hicolor/scalable/apps/quillon.svg"),
        QStringLiteral("share/metainfo/" QUILLON_APPSTREAM_ID ".metainfo.xml"),
        QStringLiteral("share/man/man1/quillon.1.gz"),
        QStringLiteral("share/man/man1/quillon-demo.1.gz"),
        QStringLiteral("share/doc/quillon/README.md"),
        QStringLiteral("share/doc/quillon/copyright"),
        QStringLiteral("share/doc/quillon/changelog.gz"),
    };
    for (const int size : kIconSizes) {
        // One arg call replaces both places of %1, so 16 gives 16x16/apps/quillon.png.
        files.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/quillon.png").arg(size));
    }
    return files;
}

// Checks an installed tree rooted at root (the prefix as the files land).
void CheckTree(const QString& root) {
    // Equality works both ways: a file that is missing and a file that nobody listed each fail
    // here.
    EXPECT_EQ(Sorted(FilesBelow(root)), Sorted(ExpectedFiles()));
    for (const char* program : {"bin/quillon", "bin/quillon-demo"}) {
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(program)).isExecutable())
            << program;
    }
    for (const int size : kIconSizes) {
        // An image that cannot be loaded has the size 0 x 0, so the size check also catches a
        // damaged or absent file.
        const QImage icon(root +
                          QStringLiteral("/share/icons/hicolor/%1x%1/apps/quillon.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    const QString entry = root + QStringLiteral("/share/applications/quillon.desktop");
    const Outcome validate = Execute(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    // The validator can print warnings or hints and still exit with 0, so its output has to be
    // empty too.
    EXPECT_EQ(validate.output.trimmed(), QString()) << validate.output.toStdString();

    // The manual pages and the changelog, compressed; the changelog's newest entry is
    // this version's.
    for (const char* page : {"quillon.1.gz", "quillon-demo.1.gz"}) {
        // The .TH request has to be the very first text of the page, with nothing before it.
        EXPECT_TRUE(Gunzipped(root + QStringLiteral("/share/man/man1/") + QLatin1String(page))
                        .startsWith(QStringLiteral(".TH ")))
            << page;
    }
    EXPECT_TRUE(Gunzipped(root + QStringLiteral("/share/doc/quillon/changelog.gz"))
                    .startsWith(QStringLiteral("quillon (" QUILLON_VERSION ") ")));

    // The installed program answers without a display, and the desktop entry starts it
    // in its own folder.
    const Outcome version =
        Execute(root + QStringLiteral("/bin/quillon"), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The text is written out here rather than built from QUILLON_VERSION, so it must be edited
    // when the version the program prints changes. The comparison is exact and includes standard
    // error, so one extra line of either stream fails it.
    EXPECT_EQ(version.output, QStringLiteral("quillon 1.09\n"));
    QFile desktop(entry);
    // A failed ASSERT leaves only CheckTree; the calling test goes on with its next line.
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    // The newlines on both sides make this a match of the whole line: an Exec line with a further
    // argument, or TryExec, does not count.
    EXPECT_TRUE(QString::fromUtf8(desktop.readAll())
                    .contains(QStringLiteral("\nExec=quillon --desktop\n")));
    const Outcome demoHelp =
        Execute(root + QStringLiteral("/bin/quillon-demo"), {QStringLiteral("--help")});
    EXPECT_EQ(demoHelp.exitCode, 0);
    EXPECT_TRUE(demoHelp.output.contains(QStringLiteral("--mode")))
        << demoHelp.output.toStdString();
}

// Installs with --strip into an empty folder that is deleted when the test ends.
TEST(Install, IntoAHomePrefix) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const Outcome install =
        Execute(QStringLiteral(QUILLON_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix.path(), QStringLiteral("--strip")});
    // Without this stop a failed install would be followed by a long list of missing files that
    // hides the cause.
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    CheckTree(prefix.path());
    for (const char* program : {"/bin/quillon", "/bin/quillon-demo"}) {
        EXPECT_EQ(UnstrippedSections(prefix.path() + QLatin1String(program)), QStringList{})
            << program;
    }
}

TEST(Install, TheAppStreamDataIsValid) {
    // The validator is optional on a developer's machine: without it the test is skipped, not
    // failed.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (validator.isEmpty()) {
        GTEST_SKIP() << "appstreamcli (Debian package appstream) is not installed";
    }
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const Outcome install = Execute(QStringLiteral(QUILLON_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                                     QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    const QString data =
        prefix.path() + QStringLiteral("/share/metainfo/" QUILLON_APPSTREAM_ID ".metainfo.xml");
    // --strict fails on warnings too; --no-net: the screenshots' addresses are checked for
    // their form, not fetched.
    const Outcome validate =
        Execute(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                            QStringLiteral("--strict"), QStringLiteral("--pedantic"), data});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The release text ends with its closing quote, so a longer version that merely begins with
    // this one does not match.
    for (const char* expected :
         {"<launchable type=\"desktop-id\">quillon.desktop</launchable>", "/docs/quillon-at.png",
          "/docs/quillon-modbus.png", "<release version=\"" QUILLON_VERSION "\""}) {
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected;
    }
    // CMake templates mark a value as @NAME@, so an @ left in the result means one was not
    // replaced. The data can therefore hold no @ for any other purpose, a mail address included.
    EXPECT_FALSE(text.contains(QLatin1Char('@'))) << "a value CMake did not fill in";
}

TEST(Install, IntoASystemPrefixUnderAStagingFolder) {
    QTemporaryDir staging;
    ASSERT_TRUE(staging.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the prefix, so /usr lands in the staging folder's usr and the
    // real /usr stays untouched. The variable is set in a copy of the environment, which only the
    // child process sees.
    environment.insert(QStringLiteral("DESTDIR"), staging.path());
    const Outcome install = Execute(QStringLiteral(QUILLON_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                                     QStringLiteral("--prefix"), QStringLiteral("/usr")},
                                    environment);
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    CheckTree(staging.path() + QStringLiteral("/usr"));
    // Nothing outside the prefix.
    EXPECT_EQ(QDir(staging.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("usr")});
}

// The Debian package, made once for the tests of this process from the build's install.
class Package : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, because packing is slow compared with reading
    // the result. A failed ASSERT here leaves deb empty, which SetUp then reports for each test.
    static void SetUpTestSuite() {
        output = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(output->isValid());
        const Outcome pack =
            Execute(QStringLiteral(QUILLON_CPACK),
                    {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                     QStringLiteral(QUILLON_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                     output->path()});
        ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
        const QStringList packages = QDir(output->path()).entryList({QStringLiteral("*.deb")});
        // Exactly one is required: none means that packing failed quietly, and with several it
        // would be unclear which one the tests read.
        ASSERT_EQ(packages.size(), 1) << pack.output.toStdString();
        deb = output->path() + QLatin1Char('/') + packages.first();
    }
    // Deletes the folder together with the package in it, so deb names no existing file
    // afterwards.
    static void TearDownTestSuite() { output.reset(); }
    void SetUp() override { ASSERT_FALSE(deb.isEmpty()) << "the package was not made"; }

    // Asked for a single field, dpkg-deb prints its value without the name. The exit code is not
    // looked at: after a failure the returned text is the error message.
    static QString Field(const char* name) {
        const Outcome field =
            Execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QLatin1String(name)});
        return field.output.trimmed();
    }

    // Static, because googletest builds a new Package object for each test while the package has
    // to last for all of them.
    static inline std::unique_ptr<QTemporaryDir> output;
    static inline QString deb;
};

TEST_F(Package, HoldsTheFilesOfAStrippedInstall) {
    // The underscore after the version ends it, as Debian file names separate name, version and
    // architecture that way.
    EXPECT_TRUE(
        QFileInfo(deb).fileName().startsWith(QStringLiteral("quillon_" QUILLON_VERSION "_")))
        << deb.toStdString();
    QTemporaryDir unpacked;
    const Outcome extract =
        Execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked.path()});
    ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
    const QString root = unpacked.path() + QStringLiteral("/usr");
    CheckTree(root);
    for (const char* program : {"/bin/quillon", "/bin/quillon-demo"}) {
        EXPECT_EQ(UnstrippedSections(root + QLatin1String(program)), QStringList{}) << program;
    }

    // A second install, stripped like the package, serves as the reference, so the package is held
    // against what the install really does and not only against the written list.
    QTemporaryDir prefix;
    const Outcome install =
        Execute(QStringLiteral(QUILLON_CMAKE),
                {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix.path(), QStringLiteral("--strip")});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    EXPECT_EQ(Sorted(FilesBelow(root)), Sorted(FilesBelow(prefix.path())));
    // Nothing outside /usr.
    EXPECT_EQ(QDir(unpacked.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("usr")});
}

TEST_F(Package, NamesEachDependencyOnceAndARealMaintainer) {
    EXPECT_EQ(Field("Package"), QStringLiteral("quillon"));
    const QString depends = Field("Depends");
    QStringList names;
    for (const QString& item : depends.split(QLatin1Char(','))) {
        // Keeps the text before the first space, so an item such as "libqt6core6 (>= 6.4)" gives
        // libqt6core6. Of alternatives written as "a | b" only the first is kept.
        names << item.trimmed().section(QLatin1Char(' '), 0, 0);
    }
    for (const char* needed :
         {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libqcustomplot2.1-qt6", "qt6-qpa-plugins",
          "qt6-translations-l10n", "fonts-liberation2", "fonts-freefont-ttf"}) {
        // A count of 1 fails for a missing package as well as for one listed twice, as can happen
        // when a detected dependency is also written by hand.
        EXPECT_EQ(names.count(QLatin1String(needed)), 1)
            << needed << " in " << depends.toStdString();
    }
    const QString maintainer = Field("Maintainer");
    // Requires a name, one space and an address in angle brackets whose host contains a dot. A
    // bare localhost fails here, while localhost.localdomain would pass and is caught by the next
    // check.
    EXPECT_TRUE(maintainer.contains(
        QRegularExpression(QStringLiteral("^[^<>@]+ <[^<>@]+@[^<>@]+\\.[a-z]+>$"))))
        << maintainer.toStdString();
    EXPECT_FALSE(maintainer.contains(QStringLiteral("localhost"))) << maintainer.toStdString();
}

TEST_F(Package, LintianFindsNothingToReport) {
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty()) {
        GTEST_SKIP() << "lintian (Debian package lintian) is not installed";
    }
    // A display limit of 0 lifts lintian's cap on repeated tags, so the output names every
    // finding.
    const Outcome check =
        Execute(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                          QStringLiteral("--tag-display-limit"), QStringLiteral("0"), deb});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    // Goes through the lines so that each error or warning is reported as a failure of its own.
    for (const QString& line : check.output.split(QLatin1Char('\n'))) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("E: ")) ||
                     line.startsWith(QStringLiteral("W: ")))
            << line.toStdString();
    }
}

}  // namespace

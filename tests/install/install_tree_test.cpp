// What `cmake --install` puts under a prefix, a home one and a system one, and what the
// Debian package of `cpack -G DEB` holds: the two programs, the desktop entry (valid by
// desktop-file-validate), the icon in every size of the hicolor theme, the manual pages.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr int kDeadlineMs = 120000;

struct Outcome {
    int exitCode = -1;
    QString output;  // standard output and error together
};

Outcome Execute(const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(kDeadlineMs)) {
        return {-1, program + QStringLiteral(" did not run: ") + process.errorString()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Every file below the folder, as paths relative to it.
QSet<QString> FilesBelow(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.insert(QDir(root).relativeFilePath(it.next()));
    }
    return files;
}

const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The files every install holds, relative to the prefix.
QSet<QString> ExpectedFiles() {
    QSet<QString> files = {
        QStringLiteral("bin/quillon"),
        QStringLiteral("bin/quillon-demo"),
        QStringLiteral("share/applications/quillon.desktop"),
        QStringLiteral("share/icons/hicolor/scalable/apps/quillon.svg"),
        QStringLiteral("share/man/man1/quillon.1"),
        QStringLiteral("share/man/man1/quillon-demo.1"),
        QStringLiteral("share/doc/quillon/README.md"),
    };
    for (const int size : kIconSizes) {
        files.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/quillon.png").arg(size));
    }
    return files;
}

// Checks an installed tree rooted at root (the prefix as the files land).
void CheckTree(const QString& root) {
    EXPECT_EQ(FilesBelow(root), ExpectedFiles());
    for (const char* program : {"bin/quillon", "bin/quillon-demo"}) {
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + QLatin1String(program)).isExecutable())
            << program;
    }
    for (const int size : kIconSizes) {
        const QImage icon(root +
                          QStringLiteral("/share/icons/hicolor/%1x%1/apps/quillon.png").arg(size));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }
    const QString entry = root + QStringLiteral("/share/applications/quillon.desktop");
    const Outcome validate = Execute(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_EQ(validate.output.trimmed(), QString()) << validate.output.toStdString();

    // The installed program answers without a display, and the desktop entry starts it
    // in its own folder.
    const Outcome version =
        Execute(root + QStringLiteral("/bin/quillon"), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, QStringLiteral("quillon 1.09\n"));
    QFile desktop(entry);
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(desktop.readAll())
                    .contains(QStringLiteral("\nExec=quillon --desktop\n")));
    const Outcome demoHelp =
        Execute(root + QStringLiteral("/bin/quillon-demo"), {QStringLiteral("--help")});
    EXPECT_EQ(demoHelp.exitCode, 0);
    EXPECT_TRUE(demoHelp.output.contains(QStringLiteral("--mode")))
        << demoHelp.output.toStdString();
}

TEST(Install, IntoAHomePrefix) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const Outcome install = Execute(QStringLiteral(QUILLON_CMAKE),
                                    {QStringLiteral("--install"), QStringLiteral(QUILLON_BUILD_DIR),
                                     QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    CheckTree(prefix.path());
}

TEST(Install, IntoASystemPrefixUnderAStagingFolder) {
    QTemporaryDir staging;
    ASSERT_TRUE(staging.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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

TEST(Install, TheDebianPackageHoldsTheSameFiles) {
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const Outcome pack =
        Execute(QStringLiteral(QUILLON_CPACK),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(QUILLON_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                 output.path()});
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    const QStringList packages = QDir(output.path()).entryList({QStringLiteral("*.deb")});
    ASSERT_EQ(packages.size(), 1) << pack.output.toStdString();
    EXPECT_TRUE(packages.first().startsWith(QStringLiteral("quillon_1.09_")))
        << packages.first().toStdString();

    QTemporaryDir unpacked;
    const Outcome extract =
        Execute(QStringLiteral("dpkg-deb"),
                {QStringLiteral("-x"), output.path() + QLatin1Char('/') + packages.first(),
                 unpacked.path()});
    ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
    CheckTree(unpacked.path() + QStringLiteral("/usr"));

    const Outcome fields =
        Execute(QStringLiteral("dpkg-deb"),
                {QStringLiteral("-f"), output.path() + QLatin1Char('/') + packages.first(),
                 QStringLiteral("Package"), QStringLiteral("Depends")});
    EXPECT_TRUE(fields.output.contains(QStringLiteral("Package: quillon")))
        << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QStringLiteral("libqt6widgets6")))
        << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains(QStringLiteral("qt6-qpa-plugins")))
        << fields.output.toStdString();
}

}  // namespace

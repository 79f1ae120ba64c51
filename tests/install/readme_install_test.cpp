// The README's install line installs what ./run installs: the packages of
// tools/prepare.sh's QUILLON_PACKAGES, no fewer and no more.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

// Reads the package names out of a shell script and out of the README and compares them as sets.
// An unreadable file gives an empty text, and both parsers turn a text without a match into an
// empty set. The comparing test therefore first requires both sets to hold something, or two
// failures would look like agreement. The parsers have a test of their own on small texts.
QString SourceText(const char* relative) {
    QFile file(QStringLiteral(QUILLON_SOURCE_DIR "/") + QLatin1String(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The words of a shell array assignment NAME=(...), over as many lines as it takes.
QSet<QString> ShellArray(const QString& script, const QString& name) {
    // Anchored at the start of a line, so a longer name that ends in this one does not match. The
    // capture runs to the first closing parenthesis, even one inside a comment, so the array's
    // comments must not contain any.
    const QRegularExpression assignment(QStringLiteral("(?m)^") + name +
                                        QStringLiteral("=\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = assignment.match(script);
    if (!match.hasMatch()) {
        return {};
    }
    QSet<QString> words;
    for (const QString& line : match.captured(1).split(QLatin1Char('\n'))) {
        // The comment is cut off line by line, before the split into words: "a b # c" leaves a and
        // b.
        const QString code = line.section(QLatin1Char('#'), 0, 0);
        for (const QString& word :
             code.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            words.insert(word);
        }
    }
    return words;
}

// The packages of the first "sudo apt-get install" command of the markdown text, joined
// over its continuation lines.
QSet<QString> FirstInstallCommand(const QString& markdown) {
    // Takes any character but a newline or backslash, or a backslash directly followed by a
    // newline. The command thus ends at the first line without a continuation mark.
    const QRegularExpression command(
        QStringLiteral("sudo apt-get install((?:[^\\n\\\\]|\\\\\\n)*)"));
    const QRegularExpressionMatch match = command.match(markdown);
    if (!match.hasMatch()) {
        return {};
    }
    QSet<QString> packages;
    // The backslash counts as a separator too, so the continuation marks do not become packages.
    // Each other word does, so an option such as -y after "install" would be taken for one.
    for (const QString& word : match.captured(1).split(
             QRegularExpression(QStringLiteral("[\\s\\\\]+")), Qt::SkipEmptyParts)) {
        packages.insert(word);
    }
    return packages;
}

TEST(ReadmeInstallLine, ParsesWhatItReads) {
    EXPECT_EQ(ShellArray(QStringLiteral("X=(a b # c\n    d)\nY=(e)"), QStringLiteral("X")),
              (QSet<QString>{"a", "b", "d"}));
    // The command goes on over the backslash to c, stops before make, and the later command with z
    // is ignored.
    EXPECT_EQ(FirstInstallCommand(QStringLiteral("    sudo apt-get install a b \\\n        c\n"
                                                 "    make\n    sudo apt-get install z")),
              (QSet<QString>{"a", "b", "c"}));
}

TEST(ReadmeInstallLine, InstallsThePackagesOfRun) {
    const QSet<QString> run =
        ShellArray(SourceText("tools/prepare.sh"), QStringLiteral("QUILLON_PACKAGES"));
    ASSERT_FALSE(run.isEmpty()) << "no QUILLON_PACKAGES in tools/prepare.sh";
    const QString readme = SourceText("README.md");
    // The search starts at the Install heading, so an install command earlier in the README is not
    // taken.
    const QSet<QString> install = FirstInstallCommand(readme.mid(readme.indexOf("## Install")));
    ASSERT_FALSE(install.isEmpty()) << "no install line in the README's Install section";
    // One difference for each direction, so a failure says which of the two files lacks the
    // package. Sorting gives the message a stable order.
    QStringList missing = (run - install).values();
    QStringList extra = (install - run).values();
    missing.sort();
    extra.sort();
    EXPECT_EQ(missing, QStringList{}) << "in tools/prepare.sh, not in the README";
    EXPECT_EQ(extra, QStringList{}) << "in the README, not in tools/prepare.sh";
}

}  // namespace

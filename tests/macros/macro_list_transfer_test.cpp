// The copies of a list between the store and the panel, the accessors, and the saving of
// the whole library into its file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>

#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/system_error.h"
#include "support/file_snapshot.h"
#include "support/unprivileged_user.h"
#include "support/window_fixture.h"

namespace {

// Drives the started program's form and follows macro texts from the store to the widgets, back
// again and into the file. Tests fill lists through List, bring one into the panel with Show, type
// into the widgets, and then call WriteListCmd or SaveAllLists to take the texts back. Results are
// read from the store, from the recorded messages and from the bytes on disk. The failing saves
// use directories and permissions to make the system refuse, and check that the old content
// survives.
class MacroTransfer : public ::testing::Test {
  protected:
    // The program has already started as a member of the fixture, so whatever its start-up put
    // into the lists and messages is wiped here. Later checks can then count on empty texts and on
    // exactly one message.
    void SetUp() override {
        for (int n = 1; n <= kMacroListCount; ++n) {
            List(n) = MacroList{};
            List(n).SetMarker(kMacroListMarker);
        }
        program.env.messages.clear();
    }

    MacroList& List(int n) { return form.macroPanel.store.List(n); }
    void Show(int n) {
        // The current list is set along with the widgets because StoreEditedText and SaveAllLists
        // work on the current list, not on a number passed in.
        form.macroPanel.currentList = n;
        form.ReadListCmd(n);
    }
    // The save as an unprivileged user: where the tests run as root, no permission stops
    // it. Refused by the system, one message tells why.
    void ExpectSaveRefusedToNobody() {
        bool saved = true;
        {
            // The inner scope ends the unprivileged identity before the checks, and before the
            // caller puts the folder's permissions back.
            const UnprivilegedUser nobody;
            ASSERT_TRUE(nobody.Problem().empty()) << nobody.Problem();
            saved = form.SaveAllLists();
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(program.env.messages.size(), 1);
        EXPECT_TRUE(program.env.messages[0].contains(SystemErrorText(EACCES)))
            << program.env.messages[0].toStdString();
    }

    ProgramUnderTest program;
    // A reference into program, which therefore has to be declared, and so constructed, first.
    TForm1& form = program.form;
};

TEST_F(MacroTransfer, PanelAndStoreRoundTripInBothDisplayModes) {
    for (int k = 1; k <= kMacroCount; ++k) {
        List(2).SetName(k, "name" + std::to_string(k));
        List(2).SetCommand(k, "cmd" + std::to_string(k));
        List(2).SetHelp(k, 1, "help" + std::to_string(k));
    }
    List(2).SetListName("Second");
    Show(2);
    // A copy by value, so it keeps the record as it was before the panel is written back.
    const MacroList before = List(2);

    // Showing and taking back unchanged texts changes nothing of the record.
    form.WriteListCmd(2);
    EXPECT_EQ(List(2).Bytes(), before.Bytes());

    // In names mode the edit fields hold names, so this text must reach Name(3) and leave
    // Command(3) alone.
    form.macroEdits[3]->setText(QStringLiteral("renamed"));
    form.ListNameEDT->setText(QStringLiteral("Второй"));
    form.WriteListCmd(2);
    EXPECT_EQ(List(2).Name(3), "renamed");
    EXPECT_EQ(List(2).Command(3), "cmd3");
    // The store keeps Windows-1251, one byte per letter: the six letters typed above become these
    // six bytes.
    EXPECT_EQ(List(2).ListName(), "\xC2\xF2\xEE\xF0\xEE\xE9");

    // The switch swaps the two texts: fields now show commands and tooltips show names, so the
    // next typed text belongs to Command(4).
    form.RbData->setChecked(true);
    EXPECT_EQ(form.macroEdits[3]->text(), QStringLiteral("cmd3"));
    EXPECT_EQ(form.macroButtons[3]->toolTip(), QStringLiteral("renamed"));
    form.macroEdits[4]->setText(QStringLiteral("AT&F"));
    form.WriteListCmd(2);
    EXPECT_EQ(List(2).Command(4), "AT&F");
    EXPECT_EQ(List(2).Name(4), "name4");

    form.RBName->setChecked(true);
    EXPECT_EQ(form.macroEdits[3]->text(), QStringLiteral("renamed"));
    EXPECT_EQ(form.macroButtons[4]->toolTip(), QStringLiteral("AT&F"));
    for (int k = 1; k <= kMacroCount; ++k) {
        // Help lines are not among the texts edited here, so two write-backs and two mode switches
        // must leave them intact.
        EXPECT_EQ(List(2).Help(k, 1), "help" + std::to_string(k)) << k;
    }
    // No other list was touched.
    EXPECT_EQ(List(1).ListName(), "");
    EXPECT_EQ(List(3).Name(3), "");
}

// A field is one length byte followed by the text, so 252, 52 and 152 bytes leave room for 251, 51
// and 151 characters. A 300-character command therefore keeps 251.
TEST_F(MacroTransfer, TextsAreCutToTheirFields) {
    const struct {
        const char* name;
        void (*store)(TForm1&);
        std::string (*read)(const MacroList&);
        size_t kept;
    } rows[] = {
        {"command from an edit dialog",
         [](TForm1& f) {
             f.macroPanel.StoreEditedText(7, MacroDisplay::Commands, std::string(300, 'd'));
         },
         [](const MacroList& l) { return l.Command(7); }, 251},
        {"name from an edit dialog",
         [](TForm1& f) {
             f.macroPanel.StoreEditedText(7, MacroDisplay::Names, std::string(60, 'n'));
         },
         [](const MacroList& l) { return l.Name(7); }, 51},
        {"list name from the panel",
         [](TForm1& f) {
             f.ListNameEDT->setText(QString(200, QLatin1Char('L')));
             f.WriteListCmd(5);
         },
         [](const MacroList& l) { return l.ListName(); }, 151},
        {"name from an edit field",
         [](TForm1& f) {
             f.macroEdits[7]->setText(QString(70, QLatin1Char('e')));
             f.WriteListCmd(5);
         },
         [](const MacroList& l) { return l.Name(7); }, 51},
    };
    for (const auto& row : rows) {
        // Reloading the panel before each row keeps a later WriteListCmd from putting back widget
        // texts older than the store's.
        Show(5);
        row.store(form);
        const std::string kept = row.read(List(5));
        EXPECT_EQ(kept.size(), row.kept) << row.name;
        // An empty result is compared with question marks, so it fails here instead of matching by
        // accident.
        EXPECT_EQ(kept, std::string(row.kept, kept.empty() ? '?' : kept[0])) << row.name;
    }
    EXPECT_EQ(List(5).Command(7), std::string(251, 'd'));
    // Two rows write name 7; the later one, 70 letters cut to 51, has replaced the earlier one.
    EXPECT_EQ(List(5).Name(7), std::string(51, 'e'));
}

TEST_F(MacroTransfer, SaveWritesTheWholeLibraryWithThePanelInTheCurrentList) {
    List(3).SetName(7, "\xC8\xEC\xFF");  // "Имя"
    List(3).SetCommand(7, "AT+CSQ");
    List(3).SetHelp(7, 12, "last line");
    List(100).SetListName("End");
    Show(3);
    // Typed into the widget and not written back, so the name reaches the file only if
    // SaveAllLists takes the panel in first.
    form.ListNameEDT->setText(QStringLiteral("Third"));

    ASSERT_TRUE(form.SaveAllLists());
    EXPECT_TRUE(program.env.messages.isEmpty());
    const std::string file = ReadFileBytes(kMacroFileName);
    ASSERT_EQ(file.size(), 10258000u);
    // The offsets as the file format fixes them.
    const size_t list3 = 2 * 102580;
    const auto at = [&](size_t offset, size_t n) { return file.substr(offset, n); };
    EXPECT_EQ(at(list3, 6), "\x05Third");
    // Macros count from 1, so command 7 lies six fields of 252 bytes in, at 152 + 1512 = 1664
    // within the record. The literal is split because the A of "AT" would otherwise be read as
    // part of the hex escape.
    EXPECT_EQ(at(list3 + 152 + 6 * 252, 7),
              "\x06"
              "AT+CSQ");
    EXPECT_EQ(at(list3 + 12248 + 6 * 52, 4), "\x03\xC8\xEC\xFF");
    EXPECT_EQ(at(list3 + 14744 + 6 * 1824 + 11 * 152, 10), "\x09last line");
    // The explicit length 4 keeps the two zero bytes, at which a plain C string would end.
    EXPECT_EQ(at(list3 + 102500, 4), std::string("\x39\x30\0\0", 4));
    EXPECT_EQ(at(99 * 102580, 4),
              "\x03"
              "End");
}

TEST_F(MacroTransfer, SaveIntoADirectoryFailsAndLeavesItAsItWas) {
    QDir folder(program.folder.Path());
    // mkdir would fail while a file still has this name.
    folder.remove(QString::fromLatin1(kMacroFileName));  // whatever the start-up left there
    ASSERT_TRUE(folder.mkdir(QString::fromLatin1(kMacroFileName)));
    const std::string inside = std::string(kMacroFileName) + "/keep";
    WriteFileBytes(inside, "kept");
    Show(1);

    EXPECT_FALSE(form.SaveAllLists());
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_TRUE(program.env.messages[0].contains(SystemErrorText(EISDIR)))
        << program.env.messages[0].toStdString();
    EXPECT_EQ(ReadFileBytes(inside), "kept");
}

TEST_F(MacroTransfer, SaveInAReadOnlyFolderFailsAndKeepsTheOldFile) {
    WriteFileBytes(kMacroFileName, "old library");
    const std::string folder = program.folder.Path().toStdString();
    // Without write permission on the folder no entry can be created or replaced in it.
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    Show(1);
    ExpectSaveRefusedToNobody();
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFileBytes(kMacroFileName), "old library");
}

// A library the user made read-only is not replaced behind the permission's back, though
// its folder would allow it; the edits stay in memory, still offered for saving.
TEST_F(MacroTransfer, SaveOverAReadOnlyFileFailsAndKeepsItAndTheEdits) {
    WriteFileBytes(kMacroFileName, "old library");
    ASSERT_EQ(chmod(kMacroFileName, 0444), 0);
    const std::string folder = program.folder.Path().toStdString();
    // With the folder open to all, the file's own mode is what has to stop the save.
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const Snapshot before = Snapshot::Of(kMacroFileName);
    Show(1);
    form.macroEdits[2]->setText(QStringLiteral("typed"));
    ExpectSaveRefusedToNobody();
    chmod(folder.c_str(), 0755);
    EXPECT_TRUE(Snapshot::Of(kMacroFileName) == before);
    // The typed name was never written back by the test, so SaveAllLists moved it into the store
    // before the write failed.
    EXPECT_EQ(List(1).Name(2), "typed");
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    EXPECT_EQ(QDir(program.folder.Path()).entryList({QStringLiteral("*.tmp")}, QDir::Files),
              QStringList{});
}

}  // namespace

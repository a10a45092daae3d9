#include "Spell/Spell.h"

#include "QStringPrinting.h"

#include "RichText/RVItem.h"
#include "RichText/RVStyle.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class SpellTest : public ::testing::Test {
protected:
    TSpellSetup Setup(const QString &User = QStringLiteral("alice")) const {
        TSpellSetup S;
        S.ConfigFolder = Dir.path() + u'/' + User + QStringLiteral("/config/Kelva/Spell");
        S.DataFolder = Dir.path() + u'/' + User + QStringLiteral("/data/Kelva/Spell");
        S.UserName = User;
        return S;
    }
    QTemporaryDir Dir;
};

int Mode(const QString &Path) {
    struct stat St {};
    return ::stat(QFile::encodeName(Path).constData(), &St) == 0 ? int(St.st_mode & 0777) : -1;
}

struct TPrompt {
    QString Word;
    bool Repeated;
};

// A letter: text, a merge token whose text is no word, a link, an address and misspellings.
void BuildLetter(QTextDocument &Doc, const TRVStyle &Style) {
    QTextCursor C(&Doc);
    InsertStyledText(C, Style, 0, QStringLiteral("Dear "));
    InsertToken(C, Style, 0, 7, QStringLiteral("Ptnfirstnme"));
    InsertStyledText(C, Style, 0,
                     QStringLiteral(", we recieve your form at www.exmpl-clinc.com today.\n"
                                    "See "));
    InsertStyledText(C, Style, 0, QStringLiteral("Clnicsite"), 0,
                     QStringLiteral("https://a.example"));
    InsertStyledText(C, Style, 0,
                     QStringLiteral(" or mail ofice@clinc.example. Teh form is teh best."));
}

} // namespace

TEST_F(SpellTest, TheMedicalDictionaryStandsBesideTheMainOne) {
    TSpellChecker Checker(Setup());
    EXPECT_TRUE(Checker.IsKnown(QStringLiteral("thrombocytopenia")));
    EXPECT_TRUE(Checker.IsKnown(QStringLiteral("receive")));
    EXPECT_FALSE(Checker.IsKnown(QStringLiteral("recieve")));
    TSpellOptions O = Checker.Options();
    O.PrimaryOnly = true;
    Checker.SetOptions(O);
    EXPECT_FALSE(Checker.IsKnown(QStringLiteral("thrombocytopenia")));
    EXPECT_TRUE(Checker.IsKnown(QStringLiteral("receive")));
    // The choice is the user's and outlives the checker.
    TSpellChecker Again(Setup());
    EXPECT_TRUE(Again.Options().PrimaryOnly);
    EXPECT_FALSE(TSpellChecker(Setup(QStringLiteral("bob"))).Options().PrimaryOnly);
    EXPECT_EQ(Mode(Setup().ConfigFolder + QStringLiteral("/Spell.cfg")), 0600);
}

TEST_F(SpellTest, OptionsDecideWhatIsPassedOver) {
    struct TCase {
        const char *Word;
        bool Default;
        bool AllOff;
    };
    const TCase Cases[] = {
        {"www.exmpl-clinc.com", true, false},
        {"ofice@clinc.example", true, false},
        {"B12x", false, false},
        {"QWXZ", false, false},
        {"THe", false, true},
        {"Q.X.Z.", true, false},
        {"1234", true, true},
        {"Smith", true, true},
    };
    TSpellChecker Checker(Setup());
    TSpellOptions Off = Checker.Options();
    Off.IgnoreInternet = Off.IgnoreAbbreviations = Off.DualCapitals = false;
    for (const TCase &C : Cases)
        EXPECT_EQ(Checker.WordAcceptable(QString::fromUtf8(C.Word)), C.Default) << C.Word;
    Checker.SetOptions(Off);
    for (const TCase &C : Cases)
        EXPECT_EQ(Checker.WordAcceptable(QString::fromUtf8(C.Word)), C.AllOff) << C.Word;
    TSpellOptions Lenient = Off;
    Lenient.IgnoreNumbers = Lenient.IgnoreUpperCase = true;
    Checker.SetOptions(Lenient);
    EXPECT_TRUE(Checker.WordAcceptable(QStringLiteral("B12x")));
    EXPECT_TRUE(Checker.WordAcceptable(QStringLiteral("QWXZ")));
}

TEST_F(SpellTest, AddedWordsAreTheUsersOwnAndKeptPrivately) {
    {
        TSpellChecker Checker(Setup());
        EXPECT_FALSE(Checker.IsKnown(QStringLiteral("Kelvaform")));
        Checker.AddWord(QStringLiteral("Kelvaform"));
        Checker.AddWord(QStringLiteral("Zürichstrasse"));
        EXPECT_TRUE(Checker.IsKnown(QStringLiteral("Kelvaform")));
    }
    TSpellChecker Restarted(Setup());
    EXPECT_TRUE(Restarted.IsKnown(QStringLiteral("Kelvaform")));
    EXPECT_TRUE(Restarted.IsKnown(QStringLiteral("Zürichstrasse")));
    const QFileInfo File(Restarted.CustomDictionaryFile());
    EXPECT_EQ(File.fileName(), QStringLiteral("alice.adu"));
    EXPECT_EQ(Mode(File.filePath()), 0600);
    EXPECT_EQ(Mode(File.absolutePath()), 0700);
    TSpellChecker Other(Setup(QStringLiteral("bob")));
    EXPECT_FALSE(Other.IsKnown(QStringLiteral("Kelvaform")));
}

TEST_F(SpellTest, SuggestionsPutLearnedOnesFirstAndTheThesaurusAnswers) {
    TSpellChecker Checker(Setup());
    EXPECT_EQ(Checker.Suggest(QStringLiteral("recieve")).value(0), QStringLiteral("receive"));
    EXPECT_TRUE(Checker.Suggest(QStringLiteral("qzxjvkwq")).isEmpty());
    Checker.LearnSuggestion(QStringLiteral("recieve"), QStringLiteral("relieve"));
    EXPECT_EQ(TSpellChecker(Setup()).Suggest(QStringLiteral("recieve")).value(0),
              QStringLiteral("relieve"));
    const auto Meanings = Checker.Thesaurus(QStringLiteral("Happy"));
    ASSERT_FALSE(Meanings.isEmpty());
    bool Glad = false;
    for (const auto &M : Meanings)
        Glad = Glad || M.Synonyms.contains(QStringLiteral("glad"));
    EXPECT_TRUE(Glad);
    EXPECT_TRUE(Checker.Thesaurus(QStringLiteral("qzxjvkwq")).isEmpty());
}

TEST_F(SpellTest, TheWalkStopsOnlyAtMisspelledTextAndChangeAllUndoes) {
    TSpellChecker Checker(Setup());
    TRVStyle Style;
    QTextDocument Doc;
    BuildLetter(Doc, Style);
    const QString Before = Doc.toPlainText();
    const int Tokens = int(DocumentTokens(Doc).size());

    TSpellCheckController Walk(Checker);
    QList<TPrompt> Prompts;
    int Finished = 0;
    Walk.OnPrompt = [&](const QString &W, bool R) { Prompts.append({W, R}); };
    Walk.OnFinished = [&](bool Cancelled) {
        EXPECT_FALSE(Cancelled);
        ++Finished;
    };
    Walk.Check(&Doc);
    ASSERT_EQ(Prompts.size(), 1);
    EXPECT_EQ(Prompts[0].Word, QStringLiteral("recieve"));
    Walk.Ignore();
    ASSERT_EQ(Prompts.size(), 2);
    EXPECT_EQ(Prompts[1].Word, QStringLiteral("Teh"));
    Walk.Change(QStringLiteral("The"));
    ASSERT_EQ(Prompts.size(), 3);
    EXPECT_EQ(Prompts[2].Word, QStringLiteral("teh"));
    Walk.ChangeAll(QStringLiteral("the"));
    EXPECT_EQ(Finished, 1);
    EXPECT_FALSE(Walk.Active());
    EXPECT_TRUE(Doc.toPlainText().endsWith(QStringLiteral("The form is the best.")));

    // The token, the link and the addresses were never asked about, nor touched.
    EXPECT_EQ(int(DocumentTokens(Doc).size()), Tokens);
    EXPECT_EQ(Doc.toPlainText().size(), Before.size());

    // Change All after an ignored occurrence changes the later ones; a new walk asks again.
    QTextDocument Twice;
    QTextCursor C(&Twice);
    InsertStyledText(C, Style, 0, QStringLiteral("Pleese call. We pleese you, pleese."));
    Prompts.clear();
    Walk.Check(&Twice);
    Walk.Ignore();
    ASSERT_EQ(Prompts.size(), 2);
    Walk.ChangeAll(QStringLiteral("please"));
    EXPECT_EQ(Twice.toPlainText(), QStringLiteral("Pleese call. We please you, please."));
    Walk.Check(&Twice); // "Pleese" again; nothing else
    Walk.ChangeAll(QStringLiteral("Please"));
    EXPECT_FALSE(Walk.Active());
    EXPECT_EQ(Twice.toPlainText(), QStringLiteral("Please call. We please you, please."));
    Walk.Check(&Twice);
    EXPECT_FALSE(Walk.Active());
}

TEST_F(SpellTest, ChangeAllThenUndoLeavesTheTextAsBefore) {
    TSpellChecker Checker(Setup());
    TRVStyle Style;
    QTextDocument Doc;
    BuildLetter(Doc, Style);
    QTextCursor C(&Doc);
    C.movePosition(QTextCursor::End);
    InsertStyledText(C, Style, 0, QStringLiteral(" We recieve it; recieve, recieved."));
    const QString Before = Doc.toPlainText();
    TSpellCheckController Walk(Checker);
    Walk.Check(&Doc);
    ASSERT_EQ(Walk.Word(), QStringLiteral("recieve"));
    Walk.ChangeAll(QStringLiteral("receive"));
    EXPECT_EQ(Doc.toPlainText().count(QStringLiteral("receive")), 3);
    Walk.Undo();
    EXPECT_EQ(Doc.toPlainText(), Before);
    EXPECT_EQ(Walk.Word(), QStringLiteral("recieve"));
    EXPECT_EQ(Walk.WordStart(), Before.indexOf(QStringLiteral("recieve")));
}

TEST_F(SpellTest, EditsMadeMeanwhileAreNeverOverwritten) {
    TSpellChecker Checker(Setup());
    TRVStyle Style;
    QTextDocument Doc;
    QTextCursor C(&Doc);
    InsertStyledText(C, Style, 0, QStringLiteral("Dear Anna, we recieve it. Regards"));
    TSpellCheckController Walk(Checker);
    Walk.Check(&Doc);
    ASSERT_EQ(Walk.Word(), QStringLiteral("recieve"));
    // The user types before the word while the dialog waits.
    QTextCursor User(&Doc);
    User.setPosition(0);
    User.insertText(QStringLiteral("Hello. "));
    Walk.Change(QStringLiteral("receive"));
    EXPECT_EQ(Doc.toPlainText(), QStringLiteral("Hello. Dear Anna, we recieve it. Regards"));
    ASSERT_TRUE(Walk.Active());
    EXPECT_EQ(Walk.Word(), QStringLiteral("recieve"));
    Walk.Change(QStringLiteral("receive"));
    EXPECT_FALSE(Walk.Active());
    EXPECT_EQ(Doc.toPlainText(), QStringLiteral("Hello. Dear Anna, we receive it. Regards"));

    // An undo over text the user changed since leaves the text alone.
    QTextDocument Next;
    QTextCursor N(&Next);
    InsertStyledText(N, Style, 0, QStringLiteral("teh wrod"));
    Walk.Check(&Next);
    Walk.Change(QStringLiteral("the"));
    ASSERT_EQ(Walk.Word(), QStringLiteral("wrod"));
    QTextCursor Over(&Next);
    Over.setPosition(0);
    Over.setPosition(3, QTextCursor::KeepAnchor);
    Over.insertText(QStringLiteral("one"));
    ASSERT_TRUE(Walk.CanUndo());
    Walk.Undo();
    EXPECT_EQ(Next.toPlainText(), QStringLiteral("one wrod"));
    EXPECT_FALSE(Walk.CanUndo());
    EXPECT_EQ(Walk.Word(), QStringLiteral("wrod"));
}

TEST_F(SpellTest, RepeatedWordsAddAndAutoCorrect) {
    TSpellChecker Checker(Setup());
    TRVStyle Style;
    QTextDocument Doc;
    QTextCursor C(&Doc);
    InsertStyledText(C, Style, 0, QStringLiteral("See the the chart. Qwertzy and adress."));
    TSpellCheckController Walk(Checker);
    QStringList Accepted;
    Walk.OnWordAccepted = [&](const QString &W) { Accepted << W; };
    Walk.Check(&Doc);
    EXPECT_TRUE(Walk.Repeated());
    EXPECT_EQ(Walk.Word(), QStringLiteral("the the"));
    EXPECT_TRUE(Walk.Suggestions().isEmpty());
    Walk.Change(QStringLiteral("the"));
    EXPECT_TRUE(Doc.toPlainText().startsWith(QStringLiteral("See the chart.")));
    EXPECT_EQ(Walk.Word(), QStringLiteral("Qwertzy"));
    Walk.Add();
    EXPECT_EQ(Accepted, QStringList{QStringLiteral("Qwertzy")});
    EXPECT_EQ(Walk.Word(), QStringLiteral("adress"));
    Walk.AutoCorrect(QStringLiteral("address"));
    EXPECT_FALSE(Walk.Active());
    EXPECT_EQ(Doc.toPlainText(), QStringLiteral("See the chart. Qwertzy and address."));

    // The auto-correction and the added word hold in a new run: nothing to ask.
    TSpellChecker Restarted(Setup());
    QTextDocument Next;
    QTextCursor N(&Next);
    InsertStyledText(N, Style, 0, QStringLiteral("Qwertzy adress"));
    TSpellCheckController Again(Restarted);
    int Prompts = 0;
    Again.OnPrompt = [&](const QString &, bool) { ++Prompts; };
    Again.Check(&Next);
    EXPECT_EQ(Prompts, 0);
    EXPECT_EQ(Next.toPlainText(), QStringLiteral("Qwertzy address"));
}

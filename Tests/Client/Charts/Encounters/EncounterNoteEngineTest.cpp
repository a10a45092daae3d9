// The encounter note engine: stored template answers written as sentences.
#include "NoteTestObjMan.h"
#include "uEncounterNoteEngine.h"

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"

#include "DB/MemDataSet.h"
#include "RTL/Streams.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVItem.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <map>

namespace {

// Feeds hand-written template answers through the encounter note engine and compares the text that
// comes out. Each row becomes a record of an in-memory dataset, which RenderedValues lets the
// engine write into a QTextDocument; the paragraphs come back as one string. Findings builds the
// commonest input, a parent sentence with its list of findings. Dataset, engine and document are
// made anew for each rendering, so no case depends on another; only a test object manager may be
// passed in, for memos that are stored as objects.
struct TValueRow {
    const char *Item;
    // "-1" marks a root answer. Otherwise it is the Item of another row; a parent found in no row
    // makes the answer an orphan, which is still written, after the others.
    const char *Parent;
    const char *Type;
    const char *Value;
    // The sentence pattern: "^" is where the lists of child findings go, "~" where the answer's
    // own value goes. An empty pattern writes nothing.
    const char *Grammar;
    const char *Flags = ""; // B new line before, A after, P render in parent
    // nullptr is stored as NULL, not as empty text. The memo test depends on it to have the text
    // fetched from the object manager.
    const char *Memo = nullptr;
    const char *PosText = "having";
    const char *NegText = "no";
};

// Paragraphs joined with "|"; every run must be of text style 0.
QString RenderedValues(const std::vector<TValueRow> &Rows, TNoteTestObjMan *ObjMan = nullptr) {
    TMemDataSet Values;
    for (const char *Name :
         {"VALUEITEMID", "TEMPLATEITEMID", "PARENTID", "ITEMTYPE", "ITEMVALUE", "ITEMMEMOVALUE",
          "GRAMMATICTEXT", "POSTEXT", "NEGTEXT", "NEWLINEBEFORE", "NEWLINEAFTER", "RENDERINPARENT"})
        Values.FieldDefs().Add(QLatin1String(Name), TFieldType::ftString, 255);
    Values.FieldDefs().Add(QStringLiteral("ORDERID"), TFieldType::ftInteger);
    Values.CreateDataSet();
    int Order = 0;
    for (const TValueRow &Row : Rows) {
        const QString Flags = QLatin1String(Row.Flags);
        // Turns one letter of Flags into the "T" or "F" its column holds: "BA" gives T for new
        // line before, T for new line after and F for render in parent.
        auto Flag = [&](char C) {
            return Variant(QString(Flags.contains(QLatin1Char(C)) ? "T" : "F"));
        };
        // The values must stand in the order of the field definitions above. The value's key is
        // "V" plus the item, so row M2 has the key VM2, under which the memo test stores its
        // object.
        Values.AppendRecord({Variant(QStringLiteral("V") + QLatin1String(Row.Item)),
                             Variant(QLatin1String(Row.Item)), Variant(QLatin1String(Row.Parent)),
                             Variant(QLatin1String(Row.Type)), Variant(QLatin1String(Row.Value)),
                             Row.Memo ? Variant(QString::fromUtf8(Row.Memo)) : Variant(Null),
                             Variant(QString::fromUtf8(Row.Grammar)),
                             Variant(QLatin1String(Row.PosText)),
                             Variant(QLatin1String(Row.NegText)), Flag('B'), Flag('A'), Flag('P'),
                             Variant(++Order)});
    }
    // The engine is handed the dataset at its first record; the Eof check after rendering shows
    // that it went through to the end.
    Values.First();
    TfrmEncounterNoteEngine Engine(nullptr, true);
    Engine.SetObjMan(TInterfacePtr<IZOLTObjMan>(ObjMan));
    QTextDocument Doc;
    TRVStyle Style;
    // The builder writes into Doc and the render data points to the builder, so both must stay
    // alive until the paragraphs are read.
    TRVDocumentBuilder View(Doc, Style);
    TEncRenderData Data;
    Data.RichView = &View;
    Engine.RenderUserValues(Data, Values);
    EXPECT_TRUE(Values.Eof());
    QStringList Paragraphs;
    // An empty block adds an empty entry, so a blank paragraph shows up as two bars in a row.
    for (QTextBlock Block = Doc.begin(); Block.isValid(); Block = Block.next()) {
        Paragraphs << Block.text();
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            EXPECT_EQ(TextStyleNo(It.fragment().charFormat()), 0);
    }
    return Paragraphs.join(u'|');
}

// A "^" parent over its pertinent findings, each rendered in it.
std::vector<TValueRow> Findings(std::initializer_list<std::pair<const char *, bool>> Children) {
    std::vector<TValueRow> Rows{{"R", "-1", "B", "", "She reports^."}};
    // One key for each child, so a list can have at most five findings.
    static const char *const Keys[] = {"C1", "C2", "C3", "C4", "C5"};
    int I = 0;
    // The finding's name goes into Grammar and its sign into Value: {"rash", false} becomes a "P"
    // row with value "F" and the text "rash".
    for (const auto &[Name, Positive] : Children)
        Rows.push_back({Keys[I++], "R", "P", Positive ? "T" : "F", Name, "P"});
    return Rows;
}

} // namespace

// Two findings join without a comma, three or more with one before the last word too. Positive
// ones come first and join with "and", negative ones alone with "or"; after positives the
// negatives follow as "but not", without NegText.
TEST(EncounterNoteValues, ListsJoinWithAndOrAndButNot) {
    const std::vector<std::pair<std::vector<TValueRow>, QString>> Cases{
        {Findings({{"fever", true}}), "She reports having fever. "},
        {Findings({{"fever", true}, {"chills", true}}), "She reports having fever and chills. "},
        {Findings({{"fever", true}, {"chills", true}, {"cough", true}}),
         "She reports having fever, chills, and cough. "},
        {Findings({{"fever", true}, {"chills", true}, {"cough", true}, {"rash", true}}),
         "She reports having fever, chills, cough, and rash. "},
        {Findings({{"fever", true}, {"chills", true}, {"cough", true}, {"rash", false}}),
         "She reports having fever, chills, and cough, but not rash. "},
        {Findings({{"fever", false}, {"chills", false}}), "She reports no fever or chills. "},
        {Findings({{"fever", false}, {"chills", false}, {"cough", false}}),
         "She reports no fever, chills, or cough. "},
        // No lists: only the blank.
        {Findings({}), "She reports . "},
    };
    for (const auto &[Rows, Expected] : Cases)
        EXPECT_EQ(RenderedValues(Rows), Expected);
    // Without PosText and NegText the lists stand alone.
    std::vector<TValueRow> Bare = Findings({{"fever", true}, {"cough", false}});
    Bare[0].PosText = "";
    EXPECT_EQ(RenderedValues(Bare), "She reports fever, but not cough. ");
    Bare = Findings({{"cough", false}});
    // Only the parent's texts introduce the lists, so row 0 is the one changed. With its NegText
    // empty, a single negative finding is written as its bare name.
    Bare[0].NegText = "";
    EXPECT_EQ(RenderedValues(Bare), "She reports cough. ");
}

TEST(EncounterNoteValues, TheTildeTakesTheValueOrItsSign) {
    EXPECT_EQ(RenderedValues({{"A", "-1", "P", "T", "Erythema ~"}}), "Erythema (+) ");
    EXPECT_EQ(RenderedValues({{"A", "-1", "P", "N", "Erythema ~"}}), "Erythema (-) ");
    // Only the first "~" takes the value; the second stays as written. An empty value replaces
    // nothing, as the next case shows.
    EXPECT_EQ(RenderedValues({{"A", "-1", "S", "38.5", "Temperature ~ C, ~"}}),
              "Temperature 38.5 C, ~ ");
    EXPECT_EQ(RenderedValues({{"A", "-1", "S", "", "Temperature ~"}}), "Temperature ~ ");
    // "B" never writes its value.
    EXPECT_EQ(RenderedValues({{"A", "-1", "B", "x", "Seen ~"}}), "Seen ~ ");
    // Answers without grammar write nothing but the opening paragraph.
    EXPECT_EQ(RenderedValues({{"A", "-1", "S", "x", ""}, {"B", "-1", "P", "T", ""}}), "");
}

// In the line break case A's break after and B's break before add up to the two bars in "One 1.
// ||Two 2. "; the breaks before A and after C are dropped.
TEST(EncounterNoteValues, MemosLineBreaksAndOrphans) {
    TNoteTestObjMan *ObjMan = NewInterfaced<TNoteTestObjMan>();
    TInterfacePtr<IZOLTObjMan> Keep(ObjMan);
    ObjMan->Objects[QStringLiteral("VM2")] = {TObjectManagerConstsDataType::PlainText,
                                              QByteArray("Stored ümlaut\nsecond\n\n")};
    ObjMan->Objects[QStringLiteral("VM3")] = {TObjectManagerConstsDataType::Bitmap,
                                              QByteArray("not text")};
    // A memo nobody typed has no object, which the server answers with an error: it is empty.
    ObjMan->RaiseUnknown = true;
    // Line ends at the end of a memo are dropped, whether typed or stored. M3 finds a bitmap and
    // adds no text, yet its new line before is written, which gives the last bar. M4 finds no
    // object and adds nothing.
    EXPECT_EQ(RenderedValues({{"S", "-1", "S", "sore", "Throat ~."},
                              {"M1", "-1", "M", "", "", "", "Tonsils enlarged.\nNo exudate.\n\n"},
                              {"M2", "-1", "M", "", "", "B"},
                              {"M3", "-1", "M", "", "", "B"},
                              {"M4", "-1", "M", "", ""}},
                             ObjMan),
              "Throat sore. Tonsils enlarged.|No exudate.|Stored ümlaut|second|");
    // A new line before the first root and after the last one is not written.
    EXPECT_EQ(RenderedValues({{"A", "-1", "S", "1", "One ~.", "BA"},
                              {"B", "-1", "S", "2", "Two ~.", "BA"},
                              {"C", "-1", "S", "3", "Three ~.", "A"}}),
              "One 1. ||Two 2. |Three 3. ");
    // An answer whose parent left the template comes at the end of its section.
    EXPECT_EQ(RenderedValues({{"O", "GONE", "S", "late", "Orphan ~."},
                              {"A", "-1", "S", "first", "Root ~."},
                              {"C", "A", "S", "child", "Child ~."}}),
              "Root first. Child child. Orphan late. ");
}

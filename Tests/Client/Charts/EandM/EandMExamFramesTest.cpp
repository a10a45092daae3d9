// The E&M exam frames: the tree, the level rules, the gender branches and the documentation.
#include "EandMCoderTestSupport.h"

#include "uEandMExamFrames.h"
#include "uEandMItems.h"

#include "UI/Inspector.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the exam frames the way the template editor's user would and checks what they show, grade
// and write. A test calls Open for one exam kind, then checks elements either through SetValue,
// using the group helpers, or through real mouse clicks with ClickRow, and reads the result from
// the rows, GetLevel or the recording callback. The frame, its item list and its inspector rows
// belong together, so row pointers are valid only until the next Open. Group paths join a system
// and its sub-group with "~", and the helpers compare them whole.
class EandMExamFrames : public EandMCoderTest {
public:
    // The frame leaves the globals' message bus before they go.
    void TearDown() override {
        Frame.reset();
        EandMCoderTest::TearDown();
    }
    // Must come before the helpers below, which all use Frame. It may be called repeatedly in one
    // test: each call discards the previous frame and its checks, but the counts and lines
    // gathered in Callback carry over.
    TfraEandMExam &Open(TEMExamKind Kind) {
        Frame.reset(CreateEMExamFrame(Kind));
        Frame->resize(500, 700);
        // The frame is given the address of Callback, so Callback has to outlive it.
        Frame->Init(&Callback, nullptr);
        // The frame has to be on screen before ClickRow can work, since clicks are aimed at the
        // visible cell rectangles.
        ShowActive(*Frame);
        return *Frame;
    }
    // Checks the first Count elements of that group path (all when -1).
    void CheckGroup(const QString &Group, int Count = -1) {
        // Elements are taken in list order and the path has to match exactly. "Skin" therefore
        // checks only the elements directly in Skin and leaves those in "Skin~Inspection of skin
        // in area of:" alone, which the skin cases below depend on.
        TEandMItemList *List = Frame->GetItemList();
        // Count is tested before each element and drops by one per match, so 8 stops after the
        // eighth match. Starting from -1 it only moves further from zero, and the loop runs to the
        // end of the list.
        for (int I = 0; I < List->Count() && Count != 0; ++I)
            if (List->Items(I)->Group == Group) {
                Frame->SetValue(List->Items(I)->UniqueID, true);
                --Count;
            }
    }
    // Checks one element in every other top-level group.
    void CheckOneInEveryGroupBut(const QStringList &Skipped) {
        // The groups are read from the tree's top rows, so the captions in Skipped must be spelled
        // as this exam spells them; a misspelled one is not skipped. A group whose elements all
        // sit in sub-groups gets no check, because its caption alone matches no element's path.
        TInspector *Ins = Frame->insExam;
        for (int I = 0; I < Ins->Count(); ++I)
            if (!Skipped.contains(Ins->Items(I)->Caption()))
                CheckGroup(Ins->Items(I)->Caption(), 1);
    }
    int LevelOf(QString &Status) {
        bool Unknown = false;
        return Frame->GetLevel(Status, Unknown);
    }
    // Compares top-level captions only, and gives null when there is no such row.
    TInspectorRow *Top(const QString &Caption) {
        for (int I = 0; I < Frame->insExam->Count(); ++I)
            if (Frame->insExam->Items(I)->Caption() == Caption)
                return Frame->insExam->Items(I);
        return nullptr;
    }
    // The downcast relies on exam lists being built from elements that carry a row. An unknown
    // identifier stays null through the cast and comes back as null.
    TInspectorRow *NodeOf(const char *UniqueID) {
        auto *Item = static_cast<TEandMItemWithNode *>(
            Frame->GetItemList()->FindByUniqueID(QLatin1String(UniqueID)));
        return Item ? Item->Node : nullptr;
    }
    // Column 0 is the caption, which opens and closes a group; column 1 is the value, which
    // toggles an element. Parents must be expanded first, or the row has no valid rectangle. The
    // assertion then leaves only this helper, so the calling test carries on with the failure
    // recorded.
    void ClickRow(TInspectorRow *Row, int Column) {
        const QRect Cell = Frame->insExam->RowRect(Row, Column);
        ASSERT_TRUE(Cell.isValid()) << Row->Caption().toStdString() << " is not shown";
        // The inspector's viewport receives the mouse events, and the cell rectangle is in its
        // coordinates.
        QTest::mouseClick(Frame->insExam->viewport(), Qt::LeftButton, {}, Cell.center());
    }
    // Declared before Frame so that it is destroyed after it, as members go in reverse order.
    TRecordingExamCallback Callback;
    std::unique_ptr<TfraEandMExam> Frame;
};

// Covers the shape of a freshly opened tree, then the link between an element's value and its
// row's text in both directions of change.
TEST_F(EandMExamFrames, TreeHasGroupRowsWithMarkersAndTrueFalseCheckRows) {
    Open(TEMExamKind::Genitourinary);
    TInspectorRow *Geni = Top(QStringLiteral("Genitourinary"));
    ASSERT_NE(Geni, nullptr);
    EXPECT_EQ(Geni->Kind(), TInspectorRowKind::irkCategory);
    // The marker sits on the top row, while its Male sub-row carries 0.
    EXPECT_EQ(Geni->Tag(), 254);
    ASSERT_EQ(Geni->Count(), 2);
    EXPECT_EQ(Geni->Items(0)->Caption(), QStringLiteral("Male"));
    EXPECT_EQ(Geni->Items(0)->Tag(), 0);
    EXPECT_EQ(Geni->Items(0)->Count(), 9);
    EXPECT_EQ(Top(QStringLiteral("Constitutional"))->Tag(), 255);
    EXPECT_FALSE(Geni->Expanded()) << "top rows start collapsed";
    TInspectorRow *Anus = NodeOf("FDE5A2F61C124F91B8696A36EA2249C7");
    ASSERT_NE(Anus, nullptr);
    // The element hangs under the sub-group and not directly under the system, so "~" in its path
    // has become a level of the tree.
    EXPECT_EQ(Anus->ParentRow(), Geni->Items(0));
    EXPECT_EQ(Anus->Text(), QStringLiteral("False"));
    Frame->SetValue(QStringLiteral("FDE5A2F61C124F91B8696A36EA2249C7"), true);
    EXPECT_EQ(Anus->Text(), QStringLiteral("True"));
    EXPECT_TRUE(Frame->GetValue(QStringLiteral("FDE5A2F61C124F91B8696A36EA2249C7")));
    EXPECT_FALSE(Frame->GetValue(QStringLiteral("00000000000000000000000000000000")));
    Frame->SetValue(QStringLiteral("00000000000000000000000000000000"), true);
    EXPECT_TRUE(Frame->HasChecks());
    // Reset unchecks in place: the row pointer obtained before it is still used afterwards and
    // reads "False" again.
    Frame->Reset();
    EXPECT_FALSE(Frame->HasChecks());
    EXPECT_EQ(Anus->Text(), QStringLiteral("False"));
}

// One exam, the checks to make in it and the grade they should give, where 0 means nothing was
// checked and 4 is the highest level.
struct TLevelCase {
    const char *Name;
    TEMExamKind Kind;
    // Takes the fixture as an argument, so the table can describe the checks before the frame they
    // apply to has been opened.
    std::function<void(EandMExamFrames &)> Check;
    int Level;
    const char *Status; // whole text, or only its start when ending in "*"
};

// Pairs of cases sit on either side of a threshold, so that a limit moved by one element fails a
// test. The status text is checked too, as it carries the system and item counts and the hint for
// the next level.
TEST_F(EandMExamFrames, LevelRules) {
    using F = EandMExamFrames;
    const QString Eyes = QStringLiteral("Eyes");
    // A branch's elements (Count of them, -1 all) with the other requirements of the exam.
    auto GeniBranch = [](const char *Branch, int Count) {
        // Branch and Count are captured by value because the inner function runs from the table,
        // long after the outer call has returned.
        return [Branch, Count](F &T) {
            T.CheckGroup(QStringLiteral("Genitourinary~") + QLatin1String(Branch), Count);
            T.CheckGroup(QStringLiteral("Constitutional"));
            T.CheckGroup(QStringLiteral("Gastrointestinal"));
            T.CheckOneInEveryGroupBut({"Genitourinary", "Constitutional", "Gastrointestinal"});
        };
    };
    // The area count is the only thing that varies: everything else adds 13 items, so eight areas
    // give 21 and seven give 20. That one area decides between level 4 and level 3.
    auto SkinAreas = [](int Areas) {
        return [Areas](F &T) {
            T.CheckGroup(QStringLiteral("Skin"));
            T.CheckGroup(QStringLiteral("Skin~Inspection of skin in area of:"), Areas);
            T.CheckGroup(QStringLiteral("Constitutional"));
            T.CheckGroup(QStringLiteral("Ears / Nose / Mouth / Throat"));
            T.CheckOneInEveryGroupBut({"Skin", "Constitutional", "Ears / Nose / Mouth / Throat"});
        };
    };
    const TLevelCase Cases[] = {
        {"eyes all twelve and one neuro", TEMExamKind::Eyes,
         [&](F &T) {
             // Twelve eye elements plus one in the only other system make 13 items in 2 systems.
             // The same exam with nine eye elements and nothing else stops at level 3.
             T.CheckGroup(Eyes);
             T.CheckGroup(QStringLiteral("Neurological/ Psychiatric"), 1);
         },
         4, "Comprehensive - Systems:2 Items:13\r\nMax"},
        {"eyes nine", TEMExamKind::Eyes, [&](F &T) { T.CheckGroup(Eyes, 9); }, 3,
         "Detailed - Systems:1 Items:9\r\nNext: All items from 'Eyes' and at least 1 item in "
         "each remaining system"},
        {"cardiovascular nine", TEMExamKind::Cardiovascular,
         [](F &T) {
             // Nine items in all, as in the eyes case above, but here they reach only level 2,
             // since this exam asks for twelve where the eye exam asks for nine.
             T.CheckGroup(QStringLiteral("Cardiovascular"), 8);
             T.CheckGroup(QStringLiteral("Neck"), 1);
         },
         2, "Exp. Prob Focused - Systems:2 Items:9\r\nNext: 12 or more items total"},
        {"five", TEMExamKind::ENT,
         [](F &T) { T.CheckGroup(QStringLiteral("Ears / Nose / Mouth / Throat"), 5); }, 1,
         "Problem Focused - Systems:1 Items:5\r\nNext: 6 or more items total"},
        {"six", TEMExamKind::Psychiatric,
         [](F &T) { T.CheckGroup(QStringLiteral("Psychiatric"), 6); }, 2,
         "Exp. Prob Focused - Systems:1 Items:6\r\nNext: 9 or more items total"},
        {"nothing", TEMExamKind::Respiratory, [](F &) {}, 0,
         "At least one item is required\r\nExpand groups below and mark items reviewed"},
        {"general two in nine systems", TEMExamKind::GeneralMS,
         [](F &T) {
             // Two elements in each of nine systems give 18 items, exactly the limit for level 4
             // in the general exam.
             for (const char *G : {"Constitutional", "Eye", "ENT", "Neck", "Respiratory",
                                   "Cardiovascular", "Breast", "Neurological", "Gastrointestinal"})
                 T.CheckGroup(QLatin1String(G), 2);
         },
         4, "Comprehensive - Systems:9 Items:18\r\nMax"},
        {"general twelve over two", TEMExamKind::GeneralMS,
         [](F &T) {
             // Six and six make twelve items in two systems, the lowest count for level 3. The
             // next case drops one element and falls to level 2.
             T.CheckGroup(QStringLiteral("ENT"), 6);
             T.CheckGroup(QStringLiteral("Musculoskeletal"), 6);
         },
         3, "Detailed - Systems:2 Items:12\r\nNext: At least 2 items in 9 or more systems"},
        {"general eleven", TEMExamKind::GeneralMS,
         [](F &T) {
             T.CheckGroup(QStringLiteral("ENT"), 6);
             T.CheckGroup(QStringLiteral("Musculoskeletal"), 5);
         },
         2, "Exp. Prob Focused - Systems:2 Items:11\r\nNext: 12 items in 2 or more systems"},
        {"musculoskeletal four areas", TEMExamKind::Musculoskeletal,
         [](F &T) {
             // Four areas in full are the least that level 4 accepts. The areas count as one
             // system, so with the five groups below the total is 6 systems.
             for (const char *A : {"Head and Neck", "Right upper extremity", "Left upper extremity",
                                   "Left lower extremity"})
                 T.CheckGroup(QStringLiteral("Musculoskeletal~") + QLatin1String(A));
             T.CheckGroup(QStringLiteral("Constitutional"));
             T.CheckGroup(QStringLiteral("Neurological / Psychiatric"));
             // Four skin elements are part of the requirement; one is enough in Lymphatic and
             // Cardiovascular.
             T.CheckGroup(QStringLiteral("Skin"), 4);
             T.CheckGroup(QStringLiteral("Lymphatic"), 1);
             T.CheckGroup(QStringLiteral("Cardiovascular"), 1);
         },
         4, "Comprehensive - Systems:6 Items:29\r\nMax"},
        {"musculoskeletal three areas", TEMExamKind::Musculoskeletal,
         [](F &T) {
             for (const char *A :
                  {"Head and Neck", "Right upper extremity", "Left upper extremity"})
                 T.CheckGroup(QStringLiteral("Musculoskeletal~") + QLatin1String(A));
             // Only three of this area's four elements are checked, so the total is 28 instead of
             // 29. The area is not covered in full, which is enough to hold the exam at level 3.
             T.CheckGroup(QStringLiteral("Musculoskeletal~Left lower extremity"), 3);
             T.CheckGroup(QStringLiteral("Constitutional"));
             T.CheckGroup(QStringLiteral("Neurological / Psychiatric"));
             T.CheckGroup(QStringLiteral("Skin"), 4);
             T.CheckGroup(QStringLiteral("Lymphatic"), 1);
             T.CheckGroup(QStringLiteral("Cardiovascular"), 1);
         },
         3,
         "Detailed - Systems:6 Items:28\r\nNext: 4 areas from the Musculoskeletal system must be "
         "comprehensively covered.  In addition, all items are required from 'Constitutional', "
         "'Neurological / Psychiatric', 4 elements from the Skin system, and at least 1 item in "
         "each remaining system."},
        {"skin eight areas", TEMExamKind::Skin, SkinAreas(8), 4,
         "Comprehensive - Systems:10 Items:21\r\nMax"},
        {"skin seven areas", TEMExamKind::Skin, SkinAreas(7), 3,
         "Detailed - Systems:10 Items:20\r\nNext: All items are required from the Skin*"},
        {"genitourinary all male", TEMExamKind::Genitourinary, GeniBranch("Male", -1), 4,
         "Comprehensive - Systems:9 Items:21\r\nMax"},
        {"genitourinary six female", TEMExamKind::Genitourinary, GeniBranch("Female", 6), 3,
         "Detailed - Systems:9 Items:18\r\nNext: At least 7 female items OR all male*"},
        {"genitourinary seven female", TEMExamKind::Genitourinary, GeniBranch("Female", 7), 4,
         "Comprehensive - Systems:9 Items:19\r\nMax"},
    };
    // Opening a new frame for each case keeps one case's checks from counting in the next.
    for (const TLevelCase &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Open(Case.Kind);
        Case.Check(*this);
        QString Status;
        bool Unknown = false;
        EXPECT_EQ(Frame->GetLevel(Status, Unknown), Case.Level);
        // The level is reported as unknown only when nothing has been checked; a low level is
        // still a known one.
        EXPECT_EQ(Unknown, Case.Level == 0);
        const QString Expected = QString::fromUtf8(Case.Status);
        // The star is cut off before comparing, so long hints can be tested by their beginning.
        // Other texts must match in full, line break included.
        if (Expected.endsWith(u'*'))
            EXPECT_TRUE(Status.startsWith(Expected.chopped(1))) << Status.toStdString();
        else
            EXPECT_EQ(Status, Expected);
    }
}

// Follows one user session, so each click depends on the state left by the one before. Opening a
// group closes its open sibling but not its parent.
TEST_F(EandMExamFrames, ClickingRowsOpensOneGroupPerLevelAndChecksElements) {
    Open(TEMExamKind::Genitourinary);
    TInspectorRow *Constitutional = Top(QStringLiteral("Constitutional"));
    TInspectorRow *Geni = Top(QStringLiteral("Genitourinary"));
    ClickRow(Constitutional, 0);
    EXPECT_TRUE(Constitutional->Expanded());
    ClickRow(Geni, 0);
    EXPECT_TRUE(Geni->Expanded());
    EXPECT_FALSE(Constitutional->Expanded()) << "the open group at that level collapses";
    TInspectorRow *Male = Geni->Items(0);
    TInspectorRow *Female = Geni->Items(1);
    // Both sub-groups are closed first so that a click on either is known to open it.
    Male->SetExpanded(false);
    Female->SetExpanded(false);
    ClickRow(Male, 0);
    ClickRow(Female, 0);
    EXPECT_TRUE(Female->Expanded());
    EXPECT_FALSE(Male->Expanded());
    // Taken before any element is checked, to show that the bold caption later comes from the
    // check and not from the group being open.
    EXPECT_FALSE(Frame->insExam->OnCaptionBold(Geni));
    ClickRow(Female->Items(0), 1);
    EXPECT_EQ(Female->Items(0)->Text(), QStringLiteral("True"));
    // Only the element's click asks for a new level; the clicks that opened and closed groups did
    // not.
    EXPECT_EQ(Callback.Recalcs, 1);
    // Bold passes up through every level above the checked element, here Female and Genitourinary,
    // but not sideways to Male.
    EXPECT_TRUE(Frame->insExam->OnCaptionBold(Geni)) << "bold over a checked element";
    EXPECT_TRUE(Frame->insExam->OnCaptionBold(Female));
    EXPECT_FALSE(Frame->insExam->OnCaptionBold(Male));
    ClickRow(Geni, 0);
    EXPECT_FALSE(Geni->Expanded()) << "a second click collapses";
}

// Run for both exams that have Male and Female sub-groups. The three steps share state: No keeps
// the male checks, Yes clears them, and with them gone the last click has nothing to conflict
// with.
TEST_F(EandMExamFrames, CheckingFemaleWithMaleCheckedAsksOnce) {
    for (TEMExamKind Kind : {TEMExamKind::Genitourinary, TEMExamKind::GeneralMS}) {
        SCOPED_TRACE(EMExamType(Kind).ClassName);
        Open(Kind);
        // Three male elements make the conflict, and give the clearing step more than one row to
        // clear.
        CheckGroup(QStringLiteral("Genitourinary~Male"), 3);
        TInspectorRow *Geni = Top(QStringLiteral("Genitourinary"));
        TInspectorRow *Male = Geni->Items(0);
        TInspectorRow *Female = Geni->Items(1);
        // The parent has to be opened before Female has a cell to click, and Female before its
        // elements do.
        ClickRow(Geni, 0);
        ClickRow(Female, 0);
        EXPECT_TRUE(Female->Expanded());

        QStringList Asked;
        // The answer is arranged before the click because the question is asked while the click is
        // being handled.
        AnswerNextBox(Asked, false);
        ClickRow(Female->Items(0), 1);
        EXPECT_EQ(Asked, (QStringList{"Conflicting input detected.  Continue?"}));
        EXPECT_EQ(Female->Items(0)->Text(), QStringLiteral("False")) << "No leaves it unchecked";
        EXPECT_EQ(Male->Items(0)->Text(), QStringLiteral("True"));

        // Emptied so that a size of 1 below counts this question alone.
        Asked.clear();
        AnswerNextBox(Asked, true);
        ClickRow(Female->Items(1), 1);
        EXPECT_EQ(Asked.size(), 1);
        EXPECT_EQ(Female->Items(1)->Text(), QStringLiteral("True"));
        // Walks the whole male side, not just the three checked rows, so a leftover check anywhere
        // would be seen.
        for (int I = 0; I < Male->Count(); ++I)
            EXPECT_EQ(Male->Items(I)->Text(), QStringLiteral("False"))
                << "Yes clears the male side";

        Asked.clear();
        // No answer is arranged this time, since no box is expected.
        ClickRow(Female->Items(2), 1);
        EXPECT_TRUE(Asked.isEmpty()) << "no conflict, no question";
    }
}

// The callback records a heading with "H " in front and an element with two spaces. Each group
// starts with its system heading, a sub-group adds its own below it, and an empty heading
// separates the two systems.
TEST_F(EandMExamFrames, DocumentationWritesSubGroupElementsUnderTheirHeadings) {
    Open(TEMExamKind::Genitourinary);
    CheckGroup(QStringLiteral("Constitutional"), 1);
    CheckGroup(QStringLiteral("Genitourinary~Female"), 2);
    Frame->GenerateDocumentation();
    TEandMItemList *List = Frame->GetItemList();
    QStringList Female;
    // Takes the first two names in list order, the same two that CheckGroup checked, so the
    // expected text follows the catalogue and does not repeat it.
    for (int I = 0; I < List->Count(); ++I)
        if (List->Items(I)->Group == QStringLiteral("Genitourinary~Female") && Female.size() < 2)
            Female << QStringLiteral("  ") + List->Items(I)->ItemName;
    QStringList Expected{QStringLiteral("H Constitutional")};
    for (int I = 0; I < List->Count(); ++I)
        if (List->Items(I)->Group == QStringLiteral("Constitutional")) {
            Expected << QStringLiteral("  ") + List->Items(I)->ItemName;
            break;
        }
    // The bare "H " is the empty heading between the systems. Streaming the Female list appends
    // both of its lines.
    Expected << QStringLiteral("H ") << QStringLiteral("H Genitourinary")
             << QStringLiteral("H Female") << Female;
    EXPECT_EQ(Callback.Lines, Expected);
}

// The frame's lifetime is tied to the wrapper's reference count, so the test uses a scope of its
// own and not the fixture's Frame.
TEST_F(EandMExamFrames, WrapperFreesItsFrameWithTheLastReference) {
    QPointer<TObject> Shown;
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QWidget> Widget;
    {
        // The only reference, released at the end of this block.
        TInterfacePtr<IEMExam> Exam(NewInterfaced<TEandMWrapper>(TEMExamKind::Skin));
        auto *Object = Exam->ExposeObject();
        Widget = dynamic_cast<QWidget *>(Object);
        ASSERT_NE(Widget.data(), nullptr);
        EXPECT_EQ(Widget->objectName(), QStringLiteral("fraEandMExamSkin"));
    }
    EXPECT_TRUE(Widget.isNull());
}

} // namespace

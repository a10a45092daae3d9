// The E&M level calculation and its code tables, driven as the coder drives them: values
// written into the element nodes, the component levels, code and status read back.
#include "ExceptionText.h"
#include "QStringPrinting.h"

#include "uEMCalc.h"
#include "uEMCodeTables.h"

#include <QHash>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds E&M visit trees, writes element numbers into their leaves and checks what the tree
// derives: columns, levels, code, status text and code end dates. A visit holds components, a
// component holds elements. A written value sets the element's columns, the component combines
// those into its level, and the visit combines the components' columns into a code. Columns count
// from 1, so 0 from CalcValue means there is no result. The helpers descend by name and throw on a
// wrong name, so a typing error in a table fails the test instead of dereferencing null.
TEMValue &EMNode(TEMValue &Visit, const char *Component, const char *Element = nullptr) {
    TEMValue *Node = Visit.ValueByName(QLatin1String(Component));
    if (Node && Element)
        Node = Node->ValueByName(QLatin1String(Element));
    if (!Node)
        throw std::runtime_error(std::string("no node ") + Component);
    return *Node;
}

// Lists the columns that are set, in ascending order, so front is the lowest and back the highest.
// Column 0 is not read, because columns run from 1 to EMColumnCount. A node without a value has an
// empty list, which callers must check before they use front or back.
std::vector<int> EMColumnsOf(const TEMValue &Node) {
    std::vector<int> Columns;
    for (int Column = 1; Column <= EMColumnCount; ++Column)
        if (Node.ValArray[Column])
            Columns.push_back(Column);
    return Columns;
}

// Goes through SetValue and not straight to the flags, so the write also refreshes the component
// and the visit above. Tests read their levels and status right after it.
void EMWrite(TEMValue &Visit, const char *Component, const char *Element, quint32 Value) {
    EMNode(Visit, Component, Element).SetValue(Value);
}

// Element values that give each component level 1 to 4 (history: HPI, ROS, PFSH).
void EMSetLevels(TEMValue &Visit, int History, int Exam, int Complexity) {
    // One row per history level, each as HPI, ROS, PFSH. Row 1 sets columns 2, 1 and 2, and the
    // lowest gives level 1. Row 3 sets 4, 3 and 3 and gives level 3. The PFSH values suit both
    // scales: 1 is column 3 and 3 is column 4 whether the visit asks for two histories or three.
    static const quint32 HistoryValues[4][3] = {{1, 0, 0}, {1, 1, 0}, {4, 2, 1}, {4, 10, 3}};
    // The level is turned into a row index without a check, so History has to be 1 to 4. A 0 would
    // read before the table.
    const auto &H = HistoryValues[History - 1];
    EMWrite(Visit, "History", "HPI", H[0]);
    EMWrite(Visit, "History", "ROS", H[1]);
    EMWrite(Visit, "History", "PFSH", H[2]);
    // The exam element takes the level itself as its value: 1 to 4 set the column of the same
    // number, while 0 and 5 leave it unknown.
    EMWrite(Visit, "Exam", "Exam", static_cast<quint32>(Exam));
    // The same number goes into all three elements, so they agree on one column and the
    // two-of-three rule has nothing to decide. Together with the writes above, every element of
    // the tree is overwritten, which lets a caller reuse one visit for many combinations.
    for (const char *Element : {"NumDiags", "AmtOfData", "Risk"})
        EMWrite(Visit, "Complexity", Element, static_cast<quint32>(Complexity));
}

// ---- elements

struct ElementCase {
    // The visit kind is part of the case because the same number can mean different columns: PFSH
    // 2 is column 3 for a new patient and column 4 for an established one.
    TEMVisitKind Visit;
    const char *Component;
    const char *Element;
    quint32 Value;
    // The exact set of columns expected, not just the highest. An empty list goes with Unknown
    // being true in this table.
    std::vector<int> Columns;
    const char *Status;
    bool Unknown;
};

// Pins the thresholds at which an element moves to the next column, with values on both sides of
// them. The number after "Next" is the distance to the next threshold: ROS 2 needs 8 more to reach
// 10, and ROS 9 needs 1. Above the last threshold the column stays at 4 however large the value
// grows.
TEST(EMCalc, ElementValuesSetTheirColumnAndStatus) {
    const auto New = TEMVisitKind::OutpatientNew;
    const auto Est = TEMVisitKind::OutpatientEst;
    const ElementCase Cases[] = {
        {New, "History", "HPI", 0, {}, "Unknown", true},
        {New, "History", "HPI", 1, {2}, "Brief - Next: 3", false},
        {New, "History", "HPI", 3, {2}, "Brief - Next: 1", false},
        {New, "History", "HPI", 4, {4}, "Extended - Max", false},
        {New, "History", "HPI", 8, {4}, "Extended - Max", false},
        {New, "History", "ROS", 0, {1}, "None - Next: 1", false},
        {New, "History", "ROS", 1, {2}, "Pertinent - Next: 1", false},
        {New, "History", "ROS", 2, {3}, "Extended - Next: 8", false},
        {New, "History", "ROS", 9, {3}, "Extended - Next: 1", false},
        {New, "History", "ROS", 10, {4}, "Complete - Max", false},
        {New, "History", "ROS", 16, {4}, "Complete - Max", false},
        // Three histories for a new patient, a consult or hospital care ...
        {New, "History", "PFSH", 0, {2}, "None - Next: 1", false},
        {New, "History", "PFSH", 1, {3}, "Next: 2", false},
        {New, "History", "PFSH", 2, {3}, "Next: 1", false},
        {New, "History", "PFSH", 3, {4}, "Max", false},
        {TEMVisitKind::InpatientSub, "History", "PFSH", 2, {3}, "Next: 1", false},
        {TEMVisitKind::ConsultInpatient, "History", "PFSH", 2, {3}, "Next: 1", false},
        // ... two for an established patient, the emergency room and the nursing facility.
        {Est, "History", "PFSH", 0, {2}, "None - Next: 1", false},
        {Est, "History", "PFSH", 1, {3}, "Next: 1", false},
        {Est, "History", "PFSH", 2, {4}, "Max", false},
        {Est, "History", "PFSH", 3, {4}, "Max", false},
        {TEMVisitKind::ER, "History", "PFSH", 2, {4}, "Max", false},
        {TEMVisitKind::NursingSub, "History", "PFSH", 2, {4}, "Max", false},
        {New, "Exam", "Exam", 0, {}, "", true},
        {New, "Exam", "Exam", 1, {1}, "", false},
        {New, "Exam", "Exam", 4, {4}, "", false},
        {New, "Exam", "Exam", 5, {}, "", true},
        {New, "Complexity", "NumDiags", 0, {1}, "Minimal - Next: 2", false},
        {New, "Complexity", "NumDiags", 1, {1}, "Minimal - Next: 1", false},
        {New, "Complexity", "NumDiags", 2, {2}, "Limited - Next: 1", false},
        {New, "Complexity", "NumDiags", 3, {3}, "Moderate - Next: 1", false},
        {New, "Complexity", "NumDiags", 4, {4}, "Extensive - Max", false},
        {New, "Complexity", "NumDiags", 20, {4}, "Extensive - Max", false},
        // The coder's inputs reach 75 points.
        {New, "Complexity", "NumDiags", 21, {4}, "Extensive - Max", false},
        {New, "Complexity", "NumDiags", 75, {4}, "Extensive - Max", false},
        {New, "Complexity", "AmtOfData", 0, {1}, "Minimal - Next: 2", false},
        {New, "Complexity", "AmtOfData", 2, {2}, "Limited - Next: 1", false},
        {New, "Complexity", "AmtOfData", 8, {4}, "Extensive - Max", false},
        {New, "Complexity", "AmtOfData", 21, {4}, "Extensive - Max", false},
        {New, "Complexity", "Risk", 0, {}, "Unknown", true},
        {New, "Complexity", "Risk", 1, {1}, "Minimal", false},
        {New, "Complexity", "Risk", 2, {2}, "Low", false},
        {New, "Complexity", "Risk", 3, {3}, "Moderate", false},
        {New, "Complexity", "Risk", 4, {4}, "High", false},
        {New, "Complexity", "Risk", 21, {4}, "High", false},
    };
    for (const ElementCase &Case : Cases) {
        SCOPED_TRACE(std::string(Case.Element) + " " + std::to_string(Case.Value) + " in " +
                     EMVisitType(Case.Visit).ClassName);
        // A new visit for each case, so no column or status left by the case before can make this
        // one pass.
        auto Visit = CreateEMVisit(Case.Visit);
        TEMValue &Element = EMNode(*Visit, Case.Component, Case.Element);
        Element.SetValue(Case.Value);
        EXPECT_EQ(EMColumnsOf(Element), Case.Columns);
        EXPECT_EQ(Element.Status, QString::fromLatin1(Case.Status));
        EXPECT_EQ(Element.Unknown, Case.Unknown);
        // The number is kept as written even where it has no column of its own: Exam 5 reads back
        // as 5 although the node is unknown, and Risk 21 reads back as 21 although it counts as
        // column 4.
        EXPECT_EQ(Element.Value(), Case.Value);
    }
}

// For ROS, PFSH, NumDiags and AmtOfData a zero is an answer, so they are known from the start.
// HPI, Exam and Risk need a choice. Any one of these three left open keeps the whole visit
// unknown, so a new tree yields 0 and no code.
TEST(EMCalc, NewTreeIsUnknownButForTheCountsWhoseNothingIsMeaningful) {
    auto Visit = CreateEMVisit(TEMVisitKind::OutpatientEst);
    EXPECT_TRUE(Visit->Unknown);
    EXPECT_TRUE(EMNode(*Visit, "History", "HPI").Unknown);
    EXPECT_FALSE(EMNode(*Visit, "History", "ROS").Unknown);
    EXPECT_FALSE(EMNode(*Visit, "History", "PFSH").Unknown);
    EXPECT_TRUE(EMNode(*Visit, "Exam", "Exam").Unknown);
    EXPECT_FALSE(EMNode(*Visit, "Complexity", "NumDiags").Unknown);
    EXPECT_FALSE(EMNode(*Visit, "Complexity", "AmtOfData").Unknown);
    EXPECT_TRUE(EMNode(*Visit, "Complexity", "Risk").Unknown);
    EXPECT_EQ(Visit->CalcValue(), 0u);
    EXPECT_EQ(Visit->CalcValueStr(), QString());
    // Names are matched exactly.
    EXPECT_EQ(Visit->ValueByName(QStringLiteral("history")), nullptr);
    // HPI exists, but as a child of History. The lookup sees direct children only, which is why
    // EMNode descends one level at a time.
    EXPECT_EQ(Visit->ValueByName(QStringLiteral("HPI")), nullptr);
    EXPECT_EQ(EMNode(*Visit, "History").ClassName(), QStringLiteral("TEM1History"));
    EXPECT_EQ(EMNode(*Visit, "Complexity", "Risk").ClassName(), QStringLiteral("TEM2Risk"));
}

// ---- components

TEST(EMCalc, HistoryIsTheLowestOfItsElements) {
    // The weakest element limits the history. With 5, 12 and 2 the elements reach columns 4, 4 and
    // 3, so the level is 3; raising PFSH to 3 lifts it to 4.
    struct {
        quint32 HPI, ROS, PFSH;
        std::vector<int> Columns; // of HPI, ROS, PFSH
        quint32 Level;
        const char *Caption;
    } const Cases[] = {
        {2, 0, 0, {2, 1, 2}, 1, "Problem Focused"}, {1, 1, 0, {2, 2, 2}, 2, "Exp Prob Focused"},
        {4, 3, 1, {4, 3, 3}, 3, "Detailed"},        {5, 12, 3, {4, 4, 4}, 4, "Comprehensive"},
        {5, 12, 2, {4, 4, 3}, 3, "Detailed"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Caption);
        auto Visit = CreateEMVisit(TEMVisitKind::OutpatientNew);
        EMWrite(*Visit, "History", "HPI", Case.HPI);
        EMWrite(*Visit, "History", "ROS", Case.ROS);
        EMWrite(*Visit, "History", "PFSH", Case.PFSH);
        TEMValue &History = EMNode(*Visit, "History");
        std::vector<int> Columns;
        // The order must stay HPI, ROS, PFSH to match the expected lists. The call to at(0) throws
        // on an element without a column, so only known values belong in this table.
        for (const char *Element : {"HPI", "ROS", "PFSH"})
            Columns.push_back(EMColumnsOf(EMNode(*Visit, "History", Element)).at(0));
        EXPECT_EQ(Columns, Case.Columns);
        EXPECT_EQ(History.CalcValue(), Case.Level);
        EXPECT_EQ(History.CalcValueStr(), QString::fromLatin1(Case.Caption));
        EXPECT_FALSE(History.Unknown);
    }
}

// Starts from a complete visit so that the step from known back to unknown is exercised, not just
// the initial state. A single element set to 0 has to clear the component's level and caption as
// well as the visit's code.
TEST(EMCalc, NoHPIMakesHistoryAndVisitUnknown) {
    auto Visit = CreateEMVisit(TEMVisitKind::OutpatientNew);
    EMSetLevels(*Visit, 4, 4, 4);
    EXPECT_EQ(Visit->CalcValueStr(), QStringLiteral("99205"));
    EXPECT_EQ(Visit->Status, QString());
    EMWrite(*Visit, "History", "HPI", 0);
    TEMValue &History = EMNode(*Visit, "History");
    EXPECT_EQ(History.CalcValue(), 0u);
    EXPECT_EQ(History.CalcValueStr(), QString());
    EXPECT_TRUE(History.Unknown);
    EXPECT_EQ(Visit->CalcValue(), 0u);
    EXPECT_EQ(Visit->CalcValueStr(), QString());
    EXPECT_TRUE(Visit->Unknown);
    EXPECT_EQ(Visit->Status, QStringLiteral("Unknown"));
}

// The three elements vote on a column. Values 3, 1 and 4 set columns 3, 1 and 4, no two agree, and
// the middle one, 3, wins. Values 0, 0 and 4 set columns 1, 1 and 4, so the shared 1 wins over the
// high risk.
TEST(EMCalc, ComplexityIsWhatTwoOfThreeMeet) {
    struct {
        quint32 NumDiags, AmtOfData, Risk;
        quint32 Level;
        const char *Caption;
    } const Cases[] = {
        {3, 1, 4, 3, "Moderate Complex"}, // no shared column: the middle one
        {4, 4, 1, 4, "High Complex"},     // two share the highest
        {1, 2, 2, 2, "Low Complex"},       {0, 0, 4, 1, "Straighforward"},
        {75, 0, 3, 3, "Moderate Complex"}, {3, 1, 0, 0, ""}, // no risk chosen: unknown
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Caption);
        auto Visit = CreateEMVisit(TEMVisitKind::OutpatientEst);
        EMWrite(*Visit, "Complexity", "NumDiags", Case.NumDiags);
        EMWrite(*Visit, "Complexity", "AmtOfData", Case.AmtOfData);
        EMWrite(*Visit, "Complexity", "Risk", Case.Risk);
        TEMValue &Complexity = EMNode(*Visit, "Complexity");
        EXPECT_EQ(Complexity.CalcValue(), Case.Level);
        EXPECT_EQ(Complexity.CalcValueStr(), QString::fromLatin1(Case.Caption));
        // Level 0 and Unknown go together here: the element counts are known even at zero, so only
        // a missing risk can leave the complexity without a level.
        EXPECT_EQ(Complexity.Unknown, Case.Level == 0);
    }
}

// ---- the three combination rules, on nodes of our own

class TEMFlagNode : public TEMValue {
public:
    // A leaf whose columns are given directly, without any value or threshold. Unknown has to be
    // cleared by hand, since no SetValue does it and an unknown child would stop the parent from
    // calculating. Each column is used as an index into ValArray, so it must lie within 1 to
    // EMColumnCount.
    TEMFlagNode(TEMValue *AParent, std::vector<int> Columns)
        : TEMValue(AParent) {
        Unknown = false;
        for (const int Column : Columns)
            ValArray[Column] = true;
    }
    QString ClassName() const override { return QStringLiteral("TEMFlagNode"); }

protected:
    // Does nothing, so the columns set in the constructor stay as they are.
    void UpdateFlags() override {}
};

// A parent with a freely chosen rule and one leaf for each column list, in the given order. With
// it the rules can be tested apart from the code tables. The pointers from new are not kept,
// because passing the parent attaches each leaf, and ValueList reaches them afterwards.
class TEMFlagRoot : public TEMValue {
public:
    TEMFlagRoot(TEMMatrixLogic ALogic, const std::vector<std::vector<int>> &Children)
        : TEMValue(nullptr) {
        Logic = ALogic;
        for (const auto &Columns : Children)
            new TEMFlagNode(this, Columns);
    }
    QString ClassName() const override { return QStringLiteral("TEMFlagRoot"); }

protected:
    void UpdateFlags() override {}
};

// Shows what each rule does with shared, missing and differing columns. mlFarthestLeft takes the
// lowest column found. ml3orFarthestLeft first looks for a column that all children have: {3, 4},
// {4} and {1, 2, 3, 4} share 4. ml2or3ItemsOrCenter takes a column that two share, else the middle
// one, so {1}, {3} and {5} give 3. Children without columns are passed over.
TEST(EMCalc, CombinationRules) {
    using ML = TEMMatrixLogic;
    struct {
        ML Logic;
        std::vector<std::vector<int>> Children;
        quint32 Result;
    } const Cases[] = {
        {ML::mlFarthestLeft, {{5}, {5}, {1, 2}}, 1},
        {ML::mlFarthestLeft, {{3}, {}, {4}}, 3},
        {ML::mlFarthestLeft, {{}, {}, {}}, 0},
        {ML::ml3orFarthestLeft, {{2, 3}, {1, 2, 3}, {2}}, 2},
        {ML::ml3orFarthestLeft, {{5}, {5}, {5}}, 5},
        {ML::ml3orFarthestLeft, {{3, 4}, {4}, {1, 2, 3, 4}}, 4},
        // No column met by all: the farthest left of the children's first columns.
        {ML::ml3orFarthestLeft, {{5}, {5}, {1, 2}}, 1},
        {ML::ml3orFarthestLeft, {{5}, {5}, {4}}, 4},
        {ML::ml3orFarthestLeft, {{2, 3}, {4}, {3, 4}}, 2},
        {ML::ml3orFarthestLeft, {{20}, {19}, {20}}, 19},
        {ML::ml3orFarthestLeft, {{3}, {}, {4}}, 3},
        {ML::ml3orFarthestLeft, {{}, {}, {}}, 0},
        {ML::ml2or3ItemsOrCenter, {{1}, {3}, {5}}, 3},
        {ML::ml2or3ItemsOrCenter, {{4}, {2}, {4}}, 4},
        {ML::ml2or3ItemsOrCenter, {{2}, {2}, {2}}, 2},
        {ML::ml2or3ItemsOrCenter, {{3}, {}, {}}, 0}, // one column, counted once
        {ML::ml2or3ItemsOrCenter, {{20}, {1}, {}}, 20},
    };
    for (const auto &Case : Cases) {
        // The case number comes from pointer arithmetic, which works only because Case is a
        // reference into the array. A copy would have an address outside it.
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(Case.Logic) << " case " << (&Case - Cases));
        TEMFlagRoot Root(Case.Logic, Case.Children);
        EXPECT_EQ(Root.CalcValue(), Case.Result);
        // Holds for the cases with result 0 too: a known child without columns gives no result,
        // but does not make the parent unknown.
        EXPECT_FALSE(Root.Unknown);
    }
}

// One unknown child blocks the result even though the others would suffice: columns 1, 2 and 3
// would give 1. Clearing the flag brings the 1 back, so the columns themselves were not lost.
TEST(EMCalc, AnUnknownChildLeavesNothingToCalculate) {
    TEMFlagRoot Root(TEMMatrixLogic::mlFarthestLeft, {{1}, {2}, {3}});
    Root.ValueList()[1]->Unknown = true;
    // CalcValue has to run before Unknown is read on the root. Assigning the child's field
    // directly tells the parent nothing, and the calculation brings the parent's flag up to date.
    EXPECT_EQ(Root.CalcValue(), 0u);
    EXPECT_TRUE(Root.Unknown);
    Root.ValueList()[1]->Unknown = false;
    EXPECT_EQ(Root.CalcValue(), 1u);
    EXPECT_FALSE(Root.Unknown);
}

// ---- visits and their codes

struct VisitCase {
    TEMVisitKind Visit;
    // Component levels as EMSetLevels takes them, so each is 1 to 4. They are not the visit's
    // columns: an established patient with level 1 throughout gets 99212, which stands in column
    // 2.
    int History, Exam, Complexity;
    const char *Code; // empty: invalid
    const char *Status;
};

// Runs levels through each visit's table to a billing code. An established patient with history 4,
// exam 1 and complexity 2 gets 99213: no two components agree and the middle one decides. A new
// patient needs all three to meet, so history 1 holds the code at 99201 however full the exam and
// complexity are.
TEST(EMCodeTables, VisitCodes) {
    using VK = TEMVisitKind;
    // The hospital text is shared by the initial, observation and same-day visits. The nursing
    // text is stricter about the exam: level 3 is refused there, while the hospital visits accept
    // it.
    const char *Hospital = "History and Exam must be Detailed or Comprehensive";
    const char *Nursing = "History must be Detailed or Comprehensive; Exam must be Comp.";
    const VisitCase Cases[] = {
        {VK::OutpatientNew, 4, 4, 4, "99205", ""},
        {VK::OutpatientNew, 4, 4, 3, "99204", ""},
        {VK::OutpatientNew, 3, 4, 4, "99203", ""},
        {VK::OutpatientNew, 2, 2, 1, "99202", ""},
        {VK::OutpatientNew, 1, 1, 1, "99201", ""},
        // Straightforward decision making meets a fuller history and exam in no column: the
        // first column of the straightforward decision making is the code.
        {VK::OutpatientNew, 4, 4, 1, "99201", ""},
        {VK::OutpatientNew, 3, 4, 1, "99201", ""},
        {VK::OutpatientNew, 3, 3, 1, "99201", ""},
        {VK::OutpatientNew, 2, 4, 1, "99201", ""},
        {VK::OutpatientNew, 4, 4, 2, "99203", ""},
        {VK::OutpatientNew, 1, 4, 4, "99201", ""},
        {VK::ConsultOutpatient, 4, 4, 1, "99241", ""},
        {VK::ConsultOutpatient, 2, 2, 1, "99242", ""},
        {VK::ConsultInpatient, 3, 3, 2, "99253", ""},
        {VK::ConsultConfirmatory, 4, 4, 4, "99275", ""},
        {VK::InpatientInitial, 4, 4, 3, "99222", ""},
        {VK::InpatientInitial, 4, 4, 4, "99223", ""},
        {VK::InpatientInitial, 4, 4, 1, "99221", ""},
        {VK::InpatientInitial, 4, 4, 2, "99221", ""},
        {VK::InpatientInitial, 3, 3, 4, "99221", ""},
        {VK::InpatientInitial, 1, 4, 4, "", Hospital},
        {VK::InpatientInitial, 2, 4, 4, "", Hospital},
        {VK::InpatientInitial, 4, 2, 4, "", Hospital},
        {VK::InpatientObservation, 4, 4, 3, "99219", ""},
        {VK::InpatientObservation, 2, 2, 2, "", Hospital},
        {VK::InpatientSameDay, 4, 4, 4, "99236", ""},
        {VK::InpatientSameDay, 4, 1, 4, "", Hospital},
        {VK::OutpatientEst, 4, 1, 2, "99213", ""},
        {VK::OutpatientEst, 3, 3, 1, "99214", ""},
        {VK::OutpatientEst, 1, 1, 1, "99212", ""},
        {VK::OutpatientEst, 4, 4, 1, "99215", ""},
        {VK::NursingAnnual, 3, 4, 3, "99302", ""},
        {VK::NursingAnnual, 4, 4, 3, "99303", ""},
        {VK::NursingAnnual, 3, 4, 2, "99301", ""},
        {VK::NursingAnnual, 4, 3, 4, "", Nursing},
        {VK::NursingAnnual, 2, 4, 4, "", Nursing},
        {VK::NursingSub, 3, 1, 3, "99313", ""},
        {VK::NursingSub, 1, 1, 4, "99311", ""},
        {VK::ER, 2, 2, 3, "99283", ""},
        {VK::ER, 3, 3, 3, "99284", ""},
        {VK::ER, 2, 3, 3, "99282", ""}, // {2, 3}, {4}, {3, 4}: the history's first column
        {VK::ER, 3, 3, 4, "99284", ""}, // {4}, {4}, {5}
        {VK::ER, 4, 4, 4, "99285", ""},
        {VK::ER, 1, 4, 4, "99281", ""},
        {VK::InpatientSub, 4, 1, 3, "99232", ""},
        {VK::InpatientSub, 4, 4, 4, "99233", ""},
        {VK::InpatientFollowup, 1, 2, 2, "99261", ""},
    };
    for (const VisitCase &Case : Cases) {
        SCOPED_TRACE(testing::Message() << EMVisitType(Case.Visit).ClassName << " " << Case.History
                                        << "/" << Case.Exam << "/" << Case.Complexity);
        auto Visit = CreateEMVisit(Case.Visit);
        EMSetLevels(*Visit, Case.History, Case.Exam, Case.Complexity);
        // The component levels are checked before the code. If they are right and the code is
        // wrong, the fault lies in the visit's table and not in the values written.
        EXPECT_EQ(EMNode(*Visit, "History").CalcValue(), static_cast<quint32>(Case.History));
        EXPECT_EQ(EMNode(*Visit, "Exam").CalcValue(), static_cast<quint32>(Case.Exam));
        EXPECT_EQ(EMNode(*Visit, "Complexity").CalcValue(), static_cast<quint32>(Case.Complexity));
        const bool Invalid = *Case.Code == 0;
        EXPECT_EQ(Visit->Invalid(), Invalid);
        // Invalid and unknown are different states. An invalid visit has every element documented,
        // but at levels for which its type has no code, so Unknown stays false and Status names
        // the requirement.
        EXPECT_FALSE(Visit->Unknown);
        if (!Invalid) {
            EXPECT_EQ(Visit->CalcValueStr(), QString::fromLatin1(Case.Code));
        }
        EXPECT_EQ(Visit->Status, QString::fromLatin1(Case.Status));
    }
}

// The text shown for a missing risk depends on the visit type. The hospital and nursing visits
// repeat their requirement even though history and exam are at level 4 here, and the established
// and ER visits show no text, so Unknown has to be read from the flag and not from Status.
TEST(EMCodeTables, VisitStatusWhileUnknown) {
    using VK = TEMVisitKind;
    const struct {
        VK Visit;
        const char *Status;
    } Cases[] = {
        {VK::OutpatientNew, "Unknown"},
        {VK::InpatientInitial, "History and Exam must be Detailed or Comprehensive"},
        {VK::NursingAnnual, "History must be Detailed or Comprehensive; Exam must be Comp."},
        {VK::OutpatientEst, ""},
        {VK::ER, ""},
    };
    for (const auto &Case : Cases) {
        auto Visit = CreateEMVisit(Case.Visit);
        EMSetLevels(*Visit, 4, 4, 4);
        // The status must be clear at full levels first, otherwise a text left over from creation
        // could pass for the one caused by the missing risk.
        EXPECT_EQ(Visit->Status, QString());
        EMWrite(*Visit, "Complexity", "Risk", 0);
        EXPECT_TRUE(Visit->Unknown);
        EXPECT_EQ(Visit->Status, QString::fromLatin1(Case.Status));
    }
}

// A suggested code is never above what the rules allow: a code that all three components must
// meet is met by each of them, one that two of three must meet by at least two. An established
// patient never gets the nurse visit's code.
TEST(EMCodeTables, ACodeIsNeverAboveWhatTheComponentsMeet) {
    for (const TEMVisitType &Type : EMVisitTypes()) {
        // A type without codes has nothing to compare.
        if (Type.CodeCount() == 0)
            continue;
        SCOPED_TRACE(Type.ClassName);
        // One visit serves all 64 combinations of a type, since EMSetLevels overwrites every
        // element each time.
        auto Visit = Type.Create();
        // The number of components that must support the code follows from the visit's own rule,
        // so a type whose rule changes is judged by the new one without an edit here.
        const int Needed = Visit->Logic == TEMMatrixLogic::ml3orFarthestLeft ? 3 : 2;
        for (int H = 1; H <= 4; ++H)
            for (int E = 1; E <= 4; ++E)
                for (int C = 1; C <= 4; ++C) {
                    EMSetLevels(*Visit, H, E, C);
                    if (Visit->Invalid())
                        continue;
                    // For a visit, CalcValue is the column of the code and not the code itself: 1
                    // stands for 99201 with a new patient. It is compared directly with the
                    // components' columns below.
                    const int Code = static_cast<int>(Visit->CalcValue());
                    SCOPED_TRACE(testing::Message() << H << E << C << " gives " << Code);
                    // Stops the test here, because with a code of 0 any component that has a
                    // column would count as meeting it.
                    ASSERT_GE(Code, 1);
                    EXPECT_LE(Code, Type.CodeCount());
                    int Meeting = 0;
                    for (const auto &Component : Visit->ValueList()) {
                        const std::vector<int> Columns = EMColumnsOf(*Component);
                        // A component supports the code if its highest column reaches it. A new
                        // patient at 2, 2 and 1 gets code 2, and the straightforward complexity
                        // with {1, 2} still counts because its highest column is 2. The test for
                        // empty has to come first, since back() on an empty vector is undefined.
                        Meeting += !Columns.empty() && Columns.back() >= Code ? 1 : 0;
                    }
                    EXPECT_GE(Meeting, Needed);
                    if (Type.Kind == TEMVisitKind::OutpatientEst) {
                        EXPECT_NE(Code, 1);
                    }
                }
    }
}

// Where two of three decide, a fuller history, exam or decision making never lowers the code.
// The nursing facility's subsequent visit is left out: its moderate complexity sets two columns,
// and two of three counted per column can then fall when the history rises (its codes ended
// with 2005 and are withheld). Where all three must meet, a fuller history can lower it: with
// straightforward decision making ({1, 2}) a new patient's expanded history and exam meet in the
// second code, a detailed one ({3}) meets it in no column and the farthest left, the first, holds.
TEST(EMCodeTables, WhereTwoOfThreeDecideCodesNeverFallAsALevelRises) {
    // Compares every combination with its neighbours one level higher in history, exam or
    // complexity. Single steps are enough: if none of them lowers the code, no longer climb can.
    for (const TEMVisitType &Type : EMVisitTypes()) {
        if (Type.CodeCount() == 0 || Type.Kind == TEMVisitKind::NursingSub)
            continue;
        auto Visit = Type.Create();
        if (Visit->Logic != TEMMatrixLogic::ml2or3ItemsOrCenter)
            continue;
        SCOPED_TRACE(Type.ClassName);
        auto CodeOf = [&](int H, int E, int C) -> int {
            EMSetLevels(*Visit, H, E, C);
            // An invalid combination counts as 0, below every code, so moving from invalid to
            // valid is a rise and moving from valid to invalid fails the test.
            return Visit->Invalid() ? 0 : static_cast<int>(Visit->CalcValue());
        };
        for (int H = 1; H <= 4; ++H)
            for (int E = 1; E <= 4; ++E)
                for (int C = 1; C <= 4; ++C) {
                    // Kept in a variable because the calls below write other levels into the same
                    // visit.
                    const int Code = CodeOf(H, E, C);
                    // The check for 4 keeps the raised level inside the range EMSetLevels can
                    // index. The same holds for exam and complexity, whose levels also end at 4.
                    if (H < 4) {
                        EXPECT_GE(CodeOf(H + 1, E, C), Code) << H << E << C;
                    }
                    if (E < 4) {
                        EXPECT_GE(CodeOf(H, E + 1, C), Code) << H << E << C;
                    }
                    if (C < 4) {
                        EXPECT_GE(CodeOf(H, E, C + 1), Code) << H << E << C;
                    }
                }
    }
    // The counterexample under the all-three rule: only the history rises, from 2 to 3, and the
    // code drops from the second to the first.
    auto New = CreateEMVisit(TEMVisitKind::OutpatientNew);
    EMSetLevels(*New, 2, 2, 1);
    EXPECT_EQ(New->CalcValueStr(), QStringLiteral("99202"));
    EMSetLevels(*New, 3, 2, 1);
    EXPECT_EQ(New->CalcValueStr(), QStringLiteral("99201"));
}

// The position in the list is what the menu shows, so captions, sections and kinds are compared
// index by index. An entry added or moved in the visit types needs the same change in both tables
// here.
TEST(EMCodeTables, VisitTypesInMenuOrder) {
    const char *Captions[] = {"Outpatient New",
                              "Outpatient Established",
                              "",
                              "Consult - Outpatient",
                              "Consult - Inpatient",
                              "Consult - Confirmatory",
                              "Inpatient Initial Visit",
                              "Inpatient Follow-up",
                              "Inpatient Subsequent",
                              "Inpatient Observation",
                              "Same Day Admit/Discharge",
                              "Nursing Facility Annual Assessment",
                              "Nursing Facility Subsequent",
                              "ER"};
    // Separators stand between the sections.
    const int Sections[] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 4};
    const auto Types = EMVisitTypes();
    // Ends the test if the sizes differ, because the loop indexes both tables by the position in
    // Types.
    ASSERT_EQ(Types.size(), std::size(Captions));
    for (std::size_t Index = 0; Index < Types.size(); ++Index) {
        EXPECT_STREQ(Types[Index].Caption, Captions[Index]);
        EXPECT_EQ(Types[Index].MenuSection, Sections[Index]);
        auto Visit = Types[Index].Create();
        // Creates the visit from the entry and asks it for its kind and class name, which catches
        // an entry whose factory builds a different class than the one it lists.
        EXPECT_EQ(Visit->Kind(), Types[Index].Kind);
        EXPECT_EQ(Visit->ClassName(), QLatin1String(Types[Index].ClassName));
        EXPECT_EQ(Visit->ValueList().size(), 3u);
        EXPECT_EQ(Visit->Name, QString());
    }
    // Code names start at index 1, in line with the columns. Index 4 of the subsequent inpatient
    // visit is a column without a code.
    EXPECT_EQ(TEM0ConsultOutpatient().ValNameArray[1], QStringLiteral("99241"));
    EXPECT_EQ(TEM0ER().ValNameArray[5], QStringLiteral("99285"));
    EXPECT_EQ(TEM0InpatientSub().ValNameArray[4], QString());
}

// ---- codes deleted from the code set

TEST(EMCodeTables, DeletedCodesEndOnTheirLastDay) {
    // The codes grouped by the last day on which each was valid. Codes of the visit types that are
    // not listed here are expected to have no end date.
    const struct {
        const char *Codes;
        QDate LastDay;
    } Deleted[] = {
        {"99261 99262 99263 99271 99272 99273 99274 99275 99301 99302 99303 99311 99312 99313",
         QDate(2005, 12, 31)},
        {"99201", QDate(2020, 12, 31)},
        {"99218 99219 99220 99241 99251", QDate(2022, 12, 31)},
    };
    // Flattened to one entry per code. A code that is not in it yields an invalid QDate, which is
    // just what CodeEndDate must return for a code still in use, so one comparison covers both
    // kinds.
    QHash<QString, QDate> LastDayOf;
    for (const auto &Group : Deleted)
        for (const QString &Code : QString::fromLatin1(Group.Codes).split(QLatin1Char(' ')))
            LastDayOf.insert(Code, Group.LastDay);
    // Counts the ended codes met in the visit types. The final comparison with the 20 listed codes
    // fails if one of them is in no visit table, which the loop alone would not notice.
    int Found = 0;
    for (const TEMVisitType &Type : EMVisitTypes()) {
        auto Visit = Type.Create();
        for (int Column = 1; Column <= Type.CodeCount(); ++Column) {
            const QString Code = Visit->ValNameArray[Column];
            SCOPED_TRACE(Code.toStdString());
            const QDate LastDay = LastDayOf.value(Code);
            EXPECT_EQ(Visit->CodeEndDate(Column), LastDay);
            if (!LastDay.isValid()) {
                EXPECT_FALSE(Visit->CodeEnded(Column, QDate(2026, 12, 17)));
                continue;
            }
            ++Found;
            // The last day still belongs to the code's life: the day before and the day itself are
            // not ended, the day after is. An invalid date never counts as ended, so a visit
            // without a date needs a decision by the caller.
            EXPECT_FALSE(Visit->CodeEnded(Column, LastDay.addDays(-1)));
            EXPECT_FALSE(Visit->CodeEnded(Column, LastDay));
            EXPECT_TRUE(Visit->CodeEnded(Column, LastDay.addDays(1)));
            EXPECT_FALSE(Visit->CodeEnded(Column, QDate()));
        }
    }
    EXPECT_EQ(Found, LastDayOf.size());
}

// Asks about the code just calculated instead of a given column. The answer has to follow the
// levels: at 1, 1 and 1 the code is 99201 and ended, at 2, 2 and 1 it is 99202 and still valid on
// the same day. Without a calculated code the answer is false.
TEST(EMCodeTables, CalculatedCodeIsMarkedOnceEnded) {
    auto Visit = CreateEMVisit(TEMVisitKind::OutpatientNew);
    EXPECT_FALSE(Visit->CalcCodeEnded(QDate(2021, 1, 1))); // no code yet
    EMSetLevels(*Visit, 1, 1, 1);
    ASSERT_EQ(Visit->CalcValueStr(), QStringLiteral("99201"));
    EXPECT_FALSE(Visit->CalcCodeEnded(QDate(2020, 12, 31)));
    EXPECT_TRUE(Visit->CalcCodeEnded(QDate(2021, 1, 1)));
    EMSetLevels(*Visit, 2, 2, 1);
    EXPECT_FALSE(Visit->CalcCodeEnded(QDate(2021, 1, 1)));
    // The first date is the code's last day and the second the visit's. Both appear as month, day
    // and year with leading zeros.
    EXPECT_EQ(EMCodeEndedWarning(QStringLiteral("99201"), QDate(2020, 12, 31), QDate(2021, 1, 4)),
              QStringLiteral("99201 was deleted after 12/31/2020 and cannot be billed for a "
                             "visit on 01/04/2021."));
    EXPECT_TRUE(EMGuidelinesNote().contains(QStringLiteral("1995 and 1997")));
}

// ---- a visit class the tables do not list

class TEMTestVisit : public TEMValue {
public:
    // Has real History and Exam components under a visit class that the code tables do not know,
    // so a table lookup has to fail.
    TEMTestVisit()
        : TEMValue(nullptr) {
        new TEM1History(this);
        new TEM1Exam(this);
    }
    QString ClassName() const override { return QStringLiteral("TEMTestVisit"); }

protected:
    void UpdateFlags() override {}
};

TEST(EMCodeTables, UnlistedVisitClassIsNotSupported) {
    TEMTestVisit Visit;
    // PFSH itself fails, because its scale of two or three histories depends on the visit class.
    // HPI has the same scale everywhere, so its write gets as far as the History component, which
    // needs the visit's table. The name at the start of each message shows where the lookup took
    // place.
    EXPECT_EQ(ErrorOf([&] { EMWrite(Visit, "History", "PFSH", 1); }),
              QStringLiteral("ENotSupportedException: TEM2PFSH: TEMTestVisit not supported"));
    EXPECT_EQ(ErrorOf([&] { EMWrite(Visit, "History", "HPI", 1); }),
              QStringLiteral("ENotSupportedException: TEM1History: TEMTestVisit not supported"));
    EXPECT_EQ(ErrorOf([&] { EMWrite(Visit, "Exam", "Exam", 2); }),
              QStringLiteral("ENotSupportedException: TEM1Exam: TEMTestVisit not supported"));
    // A component standing alone has no visit at all.
    TEM1Complexity Alone(nullptr);
    // Risk sets its own column without a visit; the complexity above it is what needs one. With no
    // parent to name, the message says (none).
    EXPECT_EQ(ErrorOf([&] { Alone.ValueByName(QStringLiteral("Risk"))->SetValue(2); }),
              QStringLiteral("ENotSupportedException: TEM1Complexity: (none) not supported"));
}

} // namespace

/*
 * Presents an exam as a tree of checkable elements, rates the checked ones from 0 to 4 and writes
 * them out as documentation. The ExamTypes table picks the element list and the counting rule for
 * an exam kind, and the frame fills its inspector from that list once it is constructed. An edit
 * passes through EditChange, which settles male/female conflicts, and then BaseEditChange, which
 * calls Recalc on the callback given to Init. The checked state lives only in the inspector rows:
 * levels, lookups by ID and documentation read it from there. TEandMWrapper creates the frame,
 * forwards calls to it and deletes it.
 */
#include "uEandMExamFrames.h"

#include "uEandMItems.h"

#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "UI/Inspector.h"

#include <QScopeGuard>
#include <QVBoxLayout>

#include <functional>

namespace {

using TExamRowFn = std::function<void(TInspectorRow *)>;

// clang-format off
const TEMExamType ExamTypes[] = {
    {TEMExamKind::GeneralMS, "TfraEandMExamGeneralMS", "General Multi-System Exam", TEandMListKind::GeneralMS, TEMExamRule::erGeneralMS, 0, "EBE6B69DC86C4DDBA96CBF3DE00628ED", "125A8904CA444DA49AB921C81F8B39F2"},
    {TEMExamKind::Cardiovascular, "TfraEandMExamCardiovascular", "Cardiovascular Exam", TEandMListKind::Cardiovascular, TEMExamRule::erSingleSystem, 12, nullptr, nullptr},
    {TEMExamKind::ENT, "TfraEandMExamENT", "ENT Exam", TEandMListKind::ENT, TEMExamRule::erSingleSystem, 12, nullptr, nullptr},
    {TEMExamKind::Eyes, "TfraEandMExamEyes", "Eye Exam", TEandMListKind::Eyes, TEMExamRule::erSingleSystem, 9, nullptr, nullptr},
    {TEMExamKind::Genitourinary, "TfraEandMExamGenitourinary", "Genitourinary Exam", TEandMListKind::Geni, TEMExamRule::erGenitourinary, 0, "FDE5A2F61C124F91B8696A36EA2249C7", "FA393BA6C4884D81B136532ABC6D92AE"},
    {TEMExamKind::HemaLymphImmune, "TfraEandMExamHemaLymphImmune", "Hematologic / Lymphatic / Immunologic Exam", TEandMListKind::HLI, TEMExamRule::erSingleSystem, 12, nullptr, nullptr},
    {TEMExamKind::Musculoskeletal, "TfraEandMExamMusculoskeletal", "Musculoskeletal Exam", TEandMListKind::Musc, TEMExamRule::erMusculoskeletal, 0, nullptr, nullptr},
    {TEMExamKind::Neurological, "TfraEandMExamNeurological", "Neurological Exam", TEandMListKind::Neuro, TEMExamRule::erSingleSystem, 12, nullptr, nullptr},
    {TEMExamKind::Psychiatric, "TfraEandMExamPsychiatric", "Psychiatric Exam", TEandMListKind::Psychiatric, TEMExamRule::erSingleSystem, 9, nullptr, nullptr},
    {TEMExamKind::Respiratory, "TfraEandMExamRespiratory", "Respiratory Exam", TEandMListKind::Resp, TEMExamRule::erSingleSystem, 12, nullptr, nullptr},
    {TEMExamKind::Skin, "TfraEandMExamSkin", "Skin Exam", TEandMListKind::Skin, TEMExamRule::erSkin, 0, nullptr, nullptr},
};
// clang-format on

constexpr int MarkerAll = 255;
// The test for such a group depends on the exam's rule: complete body areas, the skin test or the
// gender branches. Only SpecialLevel looks for this marker.
constexpr int MarkerSpecial = 254;
// Asks for at least four checked elements, but only under the musculoskeletal rule; elsewhere the
// group needs just one, like any plain group.
constexpr int MarkerFour = 253;

// The tree has two sorts of rows: check rows are the elements that get counted, and the category
// rows above them are groups.
bool IsElementRow(const TInspectorRow *Row) {
    return Row->Kind() == TInspectorRowKind::irkCheck;
}

// The kind test comes first, so the cast is reached only by check rows. A category row is never
// checked, whatever lies below it.
bool IsCheckedRow(const TInspectorRow *Row) {
    return IsElementRow(Row) && static_cast<const TInspectorCheckRow *>(Row)->Checked();
}

// Element rows below the row, directly or at every depth; only the checked ones when asked.
int CountElements(const TInspectorRow *Row, bool Deep, bool CheckedOnly) {
    // Row itself is not counted. With Deep false, elements inside sub-groups are left out of both
    // the checked count and the total, so two counts can be compared only when they use the same
    // Deep.
    int Result = 0;
    for (int I = 0; I < Row->Count(); ++I) {
        const TInspectorRow *Child = Row->Items(I);
        if (IsElementRow(Child))
            Result += !CheckedOnly || IsCheckedRow(Child) ? 1 : 0;
        else if (Deep)
            Result += CountElements(Child, Deep, CheckedOnly);
    }
    return Result;
}

bool AnyChecked(const TInspectorRow *Row) {
    return CountElements(Row, true, true) > 0;
}

void EachRow(TInspector *Inspector, const TExamRowFn &Fn) {
    for (TInspectorRow *Row : Inspector->AllRows())
        Fn(Row);
}

// Children are closed before their parent, so a group opened again later shows its sub-groups
// closed. Rows without children are left alone.
void CollapseRecursive(TInspectorRow *Row) {
    for (int I = 0; I < Row->Count(); ++I)
        CollapseRecursive(Row->Items(I));
    if (Row->Count() > 0 && Row->Expanded())
        Row->SetExpanded(false);
}

// The counts of one rule: per top-level group, and the text every status starts with.
struct TExamCounts {
    std::vector<int> PerGroup;
    // Counts the top-level groups with at least one checked element; sub-groups are not systems of
    // their own.
    int Systems = 0;
    int Items = 0;
    QString Text() const { return QStringLiteral("Systems:%1 Items:%2").arg(Systems).arg(Items); }
};

// Groups with 3, 0 and 2 checked elements give PerGroup {3, 0, 2}, Systems 2 and Items 5, so the
// status text reads "Systems:2 Items:5".
TExamCounts CountGroups(TInspector *Inspector, bool Deep) {
    TExamCounts Counts;
    for (int I = 0; I < Inspector->Count(); ++I) {
        const int N = CountElements(Inspector->Items(I), Deep, true);
        Counts.PerGroup.push_back(N);
        Counts.Systems += N >= 1 ? 1 : 0;
        Counts.Items += N;
    }
    return Counts;
}

// Names the groups carrying the marker for the "Next:" hint, for example 'A', 'B'. The result is
// empty when no group has it.
QString QuotedCaptions(TInspector *Inspector, int Marker) {
    QStringList Captions;
    for (int I = 0; I < Inspector->Count(); ++I)
        if (Inspector->Items(I)->Tag() == Marker)
            Captions << QLatin1Char('\'') + Inspector->Items(I)->Caption() + QLatin1Char('\'');
    return Captions.join(QStringLiteral(", "));
}

const QString LineBreak = QStringLiteral("\r\n");

// Builds the two-line status for a reached level. ALevel must be 1 to 4, since it indexes Prefixes
// without a check. Tail says what the next level needs and is ignored at level 4, which shows
// "Max".
int Level(int ALevel, const TExamCounts &Counts, const QString &Tail, QString &Status,
          bool &Unknown) {
    static const char *const Prefixes[] = {"Problem Focused - ", "Exp. Prob Focused - ",
                                           "Detailed - ", "Comprehensive - "};
    Unknown = false;
    Status = QLatin1String(Prefixes[ALevel - 1]) + Counts.Text() + LineBreak +
             (ALevel == 4 ? QStringLiteral("Max") : QStringLiteral("Next: ") + Tail);
    return ALevel;
}

// The two lowest levels and the empty exam, shared by every rule.
int LowLevels(const TExamCounts &Counts, const QString &ExpandedTail, QString &Status,
              bool &Unknown) {
    // Called only after levels 3 and 4 have been ruled out, so there is no upper bound here: 6 or
    // more items give level 2, and 1 to 5 give level 1.
    if (Counts.Items >= 6)
        return Level(2, Counts, ExpandedTail, Status, Unknown);
    if (Counts.Items >= 1)
        return Level(1, Counts, QStringLiteral("6 or more items total"), Status, Unknown);
    Status = QStringLiteral("At least one item is required") + LineBreak +
             QStringLiteral("Expand groups below and mark items reviewed");
    // An exam without checks is the one case reported as unknown; every result that goes through
    // Level clears the flag.
    Unknown = true;
    return 0;
}

// Marker 255: all element rows (at every depth when Deep); other markers: at least one.
bool GroupPassesPlain(const TInspectorRow *Group, int Count, bool Deep) {
    // Count must have been taken with the same Deep value as passed here, or elements in
    // sub-groups would appear on one side of the comparison only.
    if (Group->Tag() == MarkerAll)
        return Count == CountElements(Group, Deep, false);
    return Count >= 1;
}

// Passes when at least four sub-groups are complete, meaning every element in them is checked.
// Elements directly under the group do not matter, and five half-filled areas count for nothing.
bool MusculoskeletalAreasPass(const TInspectorRow *Group) {
    int Complete = 0;
    for (int I = 0; I < Group->Count() && Complete < 4; ++I) {
        const TInspectorRow *Area = Group->Items(I);
        // Without the test for more than zero, an area with no elements would count as complete,
        // because 0 equals 0.
        if (!IsElementRow(Area) && CountElements(Area, true, false) > 0 &&
            CountElements(Area, true, true) == CountElements(Area, true, false))
            ++Complete;
    }
    return Complete >= 4;
}

bool SkinGroupPasses(const TInspectorRow *Group) {
    for (int I = 0; I < Group->Count(); ++I) {
        const TInspectorRow *Child = Group->Items(I);
        // The sub-group is recognised by its caption, so this text must match the item list
        // exactly. Under another caption it would reach the branch below, where a category row is
        // never checked, and the group could not pass.
        if (Child->Caption() == QLatin1String("Inspection of skin in area of:")) {
            // At least 8 inspected areas are needed: 7 fail, 8 pass. Every other row of the group
            // has to be checked.
            if (CountElements(Child, true, true) <= 7)
                return false;
        } else if (!IsCheckedRow(Child)) {
            return false;
        }
    }
    return true;
}

// Only one gender branch decides. The group must hold exactly two sub-groups; any other number
// throws, and since SpecialLevel comes here for each marked group, that would happen at every
// rating and not just at high levels.
bool GenitourinaryGroupPasses(const TInspectorRow *Group) {
    std::vector<const TInspectorRow *> Branches;
    for (int I = 0; I < Group->Count(); ++I)
        if (!IsElementRow(Group->Items(I)))
            Branches.push_back(Group->Items(I));
    if (Branches.size() != 2)
        throw Exception(QStringLiteral("Too many sub-elements in Genitourinary System!"));
    // The first branch decides as soon as it has a check; otherwise the second does, and if that
    // is empty too the group fails.
    const TInspectorRow *Deciding = AnyChecked(Branches[0]) ? Branches[0] : Branches[1];
    const int Checked = CountElements(Deciding, true, true);
    if (Checked == 0)
        return false;
    // The male branch needs all of its elements, the other one at least 7. The caption "Male" is
    // compared literally, so renaming it in the item list would switch that branch to the
    // 7-element test.
    if (Deciding->Caption() == QLatin1String("Male"))
        return Checked == CountElements(Deciding, true, false);
    return Checked > 6;
}

// Counts only elements directly under each top-level group. With 10 items and an unfinished
// system, DetailedFrom 9 gives level 3, while DetailedFrom 12 gives level 2.
int SingleSystemLevel(TInspector *Inspector, int DetailedFrom, QString &Status, bool &Unknown) {
    const TExamCounts Counts = CountGroups(Inspector, false);
    // Starts false for an empty tree, which would otherwise rate as comprehensive because no group
    // fails.
    bool Comprehensive = Inspector->Count() > 0;
    for (int I = 0; I < Inspector->Count(); ++I)
        Comprehensive = Comprehensive &&
                        GroupPassesPlain(Inspector->Items(I), Counts.PerGroup[size_t(I)], false);
    // Tested before the item total, so an exam that satisfies every group reaches level 4 even
    // with fewer than DetailedFrom items.
    if (Comprehensive)
        return Level(4, Counts, QString(), Status, Unknown);
    if (Counts.Items >= DetailedFrom)
        return Level(3, Counts,
                     QStringLiteral("All items from ") + QuotedCaptions(Inspector, MarkerAll) +
                         QStringLiteral(" and at least 1 item in each remaining system"),
                     Status, Unknown);
    // The hint knows only the thresholds 9 and 12. Another DetailedFrom value in the table would
    // need its own text here.
    return LowLevels(Counts,
                     DetailedFrom == 9 ? QStringLiteral("9 or more items total")
                                       : QStringLiteral("12 or more items total"),
                     Status, Unknown);
}

// Ignores the group markers and looks only at how the items are spread. Nine groups with two items
// each give level 4; 14 items in a single group miss level 3 for want of a second system and end
// at level 2.
int GeneralMSLevel(TInspector *Inspector, QString &Status, bool &Unknown) {
    const TExamCounts Counts = CountGroups(Inspector, true);
    const auto WithTwo =
        std::count_if(Counts.PerGroup.begin(), Counts.PerGroup.end(), [](int N) { return N >= 2; });
    // More than 8 means nine or more groups, as the hint for level 3 says.
    if (WithTwo > 8)
        return Level(4, Counts, QString(), Status, Unknown);
    if (Counts.Items >= 12 && Counts.Systems >= 2)
        return Level(3, Counts, QStringLiteral("At least 2 items in 9 or more systems"), Status,
                     Unknown);
    return LowLevels(Counts, QStringLiteral("12 items in 2 or more systems"), Status, Unknown);
}

// The musculoskeletal, skin and genitourinary rules: special groups, then plain ones.
int SpecialLevel(TInspector *Inspector, TEMExamRule Rule, QString &Status, bool &Unknown) {
    // Counts at every depth, because these exams keep elements in sub-groups such as body areas or
    // gender branches.
    const TExamCounts Counts = CountGroups(Inspector, true);
    bool Comprehensive = Inspector->Count() > 0;
    for (int I = 0; I < Inspector->Count(); ++I) {
        const TInspectorRow *Group = Inspector->Items(I);
        const int Count = Counts.PerGroup[size_t(I)];
        bool Passes;
        // The order of the tests matters: marked groups are handled first, and whatever is left
        // falls through to the plain test. A group with the four-element marker under another rule
        // therefore needs only one item.
        if (Group->Tag() == MarkerFour && Rule == TEMExamRule::erMusculoskeletal)
            Passes = Count >= 4;
        else if (Group->Tag() == MarkerSpecial)
            Passes = Rule == TEMExamRule::erMusculoskeletal ? MusculoskeletalAreasPass(Group)
                     : Rule == TEMExamRule::erSkin          ? SkinGroupPasses(Group)
                                                            : GenitourinaryGroupPasses(Group);
        else if (Group->Tag() == MarkerAll && Rule == TEMExamRule::erSkin)
            Passes = Count == Group->Count();
        else
            Passes = GroupPassesPlain(Group, Count, true);
        // The loop does not stop at the first failing group, so each group is tested on every
        // call.
        Comprehensive = Comprehensive && Passes;
    }
    if (Comprehensive)
        return Level(4, Counts, QString(), Status, Unknown);
    // Twelve items are enough here wherever they are; unlike the general multi-system rule, no
    // second system is required.
    if (Counts.Items >= 12) {
        const QString All = QuotedCaptions(Inspector, MarkerAll);
        QString Tail;
        // The rule changes only the hint at this point; the level is 3 in each case.
        switch (Rule) {
        case TEMExamRule::erMusculoskeletal:
            Tail = QStringLiteral("4 areas from the Musculoskeletal system must be comprehensively "
                                  "covered.  In addition, all items are required from ") +
                   All +
                   QStringLiteral(", 4 elements from the Skin system, and at least 1 item in "
                                  "each remaining system.");
            break;
        case TEMExamRule::erSkin:
            Tail = QStringLiteral("All items are required from the Skin system (may exclude two "
                                  "areas of skin inspection). In addition, all items are "
                                  "required from ") +
                   All + QStringLiteral(", and at least 1 item from each remaining system.");
            break;
        // Serves the genitourinary rule, the remaining one that GetLevel sends here.
        default:
            Tail = QStringLiteral("At least 7 female items OR all male items must be selected in "
                                  "the Genitourinary system.  In Addition, all items must be "
                                  "selected from ") +
                   All + QStringLiteral(", and at least 1 item in each remaining system.");
            break;
        }
        return Level(3, Counts, Tail, Status, Unknown);
    }
    return LowLevels(Counts, QStringLiteral("12 or more items total"), Status, Unknown);
}

} // namespace

// The span refers to the static table, so callers may keep it but do not own it.
std::span<const TEMExamType> EMExamTypes() {
    return ExamTypes;
}

// The kind's numeric value is the index into the table, with no search and no range check. Rows
// must stay in the order of the enum, and a new kind needs its row at the matching place.
const TEMExamType &EMExamType(TEMExamKind Kind) {
    return ExamTypes[static_cast<int>(Kind)];
}

// -- the base frame ---------------------------------------------------------------------------

TfraEandMExamBase::TfraEandMExamBase(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    insExam = new TInspector(this);
    insExam->setParent(this);
    insExam->setObjectName(QStringLiteral("insExam"));
    // Groups open with a click on their row, one per level; the arrows would open a second.
    insExam->setItemsExpandable(false);
    insExam->SetDividerPos(260);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(insExam);
    // These handlers capture the frame's own pointer, which is why the destructor has to clear
    // them.
    insExam->OnClickRow = [this](TObject *, TInspectorRow *Row) { RowClick(Row); };
    insExam->OnBeforeExpand = [this](TObject *, TInspectorRow *Row) { BeforeExpand(Row); };
    insExam->OnEdited = [this](TObject *, TInspectorRow *Row) { EditChange(Row); };
    // Makes a group's caption bold while anything below it is checked, at any depth, so a closed
    // group still shows that it holds input.
    insExam->OnCaptionBold = [](TInspectorRow *Row) { return AnyChecked(Row); };
}

// The inspector is a child widget and is destroyed after this body has run. A handler left in
// place could then be called on a frame that is already partly gone.
TfraEandMExamBase::~TfraEandMExamBase() {
    if (insExam) {
        insExam->OnClickRow = nullptr;
        insExam->OnBeforeExpand = nullptr;
        insExam->OnEdited = nullptr;
        insExam->OnCaptionBold = nullptr;
    }
}

// The tree cannot be built in the base constructor: the item list depends on FType, which the
// derived class sets only after the base constructor has finished.
void TfraEandMExamBase::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    BuildTree();
    // Sub-groups too, so that no level starts with two groups open.
    for (int I = 0; I < insExam->Count(); ++I)
        CollapseRecursive(insExam->Items(I));
}

// Turns the flat item list into a tree. An item whose Group is "A~B" goes below sub-group B of
// top-level group A; missing groups are created on the way and existing ones are reused.
void TfraEandMExamBase::BuildTree() {
    TEandMItemList *List = GetItemList();
    insExam->BeginUpdate();
    insExam->ClearRows();
    // A null Parent means the top level. Element rows are skipped, so an element with the same
    // caption as a group is never taken for that group.
    auto FindChild = [this](TInspectorRow *Parent, const QString &Caption) -> TInspectorRow * {
        const int Count = Parent ? Parent->Count() : insExam->Count();
        for (int I = 0; I < Count; ++I) {
            TInspectorRow *Row = Parent ? Parent->Items(I) : insExam->Items(I);
            if (!IsElementRow(Row) && Row->Caption() == Caption)
                return Row;
        }
        return nullptr;
    };
    for (int I = 0; I < List->Count(); ++I) {
        auto *Item = static_cast<TEandMItemWithNode *>(List->Items(I));
        // ClearRows has just removed the rows of any earlier tree, so an old pointer must not
        // remain in the item.
        Item->Node = nullptr;
        const QStringList Parts = Item->Group.split(QLatin1Char('~'));
        TInspectorRow *Group = nullptr;
        for (int P = 0; P < Parts.size(); ++P) {
            TInspectorRow *Found = FindChild(Group, Parts[P]);
            if (!Found) {
                Found = insExam->AddRow<TInspectorCategoryRow>(Group);
                Found->SetCaption(Parts[P]);
                // Only the top-level group carries the marker, and it comes from the first item
                // that creates the group; CustomData of later items in the same group has no
                // effect.
                Found->SetTag(P == 0 ? Item->CustomData : 0);
            }
            Group = Found;
        }
        auto *Row = insExam->AddRow<TInspectorCheckRow>(Group);
        Row->SetCaption(Item->ItemName);
        Row->SetValueChecked(QStringLiteral("True"));
        Row->SetValueUnchecked(QStringLiteral("False"));
        Row->SetText(Row->ValueUnchecked());
        // This link lets GetValue, SetValue and the gender check get from a unique ID to the row.
        Item->Node = Row;
    }
    insExam->EndUpdate();
}

// Toggles a group only when the clicked row is also the focused one. Clicks on element rows do
// nothing here.
void TfraEandMExamBase::RowClick(TInspectorRow *Row) {
    TInspectorRow *Focused = insExam->FocusedRow();
    if (Focused && Focused == Row && Row->Kind() == TInspectorRowKind::irkCategory)
        Row->SetExpanded(!Row->Expanded());
}

// Keeps one group open per level: before a row opens, its siblings close together with everything
// below them. Rows on other branches and the row's own ancestors are untouched.
void TfraEandMExamBase::BeforeExpand(TInspectorRow *Row) {
    TInspectorRow *Parent = Row->ParentRow();
    const int Count = Parent ? Parent->Count() : insExam->Count();
    for (int I = 0; I < Count; ++I) {
        TInspectorRow *Sibling = Parent ? Parent->Items(I) : insExam->Items(I);
        if (Sibling != Row)
            CollapseRecursive(Sibling);
    }
}

void TfraEandMExamBase::EditChange(TInspectorRow *) {
    BaseEditChange();
}

// The open editor is posted first, so that Recalc counts the value just entered. The repaint
// covers the whole view because one check can change the bold state of every group above it.
// Before Init there is no callback, and the edit is only posted and drawn.
void TfraEandMExamBase::BaseEditChange() {
    if (insExam->Editing())
        insExam->PostEditor();
    insExam->viewport()->update();
    if (EandMCallback)
        EandMCallback->Recalc();
}

// Qt hides a widget when its parent is set, so show() has to come last. A parent without a layout
// still gets the frame, but nothing then sizes it.
void TfraEandMExamBase::Init(IEMExamCallback *ACallback, QWidget *AParent) {
    EandMCallback = ACallback;
    setParent(AParent);
    if (AParent && AParent->layout())
        AParent->layout()->addWidget(this);
    show();
}

void TfraEandMExamBase::Reset() {
    insExam->BeginUpdate();
    // All rows are visited, including those in closed groups and sub-groups.
    EachRow(insExam, [](TInspectorRow *Row) {
        if (IsElementRow(Row))
            static_cast<TInspectorCheckRow *>(Row)->SetChecked(false);
    });
    insExam->EndUpdate();
    for (int I = 0; I < insExam->Count(); ++I)
        insExam->Items(I)->SetExpanded(false);
    if (insExam->Count() > 0)
        insExam->SetFocusedRow(insExam->Items(0));
}

bool TfraEandMExamBase::HasChecks() {
    for (TInspectorRow *Row : insExam->AllRows())
        if (IsCheckedRow(Row))
            return true;
    return false;
}

// An unknown ID and an unchecked element both give false, so the caller cannot tell them apart.
bool TfraEandMExamBase::GetValue(const QString &UniqueID) {
    auto *Item = static_cast<TEandMItemWithNode *>(GetItemList()->FindByUniqueID(UniqueID));
    return Item && Item->Node && IsCheckedRow(Item->Node);
}

// An ID that is not in this exam's list is ignored without an error.
void TfraEandMExamBase::SetValue(const QString &UniqueID, bool Value) {
    auto *Item = static_cast<TEandMItemWithNode *>(GetItemList()->FindByUniqueID(UniqueID));
    if (Item && Item->Node && IsElementRow(Item->Node))
        static_cast<TInspectorCheckRow *>(Item->Node)->SetChecked(Value);
}

// Every depth is written: elements of a sub-group (a gender branch, a body or skin area) follow
// their sub-group's caption as a sub-heading.
void TfraEandMExamBase::GenerateDocumentation() {
    if (!EandMCallback)
        return;
    // An empty header line goes between groups but not before the first one. Two groups with
    // checks give: caption, items, empty line, caption, items.
    bool First = true;
    // Held in a std::function because the lambda calls itself for sub-groups.
    std::function<void(TInspectorRow *)> Walk = [&](TInspectorRow *Group) {
        for (int I = 0; I < Group->Count(); ++I) {
            TInspectorRow *Child = Group->Items(I);
            // Elements are written as text and groups as headers. A sub-group without checks is
            // skipped together with its caption.
            if (IsCheckedRow(Child)) {
                EandMCallback->GenDocAddText(Child->Caption(), false);
            } else if (!IsElementRow(Child) && AnyChecked(Child)) {
                EandMCallback->GenDocAddText(Child->Caption(), true);
                Walk(Child);
            }
        }
    };
    for (int I = 0; I < insExam->Count(); ++I) {
        TInspectorRow *Group = insExam->Items(I);
        if (!AnyChecked(Group))
            continue;
        if (!First)
            EandMCallback->GenDocAddText(QString(), true);
        First = false;
        EandMCallback->GenDocAddText(Group->Caption(), true);
        Walk(Group);
    }
}

// -- the frames -------------------------------------------------------------------------------

TfraEandMExam::TfraEandMExam(TComponent *AOwner, TEMExamKind AKind)
    : TfraEandMExamBase(AOwner)
    , FType(EMExamType(AKind)) {
    // Drops the leading "T": "TfraEandMExamENT" gives the object name "fraEandMExamENT".
    setObjectName(QLatin1String(FType.ClassName).mid(1));
}

TfraEandMExam::~TfraEandMExam() = default;

// The list is created at the first call and kept by the frame. Callers must always get this same
// list, because its items hold the pointers to this frame's rows.
TEandMItemList *TfraEandMExam::GetItemList() {
    if (!FItemList)
        FItemList = CreateEandMItemList(FType.List);
    return FItemList.get();
}

void TfraEandMExam::BeforeDestruction() {
    TfraEandMExamBase::BeforeDestruction();
    // The rows go with the inspector; the elements' pointers at them must not outlive it.
    if (FItemList)
        for (int I = 0; I < FItemList->Count(); ++I)
            static_cast<TEandMItemWithNode *>(FItemList->Items(I))->Node = nullptr;
}

// Returns 0 to 4, with 0 only for an exam without checks. The default branch takes the three rules
// with special groups, so a newly added rule would land there too unless it gets its own case.
int TfraEandMExam::GetLevel(QString &Status, bool &Unknown) {
    switch (FType.Rule) {
    case TEMExamRule::erSingleSystem:
        return SingleSystemLevel(insExam, FType.DetailedFrom, Status, Unknown);
    case TEMExamRule::erGeneralMS:
        return GeneralMSLevel(insExam, Status, Unknown);
    default:
        return SpecialLevel(insExam, FType.Rule, Status, Unknown);
    }
}

// Male and female elements are never documented together.
void TfraEandMExam::EditChange(TInspectorRow *Row) {
    // Exams without a MaleID have no gender branches to compare. An edit that arrives while a
    // conflict is being settled is also just passed on, so it cannot raise a second question.
    if (FUpdating || !FType.MaleID) {
        BaseEditChange();
        return;
    }
    FUpdating = true;
    // Clears the flag on every way out, exceptions included. It is still set during the
    // BaseEditChange at the end, so an edit triggered by posting the editor is not checked again.
    const auto Clear = qScopeGuard([this] { FUpdating = false; });
    // The table names one element per gender; the branch is that element's parent row, which
    // spares a comparison of captions. An ID that is not found gives null, and no row's branch
    // matches it.
    auto BranchOf = [this](const char *ID) -> TInspectorRow * {
        auto *Item =
            static_cast<TEandMItemWithNode *>(GetItemList()->FindByUniqueID(QLatin1String(ID)));
        return Item && Item->Node ? Item->Node->ParentRow() : nullptr;
    };
    TInspectorRow *Male = BranchOf(FType.MaleID);
    TInspectorRow *Female = BranchOf(FType.FemaleID);
    TInspectorRow *Branch = Row ? Row->ParentRow() : nullptr;
    // Only checking can cause a conflict, so unchecking skips the question. The row must sit
    // directly in a gender branch.
    if (Branch && (Branch == Male || Branch == Female) && IsCheckedRow(Row) &&
        Branch->ParentRow()) {
        TInspectorRow *Group = Branch->ParentRow();
        std::vector<TInspectorRow *> Others;
        bool Conflict = false;
        for (int I = 0; I < Group->Count(); ++I) {
            TInspectorRow *Other = Group->Items(I);
            // Every other sub-group beside the branch counts as the opposite side, whatever its
            // caption; elements directly under the group belong to neither.
            if (Other == Branch || IsElementRow(Other))
                continue;
            Others.push_back(Other);
            Conflict = Conflict || CountElements(Other, false, true) > 0;
        }
        if (Conflict) {
            // Without a callback the question is asked with a null handler.
            TZOLTFormHandler *Handler = EandMCallback ? EandMCallback->GetFormHandler() : nullptr;
            const auto Answer = AppMsgBox(
                QStringLiteral("Confirm"), QStringLiteral("Conflicting input detected.  Continue?"),
                QStringLiteral("Values from both the 'Male' and 'Female' branches cannot be "
                               "selected simultaneously.  Checking this box will force the values "
                               "from the opposite gender to be cleared.  Do you wish to "
                               "continue?"),
                QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(), Handler);
            // On Yes the new check stays and the checks directly in the other sub-groups are
            // cleared. Any other answer takes back the new check and leaves the earlier input as
            // it was.
            if (Answer == TZOLTMessageBoxResult::frYes) {
                for (TInspectorRow *Other : Others)
                    for (int I = 0; I < Other->Count(); ++I)
                        if (IsCheckedRow(Other->Items(I)))
                            static_cast<TInspectorCheckRow *>(Other->Items(I))->SetChecked(false);
            } else {
                static_cast<TInspectorCheckRow *>(Row)->SetChecked(false);
            }
        }
    }
    // Runs after the conflict is settled, so the callback recalculates from the final checks.
    BaseEditChange();
}

// Turns the runtime kind into the template argument of a frame class. The frame is created without
// an owner, so the caller has to delete it.
TfraEandMExam *CreateEMExamFrame(TEMExamKind Kind) {
    switch (Kind) {
#define KV_EM_FRAME(K)                                                                             \
    case TEMExamKind::K:                                                                           \
        return TZOLTFrame::Create<TfraEandMExamOf<TEMExamKind::K>>(nullptr);
        KV_EM_FRAME(GeneralMS)
        KV_EM_FRAME(Cardiovascular)
        KV_EM_FRAME(ENT)
        KV_EM_FRAME(Eyes)
        KV_EM_FRAME(Genitourinary)
        KV_EM_FRAME(HemaLymphImmune)
        KV_EM_FRAME(Musculoskeletal)
        KV_EM_FRAME(Neurological)
        KV_EM_FRAME(Psychiatric)
        KV_EM_FRAME(Respiratory)
        KV_EM_FRAME(Skin)
#undef KV_EM_FRAME
    }
    // Reached only by a value that has no case above. The switch has no default, so compilers can
    // warn when a new kind is not listed.
    throw Exception(QStringLiteral("Unknown exam type"));
}

// -- the wrapper ------------------------------------------------------------------------------

TEandMWrapper::TEandMWrapper(TEMExamKind ExamClass)
    : FFrame(CreateEMExamFrame(ExamClass)) {}

// The frame was created without an owner, so the wrapper deletes it; deleting a null pointer does
// nothing.
TEandMWrapper::~TEandMWrapper() {
    delete FFrame.data();
}

// Like the other forwarding methods, this uses the frame without a null check, so the frame must
// still exist.
int TEandMWrapper::GetLevel(QString &Status, bool &Unknown) {
    return FFrame->GetLevel(Status, Unknown);
}
void TEandMWrapper::GenerateDocumentation() {
    FFrame->GenerateDocumentation();
}
void TEandMWrapper::Init(IEMExamCallback *ACallback, QWidget *AParent) {
    FFrame->Init(ACallback, AParent);
}
void TEandMWrapper::Reset() {
    FFrame->Reset();
}
bool TEandMWrapper::HasChecks() {
    return FFrame->HasChecks();
}
// Hands out the frame itself while the wrapper keeps ownership; the caller must not delete it or
// use it after the wrapper is gone.
TObject *TEandMWrapper::ExposeObject() {
    return FFrame.data();
}
void TEandMWrapper::SetValue(const QString &UniqueID, bool Value) {
    FFrame->SetValue(UniqueID, Value);
}
bool TEandMWrapper::GetValue(const QString &UniqueID) {
    return FFrame->GetValue(UniqueID);
}

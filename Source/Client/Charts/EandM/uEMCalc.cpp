/*
 * Works out an E&M code column from a tree with a visit at the root, components below it and
 * elements as leaves. A value written to an element selects a band that flags a column, and the
 * parent reduces its children's flags to one number, which becomes its own value. SetValue repeats
 * this up to the root, so a component holds a level from 1 to 4 and the visit holds a code column.
 * Zero stands for no result. Constructors build the tree from the table rows but set no column
 * flags; those appear once values are written.
 */
#include "uEMCalc.h"

#include "uEMCodeTables.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"

#include <algorithm>
#include <array>

namespace {

// Has to stay above EMColumnCount so that std::min prefers a real column; GetCalcValue turns it
// into 0.
constexpr int EMNoColumn = 1000;

bool EMHasFlag(const TEMValue &Node, int Column) {
    return Node.ValArray[Column];
}

int EMLowestFlag(const TEMValue &Node) {
    for (int Column = 1; Column <= EMColumnCount; ++Column)
        if (EMHasFlag(Node, Column))
            return Column;
    return EMNoColumn;
}

// A child without flags counts as EMNoColumn and so does not lower the minimum.
int EMFarthestLeft(const TEMValueList &Children) {
    int Best = EMNoColumn;
    for (const auto &Child : Children)
        Best = std::min(Best, EMLowestFlag(*Child));
    return Best;
}

// The first column all children qualify for; when there is none, the farthest left, so a
// suggested code never rises above what the weakest component documents.
int EMAllMeet(const TEMValueList &Children) {
    for (int Column = 1; Column <= EMColumnCount; ++Column) {
        bool All = true;
        for (const auto &Child : Children)
            All = All && EMHasFlag(*Child, Column);
        if (All)
            return Column;
    }
    // Example: a new outpatient with Comprehensive history and exam (column 5 each) and Moderate
    // complexity (column 4) shares no column, so the result is 4, code 99204.
    return EMFarthestLeft(Children);
}

// Two of three: the first column two or three children share, else the second non-empty one
// (the middle of three single columns).
int EMTwoOfThree(const TEMValueList &Children) {
    // One entry more than there are columns, so that columns index directly and entry 0 stays
    // unused.
    std::array<int, EMColumnCount + 1> Counts{};
    for (const auto &Child : Children)
        for (int Column = 1; Column <= EMColumnCount; ++Column)
            Counts[Column] += EMHasFlag(*Child, Column) ? 1 : 0;
    for (int Column = 1; Column <= EMColumnCount; ++Column)
        if (Counts[Column] == 2 || Counts[Column] == 3)
            return Column;
    // Example: complexity elements on columns 4, 1 and 3 share none; column 1 is skipped and 3 is
    // returned. If only one column is occupied, there is no second one and the result is
    // EMNoColumn.
    bool SkippedFirst = false;
    for (int Column = 1; Column <= EMColumnCount; ++Column) {
        if (Counts[Column] == 0)
            continue;
        if (SkippedFirst)
            return Column;
        SkippedFirst = true;
    }
    return EMNoColumn;
}

[[noreturn]] void EMNotSupported(const TEMValue &Node, const TEMValue *Visit) {
    const QString VisitName = Visit ? Visit->ClassName() : QStringLiteral("(none)");
    throw ENotSupportedException(Node.ClassName() + QStringLiteral(": ") + VisitName +
                                 QStringLiteral(" not supported"));
}

void EMSetColumns(TEMValue &Node, TEMColumnSet Columns) {
    for (int Column = 1; Column <= EMColumnCount; ++Column)
        if (Columns & (TEMColumnSet(1) << (Column - 1)))
            Node.ValArray[Column] = true;
}

} // namespace

// ---- TEMValue

TEMValue::TEMValue(TEMValue *AParent)
    : FParent(AParent) {
    // The list takes ownership here, so a node with a parent must be created with new and must not
    // be deleted by its creator.
    if (FParent)
        FParent->FValueList.emplace_back(this);
}

TEMValue::~TEMValue() = default;

void TEMValue::SetValue(quint32 AValue) {
    FValue = AValue;
    UpdateFlags();
    // CalcValue runs before the parent's SetValue and refreshes its Unknown, which the visit's
    // UpdateFlags then reads. The recursion ends at the node without a parent.
    if (FParent)
        FParent->SetValue(FParent->CalcValue());
}

bool TEMValue::Invalid() const {
    if (FParent)
        return FInvalid;
    for (const auto &Child : FValueList)
        if (Child->Invalid())
            return true;
    return false;
}

QString TEMValue::CalcValueStr() {
    const quint32 Column = CalcValue();
    // Zero, the result for an unknown or empty node, has no name and gives an empty string.
    if (Column < 1 || Column > EMColumnCount)
        return {};
    return ValNameArray[static_cast<int>(Column)];
}

TEMValue *TEMValue::ValueByName(const QString &AName) const {
    for (const auto &Child : FValueList)
        if (Child->Name == AName)
            return Child.get();
    return nullptr;
}

quint32 TEMValue::GetCalcValue() {
    // A leaf returns before Unknown is touched, because its own band decides that flag.
    if (FValueList.empty())
        return 0;
    Unknown = false;
    for (const auto &Child : FValueList) {
        // One unknown child is enough to withhold the result, even if the others would already
        // settle the column.
        if (Child->Unknown) {
            CodeSite().Send(QStringLiteral("There are unknowns - cannot calc"));
            Unknown = true;
            return 0;
        }
    }
    int Best = EMNoColumn;
    switch (Logic) {
    case TEMMatrixLogic::mlFarthestLeft:
        Best = EMFarthestLeft(FValueList);
        break;
    case TEMMatrixLogic::ml2or3ItemsOrCenter:
        Best = EMTwoOfThree(FValueList);
        break;
    case TEMMatrixLogic::ml3orFarthestLeft:
        Best = EMAllMeet(FValueList);
        break;
    }
    const quint32 Result = Best < EMNoColumn ? static_cast<quint32>(Best) : 0;
    CodeSite().Send(QStringLiteral("Result"), Result);
    return Result;
}

// Leaves Unknown and Status alone; each UpdateFlags sets those itself where it needs to.
void TEMValue::ClearFlags() {
    ValArray.Clear();
    FInvalid = false;
}

// ---- elements

TEM2Element::TEM2Element(TEMValue *AParent, TEMElementKind AKind)
    : TEMValue(AParent)
    , FKind(AKind) {
    Name = QString::fromLatin1(EMElementType(AKind).Name);
    // Those whose nothing is meaningful (no systems reviewed, no data) start known.
    const TEMBands Bands = EMElementType(AKind).Bands;
    Unknown = Bands.empty() ? false : Bands.front().Unknown;
}

QString TEM2Element::ClassName() const {
    return QString::fromLatin1(EMElementType(FKind).ClassName);
}

void TEM2Element::UpdateFlags() {
    ClearFlags();
    TEMBands Bands = EMElementType(FKind).Bands;
    if (Bands.empty()) {
        // The histories needed depend on the visit, two levels up.
        const TEMValue *Visit = Parent() ? Parent()->Parent() : nullptr;
        // Reached only by elements with an empty band table, which is PFSH; the other elements do
        // not need a visit above them.
        if (!Visit || !Visit->VisitType())
            EMNotSupported(*this, Visit);
        Bands = Visit->VisitType()->Rules->PFSH;
    }
    // Bands ascend by From, so the last one not above the value wins. Example: ROS 5 passes 0, 1
    // and 2 but not 10 and lands on the band for column 3.
    const TEMBand *Band = &Bands.front();
    for (const TEMBand &Each : Bands)
        if (Value() >= Each.From)
            Band = &Each;
    if (Band->Column > 0)
        ValArray[Band->Column] = true;
    Unknown = Band->Unknown;
    Status = QString::fromLatin1(Band->Status);
    // The remaining distance completes the text: ROS 5 with the next band at 10 reads "Extended -
    // Next: 5".
    if (Band->NextAt > 0)
        Status += QString::number(static_cast<qint64>(Band->NextAt) - Value());
}

// ---- components

TEM1Component::TEM1Component(TEMValue *AParent, TEMComponentKind AKind)
    : TEMValue(AParent)
    , FKind(AKind) {
    const TEMComponentType &Type = EMComponentType(AKind);
    Name = QString::fromLatin1(Type.Name);
    Logic = Type.Logic;
    for (int Level = 1; Level <= 4; ++Level)
        ValNameArray[Level] = QString::fromLatin1(Type.Captions[Level - 1]);
    for (int Index = 0; Index < Type.ChildCount; ++Index)
        EMElementType(Type.Children[Index]).Create(this);
}

QString TEM1Component::ClassName() const {
    return QString::fromLatin1(EMComponentType(FKind).ClassName);
}

void TEM1Component::UpdateFlags() {
    ClearFlags();
    const TEMValue *Visit = Parent();
    if (!Visit || !Visit->VisitType())
        EMNotSupported(*this, Visit);
    const quint32 Level = Value();
    // Level 0 means nothing calculated yet, so the component stays without columns but is not
    // invalid.
    if (Level < 1 || Level > 4)
        return;
    const TEMColumnSet Columns = Visit->VisitType()->Map(FKind)[Level - 1];
    // A real level for which the visit has no code, such as a Detailed exam in a nursing facility
    // annual assessment.
    if (Columns == 0)
        FInvalid = true;
    else
        EMSetColumns(*this, Columns);
}

// ---- visits

TEM0Visit::TEM0Visit(TEMVisitKind AKind)
    : TEMValue(nullptr)
    , FType(EMVisitType(AKind)) {
    Logic = FType.Rules->Logic;
    for (int Column = 1; Column <= FType.CodeCount(); ++Column)
        ValNameArray[Column] = QString::fromLatin1(FType.Codes[Column - 1]);
    for (const TEMComponentKind Component :
         {TEMComponentKind::History, TEMComponentKind::Exam, TEMComponentKind::Complexity})
        EMComponentType(Component).Create(this);
}

TEMVisitKind TEM0Visit::Kind() const {
    return FType.Kind;
}

QString TEM0Visit::ClassName() const {
    return QString::fromLatin1(FType.ClassName);
}

QDate TEM0Visit::CodeEndDate(int Column) const {
    return FType.CodeEndDate(Column);
}

bool TEM0Visit::CodeEnded(int Column, const QDate &VisitDate) const {
    const QDate LastDay = CodeEndDate(Column);
    // The last day itself still counts as billable. A null date on either side means not ended.
    return LastDay.isValid() && VisitDate.isValid() && VisitDate > LastDay;
}

bool TEM0Visit::CalcCodeEnded(const QDate &VisitDate) {
    return CodeEnded(static_cast<int>(CalcValue()), VisitDate);
}

void TEM0Visit::UpdateFlags() {
    ClearFlags();
    // Invalid asks the components directly, so their flags must be current; SetValue ensures that
    // by updating children before parents.
    const bool Show = Unknown || (FType.Rules->StatusWhenInvalid && Invalid());
    Status = Show ? QString::fromLatin1(FType.Rules->Status) : QString();
}

std::unique_ptr<TEM0Visit> CreateEMVisit(TEMVisitKind AKind) {
    return EMVisitType(AKind).Create();
}

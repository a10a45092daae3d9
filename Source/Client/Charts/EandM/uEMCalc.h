#pragma once

// The E&M level calculation: a tree of value nodes (a visit, its history, exam and complexity
// components, their elements). Every write to a node's Value recalculates its parents up to the
// visit, whose calculated value selects one of its codes. The visit types and their code
// tables are data (uEMCodeTables.cpp) walked by the generic classes here; the names of the
// node classes are aliases over those generic classes, one per table row.

#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <vector>

enum class TEMMatrixLogic { mlFarthestLeft, ml2or3ItemsOrCenter, ml3orFarthestLeft };

inline constexpr int EMColumnCount = 20;

// Twenty entries indexed by column, 1 to 20, as the calculation numbers its columns.
template <class T> class TEMColumns {
public:
    T &operator[](int Column) { return FItems.at(static_cast<std::size_t>(Column - 1)); }
    const T &operator[](int Column) const {
        return FItems.at(static_cast<std::size_t>(Column - 1));
    }
    void Clear() { FItems.fill(T()); }

private:
    std::array<T, EMColumnCount> FItems{};
};
using TEMValueArray = TEMColumns<bool>;
using TEMValueNameArray = TEMColumns<QString>;

class TEMValue;
// Owning: freeing a node frees its subtree.
using TEMValueList = std::vector<std::unique_ptr<TEMValue>>;
struct TEMVisitType;

class TEMValue {
public:
    TEMValue(const TEMValue &) = delete;
    TEMValue &operator=(const TEMValue &) = delete;
    virtual ~TEMValue();

    quint32 Value() const { return FValue; }
    // Stores the value, updates this node's flags and recalculates the parents up to the root.
    void SetValue(quint32 AValue);
    const TEMValueList &ValueList() const { return FValueList; }
    TEMValue *Parent() const { return FParent; }
    // A child: its own flag; the root: whether any of its components is invalid.
    bool Invalid() const;
    // Not const: calculating marks the node unknown when a child is.
    quint32 CalcValue() { return GetCalcValue(); }
    QString CalcValueStr();
    // The first direct child of that name (case-sensitive), or none.
    TEMValue *ValueByName(const QString &AName) const;

    virtual QString ClassName() const = 0;
    // The visit's table row when this node is a visit; none otherwise.
    virtual const TEMVisitType *VisitType() const { return nullptr; }

    TEMMatrixLogic Logic = TEMMatrixLogic::mlFarthestLeft;
    QString Name;
    TEMValueArray ValArray;
    TEMValueNameArray ValNameArray;
    QString Status;
    bool Unknown = true;

protected:
    // Appends the node to its parent's list, which then owns it.
    explicit TEMValue(TEMValue *AParent);
    virtual quint32 GetCalcValue();
    // Derives the flags, Unknown, FInvalid and Status from FValue.
    virtual void UpdateFlags() = 0;
    void ClearFlags();

    bool FInvalid = false;

private:
    quint32 FValue = 0;
    TEMValueList FValueList;
    TEMValue *FParent = nullptr;
};

// ---- elements: counts and points written by the coder, mapped onto component columns

enum class TEMElementKind { HPI, ROS, PFSH, Exam, NumDiags, AmtOfData, Risk };

class TEM2Element : public TEMValue {
public:
    TEM2Element(TEMValue *AParent, TEMElementKind AKind);
    TEMElementKind Kind() const { return FKind; }
    QString ClassName() const override;

protected:
    void UpdateFlags() override;

private:
    TEMElementKind FKind;
};

template <TEMElementKind K> class TEM2ElementOf final : public TEM2Element {
public:
    explicit TEM2ElementOf(TEMValue *AParent)
        : TEM2Element(AParent, K) {}
};
using TEM2HPI = TEM2ElementOf<TEMElementKind::HPI>;
using TEM2ROS = TEM2ElementOf<TEMElementKind::ROS>;
using TEM2PFSH = TEM2ElementOf<TEMElementKind::PFSH>;
using TEM2Exam = TEM2ElementOf<TEMElementKind::Exam>;
using TEM2NumDiags = TEM2ElementOf<TEMElementKind::NumDiags>;
using TEM2AmtOfData = TEM2ElementOf<TEMElementKind::AmtOfData>;
using TEM2Risk = TEM2ElementOf<TEMElementKind::Risk>;

// ---- components: a level 1-4, mapped onto the visit's code columns by the visit's tables

enum class TEMComponentKind { History, Exam, Complexity };

class TEM1Component : public TEMValue {
public:
    TEM1Component(TEMValue *AParent, TEMComponentKind AKind);
    TEMComponentKind Kind() const { return FKind; }
    QString ClassName() const override;

protected:
    void UpdateFlags() override;

private:
    TEMComponentKind FKind;
};

template <TEMComponentKind K> class TEM1ComponentOf final : public TEM1Component {
public:
    explicit TEM1ComponentOf(TEMValue *AParent)
        : TEM1Component(AParent, K) {}
};
using TEM1History = TEM1ComponentOf<TEMComponentKind::History>;
using TEM1Exam = TEM1ComponentOf<TEMComponentKind::Exam>;
using TEM1Complexity = TEM1ComponentOf<TEMComponentKind::Complexity>;

// ---- visits: the root; its calculated value is the column of its code

enum class TEMVisitKind {
    OutpatientNew,
    OutpatientEst,
    Consult,
    ConsultOutpatient,
    ConsultInpatient,
    ConsultConfirmatory,
    InpatientInitial,
    InpatientFollowup,
    InpatientSub,
    InpatientObservation,
    InpatientSameDay,
    NursingAnnual,
    NursingSub,
    ER,
};
inline constexpr int EMVisitKindCount = 14;

class TEM0Visit : public TEMValue {
public:
    explicit TEM0Visit(TEMVisitKind AKind);
    TEMVisitKind Kind() const;
    QString ClassName() const override;
    const TEMVisitType *VisitType() const override { return &FType; }

    // The last day a code could be billed; null while the code is current.
    QDate CodeEndDate(int Column) const;
    // The code of that column had ended before the visit's date.
    bool CodeEnded(int Column, const QDate &VisitDate) const;
    // The same for the calculated code (false while there is none).
    bool CalcCodeEnded(const QDate &VisitDate);

protected:
    void UpdateFlags() override;

private:
    const TEMVisitType &FType;
};

template <TEMVisitKind K> class TEM0VisitOf final : public TEM0Visit {
public:
    TEM0VisitOf()
        : TEM0Visit(K) {}
};
using TEM0OutpatientNew = TEM0VisitOf<TEMVisitKind::OutpatientNew>;
using TEM0OutpatientEst = TEM0VisitOf<TEMVisitKind::OutpatientEst>;
// The three consults share their tables; the base has no codes of its own.
using TEM0Consult = TEM0VisitOf<TEMVisitKind::Consult>;
using TEM0ConsultOutpatient = TEM0VisitOf<TEMVisitKind::ConsultOutpatient>;
using TEM0ConsultInpatient = TEM0VisitOf<TEMVisitKind::ConsultInpatient>;
using TEM0ConsultConfirmatory = TEM0VisitOf<TEMVisitKind::ConsultConfirmatory>;
using TEM0InpatientInitial = TEM0VisitOf<TEMVisitKind::InpatientInitial>;
using TEM0InpatientFollowup = TEM0VisitOf<TEMVisitKind::InpatientFollowup>;
using TEM0InpatientSub = TEM0VisitOf<TEMVisitKind::InpatientSub>;
using TEM0InpatientObservation = TEM0VisitOf<TEMVisitKind::InpatientObservation>;
using TEM0InpatientSameDay = TEM0VisitOf<TEMVisitKind::InpatientSameDay>;
using TEM0NursingAnnual = TEM0VisitOf<TEMVisitKind::NursingAnnual>;
using TEM0NursingSub = TEM0VisitOf<TEMVisitKind::NursingSub>;
using TEM0ER = TEM0VisitOf<TEMVisitKind::ER>;

// A new tree of that visit type.
std::unique_ptr<TEM0Visit> CreateEMVisit(TEMVisitKind AKind);

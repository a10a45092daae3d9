#pragma once

// The E&M tables: what each element value counts for, how each component level maps onto a
// visit's code columns, and the visit types with their codes. The calculation (uEMCalc) walks
// them; the coder builds its visit menu from EMVisitTypes().

#include "uEMCalc.h"

#include <QDate>
#include <QString>

#include <array>
#include <span>

// Columns as bits: bit n-1 is column n.
using TEMColumnSet = quint32;

// One band of an element's values, from From up to the next band's From.
struct TEMBand {
    quint32 From;
    int Column; // 0: no column
    bool Unknown;
    const char *Status;
    // Above 0: the value's distance to it is appended to Status ("Next: " + (NextAt - value)).
    int NextAt = 0;
};
using TEMBands = std::span<const TEMBand>;

struct TEMElementType {
    TEMElementKind Kind;
    const char *ClassName;
    const char *Name;
    // Empty: the visit's own bands (the past, family and social history).
    TEMBands Bands;
    TEMValue *(*Create)(TEMValue *Parent);
};

// The columns that component levels 1 to 4 set; an empty set makes that level invalid.
using TEMLevelMap = std::array<TEMColumnSet, 4>;

struct TEMComponentType {
    TEMComponentKind Kind;
    const char *ClassName;
    const char *Name;
    TEMMatrixLogic Logic;
    std::array<const char *, 4> Captions;
    std::array<TEMElementKind, 3> Children;
    int ChildCount;
    TEMValue *(*Create)(TEMValue *Parent);
};

// How a group of visit types combines its components and what it says while it cannot.
struct TEMVisitRules {
    TEMMatrixLogic Logic;
    const TEMLevelMap *History;
    const TEMLevelMap *Exam;
    const TEMLevelMap *Complexity;
    TEMBands PFSH;
    // Shown while the visit is unknown (and, when StatusWhenInvalid, invalid); empty: none.
    const char *Status;
    bool StatusWhenInvalid;
};

// Codes deleted from the code set: the first Count codes of the visit ended on LastDay.
struct TEMCodesEnded {
    int LastDay = 0; // yyyymmdd
    int Count = 0;
};

struct TEMVisitType {
    TEMVisitKind Kind;
    const char *ClassName;
    // The coder's menu caption; empty for the consults' base, which is not offered.
    const char *Caption;
    // Menu entries of one section share it; a separator stands between sections.
    int MenuSection;
    std::array<const char *, 5> Codes; // none after the last
    TEMCodesEnded Ended;
    const TEMVisitRules *Rules;
    std::unique_ptr<TEM0Visit> (*Create)();

    int CodeCount() const;
    const TEMLevelMap &Map(TEMComponentKind Component) const;
    // The last day the code of that column could be billed; null while it is current.
    QDate CodeEndDate(int Column) const;
};

const TEMElementType &EMElementType(TEMElementKind Kind);
const TEMComponentType &EMComponentType(TEMComponentKind Kind);
const TEMVisitType &EMVisitType(TEMVisitKind Kind);
// Every visit type, in the coder's menu order (the consults' base among them).
std::span<const TEMVisitType> EMVisitTypes();

// What the coder says of its basis, beside the code.
QString EMGuidelinesNote();
// The warning for a code that had ended before the visit's date.
QString EMCodeEndedWarning(const QString &Code, const QDate &LastDay, const QDate &VisitDate);

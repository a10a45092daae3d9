#pragma once

#include "KVIdl.h"
#include "KVIdlGenerator.h"

#include <QList>
#include <QString>

// The segment libraries (X12 in .kvx12, HL7 in .kvhl7): a definition file of one line per
// element or component becomes a unit of segment classes whose members name the elements, and
// one table per segment that a single runtime walks to declare the fields.
namespace KVX12Segments {

struct ElementDef {
    int Line = 0;
    int Position = 0;  // element place after the segment ID
    int Component = 0; // 0: an element; n: component n of the element
    QString Name;
    QString Member;
    int MinLength = 0;
    int MaxLength = 0;
    QString Kind;   // "", money, range, component, repetition
    QString Format; // "", date, shortdate, time, datetime
    QString Chars;  // "", AlphaSD, AlphaNumSD, AlphaNum
    QString Currency;
    QString CompositeClass;
};

struct SegmentDef {
    int Line = 0;
    QString ID;
    int ElementCount = 0;
    bool Defaults = false;
    QList<ElementDef> Entries; // elements, each composite followed by its components
};

// An HL7 composite type that declares its own components (`@type` lines).
struct TypeDef {
    int Line = 0;
    QString Outer; // the class it is nested in
    QString Class;
    QString Base; // empty: the runtime's field class
    QList<ElementDef> Components;
};

struct SegmentFile {
    QString FileName;
    bool HL7 = false;
    QString Namespace; // HL7: `@unit <namespace> <message class>`
    QString MessageClass;
    QList<TypeDef> Types;
    QList<SegmentDef> Segments;
};

bool IsSegmentFile(const QString &fileName);
bool IsHL7File(const QString &fileName);
// Raises KVIdl::Error ("file:line: error: ...").
SegmentFile ParseText(const QString &text, const QString &fileName);
SegmentFile ParseFile(const QString &fileName);
// The member a name gives: its words run together, each starting with a capital, punctuation
// and picture notes such as "S9(9)V99" left out.
QString MemberName(const QString &elementName);
KVIdl::GeneratedUnit Generate(const SegmentFile &file, const QString &headerName);

} // namespace KVX12Segments

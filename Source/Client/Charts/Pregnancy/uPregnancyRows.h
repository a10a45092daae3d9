#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <vector>

class TDataSource;
class TInspector;
class TInspectorRow;
class TField;

// The pregnancy windows' inspectors are long lists of one column each; a row is declared by its
// kind, its caption and its column, and shows and writes that column of the record its data
// source is on.
namespace PregnancyRows {

enum class TKind {
    Group,    // a caption over the rows that follow up to the next group (no column)
    SubGroup, // the same inside a group
    EndGroup, // the rows that follow stand outside the subgroup (or the group)
    Check,    // "T" / "F"
    Text,     // text up to the column's width
    Number,   // an integer or float column, typed
    Date,     // the date part
    Memo,     // several lines; Enter stays in it
    Code,     // a code of a list, its caption shown
    Pick,     // a text picked from a list or typed
};

// The value lists of the coded and picked rows.
enum class TChoices {
    None,
    DeliveryType,
    Anesthesia,
    Sex,
    Labor,
    LMP,
    Disposition,
    Feeding,
    BloodType,
    BloodSign,
    HIV,
    HgbElectrophoresis,
    AmnioticFluid,
    ExamFinding,
    Adnexa,
    DiagonalConjugate,
    Spines,
    SubpubicArch,
    GynecoidPelvicType,
    Presentation,
    Urine,
    AppointmentUnit,
    // Picked texts, stored as shown.
    PositiveNegative,
    PostiveNegative,
    Rubella,
    Reactive,
    NormalAbnormalLower,
    NormalAbnormal,
    Contraception,
    ContraceptionWithBlank,
    HgbHct,
    YesNo,
};

struct TRowDef {
    TKind Kind;
    const char *Caption;
    const char *Field = "";
    TChoices Choices = TChoices::None;
};

// The codes and captions of a list (for picked texts both are the texts).
void FillChoices(TChoices Choices, QStringList &Values, QStringList &Captions);

// The rows of one inspector over the current record of a data source. Every change of the
// record shows the rows again; what the user commits in a row goes into its column (the record
// put into edit first). A locked inspector stops editing.
class TRowBinding {
public:
    TRowBinding(TInspector *Inspector, TDataSource *Source);
    ~TRowBinding();
    TRowBinding(const TRowBinding &) = delete;
    TRowBinding &operator=(const TRowBinding &) = delete;

    // Adds the rows in order: a group's rows go under it.
    void Add(std::initializer_list<TRowDef> Rows);
    void Add(const std::vector<TRowDef> &Rows);
    TInspector *Inspector() const { return FInspector; }
    // The row of a column; nullptr when none.
    TInspectorRow *RowOf(const QString &FieldName) const;
    // The column of a row; empty for a group.
    QString FieldOf(const TInspectorRow *Row) const;
    void SetLocked(bool Locked);
    bool Locked() const;
    // Shows the record's values again.
    void Refresh();

private:
    class TLink;
    struct TBound {
        TInspectorRow *Row;
        QString Field;
        TKind Kind;
    };
    void Show(const TBound &Bound, const TField *Field);
    void Write(TInspectorRow *Row);

    TInspector *FInspector;
    std::unique_ptr<TLink> FLink;
    std::vector<TBound> FRows;
    bool FShowing = false;
};

} // namespace PregnancyRows

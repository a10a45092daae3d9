/*
 * Builds inspector rows from a list of row definitions and keeps them in step with the current
 * record of a dataset. FillChoices supplies the values and captions a row offers, and
 * TRowBinding::Add creates the rows and remembers which field each one edits. Data then flows both
 * ways: dataset notifications arrive through TLink and make Refresh show the fields, while an edit
 * in the inspector goes through Write into the field. The flag FShowing is shared by both
 * directions and stops one from setting off the other.
 */
#include "uPregnancyRows.h"

#include "uPregnancyInclude.h"

#include "DB/DB.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Inspector.h"

#include <QCoreApplication>

#include <algorithm>

namespace PregnancyRows {

namespace {

// The translation context is fixed to uPregnancyEditor, so new captions must be translated under
// that name to be found.
QString RowText(const char *Source) {
    return QCoreApplication::translate("uPregnancyEditor", Source);
}

// Values and captions are matched by position, so Fill has to add one description for each value.
void FromLists(void (*Fill)(TStrings &, TStrings &), QStringList &Values, QStringList &Captions) {
    TStringList Vals, Desc;
    Fill(Vals, Desc);
    for (int I = 0; I < Vals.Count(); ++I) {
        Values << Vals[I];
        Captions << Desc[I];
    }
}

void FromList(const TZOLTConstListStr &List, QStringList &Values, QStringList &Captions) {
    TStringList Vals, Desc;
    List.FillList(Vals, Desc);
    for (int I = 0; I < Vals.Count(); ++I) {
        Values << Vals[I];
        Captions << Desc[I];
    }
}

// The value stays the untranslated text and only the caption is translated, so what is stored does
// not depend on the language of the user interface.
void Texts(std::initializer_list<const char *> Items, QStringList &Values, QStringList &Captions) {
    for (const char *Item : Items) {
        Values << QString::fromUtf8(Item);
        Captions << RowText(Item);
    }
}

bool IsPicked(TChoices Choices) {
    return Choices >= TChoices::PositiveNegative;
}

} // namespace

void FillChoices(TChoices Choices, QStringList &Values, QStringList &Captions) {
    // The lists are emptied before the choice is looked at, so None yields two empty lists and a
    // caller's old entries never mix with new ones.
    Values.clear();
    Captions.clear();
    const TPregnancyConsts &Consts = PregnancyConsts();
    using C = TChoices;
    switch (Choices) {
    case C::None:
        break;
    case C::DeliveryType:
        FromList(*Consts.DeliveryTypes, Values, Captions);
        break;
    case C::Anesthesia:
        FromList(*Consts.AnesthesiaTypes, Values, Captions);
        break;
    case C::Sex:
        FromList(*Consts.Sex, Values, Captions);
        break;
    case C::Labor:
        FromList(*Consts.Labor, Values, Captions);
        break;
    case C::LMP:
        FromList(*Consts.LMP, Values, Captions);
        break;
    case C::Disposition:
        FromList(*Consts.Disposition, Values, Captions);
        break;
    case C::Feeding:
        FromList(*Consts.Feeding, Values, Captions);
        break;
    case C::BloodType:
        FromLists(&FillBloodTypeList, Values, Captions);
        break;
    case C::BloodSign:
        Texts({"-", "+"}, Values, Captions);
        break;
    case C::HIV:
        FromLists(&FillHIVResultList, Values, Captions);
        break;
    case C::HgbElectrophoresis:
        FromLists(&FillHgbElectrophoresisList, Values, Captions);
        break;
    case C::AmnioticFluid:
        FromLists(&FillAmnioticFluidResultList, Values, Captions);
        break;
    case C::ExamFinding:
        FromLists(&FillExamFindingList, Values, Captions);
        break;
    case C::Adnexa:
        FromLists(&FillAdnexaList, Values, Captions);
        break;
    case C::DiagonalConjugate:
        FromLists(&FillDiagonalConjugateList, Values, Captions);
        break;
    case C::Spines:
        FromLists(&FillSpinesList, Values, Captions);
        break;
    case C::SubpubicArch:
        FromLists(&FillSubpubicArchList, Values, Captions);
        break;
    case C::GynecoidPelvicType:
        FromLists(&FillGynecoidPelvicTypeList, Values, Captions);
        break;
    case C::Presentation:
        FromLists(&FillPresentationList, Values, Captions);
        break;
    case C::Urine:
        FromLists(&FillUrineDipstickList, Values, Captions);
        break;
    case C::AppointmentUnit:
        FromLists(&FillAppointmentIntervalUnitList, Values, Captions);
        break;
    case C::PositiveNegative:
        Texts({"positive", "negative"}, Values, Captions);
        break;
    case C::PostiveNegative:
        Texts({"postive", "negative"}, Values, Captions);
        break;
    case C::Rubella:
        Texts({"immune", "non-immune", "equivocal"}, Values, Captions);
        break;
    case C::Reactive:
        Texts({"reactive", "non-reactive"}, Values, Captions);
        break;
    // Differs from the next case only in letter case. These texts are written to the field as they
    // are, so the two sets are not interchangeable.
    case C::NormalAbnormalLower:
        Texts({"normal", "abnormal"}, Values, Captions);
        break;
    case C::NormalAbnormal:
        Texts({"Normal", "Abnormal"}, Values, Captions);
        break;
    case C::Contraception:
        Texts({"Condoms", "IUD", "Implant", "Pills", "Rhythm", "Tubal ligation", "Vaginal ring"},
              Values, Captions);
        break;
    // The leading empty item lets the user take a choice back: Write turns an empty text into a
    // null field.
    case C::ContraceptionWithBlank:
        Texts(
            {"", "Condoms", "IUD", "Implant", "Pills", "Rhythm", "Tubal ligation", "Vaginal ring"},
            Values, Captions);
        break;
    case C::HgbHct:
        Texts({"HGB", "HCT"}, Values, Captions);
        break;
    case C::YesNo:
        Texts({"Yes", "No"}, Values, Captions);
        break;
    }
}

// Forwards dataset notifications to the binding. Whichever field changed, all rows are shown
// again, so rows whose fields the dataset changes along with it stay current.
class TRowBinding::TLink : public TDataLink {
public:
    explicit TLink(TRowBinding *Owner)
        : FOwner(Owner) {}

protected:
    void ActiveChanged() override { FOwner->Refresh(); }
    void RecordChanged(TField *) override { FOwner->Refresh(); }

private:
    TRowBinding *FOwner;
};

TRowBinding::TRowBinding(TInspector *Inspector, TDataSource *Source)
    : FInspector(Inspector)
    , FLink(std::make_unique<TLink>(this)) {
    // Attached only after FLink is set, because a notification raised here leads to Refresh, which
    // reads FLink.
    FLink->SetDataSource(Source);
    FInspector->OnEdited = [this](TObject *, TInspectorRow *Row) { Write(Row); };
}

TRowBinding::~TRowBinding() {
    // The handler captures this binding, so it must be removed before an inspector that lives on
    // reports another edit.
    if (FInspector)
        FInspector->OnEdited = nullptr;
}

void TRowBinding::Add(std::initializer_list<TRowDef> Rows) {
    Add(std::vector<TRowDef>(Rows));
}

void TRowBinding::Add(const std::vector<TRowDef> &Rows) {
    // The open group and subgroup are local to one call, so a later Add starts at the top level
    // again.
    TInspectorRow *Outer = nullptr;
    TInspectorRow *Inner = nullptr;
    for (const TRowDef &Def : Rows) {
        TInspectorRow *Row = nullptr;
        // Rows go under the innermost open group. For Group A, Check x, SubGroup B, Text y,
        // EndGroup, Text z, EndGroup, Number n, the parents are A for x, B for y, A for z and none
        // for n.
        TInspectorRow *Group = Inner ? Inner : Outer;
        QStringList Values, Captions;
        FillChoices(Def.Choices, Values, Captions);
        switch (Def.Kind) {
        case TKind::Group:
            // A new group also ends a subgroup still open, so its rows cannot land under the
            // previous group. Group rows leave through continue and never enter FRows, having no
            // field.
            Inner = nullptr;
            Outer = FInspector->AddRow<TInspectorCategoryRow>();
            Outer->SetCaption(RowText(Def.Caption));
            continue;
        case TKind::SubGroup:
            Inner = FInspector->AddRow<TInspectorCategoryRow>(Outer);
            Inner->SetCaption(RowText(Def.Caption));
            continue;
        // Closes one level only, the subgroup if there is one, otherwise the group.
        case TKind::EndGroup:
            (Inner ? Inner : Outer) = nullptr;
            continue;
        case TKind::Check: {
            auto *Check = FInspector->AddRow<TInspectorCheckRow>(Group);
            // The box reads and writes these two letters as the field's text; FlagIsTrue of the
            // printed pages takes T as yes.
            Check->SetValueChecked(QStringLiteral("T"));
            Check->SetValueUnchecked(QStringLiteral("F"));
            Row = Check;
            break;
        }
        case TKind::Text:
            Row = FInspector->AddRow<TInspectorTextRow>(Group);
            break;
        case TKind::Number:
            Row = FInspector->AddRow<TInspectorNumberRow>(Group);
            break;
        case TKind::Date:
            Row = FInspector->AddRow<TInspectorDateRow>(Group);
            break;
        case TKind::Memo: {
            auto *Memo = FInspector->AddRow<TInspectorMemoRow>(Group);
            Memo->SetLineCount(3);
            Row = Memo;
            break;
        }
        case TKind::Code: {
            auto *Code = FInspector->AddRow<TInspectorImageComboRow>(Group);
            // Shows the caption but keeps the value, the two being paired by position.
            Code->SetValues(Values);
            Code->SetDescriptions(Captions);
            Row = Code;
            break;
        }
        case TKind::Pick: {
            auto *Pick = FInspector->AddRow<TInspectorPickRow>(Group);
            // A pick row gets the values alone, so the user sees the very text that is stored and
            // the translated captions go unused.
            Pick->SetItems(Values);
            Row = Pick;
            break;
        }
        }
        Row->SetCaption(RowText(Def.Caption));
        // The name is built from the field, so a field EDD gives rowEDD and the row can be found
        // by it.
        Row->SetName(QStringLiteral("row") + QLatin1String(Def.Field));
        FRows.push_back({Row, QLatin1String(Def.Field), Def.Kind});
    }
    // The dataset may already be open, in which case no notification would come to fill the new
    // rows.
    Refresh();
}

// Ignores case and returns null for a field without a row, so callers have to test the result.
TInspectorRow *TRowBinding::RowOf(const QString &FieldName) const {
    for (const TBound &Bound : FRows)
        if (Bound.Field.compare(FieldName, Qt::CaseInsensitive) == 0)
            return Bound.Row;
    return nullptr;
}

// Gives an empty string for a row that is not bound, such as a group heading.
QString TRowBinding::FieldOf(const TInspectorRow *Row) const {
    for (const TBound &Bound : FRows)
        if (Bound.Row == Row)
            return Bound.Field;
    return QString();
}

void TRowBinding::SetLocked(bool Locked) {
    // The cell editor is closed first, so none stays open on rows that have just become read-only.
    if (Locked && FInspector->Editing())
        FInspector->HideEditor();
    FInspector->SetReadOnly(Locked);
}

bool TRowBinding::Locked() const {
    return FInspector->ReadOnly();
}

void TRowBinding::Show(const TBound &Bound, const TField *Field) {
    // A field the dataset lacks is treated like a null one and shows as blank, which also clears
    // what the previous record left in the row.
    if (!Field || Field->IsNull()) {
        Bound.Row->SetText(QString());
        return;
    }
    switch (Bound.Kind) {
    case TKind::Date:
        // The cast relies on Add having made a TInspectorDateRow for this kind. The time of day is
        // dropped, as the row edits a date only.
        static_cast<TInspectorDateRow *>(Bound.Row)->SetDate(DateOf(Field->AsDateTime()));
        break;
    case TKind::Number:
        // A float shows as its display format has it ("0.0"), an integer as its digits.
        Bound.Row->SetText(Field->DisplayText());
        break;
    default:
        Bound.Row->SetText(Field->AsString());
        break;
    }
}

void TRowBinding::Refresh() {
    // Setting a row's text may report an edit or a change again; the flag ends that loop here and
    // in Write.
    if (FShowing)
        return;
    FShowing = true;
    TDataSet *Data = FLink->DataSet();
    // With a closed or absent dataset each row is passed a null field and so goes blank.
    const bool Open = Data && Data->Active();
    for (const TBound &Bound : FRows)
        Show(Bound, Open ? Data->FindField(Bound.Field) : nullptr);
    FShowing = false;
}

void TRowBinding::Write(TInspectorRow *Row) {
    if (FShowing)
        return;
    const auto Found = std::find_if(FRows.begin(), FRows.end(),
                                    [Row](const TBound &Bound) { return Bound.Row == Row; });
    // Rows the binding does not know, such as group headings, have no field to write to.
    if (Found == FRows.end())
        return;
    // What the user committed, read before the record goes into edit (which shows the rows
    // again).
    const QString Text = Row->Text();
    const TDateTime Day =
        Found->Kind == TKind::Date ? static_cast<TInspectorDateRow *>(Row)->Date() : TDateTime(0);
    TDataSet *Data = FLink->DataSet();
    TField *Field = Data && Data->Active() ? Data->FindField(Found->Field) : nullptr;
    // Held during the write so that notifications from Edit or from the field do not redraw the
    // rows halfway through.
    FShowing = true;
    const auto Done = [this] { FShowing = false; };
    try {
        // The field is tested first, so a record is not put into edit for a field it lacks. If
        // Edit refuses, nothing is written and the Refresh at the end puts the stored value back
        // into the row.
        if (Field && FLink->Edit()) {
            // An emptied row stores null, not an empty text, for dates and numbers as well.
            if (Text.isEmpty())
                Field->Clear();
            else if (Found->Kind == TKind::Date)
                Field->SetAsDateTime(Day);
            else
                Field->SetAsString(Text);
        }
    } catch (...) {
        // The flag must drop before Refresh, which would otherwise return at once. After a text
        // the field rejects, the row shows the stored value again and the caller still gets the
        // exception.
        Done();
        Refresh();
        throw;
    }
    Done();
    // Shows the value as the field now holds it: a 7 typed into a float field with the display
    // format "0.0" appears as 7.0.
    Refresh();
}

} // namespace PregnancyRows

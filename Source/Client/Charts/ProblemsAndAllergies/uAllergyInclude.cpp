/*
 * Holds the code-to-text tables for allergy types and severities and the one column table behind
 * the allergy lists. AddAllergyListFields creates a list's columns from that table and
 * AppendAllergyListRow copies a query row through it, so both must be called with the same Removal
 * value. Send passes a change of an allergy on as an application message.
 */
#include "uAllergyInclude.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

namespace {

QString AliText(const char *Source) {
    return QCoreApplication::translate("uAllergyInclude", Source);
}

struct TAiCode {
    const char *Code;
    const char *Text;
};

const TAiCode AliTypes[] = {{"D", "Drug"}, {"F", "Food"}, {"C", "Chemical"}, {"O", "Other"}};
const TAiCode AliSeverities[] = {{"L", "Mild"}, {"M", "Moderate"}, {"S", "Severe"}};

// Compares the whole code and its letter case: "D" finds "Drug", while "d" or an empty code runs
// through the table and gives "Unknown".
template <size_t N> QString AliTextOf(const TAiCode (&Codes)[N], const QString &Code) {
    for (const TAiCode &C : Codes)
        if (Code == QLatin1String(C.Code))
            return AliText(C.Text);
    return AliText("Unknown");
}

// Both lists are filled in one pass, so a code and its text share the same index; a combo box that
// pairs them by position depends on this.
template <size_t N> void AliFill(const TAiCode (&Codes)[N], TStrings &Values, TStrings &Texts) {
    Values.Clear();
    Texts.Clear();
    for (const TAiCode &C : Codes) {
        Values.Add(QLatin1String(C.Code));
        Texts.Add(AliText(C.Text));
    }
}

const struct {
    const char *Name;
    TFieldType Type;
    int Size;
    bool Removal;
} AliListFields[] = {
    {"ALLERGYID", TFieldType::ftString, 32, false},
    {"ALLERGYDATE", TFieldType::ftDateTime, 0, false},
    {"ALLERGYNAME", TFieldType::ftString, 30, false},
    {"ALLERGYSEVERITY", TFieldType::ftString, 1, false},
    {"ALLERGYTYPE", TFieldType::ftString, 1, false},
    {"ALLERGYREACTION", TFieldType::ftString, 100, false},
    {"TRADENAME", TFieldType::ftString, 150, false},
    {"CATEGORYDESCRIPTIONPLURAL", TFieldType::ftString, 120, false},
    {"REMOVEDATE", TFieldType::ftDateTime, 0, true},
    {"ALLERGYINACTIVE", TFieldType::ftString, 1, true},
};

} // namespace

// DescriptionSize must hold the longest text AllergyDescription can return; the widest source
// column here is TRADENAME with 150.
void uAllergyInclude::AddAllergyListFields(TDataSet &List, bool Removal, int DescriptionSize) {
    for (const auto &F : AliListFields)
        if (Removal || !F.Removal)
            List.AddField(QLatin1String(F.Name), F.Type, F.Size);
    List.AddField(QStringLiteral("ALLERGYDESC"), TFieldType::ftString, DescriptionSize);
}

QString uAllergyInclude::AllergyDescription(const TDataSet &Row) {
    for (const char *Name : {"TRADENAME", "CATEGORYDESCRIPTIONPLURAL"})
        if (const QString Text = Row.FieldByName(QLatin1String(Name))->AsString(); !Text.isEmpty())
            return Text;
    return Row.FieldByName(QStringLiteral("ALLERGYNAME"))->AsString();
}

// The description is worked out from the query row, not from the list row still being filled.
void uAllergyInclude::AppendAllergyListRow(const TDataSet &Query, TDataSet &List, bool Removal) {
    List.Append();
    for (const auto &F : AliListFields)
        if (Removal || !F.Removal)
            List.FieldByName(QLatin1String(F.Name))
                ->SetValue(Query.FieldByName(QLatin1String(F.Name))->Value());
    List.FieldByName(QStringLiteral("ALLERGYDESC"))->SetAsString(AllergyDescription(Query));
}

QString uAllergyInclude::AllergyTypeText(const QString &Code) {
    return AliTextOf(AliTypes, Code.left(1));
}

QString uAllergyInclude::AllergySeverityText(const QString &Code) {
    return AliTextOf(AliSeverities, Code);
}

void uAllergyInclude::FillAllergySeverityList(TStrings &Codes, TStrings &Texts) {
    AliFill(AliSeverities, Codes, Texts);
}

void uAllergyInclude::FillAllergyTypeList(TStrings &Codes, TStrings &Texts) {
    AliFill(AliTypes, Codes, Texts);
}

void AllergyMessages::Send(int Msg, const QString &AllergyID, std::int32_t PatientID) {
    // The notifier lives on the stack and is passed by address, so Param1 is valid only until this
    // function returns; a receiver must copy the ID if it needs it later.
    TGUIDNotifier Notifier;
    Notifier.ID = AllergyID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
               TZOLTMessageParam(PatientID));
}

/*
 * Builds the data tables and data-bound controls of the lab windows, so that a window describes a
 * table as a list of fields and gets each control already bound to its field. A control's
 * component name is a prefix plus its field name, which ties the two together.
 */
#include "uLabWindowControls.h"

#include "KelDBDatePicker.h"
#include "ZOLTDBTimeEdit.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "UI/DBCtrls.h"

namespace LabWindows {

// Key fields must come first in Fields, since KeyFields counts from the front. The table comes
// back unopened, its parameters added by name only.
TDAMemDataTable *NewTable(TComponent *Owner, TDARemoteDataAdapter *Adapter, const char *Name,
                          std::initializer_list<std::tuple<const char *, TFieldType, int>> Fields,
                          std::initializer_list<const char *> Params, int KeyFields) {
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetLogicalName(QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    int N = 0;
    for (const auto &[Field, Type, Size] : Fields) {
        TFieldDef &Def = Table->FieldDefs().Add(QLatin1String(Field), Type, Size);
        // N is compared before it grows: with KeyFields 2, the fields at 0 and 1 become keys and
        // the third does not; 0 marks none.
        if (N++ < KeyFields)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    for (const char *Param : Params)
        Table->Params().Add(QLatin1String(Param));
    return Table;
}

TDBEdit *NewEdit(TComponent *Owner, TDataSource *Source, const char *Field) {
    auto *Edit = new TDBEdit(Owner);
    Edit->SetName(QStringLiteral("edt") + QLatin1String(Field));
    Edit->SetDataSource(Source);
    Edit->SetDataField(QLatin1String(Field));
    return Edit;
}

TKelDBDatePicker *NewDate(TComponent *Owner, TDataSource *Source, const char *Field) {
    auto *Date = new TKelDBDatePicker(Owner);
    Date->SetName(QStringLiteral("dtp") + QLatin1String(Field));
    Date->SetDataSource(Source);
    Date->SetDataField(QLatin1String(Field));
    return Date;
}

// Takes the same "edt" prefix as NewEdit, so both called for one field give equal names.
TZOLTDBTimeEdit *NewTime(TComponent *Owner, TDataSource *Source, const char *Field) {
    auto *Time = new TZOLTDBTimeEdit(Owner);
    Time->SetName(QStringLiteral("edt") + QLatin1String(Field));
    Time->SetDataSource(Source);
    Time->SetDataField(QLatin1String(Field));
    return Time;
}

} // namespace LabWindows

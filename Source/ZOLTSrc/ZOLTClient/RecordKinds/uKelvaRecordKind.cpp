/*
 * Holds the shared behaviour of record kind descriptors: a ready-made rule for required fields,
 * name and field lookup, and registration. The registrar enters data IDs and permission when
 * constructed and takes the same entries out when destroyed, so the descriptor it refers to must
 * outlive it.
 */
#include "uKelvaRecordKind.h"

#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"

#include "DB/DB.h"

TKelvaRecordKindRule TKelvaRecordKindRule::Required(const QString &FieldName,
                                                    const QString &Message) {
    // Name and message are captured by value, so the rule does not depend on the caller's strings.
    // A field missing from the record counts as empty, as does "  " after trimming.
    return TKelvaRecordKindRule{FieldName, [FieldName, Message](TDataSet &Record) {
                                    TField *Field = Record.FindField(FieldName);
                                    const bool Empty = !Field || Field->IsNull() ||
                                                       Field->AsString().trimmed().isEmpty();
                                    return Empty ? Message : QString();
                                }};
}

QString TKelvaRecordKind::DataName(bool Capitalised) const {
    return Capitalised ? DisplayName : DisplayName.toLower();
}

const TKelvaRecordKindField *TKelvaRecordKind::FindEditorField(const QString &FieldName) const {
    for (const TKelvaRecordKindField &Field : EditorFields)
        if (Field.FieldName.compare(FieldName, Qt::CaseInsensitive) == 0)
            return &Field;
    // A found pointer leads into EditorFields and holds only while that vector is unchanged.
    return nullptr;
}

TKelvaRecordKindRegistrar::TKelvaRecordKindRegistrar(const TKelvaRecordKind &Kind)
    : FKind(Kind) {
    ZOLTDataIDsAdd(Kind.DataID, Kind.DisplayName);
    // Related IDs are listed by name only; the permission below is the kind's own.
    for (const auto &[DataID, DisplayName] : Kind.RelatedDataIDs)
        ZOLTDataIDsAdd(DataID, DisplayName);
    ZOLTPermissionsMasterList()->AddPermissionModify(Kind.Permission(), Kind.DisplayName);
}

TKelvaRecordKindRegistrar::~TKelvaRecordKindRegistrar() {
    ZOLTPermissionsMasterList()->RemovePermission(FKind.Permission());
    for (const auto &Related : FKind.RelatedDataIDs)
        ZOLTDataIDsRemove(Related.first);
    ZOLTDataIDsRemove(FKind.DataID);
}

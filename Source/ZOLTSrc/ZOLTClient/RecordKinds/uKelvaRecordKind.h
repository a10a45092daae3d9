#pragma once

#include "KVLibGlobal.h"

#include "DB/DBConsts.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class TDataSet;
class TStrings;

// A kind of reference record (drop-down values, zip codes, fee schedules, ...) described once:
// where its records live on the server, how they are keyed, which fields its editor and
// manager show, what its editor checks, and the names it is registered under. The generic
// manager, editor and select frame (uKelvaRecordKindManager, uKelvaRecordKindEditor,
// uKelvaRecordKindSelectDataFrame) work from it; a kind writes out only what is its own. A
// descriptor is a function-local static of the kind's unit: the windows keep a reference to it.

enum class TKelvaRecordKeyType { rkkString, rkkInteger };

// A field of one of the kind's Data Abstract tables, as the client's table declares it.
struct KVLIB_EXPORT TKelvaRecordKindField {
    QString FieldName;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;
    // What the field shows under: its column in the manager, its label in the editor ("&" marks
    // the accelerator). Empty: not shown.
    QString Caption;
    // A manager field the user may search by: a criterion row under the caption, matching the
    // text anywhere in the field without regard to case.
    bool Criterion = false;
    // A manager column of a 'T'/'F' flag, shown as a check ('T' checked).
    bool Check = false;
    // A field chosen from a list: the editor's drop-down stores Codes[i] and shows Captions[i].
    std::function<void(TStrings &Codes, TStrings &Captions)> Choices = {};
};

// A check of the editor's record before it is sent: the message to show at the field's
// control, empty when the record passes.
struct KVLIB_EXPORT TKelvaRecordKindRule {
    QString FieldName;
    std::function<QString(TDataSet &Record)> Check;

    // The field may not be empty (blanks count as empty).
    static TKelvaRecordKindRule Required(const QString &FieldName, const QString &Message);
};

struct KVLIB_EXPORT TKelvaRecordKind {
    // The data ID of its events, lookups and registries.
    QString DataID;
    // One record, capitalised ("Dropdown Value").
    QString DisplayName;
    // Empty: the data ID, as most kinds have it. Registered with view, add, edit and delete.
    QString PermissionKey;
    // The server's Data Abstract service of the kind.
    QString ServiceName;
    QString KeyField;
    TKelvaRecordKeyType KeyType = TKelvaRecordKeyType::rkkString;

    // -- the editor: one record of EditorTable, read by the parameter named as the key field.
    QString EditorCaption;
    QString EditorTable;
    // The database table behind it: where an integer key's next auto-number is counted.
    QString DatabaseTable;
    // The key field among them. Each with a caption gets a labelled data-aware edit, in this
    // order, unless the kind lays the editor out itself.
    std::vector<TKelvaRecordKindField> EditorFields;
    std::vector<TKelvaRecordKindRule> Rules;

    // -- the manager: the rows of ManagerTable, a column per field with a caption.
    QString ManagerCaption;
    QString ManagerTable;
    std::vector<TKelvaRecordKindField> ManagerFields;

    // -- lookups
    // The field that marks an inactive record with 'T' (the server's select-data source of the
    // kind leaves those rows out); empty: no record is inactive.
    QString ActiveField;
    // The kind's records can be chosen in select frames (the server has a select-data source
    // under DataID).
    bool OffersSelectData = true;
    // Further data IDs the kind registers, without a permission (a related list type, for
    // instance): data ID and display name.
    std::vector<std::pair<QString, QString>> RelatedDataIDs;

    // DisplayName, or in lower case.
    QString DataName(bool Capitalised) const;
    QString Permission() const { return PermissionKey.isEmpty() ? DataID : PermissionKey; }
    bool IsIntegerKey() const { return KeyType == TKelvaRecordKeyType::rkkInteger; }
    // The field of the editor's table by name (without regard to case); nullptr when none.
    const TKelvaRecordKindField *FindEditorField(const QString &FieldName) const;
};

// Registers the kind's data IDs with the data-ID list and its permission with the permission
// master list while the library that declares it is loaded: a static object beside the kind.
class KVLIB_EXPORT TKelvaRecordKindRegistrar {
public:
    explicit TKelvaRecordKindRegistrar(const TKelvaRecordKind &Kind);
    ~TKelvaRecordKindRegistrar();
    TKelvaRecordKindRegistrar(const TKelvaRecordKindRegistrar &) = delete;
    TKelvaRecordKindRegistrar &operator=(const TKelvaRecordKindRegistrar &) = delete;

private:
    const TKelvaRecordKind &FKind;
};

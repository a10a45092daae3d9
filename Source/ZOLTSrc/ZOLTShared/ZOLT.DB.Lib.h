#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Variants.h"

#include <QString>
#include <QStringList>

class TClientDataSet;
class TDataSet;

// The record ID (a GUID in text form) of a record an editor deleted or changed, handed to the
// open windows in an application message.
class KVCORE_EXPORT TGUIDNotifier : public TObject {
public:
    ~TGUIDNotifier() override;
    QString ID;
};

// Helpers for any dataset: edit mode, applying a client dataset's changes, WHERE clauses built
// line by line, copying a record and closing the gap in an order column.
class KVCORE_EXPORT ZOLTDBLib {
public:
    ZOLTDBLib() = delete;

    static bool IsInEditMode(TDataSet *DS);
    // Edit unless already editing or inserting.
    static void EditMode(TDataSet *DS);
    static void PostIfNeeded(TDataSet *DS);
    // Raises "<Name>: Could not post records!" when any change failed; the failed rows stay in
    // the change log.
    static void ApplyUpdates(TClientDataSet *ClientDS);
    // "WHERE <condition>" the first time (and First becomes true), "AND <condition>" after.
    static QString AddToSQLWhere(const QString &Condition, bool &First);
    // Raises the dataset's field-not-found error for an unknown name.
    static bool AnyFieldIsNull(TDataSet *DS, const QStringList &FieldNames);
    // Appends a copy of the current record (left in insert state for the caller to post); blob,
    // memo, byte and auto-increment fields keep the new record's defaults.
    static void CopyRecord(TDataSet *DS);
    // Moves every order above FromOrderID down by one; the current record stays current.
    static void UpdateDatasetOrdering(TDataSet *Dataset, const QString &OrderFieldName,
                                      int FromOrderID);

    static Variant StrOrNull(const QString &Value);
    static Variant DBStrOrNull(const QString &Value);
    // Read with the format settings' date and time formats; a zero date-time is Null too.
    static Variant StrToDateTimeOrNull(const QString &Value);
    static Variant DBStrToDateTimeOrNull(const QString &Value);
    static Variant DBStrToFloatOrNull(const QString &Value);
    static Variant DBStrToIntOrNull(const QString &Value);
    static Variant DBFloatOrNull(double Value);
};

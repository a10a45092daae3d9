/*
 * Moves rows between a source dataset and a client: GetRecords copies layout and rows into a
 * packet, and ApplyUpdates writes a delta back change by change. A change goes to
 * BeforeUpdateRecord, then to the source's PSUpdateRecord, and only when neither applied it to
 * ResolveSQL or ResolveDataSet. Both resolvers ask FlagsOf which fields may be written and, for a
 * modify or delete, WhereFields which old values find the row. They report failure by throwing,
 * which ApplyUpdates turns into a result entry. The source is not owned; a free notification
 * clears the pointer to it.
 */
#include "DB/Provider.h"

#include <algorithm>

namespace {

// One text for both resolvers: an UPDATE or DELETE that touched 0 rows and a Locate that found
// nothing read the same to the client.
const QString &NotFoundMessage() {
    static const QString text = QStringLiteral("Record not found or changed by another user");
    return text;
}

// Re-enables controls however the resolve ends.
struct TControlsGuard {
    TDataSet *DataSet;
    explicit TControlsGuard(TDataSet *dataSet)
        : DataSet(dataSet) {
        DataSet->DisableControls();
    }
    ~TControlsGuard() { DataSet->EnableControls(); }
    // Not copyable, since a second owner would call EnableControls twice for one DisableControls.
    TControlsGuard(const TControlsGuard &) = delete;
    TControlsGuard &operator=(const TControlsGuard &) = delete;
};

} // namespace

// Only these two properties are published by name; UpdateMode and Options are set through their
// C++ accessors.
KV_BEGIN_CLASS(TDataSetProvider, TComponent)
    .Property("DataSet", &TDataSetProvider::DataSet, &TDataSetProvider::SetDataSet)
    .Property("ResolveToDataSet", &TDataSetProvider::ResolveToDataSet,
              &TDataSetProvider::SetResolveToDataSet);
KV_END_CLASS

namespace {
// Here for its constructor, which runs during static initialisation; nothing in this namespace
// reads it afterwards.
const TClassRegistrar ProviderClasses{&TDataSetProvider::StaticClassInfo()};
} // namespace

TDataSetProvider::TDataSetProvider(TComponent *owner)
    : TComponent(owner) {}

// Withdraws the notification request, so that the dataset does not keep a pointer to a provider
// that is gone.
TDataSetProvider::~TDataSetProvider() {
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
}

void TDataSetProvider::SetDataSet(TDataSet *value) {
    if (value == FDataSet)
        return;
    // The request must be withdrawn from the old dataset before FDataSet is overwritten, as that
    // is the only pointer to it held here.
    if (FDataSet)
        FDataSet->RemoveFreeNotification(this);
    FDataSet = value;
    if (FDataSet)
        FDataSet->FreeNotification(this);
}

void TDataSetProvider::Notification(TComponent *component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The dataset is being destroyed, so the pointer is only cleared; later calls then meet the
    // null checks instead of a dead object.
    if (operation == TOperation::opRemove && component == FDataSet)
        FDataSet = nullptr;
}

TDataPacket TDataSetProvider::GetRecords() {
    if (!FDataSet)
        DatabaseError(QStringLiteral("Missing data provider or data packet"), this);
    TDataSet *ds = FDataSet;
    // Remembered before the read, because afterwards the dataset is open in both cases and nothing
    // else tells whether it has to be closed again.
    const bool opened = !ds->Active();
    if (opened)
        ds->Open();
    TDataPacket packet;
    try {
        // Fixes the column order once: value n of each packet row belongs to packet.Fields[n].
        // Calculated, lookup and hidden fields are left out of both lists together, which keeps
        // them in step.
        std::vector<TField *> fields;
        for (TField *f : ds->Fields()) {
            if (f->FieldKind() != TFieldKind::fkData || f->HasProviderFlag(TProviderFlag::pfHidden))
                continue;
            fields.push_back(f);
            packet.Fields.push_back(TFieldDesc{f->FieldName(), f->DataType(), f->Size(),
                                               f->Required(), f->ReadOnly(), f->ProviderFlags()});
        }
        // A dataset opened just for this read needs no First, bookmark or control guard, since it
        // is closed again below.
        if (opened) {
            for (; !ds->Eof(); ds->Next()) {
                std::vector<Variant> row;
                row.reserve(fields.size());
                for (TField *f : fields)
                    row.push_back(f->Value());
                packet.Rows.push_back(std::move(row));
            }
        } else {
            // Lives to the end of this block, so controls come back only after the cursor has
            // returned to its bookmark.
            TControlsGuard guard(ds);
            const TBookmark here = ds->GetBookmark();
            if (!HasOption(TProviderOption::poNoReset))
                ds->First();
            for (; !ds->Eof() && !ds->IsEmpty(); ds->Next()) {
                std::vector<Variant> row;
                row.reserve(fields.size());
                for (TField *f : fields)
                    row.push_back(f->Value());
                packet.Rows.push_back(std::move(row));
            }
            // The bookmark may be empty, as on a dataset without rows, or no longer valid after
            // the walk; the cursor then stays where the loop ended.
            if (!here.isEmpty() && ds->BookmarkValid(here))
                ds->GotoBookmark(here);
        }
    } catch (...) {
        if (opened)
            ds->Close();
        throw;
    }
    if (opened)
        ds->Close();
    return packet;
}

// Tells what may be done with a delta field. With the source open, a field it lacks or has as
// another kind than fkData gets 0, so it is not written and does not join the WHERE fields through
// its flags.
TProviderFlags TDataSetProvider::FlagsOf(const TDelta &delta, int field) const {
    // The source's own fields say what is written; while it is closed, the flags it gave with
    // its rows do.
    const TFieldDesc &desc = delta.Fields[size_t(field)];
    if (FDataSet && FDataSet->Active()) {
        const TField *src = FDataSet->FindField(desc.Name);
        return src && src->FieldKind() == TFieldKind::fkData ? src->ProviderFlags()
                                                             : TProviderFlags(0);
    }
    return desc.ProviderFlags;
}

// Picks the delta fields whose old values identify the source row, according to the update mode.
// Example: key field 0, pfInWhere on 0, 1 and 2, and only 2 changed. upWhereKeyOnly gives {0},
// upWhereAll gives {0, 1, 2} and upWhereChanged gives {0, 2}. The result is never empty: without a
// usable field it throws, so no statement is built with an empty WHERE.
std::vector<int> TDataSetProvider::WhereFields(const TDelta &delta, int record,
                                               bool forLocate) const {
    std::vector<int> keys, where;
    for (int f = 0; f < int(delta.Fields.size()); ++f) {
        // Blobs are skipped before their flags are looked at, so a blob is not compared even when
        // marked pfInKey or pfInWhere.
        if (IsBlobFieldType(delta.Fields[size_t(f)].DataType))
            continue;
        const TProviderFlags flags = FlagsOf(delta, f);
        if (flags & ProviderFlag(TProviderFlag::pfInKey))
            keys.push_back(f);
        if (flags & ProviderFlag(TProviderFlag::pfInWhere))
            where.push_back(f);
    }
    // Key names from the source are asked for only when no field carries pfInKey; names the delta
    // does not have are passed over.
    if (keys.empty() && FDataSet)
        for (const QString &name : SplitFieldNames(FDataSet->PSGetKeyFields())) {
            const int f = delta.FieldIndex(name);
            if (f >= 0)
                keys.push_back(f);
        }
    TUpdateMode mode = FUpdateMode;
    // A deleted record has no new values to tell changed fields by, so the key alone has to find
    // it.
    if (mode == TUpdateMode::upWhereChanged &&
        delta.Records[size_t(record)].UpdateKind == TUpdateKind::ukDelete)
        mode = TUpdateMode::upWhereKeyOnly;
    std::vector<int> result;
    switch (mode) {
    case TUpdateMode::upWhereKeyOnly:
        result = keys;
        break;
    case TUpdateMode::upWhereAll:
        result = where.empty() ? keys : where;
        break;
    case TUpdateMode::upWhereChanged:
        result = keys;
        // The search in result keeps a key field that also changed from being listed twice.
        for (int f : where)
            if (delta.Changed(record, f) &&
                std::find(result.begin(), result.end(), f) == result.end())
                result.push_back(f);
        break;
    }
    // A Locate may fall back on the pfInWhere fields when the mode gave none, for instance
    // upWhereKeyOnly without a key; the SQL path throws instead.
    if (result.empty() && forLocate)
        result = where;
    if (result.empty())
        throw EUpdateError(QStringLiteral("Unable to find record.  No key specified."));
    return result;
}

// Builds one parameterised statement for the change and runs it through the source. Parameters are
// matched to the "?" marks by position, so each bind call has to follow the order in which the
// marks appear in the text.
void TDataSetProvider::ResolveSQL(const TDelta &delta, int record) {
    const QString table = FDataSet->PSGetTableName();
    if (table.trimmed().isEmpty())
        throw EUpdateError(QStringLiteral("Unable to resolve records.  Table name not found."));
    const QString quote =
        HasOption(TProviderOption::poUseQuoteChar) ? FDataSet->PSGetQuoteChar() : QString();
    // Bracket quoting closes with another character than it opens with; other quote strings serve
    // for both ends.
    const QString close = quote == QLatin1String("[") ? QStringLiteral("]") : quote;
    auto quoted = [&](const QString &name) {
        if (quote.isEmpty())
            return name;
        QString inner = name;
        // The closing quote inside a name is doubled, so with "[" the name a]b becomes [a]]b] and
        // stays one identifier.
        return quote + inner.replace(close, close + close) + close;
    };
    QString tableText;
    if (quote.isEmpty()) {
        tableText = table;
    } else {
        QStringList parts;
        // Each part is quoted on its own, as dbo.Orders has to become [dbo].[Orders]; quoted
        // whole, it would name a single table with a dot in it.
        for (const QString &part : table.split(QLatin1Char('.')))
            parts << quoted(part);
        tableText = parts.join(QLatin1Char('.'));
    }

    const TDeltaRecord &change = delta.Records[size_t(record)];
    TParams params;
    auto bind = [&](int field, const Variant &value) {
        const TFieldDesc &desc = delta.Fields[size_t(field)];
        TParam *p = params.CreateParam(desc.DataType, desc.Name, TParamType::ptInput);
        p->SetValue(value);
    };
    // Writes the WHERE text and binds its values in the same pass. Call it only after the SET
    // values are bound, or the parameters would be out of step with the marks.
    auto whereClause = [&]() {
        QStringList terms;
        for (int f : WhereFields(delta, record, false)) {
            const Variant &old = change.OldValues[size_t(f)];
            const QString column = quoted(delta.Fields[size_t(f)].Name);
            // In SQL "= NULL" matches no row, so a Null old value becomes IS NULL and takes no
            // parameter.
            if (VarIsClear(old)) {
                terms << column + QStringLiteral(" IS NULL");
            } else {
                terms << column + QStringLiteral(" = ?");
                bind(f, old);
            }
        }
        return terms.join(QStringLiteral(" AND "));
    };

    QString sql;
    switch (change.UpdateKind) {
    case TUpdateKind::ukInsert: {
        QStringList columns, marks;
        for (int f = 0; f < int(delta.Fields.size()); ++f) {
            if (!(FlagsOf(delta, f) & ProviderFlag(TProviderFlag::pfInUpdate)))
                continue;
            const Variant &value = change.NewValues[size_t(f)];
            // Null columns are left out of the INSERT, which lets the table's own defaults fill
            // them.
            if (VarIsClear(value))
                continue;
            columns << quoted(delta.Fields[size_t(f)].Name);
            marks << QStringLiteral("?");
            bind(f, value);
        }
        if (columns.isEmpty())
            throw EUpdateError(QStringLiteral("No fields to insert"));
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableText, columns.join(QStringLiteral(", ")),
                       marks.join(QStringLiteral(", ")));
        break;
    }
    case TUpdateKind::ukModify: {
        QStringList sets;
        for (int f = 0; f < int(delta.Fields.size()); ++f) {
            if (!(FlagsOf(delta, f) & ProviderFlag(TProviderFlag::pfInUpdate)) ||
                !delta.Changed(record, f))
                continue;
            sets << quoted(delta.Fields[size_t(f)].Name) + QStringLiteral(" = ?");
            bind(f, change.NewValues[size_t(f)]);
        }
        // No writable field changed, so there is nothing to send; returning normally makes the
        // caller count the change as applied.
        if (sets.isEmpty())
            return;
        const QString setText = sets.join(QStringLiteral(", "));
        // whereClause runs here, after the loop above bound the SET values. The three-argument arg
        // fills all places in one pass, so a "%1" inside a column name is not replaced.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tableText, setText, whereClause());
        break;
    }
    case TUpdateKind::ukDelete:
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableText, whereClause());
        break;
    }
    const int rows = FDataSet->PSExecuteStatement(sql, &params);
    // Zero rows means the old values no longer match a stored row. An insert is not checked by its
    // row count.
    if (change.UpdateKind != TUpdateKind::ukInsert && rows == 0)
        throw EUpdateError(NotFoundMessage());
}

// Replays the change through the dataset's own editing calls: Append and Post, or Locate followed
// by Delete or by Edit and Post. A dataset opened here stays open, ready for the next change.
void TDataSetProvider::ResolveDataSet(const TDelta &delta, int record) {
    TDataSet *ds = FDataSet;
    if (!ds->Active())
        ds->Open();
    const TDeltaRecord &change = delta.Records[size_t(record)];
    // Gives the source field to write to, or nullptr for one that is missing, not fkData,
    // read-only or without pfInUpdate; such values are skipped without an error.
    auto writable = [&](int f) -> TField * {
        TField *src = ds->FindField(delta.Fields[size_t(f)].Name);
        if (!src || src->FieldKind() != TFieldKind::fkData || src->ReadOnly() ||
            !(FlagsOf(delta, f) & ProviderFlag(TProviderFlag::pfInUpdate)))
            return nullptr;
        return src;
    };
    if (change.UpdateKind == TUpdateKind::ukInsert) {
        ds->Append();
        try {
            // Null values are not assigned, so whatever Append put into those fields stays.
            for (int f = 0; f < int(delta.Fields.size()); ++f)
                if (TField *src = writable(f); src && !VarIsClear(change.NewValues[size_t(f)]))
                    src->SetValue(change.NewValues[size_t(f)]);
            ds->Post();
        } catch (...) {
            // Leaves insert state before the error goes up, so the next change of the delta starts
            // on a dataset that is browsing.
            ds->Cancel();
            throw;
        }
        return;
    }
    QStringList names;
    TVariantArray keys;
    // names and keys grow together, so the n-th name in the Locate list belongs to the n-th old
    // value.
    for (int f : WhereFields(delta, record, true)) {
        names << delta.Fields[size_t(f)].Name;
        keys << change.OldValues[size_t(f)];
    }
    if (!ds->Locate(names.join(QLatin1Char(';')), VarArrayOf(keys)))
        throw EUpdateError(NotFoundMessage());
    if (change.UpdateKind == TUpdateKind::ukDelete) {
        ds->Delete();
        return;
    }
    ds->Edit();
    try {
        // Only changed fields are assigned, but a change to Null is written, unlike in the insert
        // above.
        for (int f = 0; f < int(delta.Fields.size()); ++f)
            if (TField *src = writable(f); src && delta.Changed(record, f))
                src->SetValue(change.NewValues[size_t(f)]);
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

// Runs the changes in order and gives one result for each, even those after a stop. With maxErrors
// 1 and five changes of which the first and third fail, the second failure stops the run: results
// holds five entries, the last two without a message, and 2 is returned.
int TDataSetProvider::ApplyUpdates(const TDelta &delta, int maxErrors,
                                   std::vector<TResolveResult> &results) {
    results.clear();
    if (!FDataSet)
        DatabaseError(QStringLiteral("Missing data provider or data packet"), this);
    if (delta.IsEmpty())
        return 0;
    if (HasOption(TProviderOption::poReadOnly))
        DatabaseError(QStringLiteral("Cannot modify a read-only dataset"), this);

    // Held by pointer because the guard is wanted only when resolving into the dataset; it then
    // lasts until the method returns.
    std::unique_ptr<TControlsGuard> guard;
    if (FResolveToDataSet)
        guard = std::make_unique<TControlsGuard>(FDataSet);
    bool ownTransaction = false;
    // A transaction already running belongs to the caller and is neither committed nor rolled back
    // here.
    if (!FResolveToDataSet && !FDataSet->PSInTransaction()) {
        FDataSet->PSStartTransaction();
        ownTransaction = true;
    }

    int errors = 0;
    bool stopped = false;
    try {
        for (int i = 0; i < int(delta.Records.size()); ++i) {
            TResolveResult r;
            r.RecordID = delta.Records[size_t(i)].RecordID;
            r.UpdateKind = delta.Records[size_t(i)].UpdateKind;
            if (stopped) {
                // Not tried: no error of its own, and it stays to be sent.
                results.push_back(r);
                continue;
            }
            try {
                if ((r.UpdateKind == TUpdateKind::ukInsert &&
                     HasOption(TProviderOption::poDisableInserts)) ||
                    (r.UpdateKind == TUpdateKind::ukModify &&
                     HasOption(TProviderOption::poDisableEdits)) ||
                    (r.UpdateKind == TUpdateKind::ukDelete &&
                     HasOption(TProviderOption::poDisableDeletes)))
                    throw EUpdateError(QStringLiteral("The provider does not allow this change"));
                bool applied = false;
                if (BeforeUpdateRecord)
                    BeforeUpdateRecord(this, FDataSet, delta, i, r.UpdateKind, applied);
                // The handler may have set applied, in which case neither the source nor a
                // resolver sees the change.
                if (!applied)
                    applied = FDataSet->PSUpdateRecord(r.UpdateKind, delta, i);
                if (!applied) {
                    if (FResolveToDataSet)
                        ResolveDataSet(delta, i);
                    else
                        ResolveSQL(delta, i);
                }
                r.Applied = true;
            } catch (const Exception &e) {
                r.ErrorMessage = FDataSet->PSGetUpdateException(e).Message();
                ++errors;
                // The comparison is strict: 0 stops at the first failure, 2 at the third, and a
                // negative value does not stop.
                if (maxErrors >= 0 && errors > maxErrors)
                    stopped = true;
            }
            results.push_back(r);
        }
    } catch (...) {
        // Reached by what the inner handler does not catch, such as an exception that is not an
        // Exception; the own transaction must not stay open.
        if (ownTransaction)
            FDataSet->PSEndTransaction(false);
        throw;
    }

    // A statement batch that is rolled back stores nothing: then no row counts as applied.
    bool rolledBack = false;
    if (ownTransaction) {
        if (stopped) {
            FDataSet->PSEndTransaction(false);
            rolledBack = true;
        } else {
            try {
                FDataSet->PSEndTransaction(true);
            } catch (const Exception &e) {
                rolledBack = true;
                const QString message = FDataSet->PSGetUpdateException(e).Message();
                // The commit failed, so every change failed: the count starts again and ends at
                // results.size(), and rows with an error of their own keep that message.
                errors = 0;
                for (TResolveResult &r : results) {
                    if (r.ErrorMessage.isEmpty())
                        r.ErrorMessage = message;
                    ++errors;
                }
            }
        }
    } else if (stopped && FDataSet->PSInTransaction()) {
        // The caller's transaction: it rolls back when the apply failed.
        rolledBack = true;
    }
    if (rolledBack)
        for (TResolveResult &r : results)
            r.Applied = false;
    return errors;
}

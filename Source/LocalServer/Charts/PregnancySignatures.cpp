/*
 * Judges every change of the pregnancy editor's tables by the signatures already stored, and
 * stamps new signatures into the changes before they are written. Check takes each change of a
 * table StoredTable accepts, finds its pregnancy with PregnancyOf and runs CheckSection for every
 * entry of Sections, because a signature in one table can freeze columns or rows of another.
 * Stored reads a signer once per pregnancy and section and keeps it in FStored, so later changes
 * are judged by the same state. Nothing is written to the database here: the results are stamped
 * values, or a failed status with messages, in the changes themselves.
 */
#include "PregnancySignatures.h"

#include "LocalSql.h"

#include "DA/DADataStreamer.h"
#include "RTL/Variants.h"

#include <QSqlQuery>
#include <QStringList>

// What one signature freezes: in a table, columns by name or by a prefix ("GS*"), all of the
// table's columns ("*": the key and the signatures aside), or its whole rows ("rows").
struct TPregnancyFrozen {
    const char *Table;
    const char *Columns;
};

// Table holds the section's own signature columns, while Frozen may also name other tables. Two
// sections share CHPRGNCY2, so a table alone does not identify a section. Name is also part of the
// key Stored caches by and must stay unique.
struct TPregnancySection {
    // As the messages name it.
    const char *Name;
    const char *Table;
    const char *UserColumn;
    const char *TimeColumn;
    std::vector<TPregnancyFrozen> Frozen;
};

namespace {

using TChange = TDAChangeType;

// What each signature locks is what the pregnancy editor locks once the section is signed.
const std::vector<TPregnancySection> &Sections() {
    // The words of a column list are parted by single blanks. A list that runs over several
    // literals needs the blank at the end of each piece, or the names on both sides of the break
    // join into one that matches no column.
    static const std::vector<TPregnancySection> sections{
        {"labs", "CHPRGNCY4", "SIGNEDUSERID", "SIGNEDDATETIME", {{"CHPRGNCY4", "*"}}},
        {"genetic screening and infection history",
         "CHPRGNCY2",
         "GSIHSIGNEDUSERID",
         "GSIHSIGNEDDATETIME",
         {{"CHPRGNCY2", "GS* IH*"}}},
        {"physical examination",
         "CHPRGNCY2",
         "PESIGNEDUSERID",
         "PESIGNEDDATETIME",
         {{"CHPRGNCY2", "PE*"}}},
        {"postpartum part 1",
         "CHPRGNCYPOST1",
         "SIGNEDUSERID",
         "SIGNEDDATETIME",
         {{"CHPRGNCYPOST1", "*"},
          {"CHPRGNCY", "ACTUALDELIVERYDATE LENGTHOFLABOR SEX DELIVERYTYPE ANESTHESIA "
                       "PLACEOFDELIVERY PRETERMLABOR GAWEEKS BIRTHWEIGHT DELIVEREDBY BABYSNAME "
                       "LABOR TUBALSTERILIZATION"},
          {"CHPRGNCYPOSTDTAIL", "rows"}}},
        {"postpartum part 2",
         "CHPRGNCYPOST2",
         "SIGNEDUSERID",
         "SIGNEDDATETIME",
         {{"CHPRGNCYPOST2", "*"}}},
    };
    return sections;
}

const QString PregnancyID = QStringLiteral("PREGNANCYID");

bool SameName(const QString &a, const char *b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A prefix also catches signature columns: "PE*" matches PESIGNEDUSERID. Freezes leaves them out
// through this test, since CheckSection judges the signature itself and has its own messages for
// it.
bool IsSignatureColumn(const QString &table, const QString &column) {
    for (const TPregnancySection &s : Sections())
        if (SameName(table, s.Table) &&
            (SameName(column, s.UserColumn) || SameName(column, s.TimeColumn)))
            return true;
    return false;
}

bool Freezes(const TPregnancyFrozen &frozen, const QString &table, const QString &column) {
    if (!SameName(table, frozen.Table) || SameName(column, "PREGNANCYID") ||
        IsSignatureColumn(table, column))
        return false;
    // With "GS* IH*", a column GSNOTE would match the first word by its prefix, and a column
    // PENOTE would match neither. A word without the star has to equal the whole name.
    for (const QString &word : QString::fromLatin1(frozen.Columns).split(QLatin1Char(' '))) {
        if (word == QLatin1String("*"))
            return true;
        if (word.endsWith(QLatin1Char('*'))
                ? column.startsWith(word.chopped(1), Qt::CaseInsensitive)
                : column.compare(word, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Two nulls are equal, and null against a value is a difference, even when that value is 0 or an
// empty text.
bool Differ(const Variant &a, const Variant &b) {
    if (VarIsClear(a) || VarIsClear(b))
        return VarIsClear(a) != VarIsClear(b);
    return VarCompareValue(a, b) != TVariantRelationship::vrEqual;
}

// What the change writes of field f: an inserted row's non-null values, an update's changed
// values; a deletion writes none.
bool Writes(const TDADeltaChange &change, int f) {
    // A column the delta does not carry counts as not written.
    if (f < 0)
        return false;
    switch (change.ChangeType()) {
    case TChange::ctInsert:
        return !VarIsClear(change.NewValues()[size_t(f)]);
    case TChange::ctUpdate:
        return Differ(change.OldValues()[size_t(f)], change.NewValues()[size_t(f)]);
    default:
        return false;
    }
}

// Null and 0 both mean unsigned, the same rule TStored::Signed applies to the stored value.
bool IsSigner(const Variant &value) {
    return VarIsNumeric(value) && value.AsInt64() > 0;
}

// Gives one line of the failure message, such as "SIGNEDUSERID=The signed labs of this pregnancy
// cannot be deleted."
QString Issue(const QString &field, const QString &message, const char *section) {
    return field + QLatin1Char('=') + message.arg(QLatin1String(section));
}

} // namespace

TPregnancySignatures::TPregnancySignatures(QSqlDatabase db, int userID,
                                           std::function<TDateTime()> now)
    : FDb(std::move(db))
    , FUserID(userID)
    , FNow(std::move(now)) {}

TPregnancySignatures::~TPregnancySignatures() = default;

QString TPregnancySignatures::StoredTable(const QString &logicalName) {
    static const QString prefix = QStringLiteral("PEditor_");
    if (!logicalName.startsWith(prefix, Qt::CaseInsensitive))
        return QString();
    // "peditor_chprgncy2" gives "CHPRGNCY2", and a name outside the list gives an empty text.
    // PregnancyOf puts the result straight into its SQL, so only names from this fixed list may
    // come out.
    const QString table = logicalName.mid(prefix.size()).toUpper();
    static const QStringList tables{
        QStringLiteral("CHPRGNCY"),      QStringLiteral("CHPRGNCY1"),
        QStringLiteral("CHPRGNCY2"),     QStringLiteral("CHPRGNCY3"),
        QStringLiteral("CHPRGNCY4"),     QStringLiteral("CHPRGNCY5"),
        QStringLiteral("CHPRGNCYPOST1"), QStringLiteral("CHPRGNCYPOST2"),
        QStringLiteral("CHPRGNCYDTAIL"), QStringLiteral("CHPRGNCYPOSTDTAIL")};
    return tables.contains(table) ? table : QString();
}

// The pregnancy whose row the change writes: for a visit or contact that is already stored its
// stored one, whatever the change says, else the change's (the old value is the key an update
// or deletion finds its row by).
QString TPregnancySignatures::PregnancyOf(const QString &table, const TDADelta &delta,
                                          const TDADeltaChange &change) {
    const int field = delta.FieldIndex(PregnancyID);
    const bool detail = table.endsWith(QLatin1String("DTAIL"));
    if (detail && change.ChangeType() != TChange::ctInsert) {
        const QString key = table == QLatin1String("CHPRGNCYDTAIL")
                                ? QStringLiteral("PREGNANCYDETAILID")
                                : QStringLiteral("PREGNANCYPOSTDETAILID");
        const int keyField = delta.FieldIndex(key);
        if (keyField < 0)
            return QString();
        // If a visit is stored under pregnancy 9 and the change claims 12, the signatures of 9
        // decide.
        QSqlQuery row = LocalSqlRun(
            FDb, QStringLiteral("SELECT PREGNANCYID FROM %1 WHERE %2 = ?").arg(table, key),
            {VarToStr(change.OldValues()[size_t(keyField)])});
        return row.next() ? row.value(0).toString() : QString();
    }
    if (field < 0)
        return QString();
    return VarToStr(change.ChangeType() == TChange::ctInsert ? change.NewValues()[size_t(field)]
                                                             : change.OldValues()[size_t(field)]);
}

const TPregnancySignatures::TStored &
TPregnancySignatures::Stored(const QString &pregnancyID, const TPregnancySection &section) {
    // The reference returned points into the hash, and a later insert may move its entries. Check
    // therefore uses it for one CheckSection call before it asks for the next section.
    const QString key = pregnancyID + QLatin1Char('\n') + QLatin1String(section.Name);
    const auto it = FStored.constFind(key);
    if (it != FStored.constEnd())
        return *it;
    TStored stored;
    QSqlQuery row =
        LocalSqlRun(FDb,
                    QStringLiteral("SELECT %1 FROM %2 WHERE PREGNANCYID = ?")
                        .arg(QLatin1String(section.UserColumn), QLatin1String(section.Table)),
                    {pregnancyID});
    // No row yet, or a null signer, leaves User at 0: the section is unsigned.
    if (row.next())
        stored.User = row.value(0).toLongLong();
    return *FStored.insert(key, stored);
}

void TPregnancySignatures::CheckSection(const TPregnancySection &section, const QString &table,
                                        const TDADelta &delta, TDADeltaChange &change,
                                        const TStored &stored, QStringList &issues) const {
    const TChange type = change.ChangeType();
    if (SameName(table, section.Table)) {
        const int user = delta.FieldIndex(QLatin1String(section.UserColumn));
        const int time = delta.FieldIndex(QLatin1String(section.TimeColumn));
        const QString userField = QLatin1String(section.UserColumn);
        // Deleting the row would take the signature with it. An unsigned section has nothing to
        // protect here, and a deletion writes no columns, so the rest is skipped.
        if (type == TChange::ctDelete) {
            if (stored.Signed())
                issues << Issue(
                    userField, QStringLiteral("The signed %1 of this pregnancy cannot be deleted."),
                    section.Name);
            return;
        }
        const bool signs = user >= 0 && IsSigner(change.NewValues()[size_t(user)]);
        if (stored.Signed()) {
            // With user 5 stored: old 5 and new null is unsigning; old null and new 7 means the
            // client read its row before 5 signed; old 5 and new 7 is a changed signature. An
            // update that leaves both columns as they were passes on to the frozen columns.
            if (Writes(change, user) || Writes(change, time)) {
                const char *message =
                    !signs ? "The signed %1 of this pregnancy cannot be unsigned."
                    : type == TChange::ctUpdate && !IsSigner(change.OldValues()[size_t(user)])
                        ? "Another session signed the %1 of this pregnancy first."
                        : "The signature of the %1 of this pregnancy cannot be changed.";
                issues << Issue(userField, QLatin1String(message), section.Name);
            }
        } else if (signs) {
            // Without the time column in the delta the server's time could not be stored, and the
            // signature would have a signer but no time.
            if (time < 0) {
                issues << Issue(userField,
                                QStringLiteral("Signing the %1 needs its signing time column, "
                                               "which the changes lack."),
                                section.Name);
            } else {
                // Cleared old values make the update write both, whatever the client had.
                change.NewValues()[size_t(user)] = Variant(FUserID);
                change.NewValues()[size_t(time)] = Variant(FNow());
                if (type == TChange::ctUpdate) {
                    change.OldValues()[size_t(user)] = Null;
                    change.OldValues()[size_t(time)] = Null;
                }
            }
        } else if (Writes(change, time) && !VarIsClear(change.NewValues()[size_t(time)])) {
            issues << Issue(QLatin1String(section.TimeColumn),
                            QStringLiteral("The signing time of the %1 of this pregnancy is "
                                           "set by the server when someone signs."),
                            section.Name);
        }
    }
    // The stored state counts, not the stamp just made, so one update can fill in the labs and
    // sign them. From the next save on, the same columns are frozen.
    if (!stored.Signed())
        return;
    const QString frozen = QStringLiteral("The signed %1 of this pregnancy cannot be changed.");
    for (const TPregnancyFrozen &part : section.Frozen) {
        if (!SameName(table, part.Table))
            continue;
        // Inserting, updating and deleting a contact are all refused here, whatever columns the
        // change carries.
        if (qstrcmp(part.Columns, "rows") == 0) {
            issues << Issue(PregnancyID, frozen, section.Name);
            continue;
        }
        // An update that sends a frozen column with equal old and new values passes. Each frozen
        // column it does change gets its own line, so the editor can show the message at that
        // field.
        for (int f = 0; f < int(delta.Fields().size()); ++f)
            if (Freezes(part, table, delta.Fields()[size_t(f)].Name) && Writes(change, f))
                issues << Issue(delta.Fields()[size_t(f)].Name, frozen, section.Name);
    }
}

bool TPregnancySignatures::Check(std::vector<std::unique_ptr<TDADelta>> &deltas) {
    bool passed = true;
    for (const std::unique_ptr<TDADelta> &delta : deltas) {
        const QString table = StoredTable(delta->LogicalName());
        if (table.isEmpty())
            continue;
        const int field = delta->FieldIndex(PregnancyID);
        for (int i = 0; i < delta->Count(); ++i) {
            TDADeltaChange &change = delta->Changes(i);
            QStringList issues;
            // This is tested apart from the sections, because Freezes leaves PREGNANCYID out and
            // would let the move through.
            if (change.ChangeType() == TChange::ctUpdate && field >= 0 &&
                Differ(change.OldValues()[size_t(field)], change.NewValues()[size_t(field)]))
                issues << PregnancyID + QStringLiteral("=A row of a pregnancy stays with it: its "
                                                       "pregnancy cannot be changed.");
            const QString pregnancy = PregnancyOf(table, *delta, change);
            if (pregnancy.isEmpty() && change.ChangeType() == TChange::ctInsert)
                issues << PregnancyID + QStringLiteral("=Field PREGNANCYID is required");
            // All sections run even for a table that holds no signature: a change of CHPRGNCY is
            // refused by the signature of postpartum part 1.
            if (!pregnancy.isEmpty())
                for (const TPregnancySection &section : Sections())
                    CheckSection(section, table, *delta, change, Stored(pregnancy, section),
                                 issues);
            if (issues.isEmpty())
                continue;
            // One refused change does not end the loop, so a single pass marks every failing
            // change with all its messages.
            change.SetStatus(TDAChangeStatus::csFailed);
            change.SetMessage(QStringLiteral("EZOLTDataValidationFailed\r\n") +
                              issues.join(QStringLiteral("\r\n")));
            passed = false;
        }
    }
    return passed;
}

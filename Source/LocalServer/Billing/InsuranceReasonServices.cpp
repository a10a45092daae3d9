/*
 * Maintains the list of insurance reasons: an editor table for one reason, a searchable manager
 * list and a separate delete operation. Inserts and updates come through the editor and are
 * checked by SoundReason, which turns row deletions away. Deletion goes through
 * DeleteInsuranceReason, which first looks for payment lines that use the reason. One permission
 * key covers the tables, the search and the deletion.
 */
#include "InsuranceReasonServices.h"

#include "ChartsTableRights.h"
#include "LibraryServices.h"
#include "SqlExecutor.h"

#include "KVSvrBilling_Intf.h"

namespace {

using namespace ChartsTableRights;
using T = TDADataType;

// The permission asked for throughout; the database table itself has a different name, IReasons.
const QString ReasonsKey = QStringLiteral("INSURANCEREASON");

// Shared by editor and manager so that both deliver the columns ReasonFields describes. The blank
// at the end is needed because a WHERE clause is appended directly.
const char *const ReasonColumns =
    "SELECT INSREASONID, INSREASONNAME, SHOWONREPORTS, INSREASONINACTIVE FROM IReasons ";

// A reason is deleted through DeleteInsuranceReason, which keeps the lines naming it whole; its
// description is required and fits its column, its flags are 'T' or 'F'.
void SoundReason(TDARuleRow &row) {
    if (row.ChangeType() == TDAChangeType::ctDelete) {
        // The issue is what refuses the deletion; the return below then skips the value checks,
        // which mean nothing for a row being removed.
        row.AddIssue(QStringLiteral("INSREASONID"),
                     QStringLiteral("An insurance reason is deleted from the manager."));
        return;
    }
    // Blanks at either end are ignored, so a name of blanks only is reported as missing.
    const QString name = row.Value(QStringLiteral("INSREASONNAME")).AsString().trimmed();
    if (name.isEmpty())
        row.AddIssue(QStringLiteral("INSREASONNAME"),
                     QStringLiteral("Insurance Reason Name is required"));
    else if (name.size() > 50)
        row.AddIssue(QStringLiteral("INSREASONNAME"),
                     QStringLiteral("Insurance Reason Name may be at most 50 characters"));
    for (const char *flag : {"SHOWONREPORTS", "INSREASONINACTIVE"}) {
        const QString value = row.Value(QLatin1String(flag)).AsString();
        if (value != QLatin1String("T") && value != QLatin1String("F"))
            row.AddIssue(QLatin1String(flag), QStringLiteral("%1 must be T or F").arg(flag));
    }
}

// Gives the same four columns in two forms: read-only for the manager's list, and writable with a
// caption on the name for the editor. A new column belongs in both lists and in ReasonColumns.
std::vector<TDAServerField> ReasonFields(bool editor) {
    if (!editor)
        return {ReadOnlyField("INSREASONID", T::datInteger),
                ReadOnlyField("INSREASONNAME", T::datString, 50),
                ReadOnlyField("SHOWONREPORTS", T::datString, 1),
                ReadOnlyField("INSREASONINACTIVE", T::datString, 1)};
    return {ServerField("INSREASONID", T::datInteger, 0, true),
            Captioned(ServerField("INSREASONNAME", T::datString, 50), "Insurance Reason Name"),
            ServerField("SHOWONREPORTS", T::datString, 1),
            ServerField("INSREASONINACTIVE", T::datString, 1)};
}

// Reads a single reason by its ID and writes changes to IReasons after SoundReason has seen them.
TDAServerTable ReasonEditor() {
    TDAServerTable table;
    table.Name = QStringLiteral("InsuranceReasonEditor");
    table.Source =
        QLatin1String(ReasonColumns) + QStringLiteral("WHERE INSREASONID = :INSREASONID");
    table.UpdateTable = QStringLiteral("IReasons");
    table.KeyFields = {QStringLiteral("INSREASONID")};
    table.Fields = ReasonFields(true);
    table.Rules = {&SoundReason};
    return table;
}

// Has no UpdateTable and no rules, since the list is only read. With ShowAll at 1 the name and
// status conditions have no effect; otherwise both must hold.
TDAServerTable ReasonManager() {
    TDAServerTable table;
    table.Name = QStringLiteral("InsuranceReasonManager");
    table.Source = QLatin1String(ReasonColumns) +
                   QStringLiteral("WHERE :ShowAll = 1 OR (%1 AND %2) ORDER BY INSREASONNAME, "
                                  "INSREASONID")
                       .arg(NameCondition("INSREASONNAME"), ActiveCondition("INSREASONINACTIVE"));
    table.KeyFields = {QStringLiteral("INSREASONID")};
    table.Fields = ReasonFields(false);
    return table;
}

// Ties both tables to the reasons permission, under their names in capitals. The map is built on
// the first call and then kept, so the returned reference stays valid.
const TTableRights &ReasonRights() {
    static const TTableRights rights{
        {QStringLiteral("INSURANCEREASONEDITOR"), {ReasonsKey, true}},
        {QStringLiteral("INSURANCEREASONMANAGER"), {ReasonsKey, true}},
    };
    return rights;
}

class TInsuranceReasonService final : public TTablesService<TInsuranceReasonSvc_ServiceImpl> {
public:
    // Written out, not inherited, because the base class also needs the table rights.
    TInsuranceReasonService(TLocalServer &server, const TLocalRecordKind &kind,
                            TROServerSession &session)
        : TTablesService(server, kind, session, ReasonRights()) {}

    std::unique_ptr<TROBinaryMemoryStream>
    InsuranceReasonManager(TInsuranceReasonManagerSearch *Search) override {
        // The right is checked before the search is looked at or any row is read.
        RequireRight(Server(), Session(), ReasonsKey, 1);
        // A null Search is replaced by a default-constructed one. The object is declared outside
        // the conditional so that the reference s stays valid until the table has been read.
        TInsuranceReasonManagerSearch empty;
        const TInsuranceReasonManagerSearch &s = Search ? *Search : empty;
        return ReadTable(QStringLiteral("InsuranceReasonManager"),
                         NameStatusParams(s.ShowAll(), s.Reason(), s.ActiveStatus()));
    }

    // Deletes a reason only while no SubTrans row holds its ID in InsReasonID; otherwise the
    // caller gets the message below. Another table that stores reason IDs would have to be added
    // to the list of uses.
    void DeleteInsuranceReason(qint32 InsuranceReasonID) override {
        DeleteUnlessUsed(ReasonsKey, QStringLiteral("IReasons"), QStringLiteral("INSREASONID"),
                         QString::number(InsuranceReasonID),
                         {{QStringLiteral("SubTrans"), QStringLiteral("InsReasonID")}},
                         QStringLiteral("This insurance reason cannot be deleted: payments name "
                                        "it.  Mark it inactive instead."));
    }
};

} // namespace

void RegisterInsuranceReasonSvc(TLibraryServices &library) {
    // Guards IReasons for client SQL with the same permission, so that direct statements do not
    // bypass the service's check.
    TSqlExecutor::GuardTable(QStringLiteral("IReasons"), ReasonsKey, true);
    library.Data<TInsuranceReasonService>("InsuranceReasonSvc", {ReasonEditor(), ReasonManager()},
                                          {ReasonsKey, QString()},
                                          [](TLocalRecordKind &kind) { kind.DataID = ReasonsKey; });
}

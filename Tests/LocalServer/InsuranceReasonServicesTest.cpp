// The deny reasons on KVLocalServer with clients that skip the windows: every table and call needs
// its bit of "INSURANCEREASON", a reason a payment line names is never deleted, by the service or
// by the clients' SQL, and the manager finds by description and active status.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "ServiceTableClient.h"

#include "KVSvrBilling_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Each test runs against a freshly started server seeded by SetUp, with two clients from the base
// class: Admin for what must work or be refused on its merits, and FrontDesk, whose rights a test
// sets with Grant. Calls go through the service proxy or the editor's table, and Count then reads
// the database directly, so a refusal is checked by what is stored as well as by its message.
class InsuranceReasonServices : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        Start({"INSERT INTO IReasons (INSREASONID, INSREASONNAME, SHOWONREPORTS, "
               "INSREASONINACTIVE) VALUES (11, 'Duplicate service', 'T', 'F'), (12, 'Dup old', "
               "'T', 'T'), (13, 'Not medically necessary', 'F', 'F')",
               "INSERT INTO SubTrans (SubTransactionID, TransactionID, TransactionType, "
               "LinkedSubTransactionID, SubTransactionAmount, InsReasonID) VALUES (9001, 9001, "
               "'P', 0, -100000, 13)"});
    }
    // A new proxy is made for each call, but on the session's own message and channel, so the call
    // runs as that session's user.
    TInterfacePtr<IInsuranceReasonSvc> Svc(TSession &session) {
        return CoInsuranceReasonSvc::Create(session.Message, session.Channel);
    }
    // The descriptions the manager finds.
    QStringList Found(TSession &session, const QString &reason, TZOLTManagerSearchActive status,
                      bool showAll = false) {
        // The three criteria travel together in one search object; the server decides which of
        // them count, as the showAll case below relies on.
        TInsuranceReasonManagerSearch search;
        search.SetShowAll(showAll);
        search.SetReason(reason);
        search.SetActiveStatus(status);
        const std::unique_ptr<TROBinaryMemoryStream> stream =
            Svc(session)->InsuranceReasonManager(&search);
        // The answer is a binary stream of datasets. The rows are taken from the first one by
        // position, so its name does not matter here.
        const TDAStreamReader reader(stream->Bytes());
        TDAMemDataTable table;
        table.LoadStreamedDataset(reader.ReadDataset(reader.DatasetNames().value(0)));
        QStringList names;
        // Names are kept in the order the server sent them, and the tests compare whole lists, so
        // a change in the manager's sort order fails them too.
        for (table.First(); !table.Eof(); table.Next())
            names << table.FieldByName(QStringLiteral("INSREASONNAME"))->AsString();
        return names;
    }
    // With no row, value(0) gives an empty string, so a comparison fails cleanly instead of
    // reading past the list.
    QString Count(const char *sql) { return Db.Rows(QLatin1String(sql)).value(0); }
};

} // namespace

TEST_F(InsuranceReasonServices, TheManagerFindsByDescriptionAndStatus) {
    using S = TZOLTManagerSearchActive;
    // The search text is lower case and the names begin with "Dup", so this also proves that case
    // is ignored. "Dup old" matches as well but is left out as inactive.
    EXPECT_EQ(Found(*Admin, QStringLiteral("dup"), S::siActiveOnly),
              (QStringList{"Duplicate claim", "Duplicate service"}));
    EXPECT_EQ(Found(*Admin, QStringLiteral("Dup"), S::siInactiveOnly), QStringList{"Dup old"});
    // Three is the two active names plus the inactive "Dup old".
    EXPECT_EQ(Found(*Admin, QStringLiteral("Dup"), S::siAll).size(), 3);
    // The user's % is a plain character.
    EXPECT_EQ(Found(*Admin, QStringLiteral("%"), S::siAll), QStringList());
    // No seeded description contains "zzz", so getting as many rows as the table holds shows that
    // showAll sets the description aside.
    EXPECT_EQ(Found(*Admin, QStringLiteral("zzz"), S::siAll, true).size(),
              Count("SELECT COUNT(*) FROM IReasons").toInt());
}

TEST_F(InsuranceReasonServices, EveryCallNeedsItsRight) {
    // The rights rise step by step on one session: -1 refuses even reading, 1 reads, 5 (4 + 1)
    // also changes, and 15 also deletes. The order matters, as each step shows that the one before
    // it was not enough.
    Grant("INSURANCEREASON", -1);
    EXPECT_TRUE(Raised([&] {
                    Found(*FrontDesk, QString(), TZOLTManagerSearchActive::siAll);
                }).contains("EZOLTPermissionDenied"));
    TServiceTable Editor(*FrontDesk, QStringLiteral("InsuranceReasonSvc"),
                         QStringLiteral("InsuranceReasonEditor"));
    // The manager and the editor's table are separate ways to the same rows, so the refusal is
    // checked on both.
    EXPECT_TRUE(Raised([&] {
                    Editor.Open(QStringLiteral("INSREASONID"), QStringLiteral("11"));
                }).contains("EZOLTPermissionDenied"));
    // Viewing reads; a change needs the edit bit.
    Grant("INSURANCEREASON", 1);
    // The row must be loaded under the view right first; otherwise the refused update would have
    // nothing to change.
    Editor.Open(QStringLiteral("INSREASONID"), QStringLiteral("11"));
    EXPECT_TRUE(Editor.Update("INSREASONNAME", Variant(QStringLiteral("Renamed")))
                    .contains("EZOLTPermissionDenied"));
    Grant("INSURANCEREASON", 5);
    // Opening again reads the stored row, so the next update does not start from the change just
    // refused.
    Editor.Open(QStringLiteral("INSREASONID"), QStringLiteral("11"));
    EXPECT_EQ(Editor.Update("INSREASONNAME", Variant(QStringLiteral("Duplicate line"))),
              QStringLiteral("no exception"));
    // Deleting needs the delete bit, asked by the server.
    EXPECT_TRUE(Raised([&] {
                    Svc(*FrontDesk)->DeleteInsuranceReason(12);
                }).contains("EZOLTPermissionDenied"));
    // The count proves that the refusal came before any row was removed. Reason 12 is used because
    // no payment names it, which leaves the right as the sole obstacle.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM IReasons WHERE INSREASONID = 12"), QStringLiteral("1"));
    Grant("INSURANCEREASON", 15);
    EXPECT_EQ(Raised([&] { Svc(*FrontDesk)->DeleteInsuranceReason(12); }),
              QStringLiteral("no exception"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM IReasons WHERE INSREASONID = 12"), QStringLiteral("0"));
}

TEST_F(InsuranceReasonServices, AReasonALineNamesStaysAndCanBeMadeInactive) {
    // Admin makes the call, so what stops it is the payment line and not a missing right.
    const QString refused = Raised([&] { Svc(*Admin)->DeleteInsuranceReason(13); });
    EXPECT_TRUE(refused.contains("This insurance reason cannot be deleted: payments name it.  "
                                 "Mark it inactive instead."))
        << refused.toStdString();
    // Not through the editor's table, nor the clients' SQL either.
    TServiceTable Editor(*Admin, QStringLiteral("InsuranceReasonSvc"),
                         QStringLiteral("InsuranceReasonEditor"));
    Editor.Open(QStringLiteral("INSREASONID"), QStringLiteral("13"));
    // Only the failure is asserted here, not its wording.
    EXPECT_NE(Editor.DeleteFirst(), QStringLiteral("no exception"));
    TLegacySQLArray Batch;
    auto *Statement = new TLegacySQL;
    Statement->SetSQL(QStringLiteral("DELETE FROM IReasons WHERE INSREASONID = 13"));
    Batch.Add(Statement);
    // The general SQL call bypasses the reason service, so the rule has to hold there as well, and
    // the user still gets the same advice.
    const QString bySql = Raised(
        [&] { CoLegacyDataSvc::Create(Admin->Message, Admin->Channel)->LegacyExecSQL(&Batch); });
    EXPECT_TRUE(bySql.contains("Mark it inactive instead.")) << bySql.toStdString();
    // One count after all three attempts: had any of them deleted the row, it would be 0.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM IReasons WHERE INSREASONID = 13"), QStringLiteral("1"));
    // The row is read again because the table was last used for the refused delete.
    Editor.Open(QStringLiteral("INSREASONID"), QStringLiteral("13"));
    EXPECT_EQ(Editor.Update("INSREASONINACTIVE", Variant(QStringLiteral("T"))),
              QStringLiteral("no exception"));
    EXPECT_EQ(Count("SELECT INSREASONINACTIVE FROM IReasons WHERE INSREASONID = 13"),
              QStringLiteral("T"));
}

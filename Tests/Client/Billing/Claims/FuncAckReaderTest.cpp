#include "BillingSuite.h"
#include "RemitFixtures.h"

#include "uANSIX12v5010FuncAck.h"
#include "uEDIPlugInManager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace RemitFixtures;

class FuncAckReader : public TBillingSuite {
protected:
    void SetUp() override {
        TBillingSuite::SetUp();
        Exec(QStringLiteral("DELETE FROM BillHist WHERE EDICount IN (7001, 7002)"));
        Exec(QStringLiteral("INSERT INTO BillHist (BillingHistoryID, BillingHistoryType, "
                            "BatchStatus, EDICount) VALUES ('FA7001A', 'E', 'P', 7001), "
                            "('FA7001B', 'E', 'P', 7001), ('FA7002A', 'E', 'P', 7002)"));
        LogInAsAdmin();
    }
    QString Load(const QString &Text) {
        const QString Path = WriteFile(Dir, QStringLiteral("ack-0306.999"), Text);
        TInterfacePtr<IEDIFuncAck> Reader =
            GetEDIFuncAckIntf(QLatin1String(ANSIX12v5010::FuncAck999EDIID));
        if (!Reader)
            return QStringLiteral("no reader");
        try {
            Reader->ProcessFuncAckFile(Path, QStringLiteral("ack-0306.999"), 0, {});
        } catch (const Exception &Error) {
            return Error.Message();
        }
        return {};
    }
    static QStringList Batches() {
        return Rows(QStringLiteral(
            "SELECT BillingHistoryID || '|' || BatchStatus || '|' || COALESCE(FAORIGFILENAME, '') "
            "|| '|' || (SELECT COUNT(*) FROM ObjManObjects WHERE ObjManID = FAOBJMANID) FROM "
            "BillHist WHERE EDICount IN (7001, 7002) ORDER BY BillingHistoryID"));
    }
    QTemporaryDir Dir;
};

TEST_F(FuncAckReader, TheStatusOfTheFileGoesOntoEveryRowOfItsBatch) {
    const struct {
        const char *Case;
        QString File;
        const char *Status;
    } Cases[] = {
        {"IK5 A, E, A", Ack999(7001, {"A", "E", "A"}, "E"), "E"},
        {"IK5 A, R, E", Ack999(7001, {"A", "R", "E"}, "P"), "R"},
        {"IK5 M", Ack999(7001, {"M"}, "R"), "R"},
        {"AK9 R over IK5 A", Ack999(7001, {"A"}, "R"), "R"},
        {"only A", Ack999(7001, {"A", "A"}, "A"), "A"},
        {"TA1 alone, TA104 A", AckTA1(7001, "A"), "A"},
        {"TA1 alone, TA104 R", AckTA1(7001, "R"), "R"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        ASSERT_EQ(Load(Case.File), QString());
        const QString Row = QStringLiteral("|%1|ack-0306.999|1").arg(QLatin1String(Case.Status));
        EXPECT_EQ(Batches(),
                  (QStringList{QStringLiteral("FA7001A") + Row, QStringLiteral("FA7001B") + Row,
                               QStringLiteral("FA7002A|P||0")}));
    }
}

TEST_F(FuncAckReader, AControlNumberOfNoBatchIsAnErrorAndStoresNothing) {
    const QStringList Before = Batches();
    const int Objects = Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0).toInt();
    EXPECT_TRUE(Load(Ack999(7999, {"A"}, "A")).contains(QStringLiteral("control number 7999")));
    // A failed update leaves no file behind.
    Exec(QStringLiteral("CREATE TRIGGER RefuseAck BEFORE UPDATE ON BillHist BEGIN SELECT "
                        "RAISE(ABORT, 'refused'); END"));
    EXPECT_TRUE(Load(Ack999(7001, {"A"}, "A")).contains(QStringLiteral("refused")));
    Exec(QStringLiteral("DROP TRIGGER RefuseAck"));
    EXPECT_EQ(Batches(), Before);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM ObjManObjects")).value(0).toInt(), Objects);
}

} // namespace

// The word indexes against a running KVLocalServer: a new database comes with its diagnosis and
// procedure indexes built; the client searches them and appends a saved procedure through the
// legacy data back end; the administration service lists and rebuilds them.

#include "LocalServerFixture.h"
#include "../../LocalServer/LocalServerLogin.h"

#include "KVSvrCore_Intf.h"
#include "SearchIndex.Admin.Svc.Client.h"
#include "uLegacyData.h"
#include "uZOLTServiceList.h"

#include "rbWordIndex.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTRubiconAppend.h"
#include "uZOLTRubiconSearch.h"

#include "RO/RO.h"
#include "RTL/Strings.h"
#include "QStringPrinting.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Whether the condition comes true within a few seconds.
template <class F> bool Eventually(F Condition) {
    // The condition is tried before the clock is read, so one that already holds returns without
    // any sleep. Otherwise it is tried again after each 20 ms pause, until more than 5000 ms have
    // passed.
    QElapsedTimer Waited;
    Waited.start();
    while (!Condition()) {
        if (Waited.elapsed() > 5000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

using TIDs = std::vector<qint32>;

class WordIndexEndToEnd : public ::testing::Test {
protected:
    // The login runs over the message and channel made just before it, and the same pair becomes
    // the current one afterwards. If the login fails, the fatal assertion leaves SetUp early: the
    // test body is skipped, but TearDown still runs.
    void SetUp() override {
        FMessage = FServer.CreateMessage();
        FChannel = FServer.CreateChannel();
        ASSERT_TRUE(LocalServerLogin::LogIn(*CoLoginSvc::Create(FMessage, FChannel),
                                            QStringLiteral("admin"),
                                            LocalServerLogin::AdministratorPassword(FServer)));
        ZOLTServiceList()->SetCurrent(FMessage, FChannel);
    }
    // The rollback goes first, while the service list still holds this test's connection. The list
    // is then emptied before the members it pointed to are destroyed.
    void TearDown() override {
        LegacyDataSvcClient().Rollback();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // Each call builds a new search object, so no state passes from one query to the next. The
    // expected lists are compared element by element, so the order of the IDs counts as well.
    static TIDs Diagnoses(const QString &text) {
        TdatZOLTRubiconSearch search(nullptr, -1);
        search.SetTables(QStringLiteral("DiagSrch"), QStringLiteral("DiagCode"),
                         QStringLiteral("DiagnosisCodeID"), {QStringLiteral("DiagnosisCodeName")});
        return search.Search(text);
    }
    static TIDs Procedures(const QString &text) {
        TdatZOLTRubiconSearch search(nullptr, -1);
        search.SetTables(QStringLiteral("ProcSrch"), QStringLiteral("ProcCode"),
                         QStringLiteral("ProcedureCodeID"), {QStringLiteral("ProcedureCodeName")});
        return search.Search(text);
    }
    static void Exec(const QString &sql) {
        TZOLTAbstractQuery statement;
        statement.SQL()->SetText(sql);
        statement.ExecSQL();
    }

    // Declared first and so destroyed last: the channel and the message are released while the
    // server still exists.
    LocalServerFixture FServer;
    TInterfacePtr<IROMessage> FMessage;
    TInterfacePtr<IROTransportChannel> FChannel;
};

TEST_F(WordIndexEndToEnd, TheDemoCodesAreSearchedByTheirWords) {
    EXPECT_EQ(Diagnoses(QStringLiteral("diabetes type")), (TIDs{1, 2, 3, 4, 5, 46, 55}));
    // Against the list above, 1 and 4 are gone: "not" takes away the rows with the word after it.
    EXPECT_EQ(Diagnoses(QStringLiteral("diabetes not complications")), (TIDs{2, 3, 5, 46, 55}));
    EXPECT_EQ(Diagnoses(QStringLiteral("heart near failure")), (TIDs{7, 8, 9, 48}));
    EXPECT_EQ(Diagnoses(QStringLiteral("asthma or pneumonia")), (TIDs{13, 16, 49, 51, 52, 53, 54}));
    EXPECT_EQ(Diagnoses(QStringLiteral("osteo*")), (TIDs{25, 26, 27}));
    // A query of these two words alone finds nothing; it does not fall back to every row.
    EXPECT_EQ(Diagnoses(QStringLiteral("to of")), TIDs{});
    EXPECT_EQ(Procedures(QStringLiteral("office visit, new patient")), (TIDs{1, 2, 3, 4, 5}));
}

TEST_F(WordIndexEndToEnd, AProcedureSavedByTheClientIsFoundAfterItsAppend) {
    Exec(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName) "
                        "VALUES (100, '29125', 'Short arm splint application')"));
    // The plain INSERT writes only the table, so the word is not found until the index is told of
    // the row.
    EXPECT_EQ(Procedures(QStringLiteral("splint")), TIDs{});
    {
        // The block ends the life of the append object before the next search. BatchAdd gets only
        // the key, 100.
        TdatZOLTRubiconAppend append(nullptr, 0);
        append.SetTables(QStringLiteral("ProcSrch"), QStringLiteral("ProcCode"),
                         QStringLiteral("ProcedureCodeID"), {QStringLiteral("ProcedureCodeName")});
        append.BatchAdd(100);
    }
    EXPECT_EQ(Procedures(QStringLiteral("splint application")), TIDs{100});

    // A later rebuild on the server keeps it, from the table itself.
    TSearchIndexAdminSvcClient admin;
    ASSERT_TRUE(admin.Svc);
    std::unique_ptr<TZOLTSearchIndexes> indexes = admin.Svc->GetSearchIndexes();
    ASSERT_EQ(indexes->Count(), 2);
    // The positions matter: the rebuild below takes its ID from item 1, the procedure index.
    EXPECT_EQ(indexes->GetItems(0)->ID(), QLatin1String(DiagnosisSearchIndexID));
    EXPECT_EQ(indexes->GetItems(0)->Name(), QStringLiteral("Diagnosis Codes"));
    EXPECT_EQ(indexes->GetItems(1)->Name(), QStringLiteral("Procedure Codes"));
    EXPECT_TRUE(admin.Svc->RebuildSearchIndex(indexes->GetItems(1)->ID()).startsWith(u'{'));
    // The call above returns before the rebuild need be done, so the result is polled for, not
    // read once.
    EXPECT_TRUE(Eventually([&] { return Procedures(QStringLiteral("splint")) == TIDs{100}; }));
}

TEST_F(WordIndexEndToEnd, TheDiagnosisIndexIsRebuiltFromItsTable) {
    Exec(QStringLiteral("INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, DiagnosisCodeName) "
                        "VALUES (200, 'J20.9', 'Acute bronchitis, unspecified')"));
    // No append is made for this row, so only the rebuild can bring it into the index.
    EXPECT_EQ(Diagnoses(QStringLiteral("bronchitis")), TIDs{});
    TSearchIndexAdminSvcClient admin;
    ASSERT_TRUE(admin.Svc);
    // The rebuild runs as a long process of the server: its ID comes back at once.
    EXPECT_TRUE(
        admin.Svc->RebuildSearchIndex(QLatin1String(DiagnosisSearchIndexID)).startsWith(u'{'));
    EXPECT_TRUE(Eventually([&] { return Diagnoses(QStringLiteral("bronchitis")) == TIDs{200}; }));
    // An unknown ID fails in the call itself, not later in the long process, so the error text can
    // be examined here.
    EXPECT_TRUE(LocalServerLogin::Raised([&] {
                    admin.Svc->RebuildSearchIndex(QStringLiteral("X"));
                }).contains(QStringLiteral("Unknown search index X")));
    // Still searchable after the refused call.
    EXPECT_EQ(Diagnoses(QStringLiteral("bronchitis")), TIDs{200});
}

} // namespace

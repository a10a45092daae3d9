// EDI files, agents and queues against KVLocalServer: each processed file stored with its
// reader's verdict, calls with an unknown profile or format refused whole, the stored bytes
// given back exactly and only to sessions holding "EDI Files"; an agent registering, reporting
// status and taking the fire-all request; the queue's states.

#include "EDITestFiles.h"
#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;
using namespace EDITestFiles;

// Runs the EDI services of one local server through logged-in sessions and compares their answers
// with the rows in its database file. The server, the Admin and FrontDesk sessions and the profile
// with this ID are made once and shared by the whole suite. SetUp empties EDIFiles alone, so a
// test that writes other tables has to clear them itself. AddFile fills a list and Process sends
// it under a profile, after which Files reads it back. Agent tests log in a session of their own,
// because registration belongs to the session that made it.
const QString ProfileID = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE01");
const QString ClientID = QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC01");

// Gives an ID of 32 characters: F and the number padded with zeros to 31 digits. The padding makes
// ORDER BY EDIFILEID follow N, which the lists of expected rows rely on.
QString FileID(int N) {
    return QStringLiteral("F%1").arg(N, 31, 10, QLatin1Char('0'));
}

// Adds a file named after N, such as file1.txt, and marks it as not compressed; a test that needs
// another compression type changes it afterwards.
void AddFile(TEDIFiles &Files, int N, const QString &Format, const QByteArray &Data) {
    TEDIFile *File = Files.Add();
    File->SetEDIFileID(FileID(N));
    File->SetEDIFileName(QStringLiteral("file%1.txt").arg(N));
    File->SetFormatID(Format);
    File->SetEDIFileCompressionType(QStringLiteral("N"));
    File->SetEDIFileData(new TROBinaryMemoryStream(Data));
}

// Starting a server and logging in is done once for the suite, so tests share state and must leave
// behind what the others expect, such as a single profile.
class EDIFileServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The login delay is set to 0, so the suite's logins do not have to wait.
        Server = new LocalServerFixture(
            LocalServerFixture::DefaultProgram(),
            QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
        Admin = new TSession(*Server);
        FrontDesk =
            new TSession(*Server, QStringLiteral("frontdesk"),
                         LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
        // Written straight to the file and kept for the whole suite; most tests name this profile
        // in their calls.
        Exec(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                            "EDIPROFILETYPEID) VALUES ('%1', 'Eligibility', 'T')")
                 .arg(ProfileID));
    }
    static void TearDownTestSuite() {
        // The sessions go before the server they are connected to.
        delete FrontDesk;
        delete Admin;
        delete Server;
    }
    void SetUp() override {
        // A login can fail in the suite's setup without stopping it, so it is checked here before
        // each test uses the sessions.
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(FrontDesk->LoggedIn);
        // Lets each test count from zero and use the same file IDs again, which would otherwise be
        // refused as stored already.
        Exec(QStringLiteral("DELETE FROM EDIFiles"));
    }
    // Makes a proxy on the given session, so the same call can be tried with the rights of Admin
    // or of FrontDesk.
    static TInterfacePtr<IEDIFileSvc> Files(TSession &As) {
        return CoEDIFileSvc::Create(As.Message, As.Channel);
    }
    static void Process(TSession &As, const QString &Profile, TEDIFiles &List) {
        CoEDIProfileSvc::Create(As.Message, As.Channel)->ProcessFiles(Profile, &List);
    }
    // Reads the database file and not the server, so a check sees what was stored whatever a
    // session is allowed to see.
    static QStringList Rows(const QString &Sql) {
        return TDatabaseFile(Server->DatabaseFile()).Rows(Sql);
    }
    static void Exec(const QString &Sql) { TDatabaseFile(Server->DatabaseFile()).Exec(Sql); }

    // Static because GoogleTest makes a new fixture object for each test, while these have to last
    // for the suite.
    static inline LocalServerFixture *Server = nullptr;
    static inline TSession *Admin = nullptr;
    static inline TSession *FrontDesk = nullptr;
};

} // namespace

TEST_F(EDIFileServices, EachFileIsStoredWithItsReadersVerdict) {
    // Two good files, one per format, among four that their readers reject, the last of them
    // empty. All go in one call, so a rejected file must not keep the others from being stored.
    TEDIFiles List;
    AddFile(List, 1, X12Format271, X12Eligibility());
    AddFile(List, 2, X12Format271, X12Eligibility(3, false));
    AddFile(List, 3, X12Format271, X12Eligibility(5));
    AddFile(List, 4, HL7FormatADT, HL7Admission());
    AddFile(List, 5, HL7FormatADT, HL7Admission(false));
    AddFile(List, 6, X12Format271, QByteArray());
    // The blank in front of the profile's ID is deliberate: the server still has to find the
    // profile.
    Process(*Admin, QStringLiteral(" ") + ProfileID, List);

    const QStringList Stored = Rows(QStringLiteral(
        "SELECT ORIGINALFILENAME, EDIFILESTATUS, EDIPROFILENAME, EDIFILETYPE, REPROCESSED FROM "
        "EDIFiles ORDER BY EDIFILEID"));
    // Files 1 and 4 end as P and the others as E. Each has its row, with the profile's name filled
    // in from the ID and F for not yet reprocessed.
    EXPECT_EQ(Stored, (QStringList{"file1.txt|P|Eligibility|I|F", "file2.txt|E|Eligibility|I|F",
                                   "file3.txt|E|Eligibility|I|F", "file4.txt|P|Eligibility|I|F",
                                   "file5.txt|E|Eligibility|I|F", "file6.txt|E|Eligibility|I|F"}));
    // COALESCE turns a missing error text into an empty one, so each file gives exactly one entry
    // and the index is the file number less one.
    const QStringList Errors =
        Rows(QStringLiteral("SELECT COALESCE(ERRORMSG, '') FROM EDIFiles ORDER BY EDIFILEID"));
    // Stops the test when rows are missing, since the lines below index the list up to 5.
    ASSERT_EQ(Errors.size(), 6);
    EXPECT_EQ(Errors[0], QString());
    EXPECT_TRUE(Errors[1].contains(QStringLiteral("Missing IEA"))) << Errors[1].toStdString();
    EXPECT_FALSE(Errors[2].isEmpty());
    EXPECT_TRUE(Errors[4].contains(QStringLiteral("MSH"))) << Errors[4].toStdString();
    EXPECT_FALSE(Errors[5].isEmpty());

    // The bytes come back as stored, 8-bit text included.
    EXPECT_EQ(Files(*Admin)->GetFileData(FileID(1)).toLatin1(), X12Eligibility());
    // A file stored empty and an ID that matches no file both give an empty string, not an error.
    EXPECT_EQ(Files(*Admin)->GetFileData(FileID(6)), QString());
    // The quotes are part of the ID looked for. Read as SQL, the condition would match every file
    // and return content.
    EXPECT_EQ(Files(*Admin)->GetFileData(QStringLiteral("x' OR '1'='1")), QString());

    // Reprocessing reads the stored bytes again and marks the file.
    Files(*Admin)->ReprocessFile(FileID(2));
    // E because the stored bytes still lack their IEA, and T because the file is now marked as
    // reprocessed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDIFILESTATUS || REPROCESSED FROM EDIFiles WHERE "
                                  "EDIFILEID = '%1'")
                       .arg(FileID(2))),
              QStringList{"ET"});
}

TEST_F(EDIFileServices, AnUnknownProfileFormatOrADuplicateStoresNothing) {
    // One refused call: what differs from a good one and a piece of the message expected for it.
    struct TCase {
        const char *What;
        QString Profile;
        QString Format;
        QString Compression;
        bool Twice;
        const char *Message;
    };
    const TCase Cases[] = {
        {"no profile", QString(), X12Format271, "N", false, "No EDI profile"},
        {"unknown profile", QStringLiteral("NOSUCHPROFILE"), X12Format271, "N", false, "unknown"},
        {"no format", ProfileID, QString(), "N", false, "No format"},
        {"generator only", ProfileID, QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B13"), "N",
         false, "not one this server reads"},
        {"compressed", ProfileID, X12Format271, "Z", false, "Compressed"},
        {"same ID twice", ProfileID, X12Format271, "N", true, "stored already"},
    };
    for (const TCase &Case : Cases) {
        TEDIFiles List;
        // The first file is good in every case, so a count of zero shows that the list is refused
        // as a whole and not just its bad file.
        AddFile(List, 1, X12Format271, X12Eligibility());
        AddFile(List, 2, Case.Format, X12Eligibility());
        // Format, compression type and a repeated ID touch the second file only, so the server has
        // to look through the whole list before it stores anything.
        List.GetItems(1)->SetEDIFileCompressionType(Case.Compression);
        if (Case.Twice)
            List.GetItems(1)->SetEDIFileID(FileID(1));
        const QString Error = ErrorOf([&] { Process(*Admin, Case.Profile, List); });
        EXPECT_TRUE(Error.contains(QLatin1String(Case.Message)))
            << Case.What << ": " << Error.toStdString();
        // Checked inside the loop: a file left by one case would make the next fail with a
        // duplicate and not with its own message.
        EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIFiles")), QStringList{"0"})
            << Case.What;
    }
}

TEST_F(EDIFileServices, ASessionWithoutEDIFilesGetsNoFileContent) {
    TEDIFiles List;
    AddFile(List, 1, X12Format271, X12Eligibility());
    // The file is stored by Admin first, so FrontDesk is refused something that exists.
    Process(*Admin, ProfileID, List);
    TEDIFileManager Search;
    Search.SetShowAll(true);
    // Covers reading, listing, reprocessing and storing, because each is a separate call that has
    // to check the right for itself.
    const std::function<void()> Calls[] = {
        [&] { Files(*FrontDesk)->GetFileData(FileID(1)); },
        [&] { Files(*FrontDesk)->EDIFileManager(&Search); },
        [&] { Files(*FrontDesk)->ReprocessFile(FileID(1)); },
        [&] { Process(*FrontDesk, ProfileID, List); },
    };
    for (const auto &Call : Calls)
        EXPECT_TRUE(ErrorOf(Call).startsWith(QStringLiteral("EZOLTPermissionDenied")))
            << ErrorOf(Call).toStdString();
    // Nor through its own SQL.
    TLegacySQLArray Batch;
    // Asks for the file's bytes through the general SQL service, which does not pass through the
    // EDI calls above.
    auto *Statement = new TLegacySQL;
    Statement->SetSQL(QStringLiteral("SELECT EDIFILEDATA FROM EDIFiles"));
    Batch.Add(Statement);
    // Any error will do here; the text is compared only with what ErrorOf gives when nothing was
    // thrown.
    EXPECT_NE(
        ErrorOf([&] {
            CoLegacyDataSvc::Create(FrontDesk->Message, FrontDesk->Channel)->LegacyExecSQL(&Batch);
        }),
        QStringLiteral("no exception"));
    // One row and still F: the refused calls neither reprocessed the file nor stored another.
    EXPECT_EQ(Rows(QStringLiteral("SELECT REPROCESSED FROM EDIFiles")), QStringList{"F"});
}

TEST_F(EDIFileServices, AnAgentRegistersReportsAndTakesTheFireAllRequest) {
    // Another test uses the same client ID and leaves its row behind, so the table is cleared
    // first and the order of the tests does not matter.
    Exec(QStringLiteral("DELETE FROM EDIClients"));
    Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME, EDICLIENTUNITID) "
                        "VALUES ('%1', 'Lab Agent', 'UNIT-7')")
             .arg(ClientID));
    // A separate session plays the agent, while the shared Admin session asks about it from
    // outside.
    TSession Agent(*Server);
    ASSERT_TRUE(Agent.LoggedIn);
    auto Register = CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel);
    auto AgentSvc = CoEDIClientSvc::Create(Agent.Message, Agent.Channel);
    auto AdminSvc = CoEDIClientAdminSvc::Create(Admin->Message, Admin->Channel);

    TEDIClient Unknown;
    Unknown.SetEDIClientUnitID(QStringLiteral("NO-SUCH-UNIT"));
    // An unknown unit is answered with false and not with an error, and the session stays
    // unregistered, as the refused status line shows next.
    EXPECT_FALSE(Register->RegisterClient(&Unknown));
    EXPECT_TRUE(ErrorOf([&] {
                    AgentSvc->AddToStatus(QStringLiteral("x"));
                }).contains(QStringLiteral("not registered")));
    EXPECT_EQ(AdminSvc->GetEDIClientStatus(ClientID),
              QStringLiteral("The EDI client is not connected."));

    TEDIClient Known;
    // Stored as UNIT-7 and sent in small letters: the unit's ID is matched without regard to case.
    Known.SetEDIClientUnitID(QStringLiteral("unit-7"));
    EXPECT_TRUE(Register->RegisterClient(&Known));
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDICLIENTCONNECTED FROM EDIClients")), QStringList{"T"});
    AgentSvc->AddToStatus(QStringLiteral("Polling Ärzte folder"));
    AgentSvc->AddToStatus(QStringLiteral("2 files sent"));
    // Status lines add up in the order sent, joined by a line break, and letters beyond ASCII come
    // through unchanged.
    EXPECT_EQ(AdminSvc->GetEDIClientStatus(ClientID),
              QStringLiteral("Polling Ärzte folder\r\n2 files sent"));

    // With nothing requested the answer is still an object, with an empty ActionID.
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(), QString());
    AdminSvc->FireAllClientsProfiles(ClientID);
    // The request is handed out once: the first call takes FIREALL and the next finds nothing, so
    // an agent that keeps asking does not fire its profiles again.
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(),
              QStringLiteral("FIREALL"));
    EXPECT_EQ(AgentSvc->ReadyForNextAction(ClientID, QString())->ActionID(), QString());

    EXPECT_TRUE(ErrorOf([&] {
                    CoEDIClientAdminSvc::Create(FrontDesk->Message, FrontDesk->Channel)
                        ->GetEDIClientStatus(ClientID);
                }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
    // Unregistering only marks the client as not connected and keeps its row; deleting the client
    // is a separate call by the administrator.
    AgentSvc->UnregisterClient();
    EXPECT_EQ(Rows(QStringLiteral("SELECT EDICLIENTCONNECTED FROM EDIClients")), QStringList{"F"});
    AdminSvc->DeleteEDIClient(ClientID);
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM EDIClients")), QStringList{"0"});
}

TEST_F(EDIFileServices, QueueItemsMoveThroughTheirStates) {
    // Both items start as P, and only the second gets a validation message below. That message is
    // what later separates them.
    Exec(QStringLiteral("INSERT INTO EDIOutgoingItems (EDIPROFILEID, ITEMID, ITEMTYPEID, "
                        "DESCRIPTION, STATUS) VALUES ('%1', '1', 'Claims', 'Claim A', 'P'), "
                        "('%1', '2', 'Claims', 'Claim B', 'P')")
             .arg(ProfileID));
    Exec(QStringLiteral("INSERT INTO EDIItemValidations (EDIITEMVALIDATIONID, EDIPROFILEID, "
                        "ITEMID, ITEMTYPEID, DESCRIPTION, OTHERDATAID, OTHERDATATYPEID) VALUES "
                        "('V1', '%1', '2', 'Claims', 'No insured ID', 7, 'Patients')")
             .arg(ProfileID));
    auto Queue = CoEDIQueueSvc::Create(Admin->Message, Admin->Channel);
    // Fetches all six queues anew and gives the descriptions in one of them, so each check sees
    // the state after the last change. Box is the position in GetQueues: 0 holds items with status
    // P, 1 and 3 those validated without and with a message, and 5 those sent.
    const auto Descriptions = [&](int Box) {
        std::unique_ptr<TEDIOutgoingQueueItems> Lists[6];
        Queue->GetQueues(ProfileID, Lists[0], Lists[1], Lists[2], Lists[3], Lists[4], Lists[5]);
        QStringList Names;
        for (int i = 0; i < Lists[Box]->Count(); ++i)
            Names << Lists[Box]->GetItems(i)->Description();
        return Names;
    };
    auto Profiles = Queue->GetEDIProfiles();
    // Exactly one profile is expected, so a test that adds another must delete it again.
    ASSERT_EQ(Profiles->Count(), 1);
    EXPECT_EQ(Profiles->GetItems(0)->EDIProfileName(), QStringLiteral("Eligibility"));

    TEDIOutgoingQueueItems Items;
    // An item is named by its ID together with its type, so both are set to match the inserted
    // rows.
    for (const char *ID : {"1", "2"}) {
        TEDIOutgoingQueueItem *Item = Items.Add();
        Item->SetEDIOutgoingQueueItemID(QLatin1String(ID));
        Item->SetEDIOutgoingQueueItemTypeID(QStringLiteral("Claims"));
    }
    // The same status V puts the items in different queues: Claim A has no message and goes to 1,
    // Claim B has one and goes to 3.
    Queue->ChangeStatus(ProfileID, &Items, QStringLiteral("V"));
    EXPECT_EQ(Descriptions(0), QStringList());
    EXPECT_EQ(Descriptions(1), QStringList{"Claim A"});
    EXPECT_EQ(Descriptions(3), QStringList{"Claim B"});
    // A letter that is no status is refused with a message.
    EXPECT_TRUE(ErrorOf([&] {
                    Queue->ChangeStatus(ProfileID, &Items, QStringLiteral("X"));
                }).contains(QStringLiteral("not a queue item status")));

    Queue->SendOutgoing(ProfileID);
    // Claim A, validated without a message, is the only item to be sent.
    EXPECT_EQ(Descriptions(5), QStringList{"Claim A"});
    // Setting P brings both back to the first queue, even the one sent already and the one with a
    // validation message.
    Queue->ChangeStatus(ProfileID, &Items, QStringLiteral("P"));
    EXPECT_EQ(Descriptions(0), (QStringList{"Claim A", "Claim B"}));
    Exec(QStringLiteral("DELETE FROM EDIOutgoingItems"));
}

TEST_F(EDIFileServices, ALoginsPasswordIsSealedForTheClientsAndOpenedForTheAgentAlone) {
    const QString Lab = QStringLiteral("EEEEEEEEEEEEEEEEEEEEEEEEEEEEEE02");
    Exec(QStringLiteral("DELETE FROM EDIClients"));
    Exec(QStringLiteral("INSERT INTO EDIClients (EDICLIENTID, EDICLIENTNAME, EDICLIENTUNITID) "
                        "VALUES ('%1', 'Lab Agent', 'UNIT-8')")
             .arg(ClientID));
    // The profile as the editor writes it: the script names the tokens, the grid holds them.
    const auto Write = [&](const QString &Sql) {
        TLegacySQLArray Batch;
        auto *Statement = new TLegacySQL;
        Statement->SetSQL(Sql);
        Batch.Add(Statement);
        CoLegacyDataSvc::Create(Admin->Message, Admin->Channel)->LegacyExecSQL(&Batch);
    };
    Write(QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                         "EDIPROFILETYPEID, EDIPROFILESCRIPT, EDIPROFILETOKENVALS) VALUES ('%1', "
                         "'Quest', '130D0F2CED3C4F66B6D104185370D2E2', "
                         "'QuestCare360.SetLogin(''{QuestUser}'', ''{QuestPassword}'');', "
                         "'QuestUser=clinic\nQuestPassword=s3cr€t')")
              .arg(Lab));
    // Reads the file itself and so shows the value as stored, not as a client would be given it. A
    // missing row gives an empty string.
    const auto Stored = [&] {
        return Rows(QStringLiteral("SELECT EDIPROFILETOKENVALS FROM EDIPROFILES WHERE "
                                   "EDIProfileID = '%1'")
                        .arg(Lab))
            .value(0);
    };
    QString Tokens = Stored();
    // Only the password's value is replaced, by one that starts with KVSEAL1:, while the user's
    // line stays readable.
    EXPECT_TRUE(Tokens.startsWith(QStringLiteral("QuestUser=clinic\nQuestPassword=KVSEAL1:")))
        << Tokens.toStdString();
    EXPECT_FALSE(Tokens.contains(QStringLiteral("s3cr")));
    // The script keeps its token names and holds no password. The doubled quotes were SQL escapes
    // and are stored as single ones.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT EDIPROFILESCRIPT FROM EDIPROFILES WHERE EDIProfileID = "
                            "'%1'")
                 .arg(Lab)),
        QStringList(QStringLiteral("QuestCare360.SetLogin('{QuestUser}', '{QuestPassword}');")));
    // Saved again as it was read, the sealed value stays sealed once; a new password is sealed.
    Write(QStringLiteral("UPDATE EDIPROFILES SET EDIPROFILETOKENVALS = '%1' WHERE EDIProfileID = "
                         "'%2'")
              .arg(Tokens, Lab));
    EXPECT_EQ(Stored(), Tokens);
    // This value has no KVSEAL1: prefix, so it is taken as a new password and sealed, unlike the
    // value written back just before.
    Write(QStringLiteral("UPDATE EDIPROFILES SET EDIPROFILETOKENVALS = 'QuestUser=clinic\n"
                         "QuestPassword=n3w' WHERE EDIProfileID = '%1'")
              .arg(Lab));
    Tokens = Stored();
    EXPECT_TRUE(Tokens.contains(QStringLiteral("QuestPassword=KVSEAL1:")));
    EXPECT_FALSE(Tokens.contains(QStringLiteral("n3w")));

    // The agent that runs the profile logs in with it.
    Exec(QStringLiteral("INSERT INTO EDIClientProfiles (EDICLIENTID, EDIPROFILEID) VALUES ('%1', "
                        "'%2')")
             .arg(ClientID, Lab));
    TSession Agent(*Server);
    ASSERT_TRUE(Agent.LoggedIn);
    TEDIClient Known;
    Known.SetEDIClientUnitID(QStringLiteral("UNIT-8"));
    // The configuration is asked for on this same session, and registering is what ties the
    // session to the client and its profiles.
    ASSERT_TRUE(
        CoEDIClientRegisterSvc::Create(Agent.Message, Agent.Channel)->RegisterClient(&Known));
    const std::unique_ptr<TEDIClientConfig> Config =
        CoEDIClientSvc::Create(Agent.Message, Agent.Channel)->GetConfiguration();
    QString Given;
    // Looks for the profile by ID; if it is not in the list, Given stays empty and the check below
    // fails.
    for (int I = 0; I < Config->ProfileList()->Count(); ++I)
        if (Config->ProfileList()->GetItems(I)->EDIProfileID() == Lab)
            Given = Config->ProfileList()->GetItems(I)->EDIProfileTokenVals();
    // The agent gets the password opened, and it is the second one, so the update replaced the
    // first.
    EXPECT_EQ(Given, QStringLiteral("QuestUser=clinic\nQuestPassword=n3w"));
    CoEDIClientSvc::Create(Agent.Message, Agent.Channel)->UnregisterClient();
    // The link and the extra profile are removed because the queue test expects to find a single
    // profile.
    Exec(QStringLiteral("DELETE FROM EDIClientProfiles"));
    Exec(QStringLiteral("DELETE FROM EDIPROFILES WHERE EDIProfileID = '%1'").arg(Lab));
}

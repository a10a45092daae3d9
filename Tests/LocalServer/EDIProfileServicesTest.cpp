// The EDI profile service against KVLocalServer: the formats, listeners and option definitions
// it offers (the e-prescribing network's to its own profile types only), deleting a profile with
// its rows, the "EDIPROFILES" rights on every operation and on the client's own writes of the
// profile tables, and the profile and claim-profile lookups narrowed by their request lines
// (bound, never pasted).

#include "ExceptionText.h"
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using LocalServerLogin::TDatabaseFile;
using LocalServerLogin::TSession;

// Eligibility and DemoSync are profile type IDs. They are stored in EDIPROFILETYPEID and also sent
// back as the TYPE= line of a lookup, so a test can add a profile under one and find it again by
// the same constant.
const QString Eligibility = QStringLiteral("1BC81388D8EF435F86B7DEBC89AB6EFE");
const QString DemoSync = QStringLiteral("86A8E268E1294171A1A4AEB60AD1FAF7");
const QString Listener = QStringLiteral("D1E9C6B2F5A3414DAB8C7E6F5A4B3C20");
// The e-prescribing network's profile types.
const QString EPrescribing = QStringLiteral("84E60EB25D7C4B6186179A95469D743F");
const QString MedicationHistory = QStringLiteral("BDC082BFCFD941658AF6C05F46255766");
const QString PrescriptionBenefits = QStringLiteral("768760323D3A48118966D9E9EA875500");

// Sends one parameterised statement through the data service a client uses, under the session's
// own login, so the server applies that user's rights to it. A refusal comes back as an exception,
// which the rights tests catch with ErrorOf; elsewhere it fails the test.
void Execute(TSession &As, const QString &Sql, const QList<QPair<QString, Variant>> &Params) {
    TLegacySQLArray Batch;
    auto *Statement = new TLegacySQL;
    Statement->SetSQL(Sql);
    for (const auto &[Name, Value] : Params) {
        DataParameter *P = Statement->RequestInfo()->Parameters()->Add();
        // Names are given without the colon: "ID" here fills :ID in the statement.
        P->SetName(Name);
        P->SetValue(Value);
    }
    Batch.Add(Statement);
    CoLegacyDataSvc::Create(As.Message, As.Channel)->LegacyExecSQL(&Batch);
}

// Goes through Execute and not straight to the database file, so it serves both as set-up when
// Admin calls it and as a rights case when FrontDesk does.
void AddProfile(TSession &As, const QString &ID, const QString &Name, const QString &Type) {
    Execute(As,
            QStringLiteral("INSERT INTO EDIPROFILES (EDIProfileID, EDIProfileName, "
                           "EDIProfileInactive, EDIPROFILETYPEID) VALUES (:ID, :NAME, 'F', "
                           ":TYPE)"),
            {{QStringLiteral("ID"), Variant(ID)},
             {QStringLiteral("NAME"), Variant(Name)},
             {QStringLiteral("TYPE"), Variant(Type)}});
}

// Joins the names in list order, so comparing with the result checks order and completeness as
// well as content. IDs are not compared. An empty list gives an empty string, and the names must
// hold no comma if the result is to be split again.
QString Pairs(const TZOLTIDNamePairList &List) {
    QStringList Result;
    for (int i = 0; i < List.Count(); ++i)
        Result << List.GetItems(i)->Name();
    return Result.join(u',');
}

// The tests share one server, one database and two sessions. Rows a test leaves behind are seen by
// the tests after it, so each test uses profile IDs of its own (ending 01 to 06) and must allow
// for profiles left by the others.
class EDIProfileServices : public ::testing::Test {
protected:
    // The server has to come first: both sessions are built on it, and the front desk's password
    // is one generated for that server, so it can't be a constant here.
    static void SetUpTestSuite() {
        Server = new LocalServerFixture(
            LocalServerFixture::DefaultProgram(),
            QStringList{QStringLiteral("--login-delay"), QStringLiteral("0")});
        Admin = new TSession(*Server);
        FrontDesk =
            new TSession(*Server, QStringLiteral("frontdesk"),
                         LocalServerLogin::GeneratedPassword(*Server, QStringLiteral("frontdesk")));
    }
    // Reverse order of creation, so that the sessions are gone before the server they were built
    // on.
    static void TearDownTestSuite() {
        delete FrontDesk;
        delete Admin;
        delete Server;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests may use both
    // sessions without checking the login again.
    void SetUp() override {
        ASSERT_TRUE(Admin->LoggedIn);
        ASSERT_TRUE(FrontDesk->LoggedIn);
    }
    // The service is created on the session's own message and channel, so its calls are judged by
    // the rights of the user passed in.
    static TInterfacePtr<IEDIProfileSvc> Svc(TSession &As) {
        return CoEDIProfileSvc::Create(As.Message, As.Channel);
    }
    // Reads the database file directly, past the services and their rights. The checks therefore
    // see what was really stored, not what a service reports.
    static QStringList Rows(const QString &Sql) {
        return TDatabaseFile(Server->DatabaseFile()).Rows(Sql);
    }
    static QString Lookup(const QString &DataID, const QString &CustomData) {
        TZOLTSelectDataRequestList Requests;
        TZOLTSelectDataRequest *Request = Requests.Add();
        Request->SetDataID(DataID);
        Request->SetCustomData(CustomData);
        auto Results =
            CoZOLTSelectDataSvc::Create(Admin->Message, Admin->Channel)->GetData(&Requests);
        // An empty string stands both for a lookup that matched nothing and for an answer that
        // doesn't hold exactly one result.
        return Results->Count() == 1 ? Pairs(*Results->GetItems(0)->DataList()) : QString();
    }

    static inline LocalServerFixture *Server = nullptr;
    static inline TSession *Admin = nullptr;
    static inline TSession *FrontDesk = nullptr;
};

} // namespace

TEST_F(EDIProfileServices, OffersItsFormatsListenersAndTheirOptions) {
    auto S = Svc(*Admin);
    // The two flags select incoming and outgoing formats. With an empty type the incoming list is
    // not narrowed to one profile type, so the network's formats appear in it too.
    EXPECT_EQ(Pairs(*S->GetFormatList(true, false, QString())),
              QStringLiteral("X12 271 Eligibility Response,X12 999 Acknowledgment,HL7 ADT "
                             "Demographics,NCPDP SCRIPT,NCPDP SCRIPT XML Messages,NCPDP SCRIPT "
                             "Medication History Response,X12 271 Prescription Benefits "
                             "Response,HL7 ORU Lab Results"));
    EXPECT_EQ(Pairs(*S->GetFormatList(false, true, Eligibility)),
              QStringLiteral("HL7 ADT Demographics,X12 270 Eligibility Inquiry"));
    EXPECT_EQ(Pairs(*S->GetListenerList()), QStringLiteral("Folder Watcher,TCP Listener"));

    // The editor trims the stored format ID; the server does as well.
    auto Options = S->GetFormatOptions(QStringLiteral(" C0D8B5A1E4F2403C9A7B6D5E4F3A2B10 "), true);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(Options->Count(), 2);
    EXPECT_EQ(Options->GetItems(0)->ID(), QStringLiteral("MATCHBY"));
    EXPECT_EQ(Options->GetItems(0)->ParamType(), TZOLTParamCollItemTypeRO::pctChoiceRO);
    EXPECT_TRUE(Options->GetItems(0)->Required());
    EXPECT_EQ(
        S->GetFormatOptions(QStringLiteral("C0D8B5A1E4F2403C9A7B6D5E4F3A2B10"), false)->Count(), 0)
        << "no generator options for a parser";
    EXPECT_EQ(S->GetListenerOptions(Listener)->Count(), 2);
    // An unknown listener gives an empty list, not an exception.
    EXPECT_EQ(S->GetListenerOptions(QStringLiteral("NOSUCHLISTENER"))->Count(), 0);
}

TEST_F(EDIProfileServices, DeletingAProfileTakesItsRowsAndRefreshesTheAgents) {
    const QString ID = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA01");
    AddProfile(*Admin, ID, QStringLiteral("Grüße Eligibility"), Eligibility);
    Execute(*Admin,
            QStringLiteral("INSERT INTO EDIProfileDetails (EDIPROFILEDETAILID, EDIPROFILEID, "
                           "FORMATID) VALUES ('BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB01', :ID, 'F1')"),
            {{QStringLiteral("ID"), Variant(ID)}});
    Execute(*Admin,
            QStringLiteral("INSERT INTO EDIPROFILESELIGIBILITY (EDIPROFILEID) VALUES (:ID)"),
            {{QStringLiteral("ID"), Variant(ID)}});
    // Read after the inserts and right before the delete, so the difference measures Delete alone.
    // If the version is 4 here, 5 is expected afterwards.
    const QString Before =
        Rows(QStringLiteral("SELECT Version FROM EDIClientConfigVersion")).join(u',');
    Svc(*Admin)->Delete(ID);
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT count(*) FROM EDIPROFILES WHERE EDIProfileID = '%1'").arg(ID)),
        QStringList{"0"});
    // Counts can't be negative, so a sum of 0 proves that both tables were cleared.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM EDIProfileDetails WHERE "
                                  "EDIPROFILEID = '%1') + (SELECT count(*) FROM "
                                  "EDIPROFILESELIGIBILITY WHERE EDIPROFILEID = '%1')")
                       .arg(ID)),
              QStringList{"0"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Version FROM EDIClientConfigVersion")),
              QStringList{QString::number(Before.toInt() + 1)});
}

TEST_F(EDIProfileServices, TheFrontDeskSeesProfilesButChangesNone) {
    const QString ID = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA02");
    AddProfile(*Admin, ID, QStringLiteral("Kept"), DemoSync);
    const QList<QPair<QString, Variant>> Key{{QStringLiteral("ID"), Variant(ID)}};
    struct TCase {
        const char *What;
        std::function<void()> Call;
    };
    // The first four cases are raw writes through the data service, the last two are calls on the
    // profile service. Both routes must refuse with the same exception.
    const TCase Cases[] = {
        {"insert",
         [] {
             AddProfile(*FrontDesk, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA03"),
                        QStringLiteral("Mine"), Eligibility);
         }},
        {"update",
         [&] {
             Execute(*FrontDesk,
                     QStringLiteral("UPDATE EDIPROFILES SET "
                                    "EDIProfileName = 'X' WHERE "
                                    "EDIProfileID = :ID"),
                     Key);
         }},
        {"detail",
         [&] {
             Execute(*FrontDesk,
                     QStringLiteral("INSERT INTO EDIProfileDetails "
                                    "(EDIPROFILEDETAILID, EDIPROFILEID, "
                                    "FORMATID) VALUES ('BBBBBBBBBBBBBBBB"
                                    "BBBBBBBBBBBBBB02', :ID, 'F1')"),
                     Key);
         }},
        {"type row",
         [&] {
             Execute(*FrontDesk,
                     QStringLiteral("INSERT INTO EDIPROFILESDEMOSYNC "
                                    "(EDIPROFILEID) VALUES (:ID)"),
                     Key);
         }},
        {"delete", [&] { Svc(*FrontDesk)->Delete(ID); }},
        {"refresh", [] { Svc(*FrontDesk)->ForceEDIClientConfigRefresh(); }},
    };
    // The text after << is evaluated only when the check fails, so a call that is refused as
    // expected runs once.
    for (const TCase &Case : Cases)
        EXPECT_TRUE(ErrorOf(Case.Call).startsWith(QStringLiteral("EZOLTPermissionDenied")))
            << Case.What << " " << ErrorOf(Case.Call).toStdString();
    // One query covers two refusals: the name still being "Kept" shows that neither update nor
    // delete took effect, and the 0 that no detail row was written.
    EXPECT_EQ(Rows(QStringLiteral(
                       "SELECT EDIProfileName FROM EDIPROFILES WHERE EDIProfileID = '%1' "
                       "UNION ALL SELECT count(*) FROM EDIProfileDetails WHERE EDIPROFILEID = '%1'")
                       .arg(ID)),
              (QStringList{"Kept", "0"}));
    // Viewing stays allowed.
    EXPECT_NE(Pairs(*Svc(*FrontDesk)->GetListenerList()), QString());
}

TEST_F(EDIProfileServices, LookupsAreNarrowedByTheirRequestLines) {
    AddProfile(*Admin, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA04"), QStringLiteral("Elig A"),
               Eligibility);
    AddProfile(*Admin, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA05"), QStringLiteral("Sync B"),
               DemoSync);
    const QString Both = Lookup(QStringLiteral("EDIPROFILES"), QString());
    EXPECT_TRUE(Both.contains(QStringLiteral("Elig A")) && Both.contains(QStringLiteral("Sync B")))
        << Both.toStdString();
    // Exact equality holds because the other Eligibility profile, ending 01, is deleted by the
    // test that adds it.
    EXPECT_EQ(Lookup(QStringLiteral("EDIPROFILES"), QStringLiteral("TYPE=") + Eligibility),
              QStringLiteral("Elig A"));
    // The TYPE line must be found behind an unrelated one. Membership is tested here, not
    // equality, since the "Kept" profile has the same type and stays in the shared database.
    const QStringList Sync =
        Lookup(QStringLiteral("EDIPROFILES"), QStringLiteral("OTHER=1\r\nTYPE=") + DemoSync)
            .split(u',');
    EXPECT_TRUE(Sync.contains(QStringLiteral("Sync B")) &&
                !Sync.contains(QStringLiteral("Elig A")));
    // Pasted between quotes, this value would make the condition true for every row and return all
    // the names. Bound, it is one odd type ID that matches nothing.
    EXPECT_EQ(Lookup(QStringLiteral("EDIPROFILES"), QStringLiteral("TYPE=x' OR '1'='1")), QString())
        << "the value is bound";
    EXPECT_EQ(Lookup(QStringLiteral("Claim Profiles"), QStringLiteral("PB=T")),
              QStringLiteral("CMS-1500 Paper Claims,Standard Paper Claim"));
    EXPECT_EQ(Lookup(QStringLiteral("Claim Profiles"), QStringLiteral("PB=F")),
              QStringLiteral("Electronic Claims"));
}

TEST_F(EDIProfileServices, EachNetworkTypeIsOfferedItsOwnOutgoingFormats) {
    // Every type is offered these two, and a network type's own formats follow them, so each
    // expected list is this prefix plus an ending. Eligibility has no ending.
    const QString Common = QStringLiteral("HL7 ADT Demographics,X12 270 Eligibility Inquiry");
    const struct {
        QString Type;
        QString Formats;
    } Cases[] = {
        {EPrescribing, Common + QStringLiteral(",NCPDP SCRIPT NewRx,NCPDP SCRIPT Refill Response")},
        {MedicationHistory, Common + QStringLiteral(",NCPDP SCRIPT Medication History Request")},
        {PrescriptionBenefits, Common + QStringLiteral(",X12 270 Prescription Benefits Inquiry")},
        {Eligibility, Common},
    };
    auto S = Svc(*Admin);
    for (const auto &C : Cases)
        EXPECT_EQ(Pairs(*S->GetFormatList(false, true, C.Type)), C.Formats) << C.Type.toStdString();

    auto Options = S->GetFormatOptions(QStringLiteral("E5C1A7B20F3D4E6A9B8C7D6E5F4A3B01"), false);
    ASSERT_EQ(Options->Count(), 3);
    EXPECT_EQ(Options->GetItems(0)->ID(), QStringLiteral("SENDERID"));
    EXPECT_TRUE(Options->GetItems(0)->Required());
    EXPECT_EQ(Options->GetItems(1)->ParamType(), TZOLTParamCollItemTypeRO::pctChoiceRO);
    // The choices arrive as one string with a line break between them, here two choices.
    EXPECT_EQ(Options->GetItems(1)->ChoiceValues(), QStringLiteral("10.6\r\n2017071"));
}

TEST_F(EDIProfileServices, TheNetworkTypesTablesTakeWritesOnlyWithTheProfilesRights) {
    const QString ID = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA06");
    // The profile has one network type, yet the loop gives it a row in all three tables, so the
    // final check shows that Delete clears them whatever the profile's own type.
    AddProfile(*Admin, ID, QStringLiteral("Réseau"), EPrescribing);
    const QList<QPair<QString, Variant>> Key{{QStringLiteral("ID"), Variant(ID)}};
    for (const char *Table :
         {"EDIPROFILESEPRESCRIBE", "EDIPROFILESMEDHIST", "EDIPROFILESPRESCRIPTIONBENEFITS"}) {
        SCOPED_TRACE(Table);
        // A table name can't be a bound parameter, so it is put in as text from the literals
        // above. The profile ID stays bound.
        const QString Insert =
            QStringLiteral("INSERT INTO %1 (EDIPROFILEID) VALUES (:ID)").arg(QLatin1String(Table));
        // Counts the whole table, not just this profile's rows, so it relies on no other test
        // leaving rows in these tables.
        const QString Count = QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(Table));
        EXPECT_TRUE(ErrorOf([&] {
                        Execute(*FrontDesk, Insert, Key);
                    }).startsWith(QStringLiteral("EZOLTPermissionDenied")));
        EXPECT_EQ(Rows(Count), QStringList{"0"});
        // The same statement and key now succeed, which shows that the refusal above came from the
        // user's rights and not from the SQL.
        Execute(*Admin, Insert, Key);
        EXPECT_EQ(Rows(Count), QStringList{"1"});
    }
    // The type rows go with their profile.
    Svc(*Admin)->Delete(ID);
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM EDIPROFILESEPRESCRIBE) + (SELECT "
                                  "count(*) FROM EDIPROFILESMEDHIST) + (SELECT count(*) FROM "
                                  "EDIPROFILESPRESCRIPTIONBENEFITS)")),
              QStringList{"0"});
}

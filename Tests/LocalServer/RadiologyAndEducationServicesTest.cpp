// Radiology and patient education on KVLocalServer with clients that skip the windows: each table
// needs the right of its kind, an order goes and stays whole, an encounter's last education takes
// its task with it in one call, and the infobutton answers are the practice's hand-outs and links
// as well-formed XML whatever their texts hold.
#include "LocalServerFixture.h"
#include "LocalServerLogin.h"
#include "LocalServerSession.h"
#include "ServiceTableClient.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataStreamer.h"
#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RO/Proxy.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

using LocalServerLogin::Raised;
using LocalServerLogin::TSession;

// Calls the radiology and patient education services as the administrator and as the front desk,
// and checks in the database what each call left behind. The fixture seeds a small library, two
// encounters, hand-outs and a task; tests then go through the typed proxies of Radiology and
// Education or, for an order, through table updates built in SaveOrder. Refusals are read as the
// text that Raised returns, results with Count from the database or with Column from a streamed
// dataset. The ids here repeat literals in the seeding SQL, so the two must change together.
const QString Facility = QStringLiteral("F1000000000000000000000000000001");
// No seeded row has this id. SaveOrder creates the order under it on each call, so a test can save
// it again only if earlier attempts left nothing.
const QString Order = QStringLiteral("O1000000000000000000000000000001");
// The encounter of patient 7. The other seeded one, ending in 2, belongs to patient 8 and serves
// as the wrong encounter in the tests.
const QString Encounter = QStringLiteral("E1000000000000000000000000000001");

class RadiologyAndEducation : public TFrontDeskServicesTest {
protected:
    void SetUp() override {
        // The rows are chosen as pairs of cases: an inactive facility between two active ones, an
        // inactive hand-out P2 linked to the same code as the active P1 and P3, and texts with <,
        // & and ? that break XML or a link when they are not escaped. OE1 and OE2 are both given
        // in the first encounter, whose task is TK1, so the first removal leaves one education and
        // the second leaves none.
        Start({
            "INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERSTATUS) VALUES "
            "('E1000000000000000000000000000001', 7, 'N'), "
            "('E1000000000000000000000000000002', 8, 'N')",
            "INSERT INTO CHRADIOLOGYFACILITIES (RADIOLOGYFACILITYID, RADIOLOGYFACILITYNAME, "
            "RADIOLOGYFACILITYINACTIVE) VALUES ('F1000000000000000000000000000001', 'North "
            "Imaging', 'F'), ('F1000000000000000000000000000002', 'Old Imaging', 'T'), "
            "('F1000000000000000000000000000003', 'South Imaging', 'F')",
            "INSERT INTO CHRADIOLOGYTESTS (RADIOLOGYTESTID, RADIOLOGYTESTNAME) VALUES "
            "('T1', 'Chest X-ray'), ('T2', 'Knee MRI')",
            "INSERT INTO ChPatEdu (PATIENTEDUCATIONID, PATIENTEDUCATIONNAME, "
            "PATIENTEDUCATIONINACTIVE, PATIENTEDUCATIONLANG) VALUES ('P1', 'Diabetes <basics> & "
            "more', 'F', 'ENG'), ('P2', 'Old leaflet', 'T', 'ENG'), ('P3', 'Guia', 'F', "
            "'SPA')",
            "INSERT INTO CrossRef (CROSSREFERENCEID, LINKID1, LINKID2, LINKTYPE) VALUES "
            "('X1', 'P1', 'E11.9', 'D'), ('X2', 'P2', 'E11.9', 'D'), ('X3', 'P3', 'E11.9', 'D')",
            "INSERT INTO InfobuttonReferences (CODESYSTEM, CODE, TITLE, LINK, SUMMARY) VALUES "
            "('ICD10', 'E11.9', 'Sugar < 100?', 'https://example.org/a?b=1&c=2', '<p>Read "
            "&amp; learn</p>')",
            "INSERT INTO ChOrdEdu (ORDEREDUCATIONID, ENCOUNTERID, PATIENTEDUCATIONID, PATIENTID) "
            "VALUES ('OE1', 'E1000000000000000000000000000001', 'P1', 7), ('OE2', "
            "'E1000000000000000000000000000001', 'P3', 7)",
            "INSERT INTO Tasks (TASKID, TASKTYPE, USERID, DETAILID, TASKSTATUS) VALUES ('TK1', "
            "'CPE', 1, 'E1000000000000000000000000000001', 'O')",
        });
    }
    // The first row as text, which for a single column is just its value; a query without rows
    // gives an empty string. That also lets it read a name and not only a number.
    QString Count(const QString &Sql) { return Db.Rows(Sql).value(0); }
    // The proxy runs on the session's own message and channel, so the rights that count are those
    // of the user passed in.
    TInterfacePtr<IRadiologySvc> Radiology(TSession &Session) {
        return CoRadiologySvc::Create(Session.Message, Session.Channel);
    }
    TInterfacePtr<IPatientEducationSvc> Education(TSession &Session) {
        return CoPatientEducationSvc::Create(Session.Message, Session.Channel);
    }
    // A new order of the facility with its tests, in one update; what the call raised.
    QString SaveOrder(TSession &Session, const QString &OrderFacility, const QString &Encounter,
                      std::initializer_list<const char *> Tests) {
        // Two client tables, the order and its tests, each with its own adapter at first.
        TServiceTable Orders(Session, QStringLiteral("RadiologyOrderSvc"),
                             QStringLiteral("RadiologyOrderEditor"));
        TServiceTable Rows(Session, QStringLiteral("RadiologyOrderSvc"),
                           QStringLiteral("RadiologyTestsByOrder"));
        // Both tables must go to the same service object, because one ApplyUpdates call below
        // carries the changes of the two together.
        Rows.Adapter.SetRemoteService(&Orders.Service);
        // Opening is inside Raised as well, so a refusal may come from reading the tables or from
        // saving them; callers see one text for both.
        return Raised([&] {
            // For a new id this brings no rows, but it gives the tables their fields, which Append
            // and FieldByName need.
            Orders.Open(QStringLiteral("RADIOLOGYORDERID"), Order);
            Rows.Open(QStringLiteral("RADIOLOGYORDERID"), Order);
            Orders.Table.Append();
            const auto Put = [](TDataSet &Data, const char *Field, const Variant &Value) {
                Data.FieldByName(QLatin1String(Field))->SetValue(Value);
            };
            Put(Orders.Table, "RADIOLOGYORDERID", Variant(Order));
            // The patient is fixed at 7 whatever encounter is passed, which is how a caller
            // produces an order whose encounter is another patient's.
            Put(Orders.Table, "PATIENTID", Variant(7));
            Put(Orders.Table, "ENCOUNTERID", Variant(Encounter));
            Put(Orders.Table, "RADIOLOGYFACILITYID", Variant(OrderFacility));
            Put(Orders.Table, "STAT", Variant(QStringLiteral("F")));
            // Post only keeps the row in the client's table; the server sees nothing before
            // ApplyUpdates.
            Orders.Table.Post();
            int N = 0;
            for (const char *Test : Tests) {
                Rows.Table.Append();
                // The counter is raised first, so two tests get the ids R1 and R2.
                Put(Rows.Table, "RADIOLOGYORDERTESTID", Variant(QStringLiteral("R%1").arg(++N)));
                Put(Rows.Table, "RADIOLOGYORDERID", Variant(Order));
                // The id is sent unchecked, so an unknown one such as NOTEST reaches the server
                // and is judged there.
                Put(Rows.Table, "RADIOLOGYTESTID", Variant(QLatin1String(Test)));
                Rows.Table.Post();
            }
            // The order comes before its tests, whose rows refer to it by RADIOLOGYORDERID.
            Orders.Adapter.ApplyUpdates({&Orders.Table, &Rows.Table});
        });
    }
};

// Unpacks the first dataset of a streamed answer and returns one field of its rows in the order
// they arrived, so a comparison with a list checks the sorting as well as the contents.
QStringList Column(TROBinaryMemoryStream &Stream, const char *Field) {
    const TDAStreamReader Reader(Stream.Bytes());
    TDAMemDataTable Table;
    Table.LoadStreamedDataset(Reader.ReadDataset(Reader.DatasetNames().value(0)));
    QStringList Values;
    for (Table.First(); !Table.Eof(); Table.Next())
        Values << Table.FieldByName(QLatin1String(Field))->AsString();
    return Values;
}

} // namespace

TEST_F(RadiologyAndEducation, EachTableAndOperationNeedsTheRightOfItsKind) {
    // Level 1 is enough to open the facility table below but not to change or delete a facility,
    // nor to delete a hand-out.
    Grant("RADIOLOGYFACILITY", 1);
    Grant("RADIOLOGYORDER", -1);
    Grant("Patient Education", 1);
    TServiceTable Facilities(*FrontDesk, QStringLiteral("RadiologySvc"),
                             QStringLiteral("RadiologyFacilityEditor"));
    Facilities.Open(QStringLiteral("RADIOLOGYFACILITYID"), Facility);
    EXPECT_TRUE(Facilities.Update("RADIOLOGYFACILITYNAME", Variant(QStringLiteral("X")))
                    .contains("EZOLTPermissionDenied"));
    // This facility has no order and the hand-out P2 further down is given in no encounter, so
    // nothing but the right can be the reason for the refusal.
    EXPECT_TRUE(Raised([&] {
                    Radiology(*FrontDesk)
                        ->DeleteRadiologyFacility(
                            QStringLiteral("F1000000000000000000000000000003"));
                }).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(
        SaveOrder(*FrontDesk, Facility, Encounter, {"T1"}).contains("EZOLTPermissionDenied"));
    EXPECT_TRUE(Raised([&] {
                    Education(*FrontDesk)->DeletePatientEducation(QStringLiteral("P2"));
                }).contains("EZOLTPermissionDenied"));
    // A raised error alone does not show that nothing was written; the counts and the unchanged
    // name do.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHRADIOLOGYFACILITIES")),
              QStringLiteral("3"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGY")), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("SELECT RADIOLOGYFACILITYNAME FROM CHRADIOLOGYFACILITIES "
                                   "WHERE RADIOLOGYFACILITYID = '%1'")
                        .arg(Facility)),
              QStringLiteral("North Imaging"));
}

TEST_F(RadiologyAndEducation, AnOrderIsSavedAndDeletedWithItsTests) {
    // A facility that does not exist, or an encounter of another patient, is refused whole.
    EXPECT_TRUE(SaveOrder(*Admin, QStringLiteral("NOFACILITY"), Encounter, {"T1"})
                    .contains("The radiology facility is not in the library."));
    // The encounter exists but is patient 8's, while the order says patient 7.
    EXPECT_TRUE(
        SaveOrder(*Admin, Facility, QStringLiteral("E1000000000000000000000000000002"), {"T1"})
            .contains("An encounter's order is for the encounter's patient."));
    // T1 is valid and only the second test is unknown. The count of 0 below shows that T1 was not
    // kept without it.
    EXPECT_TRUE(SaveOrder(*Admin, Facility, Encounter, {"T1", "NOTEST"})
                    .contains("The radiology test is not in the library."));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGYTESTS")),
              QStringLiteral("0"));

    // The rest of the test works on this order, so a failure here ends it.
    ASSERT_EQ(SaveOrder(*Admin, Facility, Encounter, {"T1", "T2"}), QStringLiteral("no exception"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGYTESTS WHERE "
                                   "RADIOLOGYORDERID = '%1'")
                        .arg(Order)),
              QStringLiteral("2"));
    // The facility and the test are in use now.
    EXPECT_TRUE(Raised([&] {
                    Radiology(*Admin)->DeleteRadiologyFacility(Facility);
                }).contains("radiology orders name it"));
    EXPECT_TRUE(Raised([&] {
                    Radiology(*Admin)->DeleteRadiologyTest(QStringLiteral("T1"));
                }).contains("it has been ordered"));

    // The patient's tab reads it; the delete takes the tests along.
    TServiceTable Tab(*Admin, QStringLiteral("RadiologyOrderSvc"),
                      QStringLiteral("RadiologyOrdersByPatient"));
    // The order itself stores only the facility's id; the name read here is supplied by the
    // service. FieldByName reads the current row, which after opening is the patient's one order.
    Tab.Open(QStringLiteral("PATIENTID"), QStringLiteral("7"));
    EXPECT_EQ(Tab.Table.FieldByName(QStringLiteral("RADIOLOGYFACILITYNAME"))->AsString(),
              QStringLiteral("North Imaging"));
    EXPECT_EQ(Raised([&] {
                  CoRadiologyOrderSvc::Create(Admin->Message, Admin->Channel)
                      ->DeleteRadiologyOrder(Order);
              }),
              QStringLiteral("no exception"));
    // Tests and order are counted separately, because a delete of the order alone would leave test
    // rows that belong to nothing.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGYTESTS")),
              QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CHORDRADIOLOGY")), QStringLiteral("0"));
}

TEST_F(RadiologyAndEducation, TheManagersSearchByNameAndActiveStatus) {
    // An empty name does not filter. "imag" finds "Old Imaging", so the search ignores case and
    // matches inside the name. "zzz" matches nothing, yet ShowAll returns the three facilities,
    // which means it overrides the name.
    const struct {
        const char *Name;
        TZOLTManagerSearchActive Status;
        bool ShowAll;
        QStringList Found;
    } Cases[] = {
        {"", TZOLTManagerSearchActive::siActiveOnly, false, {"North Imaging", "South Imaging"}},
        {"imag", TZOLTManagerSearchActive::siInactiveOnly, false, {"Old Imaging"}},
        {"nor", TZOLTManagerSearchActive::siAll, false, {"North Imaging"}},
        {"zzz",
         TZOLTManagerSearchActive::siAll,
         true,
         {"North Imaging", "Old Imaging", "South Imaging"}},
    };
    for (const auto &C : Cases) {
        // A new search object for each case, so no setting carries over from the case before.
        TRadiologyFacilityManagerSearch Search;
        Search.SetShowAll(C.ShowAll);
        Search.SetRadiologyFacilityName(QLatin1String(C.Name));
        Search.SetActiveStatus(C.Status);
        auto Rows = Radiology(*Admin)->RadiologyFacilityManager(&Search);
        EXPECT_EQ(Column(*Rows, "RADIOLOGYFACILITYNAME"), C.Found) << C.Name;
    }
    TPatientEducationManagerSearch Search;
    Search.SetActiveStatus(TZOLTManagerSearchActive::siActiveOnly);
    auto Rows = Education(*Admin)->PatientEducationManager(&Search);
    // P1 and P2 are both in English, so a single "English" shows that the inactive P2 was left
    // out. The stored codes ENG and SPA come back as language names.
    EXPECT_EQ(Column(*Rows, "LANGUAGENAME"), QStringList({"English", "Spanish"}));
}

TEST_F(RadiologyAndEducation, TheLastEducationOfAnEncounterTakesItsTaskInTheSameCall) {
    auto S = Education(*Admin);
    // Another encounter's row is not removed through this one, and nothing is lost.
    EXPECT_TRUE(Raised([&] {
                    // OE1 belongs to the first encounter, so naming the second must be refused
                    // even though both ids exist.
                    S->RemovePatientEducation(QStringLiteral("OE1"),
                                              QStringLiteral("E1000000000000000000000000000002"));
                }).contains("not recorded for this encounter"));
    // The empty answer means that no task was removed: OE2 is still given in the encounter, so its
    // task has to stay.
    EXPECT_EQ(S->RemovePatientEducation(QStringLiteral("OE1"), Encounter), QString());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Tasks WHERE TASKTYPE = 'CPE'")),
              QStringLiteral("1"));
    // With the last education gone the call returns the id of the task it deleted, which tells the
    // client what to drop without a second request.
    EXPECT_EQ(S->RemovePatientEducation(QStringLiteral("OE2"), Encounter), QStringLiteral("TK1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM Tasks")), QStringLiteral("0"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM ChOrdEdu")), QStringLiteral("0"));
    // Given in no encounter any more, the hand-out goes with its links.
    EXPECT_EQ(Raised([&] { S->DeletePatientEducation(QStringLiteral("P1")); }),
              QStringLiteral("no exception"));
    // The link X1 pointed from P1 to a diagnosis code and would otherwise name a hand-out that is
    // gone.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CrossRef WHERE LINKID1 = 'P1'")),
              QStringLiteral("0"));
}

TEST_F(RadiologyAndEducation, AnEducationGivenInAnEncounterIsNotDeleted) {
    // OE1 from the seed still gives P1 in an encounter here, unlike in the test above, where it
    // was removed first.
    EXPECT_TRUE(Raised([&] {
                    Education(*Admin)->DeletePatientEducation(QStringLiteral("P1"));
                }).contains("it has been given in encounters"));
    // The link count shows that the refused delete did not take the links before it failed.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM CrossRef WHERE LINKID1 = 'P1'")),
              QStringLiteral("1"));
}

TEST_F(RadiologyAndEducation, TheInfobuttonFeedIsWellFormedWithTheActiveHandoutsAndTheLinks) {
    const QString XML = Education(*Admin)->GetInfoButtonXMLByProblem(
        TInfoButtonProblemCodeType::ropctICD10, QStringLiteral("E11.9"));
    QDomDocument Feed;
    // Parsing is the check for well-formed XML: one unescaped < or & from the stored texts makes
    // it fail. The feed is printed then, to show where.
    ASSERT_TRUE(Feed.setContent(XML)) << XML.toStdString();
    QStringList Titles, Links;
    // Walks only the direct children named entry, so the feed's own title and subtitle are not
    // collected.
    for (QDomElement Entry = Feed.documentElement().firstChildElement(QStringLiteral("entry"));
         !Entry.isNull(); Entry = Entry.nextSiblingElement(QStringLiteral("entry"))) {
        // The parser resolves the escapes, so the titles can be compared with the stored texts
        // character by character.
        Titles << Entry.firstChildElement(QStringLiteral("title")).text();
        // An entry without a link adds an empty string, which keeps both lists the same length and
        // in step.
        Links << Entry.firstChildElement(QStringLiteral("link")).attribute(QStringLiteral("href"));
    }
    // The inactive leaflet is left out; the texts come back as they were stored.
    EXPECT_EQ(Titles, QStringList({"Diabetes <basics> & more", "Guia", "Sugar < 100?"}));
    EXPECT_EQ(Links.last(), QStringLiteral("https://example.org/a?b=1&c=2"));
    // No seeded row holds this text; the service finds the description that goes with the code.
    EXPECT_EQ(Feed.documentElement().firstChildElement(QStringLiteral("subtitle")).text(),
              QStringLiteral("Type 2 diabetes mellitus without complications"));
    // A code nobody linked gives an empty feed, not an error.
    const QString None = Education(*Admin)->GetInfoButtonXMLByLabTest(QStringLiteral("0000-0"));
    // Loading replaces the earlier feed. It has to succeed before the next check means anything,
    // since a document that failed to parse has no entry either.
    ASSERT_TRUE(Feed.setContent(None));
    EXPECT_TRUE(Feed.documentElement().firstChildElement(QStringLiteral("entry")).isNull());
}

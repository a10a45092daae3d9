// The 837 claim writer against KVLocalServer: the minimal professional claim segment for
// segment, the control numbers and padding, the billing-provider grouping, the claim loop's
// mappings, the service lines and a dental claim, the validation messages, and the failures
// that leave no file.

#include "ANSI837TestSupport.h"

TEST_F(ANSI837Writer, TheMinimalClaimIsExactlyTheseSegments) {
    TdatClaimData Data;
    // The braces fill a claim row by position: doctor, patient, visit, and where given the place
    // of the policy in the patient's order and the location. Here doctor 4801 bills visit 48010 of
    // patient 4801.
    AddClaim(Data, {4801, 4801, 48010});
    TMsgSink *Sink = NewInterfaced<TMsgSink>();
    // Keep holds a reference for the whole test, because the messages are read from the sink after
    // Run has returned.
    TInterfacePtr<IEDIMsgs> Keep(Sink);
    const QStringList Segments = Run(Data, TProfile(), Sink);
    // Run puts the outcome into Error and any text shown to the user into Shown. The assertion
    // ends the test here, so a failed run is reported by its own text and not by a long list of
    // differing segments.
    ASSERT_EQ(Error, "no error") << Shown.toStdString()
                                 << (Sink->Msgs.empty() ? ""
                                                        : Sink->Msgs.back().Text.toStdString());
    // The # elements stand where the run's dates and times go, so the comparison doesn't depend on
    // the clock. Control number 42 takes three forms, each repeated by its closing segment:
    // 000000042 in ISA and IEA, 42 in GS and GE, 0042 in ST and SE. SE counts itself and ST: the
    // list has 33 segments, and without ISA, GS, GE and IEA 29 remain.
    const QStringList Expected = {
        "ISA*00*          *00*          *ZZ*KEL            *ZZ*CLEARHOUSE     *#*#*^*00501*"
        "000000042*1*P*:",
        "GS*HC*KEL*CLEARHOUSE*#*#*42*X*005010X222A1",
        "ST*837*0042*005010X222A1",
        "BHT*0019*00*42*#*#*CH",
        "NM1*41*2*SPRINGFIELD FAMILY PRACTICE*****46*KD1",
        "PER*IC*BILLING OFFICE*TE*5555550100",
        "NM1*40*2*CLEARING HOUSE*****46*CH01",
        "HL*1**20*1",
        "NM1*85*1*BRENNAN*NADIA*J**MD*XX*1588667638",
        "N3*100 MAIN STREET",
        "N4*SPRINGFIELD*IL*627010400",
        "REF*EI*371234567",
        "HL*2*1*22*0",
        "SBR*P*18**LAKESIDE HEALTH PLAN*****CI",
        "NM1*IL*1*ALVAREZ*MARCO****MI*LHP123456789",
        "N3*14 MAPLE STREET",
        "N4*SPRINGFIELD*IL*627040014",
        "DMG*D8*19780314*M",
        "NM1*PR*2*LAKESIDE HEALTH PLAN*****PI*LHP01",
        "N3*PO BOX 4000",
        "N4*PEORIA*IL*616014000",
        "CLM*4801*125***11:B:1*Y*A*Y*Y",
        "HI*ABK:J45909",
        "NM1*77*2*NORTH CLINIC",
        "N3*20 NORTH AVENUE",
        "N4*SPRINGFIELD*IL*62702",
        "LX*1",
        "SV1*HC:99213*125*UN*1***1",
        "DTP*472*D8*20250228",
        "REF*6R*480101",
        "SE*29*0042",
        "GE*1*42",
        "IEA*1*000000042",
    };
    EXPECT_EQ(Segments, Expected);
    // Mode 0600: the owner alone reads it.
    EXPECT_EQ(Permissions & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QDir::Hidden lists dot files too, so a temporary file left behind under a hidden name would
    // also fail this.
    EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"claim.837"});
    // The location's five-digit ZIP code is the one message.
    EXPECT_EQ(Sink->IDs(), (QList<int>{27}));
}

// Claims of one doctor, location and number type in a row share a 2000A; another location opens
// a new one. A dependent gets a 2000C under the subscriber's 2000B, and CLM02 adds up the lines.
TEST_F(ANSI837Writer, ClaimsShareABillingProviderUntilItsKeyChanges) {
    Person(4811, "Novak", "Ines");
    Person(4812, "Novak", "Pavel");
    // Pavel is covered as Ines's child.
    Exec(QStringLiteral("UPDATE PatIns SET PatientID = 4811 WHERE PatientInsuranceID = 4812"));
    // The link row's relationship decides whether the patient is the subscriber. With 'C' the
    // writer must open a dependent level, and PAT*19 below is the guide's code for a child.
    Exec(QStringLiteral(
        "UPDATE PatInsLi SET RelationshipToInsured = 'C' WHERE PatientInsuranceLinkID = 4812"));
    // Amounts are in ten-thousandths: 405050 is 40.505, which is written as 40.51, so half a cent
    // goes up here. With the default line of 125 the claim comes to 165.51.
    VisitOf(48110, 4811, {{1, 4801}}, {TLineSpec{}, TLineSpec{4801, 405050}});
    VisitOf(48120, 4812, {{1, 4801}}, {TLineSpec{}});
    VisitOf(48130, 4811, {{1, 4801}}, {TLineSpec{}}, "", 4801, 1);
    TdatClaimData Data;
    AddClaim(Data, {4801, 4811, 48110});
    AddClaim(Data, {4801, 4812, 48120});
    // The claim repeats the first one's doctor and patient and differs in location, so the
    // location alone must open the new billing level. The location has to match the one given to
    // VisitOf above.
    AddClaim(Data, {4801, 4811, 48130, 1, 1});
    const QStringList Segments = Run(Data, TProfile());
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    QStringList Levels;
    // The hierarchy and the claim totals are picked out, so this test stays unaffected by changes
    // to addresses or service lines.
    for (const QString &S : Segments)
        if (S.startsWith(u"HL*") || S.startsWith(u"CLM*") || S.startsWith(u"PAT*") ||
            S.startsWith(u"NM1*QC") || S.startsWith(u"SE*"))
            Levels << S;
    // HL01 counts on through the whole file, HL02 names the parent level and HL04 is 1 when a
    // child level follows. The dependent's HL*4 points at its subscriber HL*3, while HL*5 has no
    // parent because it starts a new billing provider. The same subscriber is written again for
    // the dependent's claim, since that level needs HL04 = 1 where HL*2 has 0.
    EXPECT_EQ(Levels, (QStringList{
                          "HL*1**20*1",
                          "HL*2*1*22*0",
                          "CLM*4811*165.51***11:B:1*Y*A*Y*Y",
                          "HL*3*1*22*1",
                          "HL*4*3*23*0",
                          "PAT*19",
                          "NM1*QC*1*NOVAK*PAVEL",
                          "CLM*4812*125***11:B:1*Y*A*Y*Y",
                          "HL*5**20*1",
                          "HL*6*5*22*0",
                          "CLM*4811*125***11:B:1*Y*A*Y*Y",
                          "SE*" + QString::number(Segments.size() - 4) + "*0042",
                      }));
    // The dependent's 2000B carries no address or demographics of the subscriber's own.
    const int Sub = int(Segments.indexOf(QStringLiteral("HL*3*1*22*1")));
    // SBR02 is empty because the patient isn't the subscriber; a patient's own policy has 18
    // there. Taking three segments in a row proves that no N3, N4 or DMG stands between the
    // subscriber's name and the payer.
    EXPECT_EQ(Segments.mid(Sub + 1, 3),
              (QStringList{"SBR*P***LAKESIDE HEALTH PLAN*****CI",
                           "NM1*IL*1*NOVAK*INES****MI*LHP123456789",
                           "NM1*PR*2*LAKESIDE HEALTH PLAN*****PI*LHP01"}));
    // Each line is written in whole cents, and the claim adds up what the lines say.
    EXPECT_TRUE(Segments.contains("SV1*HC:99213*40.51*UN*1***1"));
    // The main location is the office's own address: only the clinic's claims have a 2310C.
    // The cursor stays after the last row.
    EXPECT_EQ(Segments.filter(QStringLiteral("NM1*77*")).size(), 2);
    // The writer walks the claims dataset itself and doesn't restore its position, so a caller
    // that goes on using the dataset has to move the cursor.
    EXPECT_TRUE(Data.cdsClaims->Eof());
}

// A corrected claim, diagnoses packed in slot order with their code lists, pointers to the packed
// places (five flags give four, an empty slot none), a date range, and places of service that
// differ from the claim's.
TEST_F(ANSI837Writer, TheClaimAndLineMappings) {
    Person(4821, "Kaur", "Simran");
    // The pairs are slot and diagnosis code, with slots 2 and 5 left empty. Slots 1, 3, 4, 6 and 7
    // are packed into places 1 to 5, so a line's flags, which name slots, have to be translated
    // into places. The three charges are 100, 25 and 33.33, which gives the 158.33 in CLM02.
    VisitOf(48210, 4821, {{1, 4801}, {3, 4803}, {4, 4802}, {6, 4804}, {7, 4805}},
            {TLineSpec{4801, 1000000, {1, 3, 4, 6, 7}},
             TLineSpec{4801, 250000, {2, 3}, 11, "2025-02-24", "2025-02-28"},
             TLineSpec{4801, 333300, {7}, 22}},
            "OrigClaimNum = '123', ConditionRelatedTo = 'A', ConditionRelatedToState = 'TX', "
            "ConditionRelatedToDate = julianday('2025-02-20') - 2415018.5");
    TdatClaimData Data;
    TClaimRow Row{4801, 4821, 48210};
    // A corrected claim has frequency code 7 in place of 1 at the end of CLM05, and the payer's
    // original claim number follows in REF*F8.
    Row.Corrected = true;
    AddClaim(Data, Row);
    TMsgSink *Sink = NewInterfaced<TMsgSink>();
    TInterfacePtr<IEDIMsgs> Keep(Sink);
    const QStringList Segments = Run(Data, TProfile(), Sink);
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    // QStringList::indexOf compares a regular expression with the whole string, so the trailing .*
    // is needed to find a segment by its beginning. It gives -1 when nothing matches, which the
    // next assertion catches before the position is used.
    const int From = int(Segments.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
    ASSERT_GT(From, 0);
    // The qualifiers in HI follow the code list of each diagnosis: ABK for the principal one and
    // ABF for others in ICD-10, BF for another one in ICD-9. The accident state is the fourth
    // component of CLM11, hence the empty ones between AA and TX.
    EXPECT_EQ(Segments.mid(From, 5),
              (QStringList{"CLM*4821*158.33***11:B:7*Y*A*Y*Y**AA:::TX", "DTP*439*D8*20250220",
                           "REF*F8*123", "HI*ABK:J45909*BF:49390*ABF:E119*ABF:I10*ABF:R059",
                           "NM1*77*2*NORTH CLINIC"}))
        << Segments.mid(From).join(u'\n').toStdString();
    QStringList Lines;
    for (const QString &S : Segments)
        if (S.startsWith(u"SV1*") || S.startsWith(u"DTP*472"))
            Lines << S;
    // Line one flags slots 1, 3, 4, 6 and 7, which are places 1 to 5; SV107 takes four pointers,
    // so the fifth is dropped. Line two flags slots 2 and 3 and keeps place 2, where slot 3 went.
    // Line three flags slot 7, which is place 5. Place of service 22 is written because it differs
    // from the claim's 11; the other two lines leave that element empty.
    EXPECT_EQ(Lines, (QStringList{"SV1*HC:99213*100*UN*1***1:2:3:4", "DTP*472*D8*20250228",
                                  "SV1*HC:99213*25*UN*1***2", "DTP*472*RD8*20250224-20250228",
                                  "SV1*HC:99213*33.33*UN*1*22**5", "DTP*472*D8*20250228"}));
    // The second line's slot 2 holds no diagnosis: message 11, and no pointer to it.
    EXPECT_EQ(Sink->IDs(), (QList<int>{27, 11}));
}

// Dental mode: SV3 with the oral cavity, TOO with one component per surface, the claim's own
// DTP 472, and neither HI nor line dates.
TEST_F(ANSI837Writer, ADentalClaimWritesSV3AndItsToothSurfaces) {
    Person(4831, "Mendez", "Lucia");
    VisitOf(48310, 4831, {},
            {TLineSpec{4802,
                       950000,
                       {},
                       11,
                       "2025-02-28",
                       "2025-02-28",
                       "Tooth = '14', Surface = 'mod', OralCavity = '1'"}});
    // The visit itself must be dental as well as the program-wide switch set below.
    Exec(QStringLiteral("UPDATE Visits SET VisitType = 'D' WHERE VisitID = 48310"));
    TdatClaimData Data;
    AddClaim(Data, {4801, 4831, 48310});
    const bool Before = KelvaAppGlobals()->Dental;
    KelvaAppGlobals()->Dental = true;
    const QStringList Segments = Run(Data, TProfile());
    // The switch is global, so it is put back before the first assertion: a failing ASSERT returns
    // from the test at once and would leave later tests in dental mode.
    KelvaAppGlobals()->Dental = Before;
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int From = int(Segments.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
    ASSERT_GT(From, 0);
    // In a dental claim the service date stands at claim level, directly after CLM.
    EXPECT_EQ(Segments.mid(From, 2),
              (QStringList{"CLM*4831*95***11:B:1*Y*A*Y*Y", "DTP*472*D8*20250228"}));
    const int Line = int(Segments.indexOf(QStringLiteral("LX*1")));
    // Surface 'mod' becomes the components M:O:D and oral cavity '1' becomes 10. The place of
    // service 11 is written although it equals the claim's, unlike in SV1. REF*6R follows TOO
    // directly, which shows that the line has no DTP of its own.
    EXPECT_EQ(Segments.mid(Line, 4), (QStringList{"LX*1", "SV3*AD:D2391*95*11*10**1",
                                                  "TOO*JP*14*M:O:D", "REF*6R*483101"}));
    EXPECT_TRUE(Segments.contains("ST*837*0042*005010X224A2"));
    // The leading line break ties the search to the start of a segment, so an HI inside some other
    // value can't match.
    EXPECT_FALSE(Segments.join(u'\n').contains(QLatin1String("\nHI*")));
}

// Each message of the table comes from one defect, carries its record's "ID", and the segment
// with nothing to say is left out. The location's five-digit ZIP code (27) stands in every run.
TEST_F(ANSI837Writer, EachValidationMessageComesFromOneDefect) {
    const struct {
        int ID;
        // Profile entries are name=value settings handed to TProfile for this one run.
        std::initializer_list<const char *> Profile;
        // Run against the patient's own visit (%1 the patient, %2 the visit).
        std::initializer_list<const char *> Sql;
        // Some doctors bring the defect with them: the rows for messages 1, 17 and 29 use doctors
        // 4803, 4804 and 4802 and need no SQL.
        int DoctorID;
        // The ID the message must carry, with the same placeholders as the SQL; "%1" therefore
        // expects the patient made for that row. An empty text expects a message without a record,
        // except for message 4, which is handled in the loop.
        const char *RecordID;
        // A segment the defect leaves out ("" none).
        const char *Absent;
    } Cases[] = {
        {23, {"APPLICATIONSENDERSCODE="}, {}, 4801, "", ""},
        {24, {"APPLICATIONRECEIVERSCODE="}, {}, 4801, "", ""},
        {31, {"SUBMITTERNAME= "}, {}, 4801, "", ""},
        {33, {"SUBMITTERID="}, {}, 4801, "", ""},
        {30, {"EDICONTACTNAME="}, {}, 4801, "", ""},
        {32, {"EDICONTACTNAME=Billing"}, {}, 4801, "", ""},
        {34, {"EDICONTACTNAME=Springfield Family Practice"}, {}, 4801, "", ""},
        {35, {"EDICONTACTPHONE="}, {}, 4801, "", ""},
        {36, {"RECEIVERNAME="}, {}, 4801, "", ""},
        {37, {"RECEIVERID="}, {}, 4801, "", ""},
        {1, {}, {}, 4803, "4803", "REF*EI"},
        {17, {}, {}, 4804, "4804", ""},
        {29, {"REQUIRESTAXONOMY=T"}, {}, 4802, "", "PRV*"},
        {8, {"USENPI=B"}, {}, 4801, "4801", ""},
        {9,
         {},
         {"UPDATE PatIns SET ClaimIDNumber = '' WHERE PatientInsuranceID = %1"},
         4801,
         "%1",
         ""},
        {6,
         {},
         {"UPDATE Patients SET MailingAddressID = NULL WHERE PatientID = %1"},
         4801,
         "%1",
         "N3*14 MAPLE"},
        {22,
         {},
         {"UPDATE Patients SET BirthDate = NULL WHERE PatientID = %1"},
         4801,
         "%1",
         "DMG*D8"},
        {4, {}, {"UPDATE PatIns SET InsuranceID = 4801 WHERE 0"}, 4801, "", ""},
        {16,
         {},
         {"UPDATE Visits SET OrigClaimNum = '' WHERE VisitID = %2"},
         4801,
         "4801",
         "REF*F8"},
        {10,
         {},
         {"UPDATE Visits SET DiagnosisCodeID1 = NULL WHERE VisitID = %2"},
         4801,
         "%1",
         "HI*"},
        {11,
         {},
         {"UPDATE Treatmnt SET Diagnosis1 = 0, Diagnosis2 = 1 WHERE VisitID = %2"},
         4801,
         "%1",
         ""},
        {3, {}, {"UPDATE Visits SET FacilityID = 4801 WHERE VisitID = %2"}, 4801, "4801", "NM1*77"},
        {26, {}, {"UPDATE Visits SET FacilityID = 4802 WHERE VisitID = %2"}, 4801, "4802", ""},
        {20,
         {},
         {"UPDATE Trans SET LocationID = 4801 WHERE TransactionID = %2"},
         4801,
         "4801",
         "NM1*77"},
        {7, {}, {"UPDATE Visits SET ReferredByID = 4801 WHERE VisitID = %2"}, 4801, "4801", ""},
        {ANSI837Msgs::NoClaimedLine,
         {},
         {"UPDATE Treatmnt SET Claim = 'F' WHERE VisitID = %2"},
         4801,
         "%1",
         "LX*"},
        {ANSI837Msgs::ProcedureNotFound,
         {},
         {"UPDATE Treatmnt SET ProcedureCodeID = 999999 WHERE VisitID = %2"},
         4801,
         "%1",
         "SV1*HC:99213"},
    };
    // Patients are numbered from 4901 and a visit is ten times its patient, so the fifteenth row
    // (message 9) works on patient 4915 and visit 49150. The SQL changes that patient's or visit's
    // own rows, so one defect doesn't reach the next case.
    int PatientID = 4900;
    for (const auto &Case : Cases) {
        ++PatientID;
        const int VisitID = PatientID * 10;
        Person(PatientID, "Defect", "Case");
        VisitOf(VisitID, PatientID, {{1, 4801}}, {TLineSpec{}}, "", Case.DoctorID);
        // VisitOf is followed in the table by statements that use %2 as a TransactionID too: the
        // visit's transaction has the same number as the visit.
        const auto Fill = [&](const char *Text) {
            return QString::fromUtf8(Text)
                .replace(QLatin1String("%1"), QString::number(PatientID))
                .replace(QLatin1String("%2"), QString::number(VisitID));
        };
        for (const char *Sql : Case.Sql)
            Exec(Fill(Sql));
        TdatClaimData Data;
        TClaimRow Row{Case.DoctorID, PatientID, VisitID};
        // Message 16 is about a missing original claim number, which matters for a corrected claim
        // alone; the other rows stay original claims.
        Row.Corrected = Case.ID == 16;
        AddClaim(Data, Row);
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        TProfile Params(Case.Profile);
        // The defect for message 4 is made here: the patient's policy moves to insurance company
        // 4802, and that company is the record the message must name.
        if (Case.ID == 4) {
            Exec(Fill("UPDATE PatIns SET InsuranceID = 4802 WHERE PatientInsuranceID = %1"));
        }
        const QStringList Segments = Run(Data, Params, Sink);
        ASSERT_EQ(Error, "no error") << Case.ID << Shown.toStdString();
        QList<int> IDs = Sink->IDs();
        IDs.removeAll(27);
        // Two defects have a second message as a consequence. Insurance company 4802 also raises
        // 5, and a visit without a diagnosis leaves the line's pointer with nothing to point at,
        // which raises 11. These are taken out so that the comparison below can demand exactly one
        // message, raised once.
        if (Case.ID == 4)
            IDs.removeAll(5);
        if (Case.ID == 10)
            IDs.removeAll(11);
        EXPECT_EQ(IDs, QList<int>{Case.ID}) << Case.ID;
        for (const TMsg &M : Sink->Msgs)
            if (M.ID == Case.ID)
                EXPECT_EQ(M.RecordID, Fill(Case.RecordID).isEmpty() && Case.ID == 4
                                          ? QStringLiteral("4802")
                                          : Fill(Case.RecordID))
                    << Case.ID;
        // An empty text means that the defect removes no segment. The texts are prefixes long
        // enough to single one out: N3*14 MAPLE names the patient's street, while the payer's N3
        // must stay.
        if (*Case.Absent)
            for (const QString &S : Segments)
                EXPECT_FALSE(S.startsWith(QLatin1String(Case.Absent)))
                    << Case.ID << " " << S.toStdString();
        // A validation message doesn't stop the run: apart from the omitted segments the file is
        // still written in full.
        EXPECT_TRUE(Segments.size() > 20) << Case.ID;
    }
}

// A cancel, a payer that is gone and a name holding the element separator each stop the run:
// the text names the patient and visit, the caller gets the error, and no file is left, the
// temporary one included.
TEST_F(ANSI837Writer, AFailedRunLeavesNoFileAndSaysWhereItStopped) {
    // The last name holds an asterisk, the character that separates elements, so writing it would
    // shift everything after it in the segment.
    Person(4841, "Star*Name", "Eve");
    VisitOf(48410, 4841, {{1, 4801}}, {TLineSpec{}});
    Person(4842, "Gone", "Payer");
    VisitOf(48420, 4842, {{1, 4801}}, {TLineSpec{}});
    Exec(QStringLiteral("UPDATE PatIns SET InsuranceID = 999999 WHERE PatientInsuranceID = 4842"));
    // A finished file of an earlier run stays as it was.
    QFile Earlier(Folder.filePath(QStringLiteral("claim.837")));
    ASSERT_TRUE(Earlier.open(QIODevice::WriteOnly));
    Earlier.write("earlier");
    Earlier.close();
    const struct {
        int PatientID;
        bool Cancel;
        const char *Error;
    } Cases[] = {
        {4801, true, "EAbort: Operation aborted"},
        {4842, false, "Exception: Cannot find insurance company of patient insurance!"},
        {4841, false,
         "Exception: A value of the claims holds a character that separates the file's data; "
         "the validation lists where."},
    };
    for (const auto &Case : Cases) {
        TdatClaimData Data;
        AddClaim(Data, {4801, Case.PatientID, Case.PatientID * 10});
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        // The status callback asks for the cancel as soon as the writer first calls it. The other
        // cases pass an empty callback.
        const TZOLTStatusProc Cancel = [](int, const QString &, bool &Cancelled) {
            Cancelled = true;
        };
        // Shown is emptied so that the comparison below sees the text of this case alone.
        Shown.clear();
        Run(Data, TProfile(), Sink, Case.Cancel ? Cancel : TZOLTStatusProc());
        EXPECT_EQ(Error, Case.Error);
        // The text is shown for a cancel too, not just for errors, and it names the claim being
        // written when the run stopped.
        EXPECT_EQ(Shown, QStringLiteral("There was an unhandled exception while generating.\n"
                                        "Patient ID: %1\nVisit Date: 02/28/2025")
                             .arg(Case.PatientID));
        EXPECT_EQ(QDir(Folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"claim.837"});
        QFile Left(Folder.filePath(QStringLiteral("claim.837")));
        ASSERT_TRUE(Left.open(QIODevice::ReadOnly));
        EXPECT_EQ(Left.readAll(), "earlier");
        // The message about the separator must be the first in the sink. Its text may quote the
        // name as stored or in the upper case used in the file.
        if (Case.PatientID == 4841) {
            ASSERT_FALSE(Sink->Msgs.empty());
            EXPECT_EQ(Sink->Msgs.front().ID, ANSI837Msgs::ValueHoldsSeparator);
            EXPECT_TRUE(Sink->Msgs.front().Text.contains(QLatin1String("STAR*NAME")) ||
                        Sink->Msgs.front().Text.contains(QLatin1String("Star*Name")))
                << Sink->Msgs.front().Text.toStdString();
        }
    }
}

// The claim-level providers in their order, identified by NPI; a service facility at the billing
// provider's own address is left out, and an office with a physical address adds the pay-to loop.
TEST_F(ANSI837Writer, TheClaimLevelProvidersAndThePayToAddress) {
    Exec(QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, "
                        "LASTNAME, NPINUMBER) VALUES (4802, 4801, 'Ravi', 'Shah', '1234567893')"));
    Exec(QStringLiteral("INSERT INTO Facility (FACILITYID, FACILITYNAME, STREET, CITY, STATE, "
                        "ZIPCODE, NPINUMBER) VALUES (4803, 'Prairie Surgical', '7 Elm Road', "
                        "'Springfield', 'IL', '62703-1234', '1410203040')"));
    // This location has the address that the billing provider has in the file, which is what makes
    // the writer leave out the service facility for the second visit.
    Exec(QStringLiteral("INSERT INTO Locations (LOCATIONID, LOCATIONNAME, STREET, CITY, STATE, "
                        "ZIPCODE) VALUES (4802, 'Main Office', '100 Main Street', 'Springfield', "
                        "'IL', '62701-0400')"));
    Person(4851, "Okafor", "Chidi");
    // The two doctor numbers are the same but lead to different tables: ReferredByID finds the
    // ReferDoc row added above, SupervisingDoctorID the practice's own doctor 4802. The visit's
    // facility is written as the service facility instead of the visit's location.
    VisitOf(48510, 4851, {{1, 4801}}, {TLineSpec{}},
            "ReferredByID = 4802, SupervisingDoctorID = 4802, FacilityID = 4803");
    VisitOf(48520, 4851, {{1, 4801}}, {TLineSpec{}}, "", 4801, 4802);
    TdatClaimData Data;
    AddClaim(Data, {4801, 4851, 48510});
    AddClaim(Data, {4801, 4851, 48520, 1, 4802});
    // REQUIRES2310B brings in the rendering provider NM1*82, which the default profile leaves out
    // when it is the billing doctor, and REQUIRESTAXONOMY adds the PRV segments.
    const QStringList Segments = Run(Data, TProfile({"REQUIRES2310B=T", "REQUIRESTAXONOMY=T"}));
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int HI = int(Segments.indexOf(QStringLiteral("HI*ABK:J45909")));
    ASSERT_GT(HI, 0);
    // The slice starts two segments before HI to take in the admission date (435) and the
    // discharge date (096). After HI the order is referring, rendering with its taxonomy, service
    // facility and supervising provider.
    EXPECT_EQ(
        Segments.mid(HI - 2, 10),
        (QStringList{"DTP*435*D8*20250228", "DTP*096*D8*20250228", "HI*ABK:J45909",
                     "NM1*DN*1*SHAH*RAVI****XX*1234567893",
                     "NM1*82*1*BRENNAN*NADIA*J**MD*XX*1588667638", "PRV*PE*PXC*207Q00000X",
                     "NM1*77*2*PRAIRIE SURGICAL*****XX*1410203040", "N3*7 ELM ROAD",
                     "N4*SPRINGFIELD*IL*627031234", "NM1*DQ*1*HADDAD*OMAR****XX*1728394655"}));
    EXPECT_TRUE(Segments.contains("PRV*BI*PXC*207Q00000X"));
    // The second claim's location is the office itself.
    const int Second = int(Segments.lastIndexOf(QStringLiteral("HI*ABK:J45909")));
    // Both claims have the same HI, so the last one found belongs to the second claim. LX comes
    // straight after the rendering provider, which shows that no service facility was written
    // between them.
    EXPECT_EQ(Segments.mid(Second + 1, 4),
              (QStringList{"NM1*82*1*BRENNAN*NADIA*J**MD*XX*1588667638", "PRV*PE*PXC*207Q00000X",
                           "LX*1", "SV1*HC:99213*125*UN*1***1"}));

    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = '12 Clinic Way', PHYSICALCITY = "
                        "'Springfield', PHYSICALSTATE = 'IL', PHYSICALZIPCODE = '627019999'"));
    TdatClaimData One;
    AddClaim(One, {4801, 4851, 48520, 1, 4802});
    const QStringList WithPayTo = Run(One, TProfile());
    // The office row is put back before the assertions, since a failing ASSERT would leave the
    // test with the physical address still set.
    Exec(QStringLiteral("UPDATE Office SET PHYSICALSTREET = NULL, PHYSICALCITY = NULL, "
                        "PHYSICALSTATE = NULL, PHYSICALZIPCODE = NULL"));
    ASSERT_EQ(Error, "no error") << Shown.toStdString();
    const int Billing = int(WithPayTo.indexOf(QStringLiteral("HL*1**20*1")));
    // With a physical address the billing provider moves there, and the mailing address, until now
    // its N3 and N4, goes into the pay-to loop NM1*87.
    EXPECT_EQ(WithPayTo.mid(Billing + 1, 7),
              (QStringList{"NM1*85*1*BRENNAN*NADIA*J**MD*XX*1588667638", "N3*12 CLINIC WAY",
                           "N4*SPRINGFIELD*IL*627019999", "REF*EI*371234567", "NM1*87*2",
                           "N3*100 MAIN STREET", "N4*SPRINGFIELD*IL*627010400"}));
    // The office's mailing address is no longer the billing provider's: the location is written.
    EXPECT_TRUE(WithPayTo.contains("NM1*77*2*MAIN OFFICE"));
}

// The demo practice's ready claims, written as the workshop writes them - the professional file
// and, in dental mode, the dental one - pass the guide check, read back through the X12 reader of
// another implementation, and leave no validation message.
TEST_F(ANSI837Writer, DemoClaimFilesPassTheGuideCheck) {
    for (const bool Dental : {false, true}) {
        TdatClaimData All;
        All.GetClaims();
        // The tests' own patients are numbered from 4801, so the limit keeps them out. Transaction
        // 4691 goes into the dental pass and is left out of the professional one.
        All.cdsClaims->SetFilter(QStringLiteral("PatientID < 4800 AND LinkedTransactionID %1 4691")
                                     .arg(Dental ? QLatin1String("=") : QLatin1String("<>")));
        All.cdsClaims->SetFiltered(true);
        TdatClaimData Demo;
        Demo.CopyFrom(All);
        // An empty selection would let the checks below pass with nothing to check.
        ASSERT_GT(Demo.cdsClaims->RecordCount(), 0) << Dental;
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        const bool Before = KelvaAppGlobals()->Dental;
        KelvaAppGlobals()->Dental = Dental;
        const QStringList Segments =
            Run(Demo, TProfile({"REQUIRES2310B=T", "REQUIRESTAXONOMY=T"}), Sink);
        KelvaAppGlobals()->Dental = Before;
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        for (const TMsg &M : Sink->Msgs)
            ADD_FAILURE() << M.ID << " " << M.Text.toStdString();
        const QStringList Errors = GuideErrors(Segments, Dental);
        EXPECT_EQ(Errors, QStringList()) << Segments.join(u'\n').toStdString();
        if (Dental)
            EXPECT_TRUE(Segments.contains("TOO*JP*14*M:O:D"));
        else
            EXPECT_GE(Segments.filter(QRegularExpression(QStringLiteral("^CLM\\*"))).size(), 2);
        // The checker itself finds a sum that disagrees and a level that names no parent.
        QStringList Broken = Segments;
        const int CLM = int(Broken.indexOf(QRegularExpression(QStringLiteral("CLM\\*.*"))));
        // There is one capture group, so \1999 is read as group 1 followed by 999: CLM*4811*125
        // would become CLM*4811*999, a total that the lines don't add up to.
        Broken[CLM].replace(QRegularExpression(QStringLiteral("^(CLM\\*[^*]*\\*)[^*]*")),
                            QStringLiteral("\\1999"));
        const int HL = int(Broken.indexOf(QStringLiteral("HL*2*1*22*0")));
        // Level 2 now names parent 9 instead of 1. If the first subscriber has a dependent, its HL
        // ends in 1 and this text isn't found; then the wrong total is the one error to expect.
        if (HL > 0)
            Broken[HL] = QStringLiteral("HL*2*9*22*0");
        EXPECT_GE(GuideErrors(Broken, Dental).size(), HL > 0 ? 2 : 1);
        const QString File = Folder.filePath(QStringLiteral("claim.837"));
        // The outside checks read the file on disk, not the list in memory. The number expected
        // after "ok" is the count from ST to SE, without the four envelope segments.
        if (HaveNodeX12())
            EXPECT_EQ(NodeX12Check(File), QStringLiteral("ok %1").arg(Segments.size() - 4));
        else
            std::cout << "node-x12 is not installed (scripts/setup); its check is skipped\n";
        if (!HaveX12Reader())
            continue;
        const QStringList Read = ReaderLoops(File);
        QStringList ReadSegments;
        for (const QString &Line : Read)
            ReadSegments << Line.section(u'\t', 1);
        // The reader must give back the same segments in the same order, so nothing is lost or
        // split differently on the way through the file.
        EXPECT_EQ(ReadSegments, Segments);
        // Each segment is read in its own loop.
        const std::pair<const char *, const char *> Homes[] = {
            {"NM1*41", "1000A"},  {"NM1*40", "1000B"},  {"NM1*85", "2010AA"}, {"REF*EI", "2010AA"},
            {"SBR*", "2000B"},    {"NM1*IL", "2010BA"}, {"NM1*PR", "2010BB"}, {"PAT*", "2000C"},
            {"NM1*QC", "2010CA"}, {"CLM*", "2300"},     {"HI*", "2300"},      {"NM1*82", "2310B"},
            {"PRV*PE", "2310B"},  {"LX*", "2400"},      {"SV1*", "2400"},     {"SV3*", "2400"},
            {"TOO*", "2400"},     {"REF*6R", "2400"},   {"SE*", "SE"}};
        // A line is the loop's name, a tab and the segment. N3, N4 and DTP aren't in the table
        // because they occur in several loops, and a prefix alone can't tell which one is right.
        for (const QString &Line : Read)
            for (const auto &[Prefix, Loop] : Homes)
                if (Line.section(u'\t', 1).startsWith(QLatin1String(Prefix)))
                    EXPECT_EQ(Line.section(u'\t', 0, 0), QLatin1String(Loop)) << Line.toStdString();
    }
}

// NPI and legacy identifiers with the group number: 2010AA names the group NPI, keeps REF EI,
// and a legacy number only of a kind the 5010 guide lets 2010AA carry.
TEST_F(ANSI837Writer, TheBillingProvidersLegacyNumberGoesOnlyWhereTheGuideTakesIt) {
    Exec(QStringLiteral("INSERT INTO ProvNumT (PROVIDERNUMBERTYPEID, PROVIDERNUMBERTYPENAME, "
                        "IDENTIFIERTYPE) VALUES (4801, 'State License', '0B')"));
    // Both rows have a personal and a group number, all different, so the file shows which one was
    // taken: LG444 must appear, not L333.
    Exec(QStringLiteral("INSERT INTO ProvNum (PROVIDERNUMBERID, PROVIDERNUMBERTYPEID, DOCTORID, "
                        "LOCATIONID, PROVIDERNUMBER, GROUPNUMBER) VALUES (4801, 2, 4801, 2, "
                        "'M111', 'MG222'), (4802, 4801, 4801, 2, 'L333', 'LG444')"));
    // The payer's number type selects the ProvNum row. Type 4801 has the qualifier 0B and gives
    // REF*0B*LG444; for type 2 a number exists as well, yet no REF may be written for it.
    const struct {
        int NumberType;
        const char *Legacy;
    } Cases[] = {{4801, "REF*0B*LG444"}, {2, nullptr}};
    for (const auto &Case : Cases) {
        Exec(QStringLiteral("UPDATE InsComp SET EMCPROVIDERNUMBERTYPEID = %1 WHERE INSURANCEID = "
                            "4801")
                 .arg(Case.NumberType));
        TdatClaimData Data;
        AddClaim(Data, {4801, 4801, 48010});
        const QStringList Segments = Run(Data, TProfile({"USENPI=B", "IDFOR2010AA=T"}));
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        const int At = int(Segments.indexOf(QStringLiteral("HL*1**20*1")));
        QStringList Expected{"NM1*85*1*BRENNAN*NADIA*J**MD*XX*1410203040", "N3*100 MAIN STREET",
                             "N4*SPRINGFIELD*IL*627010400", "REF*EI*371234567"};
        if (Case.Legacy)
            Expected << QLatin1String(Case.Legacy);
        // The subscriber's HL closes the expected list, so a further REF after REF*EI fails the
        // comparison even when no legacy number is expected.
        Expected << QStringLiteral("HL*2*1*22*0");
        EXPECT_EQ(Segments.mid(At + 1, int(Expected.size())), Expected) << Case.NumberType;
    }
    // The payer gets its number type 2 back, because the loop changed a row that other tests use
    // too.
    Exec(QStringLiteral("UPDATE InsComp SET EMCPROVIDERNUMBERTYPEID = 2 WHERE INSURANCEID = 4801"));
}

// A Medicare payer billed second says why it is second: SBR05 carries the payer's MSP type
// code, and without one the claim is written with message 15 naming that payer.
TEST_F(ANSI837Writer, AMedicareSecondaryClaimNeedsItsMSPCode) {
    Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
                        "CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES "
                        "(4803, 'Medicare Part B', 'C', 4801, 2, 4801)"));
    Exec(QStringLiteral("INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) "
                        "VALUES (4803, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'MCR01')"));
    Person(4861, "Weber", "Hanna");
    Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                        "ClaimIDNumber, AcceptAssignment) VALUES (48611, 4861, 4803, "
                        "'1EG4TE5MK73', 'T')"));
    // OrderID 2 makes this the patient's second policy, next to the one that Person creates. The
    // claim row below asks for it with its fourth value, 2, and SBR01 becomes S.
    Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                        "PatientInsuranceID, OrderID, RelationshipToInsured) VALUES (48611, 4861, "
                        "48611, 2, 'S')"));
    VisitOf(48610, 4861, {{1, 4801}}, {TLineSpec{}});
    const struct {
        const char *MSP;
        const char *SBR;
        QList<int> IDs;
    } Cases[] = {
        {"", "SBR*S*18*******MB", {15, 27}},
        {"12", "SBR*S*18***12****MB", {27}},
    };
    for (const auto &Case : Cases) {
        Exec(QStringLiteral("UPDATE InsComp SET INSURANCETYPECODEMSP = '%1' WHERE INSURANCEID = "
                            "4803")
                 .arg(QLatin1String(Case.MSP)));
        TdatClaimData Data;
        AddClaim(Data, {4801, 4861, 48610, 2});
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        const QStringList Segments = Run(Data, TProfile(), Sink);
        ASSERT_EQ(Error, "no error") << Shown.toStdString();
        const int At = int(Segments.indexOf(QStringLiteral("HL*2*1*22*0")));
        ASSERT_GT(At, 0);
        EXPECT_EQ(Segments.mid(At + 1, 2),
                  (QStringList{QLatin1String(Case.SBR), "NM1*IL*1*WEBER*HANNA****MI*1EG4TE5MK73"}))
            << Case.MSP;
        EXPECT_TRUE(Segments.contains("NM1*PR*2*MEDICARE PART B*****PI*MCR01")) << Case.MSP;
        // The comparison includes the order: 15 arises at the subscriber level, before the claim's
        // service location raises 27.
        EXPECT_EQ(Sink->IDs(), Case.IDs) << Case.MSP;
        for (const TMsg &M : Sink->Msgs)
            if (M.ID == 15) {
                // The record is the insurance company and not the patient, since the missing code
                // has to be entered there.
                EXPECT_EQ(M.RecordID, QStringLiteral("4803"));
                EXPECT_EQ(M.Text, QStringLiteral("The Insurance Type Code MSP is blank for "
                                                 "insurance: Medicare Part B"));
            }
    }
}

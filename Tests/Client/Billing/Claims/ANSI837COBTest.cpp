// The 837's coordination of benefits against KVLocalServer: the other subscribers' loops, what
// the payers before the claim's own paid and adjusted (per payer, from its own payments), the
// guide's balances of those figures and their messages, and the demo practice's secondary and
// tertiary claims through both guide checks.

#include "ANSI837TestSupport.h"

#include "uClaimDataObj.h"

#include "uZOLTEDIViewer.h"
#include "uZOLTEDIViewerFrame.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <vector>

namespace {

// One row of PayInsAdj. Line is the id of the charge line (LINKEDSUBTRANSACTIONID), Group and Code
// go out in the CAS segment, and Amount is in ten-thousandths, so 100000 is written as 10.
struct TAdj {
    int Line;
    const char *Group;
    const char *Code;
    qint64 Amount;
};

// One insurance payment's distribution on a visit: what it paid and wrote off per line (in
// ten-thousandths, positive) and the adjustment codes recorded with it (line 0: the claim's).
struct TPaySpec {
    // Ids are spaced by the caller: Pay takes ID for the payment and ID + 1 for its write-off's
    // transaction, hence 4921 and then 4923. Visit is the TransactionID of the visit paid on.
    int ID;
    int Visit;
    // "C" with an InsComp id in PaidByID for a company's payment, or "G" with an InsGroup id. A
    // group's payment counts for its member company: 4901's is reported under Valley Mutual's
    // VM001.
    const char *PaidBy;
    int PaidByID;
    const char *Date;
    // The check's date, which the file gives as the DTP*573 date in place of the posting date in
    // Date. An empty string is stored as NULL; a null pointer is not allowed, as Pay dereferences
    // it.
    const char *Check;
    std::vector<std::pair<int, qint64>> Lines;
    std::vector<std::pair<int, qint64>> WriteOffs = {};
    std::vector<TAdj> Adj = {};
};

} // namespace

class ANSI837COB : public ANSI837Writer {
protected:
    static void SetUpTestSuite() {
        // Must come first: the companies below refer to address and collection 4801, which this
        // function does not insert.
        ANSI837Writer::SetUpTestSuite();
        Exec(QStringLiteral("INSERT INTO InsGroup (INSURANCEGROUPID, INSURANCEGROUPNAME) VALUES "
                            "(4901, 'Valley Group')"));
        // Each company serves a case: 4902 is Medicare, 4903 belongs to group 4901 so that a group
        // payment can be matched to it, and 4904 is the payer without an ID.
        Exec(QStringLiteral(
            "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, "
            "INSURANCETYPECODEMSP, CLAIMADDRESSID, EMCPROVIDERNUMBERTYPEID, "
            "EMCPOSCODECOLLECTIONID, INSURANCEGROUPID) VALUES (4902, 'Medicare Part B', 'C', "
            "'12', 4801, 2, 4801, NULL), (4903, 'Valley Mutual', 'F', '', 4801, 2, 4801, 4901), "
            "(4904, 'Nopayor Health', 'F', '', 4801, 2, 4801, NULL)"));
        // 4904 is left out on purpose of the cases: a row for it here would give it a payor ID and
        // break the "no payor ID" case.
        Exec(QStringLiteral("INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) "
                            "VALUES (4902, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'MCR01'), (4903, "
                            "'5D8A2C71E0B34F6A9C1D2E3F40516273', 'VM001')"));
    }

    // Another policy of the patient's period: PatIns PolicyID held by Insured, at Order.
    static void Cover(int PatientID, int PolicyID, int Insured, int InsuranceID, int Order,
                      const char *Relationship = "S") {
        // The policy's PatientID is the insured, who may be someone other than the patient
        // covered. PolicyID also makes the member number, so policy 49112 gets 'M49112'.
        Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                            "ClaimIDNumber, AcceptAssignment) VALUES (%1, %2, %3, 'M%1', 'T')")
                 .arg(PolicyID)
                 .arg(Insured)
                 .arg(InsuranceID));
        // The link ties the policy to the patient's insurance period, whose id is taken to be the
        // patient's own. Order 2 makes it the secondary and 3 the tertiary; PolicyID serves as the
        // link's id too, so one policy can be linked once.
        Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                            "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                            "RelationshipToInsured) VALUES (%1, %2, %1, %3, '%4')")
                 .arg(PolicyID)
                 .arg(PatientID)
                 .arg(Order)
                 .arg(QLatin1String(Relationship)));
    }

    // Records a payment as the rows a posting consists of: Payments, its transaction with one
    // SubTrans row per line, an optional write-off with its own transaction, and the adjustment
    // codes. The visit must already exist.
    static void Pay(const TPaySpec &S) {
        qint64 Total = 0;
        for (const auto &[Line, Amount] : S.Lines)
            Total += Amount;
        // PaymentAmount is the positive sum of the lines, while the transactions below store the
        // same money negated.
        Exec(QStringLiteral("INSERT INTO Payments (PaymentID, PaymentDate, PaymentType, "
                            "PaymentCheckDate, PaymentAmount, PaidBy, PaidByID) VALUES (%1, %2, "
                            "'I', %3, %4, '%5', %6)")
                 .arg(S.ID)
                 .arg(Day(S.Date), *S.Check ? Day(S.Check) : QStringLiteral("NULL"))
                 .arg(Total)
                 .arg(QLatin1String(S.PaidBy))
                 .arg(S.PaidByID));
        // PatientID is copied from the visit's own transaction by the SELECT. With no such visit
        // the SELECT yields no row, so nothing is inserted and no SQL error points to it.
        const auto Trans = [&S](int ID, const char *Type, int Detail, qint64 Amount) {
            Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                                "TransactionDate, LinkedTransactionID, DetailID, "
                                "TransactionAmount, PostStatus) SELECT %1, '%2', PatientID, %3, "
                                "%4, %5, %6, 'P' FROM Trans WHERE TransactionID = %4")
                     .arg(ID)
                     .arg(QLatin1String(Type), Day(S.Date))
                     .arg(S.Visit)
                     .arg(Detail)
                     .arg(-Amount));
        };
        // Line is the charge line's SubTransactionID, which ties the amount to a service line. A
        // payment of 60.00 is stored as -600000.
        const auto Sub = [](int ID, int Trans, const char *Type, int Line, qint64 Amount) {
            Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                "TransactionType, LinkedSubTransactionID, SubTransactionAmount) "
                                "VALUES (%1, %2, '%3', %4, %5)")
                     .arg(ID)
                     .arg(Trans)
                     .arg(QLatin1String(Type))
                     .arg(Line)
                     .arg(-Amount));
        };
        Trans(S.ID, "P", S.ID, Total);
        // k runs on from the payments into the write-offs, so their SubTrans ids stay distinct:
        // payment 4911 with one of each gets 49110 and 49111. More than ten rows would run into
        // the ids of payment 4912.
        int k = 0;
        for (const auto &[Line, Amount] : S.Lines)
            Sub(S.ID * 10 + k++, S.ID, "P", Line, Amount);
        // Without write-offs no WriteOff, "W" transaction or PayDTail row is made, as most
        // payments here want.
        if (!S.WriteOffs.empty()) {
            qint64 Off = 0;
            for (const auto &[Line, Amount] : S.WriteOffs)
                Off += Amount;
            Exec(QStringLiteral("INSERT INTO WriteOff (WriteOffID, WriteOffType) VALUES (%1, 'I')")
                     .arg(S.ID));
            Trans(S.ID + 1, "W", S.ID, Off);
            for (const auto &[Line, Amount] : S.WriteOffs)
                Sub(S.ID * 10 + k++, S.ID + 1, "W", Line, Amount);
            // Links the payment's transaction to the write-off's, 4911 to 4912, so that the two
            // can be found as one posting.
            Exec(QStringLiteral("INSERT INTO PayDTail (PaymentID, TransactionID, "
                                "LinkedWriteOffID) VALUES (%1, %1, %2)")
                     .arg(S.ID)
                     .arg(S.ID + 1));
        }
        // The codes hang on the payment's transaction, not the write-off's, and keep their
        // positive sign. They are independent of WriteOffs: an amount written off without a code
        // here gives no CAS segment.
        for (const TAdj &A : S.Adj)
            Exec(QStringLiteral("INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                                "TRANSACTIONID, LINKEDSUBTRANSACTIONID, ADJUSTMENTCODE, "
                                "ADJUSTMENTAMOUNT) VALUES (lower(hex(randomblob(16))), '%1', %2, "
                                "%3, '%4', %5)")
                     .arg(QLatin1String(A.Group))
                     .arg(S.ID)
                     .arg(A.Line)
                     .arg(QLatin1String(A.Code))
                     .arg(A.Amount));
    }

    // The segments from the first that starts with From up to (not including) the next that
    // starts with To.
    static QStringList Between(const QStringList &Segments, const char *From, const char *To) {
        // Stays empty when From does not occur; when To does not follow, the result runs to the
        // end of the file.
        QStringList Result;
        bool In = false;
        for (const QString &S : Segments) {
            // Tested before In is set, so the segment that opens the range cannot also end it. The
            // break leaves out later ranges that start with From.
            if (In && S.startsWith(QLatin1String(To)))
                break;
            In = In || S.startsWith(QLatin1String(From));
            if (In)
                Result << S;
        }
        return Result;
    }

    // What one run gave: the file's segments, the message ids without 27, and the messages with
    // their texts, 27 included.
    struct TWritten {
        QStringList Segments;
        QList<int> IDs;
        std::vector<TMsg> Msgs;
    };
    // Writes one visit's claim to the payer at Order (1 primary, 2 secondary, 3 tertiary) and
    // returns the file with its messages. Extra replaces the default SECINFOPOS=B, so a caller
    // that passes other settings names the position itself.
    TWritten Write(int PatientID, int Visit, int Order,
                   std::initializer_list<const char *> Extra = {"SECINFOPOS=B"}) {
        TdatClaimData Data;
        AddClaim(Data, {4801, PatientID, Visit, Order});
        // Sink is a plain pointer that is read after Run; Keep holds the interface for the rest of
        // the function.
        TMsgSink *Sink = NewInterfaced<TMsgSink>();
        TInterfacePtr<IEDIMsgs> Keep(Sink);
        TProfile Profile(Extra);
        Profile.SetValues(QStringLiteral("ONLYPRIMARY"), QStringLiteral("F"));
        TWritten W;
        W.Segments = Run(Data, Profile, Sink);
        EXPECT_EQ(Error, "no error") << Shown.toStdString();
        // The test location's five-digit ZIP code (27) aside; a list left untouched when none
        // is left, as an empty one compares equal only so in this Qt.
        for (const TMsg &M : Sink->Msgs)
            if (M.ID != 27)
                W.IDs << M.ID;
        W.Msgs = Sink->Msgs;
        return W;
    }
};

// 100.00 charged, the primary paid 60.00, wrote off 30.00 and left PR 1 10.00, Medicare second:
// the file repeats those figures and the line's balance is 30.00 short until CO 45 30.00 is
// recorded; then both guide checks re-add the three balances and agree.
TEST_F(ANSI837COB, ThePrimarysFiguresAndTheirBalance) {
    Person(4911, "Quinn", "Ada");
    Cover(4911, 49112, 4911, 4902, 2, "L");
    VisitOf(49110, 4911, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    // The 30.00 is given as a write-off without an adjustment code, which is what leaves the line
    // short: 60 paid and PR 1 10 explain 70 of the 100.
    Pay({4911,
         49110,
         "C",
         4801,
         "2025-03-10",
         "2025-03-07",
         {{491101, 600000}},
         {{491101, 300000}},
         {{491101, "PR", "1", 100000}}});

    TWritten W = Write(4911, 49110, 2);
    EXPECT_EQ(Between(W.Segments, "SBR*P", "NM1*IL"),
              (QStringList{"SBR*P*18**LAKESIDE HEALTH PLAN*****CI", "AMT*D*60", "OI***Y***Y"}));
    // The 573 date is the check's, 03/07, not the posting's, 03/10. CN1 carries 70, which is the
    // charge less the 30 written off and equally the 60 paid plus the 10 left to the patient.
    EXPECT_EQ(Between(W.Segments, "LX*1", "SE*"),
              (QStringList{"LX*1", "SV1*HC:99213*100*UN*1***1", "DTP*472*D8*20250228", "CN1*09*70",
                           "REF*6R*491101", "SVD*LHP01*60*HC:99213**1", "CAS*PR*1*10",
                           "DTP*573*D8*20250307"}));
    // With one line on the claim, the line's gap is the claim's gap too, so both messages are
    // raised.
    EXPECT_EQ(W.IDs, (QList<int>{ANSI837Msgs::LineOutOfBalance, ANSI837Msgs::ClaimOutOfBalance}));
    for (const TMsg &M : W.Msgs)
        if (M.ID == ANSI837Msgs::LineOutOfBalance)
            EXPECT_EQ(M.Text, QStringLiteral("A line's charge of 100 is not Lakeside Health Plan's "
                                             "paid amount 60 and adjustments 10 (off by 30): 4911 "
                                             "- Quinn, Ada - Visit: 02/28/2025"));
    // The guide check finds the imbalance from the segments alone, apart from the writer's own
    // messages.
    EXPECT_FALSE(GuideErrors(W.Segments, false).isEmpty());
    // What the paper form's amount paid reads: the payment rows alone.
    EXPECT_EQ(TdatClaimDataObj::AmountPaidOnLines({491101}), Currency(60));

    // Added to the existing payment 4911 with a literal id, not through Pay, which would post a
    // second payment. Now 60 + 10 + 30 = 100.
    Exec(QStringLiteral("INSERT INTO PayInsAdj (INSURANCEADJUSTMENTCODEID, GROUPCODE, "
                        "TRANSACTIONID, LINKEDSUBTRANSACTIONID, ADJUSTMENTCODE, ADJUSTMENTAMOUNT) "
                        "VALUES ('49110000000000000000000000000045', 'CO', 4911, 491101, '45', "
                        "300000)"));
    W = Write(4911, 49110, 2);
    // front() is evaluated only when the check fails, and then there is at least one message to
    // show.
    EXPECT_TRUE(W.IDs.isEmpty()) << W.Msgs.front().Text.toStdString();
    EXPECT_TRUE(W.Segments.contains("CAS*CO*45*30"));
    EXPECT_EQ(GuideErrors(W.Segments, false), QStringList());
    // The outside checker runs just where it is installed. Its count leaves out the four envelope
    // segments ISA, GS, GE and IEA.
    if (HaveNodeX12())
        EXPECT_EQ(NodeX12Check(Folder.filePath(QStringLiteral("claim.837"))),
                  QStringLiteral("ok %1").arg(W.Segments.size() - 4));
}

// Payment histories, each with the segments it must give and the messages it raises.
TEST_F(ANSI837COB, EachPaymentHistoryGivesItsSegments) {
    // Two partial primary payments; a secondary one posted before the primary's.
    Person(4921, "Ross", "Ben");
    Cover(4921, 49212, 4921, 4903, 2, "L");
    VisitOf(49210, 4921, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    Pay({4921, 49210, "C", 4801, "2025-03-01", "2025-02-27", {{492101, 400000}}});
    // The code comes with the second payment yet covers the whole line: 40 + 20 paid, CO 45 40.
    // The two payments must merge into one SVD of 60 that carries the later check date, 03/14.
    Pay({4923,
         49210,
         "C",
         4801,
         "2025-03-15",
         "2025-03-14",
         {{492101, 200000}},
         {},
         {{492101, "CO", "45", 400000}}});
    Person(4922, "Stone", "Cara");
    Cover(4922, 49222, 4922, 4903, 2, "L");
    VisitOf(49220, 4922, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    // This payment comes from the payer the claim is going to, by way of its group, so it must
    // stay out of the primary's figures. Counting it would give AMT*D*70 in place of 60.
    Pay({4925,
         49220,
         "G",
         4901,
         "2025-02-20",
         "2025-02-19",
         {{492201, 100000}},
         {},
         {{492201, "PR", "2", 300000}}});
    Pay({4927,
         49220,
         "C",
         4801,
         "2025-03-01",
         "2025-02-28",
         {{492201, 600000}},
         {},
         {{492201, "PR", "1", 400000}}});
    // A tertiary claim: each earlier payer with its own 2320 amounts and 2430.
    Person(4931, "Tate", "Dora");
    Cover(4931, 49312, 4931, 4903, 2, "L");
    Cover(4931, 49313, 4931, 4902, 3, "L");
    VisitOf(49310, 4931, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    Pay({4931,
         49310,
         "C",
         4801,
         "2025-03-01",
         "2025-02-28",
         {{493101, 500000}},
         {},
         {{493101, "CO", "45", 300000}, {493101, "PR", "1", 200000}}});
    // Each payer accounts for the full charge by itself: the primary 50 + 30 + 20, the secondary
    // 15 + 80 + 5, where OA 23 80 stands for what the primary's decision already took care of.
    Pay({4933,
         49310,
         "G",
         4901,
         "2025-03-20",
         "2025-03-18",
         {{493101, 150000}},
         {},
         {{493101, "OA", "23", 800000}, {493101, "PR", "2", 50000}}});
    // Her primary is her husband's policy, her secondary her own.
    Person(4941, "Vale", "Emma");
    Person(4942, "Vale", "Finn");
    // Moves her first policy to her husband as the insured; the link to her insurance period is
    // untouched. The claim goes to that primary, so her own secondary is the other subscriber.
    Exec(QStringLiteral("UPDATE PatIns SET PatientID = 4942 WHERE PatientInsuranceID = 4941"));
    Cover(4941, 49412, 4941, 4903, 2, "L");
    VisitOf(49410, 4941, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    // Eight reasons of one group.
    Person(4951, "West", "Gil");
    Cover(4951, 49512, 4951, 4903, 2, "L");
    VisitOf(49510, 4951, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    // Eight reasons of 5.00 are 40, which with 60 paid makes the 100. A CAS segment holds six
    // reasons, so the seventh and eighth need a second one.
    std::vector<TAdj> Eight;
    for (const char *Code : {"1", "2", "3", "4", "5", "6", "7", "8"})
        Eight.push_back({495101, "PR", Code, 50000});
    Pay({4951, 49510, "C", 4801, "2025-03-01", "2025-02-28", {{495101, 600000}}, {}, Eight});
    // No payment, Medicare second.
    Person(4961, "Yates", "Hal");
    Cover(4961, 49612, 4961, 4902, 2, "L");
    VisitOf(49610, 4961, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    // A primary without payor ID.
    Person(4971, "Zorn", "Ida");
    // Company 4904 has no payor ID, so SVD is expected with an empty first element, and the case's
    // Absent entry "000" rules out a filler in its place.
    Exec(QStringLiteral("UPDATE PatIns SET InsuranceID = 4904 WHERE PatientInsuranceID = 4971"));
    Cover(4971, 49712, 4971, 4903, 2, "L");
    VisitOf(49710, 4971, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    Pay({4971,
         49710,
         "C",
         4904,
         "2025-03-01",
         "2025-02-28",
         {{497101, 600000}},
         {},
         {{497101, "CO", "45", 400000}}});

    // Present entries must equal a whole segment. Absent entries match the start of a segment or
    // its last element, so "AMT*D" excludes every amount of that kind. IDs are compared in the
    // order raised.
    const struct {
        const char *Case;
        int Patient, Visit, Order;
        QStringList Present;
        QStringList Absent;
        QList<int> IDs;
    } Cases[] = {
        {"two partial payments",
         4921,
         49210,
         2,
         {"AMT*D*60", "SVD*LHP01*60*HC:99213**1", "CAS*CO*45*40", "DTP*573*D8*20250314"},
         {"DTP*573*D8*20250227"},
         {}},
        {"a secondary payment before the primary's",
         4922,
         49220,
         2,
         {"AMT*D*60", "SVD*LHP01*60*HC:99213**1", "CAS*PR*1*40", "DTP*573*D8*20250228"},
         {"AMT*D*70", "CAS*PR*2*30"},
         {}},
        {"a tertiary claim",
         4931,
         49310,
         3,
         {"SBR*P*18**LAKESIDE HEALTH PLAN*****CI", "AMT*D*50", "SBR*S*18**VALLEY MUTUAL*****CI",
          "AMT*D*15", "SVD*LHP01*50*HC:99213**1", "CAS*PR*1*20", "CAS*CO*45*30",
          "DTP*573*D8*20250228", "SVD*VM001*15*HC:99213**1", "CAS*PR*2*5", "CAS*OA*23*80",
          "DTP*573*D8*20250318"},
         {},
         {}},
        {"her own secondary", 4941, 49410, 1, {"SBR*S*18**VALLEY MUTUAL*****CI"}, {"AMT*D"}, {}},
        {"eight reasons",
         4951,
         49510,
         2,
         {"CAS*PR*1*5**2*5**3*5**4*5**5*5**6*5", "CAS*PR*7*5**8*5"},
         {},
         {}},
        {"no payment",
         4961,
         49610,
         2,
         {"SBR*P*18**LAKESIDE HEALTH PLAN*****CI"},
         {"SVD*", "CN1*", "AMT*D", "DTP*573"},
         {12}},
        {"no payor ID",
         4971,
         49710,
         2,
         {"NM1*PR*2*NOPAYOR HEALTH", "SVD**60*HC:99213**1"},
         {"000"},
         {4}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        const TWritten W = Write(Case.Patient, Case.Visit, Case.Order);
        for (const QString &S : Case.Present)
            EXPECT_TRUE(W.Segments.contains(S)) << S.toStdString() << "\n"
                                                << W.Segments.join(u'\n').toStdString();
        for (const QString &S : Case.Absent)
            for (const QString &Segment : W.Segments)
                EXPECT_FALSE(Segment.startsWith(S) || Segment.endsWith(u'*' + S))
                    << Segment.toStdString();
        EXPECT_EQ(W.IDs, Case.IDs);
        // Cases that expect a message are not put to the guide check, since their data is
        // incomplete by design.
        if (Case.IDs.isEmpty())
            EXPECT_EQ(GuideErrors(W.Segments, false), QStringList());
    }
    // The eight reasons' line still balances: 100 = 60 + 8 x 5.
    const TWritten Eighth = Write(4951, 49510, 2);
    // SVD and the two CAS segments; the DTP*573 that ends the range is not counted.
    EXPECT_EQ(Between(Eighth.Segments, "SVD*", "DTP*573").size(), 3);
}

// A claim-level adjustment (a remittance's reduction of the whole claim) goes to the payer's 2320
// with "C" and "B", and the line it was taken from is short by it; with "L" the file has no place
// for it and the claim is short too. Line adjustments are never copied to the claim level.
TEST_F(ANSI837COB, AClaimLevelAdjustmentIsReportedOnceWhereTheProfilePutsIt) {
    Person(4981, "Abel", "Jon");
    Cover(4981, 49812, 4981, 4903, 2, "L");
    VisitOf(49810, 4981, {{1, 4801}}, {TLineSpec{4801, 1000000}});
    Pay({4981,
         49810,
         "C",
         4801,
         "2025-03-01",
         "2025-02-28",
         {{498101, 700000}},
         {},
         {{498101, "CO", "45", 200000}, {0, "OA", "94", 100000}}});
    for (const char *Position : {"SECINFOPOS=L", "SECINFOPOS=C", "SECINFOPOS=B"}) {
        SCOPED_TRACE(Position);
        const TWritten W = Write(4981, 49810, 2, {Position});
        // "SECINFOPOS=" has eleven characters, so index 11 is the position letter.
        const bool Claim = Position[11] != 'L';
        EXPECT_EQ(Between(W.Segments, "SBR*P", "OI*"),
                  Claim ? (QStringList{"SBR*P*18**LAKESIDE HEALTH PLAN*****CI", "CAS*OA*94*10",
                                       "AMT*D*70"})
                        : (QStringList{"SBR*P*18**LAKESIDE HEALTH PLAN*****CI", "AMT*D*70"}));
        // Exactly one in each position: the line's CO 45 stays at the line even when claim-level
        // reporting is on.
        EXPECT_EQ(W.Segments.filter(QStringLiteral("CAS*CO*45")).size(), 1);
        EXPECT_EQ(W.IDs, Claim ? QList<int>{ANSI837Msgs::LineOutOfBalance}
                               : (QList<int>{ANSI837Msgs::LineOutOfBalance,
                                             ANSI837Msgs::ClaimOutOfBalance}));
    }
}

// The demo practice's claims to a second and a third payer: each payer's figures, and the same
// data through "L", "C" and "B", pass both guide checks without a message.
TEST_F(ANSI837COB, TheDemoSecondaryAndTertiaryClaimsBalance) {
    // The figures come from the demo data. For visit 9121 the payer's AMT of 90 is the sum of its
    // two lines, 60 and 30, and the first line balances as 60 + 10 + 30.
    const struct {
        int Patient, Visit, Order;
        QStringList Present;
    } Claims[] = {
        {1,
         9121,
         2,
         {"SBR*P*18*STD-4410******CI", "AMT*D*90", "SVD*PMH77*60*HC:99213**1", "CAS*PR*1*10",
          "CAS*CO*45*30", "SVD*PMH77*30*HC:99212**1", "DTP*573*D8*20250120"}},
        {4,
         9131,
         3,
         {"AMT*D*50", "AMT*D*15", "SVD*PMH77*50*HC:99213**1", "SVD*LH004*15*HC:99213**1",
          "CAS*OA*23*60"}},
        {7, 9141, 2, {"SBR*P*18*EDU-7700******CI", "AMT*D*70", "DTP*573*D8*20250414"}},
    };
    for (const auto &Claim : Claims)
        for (const char *Position : {"SECINFOPOS=L", "SECINFOPOS=C", "SECINFOPOS=B"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2")
                             .arg(Claim.Visit)
                             .arg(QLatin1String(Position))
                             .toStdString());
            const TWritten W = Write(Claim.Patient, Claim.Visit, Claim.Order,
                                     {Position, "REQUIRES2310B=T", "REQUIRESTAXONOMY=T"});
            // Goes through the messages themselves, not W.IDs, so that a failure shows each text.
            // 27 is passed over for the same reason as in Write.
            for (const TMsg &M : W.Msgs)
                if (M.ID != 27)
                    ADD_FAILURE() << M.ID << " " << M.Text.toStdString();
            for (const QString &S : Claim.Present)
                EXPECT_TRUE(W.Segments.contains(S)) << S.toStdString() << "\n"
                                                    << W.Segments.join(u'\n').toStdString();
            EXPECT_EQ(GuideErrors(W.Segments, false), QStringList())
                << W.Segments.join(u'\n').toStdString();
            if (HaveNodeX12())
                EXPECT_EQ(NodeX12Check(Folder.filePath(QStringLiteral("claim.837"))),
                          QStringLiteral("ok %1").arg(W.Segments.size() - 4));
            // Skips just the loop checks below; the checks above have already run for this
            // position.
            if (!HaveX12Reader())
                continue;
            // Another implementation's reader puts each segment in its loop.
            const QStringList Read = ReaderLoops(Folder.filePath(QStringLiteral("claim.837")));
            QStringList ReadSegments;
            for (const QString &Line : Read)
                ReadSegments << Line.section(u'\t', 1);
            // Each line of the reader is a loop name, a tab and the segment. Nothing may be
            // dropped, added or moved before the loops are compared.
            EXPECT_EQ(ReadSegments, W.Segments);
            // Turns true at the first LX and stays so. It tells the two kinds of CAS apart: before
            // the service lines it belongs to the payer's 2320, after that to a line's 2430.
            bool Lines = false;
            for (const QString &Line : Read) {
                const QString Loop = Line.section(u'\t', 0, 0);
                const QString S = Line.section(u'\t', 1);
                Lines = Lines || S.startsWith(u"LX*");
                // The SBR in 2000B is the destination payer's own subscriber, so it is exempt.
                if (S.startsWith(u"AMT*") || S.startsWith(u"OI*") ||
                    (S.startsWith(u"SBR*") && Loop != u"2000B") ||
                    (S.startsWith(u"CAS*") && !Lines))
                    EXPECT_EQ(Loop, u"2320") << S.toStdString();
                if (S.startsWith(u"SVD*") || S.startsWith(u"DTP*573") ||
                    (S.startsWith(u"CAS*") && Lines))
                    EXPECT_EQ(Loop, u"2430") << S.toStdString();
            }
            // Each other subscriber has its name and its payer's.
            const auto Count = [&Read](const char *Pattern) {
                return Read.filter(QRegularExpression(QLatin1String(Pattern))).size();
            };
            EXPECT_EQ(Count("^2330A\\tNM1\\*IL"), Count("^2320\\tSBR"));
            EXPECT_EQ(Count("^2330B\\tNM1\\*PR"), Count("^2320\\tSBR"));
        }
}

// Marco's secondary claim as a biller looks at the file in the EDI viewer: every segment of the
// other payers' loops is read by the 837's own file class, without a message.
TEST_F(ANSI837COB, TheDemoSecondaryClaimReadsInTheEDIViewer) {
    const TWritten W = Write(1, 9121, 2);
    // Stops here if the claim raised a message, before any window is opened that would need
    // closing.
    ASSERT_TRUE(W.IDs.isEmpty());
    QFile File(Folder.filePath(QStringLiteral("claim.837")));
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    // The main window has to be there first, as the viewer is created as its MDI child.
    OpenMainWindow();
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmZOLTEDIViewer>(&Application());
    Form->Open(QString::fromLatin1(File.readAll()), Main);
    Form->show();
    // Lets the pending show and layout events run before the widgets are read.
    QCoreApplication::processEvents();
    TfraZOLTEDIViewerFrame &F = *Form->fraViewer;
    // The format notice is the sole message, so no segment was rejected. An assertion, because
    // item 0 is read next.
    ASSERT_EQ(F.lvMessages->topLevelItemCount(), 1);
    EXPECT_EQ(F.lvMessages->topLevelItem(0)->text(0),
              QStringLiteral("File format autodetected as: ANSI X12 5010 837"));
    EXPECT_TRUE(F.lblRecordCount->text().contains(QString::number(W.Segments.size())))
        << F.lblRecordCount->text().toStdString();
    // The first line's adjudication, reached by its record number.
    const int SVD = int(W.Segments.indexOf(QRegularExpression(QStringLiteral("^SVD\\*.*")))) + 1;
    F.edtRecordNumber->setFocus();
    // Selected so that the typed digits replace the number shown instead of being added to it;
    // Return then makes the viewer go to the record.
    F.edtRecordNumber->selectAll();
    QTest::keyClicks(F.edtRecordNumber, QString::number(SVD));
    QTest::keyClick(F.edtRecordNumber, Qt::Key_Return);
    QStringList Fields;
    for (int r = 0; r < F.grdFields->rowCount(); ++r)
        Fields << F.grdFields->item(r, 1)->text() + u'|' + F.grdFields->item(r, 2)->text();
    // The first row is passed over; the next two are the payer's ID and its paid amount, the same
    // 60 as in SVD*PMH77*60.
    EXPECT_EQ(Fields.mid(1, 2), (QStringList{"ID Code|PMH77", "Monetary Amount|60"}));
    Form->grab().save(QCoreApplication::applicationDirPath() +
                      QStringLiteral("/ANSI837COB-viewer.png"));
    // The order matters: the viewer is closed and released while the main window still exists. F
    // refers into the form and must not be used from here on.
    Form->close();
    FreeReleased();
    CloseMainWindow();
}

/*
 * A test fills a claim data set with AddClaim, hands it to Run together with a TProfile, and gets
 * back the written file as normalised segments. GuideErrors then reads those segments in one pass
 * and returns its complaints, while ReaderLoops and NodeX12Check start an outside program on the
 * file itself. The practice's rows are inserted once for the suite, and each test adds its own
 * patients and visits through Person and VisitOf. SetUp points the temp path at the fixture's
 * folder, which is where Run looks for claim.837, so the FILENAME line of the profile and the name
 * in Run have to agree.
 */
#pragma once

// The 837 writer's tests share: a message sink, the run's profile, the segments of a written
// file, the guide check of our own and node-x12's, and a fixture with a small practice in
// KVLocalServer and the run itself.

#include "BillingSuite.h"

#include "uANSIX12v5010.h"
#include "uANSIX12v5010_837Writer.h"
#include "uClaimData.h"
#include "uEDIInclude.h"

#include "ZOLT.TempFile.Lib.h"
#include "uKelvaAppGlobals.h"

#include "DB/DBClient.h"
#include "RTL/Currency.h"
#include "RTL/Strings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <iostream>
#include <utility>

namespace ANSI837Test {

struct TMsg {
    int ID;
    QString Text;
    QString RecordID;
};

// Run passes the sink on to PrepareClaimFile, and the test reads Msgs or IDs afterwards.
class TMsgSink : public TZOLTInterfacedObject, public IEDIMsgs {
    KV_INTERFACES(TZOLTInterfacedObject, IEDIMsgs)
public:
    void AddMsg(int MsgID, TEDIMsgType MsgType, const QString &Msg, TStringList *Values) override {
        // A message of another type fails the test but is still recorded below, because EXPECT_EQ
        // does not stop the function.
        EXPECT_EQ(MsgType, TEDIMsgType::mtError);
        // Values may be null, and the record ID is then left empty; otherwise it is the value
        // stored under the name ID.
        Msgs.push_back({MsgID, Msg, Values ? Values->Values(QStringLiteral("ID")) : QString()});
    }
    // Keeps the order of arrival and any repeats, so comparing with an expected list also checks
    // how often and in what sequence the messages came.
    QList<int> IDs() const {
        QList<int> Result;
        for (const TMsg &M : Msgs)
            Result << M.ID;
        return Result;
    }
    std::vector<TMsg> Msgs;
};

// One claim row as the claim list holds it.
struct TClaimRow {
    int DoctorID = 0;
    int PatientID = 0;
    int VisitTransID = 0;
    int Order = 1;
    // The demo's North Clinic: its five-digit ZIP code makes message 27.
    int LocationID = 2;
    int NumberType = 2;
    bool Corrected = false;
};

// Returns an SQL expression, not a date, so it has to be spliced into a statement without quotes.
// For 2025-02-28 julianday gives 2460734.5, and the subtraction leaves the whole number 45716.
inline QString Day(const char *Iso) {
    return QStringLiteral("julianday('%1') - 2415018.5").arg(QLatin1String(Iso));
}

// The segments of a written file, with the run's own date and time blanked.
inline QStringList SegmentsOf(QByteArray Text) {
    // Trimming drops the line breaks a file may have between segments. A BHT of
    // "BHT*0019*00*1*20250228*1200*CH" comes back as "BHT*0019*00*1*#*#*CH", which lets a test
    // compare whole segments whatever the clock says.
    QStringList Result;
    for (const QString &Segment : QString::fromLatin1(Text).split(u'~', Qt::SkipEmptyParts)) {
        if (Segment.trimmed().isEmpty())
            continue;
        QStringList E = Segment.trimmed().split(u'*');
        // The size checks keep a shortened segment from being indexed past its end; it is then
        // passed on as it stands, and a comparison shows what was written.
        if (E[0] == u"ISA" && E.size() > 10)
            E[9] = E[10] = QStringLiteral("#");
        if ((E[0] == u"GS" && E.size() > 5) || (E[0] == u"BHT" && E.size() > 5))
            E[4] = E[5] = QStringLiteral("#");
        Result << E.join(u'*');
    }
    return Result;
}

// The run's profile: NPI only, primary payers only, upper case; Extra lines come first, so
// they win over the defaults.
struct TProfile : TStringList {
    TProfile(std::initializer_list<const char *> Extra = {}) {
        for (const char *Line : Extra)
            Add(QString::fromUtf8(Line));
        // Two of these values are tied to other code here: FILENAME to the name Run opens, and
        // INSURANCEPAYORID to the key in the INSPAYORIDSLINK row that SetUpTestSuite inserts.
        // Change either one in both places.
        for (const char *Line :
             {"FILENAME=claim.837", "SUBNUM=42", "USENPI=O", "ONLYPRIMARY=T", "UPPERCASE=T",
              "INTERCHANGESENDERID=KEL", "INTERCHANGERECEIVERID=CLEARHOUSE",
              "APPLICATIONSENDERSCODE=KEL", "APPLICATIONRECEIVERSCODE=CLEARHOUSE",
              "SUBMITTERNAME=Springfield Family Practice", "SUBMITTERID=KD1",
              "EDICONTACTNAME=Billing Office", "EDICONTACTPHONE=5555550100",
              "RECEIVERNAME=Clearing House", "RECEIVERID=CH01",
              "INSURANCEPAYORID=5D8A2C71E0B34F6A9C1D2E3F40516273"})
            Add(QString::fromUtf8(Line));
    }
};

inline bool HaveX12Reader() {
    // Finding perl is not enough: the second step loads X12::Parser with an empty program and
    // succeeds just when the module is installed. It is skipped when there is no perl to start.
    return !QStandardPaths::findExecutable(QStringLiteral("perl")).isEmpty() &&
           QProcess::execute(QStringLiteral("perl"),
                             {QStringLiteral("-MX12::Parser"), QStringLiteral("-e1")}) == 0;
}

// Each segment as the X12 reader of another implementation reads the file through our own
// 5010 837 loop file: "loop<TAB>segment", with the run's own date and time blanked.
inline QStringList ReaderLoops(const QString &FileName) {
    // The script gets two arguments, the written file and the loop definition, both scripts' paths
    // being fixed at build time through KV_SOURCE_DIR.
    QProcess Perl;
    Perl.start(QStringLiteral("perl"),
               {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-loops.pl"), FileName,
                QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/837_005010.cf")});
    Perl.waitForFinished(30000);
    // A failing script fails the test with its own error text, yet the lines it did print are
    // still returned.
    EXPECT_EQ(Perl.exitCode(), 0) << Perl.readAllStandardError().toStdString();
    QStringList Result;
    for (const QString &Line :
         QString::fromLatin1(Perl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        // The first tab ends the loop name; whatever follows it is the segment, even if that holds
        // a further tab.
        const QString Loop = Line.section(u'\t', 0, 0);
        const QString Segment = Line.section(u'\t', 1);
        // The single segment goes through SegmentsOf so that its date and time are blanked as in
        // Run's result. value(0) yields an empty string, not an out-of-range access, when the
        // reader printed no segment text.
        Result << Loop + u'\t' + SegmentsOf(Segment.toLatin1()).value(0);
    }
    return Result;
}

// Where scripts/setup installs node-x12.
inline const QString NodeModules = QStringLiteral("/opt/kelva-node/node_modules");

// Looks for the node program and the package's own file without starting node, so it is cheap
// enough to ask before each test.
inline bool HaveNodeX12() {
    return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty() &&
           QFileInfo::exists(NodeModules + QStringLiteral("/node-x12/package.json"));
}

// node-x12's reading of the file with our sums on top: "ok <segments>" or the faults.
inline QString NodeX12Check(const QString &FileName) {
    QProcess Node;
    // Starts from the system's environment and adds NODE_PATH, so that the script finds node-x12
    // outside its own folder. It has to be set before start, as a running process keeps the
    // environment it was given.
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert(QStringLiteral("NODE_PATH"), NodeModules);
    Node.setProcessEnvironment(Environment);
    Node.start(
        QStringLiteral("node"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/Client/Billing/Claims/x12-check.js"), FileName});
    Node.waitForFinished(30000);
    // Standard error is appended to the output, so a script that breaks off shows its reason in
    // the compared text instead of returning something that looks merely empty.
    return QString::fromUtf8(Node.readAllStandardOutput() + Node.readAllStandardError()).trimmed();
}

// The check digit of an NPI is computed with the prefix 80840 in front. For 1588667638 the ten
// digits add up to 56 and the prefix adds 24, which makes 80, so the number passes.
inline bool LuhnNPI(const QString &NPI) {
    if (NPI.size() != 10)
        return false;
    const QString Digits = QStringLiteral("80840") + NPI;
    int Sum = 0;
    for (int i = 0; i < Digits.size(); ++i) {
        // Counts from the right: i = 0 is the check digit, which stays as it is, and the digits at
        // odd i are doubled. A doubled 7 gives 14, and taking off 9 leaves 5, the sum of its two
        // digits.
        int D = Digits.at(Digits.size() - 1 - i).digitValue();
        if (i % 2 == 1) {
            D *= 2;
            if (D > 9)
                D -= 9;
        }
        Sum += D;
    }
    return Sum % 10 == 0;
}

// Works on whole numbers in ten-thousandths, so amounts compare exactly with no floating-point
// rounding. "125.5" becomes 1250000 plus "5" padded to "5000", together 1255000. Empty text gives
// zero.
inline Currency MoneyOf(const QString &Text) {
    const QStringList Parts = Text.split(u'.');
    qint64 Raw = Parts[0].toLongLong() * 10000;
    if (Parts.size() > 1)
        Raw += Parts[1].leftJustified(4, u'0').toLongLong();
    return Currency::FromRaw(Raw);
}

// A guide check of our own for what the writer emits: the segments each loop may hold, the
// elements the guides require, the envelope's counts and control numbers, the HL parent chain,
// CLM02 against its lines, each REF*6R under its own claim, NPIs and ZIP codes, and per earlier
// payer (a 2320 with AMT*D, its 2330B NM109 matching its 2430s' SVD01) the guide's balances:
// SV102 = SVD02 + its CAS, AMT*D = the sum of its SVD02, CLM02 = AMT*D + its 2320 and 2430 CAS.
inline QStringList GuideErrors(const QStringList &Segments, bool Dental) {
    QStringList Errors;
    // At is the zero-based index in Segments. The segment and the reason are filled in by one arg
    // call, so a percent sign in the segment's text is not taken for a placeholder.
    const auto Fail = [&Errors](int At, const QString &Segment, const char *Why) {
        Errors << QStringLiteral("%1 %2: %3").arg(At).arg(Segment, QLatin1String(Why));
    };
    // Segment: the elements that must hold a value.
    const QHash<QString, QList<int>> Required{
        {"ISA", {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"GS", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"ST", {1, 2, 3}},
        {"BHT", {1, 2, 3, 4, 5, 6}},
        {"NM1", {1, 2}},
        {"PER", {1, 3, 4}},
        {"HL", {1, 3, 4}},
        {"PRV", {1, 2, 3}},
        {"N3", {1}},
        {"N4", {1, 2, 3}},
        {"REF", {1, 2}},
        {"SBR", {1, 9}},
        {"PAT", {1}},
        {"DMG", {1, 2, 3}},
        {"CLM", {1, 2, 5, 6, 7, 8, 9}},
        {"DTP", {1, 2, 3}},
        {"HI", {1}},
        {"CRC", {1, 2, 3}},
        {"LX", {1}},
        {"SV1", {1, 2, 3, 4, 7}},
        {"SV3", {1, 2}},
        {"TOO", {1, 2}},
        {"NTE", {1, 2}},
        {"MEA", {1, 2, 3}},
        {"LIN", {2, 3}},
        {"CTP", {4, 5}},
        {"CAS", {1, 2, 3}},
        {"AMT", {1, 2}},
        {"OI", {3, 6}},
        {"SVD", {1, 2, 3, 5}},
        {"CN1", {1, 2}},
        {"SE", {1, 2}},
        {"GE", {1, 2}},
        {"IEA", {1, 2}},
    };
    // Where each segment may stand: the header, a billing provider, a subscriber or patient,
    // the claim, a line.
    enum TArea { Header, Billing, Subscriber, Claim, Line };
    // The area looked up is the one in force before the segment itself moves it. That is why CLM
    // is allowed in Claim and Line, where it follows an earlier claim, and LX in Line, where it
    // follows an earlier line. HL, ST, SE and the envelope segments are handled before the lookup
    // and need no entry.
    const QHash<QString, QList<TArea>> Allowed{
        {"BHT", {Header}},
        {"PER", {Header}},
        {"NM1", {Header, Billing, Subscriber, Claim}},
        {"N3", {Billing, Subscriber, Claim}},
        {"N4", {Billing, Subscriber, Claim}},
        {"PRV", {Billing, Claim}},
        {"REF", {Billing, Claim, Line}},
        {"SBR", {Subscriber, Claim}},
        {"CAS", {Claim, Line}},
        {"AMT", {Claim}},
        {"OI", {Claim}},
        {"SVD", {Line}},
        {"CN1", {Line}},
        {"PAT", {Subscriber}},
        {"DMG", {Subscriber}},
        {"CLM", {Subscriber, Claim, Line}},
        {"DTP", {Claim, Line}},
        {"HI", {Claim}},
        {"CRC", {Claim}},
        {"LX", {Claim, Line}},
        {"SV1", {Line}},
        {"SV3", {Line}},
        {"TOO", {Line}},
        {"NTE", {Line}},
        {"MEA", {Line}},
        {"LIN", {Line}},
        {"CTP", {Line}},
    };
    TArea Area = Header;
    // Keyed by HL01: LevelOf holds the level code, ChildCode the HL04 as written, and HasChild the
    // levels that a later HL named as its parent. They live for the whole list, as the HL04 check
    // has to wait for the last segment.
    QHash<QString, QString> LevelOf;
    QString LastHL;
    QHash<QString, bool> HasChild;
    QHash<QString, QString> ChildCode;
    int ST = -1;
    QString Control;
    Currency ClaimTotal, LineTotal;
    // An index of -1 means that no claim is open; AdjudicationAt below uses the same mark for a
    // 2430. The closing checks are skipped in that state.
    int ClaimAt = -1;
    // Not cleared between claims, so a line control number has to be unique in the whole file.
    QSet<QString> LineControls;
    // The claim's other payers in their 2320 order, and the 2430 being read.
    struct TPayer {
        QString ID;
        bool HasPaid = false;
        Currency Paid, ClaimCAS, LinesPaid, LineCAS;
    };
    QList<TPayer> Payers;
    Currency LineCharge;
    int AdjudicationAt = -1;
    QString AdjudicationPayer;
    Currency AdjudicationPaid, AdjudicationCAS;
    // A CAS repeats reason, amount and quantity after its group code, so the amounts stand at
    // elements 3, 6, 9 and on to 18. "CAS*PR*1*20**2*5" adds 20 and 5 to make 25; the quantity may
    // be empty.
    const auto CASSum = [](const QStringList &E) {
        Currency Sum;
        for (int Pos = 3; Pos <= 18; Pos += 3)
            if (!E.value(Pos).isEmpty())
                Sum += MoneyOf(E.value(Pos));
        return Sum;
    };
    // Points into Payers, so the result must not be kept past an append or a clear. Null means
    // that the claim has no payer with this ID; if two share it, the first gets the amounts.
    const auto PayerOf = [&Payers](const QString &ID) -> TPayer * {
        for (TPayer &Payer : Payers)
            if (Payer.ID == ID)
                return &Payer;
        return nullptr;
    };
    // Runs when the next SVD, LX or claim end shows that no more CAS can follow. With a line
    // charge of 125, a paid amount of 100 needs adjustments of 25. Resetting the index makes a
    // second call harmless.
    const auto CloseAdjudication = [&] {
        if (AdjudicationAt >= 0 && LineCharge != AdjudicationPaid + AdjudicationCAS)
            Fail(AdjudicationAt, Segments[AdjudicationAt],
                 "the line's charge is not the payer's paid amount and adjustments");
        AdjudicationAt = -1;
    };
    // Called on CLM, HL and SE, since a claim has no closing segment of its own. It has to run
    // before the totals are overwritten for the next claim.
    const auto CloseClaim = [&](int At) {
        // Comes first, while LineCharge still belongs to the claim's last line.
        CloseAdjudication();
        if (ClaimAt >= 0 && ClaimTotal != LineTotal)
            Fail(ClaimAt, Segments[ClaimAt], "CLM02 is not the sum of the line charges");
        // The first balance sets the claim's paid amount against its lines; the second needs both
        // kinds of adjustment. A claim of 200 with 150 paid, 20 adjusted on the claim and 30 on
        // its lines balances.
        for (const TPayer &Payer : Payers) {
            if (ClaimAt < 0 || !Payer.HasPaid)
                continue;
            if (Payer.Paid != Payer.LinesPaid)
                Fail(ClaimAt, Segments[ClaimAt], "a payer's AMT*D is not the sum of its SVD02");
            if (ClaimTotal != Payer.Paid + Payer.ClaimCAS + Payer.LineCAS)
                Fail(ClaimAt, Segments[ClaimAt],
                     "CLM02 is not a payer's paid amount and adjustments");
        }
        // Without this the next claim's SVD01 could match a payer of the claim before.
        Payers.clear();
        ClaimAt = -1;
        (void)At;
    };
    for (int i = 0; i < Segments.size(); ++i) {
        const QString &S = Segments[i];
        const QStringList E = S.split(u'*');
        const QString ID = E[0];
        if (E.size() < 2)
            Fail(i, S, "a segment with nothing to say");
        if (E.size() > 1 && E.last().isEmpty())
            Fail(i, S, "a trailing empty element");
        // value gives an empty string past the end of the segment, so a missing element and a
        // blank one are reported alike.
        for (int Pos : Required.value(ID))
            if (E.value(Pos).trimmed().isEmpty())
                Fail(i, S, "a required element is empty");
        if (ID == u"HL") {
            // A new level ends the claim before it, so the balances are checked before Area
            // changes.
            CloseClaim(i);
            const QString Level = E.value(3);
            LevelOf[E[1]] = Level;
            ChildCode[E[1]] = E.value(4);
            if (Level == u"20") {
                Area = Billing;
                if (!E.value(2).isEmpty())
                    Fail(i, S, "a billing provider has a parent");
            } else {
                Area = Subscriber;
                // Parents must come before their children: a parent not yet read has no entry in
                // LevelOf and fails the comparison.
                const QString Parent = LevelOf.value(E.value(2));
                if ((Level == u"22" && Parent != u"20") || (Level == u"23" && Parent != u"22"))
                    Fail(i, S, "HL02 names no level above it");
                HasChild[E.value(2)] = true;
            }
            continue;
        }
        if (ID == u"ST") {
            ST = i;
            Control = E.value(2);
            if (E.value(3) != (Dental ? u"005010X224A2" : u"005010X222A1"))
                Fail(i, S, "the wrong guide");
            continue;
        }
        if (ID == u"SE") {
            CloseClaim(i);
            // The count includes both ST and SE. With ST at index 2 and SE at index 40, SE01 must
            // be 39.
            if (E.value(1).toInt() != i - ST + 1)
                Fail(i, S, "SE01 does not count the set");
            if (E.value(2) != Control)
                Fail(i, S, "SE02 is not ST02");
            continue;
        }
        if (ID == u"ISA" || ID == u"GS" || ID == u"GE" || ID == u"IEA")
            continue;
        if (!Allowed.contains(ID)) {
            Fail(i, S, "a segment the writer's loops do not hold");
            continue;
        }
        if (!Allowed.value(ID).contains(Area))
            Fail(i, S, "a segment out of its loop");
        // The area matters here: an SBR or NM1*PR at the subscriber's level describes the payer
        // the claim is sent to, while the same segment after CLM describes another payer. The NM1
        // of the 2330B fills in the ID of the payer its SBR opened.
        if (ID == u"SBR" && Area == Claim) {
            Payers.append(TPayer{});
        } else if (ID == u"NM1" && E.value(1) == u"PR" && Area == Claim && !Payers.isEmpty()) {
            Payers.last().ID = E.value(9);
        } else if (ID == u"AMT" && E.value(1) == u"D" && !Payers.isEmpty()) {
            Payers.last().HasPaid = true;
            Payers.last().Paid = MoneyOf(E.value(2));
        } else if (ID == u"CAS" && Area == Claim && !Payers.isEmpty()) {
            Payers.last().ClaimCAS += CASSum(E);
        } else if (ID == u"SVD") {
            // The earlier payer's 2430 on this line has to be balanced before its figures are
            // replaced. LineCharge stays, as further payers are measured against the same charge.
            CloseAdjudication();
            AdjudicationAt = i;
            AdjudicationPayer = E.value(1);
            AdjudicationPaid = MoneyOf(E.value(2));
            AdjudicationCAS = Currency();
            // The paid amount goes to the payer's running total as well as to this 2430, because
            // it is checked once per line and once per claim.
            if (TPayer *Payer = PayerOf(AdjudicationPayer))
                Payer->LinesPaid += AdjudicationPaid;
            else
                Fail(i, S, "an SVD01 that names no payer of the claim's 2330B");
        } else if (ID == u"CAS" && Area == Line) {
            if (AdjudicationAt < 0)
                Fail(i, S, "a line CAS outside a 2430");
            AdjudicationCAS += CASSum(E);
            if (TPayer *Payer = PayerOf(AdjudicationPayer))
                Payer->LineCAS += CASSum(E);
        }
        // Stands apart from the chains around it, so it covers the payer at the subscriber's level
        // as well as those inside a claim.
        if (ID == u"NM1" && E.value(1) == u"PR" && (E.value(8).isEmpty() || E.value(9).isEmpty()))
            Fail(i, S, "a payer without its identifier");
        if (ID == u"CLM") {
            // Closes the earlier claim while ClaimTotal, LineTotal and ClaimAt still describe it;
            // the lines after this start the new one.
            CloseClaim(i);
            Area = Claim;
            ClaimAt = i;
            ClaimTotal = MoneyOf(E.value(2));
            LineTotal = Currency();
        } else if (ID == u"LX") {
            CloseAdjudication();
            Area = Line;
        } else if (ID == u"SV1" || ID == u"SV3") {
            // Medical and dental lines both carry the charge in element 2. LineTotal is compared
            // with CLM02 at the claim's end, LineCharge with the payers' figures for this line.
            LineTotal += MoneyOf(E.value(2));
            LineCharge = MoneyOf(E.value(2));
            // The procedure is the second part of a composite: "HC:99213" yields "99213".
            if (E.value(1).split(u':').value(1).isEmpty())
                Fail(i, S, "a line without its procedure");
        } else if (ID == u"REF" && E.value(1) == u"6R") {
            if (Area != Line || ClaimAt < 0)
                Fail(i, S, "a line control number outside a claim's line");
            if (LineControls.contains(E.value(2)))
                Fail(i, S, "a line control number used twice");
            LineControls << E.value(2);
        } else if (ID == u"NM1" && E.value(8) == u"XX" && !LuhnNPI(E.value(9))) {
            Fail(i, S, "an NPI that fails its check digit");
        } else if (ID == u"NM1" && (E.value(8) == u"24" || E.value(8) == u"34")) {
            Fail(i, S, "a provider identified by a tax number");
        } else if (ID == u"N4") {
            // A hyphen counts as a fault, so a ZIP code stored as 62704-0014, as Person does, has
            // to reach the file as nine plain digits.
            const QString Zip = E.value(3);
            bool Digits = !Zip.isEmpty();
            for (QChar C : Zip)
                Digits = Digits && C.isDigit();
            if (!Digits || (Zip.size() != 5 && Zip.size() != 9))
                Fail(i, S, "a ZIP code of neither 5 nor 9 digits");
        } else if (ID == u"HI" && Dental) {
            Fail(i, S, "HI in a dental claim");
        }
    }
    // Waits until the whole list is read, since a level's children come after it. The hash has no
    // fixed order, so neither do these messages when there are several.
    for (auto It = ChildCode.cbegin(); It != ChildCode.cend(); ++It)
        if ((It.value() == u"1") != HasChild.value(It.key()))
            Errors
                << QStringLiteral("HL %1: HL04 does not say whether a level follows").arg(It.key());
    return Errors;
}

} // namespace ANSI837Test

using namespace ANSI837Test;

class ANSI837Writer : public TBillingSuite {
protected:
    static void SetUpTestSuite() {
        // This function hides the base's one of the same name, so the base's setup runs just
        // because it is called here.
        TBillingSuite::SetUpTestSuite();
        // The billing doctor, with a Luhn-valid NPI and a tax number; a second doctor at the
        // same office for the grouping.
        Exec(QStringLiteral(
            "INSERT INTO Doctors (DoctorID, FirstName, MiddleName, LastName, NAMESUFFIX, "
            "NPINUMBER, NPIGROUPNUMBER, TAXNUMBER, ISSOCIALSECURITY, TAXONOMYCODE, "
            "TAXONOMYCODEGROUP) VALUES (4801, 'Nadia', 'J', 'Brennan', 'MD', '1588667638', "
            "'1410203040', '37-1234567', 'F', '207Q00000X', '207Q00000X'), (4802, 'Omar', '', "
            "'Haddad', '', '1728394655', '', '371234568', 'F', '', '')"));
        Exec(QStringLiteral(
            "INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE, CLAIMADDRESSID, "
            "EMCPROVIDERNUMBERTYPEID, EMCPOSCODECOLLECTIONID) VALUES (4801, 'Lakeside Health "
            "Plan', 'F', 4801, 2, 4801)"));
        Exec(QStringLiteral("INSERT INTO POSColl (POSCODECOLLECTIONID, POSCODECOLLECTIONNAME) "
                            "VALUES (4801, 'Lakeside')"));
        // The key is 4800 plus the place of service code, which VisitOf relies on: a TLineSpec
        // with another POS than 11, 21 or 22 needs its own row here.
        Exec(QStringLiteral("INSERT INTO POSCodes (POSCODEID, POSCODECOLLECTIONID, POSCODE, "
                            "POSCODENAME) VALUES (4811, 4801, '11', 'Office'), (4821, 4801, "
                            "'21', 'Inpatient'), (4822, 4801, '22', 'Outpatient')"));
        Exec(QStringLiteral("INSERT INTO InsAddr (INSURANCEADDRESSID, INSURANCEID, STREET, CITY, "
                            "STATE, ZIPCODE) VALUES (4801, 4801, 'PO Box 4000', 'Peoria', 'IL', "
                            "'616014000')"));
        // The key in the middle is the profile's INSURANCEPAYORID, which links the payer to LHP01.
        Exec(QStringLiteral("INSERT INTO INSPAYORIDSLINK (INSURANCEID, INSURANCEPAYORID, PAYORID) "
                            "VALUES (4801, '5D8A2C71E0B34F6A9C1D2E3F40516273', 'LHP01')"));
        // Diagnosis 4803 is the one with code type 9, for tests that need an ICD-9 code beside the
        // ICD-10 ones.
        Exec(QStringLiteral("INSERT INTO DiagCode (DiagnosisCodeID, DiagnosisCode, "
                            "DiagnosisCodeName, CodeType) VALUES (4801, 'J45.909', 'Asthma', "
                            "'10'), (4802, 'E11.9', 'Diabetes', '10'), (4803, '493.90', "
                            "'Asthma', '9'), (4804, 'I10', 'Hypertension', '10'), (4805, "
                            "'R05.9', 'Cough', '10')"));
        Exec(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, "
                            "ProcedureCodeName) VALUES (4801, '99213', 'Office visit'), (4802, "
                            "'D2391', 'Resin one surface')"));
        Person(4801, "Alvarez", "Marco");
        // Gives one line with the defaults, numbered 480101, with a charge of 125.00.
        VisitOf(48010, 4801, {{1, 4801}}, {TLineSpec{}});
        // A doctor without a tax number, one without an NPI, a payer without payor ID or claim
        // address, an incomplete facility and location, a referring doctor without an NPI.
        Exec(QStringLiteral("INSERT INTO Doctors (DoctorID, FirstName, LastName, NPINUMBER, "
                            "TAXNUMBER) VALUES (4803, 'Ana', 'Ruiz', '1306849450', ''), (4804, "
                            "'Ben', 'Cole', '', '37-7654321')"));
        Exec(QStringLiteral("INSERT INTO InsComp (INSURANCEID, INSURANCENAME, INSURANCETYPE) "
                            "VALUES (4802, 'Unlisted Mutual', 'F')"));
        Exec(QStringLiteral("INSERT INTO Facility (FACILITYID, FACILITYNAME, STREET, CITY, "
                            "STATE, ZIPCODE) VALUES (4801, 'Lake Surgery Center', '', "
                            "'Springfield', 'IL', '627010001'), (4802, 'River Imaging', '9 River "
                            "Road', 'Springfield', 'IL', '62703')"));
        Exec(QStringLiteral("INSERT INTO Locations (LOCATIONID, LOCATIONNAME, CITY, STATE, "
                            "ZIPCODE) VALUES (4801, 'Annex', 'Springfield', 'IL', '627010002')"));
        Exec(QStringLiteral("INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME) VALUES "
                            "(4801, 'Prairie Clinic')"));
        Exec(QStringLiteral("INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, "
                            "LASTNAME, NAMEALIAS) VALUES (4801, 4801, 'Grace', 'Lin', 'GLIN')"));
    }

    // A patient with a mailing address, insured by Lakeside under their own policy.
    static void Person(int ID, const char *Last, const char *First) {
        Exec(QStringLiteral("INSERT INTO PatAddr (PatientAddressID, PatientID, Street, City, "
                            "State, Zipcode) VALUES (%1, %1, '14 Maple Street', 'Springfield', "
                            "'IL', '62704-0014')")
                 .arg(ID));
        Exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName, FirstName, Sex, "
                            "BirthDate, MailingAddressID) VALUES (%1, '%2', '%3', 'M', %4, %1)")
                 .arg(ID)
                 .arg(QLatin1String(Last), QLatin1String(First), Day("1978-03-14")));
        Exec(QStringLiteral("INSERT INTO PatIns (PatientInsuranceID, PatientID, InsuranceID, "
                            "ClaimIDNumber, AcceptAssignment) VALUES (%1, %1, 4801, "
                            "'LHP123456789', 'T')")
                 .arg(ID));
        // The history starts well before the visits' date of 2025-02-28, so the policy is in force
        // on that day.
        Exec(QStringLiteral("INSERT INTO PatInsHi (PatientInsuranceHistoryID, PatientID, "
                            "StartDate) VALUES (%1, %1, %2)")
                 .arg(ID)
                 .arg(Day("2020-01-01")));
        Exec(QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, "
                            "PatientInsuranceHistoryID, PatientInsuranceID, OrderID, "
                            "RelationshipToInsured) VALUES (%1, %1, %1, 1, 'S')")
                 .arg(ID));
    }

    // A visit (transaction, visit and its lines all numbered from ID) with the diagnoses in
    // its slots; each line is (procedure, amount in ten-thousandths, pointer flags).
    struct TLineSpec {
        int ProcedureID = 4801;
        qint64 Amount = 1250000;
        std::initializer_list<int> Pointers = {1};
        int POS = 11;
        const char *Start = "2025-02-28";
        const char *End = "2025-02-28";
        const char *Extra = "";
    };
    static void VisitOf(int ID, int PatientID, std::initializer_list<std::pair<int, int>> Slots,
                        std::initializer_list<TLineSpec> Lines, const char *VisitExtra = "",
                        int DoctorID = 4801, int LocationID = 2) {
        QString Columns, Values;
        // Column names and values grow in the same pass, which keeps them paired: {1, 4801} adds
        // DiagnosisCodeID1 and 4801.
        for (const auto &[Slot, Diagnosis] : Slots) {
            Columns += QStringLiteral(", DiagnosisCodeID%1").arg(Slot);
            Values += QStringLiteral(", %1").arg(Diagnosis);
        }
        Exec(QStringLiteral("INSERT INTO Visits (VisitID, PatientID, VisitStartDate, VisitType%1) "
                            "VALUES (%2, %3, %4, 'M'%5)")
                 .arg(Columns)
                 .arg(ID)
                 .arg(PatientID)
                 .arg(Day("2025-02-28"), Values));
        if (*VisitExtra)
            Exec(QStringLiteral("UPDATE Visits SET %1 WHERE VisitID = %2")
                     .arg(QLatin1String(VisitExtra))
                     .arg(ID));
        // The transaction's own amount is zero; the charges are stored per line in SubTrans.
        Exec(QStringLiteral("INSERT INTO Trans (TransactionID, TransactionType, PatientID, "
                            "TransactionDate, LinkedTransactionID, DetailID, TransactionAmount, "
                            "DoctorID, LocationID, PostStatus) VALUES (%1, 'V', %2, %3, 0, %1, 0, "
                            "%4, %5, 'P')")
                 .arg(ID)
                 .arg(PatientID)
                 .arg(Day("2025-02-28"))
                 .arg(DoctorID)
                 .arg(LocationID));
        int Line = 0;
        for (const TLineSpec &Spec : Lines) {
            // The first line of visit 48010 is 480101. An eleventh line would be 480111, the first
            // line of visit 48011, so visits with neighbouring IDs have to stay within ten lines.
            const int LineID = ID * 10 + ++Line;
            QString Flags, FlagValues;
            for (int Pointer : Spec.Pointers) {
                Flags += QStringLiteral(", Diagnosis%1").arg(Pointer);
                FlagValues += QStringLiteral(", 1");
            }
            // UseDefaultPOS is off, so the line's place of service is given by the TreatPOS row
            // inserted below.
            Exec(QStringLiteral("INSERT INTO Treatmnt (TreatmentID, VisitID, ProcedureCodeID, "
                                "Quantity, StartDate, EndDate, Claim, UseDefaultPOS%1) VALUES (%2, "
                                "%3, %4, 1, %5, %6, 'T', 'F'%7)")
                     .arg(Flags)
                     .arg(LineID)
                     .arg(ID)
                     .arg(Spec.ProcedureID)
                     .arg(Day(Spec.Start), Day(Spec.End), FlagValues));
            if (*Spec.Extra)
                Exec(QStringLiteral("UPDATE Treatmnt SET %1 WHERE TreatmentID = %2")
                         .arg(QLatin1String(Spec.Extra))
                         .arg(LineID));
            Exec(QStringLiteral("INSERT INTO TreatPOS (TreatmentID, POSCodeCollectionID, "
                                "POSCodeID) VALUES (%1, 4801, %2)")
                     .arg(LineID)
                     .arg(4800 + Spec.POS));
            Exec(QStringLiteral("INSERT INTO SubTrans (SubTransactionID, TransactionID, "
                                "TransactionType, DetailID, SubTransactionAmount) VALUES (%1, %2, "
                                "'V', %1, %3)")
                     .arg(LineID)
                     .arg(ID)
                     .arg(Spec.Amount));
        }
    }

    // Adds the row to the client data set without touching the database. The claim's own
    // transaction is numbered one above the visit's, and LinkedTransactionID leads back to the
    // visit.
    static void AddClaim(TdatClaimData &Data, const TClaimRow &Row) {
        TClientDataSet &C = *Data.cdsClaims;
        C.Append();
        const auto Set = [&](const char *Name, int Value) {
            C.FieldByName(QLatin1String(Name))->SetAsInteger(Value);
        };
        Set("TransactionID", Row.VisitTransID + 1);
        Set("DoctorID", Row.DoctorID);
        Set("PatientID", Row.PatientID);
        Set("LinkedTransactionID", Row.VisitTransID);
        Set("InsuranceOrderID", Row.Order);
        Set("LocationID", Row.LocationID);
        Set("ProviderNumberTypeID", Row.NumberType);
        C.FieldByName(QStringLiteral("CorrectedClaim"))->SetAsBoolean(Row.Corrected);
        C.FieldByName(QStringLiteral("VoidedClaim"))->SetAsBoolean(false);
        // Until Post the appended row is still being edited and is not yet part of the data set.
        C.Post();
    }

    void SetUp() override {
        TBillingSuite::SetUp();
        LogInAsAdmin();
        // Saved before the path is changed, so that TearDown can put it back; the setting is
        // shared by the process and would otherwise point later tests at a deleted folder.
        FBefore = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Folder.path());
    }
    void TearDown() override {
        ZOLTTempFileLib().SetDefaultTempPath(FBefore);
        TBillingSuite::TearDown();
    }

    // Runs the writer; the file's segments, or the error and shown text.
    QStringList Run(TdatClaimData &Data, const TStringList &Params, TMsgSink *Sink = nullptr,
                    const TZOLTStatusProc &Status = {}) {
        TInterfacePtr<TIANSI8375010> Writer(NewInterfaced<TIANSI8375010>());
        // Catches the text meant for the user in Shown, where a test can compare it. Run does not
        // clear Shown, so the text of an earlier run in the same test stays.
        Writer->ShowFailure = [this](const QString &Text) { Shown = Text; };
        TStringList Ret;
        Error = ErrorOf([&] { Writer->PrepareClaimFile(Params, Ret, &Data, Status, Sink); });
        QFile File(Folder.filePath(QStringLiteral("claim.837")));
        // No file gives an empty list, which a test can tell from a refusal or a failure by
        // looking at Error and Shown. Permissions then keep their former value.
        if (!File.open(QIODevice::ReadOnly))
            return {};
        Permissions = File.permissions();
        return SegmentsOf(File.readAll());
    }

    // Created and removed with the fixture object, so each test starts with an empty folder.
    QTemporaryDir Folder;
    QString FBefore;
    QString Error;
    QString Shown;
    QFileDevice::Permissions Permissions;
};

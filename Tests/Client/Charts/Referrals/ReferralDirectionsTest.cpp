// The referral appointment sheet against KVLocalServer: printed to the capture's PDF printer and
// read back with pdftotext, and laid out directly to see which bands hang where.
#include "ChartsSuite.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"
#include "UiTestSupport.h"
#include "WaitFor.h"

#include "uReferralDirections.h"
#include "uZOLTPrinterOptions.h"

#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Checks the appointment sheet in two ways from the same referral rows. PrintedLines sends it
// through the printer options dialog to a PDF and reads the text back, while LayOut prepares the
// report form itself to see band parents, heights and pictures that text cannot show. The table
// test puts each referral through both; the other tests measure the map band and look at the
// preview. The rows are inserted once for the suite, so a test that changes one has to put it
// back.
constexpr int RdtMapWidth = 160;
constexpr int RdtMapHeight = 90;

// Makes a real JPEG in memory and returns it as hex digits, ready for an SQL blob literal of the
// form X'...'. Its pixel size is what the height test later expects of the map band.
QString RdtMapHex() {
    QImage Map(RdtMapWidth, RdtMapHeight, QImage::Format_RGB32);
    Map.fill(QColor(40, 120, 200));
    QByteArray Jpeg;
    QBuffer Buffer(&Jpeg);
    Buffer.open(QIODevice::WriteOnly);
    Map.save(&Buffer, "JPG");
    return QString::fromLatin1(Jpeg.toHex());
}

class ReferralDirections : public TChartsSuite {
protected:
    // Each referral row stands for one shape of the sheet. Location 951 has a map and directions,
    // 952 only directions, 953 neither, and 954 a blob that is no picture beside plain-text
    // directions.
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
        // Carries its own SQL quotes, so it can replace a bare %2 in the VALUES list; locations
        // 951 and 952 both use it.
        const QString Rtf = QStringLiteral(
            "'{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Take exit 12 north, then the second "
            "left.\\par Park behind the building.\\par}'");
        // Dates are stored as days counted from 30 December 1899, whose Julian day is 2415018.5,
        // so 5 March 2026 becomes 46086. Times are fractions of a day: 0.6041666667 is 14.5 hours,
        // printed as 02:30 PM.
        const QString Sql[] = {
            QStringLiteral("UPDATE Doctors SET PINNUMBER = 'PN-4471' WHERE DoctorID = 2"),
            QStringLiteral(
                "INSERT INTO ReferLoc (REFERLOCATIONID, REFERLOCATIONNAME, PHONENUMBER, "
                "FAXNUMBER, STREET, STREET2, CITY, STATE, ZIPCODE, OFFICEMAP, OFFICEDIRECTIONS) "
                "VALUES (951, 'Harbor Imaging', '5555550123', NULL, '12 Dock Road', 'Suite 4', "
                "'Springfield', 'IL', '627040000', X'%1', %2), "
                "(952, 'Quarry Clinic', '5555550124', '5555550125', '3 Stone Way', NULL, "
                "'Springfield', 'IL', '62702', NULL, %2), "
                "(953, 'Elm Street Office', NULL, NULL, '9 Elm Street', NULL, 'Springfield', "
                "'IL', '62703', NULL, NULL), "
                "(954, 'Plain Words Clinic', NULL, NULL, '1 Plain Street', NULL, 'Springfield', "
                "'IL', '62704', X'00010203', 'Ring the bell twice.')")
                .arg(RdtMapHex(), Rtf),
            QStringLiteral(
                "INSERT INTO ReferDoc (REFERDOCTORID, REFERLOCATIONID, FIRSTNAME, LASTNAME, "
                "REFERFIELD, REFERDOCTORINACTIVE) VALUES (951, 951, 'Nora', 'Vance', "
                "'Radiology', 'F'), (952, 952, 'Omar', 'Reyes', 'Cardiology', 'F'), "
                "(953, 953, 'Iris', 'Søndergaard', 'Dermatology', 'F')"),
            QStringLiteral("INSERT INTO ChEncntr (EncounterID, PatientID, ENCOUNTERDATE, DOCTORID, "
                           "ENCOUNTERSTATUS) VALUES ('RD000000000000000000000000000001', 7, "
                           "julianday('2026-03-02') - 2415018.5, 2, 'N')"),
            QStringLiteral(
                "INSERT INTO ChOrdRef (REFERRALID, ENCOUNTERID, PATIENTID, DOCTORID, REFERTYPE, "
                "REFERID, REFERDESCRIPTION, ACTUALREFERID, APPOINTMENTSTATUS, APPOINTMENTDATE, "
                "APPOINTMENTTIME, APPOINTMENTNOTES) VALUES "
                "('RDMAP', 'RD000000000000000000000000000001', 7, 2, 'P', 951, NULL, NULL, 'H', "
                "julianday('2026-03-05') - 2415018.5, 0.6041666667, 'Bring your X-rays.'), "
                "('RDLOC', 'RD000000000000000000000000000001', 7, 2, 'L', 952, NULL, NULL, 'C', "
                "NULL, NULL, NULL), "
                "('RDGEN', 'RD000000000000000000000000000001', 7, 2, 'G', NULL, 'Dermatology', "
                "953, 'N', NULL, NULL, NULL), "
                "('RDACT', 'RD000000000000000000000000000001', 7, 2, 'P', 951, NULL, 952, 'P', "
                "julianday('2026-03-05') - 2415018.5, 0.5, 'Fasting from midnight.'), "
                "('RDBARE', 'RD000000000000000000000000000001', 7, 2, 'P', 953, NULL, NULL, 'H', "
                "NULL, NULL, 'Call first.'), "
                "('RDNONE', 'RD000000000000000000000000000001', 7, 2, 'G', NULL, 'Podiatry', "
                "NULL, 'C', NULL, NULL, NULL), "
                "('RDODD', 'RD000000000000000000000000000001', 7, 2, 'L', 954, NULL, NULL, 'N', "
                "NULL, NULL, NULL)"),
        };
        for (const QString &Statement : Sql)
            Exec(Statement);
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().UserID = 1;
    }

    // The lines pdftotext reads from the sheet printed through the printer options.
    static QStringList PrintedLines(const QString &ReferralID) {
        // The capture and the dialog handler have to be in place before the print call, because
        // that call brings up the dialog which the handler answers.
        TReportCapture Capture;
        WhenShown<TfrmZOLTPrinterOptions>([](TfrmZOLTPrinterOptions &Dialog) {
            QTest::mouseClick(Dialog.bbnPrint, Qt::LeftButton);
        });
        PrintReferralDirections(ReferralID, false);
        EXPECT_TRUE(WaitFor([&] { return Capture.Printer.Files().size() == 1; }, 5000));
        EXPECT_TRUE(Capture.Previews.isEmpty());
        // The EXPECT above does not stop the function, so this return keeps first() from being
        // called on an empty list.
        if (Capture.Printer.Files().isEmpty())
            return {};
        return ReportPdfTexts(Capture.Printer.Files().first());
    }

    // The sheet laid out here, its bands as the referral left them.
    struct TLaidOut {
        // A band that is enabled but has no parent also reads as empty, the same as one that is
        // switched off.
        QString MapUnder, DirectionsUnder, NotesUnder; // the parent's name; empty when off
        double MapHeight = 0;
        double MapImageHeight = 0;
        QStringList Texts;
        QList<double> PictureHeights; // of the pictures on the pages
    };
    // Builds the form without an owner, gives its main dataset a single record holding the
    // referral id, and prepares the report. The bands are read only after Prepare, once the
    // referral's data has decided them. Everything is copied into the result, since the form is
    // destroyed on return.
    static TLaidOut LayOut(const QString &ReferralID) {
        std::unique_ptr<TfrmReferralDirections> Report(
            TfrmZOLTForm::Create<TfrmReferralDirections>(nullptr));
        Report->cdsMain->AppendRecord({ReferralID});
        Report->cdsMain->First();
        Report->qrpReport->Prepare();
        const auto Under = [](TQRChildBand *Band) {
            return Band->Enabled && Band->ParentBand ? Band->ParentBand->Name() : QString();
        };
        TLaidOut Out{Under(Report->bndMap),
                     Under(Report->bndDirections),
                     Under(Report->bndNotes),
                     Report->bndMap->Height,
                     Report->imgMap->Height,
                     ReportTexts(Report->qrpReport->QRPrinter()),
                     {}};
        for (const TRptPage &Page : Report->qrpReport->QRPrinter().Pages)
            for (const TRptItem &Item : Page.Items)
                if (Item.Kind == TRptItemKind::Image)
                    Out.PictureHeights << RptToInches(Item.Height);
        // Heights are in inches by now, so the tests compare them with pixels divided by 96.
        return Out;
    }
};

// The pattern must match the entire line, so "Fax" finds only a fax caption without a number. It
// is a regular expression: callers escape dots and brackets, and write blanks as \s+.
bool RdtHasLine(const QStringList &Lines, const QString &Pattern) {
    return Lines.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(Pattern))) >= 0;
}

} // namespace

TEST_F(ReferralDirections, EachReferralPrintsItsPlaceBandsAndAppointment) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/setup installs them)";
    // pdftotext gives the sentences' double blank as one.
    const QString NotScheduled =
        QStringLiteral(R"(An appointment has not been made\.\s+Please contact the office above )"
                       R"(to schedule an appointment\.)");
    // Plain text, unlike the pattern above, because it is used only in the Absent lists, which are
    // searched as substrings. It is also the opening of the longer sentence, so its absence rules
    // that one out too.
    const QString NotMade = QStringLiteral("An appointment has not been made.");
    const QString Scheduled = QStringLiteral("Appointment has already been scheduled for:");
    const QString NoInformation = QStringLiteral("There is no appointment information.");
    // Status H prints the scheduled heading, C the request to call the office, and P and N the "no
    // information" line. RDACT shows that status wins over data: it has a date and a time, yet
    // with P neither is printed. The last three columns follow the chain map, directions, notes,
    // where each band hangs under the nearest one above it that prints, or under DetailBand1 when
    // there is none.
    const struct {
        const char *Case;
        const char *Referral;
        QStringList Lines;  // whole lines of the PDF's text, blanks as \s+
        QStringList Absent; // texts found on no line
        const char *MapUnder, *DirectionsUnder, *NotesUnder;
    } Cases[] = {
        {"a provider's place with map, directions and notes; the appointment's date and time",
         "RDMAP",
         {R"(Patient\s+Chen, Linda Mei)", R"(Referred By\s+Samuel Okoye, DO)", R"(PIN\s+PN-4471)",
          R"(Referred To\s+Nora Vance)", R"(Harbor Imaging)", R"(12 Dock Road)", R"(Suite 4)",
          R"(Springfield, IL 62704-0000)", R"(Phone\s+\(555\) 555-0123)", R"(Fax)", Scheduled,
          R"(Date\s+03/05/2026\s+Time\s+02:30 PM)", R"(Directions)",
          R"(Take exit 12 north, then the second left\.)", R"(Park behind the building\.)",
          R"(Notes)", R"(Bring your X-rays\.)"},
         {NotMade, NoInformation},
         "DetailBand1",
         "bndMap",
         "bndDirections"},
        {"a location without a map: the directions straight under the detail band",
         "RDLOC",
         {R"(Quarry Clinic)", R"(Fax\s+\(555\) 555-0125)", NotScheduled, R"(Directions)",
          R"(Take exit 12 north, then the second left\.)"},
         {Scheduled, "Time", "Notes", "Nora Vance"},
         "",
         "DetailBand1",
         ""},
        {"a generic referral with the provider the office found; neither map nor directions",
         "RDGEN",
         {R"(Referred To\s+Iris Søndergaard)", R"(Elm Street Office)", R"(9 Elm Street)",
          R"(Phone)", R"(Fax)", NoInformation},
         {"Directions", "Notes", "Take exit", "Dermatology", "Time"},
         "",
         "",
         ""},
        {"the provider actually seen, not the one asked for; notes under the directions",
         "RDACT",
         {R"(Referred To\s+Omar Reyes)", R"(Quarry Clinic)", NoInformation, R"(Directions)",
          R"(Fasting from midnight\.)"},
         {"Nora Vance", "Harbor Imaging", "03/05/2026", "Time"},
         "",
         "DetailBand1",
         "bndDirections"},
        {"a scheduled appointment without date and time; notes straight under the detail band",
         "RDBARE",
         {Scheduled, R"(Date\s+Time)", R"(Notes)", R"(Call first\.)"},
         {"Directions"},
         "",
         "",
         "DetailBand1"},
        {"a generic referral nobody was found for: no provider and no place",
         "RDNONE",
         {R"(Referred To)", NotScheduled, R"(Phone)", R"(Fax)"},
         {"Podiatry", "Directions", "Springfield, IL 62702", "Springfield, IL 62703"},
         "",
         "",
         ""},
        {"a stored map that is no picture is left out; plain directions print as they are",
         "RDODD",
         {R"(Plain Words Clinic)", R"(Directions)", R"(Ring the bell twice\.)"},
         {},
         "",
         "DetailBand1",
         ""},
        {"an unknown referral: the office alone, every referral line empty",
         "RDMISSING",
         {R"(Springfield Family Practice.*)", R"(Patient)", R"(Referred By)", R"(PIN)"},
         {NotMade, NoInformation, Scheduled, "Chen", "Directions", "Notes"},
         "",
         "",
         ""},
    };
    // The C locale keeps the expected date independent of the language of the machine running the
    // test.
    const QString Today = QLocale::c().toString(QDate::currentDate(), QStringLiteral("MM/dd/yyyy"));
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Case);
        const QStringList Lines = PrintedLines(QLatin1String(Case.Referral));
        const QString Text = Lines.join(QLatin1Char('\n'));
        for (const QString &Line : Case.Lines)
            EXPECT_TRUE(RdtHasLine(Lines, Line)) << Line.toStdString() << "\n"
                                                 << Text.toStdString();
        // Absent texts are looked for anywhere in the sheet, so "Time" rules out the caption even
        // inside a longer line.
        for (const QString &Absent : Case.Absent)
            EXPECT_FALSE(Text.contains(Absent)) << Absent.toStdString() << "\n"
                                                << Text.toStdString();
        // The office block heads every sheet.
        EXPECT_TRUE(RdtHasLine(Lines, QStringLiteral(R"(Springfield Family Practice\s+Date\s+%1)")
                                          .arg(QRegularExpression::escape(Today))))
            << Text.toStdString();
        EXPECT_TRUE(RdtHasLine(Lines, QStringLiteral(R"(Phone\s+\(555\) 555-0100)")));
        EXPECT_TRUE(RdtHasLine(Lines, QStringLiteral(R"(Fax\s+\(555\) 555-0101)")));
        EXPECT_TRUE(Text.contains(QStringLiteral("Referral Appointment Sheet")));

        // The sheet is laid out a second time because the PDF's text shows the order of the bands
        // but not which one hangs under which.
        const TLaidOut Sheet = LayOut(QLatin1String(Case.Referral));
        EXPECT_EQ(Sheet.MapUnder, QLatin1String(Case.MapUnder));
        EXPECT_EQ(Sheet.DirectionsUnder, QLatin1String(Case.DirectionsUnder));
        EXPECT_EQ(Sheet.NotesUnder, QLatin1String(Case.NotesUnder));
    }
}

TEST_F(ReferralDirections, TheMapBandIsTheMapsHeightAndFifteenAndTheBandsFollowInOrder) {
    const TLaidOut Sheet = LayOut(QStringLiteral("RDMAP"));
    // The band is the picture plus 15 pixels at 96 to the inch: 90 + 15 = 105 pixels, or 1.09375
    // inches, while the image itself keeps 0.9375.
    EXPECT_DOUBLE_EQ(Sheet.MapHeight, (RdtMapHeight + 15) / 96.0);
    EXPECT_DOUBLE_EQ(Sheet.MapImageHeight, RdtMapHeight / 96.0);
    ASSERT_EQ(Sheet.PictureHeights.size(), 1);
    // The height on the page has been through the report's own units, so a small tolerance
    // replaces the exact comparison.
    EXPECT_NEAR(Sheet.PictureHeights.first(), RdtMapHeight / 96.0, 0.01);
    EXPECT_TRUE(LayOut(QStringLiteral("RDODD")).PictureHeights.isEmpty());
    const QStringList &T = Sheet.Texts;
    // indexOf compares whole texts and gives -1 when nothing matches. As Appointment must be at
    // least 0, a missing Directions or Notes also fails the chain of comparisons.
    const qsizetype Appointment = T.indexOf(QStringLiteral("03/05/2026"));
    const qsizetype Directions = T.indexOf(QStringLiteral("Directions"));
    const qsizetype Notes = T.indexOf(QStringLiteral("Notes"));
    EXPECT_TRUE(Appointment >= 0 && Appointment < Directions && Directions < Notes)
        << T.join('|').toStdString();
    // The provider's PIN under its own name; the retired identifier's label is gone.
    const qsizetype Pin = T.indexOf(QStringLiteral("PIN"));
    ASSERT_GE(Pin, 0);
    EXPECT_TRUE(T.contains(QStringLiteral("PN-4471")));
    // Entries are compared whole, so the PIN caption found above could not have been a part of
    // this longer one.
    EXPECT_FALSE(T.contains(QStringLiteral("UPIN")));
}

TEST_F(ReferralDirections, AnOfficeWithoutFaxPrintsAnEmptyFaxLineAndThePreviewShows) {
    // Only the office loses its number; location 952 keeps its own fax, which tells the two lines
    // apart on the sheet.
    Exec(QStringLiteral("UPDATE Office SET FaxNumber = NULL"));
    TReportCapture Capture;
    PrintReferralDirections(QStringLiteral("RDLOC"), true);
    ASSERT_TRUE(WaitFor([&] { return Capture.Previews.size() == 1; }, 5000));
    // The number goes back as soon as the preview is captured, because the table test expects
    // (555) 555-0101 from this shared row on every sheet.
    Exec(QStringLiteral("UPDATE Office SET FaxNumber = '5555550101'"));
    const QStringList Texts = ReportTexts(Capture.Previews.first());
    EXPECT_TRUE(Texts.contains(QStringLiteral("(555) 555-0100"))) << Texts.join('|').toStdString();
    EXPECT_FALSE(Texts.contains(QStringLiteral("(555) 555-0101")));
    // Both fax captions, the office's and the clinic's, still stand; the office's has no number.
    EXPECT_EQ(Texts.count(QStringLiteral("Fax")), 2);
    EXPECT_TRUE(Texts.contains(QStringLiteral("(555) 555-0125")));
    // Passing true asks for the preview, so no file may reach the printer, the reverse of what
    // PrintedLines checks.
    EXPECT_TRUE(Capture.Printer.Files().isEmpty());
}

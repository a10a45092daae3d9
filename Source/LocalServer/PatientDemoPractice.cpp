/*
 * Fills an empty database with a sample practice. ApplyPatientDemoPractice checks that there is no
 * patient yet, puts the sample's documents into the object store, and then runs the bundled SQL
 * scripts in a fixed order inside one transaction. Some documents are built in code, such as the
 * signed note, the diagrams and the payment file; others are literal texts or resource files.
 * Fixed IDs join the two halves, so an ID used here and in a script must change in both.
 * RegisterPatientDemoPractice does all this for the default database file alone.
 */
#include "PatientDemoPractice.h"

#include "LocalDatabase.h"
#include "LocalServer.h"
#include "LocalSql.h"

#include "LocalObjectStore.h"

#include "RTL/SysUtils.h"
#include "RichText/RVBuilder.h"
#include "RichText/RVNative.h"
#include "RichText/RVStyle.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryFile>
#include <QTextDocument>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

// Stands outside the namespace below because Q_INIT_RESOURCE declares a function that has to be
// found in the global namespace; used inside another one it would not link.
static void InitDemoResources() {
    // The resources live in the server's core library: make sure they are registered.
    Q_INIT_RESOURCE(LocalServer);
}

namespace {

// The signed demo encounter's note as the note engine wrote it at signing: each paragraph a
// bold label and its text, on the note frame's sheet (normal text, then bold).
QByteArray DemoSignedNote() {
    TRVStyle Style;
    TFontInfo Bold = Style.TextStyle(0);
    Bold.Bold = true;
    // The calls below write labels in style 1, so this has to be the first style added after the
    // normal text's 0.
    Style.FindOrAddTextStyle(Bold);
    QTextDocument Doc;
    TRVDocumentBuilder Note(Doc, Style);
    // Label, then text. A pair of empty strings makes a blank line, a label alone a heading and a
    // text alone a plain paragraph.
    const std::pair<const char *, const char *> Paragraphs[] = {
        {"Patient: ", "Chen, Linda Mei"},
        {"DOB: ", "01/05/1988"},
        {"Visit Date: ", "Monday, November 20, 2023 - 10:15 am"},
        {"Provider: ", "Okoye, Samuel"},
        {"Location: ", "Main Location"},
        {"", ""},
        {"CC: ", ""},
        {"", "Wheezing at night"},
        {"", ""},
        {"History", ""},
        {"", "The patient reports night-time wheezing. "},
        {"", ""},
        {"Plan", ""},
        {"Orders", ""},
        {"", ""},
        {"Processed Medications", ""},
        {"", "None"},
        {"", ""},
    };
    for (const auto &[Label, Text] : Paragraphs) {
        if (!*Label && !*Text) {
            Note.AddEmptyPara();
            continue;
        }
        // 0 starts a new paragraph. Once a label is written, ContinuePara keeps the text on its
        // line; without a label the text starts the paragraph itself.
        int Para = 0;
        if (*Label) {
            Note.AddNL(QString::fromUtf8(Label), 1, Para);
            Para = TRVDocumentBuilder::ContinuePara;
        }
        if (*Text)
            Note.AddNL(QString::fromUtf8(Text), 0, Para);
        // The patient's ID follows the name on its row.
        if (QLatin1String(Label) == QLatin1String("Patient: ")) {
            Note.AddNL(QStringLiteral(" ID: "), 1, TRVDocumentBuilder::ContinuePara);
            Note.AddNL(QStringLiteral("7"), 0, TRVDocumentBuilder::ContinuePara);
        }
    }
    return SaveRVF(Doc, Style);
}

// Prairie Mutual's electronic payment of Leo's corrected claim, as the payer sent it.
QByteArray DemoRemit835(const QDate &Today) {
    // Counts back from Today, so the payment looks recent whenever the demo is loaded. The format
    // is passed in because the ISA segment takes a two-digit year and the others four digits.
    const auto Day = [&Today](int Ago, const char *Format) {
        return Today.addDays(-Ago).toString(QLatin1String(Format));
    };
    // The figures must agree when a segment is edited. Of the 100 charged, 48 paid, 12 left to the
    // patient and 40 written off make up the whole, and BPR, CLP and SVC repeat the 48. SE gives
    // the number of segments from ST through itself, 21 here. The control numbers of ISA and IEA,
    // GS and GE, and ST and SE match in pairs, and the ISA fields are padded to fixed widths.
    const QStringList Segments{
        QStringLiteral("ISA*00*          *00*          *ZZ*PRAIRIEMUT     *ZZ*KELVARO        *%1*"
                       "0900*^*00501*000004471*0*P*:")
            .arg(Day(1, "yyMMdd")),
        QStringLiteral("GS*HP*PRAIRIEMUT*KELVARO*%1*0900*4471*X*005010X221A1")
            .arg(Day(1, "yyyyMMdd")),
        QStringLiteral("ST*835*0001*005010X221A1"),
        QStringLiteral("BPR*I*48*C*ACH*CCP*01*071000013*DA*55012*1370000001**01*071000039*DA*"
                       "88214*%1")
            .arg(Day(3, "yyyyMMdd")),
        QStringLiteral("TRN*1*EFT7730415*1370000001"),
        QStringLiteral("DTM*405*%1").arg(Day(2, "yyyyMMdd")),
        QStringLiteral("N1*PR*PRAIRIE MUTUAL HEALTH"),
        QStringLiteral("N3*1200 COMMERCE DRIVE"),
        QStringLiteral("N4*SPRINGFIELD*IL*62704"),
        QStringLiteral("N1*PE*KELVARO FAMILY PRACTICE*XX*1306849450"),
        QStringLiteral("N3*410 MAIN STREET"),
        QStringLiteral("N4*SPRINGFIELD*IL*62701"),
        QStringLiteral("LX*1"),
        QStringLiteral("CLP*5302*1*100*48*12*12*25114400871*11*7"),
        QStringLiteral("NM1*QC*1*ALVAREZ*LEO****MI*PMH4471200"),
        QStringLiteral("MOA***N130"),
        QStringLiteral("DTM*232*%1").arg(Day(121, "yyyyMMdd")),
        QStringLiteral("SVC*HC:99202*100*48**1"),
        QStringLiteral("DTM*472*%1").arg(Day(121, "yyyyMMdd")),
        QStringLiteral("CAS*PR*2*12"),
        QStringLiteral("CAS*CO*45*40"),
        QStringLiteral("REF*6R*2501"),
        QStringLiteral("SE*21*0001"),
        QStringLiteral("GE*1*4471"),
        QStringLiteral("IEA*1*000004471")};
    // The tilde ends each segment, so the last one needs its own after the join.
    return (Segments.join(QLatin1Char('~')) + QLatin1Char('~')).toLatin1();
}

void StoreDemoObject(TLocalObjectStore &Store, const QString &Folder, const QString &ObjManID,
                     qint32 ObjTypeID, const QByteArray &Bytes) {
    Q_UNUSED(Folder);
    Store.StoreBytes(ObjManID, ObjTypeID, Bytes);
}

// The demo's image templates: simple line drawings, as PNG, each under its template's ID.
QByteArray DemoDiagram(int Kind) {
    // Kind 2 draws a hand, any other value a standing figure. The figure is mirrored about x =
    // 120, the middle of the picture: its arms start at 100 and 140 and end at 35 and 205.
    QImage Picture(240, 320, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background is filled before drawing.
    Picture.fill(Qt::white);
    {
        // The block destroys the painter, and so ends the painting, before the picture is saved.
        QPainter Pen(&Picture);
        Pen.setRenderHint(QPainter::Antialiasing);
        Pen.setPen(QPen(QColor(40, 60, 120), 3));
        if (Kind == 2) {
            Pen.drawRoundedRect(QRectF(70, 150, 110, 130), 30, 30);
            // Each finger is 24 wide and starts 27 after the last, at x 72, 99, 126 and 153, which
            // leaves gaps of 3. The remainder sets the tops at y 40, 50, 60 and 40.
            for (int Finger = 0; Finger < 4; ++Finger)
                Pen.drawRoundedRect(QRectF(72 + Finger * 27, 40 + (Finger % 3) * 10, 24, 120), 12,
                                    12);
            Pen.drawRoundedRect(QRectF(165, 150, 28, 90).translated(10, 0), 14, 14);
        } else {
            Pen.drawEllipse(QRectF(95, 12, 50, 56));
            QPainterPath Body;
            // Each moveTo starts a separate stroke, one per arm. Without the second, a line would
            // run from the left hand across to the right arm.
            Body.moveTo(100, 70);
            Body.lineTo(60, 90);
            Body.lineTo(35, 190);
            Body.moveTo(140, 70);
            Body.lineTo(180, 90);
            Body.lineTo(205, 190);
            Pen.drawPath(Body);
            Pen.drawRoundedRect(QRectF(80, 80, 80, 110), 20, 20);
            Pen.drawLine(QLineF(95, 190, 85, 305));
            Pen.drawLine(QLineF(145, 190, 155, 305));
        }
    }
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    // The PNG is built in memory. The format has to be named, as there is no file name to tell it.
    Picture.save(&Buffer, "PNG");
    return Png;
}

void StoreDemoImageTemplates(TLocalObjectStore &Store, const QString &Folder) {
    // The object manager's data type of a picture.
    constexpr qint32 Bitmap = 1;
    // The first and third templates share the figure; the second shows the hand.
    StoreDemoObject(Store, Folder, QStringLiteral("1A000000000000000000000000000001"), Bitmap,
                    DemoDiagram(1));
    StoreDemoObject(Store, Folder, QStringLiteral("1A000000000000000000000000000002"), Bitmap,
                    DemoDiagram(2));
    StoreDemoObject(Store, Folder, QStringLiteral("1A000000000000000000000000000003"), Bitmap,
                    DemoDiagram(1));
}

// Stored before the rows: a failure afterwards leaves an unused object, never a signed
// encounter without its note.
void StoreDemoSignedNotes(QSqlDatabase db) {
    // A database in memory has no place beside it.
    if (db.databaseName().isEmpty() || db.databaseName() == QLatin1String(":memory:"))
        return;
    // The folder is derived from the database's file name, which is why a database without a file
    // has returned above.
    const QString Folder = LocalObjectStoreFolderOf(db.databaseName());
    TLocalObjectStore Store(db, Folder);
    // The object manager's data types of a rich-text document and of plain text.
    StoreDemoObject(Store, Folder, QStringLiteral("C0000000000000000000000000000001"), 11,
                    DemoSignedNote());
    // What the clinician typed into the "Notes" section of the unsigned sore-throat visit.
    StoreDemoObject(Store, Folder, QStringLiteral("B2000000000000000000000000000004"), 12,
                    QByteArrayLiteral("Throat red with swollen tonsils, no exudate. Rapid strep "
                                      "test negative."));
    StoreDemoImageTemplates(Store, Folder);
    // The texts of the quick free texts (template-sections.sql), as plain lines.
    const std::pair<const char *, QByteArray> QuickFreeTexts[] = {
        {"7A000000000000000000000000000001",
         QByteArrayLiteral("Lungs clear to auscultation bilaterally.\nNo wheezes, rales or "
                           "rhonchi.")},
        {"7A000000000000000000000000000002",
         QByteArrayLiteral("Return if symptoms worsen, fever above 101 F or shortness of "
                           "breath.")},
        {"7A000000000000000000000000000003", QByteArrayLiteral("Ask for the insurance card.")},
    };
    for (const auto &[ID, Text] : QuickFreeTexts)
        StoreDemoObject(Store, Folder, QLatin1String(ID), 12, Text);
    // The hand-outs of the patient education library (radiology-and-education.sql).
    const std::pair<const char *, const char *> Handouts[] = {
        {"2F000000000000000000000000000001",
         "Sore throat care at home\n\nDrink warm fluids, gargle with salt water and rest your "
         "voice. Call the office if you cannot swallow or the fever lasts more than three days."},
        {"4A000000000000000000000000000001",
         "Living with type 2 diabetes\n\nCheck your blood sugar as your provider told you, eat "
         "regular meals and walk 30 minutes a day. Bring your log to every visit."},
        {"4A000000000000000000000000000002",
         "Vivir con diabetes tipo 2\n\nMida su azúcar en la sangre como le indicó su médico, "
         "coma a sus horas y camine 30 minutos al día."},
        {"4A000000000000000000000000000003",
         "Taking amoxicillin\n\nTake every dose until the bottle is empty, even when you feel "
         "better. Stop and call the office if you get a rash."},
        {"4A000000000000000000000000000004",
         "Blood tests: what to expect\n\nA small sample is taken from a vein in your arm. You "
         "may eat and drink as usual unless you were told to fast."},
        {"4A000000000000000000000000000005",
         "Diabetes diet (1998 edition)\n\nReplaced by \"Living with type 2 diabetes\"."},
    };
    // The bytes are copied as they stand up to the terminating zero, so accented letters keep the
    // encoding of the literal.
    for (const auto &[ID, Text] : Handouts)
        StoreDemoObject(Store, Folder, QLatin1String(ID), 12, QByteArray(Text));
    // The 835 the waiting remittance came in (remits-to-post.sql), dated as its rows are.
    StoreDemoObject(Store, Folder, QStringLiteral("5E1A0C7B3D2F4A8E9B6C1D0E2F3A6F01"), 12,
                    DemoRemit835(QDate::currentDate()));
    // The claim file and acknowledgement of claim batch 1002 (claim-batches.sql).
    for (const auto &[ID, Name] : {std::pair{"D0C1A0E1F0000000000000000000004A", "837"},
                                   std::pair{"D0C1A0E1F0000000000000000000004B", "999"}}) {
        // The second value of each pair is the file's suffix, so the first ID gets
        // claim-batch-1002.837.
        QFile File(QStringLiteral(":/LocalServer/Demo/claim-batch-1002.") + QLatin1String(Name));
        // A file that does not open is passed over, whereas a script that does not open stops the
        // whole load.
        if (File.open(QIODevice::ReadOnly))
            StoreDemoObject(Store, Folder, QLatin1String(ID), 12, File.readAll());
    }
}

} // namespace

// True when the practice was stored, false when the database already had a patient. Throws when
// the check or a script fails, which leaves the scripts' rows uncommitted.
bool ApplyPatientDemoPractice(QSqlDatabase db) {
    // Comes first, since both the documents and the scripts are read from :/LocalServer.
    InitDemoResources();
    QSqlQuery Count(db);
    if (!Count.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Patients)")) || !Count.next())
        throw Exception(Count.lastError().text());
    // One patient is enough to hold back the whole sample, so demo rows are not mixed into a
    // practice with patients and a second run adds nothing.
    if (Count.value(0).toBool())
        return false;
    // Closes the check's statement, so it is not left open on the connection when the transaction
    // starts.
    Count.finish();
    StoreDemoSignedNotes(db);
    // Spans all the scripts, so the practice is stored whole or not at all.
    TLocalTransaction Transaction(db);
    // The people first; the accounting script completes their transactions, the schedule
    // books them with the providers it made.
    for (const char *Name : {
             ":/LocalServer/Demo/patients.sql",
             ":/LocalServer/Demo/accounting.sql",
             ":/LocalServer/Demo/account.sql",
             ":/LocalServer/Demo/claims.sql",
             ":/LocalServer/Demo/paper-claims.sql",
             ":/LocalServer/Demo/claim-files.sql",
             ":/LocalServer/Demo/paper-forms.sql",
             ":/LocalServer/Demo/coordination-of-benefits.sql",
             ":/LocalServer/Demo/scheduling.sql",
             ":/LocalServer/Demo/schedule-weeks.sql",
             ":/LocalServer/Demo/schedule-set-up.sql",
             ":/LocalServer/Demo/schedule-new-patients.sql",
             ":/LocalServer/Demo/scheduler.sql",
             ":/LocalServer/Demo/tasks.sql",
             ":/LocalServer/Demo/edi.sql",
             ":/LocalServer/Demo/image-repository.sql",
             ":/LocalServer/Demo/charts.sql",
             ":/LocalServer/Demo/drugs.sql",
             ":/LocalServer/Demo/problems.sql",
             ":/LocalServer/Demo/eprescribing.sql",
             ":/LocalServer/Demo/vitals.sql",
             ":/LocalServer/Demo/vital-sets.sql",
             ":/LocalServer/Demo/billing.sql",
             ":/LocalServer/Demo/billing-reports.sql",
             ":/LocalServer/Demo/period-reports.sql",
             ":/LocalServer/Demo/top-reports.sql",
             ":/LocalServer/Demo/visit-reports.sql",
             ":/LocalServer/Demo/vaccines.sql",
             ":/LocalServer/Demo/templates.sql",
             ":/LocalServer/Demo/pregnancies.sql",
             ":/LocalServer/Demo/labs.sql",
             ":/LocalServer/Demo/template-sections.sql",
             ":/LocalServer/Demo/template-brokers.sql",
             ":/LocalServer/Demo/allergies.sql",
             ":/LocalServer/Demo/lab-order-questions.sql",
             ":/LocalServer/Demo/image-templates.sql",
             ":/LocalServer/Demo/drug-interactions.sql",
             ":/LocalServer/Demo/lab-orders.sql",
             ":/LocalServer/Demo/lab-results.sql",
             ":/LocalServer/Demo/visits.sql",
             ":/LocalServer/Demo/prescriptions.sql",
             ":/LocalServer/Demo/prescription-editor.sql",
             ":/LocalServer/Demo/deny-reasons.sql",
             ":/LocalServer/Demo/remittances.sql",
             ":/LocalServer/Demo/audit-trails.sql",
             ":/LocalServer/Demo/radiology-and-education.sql",
             ":/LocalServer/Demo/current-medications.sql",
             ":/LocalServer/Demo/network-requests.sql",
             ":/LocalServer/Demo/recalls.sql",
             ":/LocalServer/Demo/health-maintenance.sql",
             ":/LocalServer/Demo/flowsheets.sql",
             ":/LocalServer/Demo/reading-graphs.sql",
             ":/LocalServer/Demo/patient-tracking.sql",
             ":/LocalServer/Demo/finance-charges.sql",
             ":/LocalServer/Demo/employer-balance.sql",
             ":/LocalServer/Demo/statements.sql",
             ":/LocalServer/Demo/statement-batch.sql",
             ":/LocalServer/Demo/billing-history.sql",
             ":/LocalServer/Demo/claim-batches.sql",
             ":/LocalServer/Demo/statement-sets.sql",
             ":/LocalServer/Demo/collection-reports.sql",
             ":/LocalServer/Demo/remits-to-post.sql",
         }) {
        QFile Script(QString::fromLatin1(Name));
        if (!Script.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The demo practice is missing: ") + Script.fileName());
        const QString Text = QString::fromUtf8(Script.readAll());
        // A statement ends at a semicolon that closes its line; one in the middle of a line does
        // not split. A text or trigger body with a semicolon at a line's end would be cut in two,
        // and the scripts need plain newlines, as a carriage return in between would hide the end.
        for (const QString &Statement : Text.split(QStringLiteral(";\n"))) {
            QString Sql;
            // Drops the lines that are wholly comment. A comment behind SQL stays, and the newline
            // put back after each line keeps it from swallowing the next one.
            for (const QString &Line : Statement.split(QLatin1Char('\n')))
                if (!Line.trimmed().startsWith(QLatin1String("--")))
                    Sql += Line + QLatin1Char('\n');
            // Two statements that each end in a semicolon and a newline split into three parts,
            // the last one empty. That rest, or one that held just comments, is not run.
            if (Sql.trimmed().isEmpty())
                continue;
            QSqlQuery Query(db);
            // Throwing here skips the Commit, so the statements that already ran are not kept.
            if (!Query.exec(Sql))
                throw Exception(QStringLiteral("The demo practice could not be stored: ") +
                                Query.lastError().text());
        }
    }
    Transaction.Commit();
    return true;
}

void RegisterPatientDemoPractice(TLocalServer &server) {
    // A server set to any other file leaves that file as it is. Calling this again is harmless to
    // the default file, since a database with patients is turned down.
    if (server.Options().DatabaseFile != TLocalServerOptions::DefaultDatabaseFile())
        return;
    ApplyPatientDemoPractice(server.Database().Database());
}

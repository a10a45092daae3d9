// The prescription options panel and the Prescription List against the local server with the
// demo practice: the practice's text read, trimmed and saved, refused on the server without the
// right; the list printed to PDF for a provider and a range of dates, its "Samples only"
// remembered, and refused on the server without its right.
#include "ChartsSuite.h"
#include "KeyTyping.h"
#include "ReportCapture.h"
#include "../../Platform/Report/ReportTestSupport.h"

#include "UiTestSupport.h"

#include "uPrescriptionAdmin.h"
#include "uPrescriptionListOptions.h"

#include "uFrameDateSelect.h"
#include "uFrameDoctorSelect.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"
#include "ZOLT.TempFile.Lib.h"

#include "KelDatePicker.h"
#include "KVSvrCharts_Intf.h"

#include "RTL/DateTime.h"
#include "UI/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// CreateInstance finds a plug-in item by its type together with its id: AdminItem goes with
// AdminPanels, ListItem with Reports. An id paired with the other type would not name the item
// meant.
constexpr char AdminItem[] = "FB57BB70E77E4889A6B2807967069E9D";
constexpr char ListItem[] = "C31F1850D3164303AB77A645FD5F16BC";

// Both tests share one demo practice, started once for the suite, so rows written by one are still
// there for the other. The panel's test starts by expecting an empty text and therefore relies on
// no earlier test having stored one.
class PrescriptionOptions : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"PRESCRIPTIONSETTINGS", "PRESCRIPTIONLIST", "Medications"});
        // The default path belongs to the shared library object and outlives the test. It has to
        // be read before it is replaced, or TearDown has nothing to put back.
        FBeforeTemp = ZOLTTempFileLib().DefaultTempPath();
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    }
    void TearDown() override {
        // QTemporaryDir removes its folder when the fixture is destroyed, which happens after
        // TearDown. The old path goes back first, so the library is never left pointing at a
        // folder that is gone.
        ZOLTTempFileLib().SetDefaultTempPath(FBeforeTemp);
        TChartsSuite::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Opens the window the way a plug-in is run: create the item, ask it for its execute
    // interface, run it with an empty argument, then pick up the form by its type. Null comes back
    // when the item cannot be executed, so callers assert on the result.
    static TfrmPrescriptionListOptions *OpenList() {
        const TInterfacePtr<IZOLTPlugInItemIntf> Item =
            ZOLTGlobals()->PlugInManager->CreateInstance(
                QLatin1String(ZOLTPlugInItemTypes::Reports), QLatin1String(ListItem));
        const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
        if (!Run)
            return nullptr;
        Run->Execute(QString());
        return Last<TfrmPrescriptionListOptions>();
    }

    // On its box, where a click toggles it (a wide button's middle may be empty).
    static void ClickBox(QAbstractButton *Button) {
        // For a button 20 pixels high the click lands at (6, 10), whatever its width.
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
    }

    QTemporaryDir Temp;
    QString FBeforeTemp;
};

} // namespace

TEST_F(PrescriptionOptions, ThePanelSavesTheTrimmedTextAndTheServerWantsTheRight) {
    // The host outlives the panel's object, which frees the panel.
    QWidget Host;
    // Locals are destroyed in reverse order, so declaring Object after Host is what makes it go
    // first. Swapping the two lines would destroy the host while the object still has its panel.
    TInterfacePtr<IZOLTPlugInItemIntf> Object = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::AdminPanels), QLatin1String(AdminItem));
    // Panel and Configure are two interfaces of the same object: the first builds the form inside
    // Host, the second saves what was typed into that form.
    auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Object);
    ASSERT_TRUE(Panel);
    Host.resize(420, 320);
    Panel->Prepare(&Host);
    ShowActive(Host);
    auto *Admin = Host.findChild<TfrmPrescriptionAdmin *>();
    ASSERT_TRUE(Admin);
    EXPECT_EQ(Admin->memAllProvidersText->toPlainText(), "");
    // A QPlainTextEdit takes its mouse events on the viewport, so the click goes there and not to
    // the memo itself.
    QTest::mouseClick(Admin->memAllProvidersText->viewport(), Qt::LeftButton);
    TypeKeys(Admin->memAllProvidersText, QString::fromUtf8("  Apotheke Müller"));
    QTest::keyClick(Admin->memAllProvidersText, Qt::Key_Return);
    TypeKeys(Admin->memAllProvidersText, QString::fromUtf8("Call 555-0100 \u2014 Zoë  "));
    QTest::keyClick(Admin->memAllProvidersText, Qt::Key_Return);
    auto Configure = TInterfacePtr<IZOLTConfigurePlugInIntf>::Query(Object);
    ASSERT_TRUE(Configure);
    Configure->Save();
    // Typed were two leading blanks, a line break between the lines, two trailing blanks and a
    // last line break. The outer whitespace is gone from the stored text, the inner line break
    // stays, and ü, ë and the dash come back unchanged.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLPROVIDERSTEXT FROM CHPRESCRIPTIONOPTIONS")),
              QStringList{QString::fromUtf8("Apotheke Müller\nCall 555-0100 \u2014 Zoë")});

    // Blanks only: an empty text. The memo takes no more than 1024 characters.
    Admin->memAllProvidersText->selectAll();
    TypeKeys(Admin->memAllProvidersText, QStringLiteral("   "));
    Configure->Save();
    // One empty string is expected, not an empty list: the options row is still there and just its
    // text is blank.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLPROVIDERSTEXT FROM CHPRESCRIPTIONOPTIONS")),
              QStringList{QString()});
    // The text goes in as one piece, so the limit is shown to hold for more than single key
    // strokes.
    Admin->memAllProvidersText->insertPlainText(QString(1100, u'x'));
    EXPECT_EQ(Admin->memAllProvidersText->toPlainText().size(), 1024);

    // A client that skips the panel: refused without the execute right, and for too long a
    // text; what is stored stays.
    Exec(QStringLiteral("UPDATE CHPRESCRIPTIONOPTIONS SET ALLPROVIDERSTEXT = 'Kept'"));
    // With 1 the call stops at the permission; with 17, further down, the same user kind gets past
    // it to the length check. The pair shows that the right is tested before anything is stored.
    EXPECT_EQ(AsUserWithRightsOf("PRESCRIPTIONSETTINGS", 1,
                                 [](LocalServerLogin::TSession &Session) {
                                     CoPrescriptionSvc::Create(Session.Message, Session.Channel)
                                         ->SetAllProvidersText(QStringLiteral("Changed"));
                                 }),
              "EZOLTPermissionDenied: Changing the prescription options needs the permission "
              "\"Prescription Options\".");
    EXPECT_EQ(AsUserWithRightsOf("PRESCRIPTIONSETTINGS", 17,
                                 [](LocalServerLogin::TSession &Session) {
                                     // One character over the limit of 1024, the shortest text
                                     // that must be refused.
                                     CoPrescriptionSvc::Create(Session.Message, Session.Channel)
                                         ->SetAllProvidersText(QString(1025, u'x'));
                                 }),
              "EROException: The text to print at the bottom of prescriptions may have at most "
              "1024 characters.");
    EXPECT_EQ(Rows(QStringLiteral("SELECT ALLPROVIDERSTEXT FROM CHPRESCRIPTIONOPTIONS")),
              QStringList{"Kept"});
}

TEST_F(PrescriptionOptions, TheListPrintsAProvidersPrescriptionsOfTheDatesAsked) {
    TfrmPrescriptionListOptions *Form = OpenList();
    ASSERT_TRUE(Form);
    ShowActive(*Form);
    Form->resize(Form->sizeHint().expandedTo(QSize(560, 420)));
    EXPECT_EQ(Form->Caption(), "Prescription List Options");
    // The floor cuts off any time of day, since the picker is expected to hold a whole day.
    EXPECT_EQ(Form->fraDateSelect->fdpEndDate->SelectedDate().Value(), std::floor(Date().Value()));
    EXPECT_FALSE(Form->chkSamplesOnly->isChecked());
    // Priya's prescriptions by Dr. 2, written early in 2024.
    ClickBox(Form->fraDateSelect->rdoCustomDateRange);
    // January is chosen so that both ends of the range matter: warfarin of 01/15/2024 falls
    // inside, lisinopril lies before the first day and ibuprofen after the last.
    Form->fraDateSelect->fdpStartDate->SetSelectedDate(QDateToDateTime(QDate(2024, 1, 1)));
    Form->fraDateSelect->fdpEndDate->SetSelectedDate(QDateToDateTime(QDate(2024, 1, 31)));
    ClickBox(Form->fraDoctorSelect->rdoSpecificDoctor);
    // A click on a hidden button changes nothing, so the failure message also tells whether the
    // button was visible.
    ASSERT_TRUE(Form->fraDoctorSelect->rdoSpecificDoctor->isChecked())
        << Form->fraDoctorSelect->rdoSpecificDoctor->isVisible();
    QComboBox *Doctors = Form->fraDoctorSelect->cbxDoctorID;
    ASSERT_GT(Doctors->count(), 1);
    // The doctor is looked up by the id stored with the entry, not by name or position. A missing
    // id gives -1, which deselects everything, and the assertion on DoctorID then stops the test.
    Doctors->setCurrentIndex(Doctors->findData(2));
    ASSERT_EQ(Form->fraDoctorSelect->DoctorID(), 2);
    // The window's checks above run on every machine. GTEST_SKIP leaves the test here, so whatever
    // follows needs pdftotext to be installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Has to exist before Print is clicked, as the report's file is collected by its printer.
    TReportCapture Capture;
    QTest::mouseClick(Form->bbnPrint, Qt::LeftButton);
    ASSERT_EQ(Capture.Printer.Files().size(), 1);
    const QString Pdf = ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
    for (const char *Expected : {"Prescription List", "01/01/2024 - 01/31/2024", "Raman, Priya",
                                 "Warfarin (Tablet)", "30 tablets", "01/15/2024"})
        EXPECT_TRUE(Pdf.contains(QLatin1String(Expected))) << Expected << "\n" << Pdf.toStdString();
    // Outside the range: lisinopril (06/2023) and ibuprofen (02/2024).
    EXPECT_FALSE(Pdf.contains(u"Lisinopril"));
    EXPECT_FALSE(Pdf.contains(u"Ibuprofen"));

    // "Samples only" is the user's for the next time.
    ClickBox(Form->chkSamplesOnly);
    // The first form is closed and freed before the next is opened, so the ticked box seen
    // afterwards comes from the remembered setting and not from the old object. Form dangles until
    // it is assigned again.
    Form->Close();
    FreeReleased();
    Form = OpenList();
    ASSERT_TRUE(Form);
    EXPECT_TRUE(Form->chkSamplesOnly->isChecked());
    // Puts the remembered setting back to unticked, the state this test expects when it begins.
    ClickBox(Form->chkSamplesOnly);
    Form->Close();
    FreeReleased();

    // A client that skips the window's check.
    EXPECT_EQ(AsUserWithRightsOf("PRESCRIPTIONLIST", 0,
                                 [](LocalServerLogin::TSession &Session) {
                                     // The options are filled in by hand because no window is
                                     // involved. The object stays with the lambda, which passes
                                     // its address for the length of the call.
                                     TPrescriptionListOptions Options;
                                     Options.SetAllDates(true);
                                     Options.SetProviderID(-1);
                                     CoReportsChartsSvc::Create(Session.Message, Session.Channel)
                                         ->PrescriptionList(&Options);
                                 }),
              "EZOLTPermissionDenied: The report needs the permission \"Prescription List\".");
}

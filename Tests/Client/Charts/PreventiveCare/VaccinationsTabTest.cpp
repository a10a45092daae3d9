// The Vaccinations tab, the patients' immunization settings, the registry's HL7 window and the
// two immunization reports against the local server on the demo practice, driven with clicks
// and keys: the tab follows its patient's doses wherever they are saved, the HL7 of the tab and
// of a date range reads whole, and the Blue Card leaves its expiration date blank when asked.
#include "VaccineSuite.h"

#include "EDI/HL7PythonValues.h"
#include "KeyTyping.h"
#include "ReportCapture.h"
#include "ReportOptionsTestSupport.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"
#include "ZOLTLoginTestSupport.h"
#include "../../Platform/Report/ReportTestSupport.h"

#include "uExploreVaccinations.h"
#include "uGenerateImmunizationHL7.h"
#include "uImmunizationReportOptions.h"
#include "uPatientImmunizationEditor.h"
#include "uPlugInIntfCharts.h"
#include "uVaccinationEditor.h"
#include "uVaccineRecordKinds.h"

#include "uEDIFileManager.h"
#include "uZOLTEDIViewerFrame.h"
#include "uPreviewFastReport.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "ZOLT.TempFile.Lib.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "EDI/ZOLT.HL7.Reader.h"
#include "UI/DBGrid.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The IDs by which the plug-in finds the tab and the Blue Card report; the tests use them in place
// of a menu or an explorer.
constexpr char TabItem[] = "7E53D9846D0742C39A41205E196CD772";
constexpr char BlueCardItem[] = "0EFFA8C3B903475DB4545B942A433ABD";

// Fixture that hosts the Vaccinations tab in a plain widget, in place of the chart explorer, and
// gives the tests readers for the grid and toolbar. Windows opened along the way are closed in
// TearDown.
class VaccinationsTab : public TVaccineSuite {
protected:
    void SetUp() override {
        TVaccineSuite::SetUp();
        // The login's values are set before any test opens a window, so whatever is opened later
        // already finds them.
        for (const char *Key : {"PATIENTIMMUNIZATION", "VACCINATIONLIST"})
            Login().Values[QLatin1String(Key)] = 0xF;
        Login().Values[QStringLiteral("ALBLUECARD")] = 0x11;
        // Removes the settings of everyone but patient 8. Linda (7) thus starts with none, which
        // the settings editor test needs, while Noah (8) keeps those that his HL7 message is
        // checked for.
        Exec(QStringLiteral("DELETE FROM CHPATIENTIMMUNIZATION WHERE PATIENTID <> 8"));
        // Starts the access log empty, so that a test can count the entries made by its own visits
        // to the tab.
        Exec(QStringLiteral("DELETE FROM DataLog WHERE TYPEID = 'ACCESSVACCINATIONS'"));
        // Default temporary files go to this test's own folder, which is removed together with the
        // fixture.
        ZOLTTempFileLib().SetDefaultTempPath(Temp.path());
    }
    void TearDown() override {
        // The tab goes first, then the windows that are still visible, then whatever was released,
        // and the base's clean-up last. Closing one form can destroy another, so each is held by a
        // QPointer, which turns null in that case and is skipped.
        Wrapper.reset();
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form->isVisible())
                Form->Close();
        FreeReleased();
        TVaccineSuite::TearDown();
    }
    // The tab as the chart explorer makes it: the item's object, placed, given the patient.
    TfrmExploreVaccinations *Open(std::int32_t PatientID, const char *Name) {
        // The explorer frees the tab it showed before it makes the next.
        Wrapper.reset();
        Wrapper =
            ChartsPlugIn()->CreateInstance(QLatin1String(ZOLTPlugInItemTypes::ChartExplorerTabs),
                                           QLatin1String(TabItem), QString());
        // Two views of the same object: the panel interface places the tab and hands out its
        // control, the central one takes the patient.
        auto Panel = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(Wrapper);
        auto Central = TInterfacePtr<ICentralPlugInIntf>::Query(Wrapper);
        // EXPECT with a return is used because gtest's ASSERT works only in functions that return
        // void.
        EXPECT_TRUE(Panel && Central);
        if (!Panel || !Central)
            return nullptr;
        Host.resize(900, 500);
        Panel->Prepare(&Host);
        ShowActive(Host);
        PatientPassRec Patient;
        Patient.PatientID = PatientID;
        Patient.PatientName = QLatin1String(Name);
        // Giving the patient is what loads the list, and it also writes one entry to the access
        // log.
        Central->SetPatient(Patient);
        auto *Tab = qobject_cast<TfrmExploreVaccinations *>(Panel->GetWinControl());
        // As large as the chart explorer shows it.
        if (Tab)
            Tab->resize(Host.size());
        return Tab;
    }
    // One text per grid row, as it is displayed, with empty cells kept, so positions match the
    // rows. It also works for columns that are hidden at the moment.
    static QStringList Shown(TfrmExploreVaccinations &Tab, const char *Field) {
        TdxDBGrid &Grid = *Tab.grdVaccinations;
        QStringList Cells;
        for (int Row = 0; Row < Grid.RecordCount(); ++Row)
            Cells << Grid.RowDisplayText(Grid.Records(Row),
                                         Grid.ColumnByFieldName(QLatin1String(Field)));
        return Cells;
    }
    // The names come in toolbar order, so comparing the list checks the order of the buttons as
    // well as their state.
    static QStringList Enabled(TfrmExploreVaccinations &Tab) {
        QStringList Names;
        for (QAction *A : Tab.tbrVaccinations->actions())
            if (A->isEnabled() && !A->isSeparator())
                Names << A->text();
        return Names;
    }
    static void Check(QWidget *Window, const char *Name) {
        ASSERT_NE(Window, nullptr) << Name;
        // Lets pending events run, so the layout has settled before the texts are measured and the
        // picture is taken.
        QTest::qWait(20);
        EXPECT_EQ(WindowTextFaults(*Window), QStringList()) << Name;
        QDir().mkpath(QStringLiteral("vaccination"));
        Window->grab().save(QStringLiteral("vaccination/%1.png").arg(QLatin1String(Name)));
    }

    QTemporaryDir Temp;
    // Declared before Wrapper and therefore destroyed after it, so the widget outlives the tab
    // placed in it.
    QWidget Host;
    TInterfacePtr<IZOLTPlugInItemIntf> Wrapper;
};

} // namespace

TEST_F(VaccinationsTab, ListsThePatientsDosesNewestFirstAndFollowsDosesSavedInAnEncounter) {
    TfrmExploreVaccinations *Tab = Open(7, "Chen, Linda Mei");
    ASSERT_NE(Tab, nullptr);
    // Two doses share 03/04/2024 and both must be listed; the oldest, from 1989, comes last.
    EXPECT_EQ(Shown(*Tab, "ADMINISTRATIONDATE"),
              QStringList({"03/11/2024", "03/04/2024", "03/04/2024", "02/14/1989"}));
    EXPECT_EQ(Shown(*Tab, "VACCINENAME").last(), QStringLiteral("MMR"));
    EXPECT_TRUE(Shown(*Tab, "LOTNUMBER").contains(QStringLiteral("FLU23-118")));
    // The hidden columns' words: the flu shot's dosage, route and site; none for no amount.
    EXPECT_TRUE(Shown(*Tab, "VACCINEAMOUNTDESCRIPTION").contains(QStringLiteral("0.5 mL")));
    EXPECT_TRUE(Shown(*Tab, "VACCINEAMOUNTDESCRIPTION").contains(QString()));
    // With a dose in the list all six actions are available. The patient without doses further
    // down lacks Edit, Delete and Generate HL7.
    EXPECT_EQ(Enabled(*Tab), QStringList({"Add", "Edit", "Delete", "Generate HL7",
                                          "Edit Patient Immunization Settings", "Pick Columns"}));
    EXPECT_FALSE(Tab->lblNoVaccinations->isVisible());
    EXPECT_EQ(Rows(QStringLiteral("SELECT PATIENTID || ' ' || LOGDESCRIPTION FROM DataLog WHERE "
                                  "TYPEID = 'ACCESSVACCINATIONS'")),
              QStringList({"7 Accessing vaccinations"}));

    Check(Tab, "TfrmExploreVaccinations");
    // The user's layout stays from one tab to the next: the dosage shown.
    Tab->grdVaccinations->ColumnByFieldName(QStringLiteral("VACCINEAMOUNTDESCRIPTION"))
        ->SetVisible(true);
    // Opening again frees the first tab, so the pointer must be taken anew. That the column is
    // visible in a newly made tab shows that the layout was kept outside the tab object.
    Tab = Open(7, "Chen, Linda Mei");
    ASSERT_NE(Tab, nullptr);
    EXPECT_TRUE(Tab->grdVaccinations->ColumnByFieldName(QStringLiteral("VACCINEAMOUNTDESCRIPTION"))
                    ->Visible());
    // Puts the column back to hidden, so the changed layout does not carry over into what is
    // opened afterwards.
    Tab->grdVaccinations->ColumnByFieldName(QStringLiteral("VACCINEAMOUNTDESCRIPTION"))
        ->SetVisible(false);

    // A tetanus shot given in Linda's open encounter, as its plan opens the editor: the tab
    // hears of it by the patient the change names, and lists it first.
    const int Loads = Tab->Loads();
    uVaccinationEditor::AddVaccination(7, QStringLiteral("Chen, Linda Mei"), OwnEncounter, 2, -1,
                                       nullptr);
    auto *Editor = Last<TfrmVaccinationEditor>();
    ASSERT_NE(Editor, nullptr);
    // The fields are set directly, as this test is about the tab and not about typing in the
    // editor. The date, 01/02/2025, is later than the newest dose of 03/11/2024, so the new one
    // must come first.
    Editor->tblMain->FieldByName(QStringLiteral("VACCINEID"))->SetAsString(Tetanus);
    Editor->tblMain->FieldByName(QStringLiteral("ADMINISTRATIONDATE"))
        ->SetAsDateTime(EncodeDate(2025, 1, 2));
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Greater, not exactly one more: the test requires a reload but does not fix how many a save
    // may cause.
    EXPECT_GT(Tab->Loads(), Loads);
    EXPECT_EQ(Shown(*Tab, "ADMINISTRATIONDATE").first(), QStringLiteral("01/02/2025"));
    // Another patient's change leaves it alone.
    const int Now = Tab->Loads();
    // The change is announced by hand for patient 8 while the tab shows patient 7. An unchanged
    // count proves that the patient was compared before loading.
    VaccineWindows::AnnounceVaccinations(nullptr, TZOLTDataChangeMessageChangeType::ctEdited,
                                         QString(), QString(), 8);
    EXPECT_EQ(Tab->Loads(), Now);

    // A patient without doses: the empty text and only what needs no row.
    Tab = Open(12, "Adams, Adam");
    ASSERT_NE(Tab, nullptr);
    EXPECT_TRUE(Tab->lblNoVaccinations->isVisible());
    EXPECT_EQ(Tab->lblNoVaccinations->text(),
              QStringLiteral("There are no vaccinations recorded for this patient."));
    EXPECT_EQ(Enabled(*Tab),
              QStringList({"Add", "Edit Patient Immunization Settings", "Pick Columns"}));
    // Three entries: two visits to Linda and one to Adam. The reload after the saved tetanus shot
    // adds none, so the log counts showings of a patient and not loads of the list.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM DataLog WHERE TYPEID = "
                                  "'ACCESSVACCINATIONS'")),
              QStringList({"3"}))
        << "an entry each time a patient is shown";
}

TEST_F(VaccinationsTab, GenerateHL7ShowsTheVXUThatTheReaderReadsWhole) {
    TfrmExploreVaccinations *Tab = Open(8, "Chen, Noah");
    ASSERT_NE(Tab, nullptr);
    ClickToolbarItem(Tab->tbrVaccinations, Tab->actGenerateHL7);
    auto *Viewer = Last<TfrmEDIViewer>();
    ASSERT_NE(Viewer, nullptr);
    Check(Viewer, "TfrmEDIViewer-VXU");
    EXPECT_FALSE(Viewer->fraViewer->Damaged());
    QByteArray Text = Viewer->fraViewer->RawText().toUtf8();
    // HL7 ends each segment with a carriage return. The pairs must be replaced first: if the
    // single line feeds went first, "\r\n" would become "\r\r" and leave an empty segment between
    // two real ones.
    Text.replace("\r\n", "\r").replace('\n', '\r');
    // The last segment needs its end as well, which the viewer's text may lack.
    if (!Text.endsWith('\r'))
        Text += '\r';
    // The reader works on a device, so the text is wrapped in a buffer. It is declared before the
    // reader and so lives longer.
    QBuffer Device;
    Device.setData(Text);
    ASSERT_TRUE(Device.open(QIODevice::ReadOnly));
    TZOLTHL7Reader Reader(Device);
    THL7Segment Segment;
    QStringList Seen;
    QStringList Lots, Codes;
    // The same segment object is refilled on each pass, so the values are copied into strings
    // before the next one is read.
    while (Reader.Next(Segment)) {
        Seen << QString::fromLatin1(Segment.ID().toByteArray());
        if (Segment.ID() == "RXA") {
            // RXA-5 is a coded field whose parts are separated by "^"; the first part is the
            // vaccine code.
            Codes << QString::fromUtf8(Segment.Field(5).toByteArray().split('^').first());
            Lots << QString::fromUtf8(Segment.Field(15).toByteArray());
        }
    }
    EXPECT_EQ(Seen.first(), QStringLiteral("MSH"));
    EXPECT_TRUE(Seen.contains(QStringLiteral("PD1"))) << "Noah's registry settings";
    EXPECT_TRUE(Seen.contains(QStringLiteral("NK1"))) << "his mother answers for him";
    // His hepatitis B and MMR doses with their lots, and the refused varicella.
    EXPECT_EQ(Codes, QStringList({"8", "3", "21"}));
    // The lots line up with the codes: 8 with HBP0377, 3 with MM0937, and 21 with an empty lot,
    // since a refused dose has none.
    EXPECT_EQ(Lots, QStringList({"HBP0377", "MM0937", ""}));

    // python3-hl7 reads the same text whole: RXA-5 the CVX code, RXA-15 the lot.
    const QString File = Temp.filePath(QStringLiteral("Noah.HL7"));
    {
        // The inner block closes the file, and so writes it out completely, before Python opens
        // it.
        QFile Out(File);
        ASSERT_TRUE(Out.open(QIODevice::WriteOnly));
        Out.write(Text);
    }
    // The values come nested: segments, their fields, the repetitions of a field, then its
    // components. Index 0 of a segment is its name, so the index of a field equals its HL7 number.
    // Qt returns an undefined value for an index out of range, so a short segment gives empty
    // text.
    const QJsonArray Segments = QJsonDocument::fromJson(HL7PythonValues(File)).array();
    QStringList PythonLots;
    for (const QJsonValue &Segment : Segments) {
        const QJsonArray Fields = Segment.toArray();
        if (Fields.at(0).toArray().at(0).toArray().at(0).toString() == QLatin1String("RXA"))
            PythonLots << Fields.at(5).toArray().at(0).toArray().at(0).toString() + u' ' +
                              Fields.at(15).toArray().at(0).toArray().at(0).toString();
    }
    // Both readers must agree on the number of segments, so neither may drop or split one
    // unnoticed. The refused dose reads "21 " with its trailing blank, because its lot is empty.
    EXPECT_EQ(Segments.size(), Seen.size());
    EXPECT_EQ(PythonLots, QStringList({"8 HBP0377", "3 MM0937", "21 "}));
}

TEST_F(VaccinationsTab, TheSettingsEditorMakesThePatientsRowOnItsFirstSave) {
    TfrmExploreVaccinations *Tab = Open(7, "Chen, Linda Mei");
    ASSERT_NE(Tab, nullptr);
    ClickToolbarItem(Tab->tbrVaccinations, Tab->actEditImmunizationSettings);
    auto *Editor = Last<TfrmPatientImmunizationEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->PatientID(), 7);
    // The boxes are found by object name, and both are checked for null before use.
    auto *Eligibility = Editor->findChild<TKelDBIDComboBox *>(QStringLiteral("cbxVFCELIGIBILITY"));
    auto *Publicity = Editor->findChild<TKelDBIDComboBox *>(QStringLiteral("cbxPUBLICITY"));
    ASSERT_TRUE(Eligibility && Publicity);
    EXPECT_EQ(Eligibility->currentIndex(), -1) << "no settings yet";
    EXPECT_FALSE(Editor->Modified());
    Check(Editor, "TfrmPatientImmunizationEditor");
    // Chosen by key, as a person picks from the list, each box left with Tab.
    ShowActive(*Editor);
    // Nothing is selected at first (-1), so the first press lands on row 0: four presses reach
    // index 3 and three reach index 2. Tab then leaves the box, as a user would before going on.
    for (const auto &[Box, Downs] : {std::pair{Eligibility, 4}, std::pair{Publicity, 3}}) {
        Box->setFocus();
        for (int I = 0; I < Downs; ++I)
            QTest::keyClick(Box, Qt::Key_Down);
        QTest::keyClick(Box, Qt::Key_Tab);
    }
    EXPECT_EQ(Eligibility->currentIndex(), 3);
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    // Both codes are joined without a separator, so "3B" is eligibility 3 and publicity B. A
    // single line in the result also shows that exactly one row was made for the patient.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VFCELIGIBILITY || PUBLICITY FROM CHPATIENTIMMUNIZATION "
                                  "WHERE PATIENTID = 7")),
              QStringList({"3B"}));
    // Opened again, the stored codes show; a second click brings the same window forward.
    ClickToolbarItem(Tab->tbrVaccinations, Tab->actEditImmunizationSettings);
    Editor = Last<TfrmPatientImmunizationEditor>();
    ASSERT_NE(Editor, nullptr);
    // Index 2 is where the three key presses had landed, so the stored B leads back to the same
    // choice.
    EXPECT_EQ(Editor->findChild<TKelDBIDComboBox *>(QStringLiteral("cbxPUBLICITY"))->currentIndex(),
              2);
    ClickToolbarItem(Tab->tbrVaccinations, Tab->actEditImmunizationSettings);
    int Open = 0;
    // The open forms are counted by class. One that is already gone gives a null pointer, for
    // which the cast yields null and adds nothing.
    for (const QPointer<TForm> &Form : Screen().FormList())
        Open += dynamic_cast<TfrmPatientImmunizationEditor *>(Form.data()) ? 1 : 0;
    EXPECT_EQ(Open, 1);
}

TEST_F(VaccinationsTab, TheGenerateWindowChecksItsBoxesInOrderAndSavesUTF8) {
    // Called for its effect, not its result: the plug-in has to be there before the global manager
    // is asked to run one of its items.
    ChartsPlugIn();
    ZOLTGlobals()->PlugInManager->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::QuickNav),
                                              QLatin1String(uGenerateImmunizationHL7::ItemID),
                                              QString(), ZOLTPlugInLib::SharedLibFileName());
    auto *Form = Last<TfrmGenerateImmunizationHL7>();
    ASSERT_NE(Form, nullptr) << "the item lives in the shared library's plug-in object";
    ShowActive(*Form);
    Check(Form, "TfrmGenerateImmunizationHL7");
    // All blank: only the first is named; blanks alone count as blank, in order. Each step is
    // a click of "Generate", the issue it shows, then what is typed into which box.
    const struct {
        const char *Issue;
        QLineEdit *Box;
        const char *Typed;
    } Steps[] = {
        {"Sending Application", Form->edtSendingApplication, "KELVA"},
        {"Sending Facility", Form->edtSendingFacility, "   "},
        {"Sending Facility", Form->edtSendingFacility, " Bayside "},
        {"Receiving Application", Form->edtReceivingApplication, "ALIIS"},
        {"Receiving Facility", Form->edtReceivingFacility, "ADPH"},
    };
    // The steps depend on their order, as each click finds what the earlier ones typed. After step
    // two the facility holds three blanks, so step three must name it again; once " Bayside " is
    // in, step four moves on to the receiving application.
    for (const auto &Step : Steps) {
        SCOPED_TRACE(Step.Issue);
        // Clears the balloon of the previous step, so the text read below can only come from this
        // click.
        Form->ClearBalloons();
        Click(Form->bbnGenerate);
        EXPECT_EQ(Balloon(Form), QLatin1String(Step.Issue) +
                                     QStringLiteral(" is required.  Please enter a value for it."));
        Step.Box->clear();
        FocusAndType(Step.Box, QLatin1String(Step.Typed));
    }
    Form->ClearBalloons();
    Form->fraDates->All();

    const QString File = Temp.filePath(QStringLiteral("ImmunizationReport.HL7"));
    // The name is captured by value because the inner function runs later, once the file dialog is
    // up. It types the name into the dialog's own edit, found by the object name Qt gives it, and
    // accepts with Return.
    const auto SaveAs = [&](TModalDriver &Driver, const QString &Name) {
        Driver.Then("QFileDialog", [Name](QWidget *Window) {
            auto *Edit = Window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(Edit, nullptr);
            Edit->setText(Name);
            QTest::keyClick(Edit, Qt::Key_Return);
        });
    };
    {
        // The driver must be prepared before the click, since the click does not return until the
        // dialog has been answered. Done() then confirms that the prepared step really ran.
        TModalDriver Driver;
        SaveAs(Driver, File);
        EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnGenerate); }),
                  QStringList({"Immunization Report successfully saved."}));
        EXPECT_TRUE(Driver.Done());
    }
    QFile Saved(File);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Saved.readAll();
    // The file header carries the four boxes in the order of the window. The blanks around Bayside
    // survive, so blanks are ignored for the check but not removed from the output.
    EXPECT_TRUE(Bytes.startsWith("FHS|^~\\&|KELVA| Bayside |ALIIS|ADPH|"))
        << "as typed, blanks and all";
    EXPECT_EQ(Balloon(Form), QString());
    // Linda and Noah, each a message.
    EXPECT_EQ(Bytes.count("\rMSH|"), 2);
    // The trailers must agree with the content: the batch closes with 2 messages, as counted
    // above, and the file closes with 1 batch.
    EXPECT_TRUE(Bytes.contains("\rBTS|2\rFTS|1\r"));
    EXPECT_TRUE(Bytes.contains("UNICODE UTF-8"));

    // A range without doses: nothing written, and the window says so.
    Form->fraDates->Values()->SetStartDate(EncodeDate(2000, 1, 1));
    Form->fraDates->Values()->SetEndDate(EncodeDate(2000, 1, 31));
    const QString Other = Temp.filePath(QStringLiteral("Empty.HL7"));
    {
        TModalDriver Driver;
        SaveAs(Driver, Other);
        EXPECT_EQ(AnsweredBoxes([&] { Click(Form->bbnGenerate); }),
                  QStringList({"No vaccinations were found in the selected date range."}));
    }
    // Not even an empty file may be left behind under the chosen name.
    EXPECT_FALSE(QFile::exists(Other));
}

TEST_F(VaccinationsTab, TheBlueCardTakesItsPatientFromTheContextAndLeavesTheDateBlankWhenAsked) {
    // Runs the report item with a context of NAME=VALUE lines, separated by line feeds.
    const auto Run = [](const QString &Custom) {
        ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                    QLatin1String(BlueCardItem), Custom);
    };
    Run(QStringLiteral("PATIENTID=8\nPATIENTNAME=Chen, Noah"));
    auto *Form = Last<TfrmImmunizationAlabamaBlueCardOptions>();
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->fraPatient->PatientID(), 8);
    Check(Form, "TfrmImmunizationAlabamaBlueCardOptions");
    // A second run brings the same window forward with the new patient; a context without a
    // number leaves the patient.
    Run(QStringLiteral("PATIENTID=7\nPATIENTNAME=Chen, Linda Mei"));
    // The same pointer means that no second window was made. The options window took over the new
    // patient instead.
    EXPECT_EQ(Last<TfrmImmunizationAlabamaBlueCardOptions>(), Form);
    EXPECT_EQ(Form->fraPatient->PatientID(), 7);
    Run(QStringLiteral("PATIENTID=abc"));
    EXPECT_EQ(Form->fraPatient->PatientID(), 7);

    // Printed output is checked through the text of its PDF, which needs this tool. Without it the
    // test ends here as skipped, after the checks of the window and its patient have already run.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Prints once with the box in the wanted state and returns the text. The click toggles, so it
    // is made only when the state differs. The capture lives for one call, which is why exactly
    // one file is expected each time.
    const auto Printed = [&](bool Blank) {
        TReportCapture Capture;
        if (Form->chkForceBlankExpirationDate->isChecked() != Blank)
            // On its box: the row is wider than box and text.
            QTest::mouseClick(Form->chkForceBlankExpirationDate, Qt::LeftButton, {},
                              QPoint(8, Form->chkForceBlankExpirationDate->height() / 2));
        EXPECT_EQ(Form->chkForceBlankExpirationDate->isChecked(), Blank)
            << Form->chkForceBlankExpirationDate->isVisible();
        Click(Form->bbnPrint);
        EXPECT_EQ(Capture.Printer.Files().size(), 1);
        // The count above is only an EXPECT, so the code goes on even if nothing was printed; an
        // empty text is then returned instead of reading a file that does not exist.
        return Capture.Printer.Files().isEmpty()
                   ? QString()
                   : ReportPdfTexts(Capture.Printer.Files().first()).join(u'\n');
    };
    // The certificate as the preview shows it.
    Click(Form->bbnPreview);
    Check(Last<TfrmPreviewFastReport>(), "TfrmPreviewFastReport-BlueCard");
    const QString Dated = Printed(false);
    // Still Linda, as the context without a valid number left patient 7 in place. The card prints
    // the name as first name then last name, unlike the "Chen, Linda Mei" it was given.
    EXPECT_TRUE(Dated.contains(QStringLiteral("Linda Mei Chen"))) << Dated.toStdString();
    EXPECT_TRUE(Dated.contains(QStringLiteral("MMR")));
    EXPECT_TRUE(
        Dated.contains(QStringLiteral("Expiration Date: ") +
                       QDate::currentDate().addYears(1).toString(QStringLiteral("MM/dd/yyyy"))));
    const QString Blank = Printed(true);
    // The label must remain and only the date may go. Checking for the label first also keeps an
    // empty text from passing as a blank date.
    EXPECT_TRUE(Blank.contains(QStringLiteral("Expiration Date:"))) << Blank.toStdString();
    EXPECT_FALSE(
        Blank.contains(QDate::currentDate().addYears(1).toString(QStringLiteral("MM/dd/yyyy"))));
}

TEST_F(VaccinationsTab, TheVaccinationListListsTheDosesOfItsRange) {
    ChartsPlugIn()->ExecuteItem(QLatin1String(ZOLTPlugInItemTypes::Reports),
                                QStringLiteral("A05081E8BABC4290AF6DBED213B8490A"), QString());
    auto *Form = Last<TfrmVaccinationListOptionsDA>();
    ASSERT_NE(Form, nullptr);
    Check(Form, "TfrmVaccinationListOptionsDA");
    // The range is opened to all dates, so that the demo's doses are included whatever today's
    // date is.
    Form->fraDates->All();
    Click(Form->bbnPreview);
    auto *Preview = Last<TfrmPreviewFastReport>();
    ASSERT_NE(Preview, nullptr);
    Check(Preview, "TfrmPreviewFastReport-VaccinationList");
    // The text is taken from the preview's pages, so this check needs neither a printer nor the
    // PDF tool.
    const QString Text = Preview->FRPreview->Pages().PlainText();
    for (const char *Expected : {"Vaccination List", "All Dates", "Chen, Linda", "Chen, Noah",
                                 "FLU23-118", "Historical", "Refused"})
        EXPECT_TRUE(Text.contains(QLatin1String(Expected))) << Expected << Text.toStdString();
    EXPECT_FALSE(Text.contains(QStringLiteral("Hepatitis B, adult"))) << "an order not yet given";
}

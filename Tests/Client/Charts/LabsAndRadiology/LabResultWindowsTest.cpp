// Lab results against the local server with the demo practice: a result keyed in with the keys
// (lab, test, values, another unit) and saved, the lab's item defaults kept but filled where
// empty, a delete taking the group and its readings; the manager's search; the document viewer
// showing the demo's imported result in the document frame and "Lab result not found" for an
// ID that is no result; the lab EDI profile editor's routing page and its login token.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"
#include "WindowAudit.h"

#include "uDiagnosticTestResultPersistentObjects.h"
#include "uEDIProfileEditorLab.h"
#include "uFrameSelectObjectFolder.h"
#include "uLabResultEditor.h"
#include "uLabResultManager.h"
#include "uLabResultPersistentObjects.h"
#include "uLabResultsPlugIn.h"
#include "uLabSelectDataFrame.h"

#include "uObjectManagerInclude.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTScriptEditorFrame.h"
#include "uZOLTDBLookupComboBox.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTWorkflowDesign.h"

#include "KVSvrCharts_Intf.h"

#include "KelButton.h"
#include "KelDBIDComboBox.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/Strings.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"
#include "UI/frxPreview.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows of the demo practice that the tests look up by ID. The result's ID begins with 1E, the
// prefix that SetUp's deletes spare, so it is still there for each test.
const QString LrwCityLab = QStringLiteral("1A000000000000000000000000000001");
const QString LrwLipid = QStringLiteral("1B000000000000000000000000000004");
const QString LrwLindaResult = QStringLiteral("1E000000000000000000000000000001");

// Fixture for the tests that need the local server. Its helpers show windows, audit them and type
// into grids. The practice is started once for the whole suite, so rows a test changes stay
// changed for the next one unless SetUp deletes them or the test puts them back.
class LabResultWindows : public TChartsObjManSuite {
protected:
    static void SetUpTestSuite() {
        TChartsObjManSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsObjManSuite::SetUp();
        UseAdminSession({"LABRESULT", "Patients", "Labs", "Lab Tests", "EDIPROFILES"});
        // The order matters: readings are found through their group, so they go first. With the
        // groups gone the subquery would find nothing, and the orphaned readings would break the
        // delete test, which counts readings without a group in the whole table.
        Exec(QStringLiteral("DELETE FROM CHREADVL WHERE READGROUPID IN (SELECT READGROUPID FROM "
                            "CHREADGP WHERE READGROUPTYPE = 'L' AND DETAILID NOT LIKE '1E%')"));
        Exec(QStringLiteral("DELETE FROM CHREADGP WHERE READGROUPTYPE = 'L' AND DETAILID NOT "
                            "LIKE '1E%'"));
        // Details go last. Rows with a 1E prefix are the demo's own results, which the manager and
        // viewer tests expect to find.
        Exec(QStringLiteral("DELETE FROM CHLABRESULTDETAILS WHERE LABRESULTDETAILSID NOT LIKE "
                            "'1E%'"));
    }
    void TearDown() override {
        // Closing one form can destroy another, and QPointer then turns null, which the check
        // skips. Main is left for the base class.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (Form && Form != Main)
                Form->Close();
        FreeReleased();
        TChartsObjManSuite::TearDown();
    }
    // Shown and active at the size the window gave itself.
    static void ShowAtOwnSize(QWidget &Window) {
        // The size is read before showing and put back afterwards, so the audit and the picture
        // see the window at its own size even if ShowActive changes it. The events are then run so
        // that the layout has settled.
        const QSize Size = Window.size();
        ShowActive(Window);
        Window.resize(Size);
        QApplication::processEvents();
    }
    // Saves a picture for people to look at and returns the text faults for the test to judge;
    // callers expect an empty list. The name "LabResultEditor" gives grabs/LabResultEditor.png
    // beside the test program.
    static QStringList ShowAndAudit(QWidget &Window, const QString &Name) {
        ShowAtOwnSize(Window);
        // Saving a pixmap does not create folders, so the folder is made first. The result of the
        // save is not checked: a missing picture does not fail a test.
        QDir().mkpath(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs"));
        Window.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/grabs/") +
                           Name + QStringLiteral(".png"));
        return WindowTextFaults(Window);
    }
    // The pointer returned is good until the form is closed and released. TearDown closes an
    // editor that the test leaves open.
    TfrmLabResultEditor *NewEditor() {
        auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmLabResultEditor>(&Application());
        Editor->Add(Main);
        ShowAtOwnSize(*Editor);
        return Editor;
    }
    // The cell's editor opened by typing into it, Text typed, and Tab to the next cell.
    static void TypeIntoCell(TdxDBGrid *Grid, int Row, int Column, const QString &Text) {
        // Row and Column are model indexes. The columns run 0 Reading, 1 Value, 2 Reference Range,
        // 3 Units, 4 Abnormal, 5 Comments.
        const QModelIndex Index = Grid->model()->index(Row, Column);
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Grid->visualRect(Index).center());
        Grid->setFocus();
        Grid->setCurrentIndex(Index);
        QWidget *Target = Grid;
        // The text is split because the keyboard focus moves after the first key: for "5.5" the
        // grid gets "5" and the cell editor it opens gets ".5".
        TypeKeys(Target, Text.left(1));
        // If the focus stays on the grid, no editor was opened, and neither the rest of the text
        // nor the Tab is sent. The helper reports nothing; the caller's check of the cell or the
        // saved row has to show it.
        if (QWidget *Editor = QApplication::focusWidget(); Editor && Editor != Grid) {
            Target = Editor;
            // The first key opened the editor with itself typed; the rest go to it.
            TypeKeys(Target, Text.mid(1));
            QTest::keyClick(Target, Qt::Key_Tab);
        }
    }
    static QString CellText(TdxDBGrid *Grid, int Row, int Column) {
        return Grid->model()->data(Grid->model()->index(Row, Column)).toString();
    }
};

} // namespace

// Checks the state Add leaves before anything is keyed. NewEditor has already shown the window,
// which the isVisible check needs, since a widget in a hidden window counts as not visible.
TEST_F(LabResultWindows, ANewResultIsFinalNotAbnormalWithOneLabGroupAndTheHint) {
    TfrmLabResultEditor *Editor = NewEditor();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Lab Result"));
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("LabResultEditor")), QStringList());
    EXPECT_EQ(
        ShownColumnCaptions(Editor->grdReadings),
        (QStringList{"Reading", "Value", "Reference Range", "Units", "Abnormal", "Comments"}));
    const auto F = [&](const char *Name) {
        return Editor->tblMain->FieldByName(QLatin1String(Name))->AsString();
    };
    // Each prefix is joined with DATE and TIME, so "RECEIVED" compares RECEIVEDDATE with
    // COLLECTIONDATE and RECEIVEDTIME with COLLECTIONTIME. The joined bytes live until the end of
    // the statement, long enough for the lookup.
    for (const char *Moment : {"RECEIVED", "SERVICE", "REPORTED"}) {
        EXPECT_EQ(F((QByteArray(Moment) + "DATE").constData()), F("COLLECTIONDATE")) << Moment;
        EXPECT_EQ(F((QByteArray(Moment) + "TIME").constData()), F("COLLECTIONTIME")) << Moment;
    }
    // The letter F has two meanings here: as the result status it is final, and in ISABNORMAL
    // below it is false.
    EXPECT_EQ(F("ORDERRESULTSTATUS"), QStringLiteral("F"));
    EXPECT_EQ(F("ISABNORMAL"), QStringLiteral("F"));
    // The group has its 32-character key before the first save.
    EXPECT_EQ(F("GROUPID").size(), 32);
    // An assert, because the next lines read fields of this row. Its type "L" is what SetUp's
    // deletes go by.
    ASSERT_EQ(Editor->tblGroup->RecordCount(), 1);
    EXPECT_EQ(Editor->tblGroup->FieldByName(QStringLiteral("READGROUPTYPE"))->AsString(), "L");
    EXPECT_EQ(Editor->tblGroup->FieldByName(QStringLiteral("USERID"))->AsInteger(), 1);
    EXPECT_EQ(Editor->tblReadings->RecordCount(), 0);
    // With no lab chosen there is no test to choose either: the hint takes the place of the
    // readings and the test box stays disabled.
    EXPECT_TRUE(Editor->lblNoTest->isVisible());
    EXPECT_FALSE(Editor->cbxLabTest->isEnabled());
}

// Follows one result from keying through saving to deleting. HDL's unit is cleared in the database
// before the editor opens, so the readings are built from a lab item without a unit.
TEST_F(LabResultWindows, AKeyedResultKeepsTheLabsUnitsAndFillsOnlyTheMissingOnes) {
    // The lab has no units for HDL yet.
    Exec(QStringLiteral("UPDATE CHLABTESTITEM SET UNITTEXT = NULL WHERE LABID = '%1' AND "
                        "LABTESTID = '%2' AND READDEFINITIONID = "
                        "'6C000000000000000000000000000002'")
             .arg(LrwCityLab, LrwLipid));
    TfrmLabResultEditor *Editor = NewEditor();
    ASSERT_NE(Editor, nullptr);
    Editor->fraLab->cbxData->setFocus();
    // Home moves the box to its first entry, so that the search with the Down keys starts from a
    // known place.
    QTest::keyClick(Editor->fraLab->cbxData, Qt::Key_Home);
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraLab->cbxData, QStringLiteral("City Lab")));
    EXPECT_TRUE(Editor->cbxLabTest->isEnabled());
    // The lab above is chosen by its shown name, the test by its ID.
    ASSERT_TRUE(ChooseByDownKeys(Editor->cbxLabTest, LrwLipid));
    // Lets pending events run, so the rows that follow from the choice are there before they are
    // counted.
    QApplication::processEvents();
    // One row per item of the lab's lipid panel, in the test's order, ranges and units given.
    ASSERT_EQ(Editor->tblReadings->RecordCount(), 4);
    EXPECT_FALSE(Editor->lblNoTest->isVisible());
    EXPECT_EQ(CellText(Editor->grdReadings, 0, 0), QStringLiteral("Cholesterol, Total"));
    EXPECT_EQ(CellText(Editor->grdReadings, 0, 2), QStringLiteral("100-199"));
    EXPECT_EQ(CellText(Editor->grdReadings, 0, 3), QStringLiteral("mg/dL"));
    // Row 1 is HDL, whose unit was cleared above, so its cell starts empty.
    EXPECT_EQ(CellText(Editor->grdReadings, 1, 3), QString());
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("LabResultEditorKeyed")), QStringList());
    // The patient is put into the frame directly, not picked by a user, so the change handler is
    // called by hand on the next line. The saved group is expected to carry patient 7.
    Editor->fraPatient->SetIDandName(7, QStringLiteral("Chen, Linda Mei"));
    Editor->PatientSelectionChanged(7);

    // The total cholesterol in another unit, HDL with the unit the lab lacks; non-ASCII text
    // in a comment.
    TypeIntoCell(Editor->grdReadings, 0, 1, QStringLiteral("5.5"));
    TypeIntoCell(Editor->grdReadings, 0, 3, QStringLiteral("mmol/L"));
    TypeIntoCell(Editor->grdReadings, 0, 5, QStringLiteral("nüchtern"));
    TypeIntoCell(Editor->grdReadings, 1, 1, QStringLiteral("48"));
    TypeIntoCell(Editor->grdReadings, 1, 3, QStringLiteral("mg/dL"));
    // The typed unit replaces the lab's mg/dL in this reading before the save.
    EXPECT_EQ(CellText(Editor->grdReadings, 0, 3), QStringLiteral("mmol/L"));
    Editor->bbnSave->Click();
    // Taken while the editor still exists: the queries below and the delete need the ID after the
    // form has been closed.
    const QString ID = Editor->PKValue();
    // The join gives one line per group, so the single expected line also proves that the save
    // wrote one group and not two.
    EXPECT_EQ(Rows(QStringLiteral("SELECT d.LABID || '|' || d.LABTESTID || '|' || g.PATIENTID || "
                                  "'|' || g.READGROUPTYPE FROM CHLABRESULTDETAILS d JOIN CHREADGP "
                                  "g ON g.DETAILID = d.LABRESULTDETAILSID WHERE "
                                  "d.LABRESULTDETAILSID = '%1'")
                       .arg(ID)),
              QStringList(LrwCityLab + u'|' + LrwLipid + QStringLiteral("|7|L")));
    // The panel has four readings and two were keyed; the filter on READVALUE leaves out the
    // others. READVALUENUM holds the value times 10000, so 5.5 becomes 55000 and 48 becomes
    // 480000. The ifnull calls are needed because joining a NULL with || would make the whole line
    // NULL.
    EXPECT_EQ(Rows(QStringLiteral("SELECT v.READVALUE || '|' || ifnull(v.UNITTEXT, '') || '|' || "
                                  "ifnull(v.READVALUENUM, '') || '|' || ifnull(v.COMMENTS, '') "
                                  "FROM CHREADVL v JOIN CHREADGP g ON g.READGROUPID = "
                                  "v.READGROUPID WHERE g.DETAILID = '%1' AND v.READVALUE <> '' "
                                  "ORDER BY v.ORDERID")
                       .arg(ID)),
              (QStringList{QStringLiteral("5.5|mmol/L|55000|nüchtern"),
                           QStringLiteral("48|mg/dL|480000|")}));
    // The lab's unit of the total cholesterol stays; HDL's, missing, is the one typed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT READDEFINITIONID || '=' || ifnull(UNITTEXT, '') FROM "
                                  "CHLABTESTITEM WHERE LABID = '%1' AND LABTESTID = '%2' AND "
                                  "READDEFINITIONID IN ('5D000000000000000000000000000023', "
                                  "'6C000000000000000000000000000002') ORDER BY 1")
                       .arg(LrwCityLab, LrwLipid)),
              (QStringList{"5D000000000000000000000000000023=mg/dL",
                           "6C000000000000000000000000000002=mg/dL"}));

    // Another lab: the test goes and the rows with it; no lab disables the test box.
    ASSERT_TRUE(ChooseByDownKeys(Editor->fraLab->cbxData, QStringLiteral("Clinic In-House Lab")));
    QApplication::processEvents();
    EXPECT_EQ(Editor->tblReadings->RecordCount(), 0);
    EXPECT_TRUE(Editor->lblNoTest->isVisible());

    // The delete takes the details, the group and the readings.
    Editor->Close();
    // The editor is closed and freed before its record is deleted; Editor must not be used from
    // here on.
    FreeReleased();
    // The delete runs inside the lambda so that the box it raises is answered while it is running.
    // One box is expected.
    const QStringList Boxes = AnsweredBoxes(
        [&] { TfrmLabResultEditor::Delete(EditorClassOf<TfrmLabResultEditor>(), ID, true, Main); });
    EXPECT_EQ(Boxes.size(), 1);
    // Three counts joined into one text: details, groups, and readings without a group. A group
    // left behind would give "010". The last count covers the whole table, because readings cannot
    // be traced to the result once their group is gone.
    EXPECT_EQ(Rows(QStringLiteral("SELECT (SELECT count(*) FROM CHLABRESULTDETAILS WHERE "
                                  "LABRESULTDETAILSID = '%1') || (SELECT count(*) FROM CHREADGP "
                                  "WHERE DETAILID = '%1') || (SELECT count(*) FROM CHREADVL v "
                                  "WHERE NOT EXISTS (SELECT 1 FROM CHREADGP g WHERE "
                                  "g.READGROUPID = v.READGROUPID))")
                       .arg(ID)),
              QStringList(QStringLiteral("000")));
}

TEST_F(LabResultWindows, TheManagerListsByPatientAndLabAndOpensTheEditor) {
    // CreatePlugInItem returns a factory, and the second pair of brackets calls it to make the
    // item.
    auto Item = uLabResultManager::CreatePlugInItem()();
    ASSERT_TRUE(Item);
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmLabResultManager>(&Application());
    Manager->Manage(Main);
    // The first search runs without criteria and lists every result. Patient ID 0 in LastSearch
    // below stands for no patient.
    Manager->itmSearch->trigger();
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Lab Result Manager"));
    EXPECT_EQ(ShownColumnCaptions(Manager->grdSearch),
              (QStringList{"Patient ID", "Patient Name", "Lab", "Collection Date/Time"}));
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("< None Selected >"));
    EXPECT_EQ(Manager->LastSearch()->PatientID(), 0);
    EXPECT_EQ(Manager->LastSearch()->LabID(), QString());
    // Both the names and their order are compared, so a result left by another test would fail
    // here. SetUp's deletes prevent that.
    EXPECT_EQ(Column(Manager->dtSearch, "PATIENTFULLNAME"),
              (QStringList{"Chen, Linda Mei", "Alvarez, Marco Antonio"}));
    EXPECT_EQ(ShowAndAudit(*Manager, QStringLiteral("LabResultManager")), QStringList());
    // The names are passed as first, middle and last, and the row shows them last name first after
    // the ID.
    Manager->SetPatient(7, QStringLiteral("Linda"), QStringLiteral("Mei"), QStringLiteral("Chen"),
                        QString());
    EXPECT_EQ(Manager->rowPatient->Text(), QStringLiteral("7 - Chen, Linda Mei"));
    Manager->itmSearch->trigger();
    EXPECT_EQ(Column(Manager->dtSearch, "LABRESULTDETAILSID"), QStringList(LrwLindaResult));
    // A row whose time is empty shows its day at midnight.
    Exec(QStringLiteral("UPDATE CHLABRESULTDETAILS SET COLLECTIONTIME = NULL WHERE "
                        "LABRESULTDETAILSID = '%1'")
             .arg(LrwLindaResult));
    // The search has to run again, since the grid's table still holds the rows read before the
    // update.
    Manager->itmSearch->trigger();
    const TDateTime Moment =
        Manager->dtSearch->FieldByName(QStringLiteral("COLLECTIONDATETIME"))->AsDateTime();
    // In a TDateTime the whole part is the day and the fraction the time of day, so a value equal
    // to its floor is midnight.
    EXPECT_EQ(Moment.Value(), std::floor(Moment.Value()));
    // Gives the shared demo row a collection time again: 0.34375 of a day is 8.25 hours, or 08:15.
    Exec(QStringLiteral("UPDATE CHLABRESULTDETAILS SET COLLECTIONTIME = 0.34375 WHERE "
                        "LABRESULTDETAILSID = '%1'")
             .arg(LrwLindaResult));
    Manager->itmEdit->trigger();
    // The edit action returns no form, so the editor it opened is fetched as the last one of its
    // type.
    auto *Editor = Last<TfrmLabResultEditor>();
    ASSERT_NE(Editor, nullptr);
    EXPECT_EQ(Editor->PKValue(), LrwLindaResult);
    EXPECT_EQ(Editor->tblReadings->RecordCount(), 4);
    EXPECT_EQ(Editor->fraPatient->PatientID(), 7);
    // Column 4 is Abnormal; it shows the word "High" for the first of Linda's four readings.
    EXPECT_EQ(CellText(Editor->grdReadings, 0, 4), QStringLiteral("High"));
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("LabResultEditorLinda")), QStringList());
}

TEST_F(LabResultWindows, TheDocumentFrameShowsAnImportedResultAndSaysWhenThereIsNone) {
    // Loads one ID that is a lab result and one that is not into the same frame, and follows the
    // viewer window through both.
    auto *Frame = TZOLTFrame::Create<TfraZOLTObjectFrame>(Main, Main, nullptr);
    Frame->resize(700, 500);
    Frame->show();
    // The demo's document of Linda's lipid panel holds the result's ID, which the object
    // manager does not know.
    ASSERT_EQ(Rows(QStringLiteral("SELECT ObjManID FROM Obj WHERE DetailID = 7 AND ObjectName = "
                                  "'Lipid panel'")),
              QStringList(LrwLindaResult));
    Frame->LoadObject(LrwLindaResult);
    // The cast gives null if the frame chose another kind of editor for this ID, and the assert
    // then stops the test before Wrapper is used.
    auto *Wrapper = dynamic_cast<TLabResultsPlugInWrapper *>(Frame->CurrentEditor());
    ASSERT_NE(Wrapper, nullptr);
    TfrmLabResultsPlugIn *Viewer = Wrapper->Window();
    ASSERT_NE(Viewer, nullptr);
    // The viewer keeps the ID as bytes, hence the conversion before comparing.
    EXPECT_EQ(Viewer->LabResultID(), LrwLindaResult.toLatin1());
    EXPECT_GE(Viewer->PageCount(), 1);
    EXPECT_FALSE(Viewer->lblNotFound->isVisible());
    EXPECT_EQ(ShowAndAudit(*Frame, QStringLiteral("LabResultViewer")), QStringList());
    // Init again keeps the window; Print and Fax are offered, nothing else.
    Wrapper->Init(Frame, nullptr, true);
    // The same window must survive, since Viewer is used again below after another ID is loaded.
    EXPECT_EQ(Wrapper->Window(), Viewer);
    EXPECT_TRUE(Wrapper->FuncSupported(0));
    EXPECT_TRUE(Wrapper->FuncSupported(3));
    EXPECT_FALSE(Wrapper->FuncSupported(1));
    // Saving never adds content.
    TMemoryStream One, Two;
    // One byte is put in first so that the check means something: a stream left untouched would be
    // empty anyway. The total size of 0 shows that the save emptied it.
    One.WriteBytes(QByteArray("x"));
    Wrapper->SaveToStreams(&One, &Two, true);
    EXPECT_EQ(One.Size() + Two.Size(), 0);
    // Both streams are required; a null second one raises an exception.
    EXPECT_THROW(Wrapper->SaveToStreams(&One, nullptr, true), Exception);

    Frame->LoadObject(QStringLiteral("NOSUCHRESULT0000000000000000000"));
    // The viewer window from the first load is still in use and now shows the message.
    EXPECT_TRUE(Viewer->lblNotFound->isVisible());
    EXPECT_EQ(Viewer->lblNotFound->text(), QStringLiteral("Lab result not found"));
}

TEST_F(LabResultWindows, TheProfileEditorNeedsAFolderAndKeepsTheLoginAToken) {
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmEDIProfileEditorLab>(&Application());
    Editor->Edit(QStringLiteral("D0E0D0E0D0E0D0E0D0E0D0E0D0E0D0A1"), Main);
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("LabProfileEditor")), QStringList());
    // The routing page is brought to the front first, so that its controls are shown when the
    // audit runs.
    Editor->pgcMain->setCurrentWidget(Editor->tabRouting);
    EXPECT_EQ(ShowAndAudit(*Editor, QStringLiteral("LabProfileEditorRouting")), QStringList());
    // The table stores the folder's ID, while the frame below shows its name.
    EXPECT_EQ(Editor->cdsType->FieldByName(QStringLiteral("INCOMINGOBJECTFOLDERID"))->AsString(),
              QStringLiteral("1"));
    EXPECT_EQ(Editor->fraFolder->edtObjectFolderID->text(), QStringLiteral("Patient Documents"));
    EXPECT_EQ(Editor->cbxReadingDate->ShowText(Editor->cbxReadingDate->currentIndex()),
              QStringLiteral("Result Date (Default)"));
    // Without a folder the save stops on the routing page.
    Editor->cdsType->Edit();
    // A field can be changed only between Edit and Post, so the clearing stands between the two.
    Editor->cdsType->FieldByName(QStringLiteral("INCOMINGOBJECTFOLDERID"))->Clear();
    Editor->cdsType->Post();
    // Moves to the first page, so that being on the routing page afterwards can only be the work
    // of CheckValidity.
    Editor->pgcMain->setCurrentIndex(0);
    EXPECT_FALSE(Editor->CheckValidity());
    EXPECT_EQ(Editor->pgcMain->currentWidget(), Editor->tabRouting);
    EXPECT_EQ(Balloon(Editor), QStringLiteral("Please select a chart folder where incoming lab "
                                              "results should be stored."));

    // The lab login's password is a token of the profile's script, masked in the token grid.
    TZOLTValueListEditor Tokens;
    TStringList Lines;
    // One name=value pair per line, which become rows 0 and 1 of the grid. The euro sign puts a
    // character beyond Latin-1 into the password.
    Lines.SetText(QStringLiteral("QuestUser=clinic\nQuestPassword=s3cr\u20ACt"));
    Tokens.SetStrings(Lines);
    EXPECT_EQ(Tokens.ShownValue(0), QStringLiteral("clinic"));
    // Looks for the start of the password rather than the whole, so a value that is merely cut
    // short would fail too.
    EXPECT_FALSE(Tokens.ShownValue(1).contains(QStringLiteral("s3cr")));

    // A new profile's row: qualifier "U", no auto-build, readings by the result.
    auto *Added = TfrmZOLTForm::CreateMDISizeable<TfrmEDIProfileEditorLab>(&Application());
    Added->Add(QStringLiteral("130D0F2CED3C4F66B6D104185370D2E2"), Main);
    // Pairs of field name and expected text; a failure prints the field's name.
    for (const auto &[Field, Value] :
         {std::pair{"DEFAULTINCOMINGQUAL", "U"}, std::pair{"AUTOBUILDFROMRESULTS", "F"},
          std::pair{"COLLDATEONREADINGS", "F"}, std::pair{"LABORDERFORMATID", ""}})
        EXPECT_EQ(Added->cdsType->FieldByName(QLatin1String(Field))->AsString(),
                  QLatin1String(Value))
            << Field;
    // The untouched new profile is refused as well. Its message is not checked here.
    EXPECT_FALSE(Added->CheckValidity());
}

// Needs no server or window: a result is built in memory, converted, and compared as lines of
// text.
TEST(LabResultObjects, AResultForExchangeHasOneLineWithOneLOINCCodePerReadingInTestOrder) {
    using namespace uLabResultPersistentObjects;
    uLabResultPersistentObjects::TLabResult Result;
    // 45000.5 is noon of day 45000. It is the one moment set on the result, and the exchange
    // object is expected to show it both as collection date and as update date.
    Result.SetReceiveDateTime(TDateTime(45000.5));
    // Two tests with three and two readings make five lines. The last reading, eAG, has no LOINC
    // code on purpose.
    const struct {
        const char *Test;
        std::vector<std::tuple<const char *, const char *, const char *, const char *>> Readings;
    } Tests[] = {{"Lipid panel",
                  {{"HDL", "48", "mg/dL", "2085-9"},
                   {"LDL", "141", "mg/dL", "13457-7"},
                   {"Triglycerides", "115", "mg/dL", "2571-8"}}},
                 {"A1c", {{"Hemoglobin A1c", "6.1", "%", "4548-4"}, {"eAG", "128", "mg/dL", ""}}}};
    for (const auto &T : Tests) {
        TLabTest *Test = Result.TestList()->Add();
        Test->SetLabTestName(QLatin1String(T.Test));
        for (const auto &[Name, Value, Unit, LOINC] : T.Readings) {
            TLabTestResult *Reading = Test->ResultList()->Add();
            Reading->SetReadName(QLatin1String(Name));
            Reading->SetReadValue(QLatin1String(Value));
            Reading->SetUnitText(QLatin1String(Unit));
            Reading->SetLOINC(QLatin1String(LOINC));
            // Flags the LDL reading alone, picked by its value 141; the other four get an empty
            // flag.
            Reading->SetAbnormalFlag(QLatin1String(Value) == QLatin1String("141") ? "H" : "");
        }
    }
    uDiagnosticTestResultPersistentObjects::TDiagnosticTestResult Exchange;
    // Set before loading, to show that LoadFromLabResult leaves the description as it was.
    Exchange.SetDescription(QStringLiteral("kept"));
    Exchange.LoadFromLabResult(Result);
    EXPECT_EQ(Exchange.Description(), QStringLiteral("kept"));
    EXPECT_EQ(Exchange.CollectionDate()->Single()->ExactDateTime().Value(), 45000.5);
    EXPECT_EQ(Exchange.DateUpdated()->Single()->ExactDateTime().Value(), 45000.5);
    QStringList Lines;
    for (int I = 0; I < Exchange.Tests()->Count(); ++I) {
        const auto *Line = Exchange.Tests()->Items(I);
        // One code is expected even when the reading has none, as with eAG, whose line ends in
        // "LOINC:". The assert also guards the Items(0) calls below.
        ASSERT_EQ(Line->Codes()->Count(), 1);
        // Joins description, result, flag and code with bars: LDL gives "LDL|141
        // mg/dL|H|LOINC:13457-7". Value and unit arrive already joined by a space.
        Lines << Line->Description() + u'|' + Line->Result() + u'|' + Line->Flag() + u'|' +
                     Line->Codes()->Items(0)->CodingSystem() + u':' +
                     Line->Codes()->Items(0)->Value();
    }
    // The readings of both tests form one flat list in the order they were added; the test names
    // do not appear as lines.
    EXPECT_EQ(Lines, (QStringList{"HDL|48 mg/dL||LOINC:2085-9", "LDL|141 mg/dL|H|LOINC:13457-7",
                                  "Triglycerides|115 mg/dL||LOINC:2571-8",
                                  "Hemoglobin A1c|6.1 %||LOINC:4548-4", "eAG|128 mg/dL||LOINC:"}));
}

// The template is looked up by name in the global list and called to make an object, which fills
// Data. Both the template and its data entry go by LABRESULTINCOMING.
TEST(LabResultWorkflow, TheIncomingResultIsTheModulesWorkflowData) {
    const TZOLTWorkflowDesignTemplateClass *Template =
        ZOLTWorkflowDesignTemplateList().Find(QStringLiteral("LABRESULTINCOMING"));
    ASSERT_NE(Template, nullptr);
    TZOLTWorkflowDataList Data;
    (*Template)()->FillDataList(&Data);
    const TZOLTWorkflowData *Incoming = Data.Find(QStringLiteral("LABRESULTINCOMING"));
    ASSERT_NE(Incoming, nullptr);
    EXPECT_EQ(Incoming->FName, QStringLiteral("Lab Result"));
    // The entry is offered as a whole, with no fields of its own.
    EXPECT_EQ(Incoming->FFieldList->Count(), 0);
}

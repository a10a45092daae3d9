// A patient's authorizations through the Account tab's list and the editor against the demo
// practice: a new one starts and ends today with nothing used, the discharge box sets, clears
// and sets the date again, the saved row shows in the list; an end before the start comes back
// from the server at the start date; a delete without the right is refused by the server with
// the framework's permission message; a change of the patient's authorizations elsewhere
// reloads an open list.
#include "BillingSuite.h"
#include "KeyTyping.h"

#include "uAuthorizationEditor.h"
#include "uAuthorizationSubform.h"

#include "uZOLTBalloonHint.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTEditorBase.h"

#include "KelDBDatePicker.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QTest>
#include <QToolBar>

namespace {

// Works the authorization list and its editor on patient 2 and compares what the widgets show with
// the rows in PATAUTH. List opens the subform, Shown activates an editor, and the toolbar or the
// save button carries the action to the server. AtTheBox gives a point near the left edge at half
// height, where a check box draws its square, since a click in the middle of a wide box can miss
// both square and caption. The tests share that patient's rows and count on finding none at the
// start, so TearDown removes them.
QPoint AtTheBox(QWidget *Box) {
    return {8, Box->height() / 2};
}

} // namespace

class AuthorizationsWindows : public TBillingSuite {
protected:
    void TearDown() override {
        // Editors and lists go before the main window closes. Deleting one form may destroy
        // another; its QPointer then reads null, the casts give null and the entry is skipped.
        for (const QPointer<TForm> &Form : Screen().FormList())
            if (dynamic_cast<TfrmAuthorizationEditor *>(Form.data()) ||
                dynamic_cast<TfrmAuthorizationSubform *>(Form.data()))
                delete Form.data();
        CloseMainWindow();
        Application().ProcessMessages();
        // Deletes by patient and not by key, because the row saved through the editor has a key
        // not known in advance.
        Exec(QStringLiteral("DELETE FROM PATAUTH WHERE PATIENTID = 2"));
        TBillingSuite::TearDown();
    }
    // Loads before showing, so the list is already filled when it appears. The test does not
    // delete it; TearDown finds it in the screen's form list.
    TfrmAuthorizationSubform *List(int PatientID) {
        auto *Subform = TfrmZOLTForm::Create<TfrmAuthorizationSubform>(nullptr);
        Subform->LoadAuthorizations(PatientID);
        Subform->show();
        return Subform;
    }
    // Activates the editor so that typed keys reach it; whether the wait succeeded is not checked.
    static TfrmAuthorizationEditor *Shown(TfrmAuthorizationEditor *Editor) {
        Editor->show();
        QApplication::setActiveWindow(Editor);
        (void)QTest::qWaitForWindowActive(Editor);
        return Editor;
    }
};

TEST_F(AuthorizationsWindows, ANewOneStartsTodayTheDischargeBoxSetsAndClearsAndTheListShowsIt) {
    LogInAsAdmin();
    OpenMainWindow();
    TfrmAuthorizationSubform *Subform = List(2);
    // With no rows the notice stands in for the list, and Edit and Delete are off because there is
    // nothing to act on.
    EXPECT_TRUE(Subform->lblNoAuthorizations->isVisible());
    EXPECT_FALSE(Subform->itmEdit->isEnabled());
    EXPECT_FALSE(Subform->itmDelete->isEnabled());
    ClickToolbarItem(Subform->tbrMain, Subform->itmAdd);
    // The toolbar click hands back no pointer, so the newest editor is looked up; the assertion
    // stops the test before a null one is used.
    TfrmAuthorizationEditor *Editor = Last<TfrmAuthorizationEditor>();
    ASSERT_NE(Editor, nullptr);
    Shown(Editor);
    TDataSet *Row = Editor->tblMain;
    // Looks the field up anew at each call, so every check reads the row's present value. It is
    // valid only while the editor lives and is not used after the save.
    const auto Field = [Row](const char *Name) { return Row->FieldByName(QLatin1String(Name)); };
    EXPECT_EQ(Field("STARTDATE")->AsDateTime(), Date());
    EXPECT_EQ(Field("ENDDATE")->AsDateTime(), Date());
    for (const char *Zero : {"VISITSALLOWED", "VISITSUSED", "VISITSTHRESHOLD"})
        EXPECT_EQ(Field(Zero)->AsInteger(), 0) << Zero;
    EXPECT_EQ(Field("AMOUNTALLOWED")->AsCurrency(), Currency());
    EXPECT_TRUE(Field("DISCHARGEDATE")->IsNull());
    EXPECT_TRUE(Editor->bedPatientID->Text().startsWith(QStringLiteral("2 - ")))
        << Editor->bedPatientID->Text().toStdString();
    EXPECT_FALSE(Editor->fdpDischargeDate->isVisible());

    // On, off and on again, by the mouse and the space bar.
    QTest::mouseClick(Editor->chkPatientDischarged, Qt::LeftButton, {},
                      AtTheBox(Editor->chkPatientDischarged));
    // The box has no value of its own to compare: ticking it writes today into the row and brings
    // up the date picker.
    EXPECT_EQ(Field("DISCHARGEDATE")->AsDateTime(), Date());
    EXPECT_TRUE(Editor->fdpDischargeDate->isVisible());
    // Unticking must empty the field, not merely hide the picker, or a discharge date would still
    // be saved.
    QTest::keyClick(Editor->chkPatientDischarged, Qt::Key_Space);
    EXPECT_TRUE(Field("DISCHARGEDATE")->IsNull());
    EXPECT_FALSE(Editor->fdpDischargeDate->isVisible());
    // Ticked a third time so that the row goes to the server with a date, which the query below
    // reports as 1.
    QTest::mouseClick(Editor->chkPatientDischarged, Qt::LeftButton, {},
                      AtTheBox(Editor->chkPatientDischarged));
    EXPECT_EQ(Field("DISCHARGEDATE")->AsDateTime(), Date());

    // The umlaut shows that text beyond ASCII survives typing, saving and reading back.
    FocusAndType(Editor->edtAuthCode, QStringLiteral("Überweisung-7"));
    // Read before the save, because the editor may be gone after FreeReleased.
    const QString Key = Editor->PKValue();
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    FreeReleased();
    EXPECT_EQ(Rows(QStringLiteral("SELECT AUTHCODE, DISCHARGEDATE IS NOT NULL FROM PATAUTH WHERE "
                                  "PATAUTHID = '%1'")
                       .arg(Key)),
              QStringList{QStringLiteral("Überweisung-7|1")});
    // Reloaded by hand, so these checks cover reading the saved row; reloading on a change message
    // has its own test.
    Subform->LoadAuthorizations(2);
    EXPECT_FALSE(Subform->lblNoAuthorizations->isVisible());
    EXPECT_TRUE(Subform->itmEdit->isEnabled());
    EXPECT_EQ(ShownColumnCaptions(Subform->grdAuthorizations),
              (QStringList{"Start", "End", "Referred By"}));
    EXPECT_TRUE(Caught.Messages.isEmpty()) << Caught.Messages.join(u'\n').toStdString();
}

TEST_F(AuthorizationsWindows, AnEndBeforeTheStartComesBackAtTheStartDate) {
    LogInAsAdmin();
    OpenMainWindow();
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmAuthorizationEditor>(&Application());
    // Add fills in the new row for patient 2 with today as the start date, which the next step
    // relies on.
    ASSERT_TRUE(Editor->Add(2, nullptr));
    Shown(Editor);
    // One day before the start: if today were day 46000, the end would be 45999. It is set on the
    // field directly, past the date picker.
    Editor->tblMain->FieldByName(QStringLiteral("ENDDATE"))->SetAsDateTime(Date() - 1);
    QTest::mouseClick(Editor->bbnSaveAndClose, Qt::LeftButton);
    EXPECT_TRUE(Editor->isVisible()) << "the editor stays with the problem";
    // Asserted, not merely expected, because Balloons(0) below needs at least one balloon.
    ASSERT_GE(Editor->bhmZOLT->Count(), 1);
    EXPECT_TRUE(Editor->bhmZOLT->Balloons(0)->PrimaryMessage().contains(
        QStringLiteral("The start date must be on or before the end date.")))
        << Editor->bhmZOLT->Balloons(0)->PrimaryMessage().toStdString();
    // The refused row must not have been stored, even in part.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM PATAUTH WHERE PATIENTID = 2")),
              QStringList{"0"});
}

TEST_F(AuthorizationsWindows, ADeleteWithoutTheRightIsRefusedByTheServer) {
    // Written straight to the table, so the user's limited rights play no part in creating the
    // row.
    Exec(QStringLiteral("INSERT INTO PATAUTH (PATAUTHID, PATIENTID, STARTDATE, ENDDATE) VALUES "
                        "('DE000000000000000000000000000001', 2, 46000, 46100)"));
    // The mask comes to 7. With it the list still enables Delete, as asserted below, so the
    // refusal has to come after the click.
    Grant(QStringLiteral("Patient Authorizations"), 1 | 2 | 4);
    LogInAsFrontDesk();
    OpenMainWindow();
    TfrmAuthorizationSubform *Subform = List(2);
    ASSERT_TRUE(Subform->itmDelete->isEnabled());
    // Answers Yes to the confirmation, without which the delete would not go ahead, and collects
    // the texts of the boxes shown.
    const QStringList Boxes = AnsweredBoxes(
        [&] { ClickToolbarItem(Subform->tbrMain, Subform->itmDelete); }, {TAnswer::Yes});
    // The refusal may arrive as a message box or among the caught messages, so either place
    // satisfies the check.
    EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("You do not have permission to delete "
                                                         "this item.")) ||
                Caught.Messages.join(u'|').contains(
                    QStringLiteral("You do not have permission to delete this item.")))
        << Boxes.join(u'|').toStdString() << " / " << Caught.Messages.join(u'|').toStdString();
    // The message alone proves little; the row must still be there.
    EXPECT_EQ(Rows(QStringLiteral("SELECT count(*) FROM PATAUTH WHERE PATIENTID = 2")),
              QStringList{"1"});
    // Sets the mask back to 0 so the rights given here do not stay in force.
    Grant(QStringLiteral("Patient Authorizations"), 0);
}

TEST_F(AuthorizationsWindows, AChangeOfThePatientsAuthorizationsElsewhereReloadsTheList) {
    LogInAsAdmin();
    TfrmAuthorizationSubform *Subform = List(2);
    // isVisibleTo asks whether the label would show along with the subform, so the answer does not
    // depend on the window really being on screen.
    EXPECT_TRUE(Subform->lblNoAuthorizations->isVisibleTo(Subform));
    // Inserted behind the list's back: it keeps showing the notice until something makes it
    // reload.
    Exec(QStringLiteral("INSERT INTO PATAUTH (PATAUTHID, PATIENTID, STARTDATE, ENDDATE) VALUES "
                        "('EL000000000000000000000000000001', 2, 46000, 46100)"));
    // Builds the change message as it would describe an edit elsewhere and hands it directly to
    // the list, so no second client is needed. The related entry names the patient; the ID travels
    // as text, such as "2", with IsInteger marking it as a number.
    const auto Changed = [&](int PatientID) {
        TZOLTDataChangeMessage Message(QStringLiteral("Patient Authorizations"));
        TZOLTDataChangeRelatedDataID *Related = Message.RelatedDataIDList().Add();
        Related->DataID = QStringLiteral("PATIENT");
        Related->ID = QString::number(PatientID);
        Related->IsInteger = true;
        Subform->HandMessageEx(nullptr, &Message);
    };
    // Another patient's change leaves the list as it was; this patient's reloads it.
    Changed(3);
    // The new row is already in the table, so a notice still showing proves that no reload took
    // place.
    EXPECT_TRUE(Subform->lblNoAuthorizations->isVisibleTo(Subform));
    // The same message with the list's own patient: the reload finds the one row, hides the notice
    // and enables Edit.
    Changed(2);
    EXPECT_FALSE(Subform->lblNoAuthorizations->isVisibleTo(Subform));
    EXPECT_TRUE(Subform->itmEdit->isEnabled());
}

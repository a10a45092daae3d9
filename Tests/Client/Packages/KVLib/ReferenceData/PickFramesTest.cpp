// The pick frames and the value and zip-code helpers against the demo practice of a running
// KVLocalServer, driven by mouse and keys: the appointment-resource criterion, one patient
// through the patient manager, the colour frame of a record, a user's drop-down values of one
// type, the zip code field's pop-up menu and the zip-code navigator item.

#include "ZOLTSearchTestSupport.h"

#include "LocalServerLogin.h"
#include "LocalServerSuite.h"
#include "PatientDemoServer.h"
#include "ServerKeyGlobals.h"

#include "uAppointmentResourceSelectFrame.h"
#include "uDropDownData.h"
#include "uFrameColorPicker.h"
#include "uPatientManager.h"
#include "uPatientSelectFrame.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTServiceList.h"
#include "uZipcodeEditor.h"
#include "uZipcodeManager.h"

#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PickFrames
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TSearchTestGlobals>, 1000, 760>,
                               LocalServerLogin::TSession> {
protected:
    // Runs once for the whole suite, after the base has provided the server. The tests share this
    // one database, so rows that a test adds stay visible to those after it until they are
    // deleted.
    static void SetUpTestSuite() {
        TLocalServerSuite::SetUpTestSuite();
        ASSERT_TRUE(ApplyPatientDemoPractice(*Server));
    }
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // Routes the client's global services through the administrator's session, so that the
        // frames and managers under test talk to this server.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
        Login().Values[QStringLiteral("Patients")] = 0xF;
        Login().Values[QStringLiteral("Zipcodes")] = 0xF;
        // Fixed here so that the patient text expected below, which begins with the patient's ID,
        // does not depend on what the configuration holds.
        Login()
            .AddConfig(QStringLiteral("Application"))
            ->AddConfigItem(QStringLiteral("UseChartNumber"), false);
    }
    void TearDown() override {
        TLocalServerSuite::TearDown();
        // The service list is global and outlives the test, so its current entry is cleared once
        // the session is torn down.
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }
    // Writes straight to the server's database file, past the services, and holds the file only
    // for this one call. No window is told of the change, so an open list shows it only after it
    // is read again.
    static void Exec(const QString &Sql) {
        LocalServerLogin::TDatabaseFile File(Server->DatabaseFile());
        File.Exec(Sql);
    }
};

// Item texts in display order; an empty list when the combo box has no items.
QStringList Names(const QComboBox *Combo) {
    QStringList Result;
    for (int I = 0; I < Combo->count(); ++I)
        Result << Combo->itemText(I);
    return Result;
}

// A window whose owner hears of the chosen patient.
class TfrmPatientHost : public TfrmZOLTForm, public IPatientSelectCallback {
    KV_INTERFACES(TfrmZOLTForm, IPatientSelectCallback)

public:
    using TfrmZOLTForm::TfrmZOLTForm;
    // Keeps every call instead of just the last one, so a test can see both the patient and how
    // often the host was told.
    void PatientSelectionChanged(std::int32_t PatientID) override { Chosen << PatientID; }
    QList<std::int32_t> Chosen;
};

} // namespace

TEST_F(PickFrames, TheResourceCriterionReadsItsListOnlyForOneResource) {
    // Two active resources and an inactive one, with IDs given outright so that the test can check
    // them and delete them at the end.
    Exec(QStringLiteral("INSERT INTO ApptRsrc (ResourceID, ResourceName, ResourceInactive) VALUES "
                        "(71, 'Room Zeta', 'F'), (72, 'Old Scanner', 'T'), (73, 'Dr. Ångström', "
                        "'F')"));
    std::unique_ptr<TfraAppointmentResourceSelect> Frame(
        TZOLTFrame::Create<TfraAppointmentResourceSelect>(nullptr));
    Frame->show();
    EXPECT_EQ(Frame->grpResources->title(), QStringLiteral("Appointment Resources"));
    // While all resources are wanted, the frame answers with -1 and an empty name, and its query
    // stays closed.
    EXPECT_EQ(Frame->GetResourceID(), -1);
    EXPECT_EQ(Frame->GetResourceName(), QString());
    EXPECT_TRUE(Frame->pnlSelectResource->isHidden());
    EXPECT_FALSE(Frame->qryApptRsrc->Active());

    QTest::mouseClick(Frame->rdoSpecificResource, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(Frame->rdoSpecificResource->isChecked());
    EXPECT_FALSE(Frame->pnlSelectResource->isHidden());
    QStringList Listed = Names(Frame->cbxAppointmentResourceID);
    EXPECT_TRUE(Listed.contains(QStringLiteral("Room Zeta")));
    EXPECT_FALSE(Listed.contains(QStringLiteral("Old Scanner"))) << "inactive";
    // The index is looked up by name because the practice's own resources may be in the list too;
    // 71, checked next, is the key and not the position.
    const int Zeta = Frame->cbxAppointmentResourceID->findText(QStringLiteral("Room Zeta"));
    Frame->cbxAppointmentResourceID->setCurrentIndex(Zeta);
    EXPECT_EQ(Frame->GetResourceID(), 71);
    EXPECT_EQ(Frame->GetResourceName(), QStringLiteral("Room Zeta"));

    // Sets the choice to include inactive resources; the handler, called directly, then reads the
    // list again although the radio button has not changed.
    Frame->Prepare(true);
    Frame->rdoAllResourcesClick(Frame.get());
    EXPECT_TRUE(Names(Frame->cbxAppointmentResourceID).contains(QStringLiteral("Old Scanner")));
    EXPECT_EQ(Frame->GetResourceID(), 71) << "the chosen resource stays chosen";

    // Message 12 reads the open list again; another number does not.
    Exec(QStringLiteral("INSERT INTO ApptRsrc (ResourceID, ResourceName) VALUES (74, 'Annex')"));
    // Number 13 has to come first: once 12 has reloaded the list, Annex is in it and the check
    // that 13 does nothing would prove nothing.
    Frame->HandMessage(nullptr, 13, 0, 0);
    EXPECT_FALSE(Names(Frame->cbxAppointmentResourceID).contains(QStringLiteral("Annex")));
    Frame->HandMessage(nullptr, 12, 0, 0);
    EXPECT_TRUE(Names(Frame->cbxAppointmentResourceID).contains(QStringLiteral("Annex")));

    QTest::mouseClick(Frame->rdoAllResources, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(Frame->pnlSelectResource->isHidden());
    EXPECT_FALSE(Frame->qryApptRsrc->Active());
    // Back to -1, although resource 71 was chosen before: the radio button decides, not the last
    // choice in the list.
    EXPECT_EQ(Frame->GetResourceID(), -1);
    // Covers 71 to 73 and the later 74, so the shared database is left without them.
    Exec(QStringLiteral("DELETE FROM ApptRsrc WHERE ResourceID BETWEEN 71 AND 74"));
}

TEST_F(PickFrames, APatientIsChosenThroughThePatientManager) {
    auto *Host = TfrmZOLTForm::Create<TfrmPatientHost>(FOwner.get());
    Host->Show();
    // The host has to be the owner, because the frame needs an IPatientSelectCallback to report
    // to. SetParent separately places it in the window.
    auto *Frame = TZOLTFrame::Create<TPatientSelectFrame>(Host);
    Frame->SetParent(Host);
    Frame->show();
    EXPECT_EQ(Frame->PatientID(), -1);
    EXPECT_EQ(Frame->edtPatientID->Text(), QStringLiteral("< None Selected >"));
    // Neither 0 nor -1 is a patient, so the name passed along must not be shown.
    for (const int None : {0, -1}) {
        Frame->SetIDandName(None, QStringLiteral("Somebody"));
        EXPECT_EQ(Frame->edtPatientID->Text(), QStringLiteral("< None Selected >")) << None;
    }

    // Typing changes nothing; the space bar opens the manager in select mode.
    Frame->edtPatientID->setFocus();
    QTest::keyClicks(Frame->edtPatientID, QStringLiteral("Zoe"));
    EXPECT_EQ(Frame->edtPatientID->Text(), QStringLiteral("< None Selected >"));
    QTest::keyClick(Frame->edtPatientID, Qt::Key_Space);
    TfrmPatientManager *Manager = Last<TfrmPatientManager>();
    ASSERT_TRUE(Manager);
    Manager->rowLastName->SetText(QStringLiteral("Alvarez"));
    Manager->itmSearch->trigger();
    // The select action takes the current row, so the cursor is put on patient 2 first instead of
    // relying on the search to return just one row.
    ASSERT_TRUE(Manager->cdsSearch->Locate(QStringLiteral("PatientID"), Variant(2)));
    Manager->itmSelect->trigger();
    // Carries out the deferred deletion of closed forms; before that the manager could still be
    // found.
    FreeReleased();
    EXPECT_FALSE(Last<TfrmPatientManager>()) << "closed once it has chosen";
    EXPECT_EQ(Frame->PatientID(), 2);
    EXPECT_EQ(Frame->edtPatientID->Text(), QStringLiteral("2 - Alvarez, Elena (Lena)"));
    // Exactly one notice, with the chosen ID; the SetIDandName calls above did not reach the host.
    EXPECT_EQ(Host->Chosen, QList<std::int32_t>{2});

    Frame->Clear();
    // Clear leaves 0, while a new frame starts with -1; both are shown as none selected.
    EXPECT_EQ(Frame->PatientID(), 0);
    EXPECT_EQ(Frame->edtPatientID->Text(), QStringLiteral("< None Selected >"));
}

TEST_F(PickFrames, APatientFrameWithoutItsCallbackIsRefused) {
    // A plain component implements no callback. It is declared before the frame, so the frame is
    // destroyed first, while its owner still exists.
    TComponent Owner;
    std::unique_ptr<TPatientSelectFrame> Frame(new TPatientSelectFrame(&Owner));
    try {
        // The callback is looked for in this step, not in the constructor. Calling it by hand on
        // an object made with plain new lets the test catch the exception itself.
        Frame->AfterConstruction();
        FAIL() << "no callback";
    } catch (const EAssertionFailed &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Could not find an IPatientSelectCallback to "
                                              "handle Patient Select Frame"));
    }
}

TEST_F(PickFrames, TheColourFrameWritesOnlyAColourTheUserPicks) {
    // One posted row in memory. Post returns the table to browse state, so that an edit begun by
    // the frame can be told from one left over.
    TDAMemDataTable Table;
    Table.AddField(QStringLiteral("TEXTCOLOR"), TFieldType::ftInteger);
    Table.AddField(QStringLiteral("BACKCOLOR"), TFieldType::ftInteger);
    Table.CreateDataSet();
    Table.Append();
    Table.FieldByName(QStringLiteral("TEXTCOLOR"))->SetAsInteger(int(clNavy));
    Table.FieldByName(QStringLiteral("BACKCOLOR"))->SetAsInteger(int(clYellow));
    Table.Post();

    std::unique_ptr<TfraColorPickerDA> Frame(TZOLTFrame::Create<TfraColorPickerDA>(nullptr));
    Frame->show();
    // White is the default background while no record is bound.
    EXPECT_EQ(Frame->GetBackgroundColor(), clWhite);
    EXPECT_EQ(Frame->txtSample->text(), QStringLiteral("Selected Colors"));
    Frame->MakeDataBound(&Table, Table.FieldByName(QStringLiteral("TEXTCOLOR")),
                         Table.FieldByName(QStringLiteral("BACKCOLOR")));
    EXPECT_EQ(Frame->Dataset(), &Table);
    EXPECT_EQ(Frame->GetTextColor(), clNavy);
    EXPECT_EQ(Frame->GetBackgroundColor(), clYellow);
    EXPECT_EQ(Frame->txtSample->palette().color(QPalette::Window), ColorToQColor(clYellow));
    EXPECT_EQ(Table.State(), TDataSetState::dsBrowse) << "binding changes nothing";

    // The user picks red for the text from the button's swatches (the menu runs its own loop).
    QMenu *Popup = Frame->clrText->menu();
    bool Clicked = false;
    // Armed before the click, because the mouseClick below does not return while the menu is open.
    // The lambda runs inside that loop, so the locals it captures by reference are still alive.
    QTimer::singleShot(50, [&] {
        // A swatch is recognised by its tool tip, which holds the name of its colour.
        for (QToolButton *Swatch : Popup->findChildren<QToolButton *>())
            if (Swatch->toolTip() == ColorToString(clRed) && Popup->isVisible()) {
                QTest::mouseClick(Swatch, Qt::LeftButton);
                Clicked = true;
            }
        // Without a hit the menu is closed, as the click would otherwise wait forever; the ASSERT
        // after it then reports the failure.
        if (!Clicked)
            Popup->close();
    });
    QTest::mouseClick(Frame->clrText, Qt::LeftButton);
    ASSERT_TRUE(Clicked);
    // The frame puts the row into edit state and writes the field but does not post; saving or
    // cancelling is left to whoever holds the record.
    EXPECT_EQ(Table.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Table.FieldByName(QStringLiteral("TEXTCOLOR"))->AsInteger(), int(clRed));
    EXPECT_EQ(Table.FieldByName(QStringLiteral("BACKCOLOR"))->AsInteger(), int(clYellow));
    EXPECT_EQ(Frame->txtSample->palette().color(QPalette::WindowText), ColorToQColor(clRed));
}

TEST_F(PickFrames, AUsersDropDownValuesOfOneTypeByValue) {
    const QString Complaints = QStringLiteral("66405A629D4B4BFF9F7CB7149094C19F");
    TdatDropDownData Data;
    // The result tells whether the user has values of this type, and the query is left open on
    // them. Users 1 and 10 share the type but get separate lists, sorted by value.
    ASSERT_TRUE(Data.LookupDropDownByTypeID(Complaints, 1));
    EXPECT_EQ(FieldValues(Data.qryDropDown, QStringLiteral("DROPDOWNVALUE")),
              (QStringList{"Annual physical", "Headache", "Sore throat"}));
    ASSERT_TRUE(Data.LookupDropDownByTypeID(Complaints, 10));
    EXPECT_EQ(Data.qryDropDown->FieldByName(QStringLiteral("USERID"))->AsInteger(), 10);
    EXPECT_EQ(Data.qryDropDown->FieldByName(QStringLiteral("DROPDOWNTYPEID"))->AsString(),
              Complaints);
    EXPECT_EQ(FieldValues(Data.qryDropDown, QStringLiteral("DROPDOWNVALUE")),
              QStringList{"Back pain"});
    // The quote must be taken as part of the type ID. Were the text pasted into the statement, the
    // added OR would be true for every row and the lookup would find something.
    EXPECT_FALSE(Data.LookupDropDownByTypeID(QStringLiteral("NO SUCH TYPE' OR '1'='1"), 1));
    EXPECT_FALSE(Data.qryDropDown->Active());
}

TEST_F(PickFrames, TheZipcodeMenuAddsAndEditsAndTheNavigatorOpensTheManager) {
    TDAMemDataTable Address;
    Address.AddField(QStringLiteral("ZIPCODE"), TFieldType::ftString, 10);
    Address.CreateDataSet();
    // The row stays in insert state, so the zip code can be set further down without a call to
    // Edit.
    Address.Append();
    auto Menu =
        TpopZipcode::CreateZipcodePopup(Main, Address.FieldByName(QStringLiteral("ZIPCODE")));
    EXPECT_EQ(Menu->Menu()->defaultAction(), Menu->itmPowerSearch);
    EXPECT_EQ(Menu->itmPowerSearch->text(), QStringLiteral("&PowerSearch for Zipcode"));
    EXPECT_FALSE(Menu->itmEdit->isEnabled()) << "no code yet";
    Menu->itmAdd->trigger();
    auto *Adding = Last<TfrmZipcodeEditor>();
    ASSERT_TRUE(Adding);
    EXPECT_EQ(Adding->tblMain->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(Adding->tblMain->FieldByName(QStringLiteral("ZIPCODE"))->IsNull())
        << "the user types the code";
    // Drops the new record; FreeReleased then removes the closed editor, so the next Last can only
    // find the one opened for editing.
    Adding->Cancel(true);
    FreeReleased();

    Address.FieldByName(QStringLiteral("ZIPCODE"))->SetAsString(QStringLiteral("62701"));
    // Edit was disabled while the field was empty. The menu is not popped up here, so its items
    // are brought up to date by hand before the action is triggered.
    Menu->UpdateItems();
    ASSERT_TRUE(Menu->itmEdit->isEnabled());
    Menu->itmEdit->trigger();
    auto *Editing = Last<TfrmZipcodeEditor>();
    ASSERT_TRUE(Editing);
    // The city shows that the editor has loaded the existing record for 62701 and not begun a new
    // one.
    EXPECT_EQ(Editing->tblMain->FieldByName(QStringLiteral("CITY"))->AsString(),
              QStringLiteral("SPRINGFIELD"));
    Editing->Cancel(true);
    FreeReleased();

    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), Groups,
                              Items, QString(), QString());
    TZOLTPlugInItem *Item = Items.FindItem(QStringLiteral("551A681D8C4B4A8EA83253DBFF84FD0B"));
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->Title, QStringLiteral("Zipcodes"));
    EXPECT_EQ(Item->OrderID, 13);
    EXPECT_EQ(Item->Permission, QStringLiteral("Zipcodes"));
    // Executed with the index of the item just found, as a click in the navigator would do; the
    // manager window must then exist.
    ZOLTLibPlugIn()->ExecuteItem(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator),
                                 Item->Index, QString());
    EXPECT_TRUE(Last<TfrmZipcodeManager>());
}

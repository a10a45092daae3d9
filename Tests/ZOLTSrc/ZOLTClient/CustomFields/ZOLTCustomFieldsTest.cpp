// Custom fields against KVLocalServer: definitions edited in the list editor reach an open value
// frame once saved, values typed into the frame are stored and read back, and deleting a
// definition deletes its values.

#include "ZOLTEditorTestSupport.h"

#include "ClientQueries.h"
#include "LocalServerSuite.h"

#include "ExceptionText.h"
#include "ServerKeyGlobals.h"

#include "uCustomFieldEditor.h"
#include "uCustomFieldValueEditorFrame.h"
#include "uZOLTCustomFieldInclude.h"
#include "uZOLTForm.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "KelDBIDComboBox.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"

#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Nothing is added to TfrmZOLTForm; the constructors are only inherited, so that OpenFrame has a
// concrete form type to create as the frame's window.
class THostForm : public TfrmZOLTForm {
public:
    using TfrmZOLTForm::TfrmZOLTForm;
};

// The names come back in panel order, so a test that compares the whole list checks the order of
// the fields as well as their presence.
QStringList PanelNames(const TfraZOLTCustomFieldValueEditorFrame *Frame) {
    QStringList Names;
    for (const auto &Panel : Frame->Panels())
        Names << Panel.txtCustomFieldDefName->text();
    return Names;
}

// The first panel with exactly this name wins, and null comes back when none has it. Callers use
// the result without a check, so the name must be one the frame shows at that moment.
QLineEdit *ValueEdit(const TfraZOLTCustomFieldValueEditorFrame *Frame, const QString &Name) {
    for (const auto &Panel : Frame->Panels())
        if (Panel.txtCustomFieldDefName->text() == Name)
            return Panel.edtCustomFieldValue;
    return nullptr;
}

// Selecting everything first makes the typed text replace the old value. Real key events are used
// because QLineEdit emits textEdited for them but not for setText. Typing an empty string would
// send no keys at all, so clearing a field is done by pressing Delete on the selection.
void Type(QLineEdit *Edit, const QString &Text) {
    Edit->selectAll();
    if (Text.isEmpty())
        QTest::keyClick(Edit, Qt::Key_Delete);
    else
        QTest::keyClicks(Edit, Text);
}

class ZOLTCustomFields
    : public TLocalServerSuite<TZOLTGlobalsTest<TServerKeyGlobals<TEditorTestGlobals>, 900, 700>> {
protected:
    void SetUp() override {
        TLocalServerSuite::SetUp();
        // Admin is the suite's session, so the base SetUp has to run before its message and
        // channel can be handed to the globals that forms and frames work through.
        FGlobals->UseSession(Admin->Message, Admin->Channel);
    }
    void TearDown() override {
        TZOLTGlobalsTest::TearDown();
        ZOLTServiceList()->SetCurrent(nullptr, nullptr);
    }

    // A window with the frame of the patients' fields for one patient.
    TfraCustomFieldValueEditorFrame *OpenFrame(int ParentID) {
        // Each call builds a new host and a new frame, so a test can open the same patient twice
        // and compare what was typed with what a second frame loads.
        auto *Host = TfrmZOLTForm::Create<THostForm>(FOwner.get());
        auto *Frame = TZOLTFrame::Create<TfraCustomFieldValueEditorFrame>(Host);
        Frame->setParent(Host);
        Frame->resize(400, 300);
        Host->Show();
        // The definition type has to match the one OpenList edits; it is what ties an open frame
        // to the definitions saved there.
        Frame->Init(nullptr, ZOLTCustomFieldDefTypePatients, nullptr, CreateCustomFieldEditor,
                    ParentID);
        return Frame;
    }
    TfrmCustomFieldEditor *OpenList() {
        auto *List = TfrmZOLTForm::CreateMDI<TfrmCustomFieldEditor>(&Application());
        List->Edit(nullptr, nullptr, Main, ZOLTCustomFieldDefTypePatients);
        return List;
    }
    // Reads the table directly, past any frame, so only stored rows count. A field without a value
    // has no row: with three fields and two filled in, the list has two entries. Sorting by
    // definition ID keeps the expected order the same however late a value was entered.
    static QStringList Values(int ParentID) {
        return ClientColumn(
            QStringLiteral("SELECT CustomFieldValue FROM CustFldV WHERE ParentID = %1 "
                           "ORDER BY CustomFieldDefID")
                .arg(ParentID),
            QStringLiteral("CustomFieldValue"));
    }
};

} // namespace

TEST(ZOLTCustomFieldInclude, DataTypeCaptionsByCode) {
    // The lower-case codes show that case is ignored, and "dx" that a longer code starting with d
    // still counts as a date. An unknown code and an empty one both give "Unknown" and do not
    // raise.
    const std::vector<std::pair<const char *, const char *>> Rows{
        {"I", "Integer"},  {"i", "Integer"}, {"S", "String"},    {"F", "Float"},
        {"C", "Currency"}, {"b", "Boolean"}, {"D", "Date/Time"}, {"dx", "Date/Time"},
        {"X", "Unknown"},  {"", "Unknown"},
    };
    for (const auto &[Code, Caption] : Rows)
        EXPECT_EQ(GetCustomFieldDataTypeName(QLatin1String(Code)), QLatin1String(Caption)) << Code;

    TKelDBIDComboBox Box;
    FillCustomFieldDataTypesComboBox(&Box);
    // Codes and captions are parallel lists, so one index serves both: index 1 is "S" here and
    // "String" below. The list editor test picks its data type by that index.
    EXPECT_EQ(Box.Items()->CommaText(), QStringLiteral("I,S,F,C,B,D"));
    EXPECT_EQ(Box.ShowItems()->CommaText(),
              QStringLiteral("Integer,String,Float,Currency,Boolean,Date/Time"));
}

TEST_F(ZOLTCustomFields, ADefinitionAddedInTheListEditorReachesAnOpenFrameWhenSaved) {
    TfraCustomFieldValueEditorFrame *Frame = OpenFrame(1);
    EXPECT_EQ(PanelNames(Frame), (QStringList{"Referral Source", "Advance Directive on File",
                                              "Last Portal Invitation"}));
    // isVisibleTo asks whether the label would show if the frame did, so the answer does not
    // depend on the window really being on screen.
    EXPECT_FALSE(Frame->lblNoRecords->isVisibleTo(Frame));

    TfrmCustomFieldEditor *List = OpenList();
    EXPECT_EQ(List->lblCustomFieldDefType->text(), QStringLiteral("Patients"));
    EXPECT_EQ(List->cdsMain->RecordCount(), 3);
    EXPECT_TRUE(List->itmEdit->isEnabled());

    List->itmAdd->trigger();
    // The add action opens the definition editor as a form of its own, which is fetched here as
    // the latest of its type. The ASSERT stops the test before a null pointer is used.
    auto *Definition = Last<TfrmCustomFieldDefinitionEditor>();
    ASSERT_TRUE(Definition);
    // A blank name is refused at the name.
    EXPECT_FALSE(Definition->Save(false, false, true));
    ASSERT_EQ(Definition->bhmZOLT->Count(), 1);
    EXPECT_EQ(Definition->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The custom field definition name cannot be blank.  Please enter a "
                             "value for it."));

    Definition->edtCustomFieldDefName->setFocus();
    QTest::keyClicks(Definition->edtCustomFieldDefName, QStringLiteral("Preferred Language"));
    Definition->cbxCustomFieldDataType->SetItemIndex(1);
    // Qt's combo box emits activated only when a user picks an item, so after setting the index in
    // code the signal has to be sent by hand.
    emit Definition->cbxCustomFieldDataType->activated(1); // the user's choice of "String"
    EXPECT_TRUE(Definition->Save(true, false, true));
    FreeReleased();
    // Saving the definition only adds a record to the list editor's dataset, from 3 to 4. The
    // frame and the CustFldT table must both stay as they were until the list itself is saved.
    EXPECT_EQ(List->cdsMain->RecordCount(), 4);
    EXPECT_EQ(PanelNames(Frame).size(), 3) << "nothing stored before the list is saved";
    EXPECT_EQ(ClientColumn(QStringLiteral("SELECT CustomFieldDefName FROM CustFldT WHERE "
                                          "CustomFieldDefName = 'Preferred Language'"),
                           QStringLiteral("CustomFieldDefName")),
              QStringList());

    EXPECT_TRUE(List->Save(false, false, true));
    EXPECT_EQ(PanelNames(Frame).last(), QStringLiteral("Preferred Language"));
    // Joining the two columns checks both at once: 2 is the type ID stored for a definition added
    // under Patients, and S is the code behind index 1 of the data type box.
    EXPECT_EQ(
        ClientColumn(QStringLiteral("SELECT CustomFieldDefTypeID || CustomFieldDefDataType AS T "
                                    "FROM CustFldT WHERE CustomFieldDefName = 'Preferred "
                                    "Language'"),
                     QStringLiteral("T")),
        QStringList{"2S"});

    // The definition editor belongs to a list editor only.
    auto *Stray = TfrmZOLTForm::Create<TfrmCustomFieldDefinitionEditor>(FOwner.get());
    // Stray is created directly under FOwner, without a list editor as its parent form, so Add has
    // to raise before it can add anything.
    EXPECT_EQ(MessageOf([&] { Stray->Add(Main); }),
              QStringLiteral("Exception: TfrmCustomFieldDefinitionEditor: ParentForm is not "
                             "correct type!"));
}

TEST_F(ZOLTCustomFields, ValuesAreStoredReadBackClearedAndEnteredAgain) {
    // Each test stores values under a patient number of its own, here 41 and 42 in the next one.
    // The check for no values before the first Save relies on that.
    const int Patient = 41;
    TfraCustomFieldValueEditorFrame *Frame = OpenFrame(Patient);
    Type(ValueEdit(Frame, QStringLiteral("Referral Source")), QStringLiteral("Dr. Okafor"));
    Type(ValueEdit(Frame, QStringLiteral("Last Portal Invitation")), QStringLiteral("03/14/2024"));
    EXPECT_TRUE(Values(Patient).isEmpty()) << "kept in the frame until Save";
    EXPECT_TRUE(Frame->Save());
    EXPECT_EQ(Values(Patient), (QStringList{"Dr. Okafor", "03/14/2024"}));

    // A second frame has to load its values from the server, so this shows what was stored and not
    // what the first frame still holds.
    TfraCustomFieldValueEditorFrame *Again = OpenFrame(Patient);
    EXPECT_EQ(ValueEdit(Again, QStringLiteral("Referral Source"))->text(),
              QStringLiteral("Dr. Okafor"));
    EXPECT_FALSE(Again->cdsCustomModified->AsBoolean()) << "loading changes nothing";

    // Cleared: the row goes; entered again in the same session: a new row.
    Type(ValueEdit(Again, QStringLiteral("Referral Source")), QString());
    EXPECT_TRUE(Again->Save());
    EXPECT_EQ(Values(Patient), QStringList{"03/14/2024"});
    // The new row is written after the one for the portal invitation, yet "Walk-in" is expected
    // first because Values sorts by definition and not by time of entry.
    Type(ValueEdit(Again, QStringLiteral("Referral Source")), QStringLiteral("Walk-in"));
    EXPECT_TRUE(Again->Save());
    EXPECT_EQ(Values(Patient), (QStringList{"Walk-in", "03/14/2024"}));
}

TEST_F(ZOLTCustomFields, DeletingADefinitionAsksThenDeletesItsValuesOnSave) {
    const int Patient = 42;
    TfraCustomFieldValueEditorFrame *Frame = OpenFrame(Patient);
    Type(ValueEdit(Frame, QStringLiteral("Advance Directive on File")), QStringLiteral("T"));
    ASSERT_TRUE(Frame->Save());
    // The ID is looked up by name so that no fixed number is needed. With no matching row,
    // value(0) gives an empty string, which the ASSERT below catches before the ID goes into
    // further queries.
    const QString DefID =
        ClientColumn(QStringLiteral("SELECT CustomFieldDefID FROM CustFldT WHERE "
                                    "CustomFieldDefName = 'Advance Directive on File'"),
                     QStringLiteral("CustomFieldDefID"))
            .value(0);
    ASSERT_FALSE(DefID.isEmpty());

    TfrmCustomFieldEditor *List = OpenList();
    // The count is compared with this starting value and not with a fixed number, so definitions
    // added by other tests do not matter.
    const int Before = List->cdsMain->RecordCount();
    // The delete action works on the dataset's current record, so the cursor must stand on the
    // right definition first.
    ASSERT_TRUE(List->cdsMain->Locate(QStringLiteral("CustomFieldDefID"), Variant(DefID.toInt())));
    {
        // The answers are used in order: No for the first delete, Yes for the second. Two recorded
        // messages prove that each trigger asked exactly once.
        TMessageBoxAnswerer Answers({mrNo, mrYes});
        List->itmDelete->trigger();
        EXPECT_EQ(List->cdsMain->RecordCount(), Before) << "No keeps it";
        List->itmDelete->trigger();
        ASSERT_EQ(Answers.Shown.size(), 2);
        EXPECT_EQ(List->cdsMain->RecordCount(), Before - 1);
        EXPECT_TRUE(Answers.Shown[0].startsWith(QStringLiteral("Confirm|")));
    }
    // After Yes the definition is gone only from the list's dataset. The frame keeps its panel
    // until the list is saved.
    EXPECT_TRUE(List->Modified());
    EXPECT_TRUE(PanelNames(Frame).contains(QStringLiteral("Advance Directive on File")));

    EXPECT_TRUE(List->Save(false, false, true));
    EXPECT_FALSE(PanelNames(Frame).contains(QStringLiteral("Advance Directive on File")));
    // The query has no patient condition, so it would also find values left behind for other
    // patients.
    EXPECT_TRUE(ClientColumn(QStringLiteral("SELECT CustomFieldValue FROM CustFldV WHERE "
                                            "CustomFieldDefID = ") +
                                 DefID,
                             QStringLiteral("CustomFieldValue"))
                    .isEmpty());
    EXPECT_TRUE(ClientColumn(QStringLiteral("SELECT CustomFieldDefID FROM CustFldT WHERE "
                                            "CustomFieldDefID = ") +
                                 DefID,
                             QStringLiteral("CustomFieldDefID"))
                    .isEmpty());
}

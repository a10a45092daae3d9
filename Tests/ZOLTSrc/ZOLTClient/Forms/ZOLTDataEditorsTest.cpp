// The data editors: a Data Abstract editor over the demo locations of KVLocalServer (a new key
// by auto-number, the server's validation failures at the mapped control or in one "Problem"
// box with nothing stored, the record deleted elsewhere, delete without a window), a query
// editor through the legacy data service, the dataset editor on a caller's dataset, and
// PrepareToDelete.

#include "DemoLocationsEditorTestSupport.h"

#include "uZOLTEditor.h"
#include "uZOLTEditorDA.h"
#include "uZOLTEditorSADataset.h"
#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"
#include "uZOLTMessageInclude.h"

#include "KelButton.h"

#include "UI/DBCtrls.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RO/Proxy.h"

#include <gtest/gtest.h>

namespace {

const QString &LocationsDataID = TDemoLocations::DataID;

// The list is created on first use and outlives the single test, so a test that reads it clears it
// first.
QStringList &DeletedKeys() {
    static QStringList List;
    return List;
}

class TfrmLocationEditorDA : public TfrmDemoLocationEditorDA {
public:
    // MapName is read once, here. A test that wants an unmapped editor must switch it off before
    // creating the form; later changes don't reach an existing one.
    explicit TfrmLocationEditorDA(TComponent *AOwner)
        : TfrmDemoLocationEditorDA(AOwner) {
        edtName = NewEdit("LOCATIONNAME");
        edtCity = NewEdit("CITY");
        if (MapName)
            FieldToControlMapList()->Add(tblMain, edtName);
    }

    // Gives the class its own delete entry point, reached through EditorClassOf without any
    // window. The word "location" ends up in the question "Are you sure you want to delete this
    // location?".
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm) {
        DeleteRecord(Self, QStringLiteral("location"), PKValue, Verify, AParentForm);
    }
    // Stands in for the real deletion and only notes the key. Key "1" throws before anything is
    // noted, which lets a test see how a refusal is reported.
    static void DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
        if (PKValue == QLatin1String("1"))
            throw EZOLTPermissionDenied(QStringLiteral("denied"));
        DeletedKeys() << PKValue;
    }

    // Shared by all instances and kept between tests; the fixture's SetUp turns it on again after
    // the test that turns it off.
    static inline bool MapName = true;
    TDBEdit *edtName;
    TDBEdit *edtCity;

private:
    // The form is both owner, which frees the edit, and parent, which shows it. The field name is
    // resolved against the table behind dsrMain.
    TDBEdit *NewEdit(const char *Field) {
        auto *Edit = new TDBEdit(this);
        Edit->SetParent(this);
        Edit->SetDataSource(dsrMain);
        Edit->SetDataField(QLatin1String(Field));
        return Edit;
    }
};

// A table whose key has two fields and no key field set.
class TfrmTwoKeyEditorDA : public TfrmZOLTEditorDA {
public:
    explicit TfrmTwoKeyEditorDA(TComponent *AOwner)
        : TfrmZOLTEditorDA(AOwner) {
        // Adds pfInKey with |= so that the other provider flags of the field survive. The fields
        // appear only after the base constructor has run, so a search for the key field has to
        // come later than that to find two candidates.
        for (const char *Name : {"A", "B"})
            tblMain->FieldDefs().Add(QLatin1String(Name), TFieldType::ftInteger).ProviderFlags |=
                ProviderFlag(TProviderFlag::pfInKey);
    }
    QString NeedDataID() override { return QString(); }
    QString NeedDataName(bool) override { return QStringLiteral("Pair"); }
};

// The same locations through SQL.
class TfrmLocationQueryEditor : public TfrmZOLTEditor {
public:
    explicit TfrmLocationQueryEditor(TComponent *AOwner)
        : TfrmZOLTEditor(AOwner) {
        // The table and its key are named by hand here. Only the key field is declared; the other
        // columns the tests read, such as LOCATIONNAME and ZIPCODE, come with the query's result.
        TableName = QStringLiteral("LOCATIONS");
        SetKeyField(QStringLiteral("LOCATIONID"));
        cdsMain->FieldDefs().Add(QStringLiteral("LOCATIONID"), TFieldType::ftInteger);
    }
    // A row still being edited must be posted first, or ApplyUpdates would not see it among the
    // changes. The argument 0 tolerates no error, and a returned error count above zero goes to
    // SaveFailed, so the save does not pass for a success.
    void SaveChanges() override {
        if (cdsMain->State() != TDataSetState::dsBrowse)
            cdsMain->Post();
        if (cdsMain->ApplyUpdates(0) > 0)
            SaveFailed();
    }
};

class ZOLTDataEditorsEndToEnd : public DemoLocationsEndToEnd {
protected:
    // The base fixture is set up first; then the mapping returns to its default, whatever the test
    // before left behind.
    void SetUp() override {
        DemoLocationsEndToEnd::SetUp();
        TfrmLocationEditorDA::MapName = true;
    }

    // The application owns the form. An editor that has closed is only marked as released and goes
    // away in FreeReleased, so its pointer stays usable until then.
    static TfrmLocationEditorDA *NewEditor() {
        return TfrmZOLTForm::CreateMDI<TfrmLocationEditorDA>(&Application());
    }
};

TEST_F(ZOLTDataEditorsEndToEnd, AddsUnderTheNextAutonumberAndEditsTheSavedRecord) {
    const int Before = int(Stored().size());
    TfrmLocationEditorDA *Editor = NewEditor();
    Editor->Add(Main);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Location"));
    EXPECT_TRUE(Editor->bbnViewLog->isVisibleTo(Editor)) << "an editor with a data ID";
    // Kept as a copy, because the key is needed after the editor has been freed.
    const QString Key = Editor->PKValue();
    EXPECT_GT(Key.toInt(), 2) << "the counter's next value, not a provisional key";
    EXPECT_EQ(Editor->tblMain->State(), TDataSetState::dsInsert);
    // The inserted row is not posted yet and so does not count; any number above zero would mean
    // that the new key had matched a stored record.
    EXPECT_EQ(Editor->tblMain->RecordCount(), 0) << "the new key fetches no existing row";

    Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QStringLiteral("East"));
    Editor->tblMain->FieldByName(QStringLiteral("CITY"))->SetValue(QStringLiteral("Ogdenville"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    // Frees the saved editor, so Editor must not be used below. It also ensures that the next
    // request for this key builds a new form that reads the record back from the server.
    FreeReleased();
    const QStringList Rows = Stored();
    ASSERT_EQ(Rows.size(), Before + 1);
    // Stored() gives each row as key|name|city, and the new row comes last because its key is the
    // highest.
    EXPECT_EQ(Rows.last(), Key + QStringLiteral("|East|Ogdenville"));

    TfrmZOLTEditorBase *Again = EditorClassOf<TfrmLocationEditorDA>().NewOrShowExisting(Key, Main);
    auto *Edit = dynamic_cast<TfrmLocationEditorDA *>(Again);
    ASSERT_TRUE(Edit);
    EXPECT_EQ(Edit->Caption(), QStringLiteral("Edit Location"));
    EXPECT_EQ(Edit->tblMain->RecordCount(), 1) << "the key parameter asks for the one row";
    EXPECT_EQ(Edit->edtName->Text(), QStringLiteral("East"));
    // A second request for a key that is already open must return the same window, not a second
    // editor on the same record.
    EXPECT_EQ(EditorClassOf<TfrmLocationEditorDA>().NewOrShowExisting(Key, Main), Again);
}

TEST_F(ZOLTDataEditorsEndToEnd, AValidationFailureShowsAtTheMappedControlAndStoresNothing) {
    const QStringList Before = Stored();
    TfrmLocationEditorDA *Editor = NewEditor();
    Editor->Add(Main);
    // Blanks pass the client's own check of required fields, not the server's.
    Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QStringLiteral("  "));
    Editor->tblMain->FieldByName(QStringLiteral("CITY"))->SetValue(QStringLiteral("Nowhere"));
    // The save is refused by the server, not by the client. Since LOCATIONNAME is mapped to
    // edtName, the message becomes one balloon and no message box opens; the test after this one
    // covers the unmapped case.
    EXPECT_FALSE(Editor->Save(true, false, true));
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = Editor->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_EQ(Balloon->PrimaryMessage(), QStringLiteral("Field LOCATIONNAME is required"));
    EXPECT_EQ(Balloon->BalloonType(), TZOLTBalloonHintType::bhtError);
    // The refused change stays pending in the editor, so the user loses nothing and can correct
    // it.
    EXPECT_TRUE(Editor->Modified());
    EXPECT_FALSE(Editor->Releasing()) << "the editor stays open";
    EXPECT_EQ(Stored(), Before);

    // Mended, the same change goes through.
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QStringLiteral("West"));
    EXPECT_TRUE(Editor->Save(true, false, true));
    EXPECT_EQ(Stored().size(), Before.size() + 1);
}

TEST_F(ZOLTDataEditorsEndToEnd, UnmappedFailuresOfAllChangesShowInOneProblemBoxAllOrNothing) {
    // Must come before NewEditor(), since the constructor decides about the mapping.
    TfrmLocationEditorDA::MapName = false;
    const QStringList Before = Stored();
    TfrmLocationEditorDA *Editor = NewEditor();
    Editor->Add(Main);
    // A good row beside two bad ones: the update is all or nothing.
    Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QStringLiteral("Good"));
    // Each Append first posts the row before it, so the good row and the first bad one are already
    // in the table's changes when the loop ends. The last bad row is still being edited when Save
    // is called.
    for (int i = 0; i < 2; ++i) {
        Editor->tblMain->Append();
        Editor->tblMain->FieldByName(QStringLiteral("LOCATIONINACTIVE"))
            ->SetValue(QStringLiteral("F"));
        Editor->tblMain->FieldByName(QStringLiteral("LOCATIONNAME"))->SetValue(QStringLiteral(" "));
    }
    // Must exist before Save, which opens the box and waits for its answer.
    TMessageBoxAnswerer Answerer({mrOk});
    EXPECT_FALSE(Editor->Save(true, false, true));
    // One line for each refused row, joined by a line break. The two equal texts are not merged,
    // and the good row adds no line.
    EXPECT_EQ(Answerer.Shown, QStringList({"Problem|Field LOCATIONNAME is required\r\n"
                                           "Field LOCATIONNAME is required"}));
    EXPECT_EQ(Editor->bhmZOLT->Count(), 0);
    // Unchanged rows mean that the good row was rolled back together with the two bad ones.
    EXPECT_EQ(Stored(), Before);
}

TEST_F(ZOLTDataEditorsEndToEnd, TheRecordDeletedElsewhereClosesTheEditorWithoutAsking) {
    TfrmLocationEditorDA *Editor = NewEditor();
    // The key can be passed as a number here and as text elsewhere; PKValue() gives the text "2"
    // either way.
    Editor->Edit(2, Main);
    ASSERT_EQ(Editor->PKValue(), QStringLiteral("2"));
    Editor->tblMain->Edit();
    Editor->tblMain->FieldByName(QStringLiteral("CITY"))->SetValue(QStringLiteral("Changed"));
    ASSERT_TRUE(Editor->Modified());

    using Kind = TZOLTDataChangeMessageChangeType;
    const auto Send = [&](const QString &Type, Kind Change, int ID) {
        FGlobals->MessageReceiverList->SendMessage(
            nullptr, new TZOLTMessageIntegerID(Type, Change, ID), true);
    };
    // Each of these three messages differs from the one that closes the editor in a single point:
    // the kind of change, the record or the data type. A handler that forgets to compare one of
    // them fails the check below.
    Send(LocationsDataID, Kind::ctEdited, 2);
    Send(LocationsDataID, Kind::ctDeleted, 1);
    Send(QStringLiteral("OTHER"), Kind::ctDeleted, 2);
    EXPECT_FALSE(Editor->Releasing()) << "another change, record or data type";

    // No answers are supplied, because no box may open. The changed city is still unsaved at this
    // point, so a question about saving would be the usual risk.
    TMessageBoxAnswerer Answerer({});
    Send(LocationsDataID, Kind::ctDeleted, 2);
    EXPECT_TRUE(Editor->Releasing());
    EXPECT_TRUE(Answerer.Shown.isEmpty());
}

TEST_F(ZOLTDataEditorsEndToEnd, DeleteWithoutAWindowAsksWithTheDataNameAndReportsARefusal) {
    DeletedKeys().clear();
    const TfrmZOLTEditorBaseClass &Class = EditorClassOf<TfrmLocationEditorDA>();
    {
        // The answers are used in order: No for key 7, Yes for key 8. The block ends this answerer
        // before the next delete, which must not ask at all.
        TMessageBoxAnswerer Answerer({mrNo, mrYes});
        Class.Delete(QStringLiteral("7"), true, Main);
        Class.Delete(QStringLiteral("8"), true, Main);
        EXPECT_EQ(Answerer.Shown,
                  QStringList({"Confirm Delete|Are you sure you want to delete this "
                               "location?",
                               "Confirm Delete|Are you sure you want to delete this "
                               "location?"}));
    }
    Class.Delete(QStringLiteral("9"), false, Main);
    // Key 7 is missing because its question was declined; key 9 is there although nobody was
    // asked, since Verify was false.
    EXPECT_EQ(DeletedKeys(), QStringList({"8", "9"}));

    TMessageBoxAnswerer Answerer({mrOk});
    // DoDelete throws for key 1. The exception must not leave Delete; it becomes a box with a
    // fixed text, and the exception's own word "denied" is not shown.
    Class.Delete(QStringLiteral("1"), false, Main);
    EXPECT_EQ(Answerer.Shown,
              QStringList({"Error|You do not have permission to delete this item."}));
}

TEST_F(ZOLTDataEditorsEndToEnd, ATwoFieldKeyWithoutAKeyFieldIsRefusedAtConstruction) {
    try {
        TfrmZOLTForm::CreateMDI<TfrmTwoKeyEditorDA>(&Application());
        // Reached only if the form was created. FAIL leaves the test by returning, not by
        // throwing, so the handler below does not mistake it for the expected exception.
        FAIL() << "no exception";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("More than one field in primary key found.  KeyField "
                                              "cannot be automatically detected and should be "
                                              "set manually in the constructor."));
    }
}

TEST_F(ZOLTDataEditorsEndToEnd, AQueryEditorReadsAndSavesOneRecordByItsKey) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmLocationQueryEditor>(&Application());
    Editor->Edit(QStringLiteral("2"), Main);
    ASSERT_EQ(Editor->cdsMain->RecordCount(), 1);
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("LOCATIONNAME"))->AsString(),
              QStringLiteral("North Clinic"));
    EXPECT_EQ(Editor->PKValue(), QStringLiteral("2"));
    Editor->cdsMain->Edit();
    // Entering edit state is enough to count as modified; no field has been changed yet.
    EXPECT_TRUE(Editor->Modified());
    Editor->cdsMain->FieldByName(QStringLiteral("ZIPCODE"))->SetValue(QStringLiteral("62799"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    // The first editor is gone before the record is read again, so the new ZIPCODE below can only
    // come from what was stored.
    FreeReleased();

    auto *Check = TfrmZOLTForm::CreateMDI<TfrmLocationQueryEditor>(&Application());
    Check->Edit(2, Main);
    EXPECT_EQ(Check->cdsMain->FieldByName(QStringLiteral("ZIPCODE"))->AsString(),
              QStringLiteral("62799"));

    // A new record: the counter's key, and a query that finds no row.
    auto *Added = TfrmZOLTForm::CreateMDI<TfrmLocationQueryEditor>(&Application());
    Added->Add(Main);
    EXPECT_EQ(Added->cdsMain->State(), TDataSetState::dsInsert);
    // The new key matches no stored row, and the inserted one is not posted, so the count is zero
    // although the dataset is in insert state.
    EXPECT_EQ(Added->cdsMain->RecordCount(), 0);
    EXPECT_GT(Added->PKValue().toInt(), 2);

    // A key that is no integer never reaches the statement; the editor cancels itself.
    auto *Bad = TfrmZOLTForm::CreateMDI<TfrmLocationQueryEditor>(&Application());
    // Placed in the condition as it stands, this text would match every row instead of one. The
    // exception has to come before the query runs, and the form must still release itself although
    // Edit did not return normally.
    EXPECT_THROW(Bad->Edit(QStringLiteral("2 OR 1=1"), Main), Exception);
    EXPECT_TRUE(Bad->Releasing());
}

// -- without a server --

class TfrmPhoneEditor : public TfrmZOLTEditorSADataset {
public:
    explicit TfrmPhoneEditor(TComponent *AOwner)
        : TfrmZOLTEditorSADataset(AOwner) {
        SetKeyField(QStringLiteral("ID"));
    }
    // The capitalised form goes into captions such as "Add New Phone", the other one into running
    // text.
    QString NeedDataName(bool Capitalised) override {
        return Capitalised ? QStringLiteral("Phone") : QStringLiteral("phone");
    }
    // Posts the pending row of the editor's own copy, then hands the change on to the caller's
    // dataset, where the tests look for it.
    void SaveChanges() override {
        if (cdsMain->State() != TDataSetState::dsBrowse)
            cdsMain->Post();
        cdsMain->ApplyUpdates(0);
    }
};

class ZOLTDataEditorsTest : public ZOLTEditorTest {
protected:
    void SetUp() override {
        ZOLTEditorTest::SetUp();
        Phones = std::make_unique<TMemDataSet>();
        Phones->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Phones->FieldDefs().Add(QStringLiteral("KIND"), TFieldType::ftString, 10);
        Phones->FieldDefs().Add(QStringLiteral("NUMBER"), TFieldType::ftString, 20);
        Phones->CreateDataSet();
        for (const auto &[ID, Kind, Number] :
             {std::tuple{1, "Home", "5550101"}, std::tuple{2, "Work", "5550102"},
              std::tuple{3, "Home", "5550103"}}) {
            Phones->Append();
            Phones->FieldByName(QStringLiteral("ID"))->SetValue(Variant(ID));
            Phones->FieldByName(QStringLiteral("KIND"))->SetValue(QLatin1String(Kind));
            Phones->FieldByName(QStringLiteral("NUMBER"))->SetValue(QLatin1String(Number));
            Phones->Post();
        }
        // The filter hides the Work row, so two of the three rows stay visible, 1 and 3. Last()
        // puts the cursor on 3 and not on the first row, which makes any stray movement by an
        // editor show up in Current().
        Phones->SetFilter(QStringLiteral("KIND='Home'"));
        Phones->SetFiltered(true);
        Phones->Last();
    }
    QString Current() const { return Phones->FieldByName(QStringLiteral("ID"))->AsString(); }

    std::unique_ptr<TMemDataSet> Phones;
};

TEST_F(ZOLTDataEditorsTest, TheDatasetEditorAddsIntoTheCallersDatasetAndLeavesItsFilterAndRow) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPhoneEditor>(&Application());
    Editor->Add(Phones.get(), Main);
    EXPECT_EQ(Editor->Caption(), QStringLiteral("Add New Phone"));
    EXPECT_EQ(Editor->cdsMain->State(), TDataSetState::dsInsert);
    EXPECT_EQ(Editor->cdsMain->RecordCount(), 0) << "a copy of no row";
    // Checked while the editor is still open: filter and cursor must be back as soon as Add
    // returns, not only after the save.
    EXPECT_EQ(Phones->Filter(), QStringLiteral("KIND='Home'"));
    EXPECT_TRUE(Phones->Filtered());
    EXPECT_EQ(Current(), QStringLiteral("3"));

    // The key is set by hand, since this editor has no server counter to take it from.
    Editor->cdsMain->FieldByName(QStringLiteral("ID"))->SetValue(Variant(4));
    Editor->cdsMain->FieldByName(QStringLiteral("KIND"))->SetValue(QStringLiteral("Home"));
    Editor->cdsMain->FieldByName(QStringLiteral("NUMBER"))->SetValue(QStringLiteral("5550104"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    // Rows 1, 3 and 4 pass the filter; the Work row is stored but not counted.
    EXPECT_EQ(Phones->RecordCount(), 3) << "three home numbers now";
    EXPECT_TRUE(Phones->Locate(QStringLiteral("ID"), Variant(4)));
}

TEST_F(ZOLTDataEditorsTest, TheDatasetEditorEditsTheCallersCurrentRow) {
    Phones->First();
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPhoneEditor>(&Application());
    Editor->Edit(Phones.get(), Main);
    ASSERT_EQ(Editor->cdsMain->RecordCount(), 1);
    EXPECT_EQ(Editor->cdsMain->FieldByName(QStringLiteral("ID"))->AsString(), QStringLiteral("1"));
    EXPECT_TRUE(Phones->Filtered());
    // The editor holds a copy of one row, while the caller still sees both rows that pass the
    // filter.
    EXPECT_EQ(Phones->RecordCount(), 2);
    Editor->cdsMain->Edit();
    Editor->cdsMain->FieldByName(QStringLiteral("NUMBER"))->SetValue(QStringLiteral("5559999"));
    ASSERT_TRUE(Editor->Save(true, false, true));
    // Goes to row 1 explicitly, so the check on the number does not depend on where the save left
    // the cursor.
    ASSERT_TRUE(Phones->Locate(QStringLiteral("ID"), Variant(1)));
    EXPECT_EQ(Phones->FieldByName(QStringLiteral("NUMBER"))->AsString(), QStringLiteral("5559999"));

    // At the end of the dataset there is no row to edit.
    Phones->Last();
    Phones->Next();
    auto *AtEnd = TfrmZOLTForm::CreateMDI<TfrmPhoneEditor>(&Application());
    try {
        AtEnd->Edit(Phones.get(), Main);
        FAIL() << "no exception";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("At dataset EOF"));
    }
}

// A modal window is saved and closed inside Add; the caller's dataset must be back by then, and
// after a refused permission too (closing the editor clears its provider).
class TfrmGuardedPhoneEditor : public TfrmPhoneEditor {
public:
    using TfrmPhoneEditor::TfrmPhoneEditor;
    void FormNeedString(int Kind, QString &Text) override {
        // The base class answers first and kind 2 then replaces its text. The test stores its
        // permission bits under the same name, PHONES, so they decide whether this editor may add.
        TfrmPhoneEditor::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text = QStringLiteral("PHONES");
    }
};

TEST_F(ZOLTDataEditorsTest, TheCallersDatasetIsBackWhenAModalAddEndsOrIsRefused) {
    // One check for both endings: filter text, filter switch, enabled controls and current row.
    // The label When tells in a failure which of the two calls broke it.
    auto ExpectCallerBack = [this](const char *When, const char *Row) {
        EXPECT_EQ(Phones->Filter(), QStringLiteral("KIND='Home'")) << When;
        EXPECT_TRUE(Phones->Filtered()) << When;
        EXPECT_FALSE(Phones->ControlsDisabled()) << When;
        EXPECT_EQ(Current(), QLatin1String(Row)) << When;
    };

    auto *Editor = TfrmZOLTForm::CreateAppModal<TfrmGuardedPhoneEditor>(&Application());
    Login().Values[QStringLiteral("PHONES")] = 0xF;
    // Turns null if the form is destroyed, so the timer callbacks can test it before use.
    QPointer<TfrmGuardedPhoneEditor> Open = Editor;
    bool SeenBackWhileShown = false;
    // Queued before Add, because Add does not return while the modal window is open; the callback
    // runs inside that window's event loop. If the editor is not modal by then, SeenBackWhileShown
    // stays false and the test fails.
    QTimer::singleShot(0, Editor, [&] {
        if (!Open || !Open->Modal())
            return;
        SeenBackWhileShown =
            Phones->Filter() == QLatin1String("KIND='Home'") && !Phones->ControlsDisabled();
        Open->cdsMain->FieldByName(QStringLiteral("ID"))->SetValue(Variant(4));
        Open->cdsMain->FieldByName(QStringLiteral("KIND"))->SetValue(QStringLiteral("Home"));
        Open->cdsMain->FieldByName(QStringLiteral("NUMBER"))->SetValue(QStringLiteral("5550104"));
        // Saves and closes the window, which ends the modal loop and lets Add return.
        Open->bbnSaveAndClose->Click();
    });
    // A test never hangs on a window nobody answered.
    QTimer::singleShot(10000, Editor, [&] {
        if (Open && Open->Modal())
            Open->SetModalResult(mrCancel);
    });
    EXPECT_TRUE(Editor->Add(Phones.get(), Main));
    EXPECT_TRUE(SeenBackWhileShown);
    // After a modal add the caller stands on the new row 4, not on row 3 where it was before.
    ExpectCallerBack("after the modal add", "4");
    EXPECT_EQ(Phones->RecordCount(), 3) << "the new home number is visible";

    // 0xD is binary 1101: the bit of value 2 is missing, compared with 0xF above.
    Login().Values[QStringLiteral("PHONES")] = 0xD; // no add
    auto *Refused = TfrmZOLTForm::CreateAppModal<TfrmGuardedPhoneEditor>(&Application());
    // The refusal arrives as EAbort. No timer is set for this form, so the exception must come
    // before a modal window starts to wait.
    EXPECT_THROW(Refused->Add(Phones.get(), Main), EAbort);
    // Still row 4, where the first add left the cursor: the refused call must put back what it
    // found, not the fixture's starting row.
    ExpectCallerBack("after the refused add", "4");
}

TEST_F(ZOLTDataEditorsTest, PrepareToDeleteChecksThePermissionThenAsks) {
    // 0x7 is binary 0111, so bit 3 is clear, and 3 is also the number in the request logged below.
    // Asking is switched on, yet no answerer exists: the refusal has to come before the question.
    Login().Values[QStringLiteral("PHONES")] = 0x7; // no delete
    EXPECT_FALSE(
        PrepareToDelete(true, QStringLiteral("Delete it?"), Main, QStringLiteral("PHONES"), 8));
    EXPECT_EQ(Login().Asked, QStringList({"PHONES:3!"}));
    Login().Values[QStringLiteral("PHONES")] = 0xF;
    // With all four bits set and asking switched off, the permission alone is enough for a yes.
    EXPECT_TRUE(
        PrepareToDelete(false, QStringLiteral("Delete it?"), Main, QStringLiteral("PHONES"), 8));

    // Now the answers decide: the first call gets No and returns false, the second gets Yes and
    // returns true. Both must have shown the caller's own question under the caption "Confirm
    // Delete".
    TMessageBoxAnswerer Answerer({mrNo, mrYes});
    EXPECT_FALSE(PrepareToDelete(true, QStringLiteral("Delete it?"), Main, QString(), 8));
    EXPECT_TRUE(PrepareToDelete(true, QStringLiteral("Delete it?"), Main, QString(), 8));
    EXPECT_EQ(Answerer.Shown,
              QStringList({"Confirm Delete|Delete it?", "Confirm Delete|Delete it?"}));
}

} // namespace

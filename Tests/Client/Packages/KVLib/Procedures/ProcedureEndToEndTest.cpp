// The billing codes against KVLocalServer: the procedure, fee-schedule and POS/TOS managers
// driven as the user would, the procedure service's own operations, the lookups of other
// forms, the procedure lookups module and the fee and allowable arithmetic.

#include "InsuranceTestSuite.h"

#include "ExceptionText.h"
#include "QStringPrinting.h"

#include "uFeeScheduleDataIncludeShared.h"
#include "uFeeScheduleEditor.h"
#include "uFrameProcedureMultiSelect.h"
#include "uFeeScheduleFees.h"
#include "uFeeScheduleManager.h"
#include "uKelvaRecordKind.h"
#include "uKelvaRecordKindManager.h"
#include "uPOSTOSDataIncludeShared.h"
#include "uPOSTOSEditors.h"
#include "uPOSTOSManagers.h"
#include "uPracticeSelectDataFrames.h"
#include "uProcedureBatchManager.h"
#include "uProcedureData.h"
#include "uProcedureDataIncludeShared.h"
#include "uProcedureDropDown.h"
#include "uProcedureEditor.h"
#include "uProcedureManager.h"
#include "uProcedureSvcClient.h"
#include "uProcedureTypeSelectDataFrame.h"
#include "uZOLTBalloonHint.h"
#include "uZOLTDBForm.h"
#include "uZOLTFrame.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataHandler.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A bare form that carries the four lookup frames the way an editor would, so that one call of its
// select-data handler can fill them together. The frames get the form as their owner and parent;
// the test holds the form itself.
class TfrmCodeLookupHost : public TfrmZOLTDBForm {
public:
    explicit TfrmCodeLookupHost(TComponent *AOwner)
        : TfrmZOLTDBForm(AOwner) {
        POS = Place(new TPOSCodeCollectionSelectDataFrame(this));
        TOS = Place(new TTOSCodeCollectionSelectDataFrame(this));
        FeeSchedules = Place(new TFeeScheduleSelectDataFrame(this));
        Types = Place(new TProcedureTypeSelectDataFrame(this));
    }
    // The parent is set before AfterConstruction, which is called by hand here, so a frame
    // finishes its setup knowing its form. The frame comes back with its own type, which lets the
    // constructor store it in a typed member.
    template <class T> T *Place(T *Frame) {
        Frame->SetParent(this);
        Frame->AfterConstruction();
        return Frame;
    }
    // Plain pointers to frames that belong to the form: nothing here deletes them, and they must
    // not be used once the form is gone.
    TPOSCodeCollectionSelectDataFrame *POS = nullptr;
    TTOSCodeCollectionSelectDataFrame *TOS = nullptr;
    TFeeScheduleSelectDataFrame *FeeSchedules = nullptr;
    TProcedureTypeSelectDataFrame *Types = nullptr;
};

// Types the text as key presses, any alphabet (the test key tables know ASCII only).
void TypeText(QWidget *Widget, const QString &Text) {
    // The key code is 0 and the character travels as the event's text, so a handler that looks at
    // the key code sees no known key. sendEvent returns after the widget has handled the event, so
    // each letter is in before the next one comes. A character outside the basic plane would
    // arrive as two halves.
    for (const QChar C : Text) {
        QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(C));
        QCoreApplication::sendEvent(Widget, &Press);
        QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(C));
        QCoreApplication::sendEvent(Widget, &Release);
    }
}

class ProcedureEndToEnd : public TInsuranceTestSuite {
protected:
    // The base class prepares the suite first, then the login gets the value 0xF under the four
    // data IDs. This runs before each test, so a value changed by one test is back for the next.
    void SetUp() override {
        TInsuranceTestSuite::SetUp();
        for (const QString &Key :
             {ProcedureDataIncludeShared().DataID(), FeeScheduleDataIncludeShared::DataID(),
              POSTOSDataIncludeShared::POSDataID(), POSTOSDataIncludeShared::TOSDataID()})
            Login().Values[Key] = 0xF;
    }
    // Takes the first value of the result. A query without rows gives an empty string instead of
    // an assertion, and toInt() makes 0 of that, so comparing two such results would pass even if
    // both queries found nothing.
    static QString First(const QString &Sql) { return Rows(Sql).value(0); }
    static QString First(const char *Sql) { return First(QString::fromUtf8(Sql)); }
};

TEST_F(ProcedureEndToEnd, TheProcedureManagerFindsCodesAndNamesAnywhereInAnyCaseLiterally) {
    ManageProceduresMDI(Main);
    auto *Form = Last<TfrmProcedureManager>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    QStringList Captions;
    // The captions are gathered by column index, so a changed column order fails here as well as a
    // changed text.
    for (int I = 0; I < Form->grdSearch->ColumnCount(); ++I)
        Captions << Form->grdSearch->Columns(I)->Caption();
    EXPECT_EQ(Captions, (QStringList{"Code", "Procedure", "Procedure Type", "Inactive"}));

    // Status is an index into the items of rowActiveStatus: 0 lists all codes, 1 the active and 2
    // the inactive ones. The three Q rows show it, as Q0091 is inactive and is found with 2 and 0
    // but not with 1. Codes is compared in the order of the grid's data.
    struct TCase {
        const char *Code;
        const char *Name;
        int Status;
        QStringList Codes;
    };
    const TCase Cases[] = {
        {"9921", "", 1, {"99211", "99212", "99213", "99214", "99215"}},
        {"", "ESTABLISHED PATIENT, S", 1, {"99212"}},
        {"", "vaccine", 1, {"90471", "90658", "90715", "G0008"}},
        {"Q", "", 1, {}},
        {"Q", "", 2, {"Q0091"}},
        {"Q", "", 0, {"Q0091"}},
        // The user's wildcards are plain characters.
        {"9%", "", 0, {}},
        {"", "_", 0, {}},
    };
    // The same form serves each case, so all three criteria are set each time, also to empty;
    // otherwise the name of one case would narrow the search of the next. Taken as patterns, 9%
    // would match the 99213 found in the first case and _ would match any name that is not empty.
    for (const TCase &C : Cases) {
        Form->rowCode->SetText(QLatin1String(C.Code));
        Form->rowProcedure->SetText(QLatin1String(C.Name));
        Form->rowActiveStatus->SetText(Form->rowActiveStatus->Items().value(C.Status));
        Form->itmSearch->trigger();
        EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("PROCEDURECODE")), C.Codes)
            << C.Code << "/" << C.Name << "/" << C.Status;
    }
    // The last case found nothing, yet the dataset is open: an empty result differs from a refused
    // search, which leaves it closed.
    ASSERT_TRUE(Form->dtSearch->Active());
    Form->rowCode->SetText(QStringLiteral("71046"));
    Form->rowProcedure->SetText(QString());
    Form->rowActiveStatus->SetText(QStringLiteral("Any"));
    Form->itmSearch->trigger();
    // The search leaves one record, and these getters answer from it. Procedure 25 is 71046 in the
    // demo data; other tests here count on the same ID.
    EXPECT_EQ(Form->ProcedureCodeID(), 25);
    EXPECT_EQ(Form->ProcedureCodeName(), QStringLiteral("Chest x-ray, two views"));
    EXPECT_EQ(Form->ProcTypeName(), QStringLiteral("Radiology"));

    // The expected number is read from the table, not written down, because tests in this suite
    // add procedures of their own.
    Form->itmShowAll->trigger();
    EXPECT_EQ(Form->dtSearch->RecordCount(), First("SELECT COUNT(*) FROM ProcCode").toInt())
        << "inactive codes too";
    // Clear goes back to the state of a newly opened manager: the status returns to Active Only
    // and not to Any.
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowCode->Text().isEmpty());
    EXPECT_EQ(Form->rowActiveStatus->Text(), QStringLiteral("Active Only"));
    Form->Close();
}

TEST_F(ProcedureEndToEnd, TheMultiSelectListKeepsOneRowPerProcedureAndFollowsItsChanges) {
    auto *Frame = TZOLTFrame::Create<TfraProcedureMultiSelect>(Main);
    Frame->setParent(Main);
    // isHidden tells what the label itself was told, while isVisible would also depend on the
    // frame and its parents being on screen.
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    EXPECT_FALSE(Frame->itmRemove->isEnabled());

    // Chosen in the manager, as the user does.
    Frame->itmAdd->trigger();
    auto *Manager = Last<TfrmProcedureManager>();
    ASSERT_TRUE(Manager);
    // Becomes null if the manager is destroyed, whether by Select or otherwise, so the end of the
    // test can free it just when it still exists. A plain pointer could not tell.
    QPointer<TfrmProcedureManager> ManagerGone(Manager);
    Manager->rowCode->SetText(QStringLiteral("71046"));
    Manager->itmSearch->trigger();
    // The selection is cleared and one row set by hand, so what Select hands over does not depend
    // on what the search selected by itself.
    Manager->grdSearch->ClearRowSelection();
    Manager->grdSearch->SetRowSelected(0, true);
    Manager->itmSelect->trigger();
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("ProcedureCode")), QStringList{"71046"});
    EXPECT_TRUE(Frame->lblEmpty->isHidden());

    // The frame's receiver method is called directly, as for a selection of several rows where the
    // last one comes with Done set. Procedure 8 is new and is added, 9999 does not exist, and 25
    // is 71046, which is listed already. The new row goes behind the old one.
    TZOLTSearchCancel Cancel = TZOLTSearchCancel::scNoCancel;
    for (const auto &[ID, Done] :
         {std::pair{8, false}, std::pair{9999, false}, std::pair{25, true}})
        Frame->ZOLTSearchSelectResult(nullptr, Variant(ID), Done, Cancel);
    EXPECT_EQ(FieldValues(Frame->memList, QStringLiteral("ProcedureCode")),
              (QStringList{"71046", "99213"}))
        << "a listed procedure is not added twice; a missing one not at all";

    // The name is changed in the table without the frame knowing. Message 6 with ID 8 then has to
    // bring the new name into the list.
    Exec(QStringLiteral("UPDATE ProcCode SET ProcedureCodeName = 'Visit, level three' WHERE "
                        "ProcedureCodeID = 8"));
    Frame->HandMessage(nullptr, 6, 8, 0);
    // The field below is read from the current record of memList, so the test first makes sure
    // that procedure 8 is found there.
    ASSERT_TRUE(Frame->ProcCodeIDInList(8));
    EXPECT_EQ(Frame->memList->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString(),
              QStringLiteral("Visit, level three"));
    // Message 50 with an ID takes that procedure out of the list. Procedure 8 is left, and Remove
    // then empties the list, which brings the label back and disables Edit.
    Frame->HandMessage(nullptr, 50, 25, 0);
    EXPECT_FALSE(Frame->ProcCodeIDInList(25));
    Frame->itmRemove->trigger();
    EXPECT_FALSE(Frame->lblEmpty->isHidden());
    EXPECT_FALSE(Frame->itmEdit->isEnabled());
    // The manager holds the frame as its receiver: it goes first.
    if (!ManagerGone.isNull())
        ManagerGone->Free();
    delete Frame;
}

TEST_F(ProcedureEndToEnd, DuplicatesAreCountedAndADeletedCodeOnlyBecomesInactive) {
    TProcedureSvcClient Client;
    // The checks return how many procedures match, not a yes or no. Blanks around the code do not
    // count, so " 99213 " is found once.
    EXPECT_EQ(Client.Svc()->DuplicateProcedureCodeCheck(QStringLiteral(" 99213 ")), 1);
    EXPECT_EQ(Client.Svc()->DuplicateProcedureCodeCheck(QStringLiteral("99999")), 0);
    EXPECT_EQ(Client.Svc()->DuplicateProcedureNameCheck(QStringLiteral("SURGICAL TRAYS")), 1);

    Client.Svc()->DeleteProcedureCode(34);
    // Flag and code are joined into one value, so TA4550 proves both that the row of procedure 34
    // is still there and that it is now inactive.
    EXPECT_EQ(First("SELECT ProcedureCodeInactive || ProcedureCode FROM ProcCode WHERE "
                    "ProcedureCodeID = 34"),
              QStringLiteral("TA4550"));
    EXPECT_EQ(First("SELECT COUNT(*) FROM ProcFees WHERE ProcedureCodeID = 34"),
              QStringLiteral("2"))
        << "its fees stay";
}

TEST_F(ProcedureEndToEnd, TheFeeScheduleManagerSearchesByNameAndStatusAndKeepsSchedulesInUse) {
    ManageFeeScheduleMDI(Main);
    auto *Form = Last<TfrmFeeScheduleManager>();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->catStandard->Caption(), QStringLiteral("  Standard Criteria"));
    // Each pair is the typed name and the index of the status, matched by position with Expected.
    // As a pattern, r_t would fit the Rat in Contract Rates, so its empty result shows that the
    // underscore is taken as a plain character.
    const std::pair<const char *, int> Cases[] = {{"RATE", 1}, {"RATE", 2}, {"", 0}, {"r_t", 0}};
    const QStringList Expected[] = {{"Contract Rates"},
                                    {"Old Rates 2019"},
                                    {"Contract Rates", "Old Rates 2019", "Standard"},
                                    {}};
    for (size_t I = 0; I < std::size(Cases); ++I) {
        Form->rowName->SetText(QLatin1String(Cases[I].first));
        Form->rowActiveStatus->SetText(Form->rowActiveStatus->Items().value(Cases[I].second));
        Form->itmSearch->trigger();
        EXPECT_EQ(FieldValues(Form->dtSearch, QStringLiteral("FEESCHEDULENAME")), Expected[I]) << I;
    }
    Form->Close();

    // Two schedules with a fee for each procedure, alike except that a patient uses 51. Fees are
    // stored as whole numbers with four decimals, so 10000 is 1.00.
    Exec(QStringLiteral("INSERT INTO FeeSched VALUES (50, 'Spare', 'F'), (51, 'Held', 'F')"));
    Exec(QStringLiteral("INSERT INTO ProcFees SELECT 50, ProcedureCodeID, 10000 FROM ProcCode"));
    Exec(QStringLiteral("INSERT INTO ProcFees SELECT 51, ProcedureCodeID, 10000 FROM ProcCode"));
    Exec(QStringLiteral("INSERT INTO Patients (PatientID, LastName, FeeScheduleID) VALUES "
                        "(990, 'Feeholder', 51)"));
    TInterfacePtr<IFeeScheduleSvc> Svc = CoFeeScheduleSvc::Create(Admin->Message, Admin->Channel);
    // The refusal has to come before anything is removed: afterwards schedule 51 must still have
    // as many fees as there are procedures. Schedule 50, which no patient refers to, goes together
    // with its fees.
    EXPECT_THROW(DeleteFeeSchedule(*Svc, 51, false, Main), Exception);
    EXPECT_EQ(First("SELECT COUNT(*) FROM ProcFees WHERE FeeScheduleID = 51"),
              First("SELECT COUNT(*) FROM ProcCode"))
        << "a schedule in use stays whole";
    EXPECT_TRUE(DeleteFeeSchedule(*Svc, 50, false, Main));
    EXPECT_EQ(First("SELECT COUNT(*) FROM FeeSched WHERE FeeScheduleID = 50"), QStringLiteral("0"));
    EXPECT_EQ(First("SELECT COUNT(*) FROM ProcFees WHERE FeeScheduleID = 50"), QStringLiteral("0"));
    // Schedule 51 is still there after the refusal and has to be removed by hand, because other
    // tests compare the full list of active schedules. The patient and the fees that point to it
    // go before the schedule itself.
    Exec(QStringLiteral("DELETE FROM Patients WHERE PatientID = 990"));
    Exec(QStringLiteral("DELETE FROM ProcFees WHERE FeeScheduleID = 51"));
    Exec(QStringLiteral("DELETE FROM FeeSched WHERE FeeScheduleID = 51"));
}

TEST_F(ProcedureEndToEnd, ACriterionTheServerRefusesIsShownAsAProblem) {
    // A manager whose criterion names a column the server's table does not have.
    static const TKelvaRecordKind Kind = [] {
        // Starts from the real fee schedule kind and adds one field, so that the added column is
        // the one thing the server can object to. The kind is static and so outlives the form,
        // whether the form copies it or refers to it.
        TKelvaRecordKind K = FeeScheduleRecordKind();
        K.ManagerFields.push_back({QStringLiteral("NOSUCHCOLUMN"), TFieldType::ftString, 10,
                                   QStringLiteral("Nothing"), true});
        return K;
    }();
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmKelvaRecordKindManager>(&Application(), Kind);
    Form->Manage(Main);
    // The added field is the single entry in Criteria, which is why index 0 can be filled without
    // looking for it.
    ASSERT_EQ(Form->Criteria.size(), 1u);
    Form->Criteria[0]->SetText(QStringLiteral("X"));
    Form->itmSearch->trigger();
    // The count is asserted because the next line reads the first balloon. The refusal must reach
    // the user as a balloon, not as an exception out of the search, and the dataset stays closed.
    ASSERT_GT(Form->bhmZOLT->Count(), 0);
    EXPECT_EQ(Form->bhmZOLT->Balloons(0)->PrimaryCaption(), QStringLiteral("Problem"));
    EXPECT_FALSE(Form->dtSearch->Active());
    Form->Close();
}

TEST_F(ProcedureEndToEnd, TheCollectionManagersAndLookupsListTheDemoCollections) {
    // The managers are registered under their data IDs, which is how other forms find them without
    // naming the class.
    for (const QString &DataID :
         {POSTOSDataIncludeShared::POSDataID(), POSTOSDataIncludeShared::TOSDataID(),
          FeeScheduleDataIncludeShared::DataID()})
        EXPECT_TRUE(ZOLTManagers()->FindManagerClass(DataID)) << DataID.toStdString();
    auto *POS = TfrmZOLTForm::CreateMDI<TfrmPOSManager>(&Application());
    POS->Manage(Main);
    // The name is typed in lower case and finds the capitals of CMS. It stays in its row for the
    // next search, so the empty result there means that this collection is not among the inactive
    // ones.
    POS->rowName->SetText(QStringLiteral("cms"));
    POS->itmSearch->trigger();
    EXPECT_EQ(FieldValues(POS->dtSearch, QStringLiteral("POSCODECOLLECTIONNAME")),
              QStringList{"CMS Place of Service"});
    POS->rowActiveStatus->SetText(QStringLiteral("Inactive Only"));
    POS->itmSearch->trigger();
    EXPECT_TRUE(FieldValues(POS->dtSearch, QStringLiteral("POSCODECOLLECTIONNAME")).isEmpty());
    POS->Close();

    // What the insurance company editor and the patient editor offer.
    auto *Host = TfrmZOLTForm::Create<TfrmCodeLookupHost>(&Application());
    // Takes over the form, so it is freed with its frames also when the test ends early.
    std::unique_ptr<TfrmCodeLookupHost> Hold(Host);
    // One call on the form's handler fills the data of all four frames; none of them is asked by
    // itself.
    Host->SelectDataHandler()->GetData();
    EXPECT_EQ(FieldValues(Host->POS->cdsData, QStringLiteral("DATANAME")),
              QStringList{"CMS Place of Service"});
    EXPECT_EQ(FieldValues(Host->TOS->cdsData, QStringLiteral("DATANAME")),
              QStringList{"Standard Type of Service"});
    EXPECT_EQ(FieldValues(Host->FeeSchedules->cdsData, QStringLiteral("DATANAME")),
              (QStringList{"Contract Rates", "Standard"}))
        << "the inactive schedule is left out";
    // Types are keyed by a text, as the 32-character ID passed to LookupProcedureType further down
    // shows, so this frame must not treat its key as a number.
    EXPECT_EQ(FieldValues(Host->Types->cdsData, QStringLiteral("DATANAME")).size(), 4);
    EXPECT_FALSE(Host->Types->IsInteger());

    TZOLTPlugInGroupList Groups(true);
    TZOLTPlugInItemList Items;
    ZOLTLibPlugIn()->GetItems(QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator), Groups,
                              Items, QString(), QString());
    // The navigator's items are looked up by ID, so a changed caption does not matter here but a
    // changed ID does.
    for (const char *ID : {"2F2C3C2230634235B19D699F0A9AD625", "02B463171B324861BC3B3E74F5266081",
                           "4667FB1F042C483EABBDDBB315D7A789", "1F282E6803F546ACB8407A767BAAC160"})
        EXPECT_TRUE(Items.FindItem(QLatin1String(ID))) << ID;
}

TEST_F(ProcedureEndToEnd, MakeDefaultLeavesOneDefaultAndADeletedCodeOnlyBecomesInactive) {
    // Both 601 and 602 start as default, and 601 is inactive too, so one of the two defaults is
    // hidden in the editor. The last two columns are the default flag and the inactive flag.
    Exec(QStringLiteral("INSERT INTO POSColl VALUES (60, 'Payer Places', 'F')"));
    Exec(QStringLiteral("INSERT INTO POSCodes VALUES (601, 60, '31', 'Old default', 'T', 'T'), "
                        "(602, 60, '11', 'Office', 'T', 'F'), (603, 60, '12', 'Home', 'F', 'F')"));
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPOSCodeCollectionEditor>(&Application());
    ASSERT_TRUE(Editor->Edit(60, Main));
    TDataSet *Codes = Editor->tblCodes;
    EXPECT_EQ(FieldValues(Codes, QStringLiteral("POSCODE")), (QStringList{"11", "12"}))
        << "inactive codes are hidden";
    EXPECT_FALSE(Editor->grdCodes->ColumnByFieldName(QStringLiteral("POSCODEINACTIVE"))->Visible());

    // The actions work on the current record of tblCodes, so each step first goes to the row it
    // means. Making 12 the default also has to clear other rows, and the position must survive
    // that.
    ASSERT_TRUE(Codes->Locate(QStringLiteral("POSCODE"), Variant(QStringLiteral("12"))));
    Editor->actMakeDefault->trigger();
    EXPECT_EQ(Codes->FieldByName(QStringLiteral("POSCODE"))->AsString(), QStringLiteral("12"))
        << "the chosen code stays current";
    EXPECT_TRUE(Editor->Modified());
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(Rows(QStringLiteral("SELECT POSCODEID FROM POSCodes WHERE POSCODECOLLECTIONID = 60 "
                                  "AND DEFAULTCODE = 'T'")),
              QStringList{"603"})
        << "the hidden inactive default is cleared too";

    // A deleted code stays in the table, inactive and no longer the default.
    ASSERT_TRUE(Codes->Locate(QStringLiteral("POSCODE"), Variant(QStringLiteral("12"))));
    // 603 was the default, and 602 lost its flag when 603 got it, so collection 60 is left without
    // any default. Its rows are not removed afterwards, and a test that goes through all POS
    // collections has to allow for one like this.
    Editor->actDelete->trigger();
    EXPECT_EQ(FieldValues(Codes, QStringLiteral("POSCODE")), QStringList{"11"});
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(First("SELECT DEFAULTCODE || POSCODEINACTIVE FROM POSCodes WHERE POSCODEID = 603"),
              QStringLiteral("FT"));

    // An inactive code is refused as the default.
    Editor->actShowInactive->trigger();
    EXPECT_TRUE(Editor->grdCodes->ColumnByFieldName(QStringLiteral("POSCODEINACTIVE"))->Visible());
    ASSERT_TRUE(Codes->Locate(QStringLiteral("POSCODE"), Variant(QStringLiteral("31"))));
    {
        // The answerer must exist before the action is triggered, because it presses OK in the
        // message box that comes up. The short wait lets the box be dealt with before the list of
        // shown texts is read, and the block ends the answering.
        TMessageBoxAnswerer Answerer({mrOk});
        Editor->actMakeDefault->trigger();
        QTest::qWait(50);
        ASSERT_EQ(Answerer.Shown.size(), 1);
        EXPECT_TRUE(Answerer.Shown.first().contains(
            QStringLiteral("An inactive POS code cannot be set as the default.  Please choose a "
                           "different POS code.")));
    }
    // The row for 31 is still current. Its flag was cleared when 12 became the default, and the
    // refused action must not have set it again.
    EXPECT_EQ(Codes->FieldByName(QStringLiteral("DEFAULTCODE"))->AsString(), QStringLiteral("F"));
    Editor->Close();
}

TEST_F(ProcedureEndToEnd, ACodeTypedInItsEditorIsSentWithItsNewCollection) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTOSCodeCollectionEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    // The new collection has its key as soon as Add returns, before anything is saved, so its
    // codes can refer to it. Collection 1 belongs to the demo data, hence greater than 1.
    const int Collection = Editor->PKValue().toInt();
    EXPECT_GT(Collection, 1);
    EXPECT_EQ(Editor->tblMain->FieldByName(QStringLiteral("TOSCODECOLLECTIONINACTIVE"))->AsString(),
              QStringLiteral("F"));
    // isVisibleTo asks whether the label would show if the editor did, so the result does not
    // depend on the editor being on screen.
    EXPECT_TRUE(Editor->lblNoCodes->isVisibleTo(Editor));
    EXPECT_FALSE(Editor->actMakeDefault->isEnabled());
    TDBEdit *Name = Editor->EditOf(QStringLiteral("TOSCODECOLLECTIONNAME"));
    ASSERT_TRUE(Name);
    Name->setFocus();
    TypeText(Name, QStringLiteral("Übungen"));

    Editor->actAdd->trigger();
    auto *Code = Last<TfrmTOSCodeEditor>();
    ASSERT_TRUE(Code);
    // The code is still blank, so the save is refused and the same editor stays in use for the
    // steps below.
    EXPECT_FALSE(Code->Save(false, false, true));
    ASSERT_GT(Code->bhmZOLT->Count(), 0);
    EXPECT_EQ(Code->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("The TOS code cannot be blank.  Please enter a value for it."));
    Code->edtCode->setFocus();
    TypeText(Code->edtCode, QStringLiteral("1x"));
    EXPECT_EQ(Code->edtCode->text(), QStringLiteral("1")) << "a TOS code is one character";
    Code->edtName->setFocus();
    TypeText(Code->edtName, QStringLiteral("Médical care"));
    ASSERT_TRUE(Code->Save(true, false, true));
    // The saved code is now in the collection editor's own table; the database is looked at after
    // the collection has been saved.
    EXPECT_EQ(FieldValues(Editor->tblCodes, QStringLiteral("TOSCODENAME")),
              QStringList{"Médical care"});
    EXPECT_FALSE(Editor->lblNoCodes->isVisibleTo(Editor));

    // Made the default, then marked inactive in its editor: no longer the default, and hidden.
    Editor->actMakeDefault->trigger();
    Editor->actEdit->trigger();
    auto *Again = Last<TfrmTOSCodeEditor>();
    // Last could return the first code editor again, so the test makes sure that Edit opened
    // another one.
    ASSERT_TRUE(Again && Again != Code);
    Again->chkInactive->click();
    ASSERT_TRUE(Again->Save(true, false, true));
    EXPECT_TRUE(FieldValues(Editor->tblCodes, QStringLiteral("TOSCODE")).isEmpty());

    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(First(QStringLiteral("SELECT TOSCODECOLLECTIONNAME FROM TOSColl WHERE "
                                   "TOSCODECOLLECTIONID = %1")
                        .arg(Collection)),
              QStringLiteral("Übungen"));
    // The joined value is code 1, default F and inactive T. Marking the code inactive must have
    // taken the default flag that Make default had just set.
    EXPECT_EQ(Rows(QStringLiteral("SELECT TOSCODE || DEFAULTCODE || TOSCODEINACTIVE FROM TOSCodes "
                                  "WHERE TOSCODECOLLECTIONID = %1")
                       .arg(Collection)),
              QStringList{"1FT"});
    Editor->Close();
}

TEST_F(ProcedureEndToEnd, ANewProcedureIsSavedWholeWithItsFeesCodesAllowablesAndWordsOrNotAtAll) {
    // This collection exists while the editor loads, so the editor gets a row for it with 701
    // chosen. It is deleted later, with the editor still open, to make a save fail halfway.
    Exec(QStringLiteral("INSERT INTO POSColl VALUES (70, 'Soon Gone', 'F')"));
    Exec(QStringLiteral("INSERT INTO POSCodes VALUES (701, 70, '11', 'Office', 'T', 'F')"));
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProcedureEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    // The key is given out by Add, which lets the test look for rows of this procedure both after
    // the failed save and after the good one.
    const int ID = Editor->PKValue().toInt();
    EXPECT_TRUE(Editor->Modified());
    QStringList Schedules;
    for (const auto &Fee : Editor->Fees) {
        Schedules << Fee.FeeScheduleName;
        EXPECT_EQ(Fee.Fee, Currency());
    }
    EXPECT_EQ(Schedules, (QStringList{"Contract Rates", "Standard"})) << "active schedules only";
    ASSERT_FALSE(Editor->POSCodes.empty());
    EXPECT_EQ(Editor->POSCodes.front().CodeName, QStringLiteral("Office")) << "the default";
    EXPECT_EQ(Editor->TOSCodes.front().CodeName, QStringLiteral("Medical Care"));
    EXPECT_FALSE(Editor->edtModifiers[2]->isEnabled()) << "modifiers 2 and 3 are blank";

    Editor->edtCode->setFocus();
    TypeText(Editor->edtCode, QStringLiteral("z9999"));
    EXPECT_EQ(Editor->edtCode->text(), QStringLiteral("Z9999"));
    Editor->edtName->setFocus();
    TypeText(Editor->edtName, QStringLiteral("Zebra gait analysis"));
    // A modifier box opens once the one before it has text. One character is enough for that, but
    // not for the save, which asks for two. The 5 typed afterwards goes behind the 2, so the
    // modifier is stored as 25.
    Editor->edtModifiers[0]->setFocus();
    TypeText(Editor->edtModifiers[0], QStringLiteral("2"));
    EXPECT_TRUE(Editor->edtModifiers[1]->isEnabled());
    EXPECT_FALSE(Editor->Save(false, false, true));
    EXPECT_EQ(Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
              QStringLiteral("Modifier must be 2 characters long."));
    TypeText(Editor->edtModifiers[0], QStringLiteral("5"));

    // A collection without a default blocks the save until a code is chosen (the other tests'
    // collections may have none either: a code is chosen there first).
    for (auto *Codes : {&Editor->TOSCodes, &Editor->POSCodes})
        for (auto &Row : *Codes)
            if (Row.CodeID == 0)
                Row.CodeID = 1;
    // A CodeID of 0 stands for no code chosen, which is what blocks the save. Collection 999
    // exists in the editor's list alone and is taken out again before the real save.
    Editor->TOSCodes.push_back({999, QStringLiteral("No default"), 0, QString(), true, false});
    {
        TMessageBoxAnswerer Answerer({mrOk});
        EXPECT_FALSE(Editor->Save(false, false, true));
        QTest::qWait(30);
        ASSERT_FALSE(Answerer.Shown.isEmpty());
        EXPECT_TRUE(Answerer.Shown.first().contains(QStringLiteral(
            "One or more of this procedure's TOS codes is blank.  Please select a TOS code.")));
    }
    Editor->TOSCodes.pop_back();

    // The fee, the codes and the allowables through their lists.
    for (int Row = 0; Row < Editor->grdFees->rowCount(); ++Row)
        if (Editor->grdFees->item(Row, 0)->text() == QLatin1String("Standard"))
            Editor->grdFees->item(Row, 1)->setText(QStringLiteral("12.50"));
    auto *TOSBox = qobject_cast<QComboBox *>(Editor->grdTOS->cellWidget(0, 1));
    ASSERT_TRUE(TOSBox);
    EXPECT_EQ(TOSBox->currentText(), QStringLiteral("Medical Care"));
    const int Surgery = TOSBox->findText(QStringLiteral("Surgery"));
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is emitted by hand for the editor to take over the new code.
    TOSBox->setCurrentIndex(Surgery);
    TOSBox->activated(Surgery);
    EXPECT_EQ(Editor->TOSCodes.front().CodeName, QStringLiteral("Surgery"));

    // The allowables are not loaded until their page is opened, so the page is switched before the
    // grid and its records are used.
    Editor->pgcMain->setCurrentWidget(Editor->tabAllowables);
    ASSERT_TRUE(Editor->AllowablesLoaded);
    TdxDBGrid *Grid = Editor->grdAllowables;
    ASSERT_EQ(Grid->RecordCount(), int(Editor->Allowables.size()));
    // Types an amount as the user would: go to the company's row, focus the amount column and
    // press a key. An ASSERT in here ends the lambda and not the test, so a company that is not
    // found shows up as a failure while the lines after the call still run.
    const auto TypeAllowable = [&](const char *Company, const QString &Amount) {
        ASSERT_TRUE(Editor->mdAllowables->Locate(QStringLiteral("InsuranceName"),
                                                 Variant(QLatin1String(Company))));
        Grid->setFocus();
        Grid->SetFocusedColumn(Grid->ColumnByFieldName(QStringLiteral("AllowableAmount")));
        // The first digit goes to the grid and opens the editor in the cell. That editor is then
        // looked up among the visible line edits of the viewport, as hidden ones may exist too.
        QTest::keyClick(Grid, Amount.at(0).toLatin1());
        QLineEdit *Cell = nullptr;
        for (auto *Child : Grid->viewport()->findChildren<QLineEdit *>())
            if (Child->isVisible())
                Cell = Child;
        ASSERT_TRUE(Cell);
        // Whatever the cell held is typed over.
        QTest::keyClick(Cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Cell, Amount);
        QTest::keyClick(Cell, Qt::Key_Return);
    };
    TypeAllowable("Medicare Part B", QStringLiteral("12.345"));
    TypeAllowable("State Medicaid", QStringLiteral("12.34"));
    // Every company's amount averaged below; by insurance group, each group's own.
    EXPECT_EQ(Grid->FooterText(Grid->ColumnByFieldName(QStringLiteral("AllowableAmount"))),
              QStringLiteral("Avg: 4.94"));
    // The footer above is (12.345 + 12.34) / 5 = 4.937, shown as 4.94, so the companies with a
    // zero amount count in the average.
    Editor->actShowByGroup->trigger();
    QAbstractItemModel *Groups = Grid->model();
    // Grouped, the top level holds the groups instead of the companies. In the group without a
    // name 12.34 is averaged with one zero amount: 12.34 / 2 = 6.17. Commercial Plans holds zero
    // amounts throughout.
    ASSERT_EQ(Grid->TopLevelCount(), 3);
    EXPECT_EQ(Groups->index(0, 0).data().toString(),
              QStringLiteral("Insurance Group : < None >  (Avg: 6.17, Min: 0.00, Max: 12.34)"));
    EXPECT_EQ(Groups->index(1, 0).data().toString(),
              QStringLiteral("Insurance Group : Commercial Plans  (Avg: 0.00, Min: 0.00, "
                             "Max: 0.00)"));
    Editor->actShowByGroup->trigger();
    // The same action switches grouping off again: the top level is back to one row for each
    // company, and the group column stays hidden in the flat list.
    EXPECT_EQ(Grid->TopLevelCount(), int(Editor->Allowables.size()));
    EXPECT_TRUE(Grid->header()->isSectionHidden(
        Grid->ColumnByFieldName(QStringLiteral("InsuranceGroupName"))->Index()));

    // A change that fails after the fee rows (the POS collection went meanwhile) stores nothing.
    Exec(QStringLiteral("DELETE FROM POSColl WHERE POSCODECOLLECTIONID = 70"));
    // The save may fail by returning false or by throwing, and either will do. What counts is that
    // none of the four tables has a row of this procedure afterwards, also not those written
    // before the failure.
    bool Saved = true;
    try {
        Saved = Editor->Save(false, false, true);
    } catch (const Exception &) {
        Saved = false;
    }
    EXPECT_FALSE(Saved);
    const QString Of = QStringLiteral(" WHERE ProcedureCodeID = %1").arg(ID);
    for (const char *Table : {"ProcCode", "ProcFees", "ProcTOS", "ProcPOS"})
        EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Table)) + Of),
                  QStringLiteral("0"))
            << Table;

    // The row of the deleted collection is taken out and the same editor is saved again, so a
    // failed save must have kept all that was typed.
    std::erase_if(Editor->POSCodes, [](const auto &Row) { return Row.CollectionID == 70; });
    ASSERT_TRUE(Editor->Save(false, false, true));
    // Z9999, modifier 25 and T for claim by default are joined into Z999925T, which also shows the
    // typed z in upper case.
    EXPECT_EQ(First(QStringLiteral("SELECT ProcedureCode || ProcedureCodeModifier1 || "
                                   "ClaimByDefault FROM ProcCode") +
                    Of),
              QStringLiteral("Z999925T"));
    // Schedule 1 has the typed 12.50, stored as 12.50 * 10000 = 125000. Schedule 2 was left alone
    // and gets a 0, and the inactive schedule gets no row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT FeeScheduleID || ':' || ProcedureFee FROM ProcFees") +
                   Of + QStringLiteral(" ORDER BY FeeScheduleID")),
              (QStringList{"1:125000", "2:0"}))
        << "a zero fee in every other active schedule";
    EXPECT_EQ(First(QStringLiteral("SELECT TOSCodeID FROM ProcTOS") + Of +
                    QStringLiteral(" AND TOSCodeCollectionID = 1")),
              QStringLiteral("2"));
    // One TOS row is expected for each collection. The number is read from the table, since
    // another test in this suite adds a collection.
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM ProcTOS") + Of).toInt(),
              First("SELECT COUNT(*) FROM TOSColl").toInt());
    EXPECT_EQ(Rows(QStringLiteral("SELECT INSURANCEID || ':' || ALLOWABLEAMOUNT FROM Allwabl WHERE "
                                  "PROCEDURECODEID = %1 ORDER BY INSURANCEID")
                       .arg(ID)),
              (QStringList{"1:1234", "2:1234"}))
        << "12.345 to the even cent; nothing for the zero amounts";
    // Saving also fills the table of search words from the typed name. Zebra is rare enough that a
    // count of 1 can come from this procedure alone, and UPPER makes the stored case unimportant.
    EXPECT_EQ(First("SELECT COUNT(*) FROM ProcSrch WHERE UPPER(rbWord) = 'ZEBRA'"),
              QStringLiteral("1"));
    Editor->Close();

    ASSERT_TRUE(DeleteProcedure(ID, false, Main));
    EXPECT_EQ(First(QStringLiteral("SELECT ProcedureCodeInactive FROM ProcCode") + Of),
              QStringLiteral("T"));
}

TEST_F(ProcedureEndToEnd, TheEditorsChecksPagesDuplicateLinkAndCancelMessageWork) {
    // A guarded pointer, because message 50 at the end may destroy the editor; the last check
    // accepts an editor that is gone as well as one that is hidden.
    QPointer<TfrmProcedureEditor> Editor =
        TfrmZOLTForm::CreateMDI<TfrmProcedureEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    TDataSet *Data = Editor->dsrMain->DataSet();
    EXPECT_EQ(Editor->chkClaimByDefault->checkState(), Qt::Checked);
    EXPECT_EQ(Editor->chkLabProcedure->checkState(), Qt::Unchecked);
    // A real click is used, so that the check box itself has to write the T into the field of the
    // dataset.
    QTest::mouseClick(Editor->chkLabProcedure, Qt::LeftButton);
    EXPECT_EQ(Data->FieldByName(QStringLiteral("LabProcedure"))->AsString(), QStringLiteral("T"));
    EXPECT_TRUE(Editor->sdfProcType);

    // "Page >>" walks the pages round.
    ASSERT_EQ(Editor->pgcMain->currentWidget(), Editor->tabInformation);
    Editor->bbnNextPage->click();
    EXPECT_EQ(Editor->pgcMain->currentWidget(), Editor->tabCodes);
    // One click was made above, so this loop brings the total to the number of pages. With four
    // pages that is 1 + 3 = 4 clicks, which ends on the first page again.
    for (int I = 1; I < Editor->pgcMain->count(); ++I)
        Editor->bbnNextPage->click();
    EXPECT_EQ(Editor->pgcMain->currentWidget(), Editor->tabInformation);

    // A code already stored: the balloon's link opens the manager on it.
    QApplication::setActiveWindow(Editor->window());
    (void)QTest::qWaitForWindowActive(Editor->window());
    Editor->edtCode->setFocus();
    TypeText(Editor->edtCode, QStringLiteral("99213"));
    // Tab moves the focus out of the code box, and the balloon has to be there after that. Focus
    // moves like this in an active window, which is why the window is activated and waited for
    // first.
    QTest::keyClick(Editor->edtCode, Qt::Key_Tab);
    ASSERT_EQ(Editor->bhmZOLT->Count(), 1);
    TZOLTBalloonHintWindow *Balloon = Editor->bhmZOLT->Balloons(0);
    EXPECT_EQ(Balloon->PrimaryCaption(), QStringLiteral("Duplicate Code"));
    EXPECT_EQ(Balloon->LinkCaption(), QStringLiteral("Click here to show duplicates"));
    // The click goes to the middle of the link's own rectangle inside the balloon, and the wait
    // gives the manager time to open.
    QTest::mouseClick(Balloon, Qt::LeftButton, {}, Balloon->LinkRect().center());
    QTest::qWait(200);
    TfrmProcedureManager *Manager = nullptr;
    for (QWidget *Widget : QApplication::allWidgets())
        if (auto *Found = dynamic_cast<TfrmProcedureManager *>(Widget))
            Manager = Found;
    ASSERT_TRUE(Manager);
    // The link passes the code alone. A name left in the other row would narrow the search and
    // could hide the duplicates.
    EXPECT_EQ(Manager->rowCode->Text(), QStringLiteral("99213"));
    EXPECT_EQ(Manager->rowProcedure->Text(), QString());
    Manager->Close();

    // Neither yes nor no: the save asks for one.
    Editor->edtName->setFocus();
    TypeText(Editor->edtName, QStringLiteral("Büro visit"));
    // Clearing the field makes it null, the third state of the check box beside T and F. The save
    // must ask for a choice instead of storing the null or taking it for a no.
    Data->FieldByName(QStringLiteral("ClaimByDefault"))->Clear();
    {
        TMessageBoxAnswerer Answerer({mrOk});
        EXPECT_FALSE(Editor->Save(false, false, true));
        QTest::qWait(30);
        ASSERT_FALSE(Answerer.Shown.isEmpty());
        EXPECT_TRUE(Answerer.Shown.first().contains(QStringLiteral("check is grayed")));
    }

    // Message 50 closes it unsaved.
    const int ID = Editor->PKValue().toInt();
    // The key was read beforehand, because the editor may not exist once the message has been
    // handled.
    Editor->HandMessage(nullptr, 50, 0, 0);
    QTest::qWait(30);
    EXPECT_TRUE(!Editor || !Editor->isVisible());
    EXPECT_EQ(First(QStringLiteral("SELECT COUNT(*) FROM ProcCode WHERE ProcedureCodeID = %1")
                        .arg(ID)),
              QStringLiteral("0"));
}

TEST_F(ProcedureEndToEnd, TheBatchSearchFindsNamesAnywhereInAnyCaseLiterally) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmProcedureBatchManager>(&Application());
    ASSERT_TRUE(Form->Manage(Main));
    // Two blanks count as no name at all and list every batch. The percent sign and the quote are
    // searched for as they stand: neither acts as a wildcard, and the quote does not break the
    // statement.
    const struct {
        const char *Typed;
        QStringList Names;
    } Cases[] = {
        {"follow", {"Diabetes Follow-up"}},
        {"  ", {"Annual Physical", "Diabetes Follow-up", "New Patient Visits"}},
        {"%", {}},
        {"'", {}},
    };
    for (const auto &C : Cases) {
        Form->rowBatchName->SetText(QString::fromUtf8(C.Typed));
        Form->itmSearch->trigger();
        // Both sides are in alphabetical order, since this test is about which batches are found
        // and not about their order.
        QStringList Names = FieldValues(Form->cdsSearch, QStringLiteral("PROCEDUREBATCHNAME"));
        Names.sort();
        EXPECT_EQ(Names, C.Names) << C.Typed;
    }
    Form->itmClear->trigger();
    EXPECT_TRUE(Form->rowBatchName->Text().isEmpty());
    Form->Close();
}

TEST_F(ProcedureEndToEnd, TheCollectionPopupsAddOrEditTheCollectionOfTheField) {
    // One record in memory stands in for the form's data. Its field starts as null, so the popup
    // has a field but no collection to edit.
    TMemDataSet Data;
    Data.FieldDefs().Add(QStringLiteral("POSCODECOLLECTIONID"), TFieldType::ftInteger);
    Data.CreateDataSet();
    Data.AppendRecord({Variant(Null)});
    auto POS = TpopPOS::CreatePopup(Main, QStringLiteral("POSCODECOLLECTIONID"), &Data);
    QStringList Items;
    for (QAction *Item : POS->Menu()->actions())
        Items << (Item->isSeparator() ? QStringLiteral("-") : Item->text());
    EXPECT_EQ(Items, (QStringList{"&Add a new place of service code", "-",
                                  "&Edit currently selected place of service code"}));
    EXPECT_FALSE(POS->itmEdit->isEnabled()) << "no collection in the field";
    // The type of service popup is given the place of service field too, which does no harm
    // because only the text of its Add item is read.
    auto TOS = TpopTOS::CreatePopup(Main, QStringLiteral("POSCODECOLLECTIONID"), &Data);
    EXPECT_EQ(TOS->itmAdd->text(), QStringLiteral("&Add a new type of service code"));

    // Any existing collection will do, and the smallest ID is one that is surely there. After the
    // field has changed, UpdateItems makes the popup look at it again, and Edit must then open
    // exactly that collection.
    const int Collection = First("SELECT MIN(POSCODECOLLECTIONID) FROM POSColl").toInt();
    Data.Edit();
    Data.FieldByName(QStringLiteral("POSCODECOLLECTIONID"))->SetAsInteger(Collection);
    Data.Post();
    POS->UpdateItems();
    ASSERT_TRUE(POS->itmEdit->isEnabled());
    POS->itmEdit->trigger();
    auto *Editor = Last<TfrmPOSCodeCollectionEditor>();
    ASSERT_TRUE(Editor);
    EXPECT_EQ(Editor->PKValue(), QString::number(Collection));
    Editor->Close();
}

TEST_F(ProcedureEndToEnd, TheLookupsModuleReadsProceduresFeesTypesAndCodes) {
    TdatProcedureData Data;
    ASSERT_TRUE(Data.LookupProcedure(8));
    EXPECT_EQ(Data.qryProcCode->FieldByName(QStringLiteral("ProcedureCode"))->AsString(),
              QStringLiteral("99213"));
    EXPECT_FALSE(Data.LookupProcedure(9999));
    // A lookup that finds nothing leaves the query closed, so the record of procedure 8 from the
    // lookup before cannot be read by mistake.
    EXPECT_FALSE(Data.qryProcCode->Active());
    ASSERT_TRUE(Data.LookupProcedureFee(8, 2));
    EXPECT_EQ(Data.qryProcFees->FieldByName(QStringLiteral("ProcedureFee"))->AsCurrency(),
              Currency::FromString(QStringLiteral("60")));
    EXPECT_TRUE(Data.LookupProcedureType(QStringLiteral("6D1C4C1B5F2A4E0F9B1E2A3C4D5E6F72")));

    // The first argument is the collection and the second the procedure. A 0 for either gives an
    // empty string, as the two calls below show.
    EXPECT_EQ(Data.LookupPOSCode(1, 8), QStringLiteral("11"));
    EXPECT_EQ(Data.LookupTOSCode(1, 19), QStringLiteral("5"));
    EXPECT_EQ(Data.LookupTOSCode(0, 19), QString());
    EXPECT_EQ(Data.LookupTOSCode(1, 0), QString());
    // Treatment 777 has no code of its own at first and gives an empty string. After the insert it
    // points to code 13 of collection 1, which reads as 23.
    EXPECT_EQ(Data.LookupPOSCodeByTreatment(1, 777), QString());
    Exec(QStringLiteral("INSERT INTO TreatPOS VALUES (777, 1, 13)"));
    EXPECT_EQ(Data.LookupPOSCodeByTreatment(1, 777), QStringLiteral("23"));

    // The same code again reads what the query already holds; another code reads afresh.
    ASSERT_TRUE(Data.LookupProcedureByCode(QStringLiteral("99213")));
    Exec(QStringLiteral("UPDATE ProcCode SET ProcedureCodeName = 'Renamed' WHERE "
                        "ProcedureCode IN ('99213', '99214')"));
    // Both codes were renamed in the table. The old name for 99213 shows that its record was not
    // read again, while the new name for 99214 shows that the update did take effect and that a
    // different code does cause a read.
    ASSERT_TRUE(Data.LookupProcedureByCode(QStringLiteral("99213")));
    EXPECT_NE(Data.qryProcCodeByCode->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString(),
              QStringLiteral("Renamed"));
    ASSERT_TRUE(Data.LookupProcedureByCode(QStringLiteral("99214")));
    EXPECT_EQ(Data.qryProcCodeByCode->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString(),
              QStringLiteral("Renamed"));
}

TEST_F(ProcedureEndToEnd, TheDropDownFindsTypedTextLiterallyAndOnlyActiveCodes) {
    // The first three rows carry a quote, a percent sign and an underscore in code and name. 904
    // is there to be missed: as a pattern, under_ would match its Undersell. 905 is like 901 but
    // inactive, so a search for the quote must find 901 alone.
    Exec(QStringLiteral("INSERT INTO ProcCode (ProcedureCodeID, ProcedureCode, ProcedureCodeName, "
                        "ProcedureCodeInactive) VALUES (901, 'X''1', 'Quote''s test', 'F'), "
                        "(902, 'X%2', 'Percent 100% sure', 'F'), (903, 'X_3', 'Under_score', 'F'), "
                        "(904, 'XY4', 'Undersell', 'F'), (905, 'X''9', 'Quote''s old', 'T')"));
    TZOLTAbstractQuery Query(nullptr);
    struct TCase {
        const char *Typed;
        bool ByName;
        QStringList Codes;
    };
    const TCase Cases[] = {
        {"X'", false, {"X'1"}},          {"X%", false, {"X%2"}},
        {"X_", false, {"X_3"}},          {"X", false, {"X%2", "X'1", "XY4", "X_3"}},
        {"quote's", true, {"X'1"}},      {"under_", true, {"X_3"}},
        {"percent 100%", true, {"X%2"}},
    };
    for (const TCase &C : Cases) {
        // One query object is used for all cases, so each call has to replace the statement of the
        // one before.
        OpenProcedureDropDownQuery(Query, QLatin1String(C.Typed), C.ByName);
        QStringList Codes = FieldValues(&Query, QStringLiteral("ProcedureCode"));
        // Results by code are compared sorted, because X finds four codes whose order is not the
        // point here. The searches by name expect a single code each, so sorting would change
        // nothing.
        if (!C.ByName)
            Codes.sort();
        QStringList Expected = C.Codes;
        if (!C.ByName)
            Expected.sort();
        EXPECT_EQ(Codes, Expected) << C.Typed;
    }
}

TEST_F(ProcedureEndToEnd, ANewScheduleIsTypedAgainstAnotherAndSavedWithAFeeForEveryProcedure) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmFeeScheduleEditor>(&Application());
    ASSERT_TRUE(Editor->Add(Main));
    const int ID = Editor->PKValue().toInt();
    // The demo data has schedules up to 3, so a new one must get a higher key.
    EXPECT_GT(ID, 3);
    QStringList Offered;
    for (int I = 0; I < Editor->cboCompare->count(); ++I)
        Offered << Editor->cboCompare->itemText(I);
    EXPECT_EQ(Offered, (QStringList{"None", "Contract Rates", "Standard"}));
    // The grid starts with a row for each procedure in the table, inactive ones included.
    EXPECT_EQ(Editor->grdFees->rowCount(), First("SELECT COUNT(*) FROM ProcCode").toInt());

    EXPECT_FALSE(Editor->Save(false, false, true));
    ASSERT_GT(Editor->bhmZOLT->Count(), 0);
    EXPECT_EQ(
        Editor->bhmZOLT->Balloons(0)->PrimaryMessage(),
        QStringLiteral("The fee schedule name cannot be blank.  Please enter a value for it."));
    Editor->edtName->setFocus();
    TypeText(Editor->edtName, QStringLiteral("Ärzte Tarif"));

    // The signal is emitted directly with the index of the entry, which stands for the user's
    // choice and makes the editor load the fees to compare with.
    Editor->cboCompare->activated(Editor->cboCompare->findText(QStringLiteral("Standard")));
    // The row is looked up by its code, as its place depends on the sorting and on what procedures
    // exist. The assertion below keeps a missing code from being used as row -1.
    int Row = -1;
    for (int R = 0; R < Editor->grdFees->rowCount(); ++R)
        if (Editor->grdFees->item(R, 0)->text() == QLatin1String("99213"))
            Row = R;
    ASSERT_GE(Row, 0);
    // Column 2 is the compared fee, 3 the new fee and 4 the difference in percent. A fee of 0
    // against 75 is -100.0%, and 10 typed as percentage gives 75 * 1.10 = 82.50.
    EXPECT_EQ(Editor->grdFees->item(Row, 2)->text(), QStringLiteral("$75.00"));
    EXPECT_EQ(Editor->grdFees->item(Row, 4)->text(), QStringLiteral("-100.0%"));
    Editor->grdFees->item(Row, 4)->setText(QStringLiteral("10"));
    EXPECT_EQ(Editor->grdFees->item(Row, 3)->text(), QStringLiteral("$82.50"));
    EXPECT_EQ(Editor->grdFees->item(Row, 4)->text(), QStringLiteral("10.0%"));

    // Just 99213 has a fee by now, so one row is left. The filter affects what is shown and not
    // what is saved: the save that follows still writes a fee for every procedure.
    Editor->chkOnlyAboveZero->click();
    EXPECT_EQ(Editor->grdFees->rowCount(), 1);
    ASSERT_TRUE(Editor->Save(false, false, true));
    EXPECT_EQ(First(QStringLiteral("SELECT FeeScheduleName || FeeScheduleInactive FROM FeeSched "
                                   "WHERE FeeScheduleID = %1")
                        .arg(ID)),
              QStringLiteral("Ärzte TarifF"));
    EXPECT_EQ(
        First(QStringLiteral("SELECT COUNT(*) FROM ProcFees WHERE FeeScheduleID = %1").arg(ID)),
        First("SELECT COUNT(*) FROM ProcCode"))
        << "a fee row for every procedure, 0 unless typed";
    EXPECT_EQ(First(QStringLiteral("SELECT ProcedureFee FROM ProcFees WHERE FeeScheduleID = %1 AND "
                                   "ProcedureCodeID = 8")
                        .arg(ID)),
              QStringLiteral("825000"));
    Editor->Close();

    // Editing a schedule never offers it, nor an inactive one, to compare with.
    auto *Other = TfrmZOLTForm::CreateMDI<TfrmFeeScheduleEditor>(&Application());
    // Schedule 2 is Contract Rates, so it is missing from its own list, while the schedule saved
    // above is offered at once. The comparison is made by order too, and Ä comes after Standard.
    ASSERT_TRUE(Other->Edit(2, Main));
    Offered.clear();
    for (int I = 0; I < Other->cboCompare->count(); ++I)
        Offered << Other->cboCompare->itemText(I);
    EXPECT_EQ(Offered, (QStringList{"None", "Standard", "Ärzte Tarif"}));
    EXPECT_EQ(Other->edtName->text(), QStringLiteral("Contract Rates"));
    Other->Close();
    // The new schedule is active and would turn up in other tests that expect the exact list of
    // schedules to compare with. Its fees go before the schedule.
    Exec(QStringLiteral("DELETE FROM ProcFees WHERE FeeScheduleID = %1").arg(ID));
    Exec(QStringLiteral("DELETE FROM FeeSched WHERE FeeScheduleID = %1").arg(ID));
}

TEST_F(ProcedureEndToEnd, AScheduleIsLoadedComparedAndSavedWithAFeeForEveryProcedure) {
    EXPECT_EQ(FeeScheduleFees::CompareSchedules(2),
              (std::vector<std::pair<int, QString>>{{1, QStringLiteral("Standard")}}))
        << "neither the edited nor the inactive schedule";
    TFeeList List;
    FeeScheduleFees::Load(List, 2);
    ASSERT_EQ(int(List.Master.size()), First("SELECT COUNT(*) FROM ProcCode").toInt());
    EXPECT_EQ(List.SortColumn(), TFeeSortColumn::fscCode);
    // Points to an entry inside List and is used again after LoadCompare and Save, so both must
    // update the entries in place and not build the list anew.
    TFee *Office = List.FindFee(8);
    ASSERT_TRUE(Office);
    EXPECT_EQ(Office->Fee, Currency(60));
    EXPECT_FALSE(Office->ToBeWritten);
    EXPECT_TRUE(List.FindFee(40)->ToBeWritten) << "the inactive code has no stored fee";

    FeeScheduleFees::LoadCompare(List, 1);
    EXPECT_EQ(Office->CompareFee, Currency(75));
    // The percentage applies to the compared 75 and not to the present fee of 60: 75 * 1.10 =
    // 82.50, stored as 825000.
    EXPECT_TRUE(TFeeList::AcceptPercentText(*Office, QStringLiteral("10")));
    FeeScheduleFees::Save(List, 2);
    EXPECT_EQ(First("SELECT ProcedureFee FROM ProcFees WHERE FeeScheduleID = 2 AND "
                    "ProcedureCodeID = 8"),
              QStringLiteral("825000"));
    // Procedure 40 had no stored fee and was marked for writing at loading. Saving fills that gap,
    // so the number of rows matches the list, and then clears the mark.
    EXPECT_EQ(First("SELECT COUNT(*) FROM ProcFees WHERE FeeScheduleID = 2").toInt(),
              int(List.Master.size()));
    EXPECT_FALSE(List.FindFee(40)->ToBeWritten);

    // Schedule 0 means no comparison and sets the compared fees back to zero.
    FeeScheduleFees::LoadCompare(List, 0);
    EXPECT_EQ(Office->CompareFee, Currency());
}

TEST_F(ProcedureEndToEnd, TheDropDownChoosesAOneMatchAtOnceAndHandsKeysBackToTheEdit) {
    struct TChosen {
        int ID = 0;
        QString Code;
        QWidget *Control = nullptr;
    };
    // Shared, because each drop-down gets a copy of the callback and may keep it for a while. The
    // result lives as long as anything can still write to it.
    auto Chosen = std::make_shared<TChosen>();
    const auto Callback = [Chosen](int ID, const QString &Code, const QString &, QWidget *Control) {
        *Chosen = {ID, Code, Control};
    };
    QLineEdit Edit;
    Edit.resize(120, 22);
    Edit.show();

    // One active match: chosen at once, the list never shown.
    QPointer<TfrmProcedureDropDown> Drop =
        TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    // 7104 is the beginning of one active code, and the callback has run by the time the call
    // returns.
    Drop->OpenByCode(QStringLiteral("7104"), &Edit, Callback);
    EXPECT_EQ(Chosen->ID, 25);
    EXPECT_EQ(Chosen->Code, QStringLiteral("71046"));
    EXPECT_EQ(Chosen->Control, &Edit);
    // The form is deleted through a posted event, which a test without a running event loop has to
    // deliver itself. After that the guarded pointer must be null. The same step follows the other
    // choices below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull()) << "it frees itself";

    // Several: shown; Down and Enter choose the second.
    *Chosen = {};
    Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    Drop->OpenByCodeName(QStringLiteral("office visit, new"), &Edit, Callback);
    ASSERT_FALSE(Drop.isNull());
    EXPECT_TRUE(Drop->Visible());
    EXPECT_EQ(Drop->lvwProcedures->topLevelItemCount(), 5);
    // The first row is current when the list opens, so one Down reaches the second.
    QTest::keyClick(Drop->lvwProcedures, Qt::Key_Down);
    QTest::keyClick(Drop->lvwProcedures, Qt::Key_Return);
    EXPECT_EQ(Chosen->Code, QStringLiteral("99203")) << "by description: high, low, ...";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());

    // A typed character goes back to the edit; so does Backspace.
    Edit.setText(QStringLiteral("99"));
    Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    Drop->OpenByCode(Edit.text(), &Edit, Callback);
    ASSERT_FALSE(Drop.isNull());
    TypeText(Drop->lvwProcedures, QStringLiteral("é"));
    EXPECT_EQ(Edit.text(), QStringLiteral("99é"));
    EXPECT_EQ(Edit.cursorPosition(), 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());
    // The edit still holds 99é with the cursor behind the é. Backspace pressed in the list must
    // act on the edit and take the é away, which leaves 99.
    Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    Drop->OpenByCode(QStringLiteral("99"), &Edit, Callback);
    QTest::keyClick(Drop->lvwProcedures, Qt::Key_Backspace);
    EXPECT_EQ(Edit.text(), QStringLiteral("99"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Drop.isNull());

    // Nothing found: an empty list; Escape closes without a choice.
    *Chosen = {};
    Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    Drop->OpenByCode(QStringLiteral("ZZZ"), &Edit, Callback);
    // With no match the list stays open and empty instead of choosing something. The result was
    // reset before, so an ID of 0 after Escape means that the callback was not given a choice.
    EXPECT_EQ(Drop->lvwProcedures->topLevelItemCount(), 0);
    QTest::keyClick(Drop->lvwProcedures, Qt::Key_Escape);
    EXPECT_EQ(Chosen->ID, 0);
}

TEST_F(ProcedureEndToEnd, TheDropDownGoesAboveAndRightAlignedAtTheScreensCorner) {
    const QRect Screen = ::Screen().ScreenRect();
    QLineEdit Edit;
    Edit.resize(100, 20);
    // The edit is 100 wide and starts 60 from the right border, so it reaches 40 beyond it, and 40
    // above the bottom there is no room for the list underneath. Both the sideways and the upward
    // placement are needed.
    Edit.move(Screen.width() - 60, Screen.height() - 40);
    Edit.show();
    QPointer<TfrmProcedureDropDown> Drop =
        TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    Drop->OpenByCodeName(QStringLiteral("office visit, new"), &Edit, {});
    ASSERT_TRUE(Drop->Visible());
    // The list is measured from a point 2 pixels up and left of the edit. Its bottom lies on that
    // point's height, and its right side ends one edit width to the right of it.
    const QPoint Origin = Edit.mapToGlobal(QPoint(-2, -2));
    EXPECT_EQ(Drop->pos(), QPoint(Origin.x() + Edit.width() - Drop->width(),
                                  Origin.y() - Drop->height()));
    Drop->Close();
}

TEST(FeeScheduleFees, APercentageIsOfTheComparedFeeToFourDecimals) {
    // Amounts are made from text, so the four decimals are exact and do not pass through a
    // floating-point number.
    const auto C = [](const char *Text) { return Currency::FromString(QLatin1String(Text)); };
    struct TCase {
        const char *Percent;
        const char *Compare;
        const char *Fee;
    };
    for (const TCase &Case :
         {TCase{"10", "50", "55"}, TCase{"0", "50", "50"}, TCase{"33.3", "12.34", "16.4492"},
          TCase{"12.5", "0.0001", "0.0001"}, TCase{"10", "0", "0"}})
        EXPECT_EQ(TFeeList::FeeOfPercent(C(Case.Percent), C(Case.Compare)), C(Case.Fee))
            << Case.Percent << " of " << Case.Compare;

    TFee Fee;
    Fee.CompareFee = C("50");
    EXPECT_TRUE(TFeeList::AcceptPercentText(Fee, QStringLiteral("10")));
    EXPECT_EQ(Fee.Fee, C("55"));
    EXPECT_TRUE(Fee.ToBeWritten);
    EXPECT_EQ(TFeeList::PercentText(Fee, true), QStringLiteral("10.0%"));
    // The mark is cleared by hand so that the next call can show whether it sets it. 55.00 equals
    // the fee of 55, so the text is no change: the call returns false and the mark stays off.
    Fee.ToBeWritten = false;
    EXPECT_FALSE(TFeeList::AcceptFeeText(Fee, QStringLiteral("55.00")));
    EXPECT_FALSE(Fee.ToBeWritten) << "an unchanged fee is not written";

    // Without a compared fee there is nothing to take a percentage of: the text is empty, and
    // accepting 10 sets the fee from 20 to 0. The empty fee text then leaves the 0 as it is and
    // returns false, while a text that is not a number throws.
    TFee NoCompare;
    NoCompare.Fee = C("20");
    EXPECT_EQ(TFeeList::PercentText(NoCompare, false), QString());
    EXPECT_TRUE(TFeeList::AcceptPercentText(NoCompare, QStringLiteral("10")));
    EXPECT_EQ(NoCompare.Fee, Currency());
    EXPECT_TRUE(TFeeList::AcceptFeeText(NoCompare, QStringLiteral("")) == false);
    EXPECT_THROW(TFeeList::AcceptFeeText(NoCompare, QStringLiteral("12a")), Exception);
}

TEST(FeeScheduleFees, TheShownListFollowsSortAndTheAboveZeroFilter) {
    TFeeList List;
    // Entries go into Master alone. What is shown is built from it by the Sort call that follows,
    // so nothing may be read through Shown before that.
    const auto Add = [&](int ID, const char *Code, const char *Name, int Fee) {
        TFee F;
        F.ProcedureCodeID = ID;
        F.Code = QLatin1String(Code);
        F.Description = QLatin1String(Name);
        F.Fee = Currency(Fee);
        List.Master.push_back(F);
    };
    Add(1, "b2", "alpha", 0);
    Add(2, "B1", "Beta", 5);
    Add(3, "a3", "Gamma", 7);
    const auto ShownCodes = [&] {
        QStringList Codes;
        for (int I = 0; I < int(List.Shown.size()); ++I)
            Codes << List.ShownFee(I).Code;
        return Codes;
    };
    // Codes are compared by character value, where B (66) comes before a (97) and b (98).
    List.Sort(TFeeSortColumn::fscCode);
    EXPECT_EQ(ShownCodes(), (QStringList{"B1", "a3", "b2"})) << "ordinal, upper case first";
    List.Sort(TFeeSortColumn::fscProcedure);
    EXPECT_EQ(ShownCodes(), (QStringList{"B1", "a3", "b2"})) << "Beta, Gamma, alpha";
    List.SetOnlyAboveZero(true);
    EXPECT_EQ(ShownCodes(), (QStringList{"B1", "a3"}));
    // A fee set to 0 stays shown until the list is rebuilt.
    List.ShownFee(0).Fee = Currency();
    EXPECT_EQ(ShownCodes(), (QStringList{"B1", "a3"}));
    // Rebuilding applies the filter again, and B1 goes because its fee is now 0. The delay keeps a
    // row from vanishing while its fee is being changed.
    List.Rebuild();
    EXPECT_EQ(ShownCodes(), QStringList{"a3"});
}

// 12.345 is 1234.5 cents and goes to the even 1234, while 12.355 is 1235.5 and goes to 1236. In
// the same way 0.015 gives 2, 0.005 gives 0 and -1.005 gives -100. Rounding halves up would make
// 1235 of the first.
TEST(ProcedureAllowables, AmountsAreStoredInCentsWithHalvesToEven) {
    for (const auto &[Amount, Cents] :
         {std::pair{"12.34", 1234}, std::pair{"12.345", 1234}, std::pair{"12.355", 1236},
          std::pair{"0.005", 0}, std::pair{"0.015", 2}, std::pair{"0", 0},
          std::pair{"-1.005", -100}})
        EXPECT_EQ(ProcedureAllowableCents(Currency::FromString(QLatin1String(Amount))), Cents)
            << Amount;
}

TEST(NDCUnits, TheFiveUnitsInTheirOrder) {
    const TNDCDefaultUnits &Units = BillableNDCConsts().DefaultUnits;
    // Asserted, so that the loop and the comparison below work on exactly five units. The order
    // matters as well as the codes, and the last check reads a unit by its own member instead of
    // its index.
    ASSERT_EQ(Units.Count(), 5);
    QStringList Codes;
    for (int I = 0; I < Units.Count(); ++I)
        Codes << Units.Item(I)->ID;
    EXPECT_EQ(Codes, (QStringList{"GR", "F2", "ME", "ML", "UN"}));
    EXPECT_EQ(Units.AUnit->Name, QStringLiteral("Unit"));
}

} // namespace

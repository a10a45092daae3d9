// The pickers the medication editors embed and the NDC manager of other modules, against the
// local server: the drug name drop-down under a plain and a data-aware box, the potency unit
// lookup, and NDC codes chosen through the cross-module plug-in item as 5-4 and 5-4-2.
#include "ChartsSuite.h"

#include "KeyTyping.h"
#include "UiTestSupport.h"

#include "uDrugDropDown.h"
#include "uDrugNDCManager.h"
#include "uPotencyUnitCodeSelectDataFrame.h"

#include "uCrossModuleIncludeChartsClient.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTSearchExBase.h"

#include "DB/DB.h"
#include "DA/DADataTable.h"
#include "DB/MemDataSet.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A caller's result handler: Read runs on the form the choice comes from.
class TChoiceReader : public TZOLTInterfacedObjectNoRef, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSearchSelectResult)

public:
    // Only the form is used; the variant, the flag and the cancel argument stay unnamed, so the
    // cancel argument keeps the value the caller gave it.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                TZOLTSearchCancel &) override {
        Read(SearchForm);
    }
    // Assign this before the receiver is handed out, as calling an empty std::function throws
    // std::bad_function_call. What the lambda captures by reference has to outlive the choice.
    std::function<void(TForm *)> Read;
};

// The suite starts one practice for all its tests, while each test gets a new session, host widget
// and list of choices. A test opens the drop-down with Drop, sends it keys and then compares
// Chosen and the text of the box.
class DrugPickers : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        // This static function hides the one of the base class, so the base has to be called by
        // name, before the practice starts.
        TChartsSuite::SetUpTestSuite();
        // The two rows share drug, form and the parts 12345-6789; they differ in the last part and
        // in OBSOLETEDATE. The first one's external codes 77, 78 and 83367 are read back through
        // the plug-in in the NDC test, so they have to stay in step with it.
        ASSERT_TRUE(StartDemoPractice(
            {"INSERT INTO CHDRUGNDC (NDCID, DRUGID, DRUGFORMID, NDC5, NDC4, NDC2, EXT_DRUG_CODE, "
             "EXT_SYNONYM_ID, EXT_DRUG_ID) VALUES ('N9000000000000000000000000000001', "
             "'D2000000000000000000000000000002', 'F2000000000000000000000000000003', '12345', "
             "'6789', '01', 77, 78, '83367')",
             "INSERT INTO CHDRUGNDC (NDCID, DRUGID, DRUGFORMID, NDC5, NDC4, NDC2, OBSOLETEDATE) "
             "VALUES ('N9000000000000000000000000000002', 'D2000000000000000000000000000002', "
             "'F2000000000000000000000000000003', '12345', '6789', '00', 43000)"}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Drugs"});
        // Host belongs to Main, and the layout and Plain belong to Host. Qt frees them with their
        // parents, which is why the fixture keeps bare pointers.
        Host = new QWidget(Main);
        auto *Layout = new QVBoxLayout(Host);
        Plain = new QLineEdit(Host);
        Layout->addWidget(Plain);
        Host->resize(300, 80);
        Host->show();
    }

    // The drop-down for what the box holds; the choices it handed back.
    QPointer<TfrmDrugDropDown> Drop(QWidget *Box, const QString &Typed) {
        // The guarded pointer is made before OpenByDrugName runs because that call can already
        // finish with the form. The result is null when the drop-down closed itself and set while
        // it is still open.
        auto *DropDown = new TfrmDrugDropDown(&Application());
        QPointer<TfrmDrugDropDown> Alive(DropDown);
        DropDown->OpenByDrugName(
            Typed, Box, [this](const QString &ID, const QString &Name, QWidget *Control) {
                // Each choice becomes one string, such as "D1...|Amoxicillin|box"; the last part
                // is there only if the callback also got a control. The lambda holds this, so no
                // drop-down may report a choice after the fixture is gone.
                Chosen << ID + u'|' + Name + (Control ? QStringLiteral("|box") : QString());
            });
        // Forms that closed during the call are freed here; without this the returned pointer
        // could still look alive.
        FreeReleased();
        return Alive;
    }
    // Rows are read in display order, so comparing the result checks the sorting as well as the
    // content.
    static QStringList Listed(TfrmDrugDropDown *DropDown) {
        QStringList Names;
        for (int I = 0; I < DropDown->lvwDrugs->topLevelItemCount(); ++I)
            Names << DropDown->lvwDrugs->topLevelItem(I)->text(0);
        return Names;
    }

    QWidget *Host = nullptr;
    QLineEdit *Plain = nullptr;
    // Choices pile up over several Drop calls in one test; clear the list before checking the next
    // choice on its own.
    QStringList Chosen;
};

} // namespace

TEST_F(DrugPickers, OneActiveMatchIsTakenAtOnceAndAnInactiveDrugNeverMatches) {
    // "metf" begins one active drug only.
    const QPointer<TfrmDrugDropDown> One = Drop(Plain, QStringLiteral("metf"));
    EXPECT_FALSE(One) << "taken without showing the list";
    // Comparing the whole list also proves that the callback ran once and was given the box.
    EXPECT_EQ(Chosen, QStringList{"D2000000000000000000000000000001|Metformin|box"});

    // Ranitidine is retired: nothing matches, and the empty list closes on Escape.
    Chosen.clear();
    const QPointer<TfrmDrugDropDown> None = Drop(Plain, QStringLiteral("Ranit"));
    ASSERT_TRUE(None);
    EXPECT_TRUE(None->isVisible());
    EXPECT_EQ(Listed(None), QStringList());
    // Escape has to close the list without a choice, so Chosen must still be empty after the form
    // is freed.
    QTest::keyClick(None->lvwDrugs, Qt::Key_Escape);
    FreeReleased();
    EXPECT_FALSE(None);
    EXPECT_EQ(Chosen, QStringList());

    // Several: listed by name; Down and Enter choose; a typed % is no wildcard.
    const QPointer<TfrmDrugDropDown> Many = Drop(Plain, QStringLiteral("a"));
    ASSERT_TRUE(Many);
    EXPECT_EQ(Listed(Many), (QStringList{"Albuterol", "Amoxicillin", "Atorvastatin"}));
    // The first row is already current when the list opens, so one Down moves from Albuterol to
    // Amoxicillin and Return takes that.
    QTest::keyClick(Many->lvwDrugs, Qt::Key_Down);
    QTest::keyClick(Many->lvwDrugs, Qt::Key_Return);
    FreeReleased();
    EXPECT_FALSE(Many);
    EXPECT_EQ(Chosen, QStringList{"D1000000000000000000000000000001|Amoxicillin|box"});
    const QPointer<TfrmDrugDropDown> Wild = Drop(Plain, QStringLiteral("%"));
    ASSERT_TRUE(Wild);
    EXPECT_EQ(Listed(Wild), QStringList());
    // An empty list stays open until something closes it, so the test does it.
    Wild->Close();
    FreeReleased();
}

TEST_F(DrugPickers, BackspaceShortensAPlainBoxButOnlyClosesOverADataAwareOne) {
    // The box holds "Al" while the drop-down is opened for "A". The expected "A" can therefore
    // only come from shortening the text of the box; shortening the search text would leave
    // nothing.
    Plain->setText(QStringLiteral("Al"));
    const QPointer<TfrmDrugDropDown> OverPlain = Drop(Plain, QStringLiteral("A"));
    ASSERT_TRUE(OverPlain);
    QTest::keyClick(OverPlain->lvwDrugs, Qt::Key_Backspace);
    FreeReleased();
    EXPECT_FALSE(OverPlain);
    EXPECT_EQ(Plain->text(), "A");
    EXPECT_EQ(Plain->cursorPosition(), 1);

    // A character goes to the plain box too.
    const QPointer<TfrmDrugDropDown> Typing = Drop(Plain, Plain->text());
    ASSERT_TRUE(Typing);
    TypeKeys(Typing->lvwDrugs, QStringLiteral("t"));
    FreeReleased();
    EXPECT_FALSE(Typing);
    EXPECT_EQ(Plain->text(), "At");

    // The data set and the source are locals, while the box is a child of Host and would outlive
    // them. That is why the box is deleted by hand at the end of the test.
    TMemDataSet Data;
    Data.FieldDefs().Add(QStringLiteral("MEDICATIONNAME"), TFieldType::ftString, 100);
    Data.CreateDataSet();
    Data.Append();
    Data.FieldByName(QStringLiteral("MEDICATIONNAME"))->SetAsString(QStringLiteral("A"));
    TDataSource Source;
    Source.SetDataSet(&Data);
    auto *Bound = new TDBEdit;
    Bound->setParent(Host);
    Bound->SetDataSource(&Source);
    Bound->SetDataField(QStringLiteral("MEDICATIONNAME"));
    // Host is already visible, and Qt does not show a child added to a visible parent by itself.
    Bound->show();
    const QPointer<TfrmDrugDropDown> OverBound = Drop(Bound, Bound->text());
    ASSERT_TRUE(OverBound);
    QTest::keyClick(OverBound->lvwDrugs, Qt::Key_Backspace);
    FreeReleased();
    EXPECT_FALSE(OverBound);
    // The same key would have emptied a plain box. Here both the text and the field behind it have
    // to keep their "A".
    EXPECT_EQ(Bound->text(), "A");
    EXPECT_EQ(Data.FieldByName(QStringLiteral("MEDICATIONNAME"))->AsString(), "A");
    delete Bound;
}

TEST_F(DrugPickers, ThePotencyUnitLookupListsTheActiveNCPDPCodes) {
    // The code is switched off before the frame loads its data, so its absence from the rows below
    // shows that the lookup filters on the flag.
    Exec(QStringLiteral("UPDATE CHPOTENCYUNITCODES SET POTENCYUNITINACTIVE = 'T' WHERE "
                        "POTENCYUNITCODE = 'C48155'"));
    auto *Form = TfrmZOLTForm::Create<TfrmZOLTDBForm>(FOwner.get());
    auto *Units = new TPotencyUnitCodeSelectDataFrame(Form);
    Units->setParent(Form);
    Units->AfterConstruction();
    Form->SelectDataHandler()->GetData();
    QStringList Rows;
    for (Units->cdsData->First(); !Units->cdsData->Eof(); Units->cdsData->Next())
        Rows << Units->cdsData->FieldByName(QStringLiteral("DATAID"))->AsString() + u'=' +
                    Units->cdsData->FieldByName(QStringLiteral("DATANAME"))->AsString();
    // The rows come sorted by name, not by code: C64933 (Each) stands before C28254 (Milliliter).
    EXPECT_EQ(Rows, (QStringList{"C48480=Capsule", "C64933=Each", "C28254=Milliliter",
                                 "C48542=Tablet", "C38046=Unspecified"}));
    // The loop left the data set at its end; setting the key is still enough to get the right ID
    // and name.
    Units->SetKeyValue(Variant(QStringLiteral("C48542")));
    EXPECT_EQ(Units->DataIDString(), "C48542");
    EXPECT_EQ(Units->DataName(), "Tablet");
    Form->Close();
}

TEST_F(DrugPickers, AnotherModuleChoosesANDCThroughThePlugInItemAsFiveFourAndFiveFourTwo) {
    // The IDs come from the constants shared between modules, so the manager is reached without
    // naming its form class in the call.
    const TCrossModuleConstsCharts &Cross = CrossModuleConstsCharts;
    TZOLTPlugInManager &Plugins = *ZOLTGlobals()->PlugInManager;
    const TInterfacePtr<IZOLTPlugInItemIntf> Item =
        Plugins.CreateInstance(QLatin1String(Cross.DrugNDCManager.PlugInTypeID),
                               QLatin1String(Cross.DrugNDCManager.PlugInItemID), QString());
    ASSERT_TRUE(Item);
    const auto PlugIn = TInterfacePtr<IDrugNDCManagerPlugIn>::Query(Item.get());
    ASSERT_TRUE(PlugIn);

    QStringList Read;
    TChoiceReader Receiver;
    // The values are copied out while the form is alive. A failed assertion leaves only this
    // lambda, and Read then stays short, which the comparison after Select reports.
    Receiver.Read = [&](TForm *Form) {
        const auto Chosen = TInterfacePtr<IDrugNDCManager>::Query(Form);
        ASSERT_TRUE(Chosen);
        Read << Chosen->GetDrugName() << Chosen->GetNDC54() << Chosen->GetNDC542()
             << QString::number(Chosen->GetExtDrugCode())
             << QString::number(Chosen->GetExtSynonymID()) << Chosen->GetExtDrugID();
    };
    QStringList Listed;
    // This has to be set up before Select, because the manager is shown and answered during that
    // call.
    WhenShown<TfrmDrugNDCManager>([&](TfrmDrugNDCManager &Manager) {
        Listed = FieldValues(Manager.dtSearch, QStringLiteral("NDCFULL"));
        // First makes a known row current, so the Select button takes it wherever reading the list
        // left the cursor.
        Manager.dtSearch->First();
        ClickToolbarItem(Manager.barManage, Manager.itmSelect);
    });
    EXPECT_TRUE(PlugIn->Select(QStringLiteral("D2000000000000000000000000000002"),
                               QStringLiteral("Atorvastatin"), true, false, nullptr, &Receiver,
                               nullptr, -1, -1, QString()));
    EXPECT_EQ(Listed, QStringList{"12345-6789-01"}) << "the obsolete code is never listed";
    // The 5-4 code is the 5-4-2 code without its last part: 12345-6789 from 12345-6789-01.
    EXPECT_EQ(Read,
              (QStringList{"Atorvastatin", "12345-6789", "12345-6789-01", "77", "78", "83367"}));

    // Empty and negative filters narrow nothing: every current code.
    auto *Manager = TfrmZOLTForm::CreateSimModal<TfrmDrugNDCManager>(&Application(), nullptr);
    Manager->Select(QString(), QString(), QString(), -1, -1, nullptr, &Receiver, nullptr, false,
                    true);
    const QStringList All = FieldValues(Manager->dtSearch, QStringLiteral("NDCFULL"));
    // The count includes the current code that the suite inserted, so a change to the demo data or
    // to the inserts changes it.
    EXPECT_EQ(All.size(), 8);
    EXPECT_FALSE(All.contains("10000-0101-05"));
    EXPECT_FALSE(All.contains("12345-6789-00"));
    EXPECT_FALSE(Manager->itmAdd->isVisible());
    Manager->Close();
    // The windows go before the receiver they hold.
    FreeReleased();
}

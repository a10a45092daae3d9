// The drug warnings against the local server with the demo practice: Priya's warnings in the
// dialog (by kind and severity, the texts of drug-allergy and drug-food warnings too, the
// server's data source), the levels the settings panel hides, a click on a warning scrolling
// to its text; the quick check of library drugs; the formulary check of a patient's drug.
#include "ChartsSuite.h"
#include "DrugLibraryChoice.h"

#include "UiTestSupport.h"

#include "uChartsSvcClients.h"
#include "uDrugFormularyCheck.h"
#include "uDrugInteractions.h"
#include "uDrugInteractionsCheck.h"
#include "uDrugManager.h"

#include "uPatientSelectFrame.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTClientPersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTPlugInManager.h"

#include "KVSvrCharts_Intf.h"
#include "qnAlertPanel.h"

#include "DB/DBClient.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"

#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The patient ID sent to the server by PriyasWarnings. The expected trees and texts depend on this
// patient's drugs and allergy in the demo practice.
constexpr int Priya = 10;

// The tests share one practice and one set of persisted severity levels. Most of the work is done
// by Tree, which turns the warning tree into lines that can be compared, and Click, which chooses
// a node as a user would.
class DrugWarnings : public TChartsSuite {
protected:
    static void SetUpTestSuite() {
        TChartsSuite::SetUpTestSuite();
        ASSERT_TRUE(StartDemoPractice({}));
    }
    void SetUp() override {
        TChartsSuite::SetUp();
        UseAdminSession({"Drugs", "Medications"});
        // The levels are stored outside the forms and one test ends with all of them off.
        // Switching them on before each test keeps the results independent of the order in which
        // the tests run.
        SetLevels(true, true, true);
    }
    // This writes to the same configuration that VisibleSeverities reads, without going through
    // the settings panel. The arguments run from the mildest level to the most severe.
    static void SetLevels(bool Minor, bool Moderate, bool Severe) {
        TZOLTDataList *List = TDrugInteractionSettingsPersistedConfig::DataList();
        ASSERT_TRUE(List);
        const TDrugInteractionSettingsConsts &C = TDrugInteractionSettingsPersistedConfig::Consts();
        List->LookUp(C.ShowAlertLevelMinor)->SetAsBoolean(Minor);
        List->LookUp(C.ShowAlertLevelModerate)->SetAsBoolean(Moderate);
        List->LookUp(C.ShowAlertLevelSevere)->SetAsBoolean(Severe);
    }
    // The caller owns the list. The tests pass it as a temporary, which lives until Open returns,
    // so it cannot be used after that call.
    static std::unique_ptr<TDrugCheckList> PriyasWarnings() {
        TDrugCheckSvcClient Client;
        return Client.Svc()->DrugCheckByPatient(Priya, QString());
    }
    // The tree as "caption" lines indented two blanks a level.
    static QStringList Tree(QTreeWidget *Tree) {
        QStringList Lines;
        // Walk is a std::function because the lambda calls itself and needs a name with a declared
        // type. A node is added before its children, so the lines follow the tree from top to
        // bottom.
        std::function<void(QTreeWidgetItem *, int)> Walk = [&](QTreeWidgetItem *Node, int Depth) {
            // A warning sits at depth 2, below kind and severity, and so gets four blanks: "
            // Warfarin and Ibuprofen".
            Lines << QString(Depth * 2, u' ') + Node->text(0);
            for (int I = 0; I < Node->childCount(); ++I)
                Walk(Node->child(I), Depth + 1);
        };
        for (int I = 0; I < Tree->topLevelItemCount(); ++I)
            Walk(Tree->topLevelItem(I), 0);
        return Lines;
    }
    static void Click(QTreeWidget *Tree, QTreeWidgetItem *Node) {
        // The item is scrolled into view first because visualItemRect gives viewport coordinates,
        // and a click outside the visible part would miss it.
        Tree->scrollToItem(Node);
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {},
                          Tree->visualItemRect(Node).center());
    }
};

} // namespace

TEST_F(DrugWarnings, APatientsWarningsShowByKindAndSeverityWithEveryText) {
    auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmDrugInteractions>(&Application());
    Dialog->Open(*PriyasWarnings(), nullptr);
    ShowActive(*Dialog);
    // A fixed size keeps the layout the same on each run, which the scrolling checks below rely
    // on.
    Dialog->resize(560, 520);
    // Severe comes before Moderate, and a severity without warnings gets no node: there is no
    // Minor line, and the allergy and food groups have Moderate alone.
    EXPECT_EQ(
        Tree(Dialog->tlWarnings),
        (QStringList{"Drug-Drug Interactions", "  Severe", "    Warfarin and Ibuprofen",
                     "  Moderate", "    Lisinopril and Ibuprofen", "Drug-Allergy Interactions",
                     "  Moderate", "    Allergy: Ibuprofen", "Drug-Food Interactions", "  Moderate",
                     "    Warfarin and foods rich in vitamin K"}));
    const QString Text = Dialog->rveWarnings->toPlainText();
    // One passage is checked for each kind of warning: drug with drug, drug with allergy, drug
    // with food.
    for (const char *Part : {"Taken together these drugs raise the risk of serious bleeding.",
                             "The patient is allergic to Ibuprofen (reaction: Hives).",
                             "Large changes in leafy green vegetables"})
        EXPECT_TRUE(Text.contains(QLatin1String(Part))) << Part;
    EXPECT_EQ(Dialog->pnlAlerts->AlertCount(), 1);
    EXPECT_EQ(Dialog->lblDataSource->text(),
              "Drug-drug and drug-allergy interaction data provided by Kelva demonstration data, "
              "not for clinical use");
    EXPECT_TRUE(Dialog->bbnClose->isVisible());
    EXPECT_FALSE(Dialog->bbnOk->isVisible());

    // A click on the last warning brings its text to the top; on a group nothing moves.
    Dialog->rveWarnings->resize(Dialog->rveWarnings->width(), 60);
    QScrollBar *Bar = Dialog->rveWarnings->verticalScrollBar();
    // With the text box only 60 pixels high the text must overflow. If it did not, the bar would
    // stay at zero and the checks below would say nothing about scrolling.
    ASSERT_GT(Bar->maximum(), 0);
    // The path follows the tree compared above: third kind, its only severity, its only warning.
    QTreeWidgetItem *Food = Dialog->tlWarnings->topLevelItem(2)->child(0)->child(0);
    Click(Dialog->tlWarnings, Food);
    const int Scrolled = Bar->value();
    // Positions are compared with each other and not with fixed pixel values, which would depend
    // on the font.
    EXPECT_GT(Scrolled, 0);
    // This node is a group heading, so the bar has to keep exactly the value it had.
    Click(Dialog->tlWarnings, Dialog->tlWarnings->topLevelItem(0));
    EXPECT_EQ(Bar->value(), Scrolled);
    // The first warning's title, just below the top line.
    Click(Dialog->tlWarnings, Dialog->tlWarnings->topLevelItem(0)->child(0)->child(0));
    EXPECT_LT(Bar->value(), Scrolled);
    // The point is in viewport coordinates, 8 pixels below the top edge, so the block found there
    // is the first line a user sees.
    const QTextCursor AtTop = Dialog->rveWarnings->cursorForPosition(QPoint(30, 8));
    EXPECT_EQ(AtTop.block().text(), "Warfarin and Ibuprofen");
    Dialog->Close();
}

TEST_F(DrugWarnings, TheSettingsPanelHidesTheLevelsSwitchedOff) {
    auto *Panel = TfrmZOLTForm::Create<TfrmDrugInteractionSettings>(nullptr);
    // DoInit has to run before the boxes are read; they then show the levels that SetUp switched
    // on.
    Panel->DoInit();
    ShowActive(*Panel);
    EXPECT_TRUE(Panel->chkSevere->isChecked());
    // The click goes 4 pixels in from the left at half height, onto the box itself. The centre of
    // a wide check box can lie beyond its label, where Qt ignores the click.
    QTest::mouseClick(Panel->chkSevere, Qt::LeftButton, {},
                      QPoint(4, Panel->chkSevere->height() / 2));
    EXPECT_FALSE(Panel->chkSevere->isChecked());
    // Clicking changes only the panel; DoSave is what makes the choice count for dialogs opened
    // later.
    Panel->DoSave();
    // The panel was created without an owner, so the test deletes it. The levels are read
    // afterwards, which shows that they do not depend on the panel.
    delete Panel;
    EXPECT_EQ(TDrugInteractionSettingsPersistedConfig::VisibleSeverities(),
              (std::set<TDrugCheckSeverity>{TDrugCheckSeverity::dcsModerate,
                                            TDrugCheckSeverity::dcsMinor}));

    auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmDrugInteractions>(&Application());
    Dialog->Open(*PriyasWarnings(), nullptr);
    // The list is searched for whole lines, so the two leading blanks matter: they mark a severity
    // node. The only severe warning was the one about bleeding, so its heading and its text both
    // have to go, while the moderate allergy warning stays.
    EXPECT_FALSE(Tree(Dialog->tlWarnings).contains(QStringLiteral("  Severe")));
    EXPECT_FALSE(Dialog->rveWarnings->toPlainText().contains(u"serious bleeding"));
    EXPECT_TRUE(Tree(Dialog->tlWarnings).contains(QStringLiteral("    Allergy: Ibuprofen")));
    Dialog->Close();
    // All off: only the alert line.
    SetLevels(false, false, false);
    // A new dialog is opened after the change, so the levels in force when Open runs decide what
    // it shows.
    Dialog = TfrmZOLTForm::CreateMDI<TfrmDrugInteractions>(&Application());
    Dialog->Open(*PriyasWarnings(), nullptr);
    EXPECT_EQ(Dialog->tlWarnings->topLevelItemCount(), 0);
    EXPECT_TRUE(Dialog->rveWarnings->toPlainText().trimmed().isEmpty());
    EXPECT_EQ(Dialog->pnlAlerts->AlertCount(), 1);
    Dialog->Close();
}

TEST_F(DrugWarnings, TheQuickCheckListsEachDrugOnceAndShowsItsWarnings) {
    // The form is opened the way the main navigator does it: the item is created from its type and
    // ID, asked for the execute interface and run.
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::MainNavigator),
        QStringLiteral("82D8E8158EA64376BDD2411846492978"));
    const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    // Execute returns no form, so the newest one of this class is looked up.
    QPointer<TfrmDrugInteractionsCheck> Check = Last<TfrmDrugInteractionsCheck>();
    ASSERT_TRUE(Check);
    ShowActive(*Check);
    EXPECT_TRUE(Check->lblNoDrugs->isVisible());
    // These three actions need at least one drug, so they start disabled and become usable once
    // the list has a row.
    for (QAction *Item : {Check->itmRemove, Check->itmClear, Check->itmCheckWarnings})
        EXPECT_FALSE(Item->isEnabled()) << Item->objectName().toStdString();
    // Metformin is picked twice. The three picks must leave two rows, in the order of the first
    // picks.
    for (const QString &Name :
         {QStringLiteral("Metformin"), QStringLiteral("Lisinopril"), QStringLiteral("Metformin")}) {
        ClickToolbarItem(Check->barDrugs, Check->itmAdd);
        ChooseInDrugLibrary(Last<TfrmDrugManager>(), Name);
    }
    EXPECT_EQ(Column(Check->memDrugs, "TRADENAME"), (QStringList{"Metformin", "Lisinopril"}));
    EXPECT_FALSE(Check->lblNoDrugs->isVisible());
    EXPECT_TRUE(Check->itmCheckWarnings->isEnabled());

    // No warnings: a note, never the dialog.
    const QStringList Boxes =
        AnsweredBoxes([&] { ClickToolbarItem(Check->barDrugs, Check->itmCheckWarnings); });
    EXPECT_EQ(Boxes, QStringList{"There were no interaction warnings for the selected drugs."});
    EXPECT_FALSE(Last<TfrmDrugInteractions>());

    // Lisinopril chosen with the mouse and removed; ibuprofen with warfarin interact.
    TdxDBGrid *Grid = Check->grdDrugs;
    // The row is looked up by the text on display, so the test does not assume that the grid keeps
    // the order of the data set.
    const QStringList Shown{Grid->RowDisplayText(0, Grid->Columns(0)),
                            Grid->RowDisplayText(1, Grid->Columns(0))};
    const int Lisinopril = Shown.indexOf(QStringLiteral("Lisinopril"));
    // indexOf gives -1 when the name is missing; stopping here keeps that value out of the row
    // lookup below.
    ASSERT_GE(Lisinopril, 0);
    QTest::mouseClick(
        Grid->viewport(), Qt::LeftButton, {},
        Grid->visualRect(Grid->model()->index(Grid->RecordPosition(Lisinopril), 0)).center());
    // Remove takes the row that the click made current, so Metformin is the one left.
    ClickToolbarItem(Check->barDrugs, Check->itmRemove);
    EXPECT_EQ(Column(Check->memDrugs, "TRADENAME"), QStringList{"Metformin"});
    // The list now becomes Metformin, Warfarin and Ibuprofen. The last two interact, so the same
    // button opens the dialog this time and not the note.
    for (const QString &Name : {QStringLiteral("Warfarin"), QStringLiteral("Ibuprofen")}) {
        ClickToolbarItem(Check->barDrugs, Check->itmAdd);
        ChooseInDrugLibrary(Last<TfrmDrugManager>(), Name);
    }
    ClickToolbarItem(Check->barDrugs, Check->itmCheckWarnings);
    TfrmDrugInteractions *Dialog = Last<TfrmDrugInteractions>();
    ASSERT_TRUE(Dialog);
    EXPECT_TRUE(Tree(Dialog->tlWarnings).contains(QStringLiteral("    Warfarin and Ibuprofen")));
    Dialog->Close();

    // Clearing has to bring back the starting state: no rows, the hint visible and the actions
    // disabled.
    ClickToolbarItem(Check->barDrugs, Check->itmClear);
    EXPECT_TRUE(Check->memDrugs->IsEmpty());
    EXPECT_TRUE(Check->lblNoDrugs->isVisible());
    EXPECT_FALSE(Check->itmRemove->isEnabled());
    Check->Close();
}

TEST_F(DrugWarnings, TheFormularyCheckAnswersForThePatientsPrimaryInsurance) {
    // The same route as for the quick check, but the item is registered under the QuickNav type.
    const TInterfacePtr<IZOLTPlugInItemIntf> Item = ZOLTGlobals()->PlugInManager->CreateInstance(
        QLatin1String(ZOLTPlugInItemTypes::QuickNav),
        QStringLiteral("CDF53B5E9421419D8D10209775AEF1D8"));
    const auto Run = TInterfacePtr<IZOLTPlugInItemExecuteIntf>::Query(Item.get());
    ASSERT_TRUE(Run);
    Run->Execute(QString());
    TfrmDrugFormularyCheck *Check = Last<TfrmDrugFormularyCheck>();
    ASSERT_TRUE(Check);
    ShowActive(*Check);
    EXPECT_EQ(Check->edtDrug->text(), "< None Selected >");
    EXPECT_EQ(Check->lblResult->text(), "");
    // No patient chosen: the server is asked all the same.
    QTest::mouseClick(Check->btnCheckFormulary, Qt::LeftButton);
    EXPECT_EQ(Check->lblResult->text(), "No formulary data");
    Check->Close();

    // Thomas (Medicare Part B): the drugs on, off and not listed on its formulary.
    uDrugFormularyCheck::OpenDrugFormularyCheck(5, QStringLiteral("723"),
                                                QStringLiteral("Amoxicillin"), nullptr);
    // The pointer still refers to the form closed above, so it has to be fetched again.
    Check = Last<TfrmDrugFormularyCheck>();
    ASSERT_TRUE(Check);
    ShowActive(*Check);
    // Only the patient's ID was passed in; the name in the box shows that the form looked the
    // patient up.
    EXPECT_TRUE(Check->fraPatient->edtPatientID->text().contains(u"Brennan"));
    QTest::mouseClick(Check->btnCheckFormulary, Qt::LeftButton);
    EXPECT_EQ(Check->lblResult->text(), "On Formulary");
    // Each result must differ from the one before it, because the loop checks that the old answer
    // is still showing. The answers run from On Formulary to Not on Formulary to No formulary
    // data; two equal neighbours would fail that check.
    for (const auto &[Name, Result] : {std::pair{"Ranitidine", "Not on Formulary"},
                                       std::pair{"Metformin", "No formulary data"}}) {
        QTest::keyClick(Check->edtDrug, Qt::Key_Space);
        TfrmDrugManager *Library = Last<TfrmDrugManager>();
        ASSERT_TRUE(Library);
        // Ranitidine is an inactive drug, so the status filter is opened to Any before it is
        // searched for.
        Library->rowActiveStatus->SetText(QStringLiteral("Any"));
        ChooseInDrugLibrary(Library, QLatin1String(Name));
        EXPECT_EQ(Check->edtDrug->text(), QLatin1String(Name));
        // The last answer stays until asked again.
        EXPECT_NE(Check->lblResult->text(), QLatin1String(Result));
        QTest::mouseClick(Check->btnCheckFormulary, Qt::LeftButton);
        EXPECT_EQ(Check->lblResult->text(), QLatin1String(Result));
    }
    Check->Close();
}

// The report-options base driven with the mouse: the side bar's layout rule, the view right
// checked before the window is of any use, one log line per run, the printer needed for a real
// print only, the "no data" message, one window per class and the navigator item's wrapper.

#include "ReportOptionsTestSupport.h"

#include "uZOLTReportOptions.h"
#include "uZOLTReportOptionsOptions.h"

#include "UI/ThemeIcons.h"

#include "Report/ReportRender.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs through the settings component's events; the kind-2 and kind-3001 strings are the
// test's to choose.
class TfrmTestOptions : public TfrmZOLTReportOptions {
public:
    // Each handler notes its call in a member, so a test can tell which run happened and how often
    // without a real report behind the window.
    explicit TfrmTestOptions(TComponent *AOwner)
        : TfrmZOLTReportOptions(AOwner) {
        ZOLTReportOptionsOptions->OnPrint = [this](TObject *, bool Preview) {
            Runs << (Preview ? QStringLiteral("preview") : QStringLiteral("print"));
        };
        ZOLTReportOptionsOptions->OnGraph = [this](TObject *) { Runs << QStringLiteral("graph"); };
        // The parameter hides the member of the same name, so the member has to be read through
        // this.
        ZOLTReportOptionsOptions->OnCheckValidity = [this](TObject *, bool &Valid) {
            Valid = this->Valid;
        };
        ZOLTReportOptionsOptions->OnOpenDataSets = [this](TObject *) { ++Opened; };
    }
    // The base answers first and its text stands for every kind except 2 and 3001, which the test
    // overwrites.
    void FormNeedString(int Kind, QString &Text) override {
        TfrmZOLTReportOptions::FormNeedString(Kind, Text);
        if (Kind == 2)
            Text = PermissionKey;
        else if (Kind == 3001)
            Text = LogText;
    }
    // Static, because the window may ask for its strings while GenericOpen is still creating it,
    // before a test holds a pointer to set them on. The values outlive a test, so SetUp sets both
    // again.
    static inline QString PermissionKey;
    static inline QString LogText;
    QStringList Runs;
    bool Valid = true;
    int Opened = 0;
};

// Adds nothing to the base; it is there as a second class, to show that windows are told apart by
// class.
class TfrmOtherOptions : public TfrmZOLTReportOptions {
public:
    using TfrmZOLTReportOptions::TfrmZOLTReportOptions;
};

class ZOLTReportOptions : public TZOLTGlobalsTest<TOptionsTestGlobals, 900, 700> {
protected:
    // The base set-up comes first, since Login() needs its globals. The old printer is remembered
    // before it is replaced, and the user gets value 1, the view right alone, so that Open()
    // succeeds unless a test changes it.
    void SetUp() override {
        TZOLTGlobalsTest::SetUp();
        FBefore = ReportPrinter();
        SetReportPrinter(&Printer);
        TfrmTestOptions::PermissionKey = QStringLiteral("Prüfbericht");
        TfrmTestOptions::LogText.clear();
        Login().Values[TfrmTestOptions::PermissionKey] = 1;
    }
    // Printer and help file are application-wide settings and would leak into the next test. The
    // printer has to be put back here because the fixture's own one dies with the fixture.
    void TearDown() override {
        SetReportPrinter(FBefore);
        Application().SetHelpFile(QString());
        TZOLTGlobalsTest::TearDown();
    }
    // Returns the live list, not a copy. The cast is unchecked and relies on the test globals
    // creating a TOptionsTestLogging.
    QStringList &Entries() const {
        return static_cast<TOptionsTestLogging *>(FGlobals->Login->Log())->Entries;
    }
    TfrmTestOptions *Open() { return TfrmZOLTReportOptions::GenericOpen<TfrmTestOptions>(Main); }

    // Must stay above Printer: members are initialized in order of declaration, and Printer takes
    // its path from here.
    QTemporaryDir Dir;
    TRptFilePrinter Printer{Dir.path(), {QStringLiteral("File Printer")}};

private:
    TRptPrinter *FBefore = nullptr;
};

TEST_F(ZOLTReportOptions, TheSideBarStacksTheVisibleButtonsWithAGapAfterTheRunButtons) {
    using B = TZOLTReportOptionsButton;
    struct TCase {
        TZOLTReportOptionsButtons Set;
        bool HelpFile;
        // Top of Graph, Print, Preview, Cancel, Help; -1 hidden.
        QList<int> Tops;
    };
    // Buttons start at 4 and follow each other every 28; the first one after a run button gets 6
    // more. In the last case Graph, Print and Preview stand at 4, 32 and 60, Cancel at 60 + 28 + 6
    // = 94 and Help at 122. Without a run button, as in the second case, Cancel moves up to 4 and
    // no gap is added. In the third, Help is in the set but stays hidden for want of a help file.
    const TCase Cases[] = {
        {ReportOptionsButtons({B::orbGraph, B::orbCancel, B::orbHelp}), true, {4, -1, -1, 38, 66}},
        {ReportOptionsButtons({B::orbCancel, B::orbHelp}), true, {-1, -1, -1, 4, 32}},
        {ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}),
         false,
         {-1, 4, 32, 66, -1}},
        {ReportOptionsButtons({B::orbGraph, B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}),
         true,
         {4, 32, 60, 94, 122}},
    };
    TfrmTestOptions *Form = Open();
    ASSERT_TRUE(Form);
    EXPECT_EQ(Form->Caption(), QStringLiteral("Report Options"));
    EXPECT_EQ(Form->pnlSideBar->Width(), 93);
    EXPECT_EQ(Form->bbnPreview->Caption(), QStringLiteral("Pre&view"));
    EXPECT_EQ(Form->bbnPrint->Hint(), QStringLiteral("Send this report to the printer"));
    for (TKelButton *Button :
         {Form->bbnGraph, Form->bbnPrint, Form->bbnPreview, Form->bbnCancel, Form->bbnHelp})
        EXPECT_TRUE(IsRealPicture(Button->Glyph())) << Button->Name().toStdString();
    // The default set, before any SetButtons call, has no Graph.
    EXPECT_EQ(Form->Buttons(),
              ReportOptionsButtons({B::orbPrint, B::orbPreview, B::orbCancel, B::orbHelp}));
    for (const TCase &C : Cases) {
        // The help file is set before the buttons, so both things that decide about Help are in
        // place when the bar is laid out.
        Application().SetHelpFile(C.HelpFile ? QStringLiteral("kelva.chm") : QString());
        Form->SetButtons(C.Set);
        QList<int> Tops;
        // Same order as in Tops. isVisible also depends on the parents, so this works because the
        // window is open.
        for (TKelButton *Button :
             {Form->bbnGraph, Form->bbnPrint, Form->bbnPreview, Form->bbnCancel, Form->bbnHelp})
            Tops << (Button->isVisible() ? Button->Top() : -1);
        EXPECT_EQ(Tops, C.Tops) << C.Set;
        EXPECT_EQ(Form->bbnCancel->Left(), 4);
    }
}

TEST_F(ZOLTReportOptions, EachRunChecksTheCriteriaWritesOneLogLineAndCallsItsEvent) {
    TfrmTestOptions::LogText = QStringLiteral("Abrechnungsbericht");
    TfrmTestOptions *Form = Open();
    EXPECT_EQ(Form->Opened, 1) << "the lookups load when the window opens";
    // Graph is not in the default set and has to be shown before it can be clicked.
    Form->SetButtons(ReportOptionsButtons(
        {TZOLTReportOptionsButton::orbGraph, TZOLTReportOptionsButton::orbPrint,
         TZOLTReportOptionsButton::orbPreview, TZOLTReportOptionsButton::orbCancel}));
    Click(Form->bbnPreview);
    Click(Form->bbnPrint);
    Click(Form->bbnGraph);
    EXPECT_EQ(Form->Runs, (QStringList{"preview", "print", "graph"}));
    // The line does not tell the kind of run, so preview, print and graph write the same one.
    const QString Line = QStringLiteral("4|%1|0|Abrechnungsbericht").arg(FGlobals->Login->UserName);
    EXPECT_EQ(Entries(), (QStringList{Line, Line, Line}));
    EXPECT_TRUE(Form->bbnPreview->isEnabled()) << "enabled again after the run";

    // The check comes before both the event and the log, so the two counts stay at 3.
    Form->Valid = false;
    Click(Form->bbnPreview);
    EXPECT_EQ(Form->Runs.size(), 3) << "invalid criteria run nothing";
    EXPECT_EQ(Entries().size(), 3) << "and log nothing";

    // The settings' own text comes first; without any text no line at all.
    Form->Valid = true;
    // LogText is still set here, which shows that the settings' text wins over the one from
    // FormNeedString.
    Form->ZOLTReportOptionsOptions->SetLogEntry(QStringLiteral("Billing History Report"));
    Click(Form->bbnPreview);
    EXPECT_EQ(Entries().last(),
              QStringLiteral("4|%1|0|Billing History Report").arg(FGlobals->Login->UserName));
    Form->ZOLTReportOptionsOptions->SetLogEntry(QString());
    TfrmTestOptions::LogText.clear();
    Click(Form->bbnPreview);
    // Both previews ran, 3 + 2 = 5, but only the one with a text was logged, 3 + 1 = 4.
    EXPECT_EQ(Form->Runs.size(), 5);
    EXPECT_EQ(Entries().size(), 4);
}

TEST_F(ZOLTReportOptions, PrintWithoutADefaultPrinterWarnsAndPreviewStillRuns) {
    // An empty list of names makes a printer object without any printer, hence without a default
    // one.
    TRptFilePrinter NoPrinter(Dir.path(), {});
    SetReportPrinter(&NoPrinter);
    TfrmTestOptions *Form = Open();
    TBoxNotes Answerer;
    Click(Form->bbnPrint);
    ASSERT_EQ(Answerer.Shown.size(), 1);
    EXPECT_TRUE(Answerer.Shown[0].startsWith(QStringLiteral("Problem|Problem|There is no default "
                                                            "printer.  You cannot print reports")))
        << Answerer.Shown[0].toStdString();
    EXPECT_TRUE(Form->Runs.isEmpty());
    Click(Form->bbnPreview);
    EXPECT_EQ(Form->Runs, QStringList{"preview"});
    // Still the one box from Print: a preview does not ask for a printer.
    EXPECT_EQ(Answerer.Shown.size(), 1);
    // The refused print enables its button again too, not just a completed run.
    EXPECT_TRUE(Form->bbnPrint->isEnabled());
}

TEST_F(ZOLTReportOptions, NoDataTellsTheUserAndTheWindowStaysOpen) {
    // A QPointer turns null when the window is deleted, which a plain pointer would not show.
    QPointer<TfrmTestOptions> Form = Open();
    TBoxNotes Answerer;
    Form->ReportEmpty();
    EXPECT_EQ(Answerer.Shown,
              QStringList{"Information|No Data For Report|There was no data for the report with "
                          "the selected criteria."});
    // Closing frees a window later, from the message loop. Without these two calls a window about
    // to go would still pass the checks below.
    Application().ProcessMessages();
    FreeReleased();
    ASSERT_FALSE(Form.isNull());
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(ZOLTReportOptions, AUserWithoutTheViewRightIsRefusedAndNoWindowStays) {
    // In binary 1110: the lowest bit, the one SetUp grants, is missing while the three others are
    // set.
    Login().Values[TfrmTestOptions::PermissionKey] = 0xE; // add, edit, delete: no view
    EXPECT_THROW(Open(), EAbort);
    EXPECT_EQ(Login().Asked, QStringList{TfrmTestOptions::PermissionKey + ":0!"})
        << "the refusal is shown by the permission list";
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_EQ(Last<TfrmTestOptions>(), nullptr);

    // A failing check closes the window as well and reaches the caller.
    Login().Values.remove(TfrmTestOptions::PermissionKey);
    // With the entry removed, the permission check itself throws, unlike the plain refusal above.
    EXPECT_THROW(Open(), Exception);
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_EQ(Last<TfrmTestOptions>(), nullptr);

    // No key, no question.
    TfrmTestOptions::PermissionKey.clear();
    // The earlier attempts left their questions in the list, which would hide whether a new one is
    // asked.
    Login().Asked.clear();
    EXPECT_NE(Open(), nullptr);
    EXPECT_TRUE(Login().Asked.isEmpty());
}

TEST_F(ZOLTReportOptions, GenericOpenFrontsTheOpenWindowOfItsClassAndTheWrapperOpensIt) {
    TfrmTestOptions *First = Open();
    TfrmOtherOptions *Other = TfrmZOLTReportOptions::GenericOpen<TfrmOtherOptions>(nullptr);
    // Both sides are brought to the base type, as pointers to two unrelated classes cannot be
    // compared.
    EXPECT_NE(static_cast<TfrmZOLTReportOptions *>(Other), First);
    EXPECT_EQ(Open(), First);
    EXPECT_EQ(First->Opened, 1) << "fronted, not executed again";
    // Unlike GenericOpen, this creates a window even though one of the class is open.
    TfrmTestOptions *Second = TfrmZOLTReportOptions::GenericOpenNew<TfrmTestOptions>(Main);
    EXPECT_NE(Second, First);

    // The wrapper is given the class, not a window, and opens it on Execute. A TfrmOtherOptions is
    // open already, so the count of 1 below shows that it was fronted and no second one made.
    TInterfacePtr<IZOLTPlugInItemIntf> Item = NewInterfaced<TZOLTReportOptionsPlugInWrapper>(
        TfrmZOLTReportOptions::ClassOf<TfrmOtherOptions>());
    TInterfacePtr<IZOLTPlugInItemExecuteIntf> Execute;
    ASSERT_TRUE(Supports(Item, Execute));
    Execute->Execute(QStringLiteral("ignored"));
    int Count = 0;
    for (const QPointer<TForm> &Form : Screen().FormList())
        Count += dynamic_cast<TfrmOtherOptions *>(Form.data()) != nullptr;
    EXPECT_EQ(Count, 1);

    // Cancel closes.
    QPointer<TfrmTestOptions> Closing = Second;
    Click(Second->bbnCancel);
    Application().ProcessMessages();
    FreeReleased();
    EXPECT_TRUE(Closing.isNull());
}

TEST_F(ZOLTReportOptions, ASettingsComponentOnAnotherOwnerSaysSoAndWorksWithoutCallback) {
    TBoxNotes Boxes;
    TComponent Plain;
    // The constructor reports the unsuitable owner in a message box and does not throw, so the
    // component exists afterwards and can be used.
    auto *Orphan = new TZOLTReportOptionsOptions(&Plain);
    ASSERT_EQ(Boxes.Shown.size(), 1);
    EXPECT_TRUE(Boxes.Shown[0].endsWith(
        QStringLiteral("TZOLTReportOptionsOptionsOwner does not implement "
                       "IZOLTReportOptionsOptionsCallback and should not be a host for this "
                       "component.")))
        << Boxes.Shown[0].toStdString();
    // There is no callback to tell about the change; the set is still stored and can be read back.
    Orphan->SetButtons(ReportOptionsButtons({TZOLTReportOptionsButton::orbCancel}));
    EXPECT_EQ(Orphan->Buttons(), ReportOptionsButtons({TZOLTReportOptionsButton::orbCancel}));
}

} // namespace

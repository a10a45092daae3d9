/*
 * Builds and runs a nine-tab window that edits one pregnancy, held in a main table and nine
 * companion tables that share its key. Opening loads the tables with that key, adds missing
 * section rows, then fills the inspectors, pick lists, signature labels and button states. Edits
 * land in the local tables, and saving sends the ten tables to the server in one call. Signing a
 * section stores a user and time in its table and locks the matching controls, which are found by
 * name, so names given while building must match those used for locking.
 */
#include "uPregnancyEditor.h"
#include "uPregnanciesSvcClient.h"
#include "uPregnancyProgressEditor.h"
#include "uPregnancyRows.h"

#include "uMedicationData.h"
#include "uVaccineRecordKinds.h"

#include "KVSvrCharts_Intf.h"
#include "uDiagnosisData.h"
#include "uEncounterData.h"
#include "uPracticeSelectDataFrames.h"
#include "uUserData.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSelectDataGenericConsumer.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "KelDBDatePicker.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPregnancyEditor, TfrmKelvaEditorDA)

namespace {

using PregnancyRows::TRowBinding;
using K = PregnancyRows::TKind;
using C = PregnancyRows::TChoices;

// Captions are passed as plain literals and translated here under one context. Qt hands back
// Source itself when it has no translation, so the English text is both the lookup key and the
// fallback; changing a caption also changes the key its translation is found under.
QString PeText(const char *Source) {
    return QCoreApplication::translate("uPregnancyEditor", Source);
}

const QString PregnanciesDataID = QStringLiteral("Pregnancies");
// One name serves three purposes that must agree: the parameter the ten tables are opened with,
// the key field of the editor, and the column OpenDatasets fills in a section row it has to
// create.
const QString PregnancyKey = QStringLiteral("PREGNANCYID");
// Flags are stored as text. OpenDatasets compares PASTINFOONLY with this exact value, so an empty,
// missing or different text reads as false.
const QString FlagTrue = QStringLiteral("T");
const QString FlagFalse = QStringLiteral("F");

// A label that signs its section when clicked.
class TSignatureLabel : public QLabel {
public:
    TSignatureLabel(QWidget *Parent, std::function<void()> Click)
        : QLabel(Parent)
        , FClick(std::move(Click)) {}

protected:
    // The click counts on release, with the left button, and with the pointer still inside the
    // label. Someone who pressed by mistake can drag off the label before letting go and nothing
    // is signed. The base handler runs afterwards in either case.
    void mouseReleaseEvent(QMouseEvent *Event) override {
        if (Event->button() == Qt::LeftButton && rect().contains(Event->pos()))
            Guarded(FClick);
        QLabel::mouseReleaseEvent(Event);
    }

private:
    std::function<void()> FClick;
};

// The section a signature lives in: its table's data source, its columns and its question.
struct TSignatureSection {
    // The signer's user ID goes in this column. RefreshSignatures takes a value above 0 as signed
    // and treats null or 0 as unsigned.
    const char *UserField;
    const char *TimeField;
    // Kept as the untranslated literal, because the table is built when the program loads.
    // SignSection puts it through PeText at the moment it asks.
    const char *Question;
};

// Indexed by int(TPregnancySignature), so the entries must stand in the order of that enum's
// values: labs, screening, exam, postpartum 1, postpartum 2. Screening and exam are stored in the
// same row of the same table, which is why they have column names of their own, while the other
// three can share SIGNEDUSERID and SIGNEDDATETIME across different tables.
const TSignatureSection SignatureSections[] = {
    {"SIGNEDUSERID", "SIGNEDDATETIME",
     "Are you absolutely sure you want to sign the labs for this pregnancy?"},
    {"GSIHSIGNEDUSERID", "GSIHSIGNEDDATETIME",
     "Signing the genetic screening and infection history will make it uneditable from this "
     "point on.  Are you absolutely sure you want to sign the genetic screen and infection "
     "history for this pregnancy?"},
    {"PESIGNEDUSERID", "PESIGNEDDATETIME",
     "Signing the physicial exam will make it uneditable from this point on.  Are you absolutely "
     "sure you want to sign the physical exam for this pregnancy?"},
    {"SIGNEDUSERID", "SIGNEDDATETIME",
     "Signing postpartum part 1 will make it uneditable from this point on.  Are you absolutely "
     "sure you want to sign postpartum part 1 for this pregnancy?"},
    {"SIGNEDUSERID", "SIGNEDDATETIME",
     "Signing postpartum part 2 will make it uneditable from this point on.  Are you absolutely "
     "sure you want to sign postpartum part 2 for this pregnancy?"},
};

// Only an explicit Yes gives true. Whatever else the box returns counts as a refusal, so the
// callers that sign, delete or overwrite stop without having changed anything.
bool Ask(const QString &Question) {
    return AppMsgBox(PeText("Confirm"), PeText("Confirm"), Question, QString(), QString(),
                     TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                     ZOLTSoundOn(), nullptr) == TZOLTMessageBoxResult::frYes;
}

void Inform(const QString &Text) {
    AppMsgBox(PeText("Information"), PeText("Information"), Text, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

// Gives -1 when there are no globals or no login yet. That value can't be mistaken for a signer,
// since RefreshSignatures accepts only IDs above 0.
int LoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

// The vertical box layout matters to the callers: NewRows and NewMemo look for a QBoxLayout on the
// panel and then add their widget with a stretch of 3 or 1. A panel with another kind of layout
// would lose that division of the height.
QGroupBox *NewPanel(const char *Caption, QWidget *Parent) {
    auto *Panel = new QGroupBox(PeText(Caption), Parent);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(4, 4, 4, 4);
    return Panel;
}

// A page whose panels stand in columns and scroll when the window is small.
QWidget *NewPage(QWidget *&Content, QGridLayout *&Grid) {
    // The scroll area starts without a parent and is taken over by the tab widget when
    // BuildControls adds the page. Content is likewise taken over by the scroll area in setWidget,
    // which is called once Content has its layout. Callers put their panels into Content and Grid,
    // not into the returned widget.
    auto *Scroll = new QScrollArea;
    Scroll->setWidgetResizable(true);
    Scroll->setFrameShape(QFrame::NoFrame);
    Content = new QWidget;
    Grid = new QGridLayout(Content);
    Scroll->setWidget(Content);
    return Scroll;
}

QToolBar *NewToolBar(const char *Name, QWidget *Parent) {
    auto *Bar = new QToolBar(Parent);
    Bar->setObjectName(QLatin1String(Name));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return Bar;
}

// The toolbar is the context object of the connection, so the connection ends when the toolbar is
// destroyed. The callback captures the editor as a raw pointer, and the toolbar lives inside that
// editor's window. The returned action is kept by the caller, which enables and disables it later.
QAction *NewAction(QToolBar *Bar, const char *Name, const char *Caption,
                   std::function<void()> Run) {
    QAction *Action = Bar->addAction(PeText(Caption));
    Action->setObjectName(QLatin1String(Name));
    QObject::connect(Action, &QAction::triggered, Bar, [Run = std::move(Run)] { Guarded(Run); });
    return Action;
}

// Makes a table and its data source, both owned by the editor. Name yields two names: "CHPRGNCY1"
// gives the component tblCHPRGNCY1 and the logical name PEditor_CHPRGNCY1. The key parameter is
// added here without a value; OpenDatasets looks it up by name and sets it before opening. The new
// source is handed back through the reference, straight into the editor's member.
TDAMemDataTable *NewTable(TfrmPregnancyEditor *Owner, TDARemoteDataAdapter *Adapter,
                          const char *Name, TDataSource *&Source) {
    auto *Table = new TDAMemDataTable(Owner);
    Table->SetName(QStringLiteral("tbl") + QLatin1String(Name));
    Table->SetLogicalName(QStringLiteral("PEditor_") + QLatin1String(Name));
    Table->SetRemoteDataAdapter(Adapter);
    Table->Params().Add(PregnancyKey);
    Source = new TDataSource(Owner);
    Source->SetDataSet(Table);
    return Table;
}

// A closed table and a missing column both come back as empty text, the same as an empty value.
// Callers that turn the result into a number therefore get 0, and a flag test gets false, with no
// exception raised.
QString FieldText(TDataSet *Table, const QString &Name) {
    TField *Field = Table->Active() ? Table->FindField(Name) : nullptr;
    return Field ? Field->AsString() : QString();
}

} // namespace

// The location and provider names of the practice, for the rows that store a name.
class TPregnancyNamesConsumer : public TZOLTSelectDataGenericConsumerStringLists {
public:
    TPregnancyNamesConsumer(IZOLTSelectDataHandler *Handler, const QString &DataID, TStrings *IDs,
                            TStrings *Names, std::function<void()> Filled)
        : TZOLTSelectDataGenericConsumerStringLists(
              Handler, DataID, TZOLTSelectDataOptionalInclude::oiNoInclude, IDs, Names)
        , FFilled(std::move(Filled)) {}

protected:
    // The base class fills the two string lists first, and the callback comes after it because
    // FillNamePicks reads those lists. Called the other way round, it would copy the old contents
    // into the rows.
    void DoProcessResult(TZOLTSelectDataResult *Result) override {
        TZOLTSelectDataGenericConsumerStringLists::DoProcessResult(Result);
        FFilled();
    }

private:
    std::function<void()> FFilled;
};

// Runs when either list of names arrives and again at the end of OpenDatasets. The two lists
// arrive separately, so one may still be empty on a given run; its row then gets an empty pick
// list until a later run replaces it. An inspector or row that isn't found, or a row that isn't a
// pick row, is passed over.
void TfrmPregnancyEditor::FillNamePicks() {
    const auto Fill = [this](const char *Inspector, const char *Field, const TStrings &Names) {
        QStringList Items;
        for (int I = 0; I < Names.Count(); ++I)
            Items << Names[I];
        TRowBinding *Binding = Rows(QLatin1String(Inspector));
        if (auto *Row = dynamic_cast<TInspectorPickRow *>(
                Binding ? Binding->RowOf(QLatin1String(Field)) : nullptr))
            Row->SetItems(Items);
    };
    // These two pick rows are declared without choices in BuildPost and BuildPostCont, so this is
    // where their items come from. Names, not IDs, are offered, which is why the ID lists aren't
    // used here.
    Fill("insFollowUp", "FULOCATION", *FLocationNames);
    Fill("insPostpartumVisit", "EXAMINEDBY", *FProviderNames);
}

// -- class-level operations

void TfrmPregnancyEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                 bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, PeText("pregnancy"), PKValue, Verify, AParentForm);
}

// The base step goes first. If it throws, the service isn't called and the stored pregnancy is
// left as it was.
void TfrmPregnancyEditor::DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue) {
    TfrmKelvaEditorDA::DoDelete(Self, PKValue);
    TPregnanciesSvcClient Client;
    Client.PregnanciesSvc->DeletePregnancy(PKValue);
}

// Goes through the editor class, so a pregnancy that is already open is brought up in its window
// instead of getting a second one. AddPregnancy has no key to look for and makes a new window on
// each call.
void uPregnancyEditor::EditPregnancy(const QString &PregnancyID, QWidget *ParentForm) {
    EditorClassOf<TfrmPregnancyEditor>().NewOrShowExisting(PregnancyID, ParentForm);
}

void uPregnancyEditor::AddPregnancy(std::int32_t PatientID, bool PastInfoOnly,
                                    QWidget *ParentForm) {
    // The window is owned by the application, not by ParentForm, so its life isn't tied to the
    // form that asked for it.
    auto *Editor = TfrmZOLTForm::CreateMDISizeable<TfrmPregnancyEditor>(&Application());
    Editor->Add(PatientID, PastInfoOnly, ParentForm);
}

// -- the window

TfrmPregnancyEditor::TfrmPregnancyEditor(TComponent *AOwner)
    : TfrmKelvaEditorDA(AOwner)
    , FLocationIDs(std::make_unique<TStringList>())
    , FLocationNames(std::make_unique<TStringList>())
    , FProviderIDs(std::make_unique<TStringList>())
    , FProviderNames(std::make_unique<TStringList>()) {
    SetCaption(PeText("Pregnancy"));
    SetHelpContext(1350);
    svcMain->SetServiceName(QStringLiteral("PregnanciesSvc"));
    tblMain->SetLogicalName(QStringLiteral("PEditor_CHPRGNCY"));
    tblMain->Params().Add(PregnancyKey);
    SetKeyField(PregnancyKey);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    // The tables must exist before BuildControls, since the controls there are bound to the data
    // sources these calls fill in. A table added here also has to be listed for the state handler
    // below, in OpenDatasets and in SaveChanges; left out of the last, its edits would not be
    // sent.
    tblCHPRGNCY1 = NewTable(this, rdaMain, "CHPRGNCY1", dsrCHPRGNCY1);
    tblCHPRGNCY2 = NewTable(this, rdaMain, "CHPRGNCY2", dsrCHPRGNCY2);
    tblCHPRGNCY3 = NewTable(this, rdaMain, "CHPRGNCY3", dsrCHPRGNCY3);
    tblCHPRGNCY4 = NewTable(this, rdaMain, "CHPRGNCY4", dsrCHPRGNCY4);
    tblCHPRGNCY5 = NewTable(this, rdaMain, "CHPRGNCY5", dsrCHPRGNCY5);
    tblCHPRGNCYDTAIL = NewTable(this, rdaMain, "CHPRGNCYDTAIL", dsrCHPRGNCYDTAIL);
    tblCHPRGNCYPOST1 = NewTable(this, rdaMain, "CHPRGNCYPOST1", dsrCHPRGNCYPOST1);
    tblCHPRGNCYPOST2 = NewTable(this, rdaMain, "CHPRGNCYPOST2", dsrCHPRGNCYPOST2);
    tblCHPRGNCYPOSTDTAIL = NewTable(this, rdaMain, "CHPRGNCYPOSTDTAIL", dsrCHPRGNCYPOSTDTAIL);
    // Any change of any table marks the window modified.
    for (TDataSource *Source :
         {dsrCHPRGNCY1, dsrCHPRGNCY2, dsrCHPRGNCY3, dsrCHPRGNCY4, dsrCHPRGNCY5, dsrCHPRGNCYDTAIL,
          dsrCHPRGNCYPOST1, dsrCHPRGNCYPOST2, dsrCHPRGNCYPOSTDTAIL})
        Source->OnStateChange = [this](TObject *Sender) { dsrMainStateChange(Sender); };
    // The grid actions depend on whether there are rows, so they are worked out again whenever the
    // data of a grid changes. The handlers are attached before the actions exist, and
    // UpdateGridButtons returns early until they do.
    for (TDataSource *Rows : {dsrCHPRGNCYDTAIL, dsrCHPRGNCYPOSTDTAIL})
        Rows->OnDataChange = [this](TObject *, TField *) { UpdateGridButtons(); };
    // Has to come after the tables, whose data sources the controls use, and before the name
    // consumers, whose callback looks up rows that are built here.
    BuildControls();
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors({grdProgress, grdContacts});
        } catch (const Exception &) {
            // Without the user's preferences the grids keep the system's colours.
        }
    }

    // The follow-up location and the examiner store the chosen name.
    FLocations = std::make_unique<TPregnancyNamesConsumer>(
        SelectDataHandler(), QStringLiteral("Locations"), FLocationIDs.get(), FLocationNames.get(),
        [this] { FillNamePicks(); });
    FProviders = std::make_unique<TPregnancyNamesConsumer>(
        SelectDataHandler(), QStringLiteral("Providers"), FProviderIDs.get(), FProviderNames.get(),
        [this] { FillNamePicks(); });
    resize(1000, 720);
}

TfrmPregnancyEditor::~TfrmPregnancyEditor() {
    // The bindings leave their inspectors before the widgets go.
    FRows.clear();
}

// Both values are stored before the base class starts the new record, because OpenDatasets reads
// them when it finds the main table inserting: FPatientID goes into PATIENTID and FPastOnly
// decides the flag and the visible tabs.
bool TfrmPregnancyEditor::Add(std::int32_t PatientID, bool PastInfoOnly, QWidget *AParentForm) {
    FPatientID = PatientID;
    FPastOnly = PastInfoOnly;
    return TfrmKelvaEditorDA::Add(AParentForm);
}

// The same ID is used at the end of the file to register the editor, so the two can't drift apart.
QString TfrmPregnancyEditor::NeedDataID() {
    return PregnanciesDataID;
}

QString TfrmPregnancyEditor::NeedDataName(bool Capitalised) {
    const QString Name = PeText("Pregnancy");
    return Capitalised ? Name : Name.toLower();
}

// Finds a binding by its inspector's name, ignoring case. A misspelt name gives null rather than
// an error, and the callers skip null; a panel that fails to lock or fill is therefore worth
// checking for a name that doesn't match.
TRowBinding *TfrmPregnancyEditor::Rows(const QString &Name) const {
    for (const auto &Rows : FRows)
        if (Rows->Inspector()->Name().compare(Name, Qt::CaseInsensitive) == 0)
            return Rows.get();
    return nullptr;
}

// Memos are known by their column: NewMemo names the one for LABCOMMENTS memLABCOMMENTS, and the
// same prefix is put on here before comparing. The result is null when no memo has the name.
QPlainTextEdit *TfrmPregnancyEditor::Memo(const QString &FieldName) const {
    for (QPlainTextEdit *Memo : FMemos)
        if (Memo->objectName().compare(QStringLiteral("mem") + FieldName, Qt::CaseInsensitive) == 0)
            return Memo;
    return nullptr;
}

// Creates an inspector, places it in Parent and binds it to Source. Parent must already have a
// layout. The editor is the inspector's owner as a component, while setParent puts it visually
// inside the panel. The divider position is a starting value that BuildControls replaces once the
// captions are known.
TRowBinding *TfrmPregnancyEditor::NewRows(const QString &Name, TDataSource *Source,
                                          QWidget *Parent) {
    auto *Inspector = new TInspector(this);
    Inspector->SetName(Name);
    Inspector->setParent(Parent);
    Inspector->SetDividerPos(170);
    // The rows take the room of their panel before its comments.
    if (auto *Box = qobject_cast<QBoxLayout *>(Parent->layout()))
        Box->addWidget(Inspector, 3);
    else
        Parent->layout()->addWidget(Inspector);
    // The vector holds the bindings by pointer, so the raw pointer returned here stays valid when
    // later calls make the vector grow. The destructor clears the vector while the inspectors
    // still exist.
    FRows.push_back(std::make_unique<TRowBinding>(Inspector, Source));
    return FRows.back().get();
}

// The object name is what Memo searches for, so it must be "mem" followed by the column. Stretch 1
// against the inspector's 3 means that rows and a comment box sharing a panel split the spare
// height three to one. FMemos doesn't own the memos; their parent widgets do.
QPlainTextEdit *TfrmPregnancyEditor::NewMemo(const QString &FieldName, TDataSource *Source,
                                             QWidget *Parent) {
    auto *Memo = new QPlainTextEdit(Parent);
    Memo->setObjectName(QStringLiteral("mem") + FieldName);
    Memo->setMinimumHeight(60);
    VaccineWindows::BindMemo(Memo, Source, FieldName);
    if (auto *Box = qobject_cast<QBoxLayout *>(Parent->layout()))
        Box->addWidget(Memo, 1);
    else if (Parent->layout())
        Parent->layout()->addWidget(Memo);
    FMemos.push_back(Memo);
    return Memo;
}

// Creates the label without text, since RefreshSignatures decides what it shows. That method uses
// the label of each of the five sections without testing for null, so the page builders have to
// make one for each: labs, screening, exam, postpartum 1 and postpartum 2.
QLabel *TfrmPregnancyEditor::NewSignatureLabel(TPregnancySignature Section, QWidget *Parent) {
    auto *Label = new TSignatureLabel(Parent, [this, Section] { SignSection(Section); });
    static const char *const Names[] = {"lblSignLabs", "lblSignScreening", "lblSignExam",
                                        "lblSignPostpartum1", "lblSignPostpartum2"};
    Label->setObjectName(QLatin1String(Names[int(Section)]));
    lblSignatures[int(Section)] = Label;
    return Label;
}

// Builds the pages in tab order and then sizes the inspectors in one pass. The sizing has to wait
// until the pages are built, because it walks FRows, which the page builders fill.
void TfrmPregnancyEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    Layout->addWidget(pgcMain);
    pgcMain->addTab(tabDelivery = BuildDelivery(), PeText("Delivery"));
    pgcMain->addTab(tabMedHx = BuildMedHx(), PeText("Med Hx"));
    pgcMain->addTab(tabScreen = BuildScreen(), PeText("Screen / PE"));
    pgcMain->addTab(tabProblems = BuildProblems(), PeText("Prob / Meds / EDD"));
    pgcMain->addTab(tabProgress = BuildProgress(), PeText("Progress"));
    pgcMain->addTab(tabLabs = BuildLabs(), PeText("Labs"));
    pgcMain->addTab(tabEducation = BuildEducation(), PeText("Education"));
    pgcMain->addTab(tabPost = BuildPost(), PeText("Post"));
    pgcMain->addTab(tabPostCont = BuildPostCont(), PeText("Post Cont."));
    // Each inspector wide enough for its captions beside a value; the pages scroll.
    for (const auto &Binding : FRows) {
        TInspector *View = Binding->Inspector();
        const QFontMetrics Metrics(View->font());
        // A group row's caption spans the row; the others share it with their values.
        int Widest = 0, WidestGroup = 0;
        QFont Bold = View->font();
        Bold.setBold(true);
        for (TInspectorRow *Row : View->AllRows()) {
            int Depth = 0;
            for (TInspectorRow *Up = Row->ParentRow(); Up; Up = Up->ParentRow())
                ++Depth;
            // Measured in bold, the wider case, so a caption fits whichever way it is drawn. A row
            // nested two levels down has Depth 2 and gets three indentations added: its two
            // ancestors and its own.
            const int Width = QFontMetrics(Bold).horizontalAdvance(Row->Caption()) +
                              (Depth + 1) * View->indentation();
            // A reference to one of two maxima, so the next line updates the right one. A long
            // group title mustn't push the divider to the right, since it has the full width of
            // the row to itself.
            int &Kind = Row->Kind() == TInspectorRowKind::irkCategory ? WidestGroup : Widest;
            Kind = std::max(Kind, Width);
        }
        View->SetDividerPos(Widest + 16);
        // The minimum leaves 170 pixels for values beside the longest caption, or enough for the
        // longest group title if that needs more. With Widest 150 and WidestGroup 400 the divider
        // stands at 166, and the minimum width is the larger of 336 and 440, so 440.
        View->setMinimumWidth(std::max(Widest + 16 + 170, WidestGroup + 40));
    }
    static const char *const Names[] = {"tabDelivery",  "tabMedHx",    "tabScreen",
                                        "tabProblems",  "tabProgress", "tabLabs",
                                        "tabEducation", "tabPost",     "tabPostCont"};
    // Names go by position, so this list must have the order and length of the addTab calls above.
    // A tab inserted in the middle needs its name inserted at the same place, and a tenth tab
    // without a tenth name would read past the end of the array.
    for (int I = 0; I < pgcMain->count(); ++I)
        pgcMain->widget(I)->setObjectName(QLatin1String(Names[I]));
    pgcMain->setCurrentIndex(0);
}

// The one page that stays visible for a past pregnancy. It mixes three tables: delivery data,
// provider, dates and the discharged flag in the main one, the postpartum form's delivery rows in
// CHPRGNCYPOST1 and the date first seen in CHPRGNCY1.
QWidget *TfrmPregnancyEditor::BuildDelivery() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    grpDelivery = NewPanel("  Delivery Information", Content);
    grpDelivery->setObjectName(QStringLiteral("grpDelivery"));
    NewRows(QStringLiteral("insDelivery"), dsrMain, grpDelivery)
        ->Add({
            {K::Memo, "Comments / Complications", "PREGNANCYCOMMENTS"},
            {K::Code, "Anesthesia", "ANESTHESIA", C::Anesthesia},
            {K::Check, "Preterm Labor", "PRETERMLABOR"},
            {K::Code, "Delivery Type", "DELIVERYTYPE", C::DeliveryType},
            {K::Code, "Labor Type", "LABOR", C::Labor},
            {K::Number, "GA Weeks", "GAWEEKS"},
            {K::Text, "Delivered By", "DELIVEREDBY"},
            {K::Code, "Sex", "SEX", C::Sex},
            {K::Text, "Baby's Name", "BABYSNAME"},
            {K::Date, "Actual Delivery", "ACTUALDELIVERYDATE"},
            {K::Number, "Labor (in hrs)", "LENGTHOFLABOR"},
            {K::Number, "Birth Weight", "BIRTHWEIGHT"},
            {K::Text, "Place of Delivery", "PLACEOFDELIVERY"},
            {K::Check, "Tubal Sterilization", "TUBALSTERILIZATION"},
        });
    Grid->addWidget(grpDelivery, 0, 0, 2, 1);

    grpPostDelivery = NewPanel("Postpartum Form Delivery Information", Content);
    grpPostDelivery->setObjectName(QStringLiteral("grpPostDelivery"));
    // These rows belong to the first postpartum section although they are shown here, so signing
    // postpartum part 1 locks them, and Lock adds a mark to this panel's title to explain why.
    NewRows(QStringLiteral("insPostDelivery"), dsrCHPRGNCYPOST1, grpPostDelivery)
        ->Add({
            {K::Group, "Vaginal"},
            {K::Check, "Vaginal", "DELVAGINAL"},
            {K::Check, "SVD", "DELVAGINALSVD"},
            {K::Check, "Vacuum", "DELVAGINALVACUUM"},
            {K::Check, "Forceps", "DELVAGINALFORCEPS"},
            {K::Check, "Episiotomy", "DELVAGINALEPISIOTOMY"},
            {K::Check, "Lacerations", "DELVAGINALLACERATIONS"},
            {K::Check, "VBAC", "DELVAGINALVBAC"},
            {K::Group, "Cesarean"},
            {K::Check, "Cesarean", "DELCESAREAN"},
            {K::Check, "Primary", "DELCESAREANPRIMARY"},
            {K::Text, "For", "DELCESAREANPRIMARYFOR"},
            {K::Check, "Repeat - Elective", "DELCESAREANELECTIVE"},
            {K::Check, "Repeat - Unsuccessful VBAC", "DELCESAREANVBAC"},
            {K::Group, "Incision"},
            {K::Check, "Incision", "DELINCISION"},
            {K::Check, "Low Transverse", "DELINCISIONLOWTRANSVERSE"},
            {K::Check, "Low Vertical", "DELINCISIONLOWVERTICAL"},
            {K::Check, "Classical", "DELINCISIONCLASSICAL"},
        });
    grpPostDelivery->setMinimumHeight(300);
    Grid->addWidget(grpPostDelivery, 0, 1);

    chkDischarged = new QCheckBox(
        PeText("Patient has been discharged for this pregnancy and will no longer be seen by "
               "office."),
        Content);
    chkDischarged->setObjectName(QStringLiteral("chkDischarged"));
    VaccineWindows::BindFlagCheck(chkDischarged, dsrMain, QStringLiteral("DISCHARGED"));
    Grid->addWidget(chkDischarged, 2, 0, 1, 2);

    // Kept as a member because ApplyPastOnly hides the whole box, with provider, due date,
    // location and date first seen, when just past information is recorded.
    grpPregnancyInfo = new QGroupBox(PeText("  Pregnancy Information"), Content);
    grpPregnancyInfo->setObjectName(QStringLiteral("grpPregnancyInfo"));
    auto *Info = new QFormLayout(grpPregnancyInfo);
    fraProvider = TZOLTSelectDataFrame::CreateBound<TDoctorSelectDataFrame>(
        this, dsrMain, QStringLiteral("DOCTORID"));
    fraProvider->setObjectName(QStringLiteral("fraProvider"));
    Info->addRow(PeText("Provider for this Pregnancy"), fraProvider);
    dtpEDD = new TKelDBDatePicker(this);
    dtpEDD->SetName(QStringLiteral("dtpEDD"));
    dtpEDD->SetDataSource(dsrMain);
    dtpEDD->SetDataField(QStringLiteral("ESTIMATEDDELIVERYDATE"));
    Info->addRow(PeText("Current EDD"), dtpEDD);
    fraLocation = TZOLTSelectDataFrame::CreateBound<TLocationSelectDataFrame>(
        this, dsrMain, QStringLiteral("LOCATIONID"));
    fraLocation->setObjectName(QStringLiteral("fraLocation"));
    Info->addRow(PeText("Location"), fraLocation);
    dtpDateFirstSeen = new TKelDBDatePicker(this);
    dtpDateFirstSeen->SetName(QStringLiteral("dtpDateFirstSeen"));
    dtpDateFirstSeen->SetDataSource(dsrCHPRGNCY1);
    dtpDateFirstSeen->SetDataField(QStringLiteral("DATEFIRSTSEEN"));
    Info->addRow(PeText("Date First Seen"), dtpDateFirstSeen);
    Grid->addWidget(grpPregnancyInfo, 1, 1);
    // Row 3 holds nothing and takes the spare height, which keeps the panels together at the top
    // when the window is tall.
    Grid->setRowStretch(3, 1);
    return Page;
}

// Everything on this page is stored in the single row of CHPRGNCY1. OpenDatasets makes sure that
// the row exists, so the bindings always have a record to write to.
QWidget *TfrmPregnancyEditor::BuildMedHx() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *History = NewPanel(" Medical History", Content);
    NewRows(QStringLiteral("insMedicalHistory"), dsrCHPRGNCY1, History)
        ->Add({
            {K::Check, "1. Diabetes", "DHDIABETES"},
            {K::Check, "2. Hypertension", "DHHYPERTENSION"},
            {K::Check, "3. Heart Disease", "DHHEARTDISEASE"},
            {K::Check, "4. Autoimmune Disorder", "DHAUTOIMMUNEDISORDER"},
            {K::Check, "5. Kidney Disease/UTI", "DHUTI"},
            {K::Check, "6. Neurologic/Epilepsy", "DHNEUROLOGIC"},
            {K::Check, "7. Psychiatric", "DHPSYCHIATRIC"},
            {K::Check, "8. Depression", "DHDEPRESSION"},
            {K::Check, "9. Hepatitis", "DHHEPATITIS"},
            {K::Check, "10. Varicosities", "DHVARICOSITIES"},
            {K::Check, "11. Thyroid Dysfunction", "DHTHYROIDDYSFUNCTION"},
            {K::Check, "12. Trauma", "DHTRAUMA"},
            {K::Check, "13. History of Blood Transfusion", "DHBLOODTRANSFUSION"},
            {K::Number, "14. Tobacco Amt/Day (Prepreg)", "DHTOBACCOPREPREG"},
            {K::Number, "Tobacco Amt/Day (Preg)", "DHTOBACCOPREG"},
            {K::Number, "Tobacco Years Use", "DHTOBACCOYEARS"},
            {K::Number, "15. Alcohol Amt/Day (Prepreg)", "DHALCOHOLPREPREG"},
            {K::Number, "Alcohol Amt/Day (Preg)", "DHALCOHOLPREG"},
            {K::Number, "Alcohol Years Use", "DHALCOHOLYEARS"},
            {K::Number, "16. Drugs Amt/Day (Prepreg)", "DHDRUGSPREPREG"},
            {K::Number, "Drugs Amt/Day (Preg)", "DHDRUGSPREG"},
            {K::Number, "Drugs Years Use", "DHDRUGSYEARS"},
            {K::Check, "17. D (Rh) Sensitized", "DHDRH"},
            {K::Check, "18. Pulmonary", "DHPULMONARY"},
            {K::Check, "19. Seasonal Allergies", "DHSEASONALALLERGIES"},
            {K::Check, "20. Drug/Latex Allergies/Reactions", "DHDRUGALLERGIES"},
            {K::Check, "21. Breast", "DHBREAST"},
            {K::Check, "22. Gyn Surgery", "DHGYNSURGERY"},
            {K::Check, "23. Operations / Hospitalizations", "DHOPERATIONS"},
            {K::Check, "24. Anesthetic Complications", "DHANESTHETICCOMP"},
            {K::Check, "25. History of Abnormal Pap", "DHHISABNPAP"},
            {K::Check, "26. Uterine Anomaly/DES", "DHUTERINEANOMALY"},
            {K::Check, "27. Infertility", "DHINFERTILITY"},
            {K::Check, "28. Relevant Family History", "DHFAMILYHISTORY"},
            {K::Check, "29. Other", "DHOTHER"},
        });
    History->setMinimumHeight(520);
    Grid->addWidget(History, 0, 0, 3, 1);
    QGroupBox *Counts = NewPanel(" Pregnancies", Content);
    NewRows(QStringLiteral("insPregnancies"), dsrCHPRGNCY1, Counts)
        ->Add({
            {K::Number, "Total Preg", "BIRTHSTOTALPREG"},
            {K::Number, "Full Term", "BIRTHSFULLTERM"},
            {K::Number, "Premature", "BIRTHSPREMATURE"},
            {K::Number, "Ab Induced", "BIRTHSABINDUCED"},
            {K::Number, "Ab Spontaneous", "BIRTHSABSPONTANEOUS"},
            {K::Number, "Ectopics", "BIRTHSECTOPICS"},
            {K::Number, "Multiple Births", "BIRTHSMULTIPLEBIRTHS"},
            {K::Number, "Living", "BIRTHSLIVING"},
        });
    Grid->addWidget(Counts, 0, 1);
    QGroupBox *Menstrual = NewPanel(" Menstrual History", Content);
    NewRows(QStringLiteral("insMenstrualHistory"), dsrCHPRGNCY1, Menstrual)
        ->Add({
            {K::Code, "LMP", "MHLMP", C::LMP},
            {K::Date, "Final", "MHLMPFINALDATE"},
            {K::Check, "Normal Amount", "MHLMPNORMALAMOUNT"},
            {K::Date, "Prior Menses", "MHPRIORMENSES"},
            {K::Date, "hCG+", "MHHCG"},
            {K::Check, "Menses Monthly", "MHMENSESMONTHLY"},
            {K::Check, "On BCP at Concept", "MHONBCPATCONCEPT"},
            {K::Number, "Frequency", "MHFREQUENCY"},
            {K::Number, "Menarche", "MHMENARCHE"},
        });
    Grid->addWidget(Menstrual, 1, 1);
    QGroupBox *General = NewPanel(" General Information", Content);
    NewRows(QStringLiteral("insGeneralInformation"), dsrCHPRGNCY1, General)
        ->Add({
            {K::Text, "Newborn's Physician", "NEWBORNPHYSICIAN"},
            {K::Text, "Referred By", "REFERREDBY"},
            {K::Text, "Primary Provider", "PRIMARYPROVIDER"},
            {K::Text, "Race", "PATIENTRACE"},
            {K::Text, "Education", "EDUCATION"},
            {K::Text, "Language", "PATIENTLANGUAGE"},
            {K::Text, "Occupation", "OCCUPATION"},
            {K::Group, "Husband"},
            {K::Text, "Husband", "HUSBAND"},
            {K::Text, "Phone Number", "HUSBANDPHONE"},
            {K::Group, "Father"},
            {K::Text, "Father", "FATHER"},
            {K::Text, "Phone Number", "FATHERPHONE"},
        });
    Grid->addWidget(General, 2, 1);
    QGroupBox *GenComments = NewPanel(" General Comments", Content);
    NewMemo(QStringLiteral("GENCOMMENTS"), dsrCHPRGNCY1, GenComments);
    Grid->addWidget(GenComments, 3, 0);
    QGroupBox *HxComments = NewPanel(" Medical History Comments", Content);
    NewMemo(QStringLiteral("DHCOMMENTS1"), dsrCHPRGNCY1, HxComments);
    Grid->addWidget(HxComments, 3, 1);
    return Page;
}

// One table, CHPRGNCY2, serves two signatures here. Screening covers the genetic and infection
// rows with their comments, and the exam covers the physical examination. Each has its own
// signature label in the panel it closes, and either can be signed while the other stays open.
QWidget *TfrmPregnancyEditor::BuildScreen() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Symptoms = NewPanel(" Symptoms Since LMP", Content);
    NewMemo(QStringLiteral("SYMPTOMSSINCELMP"), dsrCHPRGNCY2, Symptoms);
    Grid->addWidget(Symptoms, 0, 0);
    QGroupBox *Genetic = NewPanel(" Genetic Screening / Teratology Counseling", Content);
    NewRows(QStringLiteral("insGeneticScreening"), dsrCHPRGNCY2, Genetic)
        ->Add({
            {K::Check, "1. Patient's age >= 35 years as of EDD", "GSPATIENTOVER35"},
            {K::Check, "2. Thalassemia; MCV <80", "GSTHALASSEMIA"},
            {K::Check, "3. Neural Tube Defect", "GSNEURALTUBEDEFECT"},
            {K::Check, "4. Congenital Heart Defect", "GSCONGENITALHEARTDEFECT"},
            {K::Check, "5. Down Syndrome", "GSDOWNSYNDROME"},
            {K::Check, "6. Tay-Sachs", "GSTAYSACHS"},
            {K::Check, "7. Canavan Disease", "GSCANAVANDISEASE"},
            {K::Check, "8. Sickle Cell Disease or Trait", "GSSICKLECELLDISEASE"},
            {K::Check, "9. Hemophilia", "GSHEMOPHILIA"},
            {K::Check, "10. Muscular Dystrophy", "GSMUSCULARDYSTROPHY"},
            {K::Check, "11. Cystic Fibrosis", "GSCYSTICFIBROSIS"},
            {K::Check, "12. Hunington's Chorea", "GSHUNTINGTONSCHOREA"},
            {K::Check, "13. Mental Retardation / Autism", "GSMENTALRETARDATION"},
            {K::Check, "If Yes, Tested for Fragile X?", "GSTESTEDFRAGILEX"},
            {K::Check, "14. Other Inherited Genetic Disorder", "GSOTHERINHERITED"},
            {K::Check, "15. Maternal Metabolic Disorder", "GSMATERNALMETABOLIC"},
            {K::Check, "16. Patient or Father had child with birth defects",
             "GSPATIENTCHILDDEFECT"},
            {K::Check, "17. Recurrent Loss or a Stillbirth", "GSRECURRENTLOSS"},
            {K::Check, "18. Medications / Drugs / Alcohol / Tobacco since LMP", "GSMEDICATIONS"},
            {K::Check, "19. Any Other", "GSOTHER"},
        });
    Genetic->setMinimumHeight(420);
    // Layout order is display order: the heading is added between the rows and the memo so that it
    // stands directly above the comments.
    Genetic->layout()->addWidget(new QLabel(PeText(" Comments / Counseling"), Genetic));
    NewMemo(QStringLiteral("GSCOMMENTS"), dsrCHPRGNCY2, Genetic);
    Grid->addWidget(Genetic, 1, 0, 2, 1);
    QGroupBox *Infection = NewPanel(" Infection History", Content);
    NewRows(QStringLiteral("insInfectionHistory"), dsrCHPRGNCY2, Infection)
        ->Add({
            {K::Check, "Live with Someone with TB or Exposed to TB", "IHEXPOSEDTOTB"},
            {K::Check, "Patient or Partner has History of Genital Herpes", "IHGENITALHERPES"},
            {K::Check, "Rash or Viral Illness Since LMP", "IHRASH"},
            {K::Check, "History of STD", "IHHISTORYOFSTD"},
            {K::Check, "Other", "IHOTHER"},
        });
    Infection->layout()->addWidget(new QLabel(PeText(" Comments"), Infection));
    NewMemo(QStringLiteral("IHCOMMENTS"), dsrCHPRGNCY2, Infection);
    Infection->layout()->addWidget(NewSignatureLabel(TPregnancySignature::psScreening, Infection));
    Grid->addWidget(Infection, 3, 0);
    QGroupBox *Exam = NewPanel(" Initial Physical Examination", Content);
    NewRows(QStringLiteral("insPhysicalExam"), dsrCHPRGNCY2, Exam)
        ->Add({
            {K::Date, "Date", "PEDATE"},
            {K::Number, "Height", "PEHEIGHT"},
            {K::Number, "BP Systolic", "PEBPSYS"},
            {K::Number, "BP Diastolic", "PEBPDIA"},
            {K::Code, "1. HEENT", "PEHEENT", C::ExamFinding},
            {K::Code, "2. Fundi", "PEFUNDI", C::ExamFinding},
            {K::Code, "3. Teeth", "PETEETH", C::ExamFinding},
            {K::Code, "4. Thyroid", "PETHYROID", C::ExamFinding},
            {K::Code, "5. Breasts", "PEBREASTS", C::ExamFinding},
            {K::Code, "6. Lungs", "PELUNGS", C::ExamFinding},
            {K::Code, "7. Heart", "PEHEART", C::ExamFinding},
            {K::Code, "8. Abdomen", "PEABDOMEN", C::ExamFinding},
            {K::Code, "9. Extremities", "PEEXTREMITIES", C::ExamFinding},
            {K::Code, "10. Skin", "PESKIN", C::ExamFinding},
            {K::Code, "11. Lymph Nodes", "PELYMPHNODES", C::ExamFinding},
            {K::Check, "12. Vulva - Normal", "PEVULVANORMAL"},
            {K::Check, "Vulva - Condyloma", "PEVULVACONDYLOMA"},
            {K::Check, "Vulva - Lesions", "PEVULVALESIONS"},
            {K::Check, "13. Vagina - Normal", "PEVAGINANORMAL"},
            {K::Check, "Vagina - Inflammation", "PEVAGINAINFLAMMATION"},
            {K::Check, "Vagina - Discharge", "PEVAGINADISCHARGE"},
            {K::Check, "14. Cervix - Normal", "PECERVIXNORMAL"},
            {K::Check, "Cervix - Inflammation", "PECERVIXINFLAMMATION"},
            {K::Check, "Cervix - Lesions", "PECERVIXLESIONS"},
            {K::Number, "15. Uterus - Size", "PEUTERUSSIZE"},
            {K::Check, "Uterus - Fibroids", "PEUTERUSFIBROIDS"},
            {K::Code, "16. Adnexa", "PEADNEXA", C::Adnexa},
            {K::Code, "17. Rectum", "PERECTUM", C::ExamFinding},
            {K::Code, "18. Diagonal Conjugate", "PEDIAGCONJUGATE", C::DiagonalConjugate},
            {K::Number, "Diagonal Conjugate (cm)", "PEDIAGCONJUGATECM"},
            {K::Code, "19. Spines", "PESPINES", C::Spines},
            {K::Check, "20. Sacrum - Concave", "PESACRUMCONCAVE"},
            {K::Check, "Sacrum - Straight", "PESACRUMSTRAIGHT"},
            {K::Check, "Sacrum - Anterior", "PESACRUMANTERIOR"},
            {K::Code, "21. Subpubic Arch", "PESUBPUBICARCH", C::SubpubicArch},
            {K::Code, "22. Gynecoid Pelvic Type", "PEGYNECOIDPELVICTYPE", C::GynecoidPelvicType},
        });
    Exam->setMinimumHeight(620);
    Exam->layout()->addWidget(new QLabel(PeText(" Comments"), Exam));
    NewMemo(QStringLiteral("PECOMMENTS"), dsrCHPRGNCY2, Exam);
    Exam->layout()->addWidget(NewSignatureLabel(TPregnancySignature::psExam, Exam));
    Grid->addWidget(Exam, 0, 1, 4, 1);
    return Page;
}

// Holds two sets of six numbered slots that can be pulled from the chart and moved up or down,
// plus the due date panels. All of it lives in CHPRGNCY3, including EUFINALEDD, which AddProgress
// passes on to the progress editor.
QWidget *TfrmPregnancyEditor::BuildProblems() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Misc = NewPanel(" Misc Information", Content);
    NewRows(QStringLiteral("insMisc"), dsrCHPRGNCY3, Misc)
        ->Add({
            {K::Number, "Prepregnancy Weight", "PREPREGNANCYWEIGHT"},
            {K::Check, "Latex Allergy", "LATEXALLERGY"},
            {K::Check, "Blood Transfusion Acceptable", "BLOODTRANSFUSION"},
            {K::Check, "Anesthesia Consult Planned", "ANESTHESIAPLANNED"},
            {K::Text, "Drug Allergy", "DRUGALLERGY"},
        });
    Grid->addWidget(Misc, 0, 0);

    QGroupBox *Problems = NewPanel(" Problems / Plans", Content);
    QToolBar *ProblemsBar = NewToolBar("tbrProblems", Problems);
    ProblemsBar->setWindowTitle(PeText("Problems"));
    actPullProblems =
        NewAction(ProblemsBar, "actPullProblems", "Pull from chart", [this] { PullProblems(); });
    actProblemUp = NewAction(ProblemsBar, "actProblemUp", "Move Up", [this] { MoveProblem(-1); });
    actProblemDown =
        NewAction(ProblemsBar, "actProblemDown", "Move Down", [this] { MoveProblem(1); });
    Problems->layout()->addWidget(ProblemsBar);
    TRowBinding *ProblemRows = NewRows(QStringLiteral("insProblems"), dsrCHPRGNCY3, Problems);
    // One top-level row for each slot, in slot order. FocusedSlot turns a row's position into the
    // number in the column name, so another row placed before or between these would make the move
    // commands change the wrong columns.
    ProblemRows->Add({
        {K::Text, "Problem 1", "PROBLEM1"},
        {K::Text, "Problem 2", "PROBLEM2"},
        {K::Text, "Problem 3", "PROBLEM3"},
        {K::Text, "Problem 4", "PROBLEM4"},
        {K::Text, "Problem 5", "PROBLEM5"},
        {K::Text, "Problem 6", "PROBLEM6"},
    });
    insProblems = ProblemRows->Inspector();
    insProblems->setMinimumHeight(110);
    // Whether a slot can go up or down depends on which one has the focus, so the move buttons are
    // worked out again at each change of row. The medication rows do the same.
    insProblems->OnChangeRow = [this](TObject *, TInspectorRow *) { UpdateMoveButtons(); };
    Grid->addWidget(Problems, 1, 0);

    QGroupBox *Meds = NewPanel(" Medication List", Content);
    QToolBar *MedsBar = NewToolBar("tbrMedications", Meds);
    MedsBar->setWindowTitle(PeText("Medications"));
    actPullMeds =
        NewAction(MedsBar, "actPullMeds", "Pull from chart", [this] { PullMedications(); });
    actMedUp = NewAction(MedsBar, "actMedUp", "Move Up", [this] { MoveMedication(-1); });
    actMedDown = NewAction(MedsBar, "actMedDown", "Move Down", [this] { MoveMedication(1); });
    Meds->layout()->addWidget(MedsBar);
    TRowBinding *MedRows = NewRows(QStringLiteral("insMeds"), dsrCHPRGNCY3, Meds);
    // Here a slot is a group of three rows. FocusedSlot climbs from a name or date to its group
    // and uses the group's position, so the groups must stay in slot order with no other row at
    // the top level.
    MedRows->Add({
        {K::Group, "Med 1"},
        {K::Text, "Name", "MED1"},
        {K::Date, "Start", "MEDSTART1"},
        {K::Date, "End", "MEDEND1"},
        {K::Group, "Med 2"},
        {K::Text, "Name", "MED2"},
        {K::Date, "Start", "MEDSTART2"},
        {K::Date, "End", "MEDEND2"},
        {K::Group, "Med 3"},
        {K::Text, "Name", "MED3"},
        {K::Date, "Start", "MEDSTART3"},
        {K::Date, "End", "MEDEND3"},
        {K::Group, "Med 4"},
        {K::Text, "Name", "MED4"},
        {K::Date, "Start", "MEDSTART4"},
        {K::Date, "End", "MEDEND4"},
        {K::Group, "Med 5"},
        {K::Text, "Name", "MED5"},
        {K::Date, "Start", "MEDSTART5"},
        {K::Date, "End", "MEDEND5"},
        {K::Group, "Med 6"},
        {K::Text, "Name", "MED6"},
        {K::Date, "Start", "MEDSTART6"},
        {K::Date, "End", "MEDEND6"},
    });
    insMeds = MedRows->Inspector();
    insMeds->OnChangeRow = [this](TObject *, TInspectorRow *) { UpdateMoveButtons(); };
    Meds->setMinimumHeight(420);
    Grid->addWidget(Meds, 2, 0, 2, 1);

    QGroupBox *EDD = NewPanel(" EDD Confirmation", Content);
    NewRows(QStringLiteral("insEDDConfirmation"), dsrCHPRGNCY3, EDD)
        ->Add({
            {K::Group, "LMP"},
            {K::Date, "Date", "ECLMP"},
            {K::Date, "EDD", "ECLMPEDD"},
            {K::Group, "Exam"},
            {K::Date, "Date", "ECINITIALEXAM"},
            {K::Number, "Weeks", "ECINITIALEXAMWKS"},
            {K::Date, "EDD", "ECINITIALEXAMEDD"},
            {K::Group, "US"},
            {K::Date, "Date", "ECULTRASOUND"},
            {K::Number, "Weeks", "ECULTRASOUNDWKS"},
            {K::Date, "EDD", "ECULTRASOUNDEDD"},
            {K::EndGroup, ""},
            {K::Date, "EDD", "ECINITIALEDD"},
            {K::Text, "Initialed By", "ECINITIALEDBY"},
        });
    Grid->addWidget(EDD, 0, 1, 2, 1);
    QGroupBox *Update = NewPanel(" 18-20 Week EDD Update", Content);
    NewRows(QStringLiteral("insEDDUpdate"), dsrCHPRGNCY3, Update)
        ->Add({
            {K::Date, "Qking", "EUQUICKENING"},
            {K::Date, "+22", "EU22WKS"},
            {K::Date, "Fdl Ht", "EUFUNDAL"},
            {K::Date, "+20", "EU20WKS"},
            {K::Group, "US"},
            {K::Date, "Date", "EUULTRASOUND"},
            {K::Number, "Weeks", "EUULTRASOUNDWKS"},
            {K::Date, "EDD", "EUULTRASOUNDEDD"},
            {K::EndGroup, ""},
            {K::Date, "Final", "EUFINALEDD"},
            {K::Text, "Initialed By", "EUINITIALEDBY"},
        });
    Grid->addWidget(Update, 2, 1);
    QGroupBox *PregProblems = NewPanel(" Problems", Content);
    NewMemo(QStringLiteral("PREGPROBLEMS"), dsrCHPRGNCY3, PregProblems);
    Grid->addWidget(PregProblems, 3, 1);
    QGroupBox *Comments = NewPanel(" Comments", Content);
    NewMemo(QStringLiteral("PREGCOMMENTS"), dsrCHPRGNCY3, Comments);
    Grid->addWidget(Comments, 4, 0, 1, 2);
    return Page;
}

// Unlike the other pages this one isn't wrapped in a scroll area; the grid takes the spare height
// and scrolls its own rows.
QWidget *TfrmPregnancyEditor::BuildProgress() {
    auto *Page = new QWidget;
    auto *Layout = new QVBoxLayout(Page);
    auto *Caption = new QLabel(PeText("  Progress"), Page);
    Layout->addWidget(Caption);
    QToolBar *Bar = NewToolBar("tbrProgress", Page);
    actProgressAdd = NewAction(Bar, "actProgressAdd", "Add", [this] { AddProgress(); });
    actProgressEdit = NewAction(Bar, "actProgressEdit", "Edit", [this] { EditProgress(); });
    actProgressDelete = NewAction(Bar, "actProgressDelete", "Delete", [this] { DeleteProgress(); });
    Layout->addWidget(Bar);
    grdProgress = new TdxDBGrid(this);
    grdProgress->setObjectName(QStringLiteral("grdProgress"));
    grdProgress->setParent(Page);
    grdProgress->SetKeyFieldName(QStringLiteral("PREGNANCYDETAILID"));
    // The grid is for reading and choosing. Changes go through the progress editor, which works on
    // the same table.
    grdProgress->SetOption(TDBGridOption::gopEditing, false);
    grdProgress->SetOption(TDBGridOption::gopRowSelect, true);
    grdProgress->SetOption(TDBGridOption::gopColumnSorting, true);
    const struct {
        const char *Caption;
        const char *Field;
    } Columns[] = {{"Record Date", "RECORDDATE"},
                   {"GA Weeks", "GESTATIONWEEKS"},
                   {"Weight", "WEIGHT"},
                   {"Provider", "FULLNAME"}};
    for (const auto &Column : Columns) {
        TDBGridColumn *Made = grdProgress->CreateColumn(QLatin1String(Column.Field));
        Made->SetName(QLatin1String(Column.Field));
        Made->SetCaption(PeText(Column.Caption));
    }
    grdProgress->ColumnByFieldName(QStringLiteral("RECORDDATE"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdProgress->ColumnByFieldName(QStringLiteral("FULLNAME"))->SetWidth(220);
    grdProgress->SetDataSource(dsrCHPRGNCYDTAIL);
    // A double click reaches EditProgress even while the Edit action is disabled, which is why
    // that method tests the action itself.
    grdProgress->OnDblClick = [this](TObject *) { EditProgress(); };
    auto *Popup = new QMenu(grdProgress);
    // The menu reuses the toolbar's action objects, so enabling or disabling one in
    // UpdateGridButtons takes effect in both places.
    Popup->addActions({actProgressAdd, actProgressEdit, actProgressDelete});
    grdProgress->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdProgress, &QWidget::customContextMenuRequested, grdProgress,
                     [this, Popup](QPoint At) { Popup->popup(grdProgress->mapToGlobal(At)); });
    Layout->addWidget(grdProgress, 1);
    return Page;
}

// The rows are nested as period, test and then the columns of the test. A column's prefix follows
// its period: IL for the initial labs, OL for the optional ones, then W8, W24 and W32. Tests with
// the same caption in different periods, such as Ultrasound, are told apart by that prefix alone.
// The labs signature locks the whole inspector together with the comments memo.
QWidget *TfrmPregnancyEditor::BuildLabs() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Labs = NewPanel(" Labs and Education", Content);
    // A test's columns: its date, its result(s) and who reviewed it.
    NewRows(QStringLiteral("insLabs"), dsrCHPRGNCY4, Labs)
        ->Add({
            {K::Group, "Initial Labs"},
            {K::SubGroup, "Blood Type"},
            {K::Date, "Date", "ILBLOODTYPEDATE"},
            {K::Code, "Result", "ILBLOODTYPERES", C::BloodType},
            {K::Code, "Sign", "ILBLOODTYPESIGN", C::BloodSign},
            {K::Text, "Reviewed", "ILBLOODTYPEREV"},
            {K::SubGroup, "D (Rh) Type"},
            {K::Date, "Date", "ILDTYPEDATE"},
            {K::Pick, "Result", "ILDTYPERES", C::PositiveNegative},
            {K::Text, "Reviewed", "ILDTYPEREV"},
            {K::SubGroup, "Antibody Screen"},
            {K::Date, "Date", "ILANTIBODYDATE"},
            {K::Pick, "Result", "ILANTIBODYRES", C::PostiveNegative},
            {K::Text, "Reviewed", "ILANTIBODYREV"},
            {K::SubGroup, "HCT/HGB (% then g/dL)"},
            {K::Date, "Date", "ILHCTHGBDATE"},
            {K::Number, "HCT", "ILHCTHGBRESHCT"},
            {K::Number, "HGB", "ILHCTHGBRESHGB"},
            {K::Text, "Reviewed", "ILHCTHGBREV"},
            {K::SubGroup, "Pap Test"},
            {K::Date, "Date", "ILPAPTESTDATE"},
            {K::Pick, "Result", "ILPAPTESTRESOTHER", C::NormalAbnormal},
            {K::Text, "Reviewed", "ILPAPTESTREV"},
            {K::SubGroup, "Rubella"},
            {K::Date, "Date", "ILRUBELLADATE"},
            {K::Pick, "Result", "ILRUBELLARES", C::Rubella},
            {K::Text, "Reviewed", "ILRUBELLAREV"},
            {K::SubGroup, "VDRL"},
            {K::Date, "Date", "ILVDRLDATE"},
            {K::Pick, "Result", "ILVDRLRES", C::Reactive},
            {K::Text, "Reviewed", "ILVDRLREV"},
            {K::SubGroup, "Urine Culture / Screen"},
            {K::Date, "Date", "ILURINEDATE"},
            {K::Text, "Result", "ILURINERES"},
            {K::Text, "Reviewed", "ILURINEREV"},
            {K::SubGroup, "HBsAg"},
            {K::Date, "Date", "ILHBSAGDATE"},
            {K::Pick, "Result", "ILHBSAGRES", C::Reactive},
            {K::Text, "Reviewed", "ILHBSAGREV"},
            {K::SubGroup, "HIV Counseling / Testing"},
            {K::Date, "Date", "ILHIVDATE"},
            {K::Code, "Result", "ILHIVRES", C::HIV},
            {K::Text, "Reviewed", "ILHIVREV"},
            {K::Group, "Optional Labs"},
            {K::SubGroup, "HGB Electrophoresis"},
            {K::Date, "Date", "OLHGBDATE"},
            {K::Code, "Result", "OLHGBRES", C::HgbElectrophoresis},
            {K::Text, "Reviewed", "OLHGBREV"},
            {K::SubGroup, "PPD"},
            {K::Date, "Date", "OLPPDDATE"},
            {K::Pick, "Result", "OLPPDRES", C::PositiveNegative},
            {K::Text, "Reviewed", "OLPPDREV"},
            {K::SubGroup, "Chlamydia"},
            {K::Date, "Date", "OLCHLAMYDIADATE"},
            {K::Pick, "Result", "OLCHLAMYDIARES", C::PositiveNegative},
            {K::Text, "Reviewed", "OLCHLAMYDIAREV"},
            {K::SubGroup, "Gonorrhea"},
            {K::Date, "Date", "OLGONORRHEADATE"},
            {K::Pick, "Result", "OLGONORRHEARES", C::PositiveNegative},
            {K::Text, "Reviewed", "OLGONORRHEAREV"},
            {K::SubGroup, "Genetic Screening"},
            {K::Date, "Date", "OLGENETICDATE"},
            {K::Text, "Result", "OLGENETICRES"},
            {K::Text, "Reviewed", "OLGENETICREV"},
            {K::SubGroup, "Other"},
            {K::Date, "Date", "OLOTHERDATE"},
            {K::Text, "Result", "OLOTHERRES"},
            {K::Text, "Reviewed", "OLOTHERREV"},
            {K::Group, "8-18 Week Labs"},
            {K::SubGroup, "Ultrasound"},
            {K::Date, "Date", "W8ULTRASOUNDDATE"},
            {K::Text, "Result", "W8ULTRASOUNDRES"},
            {K::Text, "Reviewed", "W8ULTRASOUNDREV"},
            {K::SubGroup, "MSAFP/Multiple Markers"},
            {K::Date, "Date", "W8MSAFPDATE"},
            {K::Pick, "Result", "W8MSAFPRES", C::NormalAbnormalLower},
            {K::Text, "Reviewed", "W8MSAFPREV"},
            {K::SubGroup, "Amnio/CVS"},
            {K::Date, "Date", "W8AMINIODATE"},
            {K::Text, "Result", "W8AMINIORES"},
            {K::Text, "Reviewed", "W8AMINIOREV"},
            {K::SubGroup, "Karyotype"},
            {K::Date, "Date", "W8KARYOTYPEDATE"},
            {K::Text, "Result", "W8KARYOTYPERESOTHER"},
            {K::Text, "Reviewed", "W8KARYOTYPEREV"},
            {K::SubGroup, "Amniotic Fluid (AFP)"},
            {K::Date, "Date", "W8AMNIOTICDATE"},
            {K::Code, "Result", "W8AMNIOTICRES", C::AmnioticFluid},
            {K::Text, "Reviewed", "W8AMNIOTICREV"},
            {K::Group, "24-28 Week Labs"},
            {K::SubGroup, "HCT/HGB (% then g/dL)"},
            {K::Date, "Date", "W24HCTHGBDATE"},
            {K::Number, "HCT", "W24HCTHGBRESHCT"},
            {K::Number, "HGB", "W24HCTHGBRESHGB"},
            {K::Text, "Reviewed", "W24HCTHGBREV"},
            {K::SubGroup, "Diabetes Screen"},
            {K::Date, "Date", "W24DIABETESDATE"},
            {K::Text, "Result", "W24DIABETESRES"},
            {K::Text, "Reviewed", "W24DIABETESREV"},
            {K::SubGroup, "GTT"},
            {K::Date, "Date", "W24GTTDATE"},
            {K::Text, "FBS", "W24GTTRESFBS"},
            {K::Text, "1 Hour", "W24GTTRES1HOUR"},
            {K::Text, "2 Hour", "W24GTTRES2HOUR"},
            {K::Text, "3 Hour", "W24GTTRES3HOUR"},
            {K::Text, "Reviewed By", "W24GTTREV"},
            {K::SubGroup, "D (Rh) Antibody Screen"},
            {K::Date, "Date", "W24DANTIBODYDATE"},
            {K::Pick, "Result", "W24DANTIBODYRES", C::PositiveNegative},
            {K::Text, "Reviewed", "W24DANTIBODYREV"},
            {K::SubGroup, "Anit-D Immune Globulin (RhIG)"},
            {K::Date, "Date", "W24RHIGDATE"},
            {K::Text, "Result", "W24RHIGRES"},
            {K::Text, "Reviewed", "W24RHIGREV"},
            {K::Group, "32-36 Week Labs"},
            {K::SubGroup, "HCT/HGB (% then g/dL)"},
            {K::Date, "Date", "W32HCTHGBDATE"},
            {K::Number, "HCT", "W32HCTHGBRESHCT"},
            {K::Number, "HGB", "W32HCTHGBRESHGB"},
            {K::Text, "Reviewed", "W32HCTHGBREV"},
            {K::SubGroup, "Ultrasound"},
            {K::Date, "Date", "W32ULTRASOUNDDATE"},
            {K::Text, "Result", "W32ULTRASOUNDRES"},
            {K::Text, "Reviewed", "W32ULTRASOUNDREV"},
            {K::SubGroup, "VDRL"},
            {K::Date, "Date", "W32VDRLDATE"},
            {K::Pick, "Result", "W32VDRLRES", C::PositiveNegative},
            {K::Text, "Reviewed", "W32VDRLREV"},
            {K::SubGroup, "Gonorrhea"},
            {K::Date, "Date", "W32GONORRHEADATE"},
            {K::Pick, "Result", "W32GONORRHEARES", C::PositiveNegative},
            {K::Text, "Reviewed", "W32GONORRHEAREV"},
            {K::SubGroup, "Chlamydia"},
            {K::Date, "Date", "W32CHLAMYDIADATE"},
            {K::Pick, "Result", "W32CHLAMYDIARES", C::PositiveNegative},
            {K::Text, "Reviewed", "W32CHLAMYDIAREV"},
            {K::SubGroup, "Group B Strep"},
            {K::Date, "Date", "W32GROUPBDATE"},
            {K::Pick, "Result", "W32GROUPBRES", C::PositiveNegative},
            {K::Text, "Reviewed", "W32GROUPBREV"},
        });
    Labs->setMinimumHeight(600);
    Grid->addWidget(Labs, 0, 0, 2, 1);
    QGroupBox *Comments = NewPanel(" Comments / Additional Labs", Content);
    NewMemo(QStringLiteral("LABCOMMENTS"), dsrCHPRGNCY4, Comments);
    Comments->layout()->addWidget(NewSignatureLabel(TPregnancySignature::psLabs, Comments));
    Grid->addWidget(Comments, 0, 1);
    Grid->setColumnStretch(0, 3);
    Grid->setColumnStretch(1, 2);
    return Page;
}

// The education rows are generated from a table of topics instead of being written out, since each
// topic has the same two columns. The 33 topics give three rows each and the three trimesters one
// each, 102 rows in all.
QWidget *TfrmPregnancyEditor::BuildEducation() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Education = NewPanel("  Education", Content);
    TRowBinding *Rows = NewRows(QStringLiteral("insEducation"), dsrCHPRGNCY5, Education);
    const struct {
        const char *Trimester;
        std::vector<std::pair<const char *, const char *>> Items;
    } Trimesters[] = {
        {"First Trimester",
         {{"FTHIV", "HIV and other routine prenatal tests"},
          {"FTRISKFACTORS", "Risk factors identified by prenatal history"},
          {"FTCOURSEOFCARE", "Anticipated course of prenatal care"},
          {"FTNUTRITION", "Nutrition and weight gain counseling"},
          {"FTTOXOPLASMOSIS", "Toxoplasmosis precautions (cats/raw meat)"},
          {"FTSEXUALACTIVITY", "Sexual activity"},
          {"FTEXERCISE", "Exercise"},
          {"FTWORKHAZ", "Environmental / work hazards"},
          {"FTTRAVEL", "Travel"},
          {"FTTOBACCO", "Tobacco (ask, advise, assess, assist, and arrange)"},
          {"FTALCOHOL", "Alcohol"},
          {"FTILLICITDRUGS", "Illicit / recreational drugs"},
          {"FTMEDICATIONS", "Use of any medications"},
          {"FTULTRASOUND", "Indications for ultrasound"},
          {"FTDOMESTICVIOLENCE", "Domestic Violence"},
          {"FTSEATBELTUSE", "Seat belt use"},
          {"FTCLASSES", "Childbirth classes / hospital facilities"}}},
        {"Second Trimester",
         {{"STPRETERMLABOR", "Signs and symptoms of preterm labor"},
          {"STABNORMALLABS", "Abnormal lab values"},
          {"STFLUVACCINE", "Influenza vaccine"},
          {"STPEDIATRICIAN", "Selecting a pediatrician"},
          {"STPOSTPARTUM", "Postpartum family planning / tubal sterilization"}}},
        {"Thrid Trimester",
         {{"TTANESTHESIA", "Anesthesia / analgesia plans"},
          {"TTFETALMOVEMENT", "Fetal movement monitoring"},
          {"TTLABORSIGNS", "Labor signs"},
          {"TTVBAC", "VBAC Counseling"},
          {"TTHYPERTENSION", "Signs and symptoms of pregnancy induced hypertension"},
          {"TTPOSTTERM", "Postterm counseling"},
          {"TTCIRCUMCISION", "Circumcision"},
          {"TTBREASTFEEDING", "Breast or bottle feeding"},
          {"TTPOSTDEPR", "Postpartum depression"},
          {"TTNEWBORNCARSEAT", "Newborn car seat"},
          {"TTFAMILYLEAVE", "Family medical leave or disability forms"}}},
    };
    // The columns' names outlive the call: the rows keep them as texts.
    std::vector<QByteArray> Names;
    std::vector<PregnancyRows::TRowDef> Defs;
    // The topics need 17 + 5 + 11 = 33 times two names, so 66. The reserved 80 covers that, and
    // the vector doesn't reallocate while Defs holds pointers into its strings. With more than 40
    // topics the number should grow too.
    Names.reserve(80);
    for (const auto &Trimester : Trimesters) {
        Defs.push_back({K::Group, Trimester.Trimester});
        for (const auto &[Item, Caption] : Trimester.Items) {
            Defs.push_back({K::SubGroup, Caption});
            // The column name is the topic's stem plus a suffix: FTHIV becomes FTHIVDATE for the
            // date and FTHIVNFD for the further discussion. A topic added to the table above needs
            // both columns in CHPRGNCY5.
            Names.push_back(QByteArray(Item) + "DATE");
            Defs.push_back({K::Date, "Date", Names.back().constData()});
            Names.push_back(QByteArray(Item) + "NFD");
            Defs.push_back({K::Text, "Further Discussion", Names.back().constData()});
        }
    }
    // Must be called while Names is still alive, because the definitions point into its strings.
    Rows->Add(Defs);
    Education->setMinimumHeight(600);
    Grid->addWidget(Education, 0, 0, 3, 1);
    QGroupBox *Requests = NewPanel("  Requests / Other Items", Content);
    NewMemo(QStringLiteral("PREGREQUESTS"), dsrCHPRGNCY5, Requests);
    Grid->addWidget(Requests, 0, 1);
    QGroupBox *Consents = NewPanel("Consents", Content);
    NewRows(QStringLiteral("insConsents"), dsrCHPRGNCY5, Consents)
        ->Add({
            {K::Group, "Tubal sterilization consent signed"},
            {K::Date, "Date", "TUBALSTERCONSENTDATE"},
            {K::Text, "Initials", "TUBALSTERCONSENTINIT"},
            {K::Group, "H and P sent to hospital"},
            {K::Date, "Date", "HANDPHOSPITALDATE"},
            {K::Text, "Initials", "HANDPHOSPITALINIT"},
        });
    Grid->addWidget(Consents, 1, 1);
    Grid->setColumnStretch(0, 3);
    Grid->setColumnStretch(1, 2);
    return Page;
}

// The inspectors and the discharge date are stored in CHPRGNCYPOST1, and the interim contacts are
// rows of their own in CHPRGNCYPOSTDTAIL. The signature at the bottom covers both: Lock handles
// the panels and the date, and UpdateGridButtons switches off the contact actions.
QWidget *TfrmPregnancyEditor::BuildPost() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Complications = NewPanel(" Postpartum Complications", Content);
    NewRows(QStringLiteral("insComplications"), dsrCHPRGNCYPOST1, Complications)
        ->Add({
            {K::Check, "None", "COMPNONE"},
            {K::Check, "Hemorrhage", "COMPHEMORRAHAGE"},
            {K::Check, "Infection", "COMPINFECTION"},
            {K::Check, "Hypertension", "COMPHYPERTENSION"},
            {K::Text, "Other", "COMPOTHER"},
        });
    Grid->addWidget(Complications, 0, 0);
    QGroupBox *Immunizations = NewPanel(" Immunizations Given", Content);
    NewRows(QStringLiteral("insImmunizations"), dsrCHPRGNCYPOST1, Immunizations)
        ->Add({
            {K::Check, "Anti-D Immune", "IMMANTID"},
            {K::Check, "Rubella", "IMMRUBELLA"},
            {K::Memo, "Other", "IMMOTHER"},
        });
    Grid->addWidget(Immunizations, 0, 1);
    QGroupBox *Maternal = NewPanel(" Maternal Information", Content);
    NewRows(QStringLiteral("insMaternal"), dsrCHPRGNCYPOST1, Maternal)
        ->Add({
            {K::Text, "HGB/HCT Level", "MIHGBHCTLEVEL"},
            {K::Text, "Medications", "MIMEDICATIONS"},
            {K::Code, "Feeding Method", "MIFEEDINGMETHOD", C::Feeding},
            {K::Pick, "Contraception", "MICONTRACEPTION", C::Contraception},
            {K::Memo, "Studies Pending", "MISTUDIESPENDING"},
        });
    Grid->addWidget(Maternal, 1, 0);
    QGroupBox *FollowUp = NewPanel(" Follow-Up Appointment", Content);
    NewRows(QStringLiteral("insFollowUp"), dsrCHPRGNCYPOST1, FollowUp)
        ->Add({
            {K::Date, "Date", "FUDATE"},
            {K::Pick, "Location", "FULOCATION"},
            {K::Memo, "Other", "FUOTHER"},
        });
    Grid->addWidget(FollowUp, 1, 1);
    QGroupBox *Neonatal = NewPanel(" Neonatal Information", Content);
    NewRows(QStringLiteral("insNeonatal"), dsrCHPRGNCYPOST1, Neonatal)
        ->Add({
            {K::Check, "Circumcision", "NEOCIRCUMSIZED"},
            {K::Code, "Disposition", "NEODISPOSITION", C::Disposition},
            {K::Memo, "Complications", "NEOCOMPLICATIONS"},
        });
    Grid->addWidget(Neonatal, 2, 0);
    QGroupBox *Secondary = NewPanel(" Secondary Diagnosis / Pre-existing Cond.", Content);
    NewRows(QStringLiteral("insSecondaryDiagnosis"), dsrCHPRGNCYPOST1, Secondary)
        ->Add({
            {K::Check, "Asthma", "SECDIAGASTHMA"},
            {K::Check, "Diabetes", "SECDIAGDIABETES"},
            {K::Check, "Hypertension", "SECDIAGHYPERTENSION"},
            {K::Text, "Other", "SECDIAGOTHER"},
        });
    Grid->addWidget(Secondary, 2, 1);

    auto *Discharge = new QWidget(Content);
    auto *DischargeLayout = new QHBoxLayout(Discharge);
    DischargeLayout->setContentsMargins(0, 0, 0, 0);
    DischargeLayout->addWidget(new QLabel(PeText("Discharge Date"), Discharge));
    // Kept as a member because it is neither an inspector row nor a memo, so Lock can't find it by
    // name and disables it directly.
    dtpDischargeDate = new TKelDBDatePicker(this);
    dtpDischargeDate->SetName(QStringLiteral("dtpDischargeDate"));
    dtpDischargeDate->setParent(Discharge);
    dtpDischargeDate->SetDataSource(dsrCHPRGNCYPOST1);
    dtpDischargeDate->SetDataField(QStringLiteral("DISCHARGEDATE"));
    DischargeLayout->addWidget(dtpDischargeDate);
    DischargeLayout->addStretch(1);
    DischargeLayout->addWidget(
        new QLabel(PeText("Information about delivery is on the \"Delivery\" tab"), Discharge));
    Grid->addWidget(Discharge, 3, 0, 1, 2);

    auto *Contacts = new QGroupBox(PeText("  Interim Contact"), Content);
    auto *ContactsLayout = new QVBoxLayout(Contacts);
    QToolBar *Bar = NewToolBar("tbrContacts", Contacts);
    actContactAdd = NewAction(Bar, "actContactAdd", "Add", [this] { AddContact(); });
    actContactEdit = NewAction(Bar, "actContactEdit", "Edit", [this] { EditContact(); });
    actContactDelete = NewAction(Bar, "actContactDelete", "Delete", [this] { DeleteContact(); });
    ContactsLayout->addWidget(Bar);
    grdContacts = new TdxDBGrid(this);
    grdContacts->setObjectName(QStringLiteral("grdContacts"));
    grdContacts->setParent(Contacts);
    grdContacts->SetKeyFieldName(QStringLiteral("PREGNANCYPOSTDETAILID"));
    grdContacts->SetOption(TDBGridOption::gopEditing, false);
    grdContacts->SetOption(TDBGridOption::gopRowSelect, true);
    grdContacts->SetOption(TDBGridOption::gopColumnSorting, true);
    TDBGridColumn *DateColumn = grdContacts->CreateColumn(QStringLiteral("CONTACTDATE"));
    DateColumn->SetName(QStringLiteral("CONTACTDATE"));
    DateColumn->SetCaption(PeText("Date"));
    DateColumn->SetSortOrder(TDBGridSortOrder::gsoAscending);
    TDBGridColumn *CommentsColumn = grdContacts->CreateColumn(QStringLiteral("CONTACTCOMMENTS"));
    CommentsColumn->SetName(QStringLiteral("CONTACTCOMMENTS"));
    CommentsColumn->SetCaption(PeText("Comments"));
    CommentsColumn->SetWidth(360);
    grdContacts->SetDataSource(dsrCHPRGNCYPOSTDTAIL);
    // A double click on a contact skips the Edit action, so EditContact checks for itself that the
    // action is enabled. Without that check a contact could still be opened after signing.
    grdContacts->OnDblClick = [this](TObject *) { EditContact(); };
    auto *Popup = new QMenu(grdContacts);
    Popup->addActions({actContactAdd, actContactEdit, actContactDelete});
    grdContacts->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdContacts, &QWidget::customContextMenuRequested, grdContacts,
                     [this, Popup](QPoint At) { Popup->popup(grdContacts->mapToGlobal(At)); });
    grdContacts->setMinimumHeight(140);
    ContactsLayout->addWidget(grdContacts);
    Grid->addWidget(Contacts, 4, 0, 1, 2);
    Grid->addWidget(NewSignatureLabel(TPregnancySignature::psPostpartum1, Content), 5, 0, 1, 2);
    return Page;
}

// The visit, the exam and the recommendations are stored in CHPRGNCYPOST2 and signed together,
// separately from the first postpartum page. The exam uses column names such as PEBPSYS and
// PEBREASTS that also occur in CHPRGNCY2; the data source given to NewRows decides which table is
// meant.
QWidget *TfrmPregnancyEditor::BuildPostCont() {
    QWidget *Content;
    QGridLayout *Grid;
    QWidget *Page = NewPage(Content, Grid);
    QGroupBox *Visit = NewPanel(" Postpartum Visit", Content);
    NewRows(QStringLiteral("insPostpartumVisit"), dsrCHPRGNCYPOST2, Visit)
        ->Add({
            {K::Date, "Visit Date", "POSTPARTUMVISITDATE"},
            {K::Code, "Feeding Method", "FEEDINGMETHOD", C::Feeding},
            {K::Text, "Studies Requested", "LABSTUDIES"},
            {K::Date, "Last Pap Test", "LASTPAPTESTDATE"},
            {K::Memo, "Interim History", "INTERIMHISTORY"},
            {K::Text, "Allergies", "ALLERGIES"},
            {K::Text, "Medications", "MEDICATIONS"},
            {K::Check, "Dispensed", "MEDICATIONSDISPENSED"},
            {K::Pick, "HGB/HCT", "HGBHCT", C::HgbHct},
            {K::Pick, "Contraception", "CONTRACEPTION", C::ContraceptionWithBlank},
            {K::Pick, "Depression Screen", "DEPRESSIONSCREENING", C::YesNo},
            {K::Pick, "Partner Violence Screen", "VIOLENCESCREENING", C::YesNo},
            {K::Date, "Return Visit", "RETURNVISITDATE"},
            {K::Memo, "Referrals", "REFERRALS"},
            {K::Pick, "Examined By", "EXAMINEDBY"},
        });
    Visit->setMinimumHeight(420);
    Grid->addWidget(Visit, 0, 0, 2, 1);
    QGroupBox *Exam = NewPanel(" Postpartum Physical Exam (leave blank for Normal)", Content);
    NewRows(QStringLiteral("insPostpartumExam"), dsrCHPRGNCYPOST2, Exam)
        ->Add({
            {K::Number, "BP Systolic", "PEBPSYS"},
            {K::Number, "BP Diastolic", "PEBPDIA"},
            {K::Number, "Weight", "PEWEIGHT"},
            {K::Text, "Abdomen", "PEABDOMEN"},
            {K::Text, "Breasts", "PEBREASTS"},
            {K::Text, "Ext Genitals", "PEEXTERNALGENITALS"},
            {K::Text, "Vagina", "PEVAGINA"},
            {K::Text, "Cervix", "PECERVIX"},
            {K::Text, "Uterus", "PEUTERUS"},
            {K::Text, "Adnexa", "PEADNEXA"},
            {K::Text, "Rectal", "PERECTAL"},
            {K::Check, "Pap Test", "PEPAPTEST"},
        });
    Exam->setMinimumHeight(240);
    Grid->addWidget(Exam, 0, 1);
    QGroupBox *Care = NewPanel(" Interval Care Recommendations", Content);
    Care->layout()->addWidget(new QLabel(PeText("For General Health Promotion"), Care));
    NewMemo(QStringLiteral("ICGENERALHEALTH"), dsrCHPRGNCYPOST2, Care);
    Care->layout()->addWidget(new QLabel(PeText("For Reproductive Health Promotion"), Care));
    NewMemo(QStringLiteral("ICREPRODUCTIVEHEALTH"), dsrCHPRGNCYPOST2, Care);
    Grid->addWidget(Care, 1, 1);
    QGroupBox *Comments = NewPanel(" Comments", Content);
    NewMemo(QStringLiteral("MISCCOMMENTS"), dsrCHPRGNCYPOST2, Comments);
    Grid->addWidget(Comments, 2, 0, 1, 2);
    Grid->addWidget(NewSignatureLabel(TPregnancySignature::psPostpartum2, Content), 3, 0, 1, 2);
    return Page;
}

// -- opening and saving

void TfrmPregnancyEditor::NewRecord() {
    // The key's kind comes from the service's layout: read once with no pregnancy.
    if (!tblMain->Active()) {
        // The constructor added this parameter, so the lookup finds it. The block is skipped when
        // the table is already open, as its layout is then known.
        tblMain->Params().FindParam(PregnancyKey)->SetValue(Variant(QString()));
        tblMain->Open();
    }
    TfrmKelvaEditorDA::NewRecord();
}

// Loads the whole window for the current key, in an order that matters. The base class opens the
// main table, the nine others follow with the same key, and field properties are set while nothing
// is shown yet. Then come the defaults or stored values, the visible tabs and the missing section
// rows. The controls are refreshed last, when the rows they show exist.
void TfrmPregnancyEditor::OpenDatasets() {
    TfrmKelvaEditorDA::OpenDatasets();
    // Read right after the base call, while the state of the main table still tells a new
    // pregnancy from a stored one. The answer decides the defaults, the date first seen and
    // whether the window starts out modified.
    const bool Adding = tblMain->State() == TDataSetState::dsInsert;
    const QString Key = PKValue();
    for (TDAMemDataTable *Table :
         {tblCHPRGNCY1, tblCHPRGNCY2, tblCHPRGNCY3, tblCHPRGNCY4, tblCHPRGNCY5, tblCHPRGNCYDTAIL,
          tblCHPRGNCYPOST1, tblCHPRGNCYPOST2, tblCHPRGNCYPOSTDTAIL}) {
        // Closed first so that a window that is used again drops the rows of the previous key. The
        // parameter has to be set before Open, which fetches by it.
        Table->Close();
        Table->Params().FindParam(PregnancyKey)->SetValue(Variant(Key));
        Table->Open();
    }
    // The grids' rows are changed by key; the progress editor fills in the provider's name.
    for (auto [Table, KeyName] : {std::pair{tblCHPRGNCYDTAIL, "PREGNANCYDETAILID"},
                                  std::pair{tblCHPRGNCYPOSTDTAIL, "PREGNANCYPOSTDETAILID"}})
        if (TField *KeyField = Table->FindField(QLatin1String(KeyName)))
            KeyField->SetProviderFlags(KeyField->ProviderFlags() |
                                       ProviderFlag(TProviderFlag::pfInKey));
    if (TField *Name = tblCHPRGNCYDTAIL->FindField(QStringLiteral("FULLNAME")))
        Name->SetReadOnly(false);
    // Affects the display, not the stored number: 39 weeks show as 39.0 and a weight of 7.5 as
    // 7.50. A column that is missing or not numeric fails the cast and keeps its own format.
    for (const auto &[Name, Format] :
         {std::pair{"GAWEEKS", "0.0"}, std::pair{"BIRTHWEIGHT", "0.00"}})
        if (auto *Field = dynamic_cast<TNumericField *>(tblMain->FindField(QLatin1String(Name))))
            Field->SetDisplayFormat(QLatin1String(Format));
    for (const char *Name : {"ILHCTHGBRESHCT", "ILHCTHGBRESHGB", "W24HCTHGBRESHCT",
                             "W24HCTHGBRESHGB", "W32HCTHGBRESHCT", "W32HCTHGBRESHGB"})
        if (auto *Field =
                dynamic_cast<TNumericField *>(tblCHPRGNCY4->FindField(QLatin1String(Name))))
            Field->SetDisplayFormat(QStringLiteral("0.0"));
    const QString DateFormat = QStringLiteral("mm/dd/yyyy");
    for (auto [Table, Name] : {std::pair{tblCHPRGNCYDTAIL, "RECORDDATE"},
                               std::pair{tblCHPRGNCYPOSTDTAIL, "CONTACTDATE"}})
        if (auto *Field = dynamic_cast<TDateTimeField *>(Table->FindField(QLatin1String(Name))))
            Field->SetDisplayFormat(DateFormat);

    if (Adding) {
        const auto Field = [this](const char *Name) {
            return tblMain->FieldByName(QLatin1String(Name));
        };
        // The patient comes from Add; the row can't get it from anywhere else here. The three
        // flags are written out as T or F so that a new record has no null flags.
        Field("PATIENTID")->SetAsInteger(FPatientID);
        Field("PASTINFOONLY")->SetAsString(FPastOnly ? FlagTrue : FlagFalse);
        Field("RECORDDELETED")->SetAsString(FlagFalse);
        Field("DISCHARGED")->SetAsString(FlagFalse);
    } else {
        // For a stored pregnancy the record decides, replacing whatever FPastOnly held before.
        // ApplyPastOnly depends on this and so comes after both branches.
        FPastOnly = FieldText(tblMain, QStringLiteral("PASTINFOONLY")) == FlagTrue;
        fraProvider->SetKeyValue(tblMain->FieldByName(QStringLiteral("DOCTORID"))->Value());
        fraLocation->SetKeyValue(tblMain->FieldByName(QStringLiteral("LOCATIONID"))->Value());
    }
    ApplyPastOnly();
    // Every section has its row, made here for a new pregnancy and for one stored without it.
    for (TDAMemDataTable *Table : {tblCHPRGNCY1, tblCHPRGNCY2, tblCHPRGNCY3, tblCHPRGNCY4,
                                   tblCHPRGNCY5, tblCHPRGNCYPOST1, tblCHPRGNCYPOST2})
        if (Table->IsEmpty()) {
            // The row is posted at once with the pregnancy's key, so the bound controls have a
            // record to edit. The two grid tables aren't in this list, as having no visits or
            // contacts is a normal state for them.
            Table->Append();
            Table->FieldByName(PregnancyKey)->SetAsString(Key);
            // Today's date is filled in for a new pregnancy only. A stored pregnancy that lacked
            // this row gets an empty date, since today would be a false statement about when the
            // patient was first seen.
            if (Table == tblCHPRGNCY1 && Adding)
                Table->FieldByName(QStringLiteral("DATEFIRSTSEEN"))->SetAsDateTime(Date());
            Table->Post();
        }
    if (!tblCHPRGNCYDTAIL->IsEmpty())
        grdProgress->GotoFirst();
    if (!tblCHPRGNCYPOSTDTAIL->IsEmpty())
        grdContacts->GotoFirst();
    // Comes after the rows above have been added, so that the inspectors read the final records
    // and not the empty tables.
    for (const auto &Rows : FRows)
        Rows->Refresh();
    FillNamePicks();
    RefreshSignatures();
    UpdateMoveButtons();
    // Has to be the last step. Opening the tables and adding section rows go through the state
    // handlers that mark the window modified, and this sets the mark to what the user should see:
    // a stored pregnancy opens unmodified, a new one counts as modified from the start.
    SetModified(Adding);
}

// Hides eight of the nine tabs for a past pregnancy and leaves Delivery. The call works in both
// directions, so it also shows them again. Hidden pages stay in place with their index and their
// bindings, and their tables are still opened and saved.
void TfrmPregnancyEditor::ApplyPastOnly() {
    for (QWidget *Tab : {tabMedHx, tabScreen, tabLabs, tabEducation, tabProgress, tabProblems,
                         tabPost, tabPostCont})
        pgcMain->setTabVisible(pgcMain->indexOf(Tab), !FPastOnly);
    grpPregnancyInfo->setVisible(!FPastOnly);
}

void TfrmPregnancyEditor::SaveChanges() {
    // Text still being typed in a cell isn't in its table yet. It is posted here first, because
    // otherwise the tables would be saved without the last entry.
    for (const auto &Rows : FRows)
        if (Rows->Inspector()->Editing())
            Rows->Inspector()->PostEditor();
    TfrmKelvaEditorDA::SaveChanges();
    // A table takes part in the save only if it is listed here. The pregnancy comes first, ahead
    // of the rows that refer to it.
    const std::vector<TDADataTable *> Tables{
        tblMain,      tblCHPRGNCY1,     tblCHPRGNCY2,     tblCHPRGNCY3,     tblCHPRGNCY4,
        tblCHPRGNCY5, tblCHPRGNCYDTAIL, tblCHPRGNCYPOST1, tblCHPRGNCYPOST2, tblCHPRGNCYPOSTDTAIL};
    // A row that is still being edited or inserted has to be posted before the updates are sent.
    // Tables at rest are left alone.
    for (TDADataTable *Table : Tables)
        if (Table->Editing())
            Table->Post();
    // One call: the sections, visits and contacts travel with the pregnancy.
    rdaMain->ApplyUpdates(Tables);
}

// -- signatures

bool TfrmPregnancyEditor::Signed(TPregnancySignature Section) const {
    // Returns what RefreshSignatures last worked out; it doesn't read the table. After a change to
    // a signature column that method has to run before the answer is right.
    return FSigned[int(Section)];
}

namespace {

// Maps a section to the table that holds its signature columns. Screening and exam lead to the
// same table, and SignatureSections then tells their columns apart. The final return covers a
// value outside the enum.
TDataSet *SectionTable(const TfrmPregnancyEditor &Editor, TPregnancySignature Section) {
    switch (Section) {
    case TPregnancySignature::psLabs:
        return Editor.tblCHPRGNCY4;
    case TPregnancySignature::psScreening:
    case TPregnancySignature::psExam:
        return Editor.tblCHPRGNCY2;
    case TPregnancySignature::psPostpartum1:
        return Editor.tblCHPRGNCYPOST1;
    case TPregnancySignature::psPostpartum2:
        return Editor.tblCHPRGNCYPOST2;
    }
    return nullptr;
}

QString SignerText(int UserID, TDateTime When) {
    TdatUserData Users;
    // A user who can no longer be looked up gives an empty text, not an error. RefreshSignatures
    // still treats the section as signed and merely has no name to show.
    if (!Users.LookupUser(UserID))
        return QString();
    const auto Column = [&Users](const char *Name) {
        return Users.qryUser->FieldByName(QLatin1String(Name))->AsString();
    };
    return ZOLTLib::BuildName(Column("FirstName"), Column("MiddleName"), Column("LastName"),
                              QString()) +
           QStringLiteral(" - ") + FormatDateTime(QStringLiteral("mm/dd/yyyy hh:mm AM/PM"), When);
}

} // namespace

// Brings labels, cached states and locks in line with the signature columns, for five sections;
// the count has to match the enum, the labels and SignatureSections. It runs after loading and
// after signing. A label shows the signer and time, nothing if the signer is unknown, or an
// invitation to click if the section is open.
void TfrmPregnancyEditor::RefreshSignatures() {
    for (int I = 0; I < 5; ++I) {
        const auto Section = TPregnancySignature(I);
        const TSignatureSection &Columns = SignatureSections[I];
        TDataSet *Table = SectionTable(*this, Section);
        TField *User =
            Table->Active() ? Table->FindField(QLatin1String(Columns.UserField)) : nullptr;
        // Null, a missing column and a closed table all become 0 and so count as unsigned.
        const int UserID = User && !User->IsNull() ? User->AsInteger() : 0;
        FSigned[I] = UserID > 0;
        QLabel *Label = lblSignatures[I];
        const QString Signer =
            FSigned[I]
                ? SignerText(UserID,
                             Table->FieldByName(QLatin1String(Columns.TimeField))->AsDateTime())
                : QString();
        if (!Signer.isEmpty()) {
            Label->setText(Signer);
            Label->setStyleSheet(QString());
            Label->setCursor(Qt::ArrowCursor);
        } else if (FSigned[I]) {
            // Signed by a user who wasn't found. The label stays blank and doesn't invite a click,
            // because the section is locked all the same.
            Label->setText(QString());
            Label->setCursor(Qt::ArrowCursor);
        } else {
            Label->setText(PeText("Not signed - click here to sign"));
            Label->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
            Label->setCursor(Qt::PointingHandCursor);
        }
        // Called for open sections as well as signed ones. If the window loads another pregnancy,
        // this is what unlocks the controls that the previous one had locked.
        Lock(Section, FSigned[I]);
    }
    // The contact actions depend on the first postpartum signature, so they are worked out once
    // the loop has settled it.
    UpdateGridButtons();
}

// Switches the controls of one section between editable and read-only, finding them by the names
// given while the pages were built. A name that isn't found is skipped without notice, so a panel
// or memo added to a signed section must also be added here or it stays editable after signing.
void TfrmPregnancyEditor::Lock(TPregnancySignature Section, bool Locked) {
    const auto LockRows = [this, Locked](std::initializer_list<const char *> Names) {
        for (const char *Name : Names)
            if (TRowBinding *Found = Rows(QLatin1String(Name)))
                Found->SetLocked(Locked);
    };
    const auto LockMemos = [this, Locked](std::initializer_list<const char *> Fields) {
        for (const char *Field : Fields)
            if (QPlainTextEdit *Found = Memo(QLatin1String(Field)))
                Found->setReadOnly(Locked);
    };
    switch (Section) {
    case TPregnancySignature::psLabs:
        LockRows({"insLabs"});
        LockMemos({"LABCOMMENTS"});
        break;
    case TPregnancySignature::psScreening:
        LockRows({"insGeneticScreening", "insInfectionHistory"});
        LockMemos({"GSCOMMENTS", "IHCOMMENTS"});
        break;
    case TPregnancySignature::psExam:
        LockRows({"insPhysicalExam"});
        LockMemos({"PECOMMENTS"});
        break;
    // Reaches beyond its own tab: the two delivery panels on the first page are locked as well.
    // The interim contacts belong to this section too, but UpdateGridButtons takes care of those.
    case TPregnancySignature::psPostpartum1: {
        dtpDischargeDate->setEnabled(!Locked);
        LockRows({"insComplications", "insImmunizations", "insSecondaryDiagnosis", "insMaternal",
                  "insNeonatal", "insFollowUp", "insDelivery", "insPostDelivery"});
        // The titles are rebuilt from the plain caption on each call, so the mark doesn't pile up
        // when the method runs again, and unlocking removes it. Locked, the first one reads "
        // Delivery Information (signed)".
        const QString SignedText = Locked ? QStringLiteral(" ") + PeText("(signed)") : QString();
        grpDelivery->setTitle(PeText("  Delivery Information") + SignedText);
        grpPostDelivery->setTitle(PeText("Postpartum Form Delivery Information") + SignedText);
        break;
    }
    case TPregnancySignature::psPostpartum2:
        LockRows({"insPostpartumVisit", "insPostpartumExam"});
        LockMemos({"ICGENERALHEALTH", "ICREPRODUCTIVEHEALTH", "MISCCOMMENTS"});
        break;
    }
}

void TfrmPregnancyEditor::SignSection(TPregnancySignature Section) {
    // The label keeps its click handler after signing and changes just its text and cursor.
    // Without this test a second click would replace the signer and time.
    if (Signed(Section))
        return;
    const TSignatureSection &Columns = SignatureSections[int(Section)];
    if (!Ask(PeText(Columns.Question)))
        return;
    TDataSet *Table = SectionTable(*this, Section);
    // Only a row at rest needs to be put into edit state. If the user is already changing it, the
    // signature joins the pending changes.
    if (Table->State() == TDataSetState::dsBrowse)
        Table->Edit();
    Table->FieldByName(QLatin1String(Columns.UserField))->SetAsInteger(LoggedInUserID());
    Table->FieldByName(QLatin1String(Columns.TimeField))->SetAsDateTime(Now());
    // Posts the signature along with other pending changes of the same row, to the local table.
    // The server receives it with the next SaveChanges. RefreshSignatures must follow the post, as
    // it is what locks the section.
    Table->Post();
    RefreshSignatures();
}

// -- grids

void TfrmPregnancyEditor::UpdateGridButtons() {
    // Data change handlers are attached before the pages are built, so this can be called while
    // the actions are still null.
    if (!actProgressEdit)
        return;
    const bool Visits = tblCHPRGNCYDTAIL->Active() && !tblCHPRGNCYDTAIL->IsEmpty();
    actProgressEdit->setEnabled(Visits);
    actProgressDelete->setEnabled(Visits);
    // Contacts can be added, edited and deleted until postpartum part 1 is signed. Edit and Delete
    // also need a row: with no contacts and no signature, Add alone is enabled. Progress visits
    // have no signature, so there the presence of a row decides.
    const bool Open = !Signed(TPregnancySignature::psPostpartum1);
    const bool Contacts = tblCHPRGNCYPOSTDTAIL->Active() && !tblCHPRGNCYPOSTDTAIL->IsEmpty();
    actContactAdd->setEnabled(Open);
    actContactEdit->setEnabled(Contacts && Open);
    actContactDelete->setEnabled(Contacts && Open);
}

// For changes made through the grids. The number of rows may have changed as well, so the buttons
// are worked out again at the same time.
void TfrmPregnancyEditor::MarkModified() {
    SetModified(true);
    UpdateGridButtons();
}

void TfrmPregnancyEditor::AddProgress() {
    if (!actProgressAdd->isEnabled())
        return;
    TField *Final = tblCHPRGNCY3->FieldByName(QStringLiteral("EUFINALEDD"));
    // A missing final due date is passed as 0, since a TDateTime has no null. The value is read
    // from the local table, so a date entered but not yet saved to the server is already used.
    const TDateTime FinalEDD = Final->IsNull() ? TDateTime(0) : Final->AsDateTime();
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPregnancyProgressEditor>(&Application());
    if (Editor->Add(PKValue(), tblCHPRGNCYDTAIL, FinalEDD, this))
        MarkModified();
}

void TfrmPregnancyEditor::EditProgress() {
    // Double clicks come here without passing through the action, and the grid may be empty. The
    // disabled action stands for "no row to edit".
    if (!actProgressEdit->isEnabled())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPregnancyProgressEditor>(&Application());
    if (Editor->Edit(tblCHPRGNCYDTAIL, this))
        MarkModified();
}

void TfrmPregnancyEditor::DeleteProgress() {
    if (!actProgressDelete->isEnabled() ||
        !Ask(PeText("Are you sure you want to delete this progress record?")))
        return;
    // Removes the row from the local table. The server hears of it when SaveChanges applies the
    // updates of that table, so the window has to be marked as modified.
    tblCHPRGNCYDTAIL->Delete();
    MarkModified();
}

void TfrmPregnancyEditor::AddContact() {
    if (!actContactAdd->isEnabled())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPregnancyInterimContactEditor>(&Application());
    if (Editor->Add(PKValue(), tblCHPRGNCYPOSTDTAIL, this))
        MarkModified();
}

void TfrmPregnancyEditor::EditContact() {
    if (!actContactEdit->isEnabled())
        return;
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmPregnancyInterimContactEditor>(&Application());
    // The contact is named by its own key as well as by the pregnancy's, both read from the
    // current row and record. A true result is what marks the window as modified.
    if (Editor->Edit(PKValue(),
                     FieldText(tblCHPRGNCYPOSTDTAIL, QStringLiteral("PREGNANCYPOSTDETAILID")),
                     tblCHPRGNCYPOSTDTAIL, this))
        MarkModified();
}

void TfrmPregnancyEditor::DeleteContact() {
    if (!actContactDelete->isEnabled() ||
        !Ask(PeText("Are you sure you want to delete this interim contact record?")))
        return;
    tblCHPRGNCYPOSTDTAIL->Delete();
    MarkModified();
}

// -- problems and medications

namespace {

// Checks the columns Prefix1 to Prefix6. With "MED" that means MED1 to MED6, the names; the start
// and end dates aren't looked at. The pull commands use it to ask before overwriting, and stay
// silent when the slots are empty.
bool AnySlotFilled(TDataSet *Table, const char *Prefix) {
    for (int Slot = 1; Slot <= 6; ++Slot)
        if (!FieldText(Table, QLatin1String(Prefix) + QString::number(Slot)).isEmpty())
            return true;
    return false;
}

void FillSlots(TDataSet *Table, const char *Prefix, const QStringList &Names) {
    if (Table->State() == TDataSetState::dsBrowse)
        Table->Edit();
    // Slots count from 1 and the list from 0, hence Names[Slot - 1]. The two bounds keep the loop
    // inside both the six columns and a shorter list.
    for (int Slot = 1; Slot <= 6 && Slot <= Names.size(); ++Slot)
        Table->FieldByName(QLatin1String(Prefix) + QString::number(Slot))
            ->SetAsString(Names[Slot - 1]);
    Table->Post();
}

} // namespace

// Copies the names of the patient's active problems into the slots. Asking comes before the
// lookups, and the table isn't touched until FillSlots, so a refusal or a patient without active
// problems leaves the slots as they were.
void TfrmPregnancyEditor::PullProblems() {
    if (AnySlotFilled(tblCHPRGNCY3, "PROBLEM") &&
        !Ask(PeText("This will overwrite the contents of the problem fields.  Are you sure you "
                    "want to do this?")))
        return;
    TdatEncounterData Encounters;
    if (!Encounters.LookupProblemsByActive(FieldText(tblMain, QStringLiteral("PATIENTID")).toInt(),
                                           QString())) {
        Inform(PeText("There are no active problems for this patient."));
        return;
    }
    TdatDiagnosisData Diagnoses;
    QStringList Names;
    TDataSet *Problems = Encounters.qryProblemsByActive;
    // Stops at six names found, not at six rows read. With eight active problems of which the
    // third has no diagnosis, the slots receive numbers 1, 2, 4, 5, 6 and 7, with no gap.
    for (; !Problems->Eof() && Names.size() < 6; Problems->Next())
        // A problem whose diagnosis is gone takes no slot.
        if (Diagnoses.LookupDiagnosis(
                Problems->FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger()))
            Names << Diagnoses.qryDiagCode->FieldByName(QStringLiteral("DiagnosisCodeName"))
                         ->AsString();
    FillSlots(tblCHPRGNCY3, "PROBLEM", Names);
}

// Works like PullProblems but takes trade names for the medication slots. It writes the name
// columns; the start and end dates aren't part of what is pulled.
void TfrmPregnancyEditor::PullMedications() {
    if (AnySlotFilled(tblCHPRGNCY3, "MED") &&
        !Ask(PeText("This will overwrite the contents of the medication fields.  Are you sure "
                    "you want to do this?")))
        return;
    TdatEncounterData Encounters;
    if (!Encounters.LookupMedsByActive(FieldText(tblMain, QStringLiteral("PATIENTID")).toInt(),
                                       QString())) {
        Inform(PeText("There are no active medications for this patient."));
        return;
    }
    TdatMedicationData Drugs;
    QStringList Names;
    TDataSet *Meds = Encounters.qryMedsByActive;
    // The same limit as for problems: a medication whose drug isn't found is left out and the next
    // one takes its slot.
    for (; !Meds->Eof() && Names.size() < 6; Meds->Next())
        if (Drugs.LookupDrug(Meds->FieldByName(QStringLiteral("DRUGID"))->AsString()))
            Names << Drugs.TradeName();
    FillSlots(tblCHPRGNCY3, "MED", Names);
}

// Gives the slot number, 1 to 6, that the focused row belongs to, or 0 without a focus. It is the
// link between a row on the screen and the numbered columns in the table.
int TfrmPregnancyEditor::FocusedSlot(TInspector *Inspector) const {
    TInspectorRow *Row = Inspector->FocusedRow();
    if (!Row)
        return 0;
    // A name or date of a medication sits below its group, and the group's position is what
    // counts. With the focus on the End row of the third medication the climb ends at the group
    // with index 2, which gives slot 3. Problem rows have no parent and skip the loop.
    while (Row->ParentRow())
        Row = Row->ParentRow();
    return Row->Index() + 1;
}

void TfrmPregnancyEditor::UpdateMoveButtons() {
    // Guards against calls made before the actions have been created.
    if (!actProblemUp)
        return;
    const int Problem = FocusedSlot(insProblems);
    // Slot 1 can't go up and slot 6 can't go down. With no focus the slot is 0, which fails both
    // tests and disables both buttons.
    actProblemUp->setEnabled(Problem > 1);
    actProblemDown->setEnabled(Problem >= 1 && Problem < 6);
    const int Med = FocusedSlot(insMeds);
    actMedUp->setEnabled(Med > 1);
    actMedDown->setEnabled(Med >= 1 && Med < 6);
}

namespace {

// Swaps two columns of the current row, which must already be in edit or insert state. The first
// value is saved before it is overwritten. Variants carry it without conversion, so the same code
// serves texts and dates.
void Exchange(TDataSet *Table, const QString &First, const QString &Second) {
    TField *A = Table->FieldByName(First);
    TField *B = Table->FieldByName(Second);
    const Variant Value = A->Value();
    A->SetValue(B->Value());
    B->SetValue(Value);
}

} // namespace

// Swaps the focused problem with its neighbour; Direction is -1 for up and 1 for down. With slot 2
// and -1, PROBLEM2 and PROBLEM1 trade values and the focus goes to row 0. The method repeats the
// range test itself, so a call beyond either end does nothing.
void TfrmPregnancyEditor::MoveProblem(int Direction) {
    const int Slot = FocusedSlot(insProblems);
    const int Other = Slot + Direction;
    if (Slot < 1 || Other < 1 || Other > 6)
        return;
    // A value being typed belongs to the slot it was typed in. It has to reach the table before
    // the swap, or it would be missing from the values that move.
    if (insProblems->Editing())
        insProblems->PostEditor();
    // Holds back the inspector while the two columns change one after the other, so the half-done
    // swap isn't shown.
    insProblems->BeginUpdate();
    if (tblCHPRGNCY3->State() == TDataSetState::dsBrowse)
        tblCHPRGNCY3->Edit();
    Exchange(tblCHPRGNCY3, QStringLiteral("PROBLEM%1").arg(Slot),
             QStringLiteral("PROBLEM%1").arg(Other));
    tblCHPRGNCY3->Post();
    insProblems->EndUpdate();
    // The focus follows the text to its new slot, so pressing the same button again moves the same
    // problem further. Rows count from 0, hence Other - 1.
    insProblems->SetFocusedRow(insProblems->Items(Other - 1));
    UpdateMoveButtons();
}

void TfrmPregnancyEditor::MoveMedication(int Direction) {
    const int Slot = FocusedSlot(insMeds);
    const int Other = Slot + Direction;
    if (Slot < 1 || Other < 1 || Other > 6)
        return;
    if (insMeds->Editing())
        insMeds->PostEditor();
    insMeds->BeginUpdate();
    if (tblCHPRGNCY3->State() == TDataSetState::dsBrowse)
        tblCHPRGNCY3->Edit();
    // The three columns of a slot move together, since a name separated from its dates would
    // describe a different medication. Moving slot 3 down swaps MED3 with MED4, MEDSTART3 with
    // MEDSTART4 and MEDEND3 with MEDEND4, all in one edit.
    for (const char *Column : {"MED", "MEDSTART", "MEDEND"})
        Exchange(tblCHPRGNCY3, QLatin1String(Column) + QString::number(Slot),
                 QLatin1String(Column) + QString::number(Other));
    tblCHPRGNCY3->Post();
    insMeds->EndUpdate();
    // Lands on the group row of the new slot, even if the focus was on one of its dates before.
    // FocusedSlot gives the same slot number for either.
    insMeds->SetFocusedRow(insMeds->Items(Other - 1));
    UpdateMoveButtons();
}

namespace {

// Registers the editor under its data ID while the program loads; the object has no other use. It
// relies on PregnanciesDataID being initialised already, which holds because that constant is
// defined earlier in the same source file.
const TZOLTEditorRegistrar PregnancyEditorRegistrar(PregnanciesDataID,
                                                    EditorClassOf<TfrmPregnancyEditor>());

} // namespace

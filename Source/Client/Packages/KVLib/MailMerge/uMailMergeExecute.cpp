/*
 * Runs a mail merge as a two-step window followed by a finish dialog. SetMailMergeID reads the
 * template row, finds its merge type and builds the criteria panels. The panels share one
 * parameter list; when a parameter changes, the panels are told and RenderMerge loads the document
 * afresh and fills it with new values. A single merge then opens the document for editing, while a
 * multi-record merge goes straight to Finish. The finish dialog executes the selected panels, once
 * or once per record, and closes the window when the user confirms being done.
 */
#include "uMailMergeExecute.h"

#include "uMailMergeCriteriaPanels.h"
#include "uMailMergeManager.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFrame.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTObjectFrame.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "KelButton.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmMailMergeExecuteForm, TfrmZOLTDBForm)
KV_DEFINE_CLASS(TfrmMailMergeExecuteFinish, TfrmZOLTChoice)

namespace {

QString MMExText(const char *Source) {
    return QCoreApplication::translate("uMailMergeExecute", Source);
}

const QString MMExStep1 = QStringLiteral("STEP 1: Select Data to Merge");
const QString MMExStep2 = QStringLiteral("STEP 2: Make Changes");

// Throws rather than returning null, so callers can use the reference without a test of their own.
TZOLTPlugInManager &MMExPlugIns() {
    if (!ZOLTGlobals() || !ZOLTGlobals()->PlugInManager)
        throw Exception(MMExText("There is no plug-in manager."));
    return *ZOLTGlobals()->PlugInManager;
}

// The value-collection IDs of the merge type of that item ID, in its order.
QStringList MMExValColls(const QString &MergeTypeID) {
    // Stays empty when the merge type cannot be created or lacks the interface. GetCriteriaPanels
    // then builds no panels and RenderMerge asks no collection for values.
    TStringList ValColls;
    TInterfacePtr<IZOLTPlugInItemMailMergeTypeIntf> Type;
    if (Supports(MMExPlugIns().CreateInstance(ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType,
                                              MergeTypeID),
                 Type))
        Type->GetValColls(ValColls);
    return ValColls.ToStringList();
}

// Only an explicit Yes counts as consent; any other result of the message box is treated as No.
bool MMExConfirm(const QString &Caption, const QString &Title, const QString &Message,
                 TZOLTMessageBoxKind Kind, TZOLTFormHandler *Handler) {
    return AppMsgBox(Caption, Title, Message, QString(), QString(), Kind,
                     TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                     Handler) == TZOLTMessageBoxResult::frYes;
}

} // namespace

TfrmMailMergeExecuteForm::TfrmMailMergeExecuteForm(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , Params(std::make_unique<TZOLTMailMergeParamList>())
    , FValues(std::make_unique<TZOLTMailMergeValueList>())
    , FMailMergeExecuteFormHandler(std::make_unique<TZOLTFormHandler>()) {
    SetCaption(MMExText("Mail Merge"));
    resize(900, 640);
    // The confirmations and the finish dialog are opened with this handler, which has this window
    // as its main form.
    FMailMergeExecuteFormHandler->SetMainForm(this);

    qryMailMerge = new TZOLTAbstractQuery(this);
    qryMailMerge->SetName(QStringLiteral("qryMailMerge"));
    // The parameter name must match the one SetMailMergeID looks up.
    qryMailMerge->SQL()->SetText(
        QStringLiteral("SELECT * FROM MailMerg\nWHERE MailMergeID = :MailMergeID"));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    barSteps = new QToolBar(MMExText("Steps"), Client);
    barSteps->setObjectName(QStringLiteral("barSteps"));
    lblStep = new QLabel(barSteps);
    lblStep->setObjectName(QStringLiteral("lblStep"));
    QFont Bold = lblStep->font();
    Bold.setBold(true);
    lblStep->setFont(Bold);
    barSteps->addWidget(lblStep);
    barSteps->addSeparator();
    const auto Command = [this](const QString &Caption, const char *Name, auto Run) {
        QAction *Action = barSteps->addAction(Caption);
        Action->setObjectName(QLatin1String(Name));
        // Run is held by value, as the slot runs long after Command has returned.
        connect(Action, &QAction::triggered, this, [Run] { Guarded([&] { Run(); }); });
        return Action;
    };
    itmPrevious = Command(MMExText("Previous Step"), "itmPrevious", [this] { PreviousStep(); });
    itmNext = Command(MMExText("Next Step: Make final changes"), "itmNext", [this] { NextStep(); });
    itmFinish = Command(MMExText("Finish"), "itmFinish", [this] { Finish(); });
    itmCancel = Command(MMExText("Cancel"), "itmCancel", [this] { close(); });
    Layout->addWidget(barSteps);

    splMain = new QSplitter(Qt::Horizontal, Client);
    splMain->setObjectName(QStringLiteral("splMain"));
    Layout->addWidget(splMain, 1);
    pnlLeft = new QWidget(splMain);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto *LeftLayout = new QVBoxLayout(pnlLeft);
    LeftLayout->setContentsMargins(0, 0, 0, 0);
    sbxCriteria = new QScrollArea(pnlLeft);
    sbxCriteria->setObjectName(QStringLiteral("sbxCriteria"));
    sbxCriteria->setWidgetResizable(true);
    pnlCriteria = new QWidget;
    pnlCriteria->setObjectName(QStringLiteral("pnlCriteria"));
    auto *CriteriaLayout = new QVBoxLayout(pnlCriteria);
    CriteriaLayout->setContentsMargins(0, 0, 0, 0);
    CriteriaLayout->setSpacing(2);
    CriteriaLayout->setAlignment(Qt::AlignTop);
    sbxCriteria->setWidget(pnlCriteria);
    LeftLayout->addWidget(sbxCriteria);
    // Not added to the layout on purpose: ExpandChanged places it by hand just below the last
    // panel, which a layout would override.
    pnlMarker = new QFrame(pnlCriteria);
    pnlMarker->setObjectName(QStringLiteral("pnlMarker"));
    pnlMarker->setFrameShape(QFrame::HLine);
    pnlMarker->setFrameShadow(QFrame::Sunken);
    pnlMarker->setFixedHeight(2);
    pnlMarker->hide();
    pnlRight = new QWidget(splMain);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setLayout(new QVBoxLayout);
    pnlRight->layout()->setContentsMargins(0, 0, 0, 0);
    splMain->setSizes({300, 600});

    FObjFrame = TZOLTFrame::Create<TfraZOLTObjectFrame>(this, pnlRight, this);

    FMailMergeSelect = TfrmZOLTForm::Create<TfrmMailMergeCriteriaSelectMailMerge>(this, this);
    FMailMergeSelect->Init(this, pnlCriteria);
    FMailMergeUserDefs = TfrmZOLTForm::Create<TfrmMailMergeCriteriaUserDefs>(this, this);
    FMailMergeUserDefs->Init(this, pnlCriteria);
    FMailMergeUserDefs->hide();
    // Comes last because UpdateFormInfo uses the actions, the left pane and the object frame,
    // which all have to exist by then.
    SetStep(false);
}

TfrmMailMergeExecuteForm::~TfrmMailMergeExecuteForm() {
    // The panels go before the parameters they point at.
    FMultiIterator.reset();
    // FLastPanel and FMultiIterator may refer to the same objects as FPanels, so a panel is
    // released only when all three have let go of it.
    FLastPanel.reset();
    FPanels.clear();
    // Deleted here because Params and FValues are destroyed as soon as this body ends, ahead of
    // whatever the base class destructors clean up.
    delete FMailMergeSelect;
    delete FMailMergeUserDefs;
    FMailMergeSelect = nullptr;
    FMailMergeUserDefs = nullptr;
    delete FObjFrame;
    FObjFrame = nullptr;
}

// A given template goes to the select panel before the window is shown. With an empty ID the
// window opens without a document, and the hint at the left pane tells the user to pick a
// template.
void TfrmMailMergeExecuteForm::ExecuteMailMerge(const QString &MailMergeID,
                                                const QString &MailMergeName, QWidget *ParentForm) {
    Center(ParentForm);
    if (!MailMergeID.isEmpty())
        FMailMergeSelect->SetMailMergeID(MailMergeID, MailMergeName);
    ClassFormShow();
    show();
    if (MailMergeID.isEmpty())
        IssueAtControl(pnlLeft, MMExText("Information"),
                       MMExText("Select a mail merge item to begin the merge process."),
                       TZOLTFormUserNotificationType::untInformation);
}

// The order of the steps matters: the user-variable panel gets the ID before RenderMerge asks it
// for values, and FMultiMailMerge is set before UpdateFormInfo and GetCriteriaPanels read it.
// Rendering comes last, when the panels exist.
void TfrmMailMergeExecuteForm::SetMailMergeID(const QString &ID) {
    FMailMergeID = ID;
    qryMailMerge->Close();
    qryMailMerge->ParamByName(QStringLiteral("MailMergeID"))->SetAsString(ID);
    qryMailMerge->Open();
    // Being at the end directly after opening means that no row has this ID. The query is closed
    // before the exception leaves, so it does not stay open.
    if (qryMailMerge->Eof()) {
        qryMailMerge->Close();
        throw Exception(MMExText("Mail Merge record not found!"));
    }
    FMailMergeType = qryMailMerge->FieldByName(QStringLiteral("MAILMERGETYPE"))->AsInteger();
    FObjManID = qryMailMerge->FieldByName(QStringLiteral("OBJMANID"))->AsString();
    TField *Options = qryMailMerge->FieldByName(QStringLiteral("MAILMERGEOPTIONS"));
    // Tells a null column from an empty text, which AsString alone would not. The template editor
    // moves these options into the document and clears the column, after which RenderMerge leaves
    // the document's own options alone.
    FHasOptions = !Options->IsNull();
    FOptions = Options->AsString();
    qryMailMerge->Close();

    FMailMergeUserDefs->SetMailMergeID(ID);
    // Plug-in items are found by text, so merge type 3 is looked up as "3".
    const QString TypeID = QString::number(FMailMergeType);
    TZOLTPlugInItem *Item =
        MMExPlugIns().FindItem(ZOLTMailMergeConsts().PlugInTypeIDs().MailMergeType, TypeID);
    if (!Item)
        throw Exception(MMExText("Could not find mail merge plug in item!"));
    // IsMultiMerge exists on this item class, so an item of another class under the same ID cannot
    // be used and is reported with its title.
    auto *MergeType = dynamic_cast<TZOLTMailMergePlugInItem *>(Item);
    if (!MergeType)
        throw Exception(MMExText("Plugin item is NOT TZOLTMailMergePlugInItem: ") + Item->Title);
    FMultiMailMerge = MergeType->IsMultiMerge;
    UpdateFormInfo();
    GetCriteriaPanels(*MergeType);
    RenderMerge();
}

// Replaces the panels of the previous template with one for each value collection that has an item
// of the fitting UI type, single or multi. Params is not cleared here, so parameters registered
// earlier are still passed to the new panels.
void TfrmMailMergeExecuteForm::GetCriteriaPanels(const TZOLTMailMergePlugInItem &Item) {
    pnlMarker->hide();
    FMultiIterator.reset();
    FLastPanel.reset();
    FPanels.clear();
    const TZOLTMailMergePlugInTypeIDs TypeIDs = ZOLTMailMergeConsts().PlugInTypeIDs();
    const QStringList ValColls = MMExValColls(Item.Index);
    const QString UIType =
        FMultiMailMerge ? TypeIDs.ValueCollectionUIMulti : TypeIDs.ValueCollectionUISingle;
    for (int I = 0; I < ValColls.size(); ++I) {
        // A collection without an item of this UI type gets no panel, but RenderMerge still asks
        // it for values.
        if (!MMExPlugIns().FindItem(UIType, ValColls.at(I)))
            continue;
        const TInterfacePtr<IZOLTPlugInItemIntf> Instance =
            MMExPlugIns().CreateInstance(UIType, ValColls.at(I));
        if (!Instance)
            continue;
        TInterfacePtr<IZOLTPlugInItemMailMergeCriteriaPanelIntf> Panel;
        if (Supports(Instance, Panel)) {
            Panel->Init(this, pnlCriteria);
            FPanels << Panel;
            // The same instance can be both a panel and the source of the records. A second source
            // would leave it open which records to step through, so it is refused with an
            // exception.
            TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> Iterator;
            if (FMultiMailMerge && Supports(Instance, Iterator)) {
                if (FMultiIterator)
                    throw Exception(MMExText("Mail merge can only have one multi iterator!"));
                FMultiIterator = Iterator;
            }
        }
        FLastPanel = Panel;
    }
    // Both calls follow the loop because the marker depends on the last panel, and each panel
    // should see the parameters that the others may have registered.
    ExpandChanged();
    NotifyPanelsOfParamsChanged();
}

// Throws both without a document and for one that cannot merge, so the result can be used without
// a test.
TInterfacePtr<IZOLTMailMergeSupport> TfrmMailMergeExecuteForm::MailMergeSupport() const {
    TInterfacePtr<IZOLTMailMergeSupport> Support;
    if (!FObjFrame->CurrentEditor() ||
        !Supports(TInterfacePtr<IZOLTObjectEditorPlugInIntf>(FObjFrame->CurrentEditor()), Support))
        throw Exception(MMExText("Object does not support mail merge"));
    return Support;
}

// Fills FValues in two passes: the document first lists the values it needs, then the collections
// and the user-variable panel supply them, and MergeValues writes them into the document. Without
// a document editor nothing happens after loading.
void TfrmMailMergeExecuteForm::RenderMerge() {
    // Loading the stored object again makes each merge start from the template instead of the
    // previous result. It also discards edits made in the frame.
    FObjFrame->LoadObject(FObjManID);
    if (!FObjFrame->CurrentEditor())
        return;
    const TInterfacePtr<IZOLTMailMergeSupport> Support = MailMergeSupport();
    Support->SetMailMergeMode(TZOLTMailMergeSupportMode::mmoExecute);
    // Cleared so that values needed by an earlier document are not merged into this one.
    FValues->Clear();
    Support->GetValuesNeeded(*FValues);
    const QStringList ValColls = MMExValColls(QString::number(FMailMergeType));
    for (int I = 0; I < ValColls.size(); ++I) {
        TInterfacePtr<IZOLTPlugInItemMailMergeValCollIntf> Coll;
        if (Supports(MMExPlugIns().CreateInstance(
                         ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollection, ValColls.at(I)),
                     Coll))
            Coll->GetValValues(*FValues, *Params);
    }
    FMailMergeUserDefs->GetValValues(*FValues);
    Support->MergeValues(*FValues);
    // Applied only when the template row still carries options of its own.
    if (FHasOptions)
        Support->SetOptions(FOptions);
}

// Renders the document again but, unlike ParamChanged, does not notify the criteria panels.
void TfrmMailMergeExecuteForm::UserVarsChanged() {
    RenderMerge();
}

// The panels hear of the change before the merge, so what they adjust in Params is already used
// when the collections compute their values. The changed parameter itself is not passed on; panels
// receive the whole list.
void TfrmMailMergeExecuteForm::ParamChanged(TZOLTMailMergeParam *) {
    NotifyPanelsOfParamsChanged();
    RenderMerge();
}

// Ignores null and a parameter already in the list, so several panels may register the same
// object. The comparison is by pointer, not by ID.
void TfrmMailMergeExecuteForm::RegisterParam(TZOLTMailMergeParam *Param) {
    if (Param && Params->IndexOf(Param) < 0)
        Params->Add(Param);
}

// Lets a panel pick up a parameter that another has registered. Param is overwritten in either
// case and is nullptr when the result is false.
bool TfrmMailMergeExecuteForm::DoesParamExist(const QString &ParamID, TZOLTMailMergeParam *&Param) {
    Param = Params->FindByID(ParamID);
    return Param != nullptr;
}

void TfrmMailMergeExecuteForm::ExpandChanged() {
    if (FLastPanel && FLastPanel->IsExpanded()) {
        // Forces a pending layout to be computed now; otherwise AbsoluteBottom could still give
        // the position from before a panel was expanded. With a bottom of 240 the marker starts at
        // 241 and is 2 pixels high.
        pnlCriteria->layout()->activate();
        pnlMarker->setGeometry(0, FLastPanel->AbsoluteBottom() + 1, pnlCriteria->width(), 2);
        pnlMarker->show();
        pnlMarker->raise();
    } else {
        pnlMarker->hide();
    }
}

// FCloseNow has to be set before Release so that FormClose does not ask about lost changes.
// OnMergeFinished is a member read after Release, so this relies on the form not being destroyed
// within that call.
void TfrmMailMergeExecuteForm::CloseExecuteForm() {
    FCloseNow = true;
    Release();
    if (OnMergeFinished)
        OnMergeFinished();
}

// Empty for a single merge and for a multi-record merge whose panels offer no iterator.
TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> TfrmMailMergeExecuteForm::MultiIterator() {
    return FMultiIterator;
}

// Gives false without a document instead of throwing, unlike GetTiff and GetAllInfo, which go
// through MailMergeSupport.
bool TfrmMailMergeExecuteForm::PrintMailMerge(bool ShowPrintOptions) {
    IZOLTObjectEditorPlugInIntf *Editor = FObjFrame->CurrentEditor();
    return Editor && Editor->Print(ShowPrintOptions);
}

void TfrmMailMergeExecuteForm::GetTiff(TMemoryStream &OutStream) {
    MailMergeSupport()->SaveMergedTiffToStream(OutStream);
}

void TfrmMailMergeExecuteForm::GetAllInfo(TMemoryStream &Stream1, TMemoryStream &Stream2,
                                          int &ObjTypeID, int &ObjCompID) {
    // Saves the merged document, not the stored template; the two IDs describe the object
    // currently in the frame.
    MailMergeSupport()->SaveMergedToStreams(Stream1, Stream2);
    ObjTypeID = FObjFrame->ObjTypeID();
    ObjCompID = FObjFrame->ObjCompID();
}

void TfrmMailMergeExecuteForm::GetHeader(TObject *, int, int, QString &, QString &, QString &) {}

void TfrmMailMergeExecuteForm::GetFooter(TObject *, int CurrPage, int, QString &, QString &Center,
                                         QString &) {
    // The first page leaves the text as it was passed in; page 2 gets "2" in the centre, page 3
    // gets "3", and so on.
    if (CurrPage >= 2)
        Center = QString::number(CurrPage);
}

void TfrmMailMergeExecuteForm::NotifyPanelsOfParamsChanged() {
    for (const auto &Panel : FPanels)
        Panel->NotifyParamsChanged(*Params);
    // The result is not used; the call lets each panel check itself against the new parameters
    // without stopping at the first invalid one.
    CheckPanelsValidity(true);
}

bool TfrmMailMergeExecuteForm::CheckPanelsValidity(bool Silent) {
    // With Silent set, each panel is asked and the result is true whatever they answer. Otherwise
    // the loop ends at the first invalid panel, so the user is faced with one problem at a time.
    for (const auto &Panel : FPanels)
        if (!Panel->IsValid(Silent) && !Silent)
            return false;
    return true;
}

// Changes the mode and the controls only; the document is neither loaded nor merged here.
void TfrmMailMergeExecuteForm::SetStep(bool MakeChanges) {
    FMakeChangesMode = MakeChanges;
    UpdateFormInfo();
}

void TfrmMailMergeExecuteForm::UpdateFormInfo() {
    itmPrevious->setEnabled(FMakeChangesMode);
    // A single merge shows Next in step 1 and Finish in step 2. A multi-record merge never shows
    // Next and offers Finish at once, since there is no one document to edit.
    const bool NextVisible = !FMakeChangesMode && !FMultiMailMerge;
    itmNext->setVisible(NextVisible);
    if (NextVisible)
        itmNext->setText(MMExStep2);
    itmFinish->setVisible(!NextVisible);
    lblStep->setText(FMakeChangesMode ? MMExStep2 : MMExStep1);
    // Hiding the criteria in step 2 also keeps them out of reach: a changed parameter would call
    // RenderMerge and replace the user's edits.
    pnlLeft->setVisible(!FMakeChangesMode);
    // Editing is possible in step 2 alone. In step 1 each change of a parameter loads the document
    // anew, and typed text would be lost.
    FObjFrame->SetReadOnly(!FMakeChangesMode);
    FObjFrame->SetMinimalUI(!FMakeChangesMode);
}

void TfrmMailMergeExecuteForm::NextStep() {
    SetStep(true);
}

void TfrmMailMergeExecuteForm::PreviousStep() {
    if (!FMakeChangesMode)
        return;
    // Asked because step 1 makes the criteria available again, and the next RenderMerge loads the
    // template over the edits.
    const QString Question =
        MMExText("Going back to the \"Select Data to Merge\" will overwrite any changes made to "
                 "this document on this step.  Are you sure you want to go back to the \"Select "
                 "Data to Merge\" step?");
    if (!MMExConfirm(MMExText("Warning!"), MMExText("Confirm"), Question,
                     TZOLTMessageBoxKind::fkWarning, FMailMergeExecuteFormHandler.get()))
        return;
    SetStep(false);
}

void TfrmMailMergeExecuteForm::Finish() {
    if (FMultiMailMerge) {
        // A multi-record merge prints nothing without the records to step through.
        if (!FMultiIterator)
            throw Exception(MMExText("This mail merge has no records to merge."));
        // Prepares the records once, before the dialog opens. The dialog may walk them more than
        // once, starting with First each time.
        FMultiIterator->Initialize();
    }
    auto *Dialog = TfrmZOLTForm::CreateMDIModal<TfrmMailMergeExecuteFinish>(
        &Application(), FMailMergeExecuteFormHandler.get());
    // The dialog receives plain pointers to the parameters and to this form, so both must outlive
    // it.
    Dialog->Open(Params.get(), this);
}

void TfrmMailMergeExecuteForm::FormClose(TObject *Sender, TCloseAction &Action) {
    // A window blocked by its finish dialog is refused by the base, without a question.
    if (FormEnabled() && !FCloseNow &&
        !MMExConfirm(MMExText("Confirm"), MMExText("Confirm"),
                     MMExText("Cancelling will lose any changes that you made to this document.  "
                              "Are you sure you want to cancel the changes?"),
                     TZOLTMessageBoxKind::fkConfirmation, FMailMergeExecuteFormHandler.get())) {
        // caNone keeps the window open, and returning here skips the base handling.
        // CloseExecuteForm avoids the question by setting FCloseNow, because the merge is finished
        // by then.
        Action = TCloseAction::caNone;
        return;
    }
    TfrmZOLTDBForm::FormClose(Sender, Action);
}

// -- the finish dialog

TfrmMailMergeExecuteFinish::TfrmMailMergeExecuteFinish(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(MMExText("Finish Merge"));
    resize(420, 260);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    pnlPanels = new QWidget(Client);
    pnlPanels->setObjectName(QStringLiteral("pnlPanels"));
    auto *PanelsLayout = new QVBoxLayout(pnlPanels);
    PanelsLayout->setAlignment(Qt::AlignTop);
    Layout->addWidget(pnlPanels);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    // The message in CheckValidity tells the user to click 'Done', so the two texts have to change
    // together.
    bbnCancel->SetCaption(MMExText("Done"));
}

TfrmMailMergeExecuteFinish::~TfrmMailMergeExecuteFinish() {
    // Releases the panels before FHelper and the widgets they were initialised with, whatever
    // order the members are declared in.
    FPanels.clear();
}

void TfrmMailMergeExecuteFinish::Open(TZOLTMailMergeParamList *AParams,
                                      IZOLTMailMergeExecuteFormIntf *AExecFormIntf) {
    // Neither pointer is owned. A null form interface is allowed and is treated as a single merge.
    FParams = AParams;
    FExecFormIntf = AExecFormIntf;
    Center(nullptr);
    const QString Filter = AExecFormIntf && AExecFormIntf->IsMultiMailMerge()
                               ? ZOLTMailMergeConsts().Supports().MultiMailMerge
                               : QString();
    // A multi-record merge asks for finish items with the MultiMailMerge support name, as a panel
    // has to cope with being executed once per record.
    FHelper = std::make_unique<TZOLTPlugInConsumerHelper>(
        ZOLTMailMergeConsts().PlugInTypeIDs().Finish, Filter);
    for (int I = 0; I < FHelper->Items().Count(); ++I) {
        TInterfacePtr<IZOLTPlugInItemMailMergeFinishPanelIntf> Panel;
        if (Supports(FHelper->GetInterfaceByListIndex(I), Panel)) {
            Panel->Init(pnlPanels, AParams, AExecFormIntf);
            FPanels << Panel;
        }
    }
    // With a single panel there is nothing to choose, so it is selected beforehand and the user
    // can confirm directly.
    if (FPanels.size() == 1)
        FPanels.first()->SetSelected(true);
    ClassFormShow();
    show();
}

// Does the actual work of the dialog as well as the checks: it validates, executes the selected
// panels and asks whether the merge is finished. It returns true only when that last question is
// answered with Yes.
bool TfrmMailMergeExecuteFinish::CheckValidity() {
    const bool AnySelected = std::any_of(FPanels.cbegin(), FPanels.cend(),
                                         [](const auto &Panel) { return Panel->GetSelected(); });
    if (!AnySelected) {
        AppMsgBox(MMExText("Confirm"), MMExText("Confirm"),
                  MMExText("There are no options selected.  You must select at least one option "
                           "or click the 'Done' button"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), GetFormHandler());
        return false;
    }
    // Panels are checked whether selected or not, so one that is not selected must be able to
    // pass. This happens before anything is executed, so a failed check leaves no partial output.
    for (const auto &Panel : FPanels)
        if (!Panel->CheckValidity())
            return false;
    // Runs once per selected panel for the whole merge, ahead of the records, which makes it the
    // place for questions that must not come up for each record.
    for (const auto &Panel : FPanels)
        if (Panel->GetSelected())
            Panel->BeforeExecute();
    const auto ExecuteSelected = [this] {
        for (const auto &Panel : FPanels)
            if (Panel->GetSelected())
                Panel->Execute();
    };
    const TInterfacePtr<IZOLTPlugInItemMailMergeMultiIterator> Iterator =
        FExecFormIntf && FExecFormIntf->IsMultiMailMerge() ? FExecFormIntf->MultiIterator()
                                                           : nullptr;
    if (Iterator) {
        // Records form the outer loop: with 3 records and 2 selected panels, Execute runs 6 times,
        // both panels handling record 1 before record 2 is reached. Without an iterator each
        // selected panel runs once.
        for (Iterator->First(); !Iterator->Eof(); Iterator->Next())
            ExecuteSelected();
    } else {
        ExecuteSelected();
    }
    // The output has already been made when this is asked. After No the result is false, and
    // another confirmation of the dialog would execute the selected panels again.
    return MMExConfirm(MMExText("Confirm"), MMExText("Confirm"),
                       MMExText("Finishing options have completed.  Are you completely finished "
                                "with this merge?"),
                       TZOLTMessageBoxKind::fkConfirmation, GetFormHandler());
}

// Closes the merge window after the base handling. CloseExecuteForm goes through FCloseNow, so the
// user is not asked about cancelling a merge just completed.
void TfrmMailMergeExecuteFinish::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    if (FExecFormIntf)
        FExecFormIntf->CloseExecuteForm();
}

TfrmMailMergeExecuteForm *ExecuteMailMergeMDI(const QString &MailMergeID,
                                              const QString &MailMergeName, QWidget *ParentForm) {
    // The application object is passed as the owner, so the caller must not delete the returned
    // form. The pointer is valid until the form is released, for example by CloseExecuteForm.
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmMailMergeExecuteForm>(&Application());
    Form->ExecuteMailMerge(MailMergeID, MailMergeName, ParentForm);
    return Form;
}

namespace {
// The template manager's "Execute Merge" runs the wizard.
const bool MailMergeExecuteInstalled = [] {
    // Runs while the library loads; the bool exists just to have an initialiser to run. The
    // manager reaches the wizard through this stored function, and the form returned by
    // ExecuteMailMergeMDI is not needed there.
    MailMergeExecuteMerge() = [](const QString &ID, const QString &Name, QWidget *Parent) {
        ExecuteMailMergeMDI(ID, Name, Parent);
    };
    return true;
}();
} // namespace

#include "uZOLTEditorBase.h"

#include "uZOLTEditorBaseOptions.h"
#include "uZOLTEditorPlugIn.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSelectDataHandler.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"
#include "qnResImageList.h"

#include <QApplication>
#include <QImage>

#include <initializer_list>

namespace {

#define KV_EDITOR_TEXT(Name, Text)                                                                 \
    QString Name() {                                                                               \
        return QCoreApplication::translate("uZOLTEditorBase", Text);                               \
    }
KV_EDITOR_TEXT(sEnterCaption, "Enter caption")
KV_EDITOR_TEXT(sSave, "&Save")
KV_EDITOR_TEXT(sSaveAndAdd, "Sa&ve/Add")
KV_EDITOR_TEXT(sSaveAndClose, "Save/Cl&ose")
KV_EDITOR_TEXT(sCancel, "&Cancel")
KV_EDITOR_TEXT(sClose, "&Close")
KV_EDITOR_TEXT(sHelp, "&Help")
KV_EDITOR_TEXT(sOk, "&Ok")
KV_EDITOR_TEXT(sAddNew, "Add New ")
KV_EDITOR_TEXT(sEdit, "Edit ")
KV_EDITOR_TEXT(sReadOnly, " - READ ONLY")
KV_EDITOR_TEXT(sRecordCap, "Record")
KV_EDITOR_TEXT(sRecordLower, "record")
KV_EDITOR_TEXT(sConfirmCancel, "Are you sure that you want to cancel the changes you just made?")
KV_EDITOR_TEXT(sSaveRecordNow, "Save record now?")
KV_EDITOR_TEXT(sQuestion, "Question")
KV_EDITOR_TEXT(sConfirmCancelCaption, "Confirm Cancel of Changes")
#undef KV_EDITOR_TEXT

// The hourglass while the record is prepared or saved, restored in every case.
class TWaitCursor {
public:
    TWaitCursor()
        : FSet(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
        if (FSet)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TWaitCursor() {
        if (FSet)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;

private:
    bool FSet;
};

// The user's preferences; their defaults while no globals hand them out.
const TZOLTUIHelper *Preferences() {
    TInterfacePtr<IZOLTGlobalsUIHelper> Intf;
    return Supports(ZOLTGlobals(), Intf) ? Intf->UIHelper() : nullptr;
}
bool UseEnter() {
    const TZOLTUIHelper *Helper = Preferences();
    return !Helper || Helper->UseEnter();
}
bool VerifyCancel() {
    const TZOLTUIHelper *Helper = Preferences();
    return !Helper || Helper->VerifyCancel();
}
bool SoundOn() {
    const TZOLTUIHelper *Helper = Preferences();
    return !Helper || Helper->SoundOn();
}

} // namespace

// -- class values --

TfrmZOLTEditorBaseClass::~TfrmZOLTEditorBaseClass() = default;

TfrmZOLTEditorBase *TfrmZOLTEditorBaseClass::NewOrShowExisting(const QString &PKValue,
                                                               QWidget *ParentForm) const {
    if (auto *Main = qobject_cast<TForm *>(Application().MainForm())) {
        for (int i = Main->MDIChildCount() - 1; i >= 0; --i) {
            TForm *Form = Main->MDIChildren(i);
            if (!IsClassOf(Form))
                continue;
            auto *Editor = dynamic_cast<TfrmZOLTEditorBase *>(Form);
            if (Editor && Editor->PKValue() == PKValue) {
                BringToFrontExistingWindow(Editor);
                return Editor;
            }
        }
    }
    TfrmZOLTEditorBase *Editor = Create(&Application());
    Editor->EditByPrimaryKey(PKValue, ParentForm);
    return Editor;
}

// -- the editor --

KV_DEFINE_CLASS(TfrmZOLTEditorBase, TfrmZOLTDBForm)

TfrmZOLTEditorBase::TfrmZOLTEditorBase(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(sEnterCaption());
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetBorderIcons(BorderIconSet({TBorderIcon::biSystemMenu, TBorderIcon::biHelp}));
    SetClientWidth(443);
    SetClientHeight(271);
    OnCloseQuery = [this](TObject *Sender, bool &CanClose) { FormCloseQuery(Sender, CanClose); };

    pnlZOLTEditorSideBar = new TZOLTSideBarPanel(this);
    pnlZOLTEditorSideBar->SetName(QStringLiteral("pnlZOLTEditorSideBar"));
    pnlZOLTEditorSideBar->SetParent(this);
    pnlZOLTEditorSideBar->SetAlign(TAlign::alRight);

    // The save and cancel buttons carry no modal result: our button would apply it after its
    // click handler and end a modal editor that a failed save keeps open. Save and Cancel
    // close the window with the result themselves.
    struct TButtonData {
        TKelButton *&Button;
        const char *Name;
        void (TfrmZOLTEditorBase::*Click)(TObject *);
    };
    const std::initializer_list<TButtonData> Buttons = {
        {bbnSaveAndClose, "bbnSaveAndClose", &TfrmZOLTEditorBase::bbnSaveAndCloseClick},
        {bbnSaveAndAdd, "bbnSaveAndAdd", &TfrmZOLTEditorBase::bbnSaveAndAddClick},
        {bbnSave, "bbnSave", &TfrmZOLTEditorBase::bbnSaveClick},
        {bbnOk, "bbnOk", &TfrmZOLTEditorBase::bbnSaveAndCloseClick},
        {bbnCancel, "bbnCancel", &TfrmZOLTEditorBase::bbnCancelClick},
        {bbnClose, "bbnClose", &TfrmZOLTEditorBase::bbnCancelClick},
        {bbnHelp, "bbnHelp", nullptr},
    };
    for (const TButtonData &Data : Buttons) {
        TKelButton *Button = pnlZOLTEditorSideBar->NewButton(this, QString::fromLatin1(Data.Name));
        if (Data.Click)
            Button->OnClick = [this, Click = Data.Click](TObject *Sender) {
                (this->*Click)(Sender);
            };
        Data.Button = Button;
    }
    bbnOk->SetCaption(QStringLiteral("Ok"));
    bbnSaveAndClose->SetDefault(true);
    bbnCancel->SetCancel(true);
    bbnClose->SetCancel(true);

    ZOLTEditorBaseOptions = new TZOLTEditorBaseOptions(this);
    ZOLTEditorBaseOptions->SetName(QStringLiteral("ZOLTEditorBaseOptions"));
    // An editor that chooses none still closes, and saves once changed; descendants set their
    // own.
    ZOLTEditorBaseOptions->SetButtons(EditorButtons(
        {TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
         TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    UpdateButtons();
}

TfrmZOLTEditorBase::~TfrmZOLTEditorBase() = default;

void TfrmZOLTEditorBase::Delete(const TfrmZOLTEditorBaseClass &, const QString &, bool, QWidget *) {
}

void TfrmZOLTEditorBase::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &) {}

void TfrmZOLTEditorBase::CheckDatasetDataSource() {}

bool TfrmZOLTEditorBase::CheckValidity() {
    bool Valid = true;
    if (ZOLTEditorBaseOptions->OnCheckValidity)
        ZOLTEditorBaseOptions->OnCheckValidity(this, Valid);
    return Valid;
}

void TfrmZOLTEditorBase::SaveChanges() {
    if (ZOLTEditorBaseOptions->OnSaveChanges)
        ZOLTEditorBaseOptions->OnSaveChanges(this);
}

void TfrmZOLTEditorBase::OpenDatasets() {
    if (ZOLTEditorBaseOptions->OnOpenDataSets)
        ZOLTEditorBaseOptions->OnOpenDataSets(this);
}

void TfrmZOLTEditorBase::PrepareToEdit(QWidget *AParentForm) {
    FParentForm = AParentForm;
    CheckDatasetDataSource();
    Center(AParentForm);
    QString Record;
    FormNeedString(3, Record);
    SetCaption(sEdit() + Record + (ReadOnly() ? sReadOnly() : QString()));
    SetModified(false);
}

void TfrmZOLTEditorBase::SetButtonEnable(bool Value) {
    for (TKelButton *Button :
         {bbnSaveAndClose, bbnSaveAndAdd, bbnSave, bbnOk, bbnCancel, bbnClose, bbnHelp})
        Button->SetEnabled(Value);
}

void TfrmZOLTEditorBase::AfterSave() {}

void TfrmZOLTEditorBase::SetReadOnly(bool Value) {
    TfrmZOLTDBForm::SetReadOnly(Value);
    // A read-only editor shows Close and Help only, also while modified.
    UpdateButtons();
}

void TfrmZOLTEditorBase::UpdateButtons() {
    if (!ZOLTEditorBaseOptions)
        return;
    const TZOLTEditorButtons Set = ZOLTEditorBaseOptions->Buttons();
    const auto Has = [Set](TZOLTEditorButton B) { return HasEditorButton(Set, B); };
    const bool SaveShows = FModified && !ReadOnly();
    bbnSave->SetVisible(SaveShows && Has(TZOLTEditorButton::oebSave));
    bbnSaveAndClose->SetVisible(SaveShows && Has(TZOLTEditorButton::oebSaveAndClose));
    bbnSaveAndAdd->SetVisible(SaveShows && Has(TZOLTEditorButton::oebSaveAndAdd));
    bbnOk->SetVisible(SaveShows && Has(TZOLTEditorButton::oebOk));
    bbnCancel->SetVisible(SaveShows && Has(TZOLTEditorButton::oebCancel));
    // Close takes Cancel's place while nothing can be lost.
    bbnClose->SetVisible(!SaveShows && Has(TZOLTEditorButton::oebClose));
    bbnHelp->SetVisible(Has(TZOLTEditorButton::oebHelp) && IsHelpAvailable() &&
                        bool(bbnHelp->OnClick));

    TZOLTSideBarPanel::StackButtons({bbnSaveAndClose, bbnSaveAndAdd, bbnSave, bbnOk},
                                    {bbnCancel, bbnClose, bbnHelp}, bbnSave->Height() + 3);
}

bool TfrmZOLTEditorBase::HasPermission(TZOLTPermissionFlag Flag, bool Silent) {
    QString Key;
    FormNeedString(2, Key);
    return ZOLTCheckPermission(FormClassName(this), Key, Flag, Silent);
}

void TfrmZOLTEditorBase::OpenChecked(const std::function<void()> &Check) {
    try {
        Check();
    } catch (...) {
        Cancel(true);
        throw;
    }
}

bool TfrmZOLTEditorBase::Add(QWidget *AParentForm) {
    OpenChecked([this] {
        if (!HasPermission(TZOLTPermissionFlag::perAdd, false))
            Abort();
    });
    {
        TWaitCursor Wait;
        PrepareToAdd(AParentForm);
        EditorPlugInsInit();
    }
    return AutoShowForm ? ClassFormShow() : false;
}

bool TfrmZOLTEditorBase::Edit(QWidget *AParentForm) {
    OpenChecked([this] {
        if (HasPermission(TZOLTPermissionFlag::perEdit, true))
            return;
        if (!HasPermission(TZOLTPermissionFlag::perView, false))
            Abort();
        SetReadOnly(true);
    });
    {
        TWaitCursor Wait;
        PrepareToEdit(AParentForm);
        EditorPlugInsInit();
    }
    // What loading the record wrote into it is no change of the user's: an untouched record
    // closes without a question.
    SetModified(false);
    return AutoShowForm ? ClassFormShow() : false;
}

bool TfrmZOLTEditorBase::EditByPrimaryKey(const QString &, QWidget *) {
    return false;
}

void TfrmZOLTEditorBase::PrepareToAdd(QWidget *AParentForm) {
    FParentForm = AParentForm;
    CheckDatasetDataSource();
    Center(AParentForm);
    QString Record;
    FormNeedString(3, Record);
    SetCaption(sAddNew() + Record);
    SetModified(false);
    NewRecord();
    PrepareEditFields();
}

bool TfrmZOLTEditorBase::Save(bool CloseForm, bool PromptToSave, bool ValidityCheck) {
    if (ReadOnly())
        return false;
    const TZOLTButtonsDisabled Disabled(this);
    ClearBalloons();
    if (PromptToSave) {
        QString Question;
        FormNeedString(1004, Question);
        if (AppMsgBox(sQuestion(), sQuestion(), Question, QString(), QString(),
                      TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbYesNo, 1, 0,
                      SoundOn(), nullptr) == TZOLTMessageBoxResult::frNo)
            return false;
    }

    const bool Valid = !ValidityCheck || (CheckValidity() && EditorPlugInsCheckValidity());
    bool Result = false;
    if (Valid) {
        {
            TWaitCursor Wait;
            FSaveFailed = false;
            SaveChanges();
            if (!FSaveFailed)
                EditorPlugInsSave();
        }
        if (!FSaveFailed) {
            SetModified(false);
            if (CloseForm) {
                ZOLTFormClose(mrOk);
            } else {
                SelectNext(nullptr, true, true);
                if (Modal())
                    SetModalResult(mrNone);
            }
            Result = true;
        }
    } else if (Modal()) {
        SetModalResult(mrNone);
    }
    if (!FSaveFailed)
        AfterSave();
    return Result;
}

bool TfrmZOLTEditorBase::Cancel(bool ForceAbandonChanges) {
    const TZOLTButtonsDisabled Disabled(this);
    // Cleared behind the buttons' back, so that closing asks nothing.
    if (ForceAbandonChanges)
        FModified = false;
    ZOLTFormClose(mrCancel);
    return true;
}

void TfrmZOLTEditorBase::SaveFailed() {
    FSaveFailed = true;
}

void TfrmZOLTEditorBase::SetModified(bool Value) {
    if (Value == FModified)
        return;
    FModified = Value;
    UpdateButtons();
    if (ZOLTEditorBaseOptions->OnModified)
        ZOLTEditorBaseOptions->OnModified(this);
}

TZOLTEditorButtons TfrmZOLTEditorBase::GetButtons() const {
    return ZOLTEditorBaseOptions->Buttons();
}

void TfrmZOLTEditorBase::SetButtons(TZOLTEditorButtons Value) {
    ZOLTEditorBaseOptions->SetButtons(Value);
}

QString TfrmZOLTEditorBase::GetKeyField() const {
    return ZOLTEditorBaseOptions->KeyField();
}

void TfrmZOLTEditorBase::SetKeyField(const QString &Value) {
    ZOLTEditorBaseOptions->SetKeyField(Value);
}

void TfrmZOLTEditorBase::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTDBForm::FormNeedString(Kind, Text);
    switch (Kind) {
    case 3:
        Text = sRecordCap();
        break;
    case 4:
        Text = sRecordLower();
        break;
    case 1001:
        Text = sConfirmCancel();
        break;
    case 1004:
        Text = sSaveRecordNow();
        break;
    default:
        break;
    }
}

void TfrmZOLTEditorBase::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    bbnSave->SetCaption(sSave());
    bbnSaveAndAdd->SetCaption(sSaveAndAdd());
    bbnSaveAndClose->SetCaption(sSaveAndClose());
    bbnCancel->SetCaption(sCancel());
    bbnClose->SetCaption(sClose());
    bbnHelp->SetCaption(sHelp());
    bbnOk->SetCaption(sOk());
    bbnSave->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTSaveSmall")));
    bbnSaveAndClose->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTSaveAndCloseSmall")));
    bbnSaveAndAdd->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTSaveAndAddSmall")));
    bbnOk->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTOkSmall")));
    bbnCancel->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTCancelSmall")));
    bbnClose->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTCloseSmall")));
    bbnHelp->SetGlyph(ZOLTResImage(QStringLiteral("ZOLTHelpSmall")));
    AutoShowForm = true;
}

void TfrmZOLTEditorBase::FormShow(TObject *Sender) {
    TfrmZOLTDBForm::FormShow(Sender);
    // With Enter moving between fields it must not save and close as well.
    bbnSaveAndClose->SetDefault(!UseEnter());
}

void TfrmZOLTEditorBase::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTDBForm::FormClose(Sender, Action);
    CloseDBConnections();
}

void TfrmZOLTEditorBase::FormCloseQuery(TObject *, bool &CanClose) {
    if (!FModified || ReadOnly() || !VerifyCancel())
        return;
    QString Question;
    FormNeedString(1001, Question);
    if (AppMsgBox(sConfirmCancelCaption(), sQuestion(), Question, QString(), QString(),
                  TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 2, 0,
                  SoundOn(), FormHandler) == TZOLTMessageBoxResult::frNo) {
        CanClose = false;
        if (Modal())
            SetModalResult(mrNone);
    }
}

void TfrmZOLTEditorBase::AfterConstruction() {
    TfrmZOLTDBForm::AfterConstruction();
    SelectDataHandler()->GetData();
}

void TfrmZOLTEditorBase::bbnSaveAndCloseClick(TObject *) {
    Save(true, false, true);
}

void TfrmZOLTEditorBase::bbnSaveAndAddClick(TObject *) {
    if (Save(false, false, true)) {
        NewRecord();
        EditorPlugInsInit();
    }
}

void TfrmZOLTEditorBase::bbnSaveClick(TObject *) {
    Save(false, false, true);
}

void TfrmZOLTEditorBase::bbnCancelClick(TObject *) {
    Cancel(false);
}

bool TfrmZOLTEditorBase::EditorPlugInsCheckValidity() {
    return !FEditorPlugIns || FEditorPlugIns->CheckValidity();
}

void TfrmZOLTEditorBase::EditorPlugInsSave() {
    if (FEditorPlugIns)
        FEditorPlugIns->Save();
}

void TfrmZOLTEditorBase::EditorPlugInsInit() {
    if (!FEditorPlugIns)
        return;
    if (!FEditorPlugInCallback)
        FEditorPlugInCallback = std::make_unique<TZOLTEditorPlugInEditorCallback>(this);
    FEditorPlugIns->Init(Variant(PKValue()),
                         TInterfacePtr<IZOLTEditorPlugInCallback>(FEditorPlugInCallback.get()));
}

void TfrmZOLTEditorBase::SetEditorPlugIns(std::unique_ptr<TZOLTEditorPlugInHelper> Helper) {
    FEditorPlugIns = std::move(Helper);
}

// -- the registry --

TZOLTEditors::TZOLTEditors() = default;

TZOLTEditors::~TZOLTEditors() = default;

void TZOLTEditors::Add(const QString &DataID, const TfrmZOLTEditorBaseClass &Editor) {
    FClasses.append(&Editor);
    FDataIDs.append(DataID);
}

void TZOLTEditors::Remove(const QString &DataID, const TfrmZOLTEditorBaseClass &Editor) {
    for (int i = 0; i < FClasses.size(); ++i) {
        if (FClasses.at(i) == &Editor && FDataIDs.at(i) == DataID) {
            FClasses.removeAt(i);
            FDataIDs.removeAt(i);
            return;
        }
    }
}

const TfrmZOLTEditorBaseClass *TZOLTEditors::FindEditorClass(const QString &DataID) const {
    for (int i = 0; i < FDataIDs.size(); ++i)
        if (FDataIDs.at(i).compare(DataID, Qt::CaseInsensitive) == 0)
            return FClasses.at(i);
    return nullptr;
}

void TZOLTEditors::EditorAdd(const QString &DataID, QWidget *aParentForm) {
    if (const TfrmZOLTEditorBaseClass *Editor = FindEditorClass(DataID))
        Editor->Create(&Application())->Add(aParentForm);
}

void TZOLTEditors::EditorEdit(const QString &DataID, const QString &PKValue, QWidget *aParentForm) {
    if (const TfrmZOLTEditorBaseClass *Editor = FindEditorClass(DataID))
        Editor->NewOrShowExisting(PKValue, aParentForm);
}

void TZOLTEditors::EditorDelete(const QString &DataID, const QString &PKValue, bool Verify,
                                QWidget *aParentForm) {
    if (const TfrmZOLTEditorBaseClass *Editor = FindEditorClass(DataID))
        Editor->Delete(PKValue, Verify, aParentForm);
}

TZOLTEditors *ZOLTEditors() {
    static TZOLTEditors Editors;
    return &Editors;
}

TZOLTEditorRegistrar::TZOLTEditorRegistrar(const QString &DataID,
                                           const TfrmZOLTEditorBaseClass &Editor)
    : FDataID(DataID)
    , FEditor(Editor) {
    ZOLTEditors()->Add(DataID, Editor);
}

TZOLTEditorRegistrar::~TZOLTEditorRegistrar() {
    ZOLTEditors()->Remove(FDataID, FEditor);
}

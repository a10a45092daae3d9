#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTEditorInclude.h"
#include "uZOLTPermissionsInclude.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class TKelButton;
class TfrmZOLTEditorBase;
class TZOLTEditorBaseOptions;
class TZOLTEditorPlugInEditorCallback;
class TZOLTEditorPlugInHelper;
class TZOLTSideBarPanel;

// An editor class as a value: what the registry and the class functions need of it without an
// instance. EditorClassOf<T>() hands out the one of T.
class KVLIB_EXPORT TfrmZOLTEditorBaseClass {
public:
    virtual ~TfrmZOLTEditorBaseClass();

    virtual QString ClassName() const = 0;
    // Sizeable editors are made with CreateMDISizeable, the others with CreateMDI.
    virtual bool IsMDISizable() const = 0;
    // Deletes a record without opening an editor.
    virtual void Delete(const QString &PKValue, bool Verify, QWidget *AParentForm) const = 0;
    virtual void DoDelete(const QString &PKValue) const = 0;
    // The form is an editor of this class or of a descendant.
    virtual bool IsClassOf(const TForm *AForm) const = 0;
    // A new editor as an MDI child, sizeable or not as the class says.
    virtual TfrmZOLTEditorBase *Create(TComponent *AOwner) const = 0;

    // The open editor of this class for the key (exact text), brought to front; else a new one
    // opened with EditByPrimaryKey.
    TfrmZOLTEditorBase *NewOrShowExisting(const QString &PKValue, QWidget *ParentForm) const;
};

// The base of every record editor: opening for adding or editing behind the permission check
// (read-only for users who may only view), a modified flag that decides which side-bar buttons
// show, validation, save (with a prompt when asked), save-and-add, and cancel with a question
// before changes are lost. Where the record lives is the descendant's business.
class KVLIB_EXPORT TfrmZOLTEditorBase : public TfrmZOLTDBForm, public IZOLTEditorOptionsCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTEditorBase, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTEditorOptionsCallback)

public:
    explicit TfrmZOLTEditorBase(TComponent *AOwner);
    ~TfrmZOLTEditorBase() override;

    // -- class functions; a descendant hides them with its own (the class value calls the
    // nearest) --
    static bool IsMDISizable() { return false; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // Run before a record is prepared; nothing in the base.
    virtual void CheckDatasetDataSource();
    // Starts a new record.
    virtual void NewRecord() = 0;
    // The options' OnCheckValidity, Valid starting true; true without a handler.
    virtual bool CheckValidity();
    // The options' OnSaveChanges. A failure without an exception calls SaveFailed.
    virtual void SaveChanges();
    // The options' OnOpenDataSets.
    virtual void OpenDatasets();
    // Stores the parent, centres on it, captions "Edit <record>" (" - READ ONLY" read-only)
    // and clears the modified flag; the descendants then load the record.
    virtual void PrepareToEdit(QWidget *AParentForm);
    virtual void SetButtonEnable(bool Value);
    // After a save that did not fail, and after an invalid record; nothing in the base.
    virtual void AfterSave();
    // Shows the buttons for the modified and read-only state and lays them out.
    void UpdateButtons() override;
    void SetReadOnly(bool Value) override;

    // Opens the editor on a new record: add permission (with the refusal shown), then
    // PrepareToAdd and, with AutoShowForm, ClassFormShow. A refusal or any failure of the check
    // closes the editor and raises again (the silent abort for a refusal).
    virtual bool Add(QWidget *AParentForm);
    // The same for the current record: edit permission asked silently; without it view
    // permission makes the editor read-only, and without that too it is refused.
    virtual bool Edit(QWidget *AParentForm);
    // Opens the record with that key; false in the base.
    virtual bool EditByPrimaryKey(const QString &aPKValue, QWidget *aParentForm);
    // The key of the record being edited, as text.
    virtual QString PKValue() = 0;

    void PrepareToAdd(QWidget *AParentForm);
    // A read-only editor answers false at once. PromptToSave asks "Save record now?" first;
    // ValidityCheck asks CheckValidity. Saved: the modified flag clears and, with CloseForm,
    // the window closes with mrOk.
    bool Save(bool CloseForm, bool PromptToSave, bool ValidityCheck);
    // Closes with mrCancel; ForceAbandonChanges drops the changes without asking.
    bool Cancel(bool ForceAbandonChanges);
    // Inside SaveChanges: the save did not happen; Save answers false and keeps the changes.
    void SaveFailed();

    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    TZOLTEditorButtons GetButtons() const;
    void SetButtons(TZOLTEditorButtons Value);
    QString GetKeyField() const;
    void SetKeyField(const QString &Value);
    QWidget *ParentForm() const { return FParentForm; }

    // Kinds 3 "Record", 4 "record", 1001 the confirm-cancel question, 1004 "Save record now?".
    void FormNeedString(int Kind, QString &Text) override;
    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    // A modified record of an editor that is not read-only asks before the window closes
    // (with the user's VerifyCancel on); No keeps it open.
    virtual void FormCloseQuery(TObject *Sender, bool &CanClose);
    // Fetches the lookup data of the registered consumers once.
    void AfterConstruction() override;

    // The pages editor plug-ins add to this editor; set once the editor's own pages exist. The
    // editor owns the helper, which goes before the editor's controls.
    void SetEditorPlugIns(std::unique_ptr<TZOLTEditorPlugInHelper> Helper);
    TZOLTEditorPlugInHelper *EditorPlugIns() const { return FEditorPlugIns.get(); }

    void bbnSaveAndCloseClick(TObject *Sender);
    void bbnSaveAndAddClick(TObject *Sender);
    void bbnSaveClick(TObject *Sender);
    void bbnCancelClick(TObject *Sender);

    TZOLTSideBarPanel *pnlZOLTEditorSideBar = nullptr;
    TKelButton *bbnSaveAndClose = nullptr;
    TKelButton *bbnSaveAndAdd = nullptr;
    TKelButton *bbnSave = nullptr;
    TKelButton *bbnOk = nullptr;
    TKelButton *bbnCancel = nullptr;
    TKelButton *bbnClose = nullptr;
    TKelButton *bbnHelp = nullptr;
    TZOLTEditorBaseOptions *ZOLTEditorBaseOptions = nullptr;
    // Add and Edit show the window themselves; set by FormCreate.
    bool AutoShowForm = false;

protected:
    // The pages that editor plug-ins add to this editor: asked after the editor's own
    // validation and saved after its own record. None in the base.
    virtual bool EditorPlugInsCheckValidity();
    virtual void EditorPlugInsSave();
    // Hands the record's key (PKValue) to the pages; Add, Edit and Save/Add call it once the
    // record is ready.
    virtual void EditorPlugInsInit();

private:
    // Asks the permission of the key in kind 2; no key, no check.
    bool HasPermission(TZOLTPermissionFlag Flag, bool Silent);
    void OpenChecked(const std::function<void()> &Check);

    bool FSaveFailed = false;
    std::unique_ptr<TZOLTEditorPlugInEditorCallback> FEditorPlugInCallback;
    std::unique_ptr<TZOLTEditorPlugInHelper> FEditorPlugIns;
    QPointer<QWidget> FParentForm;
    bool FModified = false;
};

// The class value of an editor class. T is made with T(owner).
template <class T> class TfrmZOLTEditorClass final : public TfrmZOLTEditorBaseClass {
    static_assert(std::is_base_of_v<TfrmZOLTEditorBase, T>, "an editor base descendant");

public:
    QString ClassName() const override { return KVClassDetail::ClassNameOf(typeid(T)); }
    bool IsMDISizable() const override { return T::IsMDISizable(); }
    void Delete(const QString &PKValue, bool Verify, QWidget *AParentForm) const override {
        T::Delete(*this, PKValue, Verify, AParentForm);
    }
    void DoDelete(const QString &PKValue) const override { T::DoDelete(*this, PKValue); }
    bool IsClassOf(const TForm *AForm) const override {
        return dynamic_cast<const T *>(AForm) != nullptr;
    }
    TfrmZOLTEditorBase *Create(TComponent *AOwner) const override {
        return T::IsMDISizable() ? TfrmZOLTForm::CreateMDISizeable<T>(AOwner)
                                 : TfrmZOLTForm::CreateMDI<T>(AOwner);
    }
};

template <class T> const TfrmZOLTEditorBaseClass &EditorClassOf() {
    static const TfrmZOLTEditorClass<T> Class;
    return Class;
}

// The editors by data ID, through which any part of the system adds, edits or deletes a
// record of a kind without knowing its editor. Reached with ZOLTEditors().
class KVLIB_EXPORT TZOLTEditors {
public:
    TZOLTEditors();
    ~TZOLTEditors();
    TZOLTEditors(const TZOLTEditors &) = delete;
    TZOLTEditors &operator=(const TZOLTEditors &) = delete;

    // Appends the pair; a data ID registered twice keeps both, and look-ups find the first.
    void Add(const QString &DataID, const TfrmZOLTEditorBaseClass &Editor);
    // Takes the first such pair away again (a module being unloaded).
    void Remove(const QString &DataID, const TfrmZOLTEditorBaseClass &Editor);
    // Data IDs compare without regard to case; nil when none.
    const TfrmZOLTEditorBaseClass *FindEditorClass(const QString &DataID) const;
    int Count() const { return int(FDataIDs.size()); }

    // Each does nothing for an unknown data ID. EditorAdd makes the editor (owned by the
    // application) and calls its Add; EditorEdit is the class's NewOrShowExisting; EditorDelete
    // its Delete.
    void EditorAdd(const QString &DataID, QWidget *aParentForm);
    void EditorEdit(const QString &DataID, const QString &PKValue, QWidget *aParentForm);
    void EditorDelete(const QString &DataID, const QString &PKValue, bool Verify,
                      QWidget *aParentForm);

private:
    // Parallel lists: entry i of one belongs to entry i of the other.
    QList<const TfrmZOLTEditorBaseClass *> FClasses;
    QStringList FDataIDs;
};

KVLIB_EXPORT TZOLTEditors *ZOLTEditors();

// Registers an editor class for a data ID while the library that holds it is loaded: a static
// object in the unit's .cpp.
class KVLIB_EXPORT TZOLTEditorRegistrar {
public:
    TZOLTEditorRegistrar(const QString &DataID, const TfrmZOLTEditorBaseClass &Editor);
    ~TZOLTEditorRegistrar();
    TZOLTEditorRegistrar(const TZOLTEditorRegistrar &) = delete;
    TZOLTEditorRegistrar &operator=(const TZOLTEditorRegistrar &) = delete;

private:
    QString FDataID;
    const TfrmZOLTEditorBaseClass &FEditor;
};

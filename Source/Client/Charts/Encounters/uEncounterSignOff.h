#pragma once

#include "uZOLTChoice.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include "RTL/Interfaces.h"
#include "RTL/Strings.h"

#include <QString>

#include <functional>
#include <memory>

class IZOLTObjMan;
class QLabel;
class QWidget;
class TKelStatus;
class TfraEncounterNoteFrame;

// Signing freezes a note: the note is rendered once more, stored under the encounter's ID and
// the server signs the encounter (status, signer, moment, the sign task) in one transaction.
// OK signs every listed encounter; a signed or unknown one is skipped silently.
class TfrmEncounterSignOff : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmEncounterSignOff, TfrmZOLTChoice)

public:
    explicit TfrmEncounterSignOff(TComponent *AOwner);
    ~TfrmEncounterSignOff() override;

    // Checks, then shows the dialog modally; EAbort after a refusal the user was told of.
    TModalResult SignOff(const TStrings &EncID, QWidget *AParentForm);
    // The note above the warning, for a signer who does not see it already (a task list has
    // no note): the dialog grows to show it, read-only, as the chart does. Nothing for an
    // encounter that is not there.
    void ShowNote(const QString &EncounterID);
    void DoSignOff(const QString &EncounterID);
    // All unsigned encounters of the logged-in user's provider, in the status window.
    void BulkSignOff();

    void GoodClick() override;

    // The rounded box holding the picture and both texts.
    QWidget *shpWarning = nullptr;
    QLabel *lblWarning = nullptr;
    QLabel *lblWarningText = nullptr;
    TKelStatus *stsBulk = nullptr;
    // Only when ShowNote was called.
    TfraEncounterNoteFrame *fraNote = nullptr;

    // The note as stored at signing: the note frame's rendering; tests and the bulk benchmark
    // replace it.
    using TNoteRenderer = std::function<QByteArray(const QString &EncounterID)>;
    static void SetNoteRenderer(TNoteRenderer Renderer);
    static QByteArray RenderNote(const QString &EncounterID);
    // The object manager the note goes to; none set: the session's.
    static void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);

private:
    void stsBulkStartProcessing();

    std::unique_ptr<TStringList> FEncID;
    bool FBulkAborted = false;
};

// Wraps the ID in a list for SignOffEncounters.
TModalResult SignOffEncounter(const QString &EncounterID, QWidget *ParentForm);
// The same, with the note shown in the dialog (ShowNote).
TModalResult SignOffEncounterShowingNote(const QString &EncounterID, QWidget *ParentForm);
// The dialog over AParentForm, application-modal, and SignOff's result.
TModalResult SignOffEncounters(const TStrings &EncID, QWidget *AParentForm);

// The quick-navigation item "Encounter Bulk Sign Off".
class TEncounterSignOffBulkQuickNavWrapper : public TZOLTInterfacedObject,
                                             public IZOLTPlugInItemIntf,
                                             public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    TEncounterSignOffBulkQuickNavWrapper();
    ~TEncounterSignOffBulkQuickNavWrapper() override;

    void Execute(const QString &CustomStrData) override;
};

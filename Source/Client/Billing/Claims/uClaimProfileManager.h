#pragma once

#include "uZOLTPlugInManager.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTSearchExGrid.h"

#include <QString>

class TInspectorCategoryRow;
class TInspectorPickRow;
class TInspectorTextRow;

// "Claim Profile Manager": the profiles found by name (any part, any case) and active status;
// Add, Edit and Delete go to the profile editor and its delete-or-deactivate. Message 40
// searches again.
class TfrmClaimProfileManager final : public TfrmZOLTSearchExGrid {
    Q_OBJECT
    KV_CLASS(TfrmClaimProfileManager, TfrmZOLTSearchExGrid)

public:
    explicit TfrmClaimProfileManager(TComponent *AOwner);
    ~TfrmClaimProfileManager() override;

    void FormCreate(TObject *Sender) override;
    void FormNeedString(int Kind, QString &Text) override;
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The highlighted profile; 0 when none.
    int FocusedProfileID() const;

    TInspectorCategoryRow *catStandard = nullptr;
    TInspectorTextRow *rowName = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    // The name is bound as a parameter.
    void FillSQLStringList(TStrings &SQL, bool ShowAll) override;
    void FillSQLParams(bool ShowAll) override;
    void ClearParams() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
};

// The navigator item's object: opens the manager, or brings the open one forward.
class TClaimProfilesManagerWrapper : public TZOLTInterfacedObject,
                                     public IZOLTPlugInItemIntf,
                                     public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

#pragma once

#include "uZOLTSearchExGridSA.h"

#include <memory>

class TInspectorTextRow;
class TZOLTServerAutoUpdateSvcClient;

// The chooser of data sets that the update server offers, by name ("Name" typed in upper case);
// it adds, edits and deletes nothing.
class TfrmZOLTDataUpdatesManager : public TfrmZOLTSearchExGridSA {
    Q_OBJECT
    KV_CLASS(TfrmZOLTDataUpdatesManager, TfrmZOLTSearchExGridSA)

public:
    explicit TfrmZOLTDataUpdatesManager(TComponent *AOwner);
    ~TfrmZOLTDataUpdatesManager() override;

    // The current result row's name.
    QString DataName() const;

    // The chooser adds, edits and deletes nothing.
    void FormCreate(TObject *Sender) override;

    TInspectorTextRow *rowName = nullptr;

protected:
    void GetResults(bool ShowAll) override;
    void ClearParams() override;
    void Add() override {}
    void Edit() override {}
    void Delete() override {}

private:
    std::unique_ptr<TZOLTServerAutoUpdateSvcClient> FSvcClient;
};

class TfrmDataUpdatesManager : public TfrmZOLTDataUpdatesManager {
    Q_OBJECT
    KV_CLASS(TfrmDataUpdatesManager, TfrmZOLTDataUpdatesManager)
public:
    using TfrmZOLTDataUpdatesManager::TfrmZOLTDataUpdatesManager;
};

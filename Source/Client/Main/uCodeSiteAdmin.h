#pragma once

#include "uZOLTConfigureInclude.h"

#include "UI/Forms.h"

#include <QString>

class QCheckBox;
class TInspector;
class TInspectorCategoryRow;
class TInspectorCheckRow;
class TInspectorTextRow;
class TZOLTDataList;

// The five logging settings, of the workstation's "Logging" list or of the server.
struct CodeSiteConfig {
    bool LiveLog = false;
    bool FileLog = false;
    QString FileLogFilename;
    QString Host;
    int Port = 3434;
};

class IZOLTCodeSitePersistedConfigFrameCallback {
public:
    virtual ~IZOLTCodeSitePersistedConfigFrameCallback() = default;
    virtual void ConfigChanged() = 0;
};

// Edits the five settings, in a data list or in a record.
class TfraZOLTCodeSitePersistedConfigFrame : public TFrame {
    Q_OBJECT
    KV_CLASS(TfraZOLTCodeSitePersistedConfigFrame, TFrame)

public:
    explicit TfraZOLTCodeSitePersistedConfigFrame(TComponent *AOwner);
    ~TfraZOLTCodeSitePersistedConfigFrame() override;

    // A missing list fails an assertion.
    void ConfigToUI(TZOLTDataList *DataList);
    void ConfigToUI(const CodeSiteConfig &Config);
    // A port that is not a number gives 3434.
    void UIToConfig(CodeSiteConfig &Config) const;
    void UIToConfig(TZOLTDataList *DataList) const;
    void SetCallback(IZOLTCodeSitePersistedConfigFrameCallback *ACallback) {
        FCallback = ACallback;
    }

    TInspector *insConfig = nullptr;
    TInspectorCheckRow *rowFileEnable = nullptr;
    TInspectorTextRow *rowFilePath = nullptr;
    TInspectorTextRow *rowHost = nullptr;
    TInspectorTextRow *rowPort = nullptr;
    TInspectorCheckRow *rowLiveEnable = nullptr;

private:
    bool FLoading = false;
    IZOLTCodeSitePersistedConfigFrameCallback *FCallback = nullptr;
};

// The administration panel "Advanced Logging" over the workstation's "Logging" list.
class TfrmZOLTAdminCodeSite : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmZOLTAdminCodeSite, TfrmZOLTConfigurePanel)

public:
    explicit TfrmZOLTAdminCodeSite(TComponent *AOwner);
    ~TfrmZOLTAdminCodeSite() override;

    // Sets the parent, then loads (and checks the user's right while logged in).
    void Prepare(QWidget *AParent) override;
    bool CheckValidity() override;
    void DoSave() override;

    void LoadConfig();
    // Shows the inspector while "Enable Advanced Logging" is checked.
    void UpdateControls();

    QCheckBox *chkEnableAdvancedLogging = nullptr;
    TInspector *insLogging = nullptr;
    TInspectorCheckRow *rowEnableFileLog = nullptr;
    TInspectorTextRow *rowLogFilePath = nullptr;
    TInspectorCheckRow *rowEnableTCPLog = nullptr;
    TInspectorTextRow *rowHost = nullptr;
    TInspectorTextRow *rowPort = nullptr;
    TInspectorCheckRow *rowEnableLiveLog = nullptr;

protected:
    // The storage list; nil when the configuration has none.
    virtual TZOLTDataList *NeedPersistentStorage() = 0;

private:
    TZOLTDataList *Storage();
    bool Problem(const QString &Text);

    TZOLTDataList *FPersistentStorage = nullptr;
    bool FStorageLooked = false;
    bool FPermitted = true;
};

// The product's panel: the "Logging" list of the workstation's configuration.
class TfrmCodeSiteAdmin : public TfrmZOLTAdminCodeSite {
    Q_OBJECT
    KV_CLASS(TfrmCodeSiteAdmin, TfrmZOLTAdminCodeSite)

public:
    using TfrmZOLTAdminCodeSite::TfrmZOLTAdminCodeSite;
    ~TfrmCodeSiteAdmin() override;

protected:
    TZOLTDataList *NeedPersistentStorage() override;
};

#pragma once

#include "uEDIProfileEditorOutgoing.h"

class QCheckBox;
class QWidget;
class TKelDBIDComboBox;
class TUserSelectDataFrame;
class TfraSelectObjectFolder;

// The profile editor of the "Lab" EDI data type: the framework's profile with, in
// EDIProfilesLab, the auto-building of tests from results, the outgoing lab order format and its
// options, and where incoming results go (a chart folder, a user, the readings' date).
class TfrmEDIProfileEditorLab final : public TfrmEDIProfileEditorOutgoing {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditorLab, TfrmEDIProfileEditorOutgoing)

public:
    explicit TfrmEDIProfileEditorLab(TComponent *AOwner);
    ~TfrmEDIProfileEditorLab() override;

    void OpenDatasets() override;
    // A chart folder is required: the "Routing" page shows where.
    bool CheckValidity() override;

    QCheckBox *chkAutoBuild = nullptr;
    QWidget *tabRouting = nullptr;
    TfraSelectObjectFolder *fraFolder = nullptr;
    TUserSelectDataFrame *fraUser = nullptr;
    TKelDBIDComboBox *cbxReadingDate = nullptr;

protected:
    // Qualifier "U", no auto-build, readings dated by the result.
    void InitTypeRow() override;
};

// The type's plug-in instance: each opening of a profile opens an editor of its own.
class TEDIProfileLabWrapper final
    : public TEDIProfileTypeEditorWrapper<TfrmEDIProfileEditorLab, false> {
public:
    TEDIProfileLabWrapper();
};

// The type's item, and the lab connection's script declarations, while the module loads.
void RegisterEDIProfileTypeLab();

#pragma once

#include "KVLibGlobal.h"
#include "uCentralInclude.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class TZOLTPlugInItemLink;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TZOLTDataList;
class TZOLTFormHandler;

// One group tab of the Central window: the group, its nested page control, its top-level tab.
struct TGroup2Tab {
    QString GrpIdx;
    QTabWidget *PageCtl = nullptr;
    QWidget *GrpTabSheet = nullptr;
};

// "Central": the per-patient workspace. Its tabs are the Central-tab plug-in items of the
// loaded modules, in two levels (group, item); one tab's plug-in instance lives at a time, made
// when its tab opens and released when another opens.
class KVLIB_EXPORT TfrmCentral : public TfrmZOLTDBForm,
                                 public ICentral,
                                 public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmCentral, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, ICentral, IZOLTSearchSelectResult)

public:
    explicit TfrmCentral(TComponent *AOwner);
    ~TfrmCentral() override;

    static bool IsMDISizable() { return true; }

    // The "Transactions" view right, then the patient, the tabs and the chosen one (ATab as
    // OpenCentralToTab takes it); closes without the right.
    void Open(std::int32_t APatientID, int ATab, QWidget *ParentForm);

    // ICentral
    void UpdateStatus(const QString &Text, int Position) override;
    void SetPatientID(std::int32_t ID) override;
    TZOLTFormHandler *GetFormHandler() override { return FFormHandler.get(); }
    // IZOLTSearchSelectResult: the patient box's choice.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    std::int32_t GetPatientID() const { return FPatient.PatientID; }
    const PatientPassRec &Patient() const { return FPatient; }
    void CentralRefresh();

    void LoadPlugInItems();
    // Releases the current instance and opens the active item tab of PageCtl.
    void ItemTabChange(QTabWidget *PageCtl);
    // Notify: the patient changed (tabs told, the instance kept); else the group tab changed.
    void ChangesMade(bool Notify);
    // Activates the item tab of that item ID; false when no tab has it.
    bool FindTabByPlugInIndex(const QString &ID);
    // "Make this tab the default": the current item's ID, stored when the window goes.
    void MakeDefaultTab();
    QString DefaultTab() const { return FDefaultTab; }

    // 3 of the shown patient refreshes, 44 empties the window.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    bool CloseQuery() override;

    // The current tab: its item and instance (nullptr / empty without one).
    const TZOLTPlugInItem *CurrentPlugInItem() const { return FCurrPlugInItem; }
    const TInterfacePtr<IZOLTPlugInItemIntf> &CurrentPlugIn() const { return FCurrPlugIn; }
    const std::vector<TGroup2Tab> &Groups() const { return FGroups; }
    bool IsBusy() const;

    QTabWidget *pgcMain = nullptr;
    QPushButton *btnPatient = nullptr;
    QPushButton *btnAddPerson = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnPrint = nullptr;
    QMenu *mnuPrint = nullptr;
    // The patient reports; none without a plug-in manager.
    std::unique_ptr<TZOLTPlugInItemLink> FPrintLink;
    QPushButton *btnClose = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgStatus = nullptr;
    QTimer *tmrChange = nullptr;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void ReleaseCurrent();
    void TopTabChanged();
    void AttachTopHandler(bool Attach);
    void Notify(bool Focused, QWidget *Tab, const QString &GrpIdx);
    const TGroup2Tab *ActiveGroup() const;
    // The group tab of the current item; nullptr without one.
    const TGroup2Tab *CurrentGroup() const;
    // A busy tab's sheet made current again in its group's page control.
    void HoldCurrentItemTab(QTabWidget *PageCtl);
    void SaveSettings();

    std::unique_ptr<TZOLTFormHandler> FFormHandler;
    PatientPassRec FPatient;
    TZOLTPlugInGroupList FPIGroups{false};
    TZOLTPlugInItemList FPIItems{false};
    std::vector<TGroup2Tab> FGroups;
    TInterfacePtr<IZOLTPlugInItemIntf> FCurrPlugIn;
    const TZOLTPlugInItem *FCurrPlugInItem = nullptr;
    std::vector<TInterfacePtr<IZOLTPlugInItemIntf>> FNotifications;
    // The user's "itmPrint" and "DefaultTab"; nil without a login.
    std::unique_ptr<TZOLTDataList> FSettings;
    QString FDefaultTab;
    bool FUpdating = false;
    bool FTopAttached = false;
};

// The requested patient in an open Central window showing him, in one showing another when the
// user agrees, else in a new one. ATab: -1 the default tab, 0 "Transactions", 1 "Appointments",
// 2 "Summary".
KVLIB_EXPORT void OpenCentralToTab(std::int32_t APatientID, int ATab, QWidget *ParentForm);
KVLIB_EXPORT void OpenCentral(std::int32_t APatientID, QWidget *ParentForm);
// The last patient any Central window showed; 0 before any.
KVLIB_EXPORT std::int32_t CentralLastPatientID();

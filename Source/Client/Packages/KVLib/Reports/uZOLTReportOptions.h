#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTReportOptionsInclude.h"
#include "uZOLTInterfacedObjects.h"

#include <QString>

#include <functional>

class QWidget;
class TKelButton;
class TZOLTReportOptionsOptions;
class TZOLTSideBarPanel;
class TfrmZOLTReportOptions;

// An options-window class as a value, for the plug-in wrapper and GenericOpen.
struct KVLIB_EXPORT TfrmZOLTReportOptionsClass {
    // The class name windows are matched on.
    QString ClassName;
    // A new window of the class as an MDI child owned by the application.
    std::function<TfrmZOLTReportOptions *()> Create;

    // The open window of the class, newest first, brought to front; else GenericOpenNew.
    TfrmZOLTReportOptions *GenericOpen(QWidget *ParentForm) const;
    // The open window of the class, newest first, brought to front; nullptr when none.
    TfrmZOLTReportOptions *BringOpenToFront() const;
    // A new window, executed.
    TfrmZOLTReportOptions *GenericOpenNew(QWidget *ParentForm) const;
};

// The base of every report-options window: the criteria on the left, the side bar with Graph,
// Print, Preview, Cancel and Help on the right. Opening checks the view right of the report's
// permission; each run checks the criteria, writes the user-action log line and, for a real
// print, needs a default printer. What a run does comes from the descendant's overrides or the
// settings component's events. The window stays open after a run.
class KVLIB_EXPORT TfrmZOLTReportOptions : public TfrmZOLTDBForm,
                                           public IZOLTReportOptionsOptionsCallback {
    Q_OBJECT
    KV_CLASS(TfrmZOLTReportOptions, TfrmZOLTDBForm)
    KV_INTERFACES(TfrmZOLTDBForm, IZOLTReportOptionsOptionsCallback)

public:
    explicit TfrmZOLTReportOptions(TComponent *AOwner);
    ~TfrmZOLTReportOptions() override;

    // The class value of T (made with T(owner)).
    template <class T> static TfrmZOLTReportOptionsClass ClassOf() {
        return {KVClassDetail::ClassNameOf(typeid(T)), [] {
                    return static_cast<TfrmZOLTReportOptions *>(
                        TfrmZOLTForm::CreateMDI<T>(&Application()));
                }};
    }
    // The open window of class T brought to front, else a new one executed.
    template <class T> static T *GenericOpen(QWidget *ParentForm) {
        return static_cast<T *>(ClassOf<T>().GenericOpen(ParentForm));
    }
    template <class T> static T *GenericOpenNew(QWidget *ParentForm) {
        return static_cast<T *>(ClassOf<T>().GenericOpenNew(ParentForm));
    }

    virtual bool CheckValidity();
    virtual void OpenDataSets();
    // A real print without a default printer warns and aborts silently; then OnPrint.
    virtual void Print(bool Preview);
    virtual void Graph();
    // The view-right check (a refusal closes the window and aborts silently), centring over
    // ParentForm, OpenDataSets, then the show; the show's result.
    virtual int Execute(QWidget *ParentForm);

    TZOLTReportOptionsButtons Buttons() const;
    void SetButtons(TZOLTReportOptionsButtons Value);

    // IZOLTReportOptionsOptionsCallback: visibility, then the bar's layout.
    void UpdateButtons() override;
    // The standard "no data" message; the window stays open.
    void ReportEmpty();
    // Closes the window with the cancel result.
    void Cancel();
    void SetButtonEnable(bool Enabled);

    void FormCreate(TObject *Sender) override;
    // Print, Preview and Graph.
    void bbnPreviewClick(TObject *Sender);
    void bbnCancelClick(TObject *Sender);
    void bbnHelpClick(TObject *Sender);

    TZOLTSideBarPanel *pnlSideBar = nullptr;
    TKelButton *bbnGraph = nullptr;
    TKelButton *bbnPrint = nullptr;
    TKelButton *bbnPreview = nullptr;
    TKelButton *bbnCancel = nullptr;
    TKelButton *bbnHelp = nullptr;
    TZOLTReportOptionsOptions *ZOLTReportOptionsOptions = nullptr;

    void AfterConstruction() override;

private:
    QString NeedString(int Kind, const QString &Given);
};

// The object of a report item of the navigator: opens its options window.
class KVLIB_EXPORT TZOLTReportOptionsPlugInWrapper : public TZOLTInterfacedObject,
                                                     public IZOLTPlugInItemIntf,
                                                     public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    explicit TZOLTReportOptionsPlugInWrapper(TfrmZOLTReportOptionsClass ReportOptionsClass);
    ~TZOLTReportOptionsPlugInWrapper() override;

    // CustomStrData is not used; no parent window.
    void Execute(const QString &CustomStrData) override;

private:
    TfrmZOLTReportOptionsClass FClass;
};

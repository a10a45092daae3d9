#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include "RTL/Components.h"
#include "RTL/Interfaces.h"

#include <QList>
#include <QPointer>

#include <initializer_list>

class QFrame;
class TKelButton;
class TZOLTWizard;
class TZOLTWizardMainForm;

// A page of a wizard: any form that implements it can be one.
class KVLIB_EXPORT IZOLTWizardPanel : public virtual IInterface {
public:
    KV_INTERFACE_ID("{DF4F6DF3-9264-4717-894B-1904F2382EAD}")
    virtual void Hide() = 0;
    virtual void Show() = 0;
    // False keeps the user on the page; the page tells why.
    virtual bool CheckValidity() = 0;
    // The window to live in (filling its page area), or nil to leave it.
    virtual void SetParent(QWidget *AParent) = 0;
    virtual void SetWizard(TZOLTWizard *AWizard) = 0;
    virtual void Free() = 0;
    virtual void SetFocus() = 0;

protected:
    ~IZOLTWizardPanel() override;
};

// The controller of a wizard: its pages, in the order added, and the navigation among those in
// use. A derived wizard's constructor adds the pages; StartWizard shows the main form modally;
// freeing the controller frees the pages and the main form.
class KVLIB_EXPORT TZOLTWizard : public TComponent {
    KV_CLASS(TZOLTWizard, TComponent)

public:
    // AMasterForm is the window the wizard belongs to: the main form's owner, centred on.
    explicit TZOLTWizard(TForm *AMasterForm);
    ~TZOLTWizard() override;

    // Hands over a derived main form (owned from now on); nil leaves the default one.
    void SetMainForm(TZOLTWizardMainForm *AWizard);
    // Shows the first page and the main form modally; true when it closed with mrOk.
    bool StartWizard();
    // Appends the page to both page lists; the controller frees it.
    void AddPanel(IZOLTWizardPanel *APanel);
    // Shows the page at Index of the pages in use when the current page is valid; false for an
    // index out of range or a page that stays.
    bool GotoForm(int Index);
    bool Next();
    bool Prev();
    bool Last();
    // Leaves the current page without asking it and closes with mrOk.
    void Finish();
    // Closes with mrCancel; Canceled tells it afterwards.
    void Cancel();
    // The pages in use become those entries of the complete list, in that order; an index the
    // list does not have raises EListError and leaves the pages in use as they were.
    void SetPartialFormList(std::initializer_list<int> Indices);
    void SetPartialFormList(const QList<int> &Indices);
    void PartialFormListReset();
    void SetWizardPosition(int XPos, int YPos);
    void FreeAllPanels();
    // Hides the current page and takes it out of the main form, after its validity check when
    // asked; false when the page refuses.
    bool DoCurrentFormHide(bool WithValidityCheck);

    TZOLTWizardMainForm *MainForm() const { return FMainForm; }
    int CurrPanelIdx() const { return FCurrPanelIdx; }
    IZOLTWizardPanel *CurrPanel() const { return FCurrPanel.get(); }
    int PanelCount() const { return int(CompletePanelList.size()); }
    IZOLTWizardPanel *Panels(int Index) const { return CompletePanelList.at(Index).get(); }
    int PartialPanelCount() const { return int(PartialPanelList.size()); }
    IZOLTWizardPanel *PartialPanels(int Index) const { return PartialPanelList.at(Index).get(); }
    bool Canceled() const { return FCanceled; }
    TForm *ParentForm() const { return FParentForm; }

protected:
    // Hooks of a derived wizard; empty here.
    virtual void DoFinish();
    virtual void DoCancel();
    // Called with the new index once the page is left; the page at the asked index is shown
    // whatever the hook does to it.
    virtual void BeforeGotoForm(int &Index);

private:
    void NeedMainForm();

    QPointer<TZOLTWizardMainForm> FMainForm;
    int FCurrPanelIdx = -1;
    TInterfacePtr<IZOLTWizardPanel> FCurrPanel;
    QList<TInterfacePtr<IZOLTWizardPanel>> CompletePanelList;
    QList<TInterfacePtr<IZOLTWizardPanel>> PartialPanelList;
    bool FCanceled = false;
    QPointer<TForm> FParentForm;
};

// The frame window of a wizard: Previous, Next or Finish, Cancel and Help around the area in
// which the current page lives.
class KVLIB_EXPORT TZOLTWizardMainForm : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TZOLTWizardMainForm, TfrmZOLTForm)

public:
    explicit TZOLTWizardMainForm(TComponent *AOwner);
    ~TZOLTWizardMainForm() override;

    // The main form closes only while this answers true; true in the base.
    virtual bool CheckValidity();
    // Next while the current page is not the last in use, else Finish, as the default button;
    // Previous unless on the first page.
    void UpdateFormInfo();
    // Where the pages live.
    QWidget *PageArea() const { return pnlPage; }

    void FormCreate(TObject *Sender) override;
    void FormShow(TObject *Sender) override;
    // The controller owns the main form: closing hides it.
    void FormClose(TObject *Sender, TCloseAction &Action) override;
    void FormCloseQuery(TObject *Sender, bool &CanClose);
    void bbnFinishClick(TObject *Sender);
    void bbnHelpClick(TObject *Sender);
    void bbnPreviousClick(TObject *Sender);
    void bbnNextClick(TObject *Sender);
    void bbnCancelClick(TObject *Sender);

    QFrame *pnlBottom = nullptr;
    QFrame *pnlButtons = nullptr;
    QFrame *pnlTop = nullptr;
    QFrame *pnlLeft = nullptr;
    QFrame *pnlRight = nullptr;
    QWidget *pnlPage = nullptr;
    TKelButton *bbnHelp = nullptr;
    TKelButton *bbnPrevious = nullptr;
    TKelButton *bbnNext = nullptr;
    TKelButton *bbnFinish = nullptr;
    TKelButton *bbnCancel = nullptr;
    // The controller; not owned.
    TZOLTWizard *Wizard = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceFrames();
};

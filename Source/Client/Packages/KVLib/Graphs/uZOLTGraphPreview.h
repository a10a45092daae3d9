#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"

#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QPainter;
class QSpinBox;
class QToolBar;
class TChartEditor;
class TDBChart;
class TqnResImageList;

// Draws on a graph after it is painted. Printing makes its own copy through Clone and Assign.
class KVLIB_EXPORT TZOLTGraphPreviewEventObj : public TObject {
public:
    TZOLTGraphPreviewEventObj();
    ~TZOLTGraphPreviewEventObj() override;
    virtual void AfterDraw(TDBChart *Sender, QPainter &Painter) = 0;
    // A new object of the same class (the class's virtual constructor).
    virtual std::unique_ptr<TZOLTGraphPreviewEventObj> Clone() const = 0;
    // Nothing in the base.
    virtual void Assign(const TZOLTGraphPreviewEventObj &Source);
};

// The graph preview: an MDI window sized like a sheet of paper, with page navigation, the
// output colouring, copy, save as picture, the chart editor and print. Fill chtPreview,
// optionally RegisterEventObj and AddObjectToFree, then Open.
class KVLIB_EXPORT TfrmZOLTGraphPreview : public TfrmZOLTForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTGraphPreview, TfrmZOLTForm)

public:
    TfrmZOLTGraphPreview(TComponent *AOwner, bool ALandscape);
    ~TfrmZOLTGraphPreview() override;

    // A sizeable MDI child; its bounds follow the MDI area (GetFormSizeAndPos).
    static TfrmZOLTGraphPreview *CreateMDI(TComponent *AOwner, bool ALandscape);
    template <class T> static T *CreateMDIOf(TComponent *AOwner, bool ALandscape) {
        return TfrmZOLTForm::CreateMDISizeable<T>(AOwner, ALandscape);
    }

    // Centres, reads the chart's pages, shows the window; answers the page count.
    virtual int Open(QWidget *ParentForm);
    // Stored, freed with the window, and drawn after every paint of the chart.
    void RegisterEventObj(std::unique_ptr<TZOLTGraphPreviewEventObj> AEventObj);
    void AddObjectToFree(std::unique_ptr<TObject> Obj);

    // Landscape: the whole MDI area; portrait: its height, 8.5 by 11 wide, centred.
    void GetFormSizeAndPos(const QRect &R, int &AWidth, int &AHeight, int &ALeft,
                           int &ATop) override;

    void UpdateNavActions();
    // Clamped to the pages there are.
    void GoToPage(int Page);
    int CurrentPage() const { return FCurPage; }
    int MaxPage() const { return FMaxPage; }
    void cbxOutputChange();

    virtual void actPrintExecute() {}
    virtual void actHelpExecute() {}
    void actSaveToFileExecute();
    void actEditExecute();

    TDBChart *chtPreview = nullptr;
    QFileDialog *dlgSavePicture = nullptr;
    QToolBar *barMain = nullptr;
    QToolBar *barOutput = nullptr;
    QAction *actFirstPage = nullptr;
    QAction *actPreviousPage = nullptr;
    QAction *actNextPage = nullptr;
    QAction *actLastPage = nullptr;
    QAction *actPrint = nullptr;
    QAction *actClose = nullptr;
    QAction *actHelp = nullptr;
    QAction *actSaveToFile = nullptr;
    QAction *actCopy = nullptr;
    QAction *actEdit = nullptr;
    QComboBox *cbxOutput = nullptr;
    QSpinBox *spnPages = nullptr;
    QLabel *stcPages = nullptr;
    QLabel *btnStatus = nullptr;
    TqnResImageList *iltMain = nullptr;

    bool Landscape() const { return FLandscape; }
    TZOLTGraphPreviewEventObj *EventObj() const { return FEventObj; }

private:
    QAction *AddAction(QToolBar *Bar, const char *Name, const QString &Caption,
                       const QString &Hint, const QString &Image, void (TfrmZOLTGraphPreview::*Run)());

    int FMaxPage = 1;
    int FCurPage = 1;
    bool FLandscape = false;
    TZOLTGraphPreviewEventObj *FEventObj = nullptr;
    std::vector<std::unique_ptr<TObject>> FObjList;
};

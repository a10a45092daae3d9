#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDBForm.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QStatusBar;
class QToolBar;
class TFrame;
class TqnResImageList;

// The base of the report, chart and rich-text previews: page navigation, print, help and close
// on one toolbar. Descendants say where they are and how many pages there are.
class KVLIB_EXPORT TfrmZOLTPreview : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmZOLTPreview, TfrmZOLTDBForm)

public:
    explicit TfrmZOLTPreview(TComponent *AOwner);
    ~TfrmZOLTPreview() override;

    // First and Previous while past the first page, Next and Last while before the last.
    virtual void UpdateFormActions();
    // 1-based.
    virtual int CurrentPage() = 0;
    virtual void First() = 0;
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual int PageCount() = 0;
    virtual void Previous() = 0;
    // Prints what is shown.
    virtual void PrevPrint() = 0;

    void SetPreviewCaption(const QString &Caption);

    TFrame *pnlClient = nullptr;
    TFrame *dckMain = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *itmFirst = nullptr;
    QAction *itmPrevious = nullptr;
    QAction *itmNext = nullptr;
    QAction *itmLast = nullptr;
    QAction *itmPrint = nullptr;
    QAction *itmHelp = nullptr;
    QAction *itmClose = nullptr;
    QStatusBar *sbrMain = nullptr;
    QMenu *popMain = nullptr;
    TqnResImageList *iltMain = nullptr;

protected:
    // A toolbar entry with the image of that name in iltMain; Click runs guarded.
    QAction *AddToolbarItem(const char *Name, const QString &Caption, const QString &ImageName,
                            std::function<void()> Click);
};

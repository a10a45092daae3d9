#pragma once

#include "uKelvaRecordKindManager.h"
#include "uZOLTTimerPool.h"

#include "RTL/Interfaces.h"

#include <QString>

class IZOLTObjMan;
class QLabel;
class TZOLTImageView;

// "Image Template Manager": the image templates by name and active status, and below the grid
// a preview of the highlighted template's picture, read 200 ms after the highlight settles so
// that scrolling through the list does not fetch every picture.
class TfrmImageTemplateManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmImageTemplateManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmImageTemplateManager(TComponent *AOwner);
    ~TfrmImageTemplateManager() override;

    // The globals' object manager unless given.
    void SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan);
    // The pool's handle of the waiting preview; -1 when none waits.
    int PreviewTimerHandle() const { return FPreview.Handle(); }

    QLabel *lblPreview = nullptr;
    TZOLTImageView *imgPreview = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    // The highlighted template's picture, none without a row or a stored picture.
    void ShowPreview();

    TInterfacePtr<IZOLTObjMan> FObjMan;
    TZOLTPendingTimerCall FPreview;
};

namespace ImageTemplateRegistrations {
// The navigator entry "Image Templates" and the editor and manager under "ImageTemplates".
void Register();
void Unregister();
} // namespace ImageTemplateRegistrations

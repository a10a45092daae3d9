/*
 * Declares a preview window that adds nothing to its base but its own class, and the factory whose
 * NeedPreviewForm override returns a new one.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTPreviewRichView.h"

class KVLIB_EXPORT TfrmPreviewRichView : public TfrmZOLTPreviewRichView {
    Q_OBJECT
    KV_CLASS(TfrmPreviewRichView, TfrmZOLTPreviewRichView)

public:
    using TfrmZOLTPreviewRichView::TfrmZOLTPreviewRichView;
    ~TfrmPreviewRichView() override;
};

// Previews in a sizeable MDI child of the application.
class KVLIB_EXPORT TPreviewRichViewFactory : public TZOLTPreviewRichViewFactory {
public:
    TPreviewRichViewFactory();
    ~TPreviewRichViewFactory() override;

protected:
    TfrmZOLTPreviewRichView *NeedPreviewForm() override;
};

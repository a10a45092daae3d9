/*
 * Supplies the concrete preview window and the factory that makes it as a sizeable MDI child, with
 * the application as owner.
 */
#include "uPreviewRichView.h"

#include "UI/Forms.h"

KV_DEFINE_CLASS(TfrmPreviewRichView, TfrmZOLTPreviewRichView)

TfrmPreviewRichView::~TfrmPreviewRichView() = default;

TPreviewRichViewFactory::TPreviewRichViewFactory() = default;
TPreviewRichViewFactory::~TPreviewRichViewFactory() = default;

TfrmZOLTPreviewRichView *TPreviewRichViewFactory::NeedPreviewForm() {
    return TfrmZOLTForm::CreateMDISizeable<TfrmPreviewRichView>(&Application());
}

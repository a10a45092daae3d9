/*
 * Sets up a bare form with nothing but a caption.
 */
#include "uClassReport.h"

KV_DEFINE_CLASS(TfrmClassReport, TForm)

TfrmClassReport::TfrmClassReport(TComponent *AOwner)
    : TForm(AOwner) {
    SetCaption(QStringLiteral("frmClassReport"));
}

TfrmClassReport::~TfrmClassReport() = default;

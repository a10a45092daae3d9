#include "uACOGv5FormD.h"

KV_DEFINE_CLASS(TfrmACOGv5FormD, TfrmACOGv5Page)

TfrmACOGv5FormD::TfrmACOGv5FormD(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmACOGv5Page(AOwner, AData, QStringLiteral("ACOGv5FormD")) {
    SetCaption(QStringLiteral("frmACOGv5FormD"));
    boxLabComments = Label(QStringLiteral("LABCOMMENTS"));
}

TfrmACOGv5FormD::~TfrmACOGv5FormD() = default;

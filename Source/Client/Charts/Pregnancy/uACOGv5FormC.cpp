#include "uACOGv5FormC.h"

KV_DEFINE_CLASS(TfrmACOGv5FormC, TfrmACOGv5Page)

TfrmACOGv5FormC::TfrmACOGv5FormC(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmACOGv5Page(AOwner, AData, QStringLiteral("ACOGv5FormC")) {
    SetCaption(QStringLiteral("frmACOGv5FormC"));
    boxProblems = Label(QStringLiteral("PREGPROBLEMS"));
    boxComments = Label(QStringLiteral("PREGCOMMENTS"));
}

TfrmACOGv5FormC::~TfrmACOGv5FormC() = default;

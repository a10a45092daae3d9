#pragma once

#include "uPregnancyRecordPage.h"

class TdatACOGv5;

// Form C of the antepartum record, the progress record: the problem and medication lists, the
// dating of the pregnancy and the grid of progress visits, fifteen a page. So far the page
// carries the contract (the header line, the title) and the two boxes the job places the
// pregnancy problems and comments in; its fields come with the page's own rows.
class TfrmACOGv5FormC : public TfrmPregnancyRecordPage {
    Q_OBJECT
    KV_CLASS(TfrmACOGv5FormC, TfrmPregnancyRecordPage)

public:
    TfrmACOGv5FormC(TComponent *AOwner, TdatACOGv5 *AData);
    ~TfrmACOGv5FormC() override;

    // Where the job places the problems and the comments.
    TQRCustomLabel *boxProblems = nullptr;
    TQRCustomLabel *boxComments = nullptr;
};

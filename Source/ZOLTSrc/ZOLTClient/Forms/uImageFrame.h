#pragma once

#include "KVLibGlobal.h"
#include "uZOLTImageFrame.h"

// The image frame as the image template editor embeds it.
class KVLIB_EXPORT TZOLTImageFrame1 : public TZOLTImageFrame {
    Q_OBJECT
    KV_CLASS(TZOLTImageFrame1, TZOLTImageFrame)

public:
    explicit TZOLTImageFrame1(TComponent *AOwner = nullptr);
    ~TZOLTImageFrame1() override;
};

/*
 * Registers the derived image frame class and names its instances; all other behaviour comes from
 * the base frame.
 */
#include "uImageFrame.h"

namespace {
const TClassRegistrar ImageFrameClasses({&TZOLTImageFrame1::StaticClassInfo()});
} // namespace

KV_DEFINE_CLASS(TZOLTImageFrame1, TZOLTImageFrame)

TZOLTImageFrame1::TZOLTImageFrame1(TComponent *AOwner)
    : TZOLTImageFrame(AOwner) {
    SetName(QStringLiteral("ZOLTImageFrame1"));
}

TZOLTImageFrame1::~TZOLTImageFrame1() = default;

/*
 * Defines the ownerless constructor and the destructor; the operations stay pure virtual.
 */
#include "uZOLTTempDataBase.h"

KV_DEFINE_CLASS(TZOLTTempDataBase, TComponent)

TZOLTTempDataBase::TZOLTTempDataBase()
    : TComponent(nullptr) {}

TZOLTTempDataBase::~TZOLTTempDataBase() = default;

/*
 * Anchors the root class's virtual destructor in this one source file.
 */
#include "RTL/Objects.h"

TObject::~TObject() = default;

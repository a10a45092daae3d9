/*
 * Forwards the default-printer question and keeps one shared instance, made on first use.
 */
#include "uZOLTPrinterLib.h"

#include "ufunclib.h"

#include <memory>

bool TZOLTPrinterLib::HasDefaultPrinter() const {
    return ufunclib::IsThereADefaultPrinter();
}

TZOLTPrinterLib &ZOLTPrinterLib() {
    static const auto Lib = std::make_unique<TZOLTPrinterLib>();
    return *Lib;
}

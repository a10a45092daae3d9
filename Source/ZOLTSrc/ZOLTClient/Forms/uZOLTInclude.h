#pragma once

#include <QString>

#include <functional>

// The progress callback of long operations (zip compression, claim-file parsing): set
// Cancelled to stop the work.
using TZOLTStatusProc =
    std::function<void(int Progress, const QString &StatusMsg, bool &Cancelled)>;

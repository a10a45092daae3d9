// The system's test scanner ("test:0") in place of a real one, for as long as the object lives,
// and a setting of it: 2 x 1 inches at 100 dpi, 24-bit colour.

#pragma once

#include "uZOLTScannerSettings.h"

#include <QFile>
#include <QTemporaryDir>

struct TTestScanner {
    TTestScanner() {
        QFile Drivers(Dir.filePath(QStringLiteral("dll.conf")));
        if (Drivers.open(QIODevice::WriteOnly))
            Drivers.write("test\n");
        Drivers.close();
        qputenv("SANE_CONFIG_DIR", Dir.path().toLocal8Bit());
    }
    ~TTestScanner() { qunsetenv("SANE_CONFIG_DIR"); }
    TTestScanner(const TTestScanner &) = delete;
    TTestScanner &operator=(const TTestScanner &) = delete;

    static void SetUp(TZOLTScannerSetting &Setting) {
        Setting.DataSource = QStringLiteral("test:0");
        Setting.DPI = 100;
        Setting.ScanWidth = 2;
        Setting.ScanHeight = 1;
        Setting.ScanColorRes = TZOLTScanColorResolution::scrColor24Bit;
    }

    QTemporaryDir Dir;
};

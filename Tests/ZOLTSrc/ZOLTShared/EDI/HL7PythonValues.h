#pragma once

// The messages of an HL7 file as the Debian hl7 package reads them (hl7-values.py beside this
// file): JSON, a list of segments, each of fields, each of components, each of subcomponents.

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray HL7PythonValues(const QString &FileName) {
    QProcess Python;
    Python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(KV_SOURCE_DIR "/Tests/ZOLTSrc/ZOLTShared/EDI/hl7-values.py"), FileName});
    Python.waitForFinished(30000);
    EXPECT_EQ(Python.exitCode(), 0) << Python.readAllStandardError().toStdString();
    return Python.readAllStandardOutput();
}

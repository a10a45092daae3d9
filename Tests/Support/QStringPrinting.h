#pragma once

#include <QString>

#include <ostream>

// Failures show texts as texts. One definition for every test, so that units of a program can
// share a compilation.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
